// The VDR channels.conf and Enigma2 lamedb readers, on small hand-written
// fixtures that hold one line of every kind that matters.

#include "import/import_table.h"
#include "import/lamedb_reader.h"
#include "import/vdr_reader.h"

#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"
#include "import/dvb2000_reader.h"
#include "import/vdr_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sendolin {
namespace {

// Binary mode keeps line ends and non-ASCII bytes as they are in the file. A file that cannot be
// opened gives an empty string and no error here, so a wrong name shows only in what the caller
// expects.
Bytes fixture(const char* name) {
    std::ifstream in(std::string(SENDOLIN_SOURCE_DIR) + "/tests/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// One entry as the tests compare it.
struct Expected {
    const char* name; // Windows-1252
    unsigned mhz;
    bool vertical;
    unsigned symbol_rate;
    // The byte as it is stored in the entry, not the index that `fec_index` makes from it.
    unsigned fec_code;
    unsigned video, audio, pcr, teletext, sid;
    bool radio;
    bool scrambled;
};

// Compares one table entry with its expected values, field by field. All checks are of the kind
// that carries on after a failure, so one run shows every wrong field, with the channel name in
// the trace.
void expect_entry(const Bytes& e, const Expected& x) {
    SCOPED_TRACE(x.name);
    EXPECT_EQ(cleaned_name(e), x.name);
    EXPECT_EQ(rec_word(e, dvb_entry::frequency), x.mhz);
    // Only the lowest bit gives the polarisation, 1 for vertical; the other bits are masked out
    // and not checked.
    EXPECT_EQ(byte_at(e, dvb_entry::polarisation) & 1u, x.vertical ? 1u : 0u);
    EXPECT_EQ(rec_word(e, dvb_entry::symbol_rate), x.symbol_rate);
    EXPECT_EQ(byte_at(e, dvb_entry::fec), x.fec_code);
    EXPECT_EQ(rec_word(e, dvb_entry::video_pid), x.video);
    EXPECT_EQ(rec_word(e, dvb_entry::audio_pid), x.audio);
    EXPECT_EQ(rec_word(e, dvb_entry::pcr_pid), x.pcr);
    EXPECT_EQ(rec_word(e, dvb_entry::teletext_pid), x.teletext);
    EXPECT_EQ(rec_word(e, dvb_entry::service_id), x.sid);
    EXPECT_EQ(is_radio_entry(e, SatView::digital), x.radio);
    EXPECT_EQ(is_encrypted_entry(e, SatView::digital), x.scrambled);
}

struct Group {
    const char* heading;
    // In tenths of a degree: 19.2 east is -192 and 30 west is 300.
    int position; // east negative
    std::vector<Expected> channels;
};

// Walks the table in step with the expected groups: a heading first, then its channels, with no
// gap between groups. Entries are numbered from 1. A failed ASSERT leaves only this function, so
// the calling test still goes on to its own checks.
void expect_groups(const ImportTable& t, const std::vector<Group>& groups) {
    int e = 1;
    int g = 0;
    for (const Group& group : groups) {
        // Has to stop here on failure, since the next lines read the entry.
        ASSERT_TRUE(t.has_entry(e));
        ASSERT_TRUE(is_heading(t.entry(e), SatView::digital)) << "entry " << e;
        EXPECT_EQ(digital_entry_name(t.entry(e)), group.heading);
        // A heading has no PCR PID of its own; that word holds the satellite position in coded
        // form, which `heading_position` turns back into tenths of a degree.
        EXPECT_EQ(heading_position(rec_word(t.entry(e), dvb_entry::pcr_pid)), group.position);
        // The first group has its position at index 2, hence the offset.
        EXPECT_EQ(t.group_positions[static_cast<std::size_t>(g + 2)], group.position);
        ++e;
        ++g;
        for (const Expected& x : group.channels) {
            ASSERT_TRUE(t.has_entry(e));
            expect_entry(t.entry(e++), x);
        }
    }
    // Headings count as entries too. Five channels and two channels under two headings make 9, and
    // `e` then stands at 10.
    EXPECT_EQ(t.import_count, e - 1);
}

TEST(VdrReader, ReadsTheSatelliteChannelsOfEachSourceAndCountsTheRest) {
    ImportTable table;
    const LoadResult result = load_import_bytes(table, fixture("channels.conf"),
                                                "/lists/channels.conf", SatView::digital);
    ASSERT_TRUE(result.ok());
    // The fourth name contains a colon, which is also the character that separates the fields of a
    // channels.conf line, so the reader has to restore it from another spelling. The fifth is
    // given in Windows-1252, with one byte for each accented letter.
    const Group astra = {
        "19.2E",
        -192,
        {
            {"Das Erste", 11836, false, 27500, 6, 101, 102, 101, 104, 28106, false, false},
            {"Sky Cinema", 11914, false, 27500, 6, 255, 256, 8190, 32, 10, false, true},
            {"Bayern 3", 11836, false, 27500, 6, 0, 2021, 8191, 0, 28401, true, false},
            {"Kanal: Eins", 12480, true, 27500, 4, 2001, 2002, 2001, 0, 5000, false, false},
            {"T\xE9l\xE9 \xD6st", 12480, true, 27500, 4, 2011, 2012, 2011, 0, 5001, false, true},
        }};
    const Group hot_bird = {
        "13.0E",
        -130,
        {
            {"Eurosport", 11054, true, 27500, 0, 163, 164, 163, 165, 7001, false, false},
            {"Rai 1", 10992, true, 27500, 3, 512, 650, 8190, 576, 3401, false, false},
        }};
    expect_groups(table, {astra, hot_bird});

    const SkippedRecords& s = result.skipped;
    EXPECT_EQ(s[SkipReason::group_separator], 2);
    EXPECT_EQ(s[SkipReason::dvb_s2], 1);
    EXPECT_EQ(s[SkipReason::not_mpeg2_tv], 1);
    EXPECT_EQ(s[SkipReason::not_satellite], 2);
    EXPECT_EQ(s[SkipReason::malformed], 1);
    EXPECT_EQ(s[SkipReason::not_tv_or_radio], 1);
    EXPECT_EQ(s[SkipReason::bad_number], 1);
    // The seven counts above add up to 9, so no record was skipped for a reason that is not listed
    // here.
    EXPECT_EQ(s.total(), 9);
    // Reasons with a count of zero are left out, and the order is that of the notice, not that of
    // the file.
    EXPECT_EQ(result.skipped_notice().en,
              "Records not imported: 1 with an unreadable number, 1 TV not in MPEG-2 (the "
              "receiver decodes MPEG-2 only), 1 neither TV nor radio, 1 on a DVB-S2 transponder "
              "(the receiver tunes DVB-S only), 2 not from a satellite (cable, terrestrial), 2 "
              "group separators, 1 malformed.");
}

TEST(VdrReader, SourcesAndTheirPositions) {
    struct Case {
        const char* source;
        std::optional<int> position;
    };
    // 180 degrees is the last valid position, so 180.1 is refused. A second decimal, a missing
    // number, a missing direction and a minus sign give no position, nor do sources that are not
    // satellites.
    const Case cases[] = {
        {"S19.2E", -192}, {"S13E", -130},  {"S0.8W", 8},    {"S30W", 300},
        {"S180E", -1800}, {"S180.1E", {}}, {"S19.25E", {}}, {"C", {}},
        {"T", {}},        {"S", {}},       {"SE", {}},      {"S-1E", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(vdr_satellite_position(c.source), c.position);
        if (c.position) {
            // Compares positions and not texts, since the writer uses one decimal throughout:
            // "S30W" gives 300, which is written as "S30.0W".
            EXPECT_EQ(vdr_satellite_position(vdr_source(*c.position)), c.position);
        }
    }
    EXPECT_EQ(vdr_source(-192), "S19.2E");
    EXPECT_EQ(vdr_source(300), "S30.0W");
}

TEST(VdrReader, TheAnalogViewRefusesTheDigitalOnlyKinds) {
    for (const char* path : {"/l/channels.conf", "/l/lamedb"}) {
        ImportTable table;
        // Skips the three characters "/l/", so that one literal serves both as the path and as the
        // name of the fixture.
        const Bytes bytes = fixture(path + 3);
        const LoadResult result = load_import_bytes(table, bytes, path, SatView::analog);
        ASSERT_TRUE(result.refusal) << path;
        EXPECT_EQ(result.refusal->en, "Wrong file format");
    }
}

TEST(LamedbReader, ReadsTheMpeg2ServicesOfDvbSTranspondersByPosition) {
    ImportTable table;
    const LoadResult result =
        load_import_bytes(table, fixture("lamedb"), "/etc/enigma2/lamedb", SatView::digital);
    ASSERT_TRUE(result.ok());
    // PIDs and service ids are in hex here, as lamedb writes them: 0x65 is 101 and 0x6dca is
    // 28106, the same values as for the first channel of the VDR fixture.
    const Group astra = {
        "19.2E",
        -192,
        {
            {"Das Erste", 11837, false, 27500, 6, 0x65, 0x66, 0x65, 0x68, 0x6dca, false, false},
            {"Bayern 3", 11837, false, 27500, 6, 0, 0x7e5, 8191, 0, 0x6f09, true, false},
            {"Sky Cinema", 11837, false, 27500, 6, 0xff, 0x100, 0x1ffe, 0, 0x85, false, true},
        }};
    const Group hot_bird = {
        "13.0E",
        -130,
        {{"Eurosport", 11054, true, 27500, 4, 0xa3, 0xa4, 8191, 0, 0x1b59, false, false}}};
    expect_groups(table, {astra, hot_bird});
    const SkippedRecords& s = result.skipped;
    EXPECT_EQ(s[SkipReason::dvb_s2], 1);
    EXPECT_EQ(s[SkipReason::not_mpeg2_tv], 1);
    EXPECT_EQ(s[SkipReason::not_satellite], 1);
    EXPECT_EQ(s[SkipReason::not_tv_or_radio], 1);
    EXPECT_EQ(s[SkipReason::malformed], 2); // the garbled transponder, the unknown reference
    // The counts above add up to 6, so nothing was skipped for another reason.
    EXPECT_EQ(s.total(), 6);
}

TEST(LamedbReader, WestPositionsInBothSpellingsAndTruncatedFiles) {
    const std::string head = "eDVB services /4/\ntransponders\n";
    // The service points to its transponder by namespace, transport stream and network. These have
    // to match the line that opens the transponder below, or the service would be skipped as an
    // unknown reference.
    const std::string service = "services\n0001:0dde0000:0001:0001:1:0\nWest\np:X,c:000100\nend\n";
    // A west position may be written as a negative number or counted on eastwards round the
    // circle: 3300 is 330.0 degrees east, and 3600 - 3300 = 300, the same 30.0 west. Here west is
    // positive, so both have to give 300.
    for (const char* position : {"-300", "3300"}) {
        SCOPED_TRACE(position);
        ImportTable table;
        SkippedRecords skipped;
        read_lamedb(head + "0dde0000:0001:0001\n\ts 11000000:27500000:0:3:" + position +
                        ":2:0\n/\nend\n" + service,
                    table, skipped);
        // One heading and one channel. Stops on failure, because entry 1 is read next.
        ASSERT_EQ(table.import_count, 2);
        EXPECT_EQ(heading_position(rec_word(table.entry(1), dvb_entry::pcr_pid)), 300);
        EXPECT_EQ(digital_entry_name(table.entry(1)), "30.0W");
    }
    // Every cut of the fixture reads without a crash, and never more than the whole.
    const Bytes whole = fixture("lamedb");
    // Steps of seven bytes let the cuts fall in the middle of lines and fields as well as between
    // them. Each cut gets a fresh table, so nothing adds up over the rounds.
    for (std::size_t n = 0; n < whole.size(); n += 7) {
        ImportTable table;
        SkippedRecords skipped;
        read_lamedb(whole.substr(0, n), table, skipped);
        // The whole fixture gives 6 entries, two headings and four channels.
        EXPECT_LE(table.import_count, 6);
    }
}

} // namespace
} // namespace sendolin

namespace sendolin {
namespace {

// Exports the demo image as channels.conf, reads the result with the import reader and compares
// each entry with the channel it came from. The loops below repeat the writer's choice and the
// reader's grouping, so a change to either has to be matched here, or the two sides fall out of
// step.
TEST(VdrWriter, EveryExportedChannelReadsBackWithItsValues) {
    for (DemoVariant variant : {DemoVariant::ad, DemoVariant::ci}) {
        SCOPED_TRACE(variant == DemoVariant::ad ? "AD" : "CI");
        Receiver rx = demo_receiver(variant);
        decode_image(rx);
        const EditTables& t = rx.tables;
        const std::vector<int> slots = export_slots(t, std::nullopt);
        const ExportResult exported = export_vdr(t, rx.ci_flag, slots);
        // Without this an empty export would pass, as there would be nothing to compare.
        ASSERT_GT(exported.channels, 0);

        ImportTable table;
        const LoadResult read =
            load_import_bytes(table, exported.bytes, "channels.conf", SatView::digital);
        ASSERT_TRUE(read.ok());
        // Only the group delimiters are passed over.
        EXPECT_EQ(read.skipped.total(), read.skipped[SkipReason::group_separator]);
        // The writer puts one delimiter line in front of each slot, and the reader counts it as
        // skipped.
        EXPECT_EQ(read.skipped[SkipReason::group_separator], static_cast<int>(slots.size()));

        // The entries of each position, in file order, against the channels of
        // the slots at that position, TV before radio.
        std::vector<Bytes> entries;
        for (int e = 1; e <= table.import_count; ++e)
            if (!is_heading(table.entry(e), SatView::digital)) entries.push_back(table.entry(e));
        ASSERT_EQ(static_cast<int>(entries.size()), exported.channels);
        std::size_t next = 0;
        std::vector<int> positions;
        // Collects each position once, in the order in which the slots first show it. The reader
        // makes one group per position, so slots that share a position end up under the same
        // heading.
        for (int s : slots)
            if (std::find(positions.begin(), positions.end(), slot_position(t, rx.ci_flag, s)) ==
                positions.end())
                positions.push_back(slot_position(t, rx.ci_flag, s));
        for (int position : positions)
            for (int s : slots) {
                if (slot_position(t, rx.ci_flag, s) != position) continue;
                for (bool radio : {false, true})
                    for (int k = 0; k < digital_list_length(t, s, radio); ++k) {
                        const Record& ch = t.d_ch[s][digital_element(k, radio)];
                        const unsigned row = rec_word(ch, digital_channel::tp_index);
                        // An index at or beyond the count points to no transponder, so the channel
                        // cannot be exported and has no entry to compare. `next` must not move for
                        // it.
                        if (row >= static_cast<unsigned>(t.tp_count(s))) continue;
                        const Record& tp = t.d_tp[s][row];
                        // Frequencies are in kHz, so this passes over transponders below 1 MHz,
                        // such as blank records.
                        if (rec_u24(tp, transponder::frequency) < 1000) continue;
                        // Has to stop the test, since the next line uses `next` as an index.
                        ASSERT_LT(next, entries.size());
                        const Bytes& e = entries[next++];
                        SCOPED_TRACE(name_text(
                            ch.substr(digital_channel::name, digital_channel::name_size)));
                        // The field has a fixed size, so the name is cut at the first NUL and
                        // loses its trailing spaces. Without a NUL, `find` gives npos and the
                        // whole field is kept.
                        Bytes name = ch.substr(digital_channel::name, digital_channel::name_size);
                        name = name.substr(0, name.find('\0'));
                        while (!name.empty() && name.back() == ' ')
                            name.pop_back();
                        EXPECT_EQ(digital_entry_name(e), name);
                        // Rounds kHz to the nearest MHz: 11836500 + 500 = 11837000, which gives
                        // 11837, where plain division would give 11836.
                        EXPECT_EQ(rec_word(e, dvb_entry::frequency),
                                  (rec_u24(tp, transponder::frequency) + 500) / 1000);
                        // The two formats are opposite: vertical is 0 in a transponder record and
                        // 1 in an entry.
                        EXPECT_EQ(byte_at(e, dvb_entry::polarisation) & 1u,
                                  byte_at(tp, transponder::polarity) == 0 ? 1u : 0u);
                        EXPECT_EQ(rec_word(e, dvb_entry::symbol_rate),
                                  rec_word(tp, transponder::symbol_rate));
                        // The entry holds a code and the transponder an index, so the code is
                        // converted first. Indexes above 5 are expected back as 5.
                        EXPECT_EQ(fec_index(byte_at(e, dvb_entry::fec)),
                                  std::min<unsigned>(byte_at(tp, transponder::fec), 5u));
                        EXPECT_EQ(is_radio_entry(e, SatView::digital), radio);
                        EXPECT_EQ(is_encrypted_entry(e, SatView::digital),
                                  byte_at(ch, digital_channel::scrambled) != 0);
                        EXPECT_EQ(rec_word(e, dvb_entry::audio_pid),
                                  rec_word(ch, digital_channel::audio_pid));
                        EXPECT_EQ(rec_word(e, dvb_entry::teletext_pid),
                                  rec_word(ch, digital_channel::teletext_pid));
                        EXPECT_EQ(rec_word(e, dvb_entry::service_id),
                                  rec_word(ch, digital_channel::service_id));
                        // Compared for TV only: a radio channel has no video stream, so its entry
                        // need not carry the values of the record in these two fields.
                        if (!radio) {
                            EXPECT_EQ(rec_word(e, dvb_entry::video_pid),
                                      rec_word(ch, digital_channel::video_pid));
                            EXPECT_EQ(rec_word(e, dvb_entry::pcr_pid),
                                      rec_word(ch, digital_channel::pcr_pid));
                        }
                    }
            }
        // Each entry must have been used; one left over would be a channel that the loops did not
        // expect.
        EXPECT_EQ(next, entries.size());
    }
}

} // namespace
} // namespace sendolin
