/*
 * Checks the import of SATCODX channel lists, from the columns of one record to whole published
 * files and their transfer into a receiver's tables. SdxFields holds the columns as text, sdx()
 * joins them into a record and lines() makes a file of records, which the tests hand to loaded()
 * or load_import_bytes(). Expected values are then read back from an ImportTable, whose entries
 * are numbered from 1. In the digital view a heading entry precedes each satellite's channels, so
 * the first channel is entry 2; the analog view has no headings. The last two tests need a folder
 * of sample files and are skipped without it.
 */
#include "image/codecs.h"
#include "image_builder.h"
#include "import/channel_insertion.h"
#include "import/sdx_reader.h"
#include "import_entries.h"
#include "model/panel_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace sendolin {
namespace {

using testing::loaded;

/// One fixed-width record, version 103 (127 characters) unless `version` says 105.
struct SdxFields {
    std::string version = "103";
    std::string satellite = "Astra 1 (19.2E)";
    char type = 'T';
    // Goes into the record unpadded, as do frequency, position, symbol rate, PIDs, service id and
    // crypto. A test that replaces one must keep the width of the default, as "PAL " does with its
    // trailing space, or the columns behind it shift.
    std::string system = "MPG2";
    std::string frequency = "011953000";
    char polarisation = '0';
    std::string name = "ZDF";
    std::string position = "0192";
    std::string symbol_rate = "27500";
    char fec = '3';
    // Underscores stand for a column without a value. The reader accepts them here: an empty PCR
    // becomes 8191 and empty video or audio PIDs do not reject the record.
    std::string video = "____", audio = "____", pcr = "____";
    std::string service = "28006";
    std::string crypto = "____";
};

// resize() cuts as well as pads, so a text longer than its column cannot push the following
// columns out of place.
std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// The name is stored in two pieces: its first 8 characters sit before the orbital position and the
// rest ends the record. "ZDF HD Deutschland" gives "ZDF HD D" in the middle and "eutschland" at
// the end. Everything up to the crypto column comes to 115 characters, so the tail makes 127 for
// version 103 and 132 for version 105.
std::string sdx(const SdxFields& f) {
    std::string r = "SATCODX" + f.version + padded(f.satellite, 18) + f.type + f.system +
                    f.frequency + f.polarisation + padded(f.name.substr(0, 8), 8) + f.position +
                    "___     ______" + f.symbol_rate + f.fec + f.video + f.audio + f.pcr +
                    f.service + "0000101007" + "_________" + f.crypto;
    // With the 8 characters already placed, a name has room for 20 characters in version 103 and
    // 25 in version 105; what goes beyond that is cut.
    const std::size_t rest = f.version == "105" ? 17 : 12;
    // The size check is needed because substr(8) throws std::out_of_range on a name shorter than 8
    // characters.
    r += padded(f.name.size() > 8 ? f.name.substr(8) : "", rest);
    return r;
}

// The last record gets a line end too, so text appended to the result starts on a line of its own.
std::string lines(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records)
        out += r + "\n";
    return out;
}

TEST(SdxReader, RecordColumnsBecomeTheEntryByteForByte) {
    SdxFields f;
    f.name = "ZDF HD Deutschland";
    f.video = "0110";
    f.audio = "0120";
    f.pcr = "0130";
    f.crypto = "LCKD";
    // Guards the builder: a column of the wrong width would otherwise look like an error of the
    // reader.
    ASSERT_EQ(sdx(f).size(), 127u);
    const ImportTable table = loaded(lines({sdx(f)}), "a.sdx", SatView::digital);
    ASSERT_EQ(table.import_count, 2);

    Bytes heading = "DVSO" + Bytes(60, '\0');
    // A heading keeps its position in the word at 20, where a channel entry has its PCR PID. The
    // value is in tenths of a degree, so 0192 is 19.2.
    put_word(heading, 20, 192);
    put_field(heading, 32, "Astra 1 (19.2E)");
    put_word(heading, 62, 0);
    EXPECT_EQ(table.entry(1), heading);

    // All 64 bytes are compared, so every byte not set below has to be zero in the reader's entry
    // as well.
    Bytes expected = "DVSO" + Bytes(60, '\0');
    put_word(expected, 4, 28006);
    // The record gives kHz, the entry holds MHz: 011953000 becomes 11953.
    put_word(expected, 8, 11953);
    put_word(expected, 10, 27500);
    set_byte(expected, 12, 4); // 3/4
    set_byte(expected, 14, 1); // '0' is vertical
    put_word(expected, 16, 110);
    put_word(expected, 18, 120);
    put_word(expected, 20, 130);
    set_byte(expected, 22, 1);
    set_byte(expected, 27, 1);
    put_field(expected, 32, "ZDF HD Deutschland");
    EXPECT_EQ(table.entry(2), expected);
    // Group positions count east as negative, so 0192 becomes -192. Index 2 is Astra's own group;
    // index 1 is the group in front of it, which here takes the same position.
    EXPECT_EQ(table.group_positions[2], -192);
    EXPECT_EQ(table.group_positions[1], -192);
}

TEST(SdxReader, FieldRules) {
    struct Case {
        std::string label;
        SdxFields f;
        unsigned frequency, polarisation, fec, kind, pcr, service;
    };
    // Returns the default fields with one change applied, so that a row shows just what sets it
    // apart.
    const auto with = [](auto change) {
        SdxFields f;
        change(f);
        return f;
    };
    // The numbers follow the order of the members above. 011302750 kHz rounds up to 11303 MHz. FEC
    // digits 1, 2, 3 and 5 are stored one higher, but 7/8 is stored as 7 and auto as 0. Radio
    // gives kind 2 in MPEG-1 and MPEG-4 alike, although TV in those systems is passed over. A
    // missing PCR or service id becomes 8191, and a number may be padded with leading spaces, as
    // in "  65".
    const Case cases[] = {
        {"defaults", {}, 11953, 1, 4, 1, 8191, 28006},
        {"horizontal 1", with([](SdxFields& f) { f.polarisation = '1'; }), 11953, 0, 4, 1, 8191,
         28006},
        {"horizontal 3", with([](SdxFields& f) { f.polarisation = '3'; }), 11953, 0, 4, 1, 8191,
         28006},
        {"kHz rounded", with([](SdxFields& f) { f.frequency = "011302750"; }), 11303, 1, 4, 1, 8191,
         28006},
        {"FEC 1/2", with([](SdxFields& f) { f.fec = '1'; }), 11953, 1, 2, 1, 8191, 28006},
        {"FEC 2/3", with([](SdxFields& f) { f.fec = '2'; }), 11953, 1, 3, 1, 8191, 28006},
        {"FEC 5/6", with([](SdxFields& f) { f.fec = '5'; }), 11953, 1, 6, 1, 8191, 28006},
        {"FEC 7/8", with([](SdxFields& f) { f.fec = '7'; }), 11953, 1, 7, 1, 8191, 28006},
        {"FEC auto", with([](SdxFields& f) { f.fec = '0'; }), 11953, 1, 0, 1, 8191, 28006},
        {"radio MPEG-1", with([](SdxFields& f) {
             f.type = 'R';
             f.system = "MPG1";
         }),
         11953, 1, 4, 2, 8191, 28006},
        {"radio MPEG-4", with([](SdxFields& f) {
             f.type = 'R';
             f.system = "MPG4";
         }),
         11953, 1, 4, 2, 8191, 28006},
        {"no service id", with([](SdxFields& f) { f.service = "_____"; }), 11953, 1, 4, 1, 8191,
         8191},
        {"PCR given", with([](SdxFields& f) { f.pcr = "  65"; }), 11953, 1, 4, 1, 65, 28006},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message; the line number alone would be the same for every
        // row.
        SCOPED_TRACE(c.label);
        const ImportTable table = loaded(lines({sdx(c.f)}), "a.sdx", SatView::digital);
        ASSERT_EQ(table.import_count, 2);
        const Bytes& e = table.entry(2);
        EXPECT_EQ(rec_word(e, dvb_entry::frequency), c.frequency);
        EXPECT_EQ(byte_at(e, dvb_entry::polarisation), c.polarisation);
        EXPECT_EQ(byte_at(e, dvb_entry::fec), c.fec);
        EXPECT_EQ(byte_at(e, dvb_entry::kind), c.kind);
        EXPECT_EQ(rec_word(e, dvb_entry::pcr_pid), c.pcr);
        EXPECT_EQ(rec_word(e, dvb_entry::service_id), c.service);
    }
}

TEST(SdxReader, SatelliteHeadingsAndPositions) {
    SdxFields astra;
    SdxFields hotbird;
    hotbird.satellite = "Hot Bird (13.0E)";
    hotbird.position = "0130";
    SdxFields galaxy;
    galaxy.satellite = "Galaxy 19 (97.0W)";
    galaxy.position = "0970";
    // A satellite that comes back after another starts a group of its own again.
    const ImportTable table =
        loaded(lines({sdx(astra), sdx(astra), sdx(hotbird), sdx(galaxy), sdx(galaxy), sdx(astra)}),
               "list.sdx", SatView::digital);
    // Six channels and a heading for each of the four runs: Astra is 1 with channels 2 and 3, Hot
    // Bird 4 with 5, Galaxy 6 with 7 and 8, and the second Astra run 9 with 10.
    ASSERT_EQ(table.import_count, 10);
    EXPECT_EQ(group_names(table),
              (std::vector<Bytes>{"Satellite 1", "Astra 1 (19.2E)", "Hot Bird (13.0E)",
                                  "Galaxy 19 (97.0W)", "Astra 1 (19.2E)"}));
    // These indexes run one ahead of group_names() and select_group(), which count "Satellite 1"
    // as 0. Galaxy is therefore index 4 here but group 3 in the select_group() call below.
    EXPECT_EQ(table.group_positions[2], -192);
    EXPECT_EQ(table.group_positions[3], -130);
    EXPECT_EQ(table.group_positions[4], 970);
    EXPECT_EQ(table.group_positions[5], -192);
    // A western heading stores 1800 plus its tenths, 2770 for 97.0W, whereas an eastern one stores
    // the tenths alone. Entry 6 is Galaxy's heading.
    EXPECT_EQ(rec_word(table.entry(6), dvb_entry::pcr_pid), 1800u + 970u);
    EXPECT_EQ(select_group(table, 3).entries, (std::vector<int>{7, 8}));

    // West told by the name without brackets, or by a position past 180 degrees east.
    struct Case {
        std::string satellite, position;
        int expected;
    };
    // A number followed by W means west in either letter case, with or without brackets, but the W
    // of "Eutelsat W3" does not, so 0070 stays east. Without such a hint 3592 is read as 3600 -
    // 3592 = 8 tenths west. The impossible 9999 ends at the limit of 180 degrees east.
    const Case cases[] = {
        {"Hispasat 30W", "0300", 300}, {"Intelsat (1.0w) ", "0010", 10}, {"Thor 0.8", "3592", 8},
        {"Eutelsat W3", "0070", -70},  {"Junk", "9999", -1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satellite);
        SdxFields f;
        f.satellite = c.satellite;
        f.position = c.position;
        EXPECT_EQ(loaded(lines({sdx(f)}), "a.sdx", SatView::digital).group_positions[2],
                  c.expected);
    }
}

TEST(SdxReader, RecordsPassedOverAreCountedByReason) {
    SdxFields good;
    // Unlike its namesake in FieldRules this returns the finished record text, because other rows
    // cut or overwrite that text directly.
    const auto with = [](auto change) {
        SdxFields f;
        change(f);
        return sdx(f);
    };
    struct Case {
        std::string label;
        std::string record;
        SkipReason reason;
    };
    // Some limits follow from the target fields. A transponder keeps its frequency as 24 bits of
    // kHz, at most 16777215, so 16777 MHz fits, while 016777500 rounds to 16778 MHz and does not.
    // PIDs have 13 bits, hence 8191. "000000400" would round to 0 MHz. A PID column must be blank
    // or a whole number, so "12__" is rejected, unlike "____".
    const Case cases[] = {
        {"short line", sdx(good).substr(0, 100), SkipReason::too_short},
        {"signature only", "SATCODX103", SkipReason::too_short},
        {"wrong signature", "SATCODY" + sdx(good).substr(7), SkipReason::no_signature},
        {"text line", "; exported by a receiver", SkipReason::no_signature},
        {"letters in the frequency", with([](SdxFields& f) { f.frequency = "01195300O"; }),
         SkipReason::bad_number},
        {"no frequency", with([](SdxFields& f) { f.frequency = "_________"; }),
         SkipReason::bad_number},
        {"below 1 MHz", with([](SdxFields& f) { f.frequency = "000000400"; }),
         SkipReason::bad_number},
        {"no symbol rate", with([](SdxFields& f) { f.symbol_rate = "_____"; }),
         SkipReason::bad_number},
        {"half a PID", with([](SdxFields& f) { f.video = "12__"; }), SkipReason::bad_number},
        {"sign in the service id", with([](SdxFields& f) { f.service = "-1234"; }),
         SkipReason::bad_number},
        // Past what the receiver's records hold: cut or wrapped, they would be other numbers.
        {"above 16777 MHz", with([](SdxFields& f) { f.frequency = "016777500"; }),
         SkipReason::bad_number},
        {"symbol rate past 16 bits", with([](SdxFields& f) { f.symbol_rate = "65536"; }),
         SkipReason::bad_number},
        {"PID past 8191", with([](SdxFields& f) { f.audio = "8192"; }), SkipReason::bad_number},
        {"service id past 16 bits", with([](SdxFields& f) { f.service = "65536"; }),
         SkipReason::bad_number},
        {"MPEG-4 TV", with([](SdxFields& f) { f.system = "MPG4"; }), SkipReason::not_mpeg2_tv},
        {"MPEG-1 TV", with([](SdxFields& f) { f.system = "MPG1"; }), SkipReason::not_mpeg2_tv},
        {"data service", with([](SdxFields& f) { f.type = 'D'; }), SkipReason::not_tv_or_radio},
        {"analog TV", with([](SdxFields& f) { f.system = "PAL "; }), SkipReason::other_view},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImportTable table;
        // A good record on each side shows that a bad one spoils nothing around it.
        const LoadResult result = load_import_bytes(table, lines({sdx(good), c.record, sdx(good)}),
                                                    "x.sdx", SatView::digital);
        ASSERT_TRUE(result.ok());
        // Both good records name the same satellite and share one heading, which makes 1 + 2
        // entries.
        EXPECT_EQ(table.import_count, 3);
        EXPECT_EQ(result.skipped.total(), 1);
        // Together with the total of 1, this shows that the record was counted under this reason
        // and no other.
        EXPECT_EQ(result.skipped[c.reason], 1);
    }
    // Blank lines, NUL padding and CR LF line ends are no records and count nothing.
    ImportTable table;
    // The padding at the end is longer than several records, so length alone must not make it
    // count as one.
    const LoadResult clean = load_import_bytes(
        table, sdx(good) + "\r\n\r\n" + sdx(good) + "\n" + Bytes(1, '\0') + Bytes(900, ' '),
        "x.sdx", SatView::digital);
    EXPECT_EQ(table.import_count, 3);
    EXPECT_EQ(clean.skipped.total(), 0);
    EXPECT_TRUE(clean.notice().empty());
    // Records one after another without line ends are still records.
    EXPECT_EQ(loaded(sdx(good) + sdx(good) + sdx(good), "x.sdx", SatView::digital).import_count, 4);
    // A name that holds the signature starts no record, and a byte order mark is no record.
    SdxFields odd_name = good;
    odd_name.name = "Test SATCODX103 TV";
    ImportTable odd;
    // The mark's three bytes stand directly before the first signature, which has to be recognised
    // all the same.
    const LoadResult read = load_import_bytes(
        odd, "\xEF\xBB\xBF" + lines({sdx(good), sdx(odd_name)}), "x.sdx", SatView::digital);
    EXPECT_EQ(odd.import_count, 3);
    EXPECT_EQ(read.skipped.total(), 0);
    EXPECT_EQ(digital_entry_name(odd.entry(3)), "Test SATCODX103 TV");
}

TEST(SdxReader, TheNoticeListsEachReasonOnce) {
    SdxFields mpeg4;
    mpeg4.system = "MPG4";
    ImportTable table;
    const LoadResult result =
        load_import_bytes(table, lines({sdx(mpeg4), sdx(mpeg4), "garbage", sdx(SdxFields{})}),
                          "x.sdx", SatView::digital);
    // Reasons come in a fixed order, not in that of the file: the MPEG-4 records stand first in
    // the input, yet the missing signature is named first. The two MPEG-4 records are merged into
    // one item with their count.
    EXPECT_EQ(result.notice().en,
              "Records not imported: 1 without the SATCODX signature, 2 TV not in MPEG-2 (the "
              "receiver decodes MPEG-2 only).");
    EXPECT_EQ(result.notice().de,
              "Nicht übernommene Einträge: 1 ohne die Kennung SATCODX, 2 TV nicht in MPEG-2 (der "
              "Receiver dekodiert nur MPEG-2).");
}

TEST(SdxReader, AnalogRecordsInTheAnalogView) {
    SdxFields analog;
    analog.system = "PAL ";
    analog.frequency = "011475000";
    analog.polarisation = '1';
    analog.name = "RTL Television";
    // An analog record may leave this column blank; a digital one would be passed over with
    // bad_number.
    analog.symbol_rate = "_____";
    analog.crypto = "LCKD";
    SdxFields radio = analog;
    radio.type = 'R';
    ImportTable table;
    const LoadResult result = load_import_bytes(
        table, lines({sdx(analog), sdx(SdxFields{}), sdx(radio)}), "a.sdx", SatView::analog);
    // Two analog records make two entries, without a heading, so the TV record is entry 1 and the
    // radio record entry 2. The digital record between them is only counted.
    ASSERT_EQ(table.import_count, 2);
    EXPECT_EQ(result.skipped[SkipReason::other_view], 1);
    Bytes expected(25, '\0');
    // The analog frequency is kept in quarters of a MHz: 11475 * 4 = 45900, which fits the 16-bit
    // word.
    put_word(expected, 0, 11475 * 4);
    put_word(expected, 2, 160); // 6.60 MHz: the records carry no audio carriers
    set_byte(expected, 6, 1);
    set_byte(expected, 7, 0x1F + 0x40 + 0x20);
    put_field(expected, 9, "RTL Television");
    EXPECT_EQ(table.entry(1), expected);
    // Radio differs from the TV entry in this byte by the added 0x80.
    EXPECT_EQ(byte_at(table.entry(2), 7), 0x1F + 0x40 + 0x20 + 0x80);
    EXPECT_TRUE(lists_all_entries(table));
}

TEST(SdxReader, CodePageIsDecidedPerFile) {
    SdxFields plain;
    plain.name = "ARD";
    struct Case {
        std::string label;
        std::vector<std::string> names;
        SdxCodePage page;
        std::vector<Bytes> expected;
    };
    // Entry names come out in Windows-1252 whatever the page of the file, so letters it lacks lose
    // their marks (ISO 8859-9 "\xDE" becomes S), while the UTF-8 euro sign becomes "\x80". A
    // leading \x05 in one name sets the page for all names; a leading \x15 covers its own name
    // alone, since "Caf\xE9" beside it is not UTF-8. Literals are split where a hex digit follows
    // an escape, which would otherwise swallow it, as before "ANKU". The length 19 keeps the NULs
    // in the string.
    const Case cases[] = {
        {"Windows-1252",
         {"SAT.1 Gold \xD6sterreich", "ARD"},
         SdxCodePage::windows_1252,
         {"SAT.1 Gold \xD6sterreich", "ARD"}},
        {"UTF-8",
         {"WDR HD K\xC3\xB6ln", "\xE2\x82\xAC TV"},
         SdxCodePage::utf8,
         {"WDR HD K\xF6ln", "\x80 TV"}},
        {"ISO 8859-9 marked by one name",
         {"\x05TARIM T\xDCRK",
          "U\xC7"
          "ANKU\xDE TV",
          "\xDD\xFD\xD0\xF0\xFE"},
         SdxCodePage::iso_8859_9,
         {"TARIM T\xDCRK",
          "U\xC7"
          "ANKUS TV",
          "IiGgs"}},
        {"UTF-8 Turkish letters",
         {"\xC5\x9E"
          "ahin \xC4\xB0zmir"},
         SdxCodePage::utf8,
         {"Sahin Izmir"}},
        {"Polish, Czech and Romanian letters",
         {"\xC5\x81\xC3\xB3"
          "d\xC5\xBA \xC4\x8C"
          "esk\xC3\xA1",
          "Bucure\xC8\x99ti"},
         SdxCodePage::utf8,
         {"L\xF3"
          "dz Cesk\xE1",
          "Bucuresti"}},
        {"a name marked UTF-8 in a Windows-1252 file",
         {"\x15K\xC3\xB6ln", "Caf\xE9"},
         SdxCodePage::windows_1252,
         {"K\xF6ln", "Caf\xE9"}},
        {"plain ASCII", {"ARD", "ZDF"}, SdxCodePage::windows_1252, {"ARD", "ZDF"}},
        {"name ends at NUL",
         {std::string("N24/WELT Interim\0\0\xE4", 19) + "x"},
         SdxCodePage::windows_1252,
         {"N24/WELT Interim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> records;
        for (const std::string& n : c.names) {
            SdxFields f;
            // Version 105 gives the room needed: "SAT.1 Gold \xD6sterreich" has 21 characters, one
            // more than version 103 can hold.
            f.version = "105";
            // The split after 8 bytes may fall inside a UTF-8 letter. In the name with
            // "\xC4\xB0zmir" the \xC4 is byte 8 and the \xB0 opens the tail, so the reader has to
            // join both pieces before it decodes them.
            f.name = n;
            records.push_back(sdx(f));
        }
        const Bytes file = lines(records);
        EXPECT_EQ(sdx_code_page(file), c.page);
        const ImportTable table = loaded(file, "a.sdx", SatView::digital);
        // All records share the default satellite, so there is one heading, and name i is found at
        // entry i + 2.
        ASSERT_EQ(table.import_count, static_cast<int>(c.expected.size()) + 1);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(digital_entry_name(table.entry(static_cast<int>(i) + 2)), c.expected[i]);
    }
}

TEST(SdxReader, FileKindByNameThenByContent) {
    const Bytes record = lines({sdx(SdxFields{})});
    struct Case {
        std::string path;
        Bytes content;
        ListFileKind kind;
    };
    // The extensions .sdx, .dvb, .txt and .shtml decide whatever the content is, even "anything".
    // With no extension, or with .bin, the content decides: a SATCODX record makes it an SDX list,
    // and 64 zero bytes are taken as dvb2000.
    const Case cases[] = {
        {"/a/list.sdx", "anything", ListFileKind::satcodx_sdx},
        {"/a/list", record, ListFileKind::satcodx_sdx},
        {"/a/list.bin", record, ListFileKind::satcodx_sdx},
        {"/a/list", Bytes(64, '\0'), ListFileKind::dvb2000},
        {"/a/list.dvb", record, ListFileKind::dvb2000},
        {"/a/list.txt", record, ListFileKind::satcodx_text},
        {"/a/list.shtml", record, ListFileKind::satcodx_web_page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(list_file_kind(c.path, c.content), c.kind);
    }
    // A list without a telling name is read as what it holds, in both views.
    EXPECT_EQ(loaded(record, "/a/LIST", SatView::digital).import_count, 2);
    ImportTable table;
    // The only record is digital, so the analog view has nothing to take from it; the load still
    // has to succeed.
    EXPECT_TRUE(load_import_bytes(table, record, "/a/LIST", SatView::analog).ok());
}

TEST(SdxReader, BinaryGarbageIsCountedAndHarmless) {
    const Bytes garbage = testing::random_bytes(50000, 7);
    // The garbage comes alone, straight after a signature, and after a complete record, so the
    // reader meets it at a file start, inside a record and between records.
    for (const Bytes& text :
         {garbage, "SATCODX103" + garbage, lines({sdx(SdxFields{})}) + garbage}) {
        for (SatView view : {SatView::digital, SatView::analog}) {
            ImportTable table;
            const LoadResult result = load_import_bytes(table, text, "g.sdx", view);
            ASSERT_TRUE(result.ok());
            ASSERT_EQ(table.import_count, static_cast<int>(table.import_entries.size()));
            // Formatting each entry makes the display code run on whatever bytes got through the
            // reader; the text itself does not matter.
            for (int e = 1; e <= table.import_count; ++e)
                (void)item_text(table, e);
            EXPECT_GT(result.skipped.total(), 0);
        }
    }
}

// The published lists: counts and chosen records, read from the files by hand.
struct SampleRecord {
    // Counted from 1 with the satellite heading as entry 1, so channel records start at 2.
    int entry;
    Bytes name;
    // These are values as the entry stores them, not as the file writes them: frequency in MHz,
    // FEC as in FieldRules, and kind 1 for TV or 2 for radio.
    unsigned frequency, polarisation, symbol_rate, fec, service_id, kind, scrambled;
};

struct Sample {
    const char* file;
    Bytes satellite;
    int position;
    int tv, radio;
    // Also the expected total of skipped records, as the published lists give no other reason to
    // pass one over.
    int mpeg4_tv_skipped;
    std::vector<SampleRecord> records;
};

// The highest entry of each list is its last, which catches a record lost or added anywhere before
// it: 1109 = 1 + 948 + 160, 425 = 1 + 337 + 87 and 389 = 1 + 222 + 166. The name ending in
// "sterreic" is cut at the 20 characters its columns hold.
const Sample samples[] = {
    {"chansort_silva_schneider.sdx",
     "Astra 1 (19.2E)",
     -192,
     948,
     160,
     0,
     {
         {2, "ORF1 HD", 11303, 0, 22000, 0, 4911, 1, 0},
         {11, "SAT.1 Gold \xD6sterreic", 11671, 0, 22000, 0, 5310, 1, 0},
         {1109, "Oberpfalz TV HD", 10714, 0, 22000, 0, 5905, 1, 0},
     }},
    {"chansort_telefunken105.sdx",
     "Astra 1 (19.2E)",
     -192,
     337,
     87,
     313,
     {
         {66, "N24/WELT Interimskanal", 12544, 0, 22000, 6, 17513, 1, 0},
         {70, "Romance TV", 11758, 0, 27500, 0, 518, 1, 1},
         {72, "Jukebox", 11170, 0, 22000, 4, 401, 1, 1},
         {425, "OE2 N", 12662, 0, 22000, 6, 13129, 2, 0},
     }},
    {"sirfi_channel-list-sample.sdx",
     "Turksat (42.0E)",
     -420,
     222,
     166,
     146,
     {
         {12, "K\xD6Y TV", 12685, 0, 27500, 3, 51815, 1, 0},
         {13, "TARIM T\xDCRK", 12034, 1, 27500, 6, 1335, 1, 0},
         {212,
          "U\xC7"
          "ANKUS TV",
          11509, 0, 30000, 3, 51109, 1, 0},
         {389, "SEYR FM", 12264, 1, 27500, 6, 14631, 2, 0},
     }},
};

TEST(SdxReader, PublishedLists) {
    const std::filesystem::path folder = std::filesystem::path(SENDOLIN_SAMPLES_DIR) / "sdx";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no " << folder << " (configure with -DSENDOLIN_SAMPLES_DIR=<folder>)";
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        ImportTable table;
        const LoadResult result =
            load_import_file(table, (folder / s.file).string(), SatView::digital);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.entries_left_out, 0);
        EXPECT_EQ(result.skipped.total(), s.mpeg4_tv_skipped);
        EXPECT_EQ(result.skipped[SkipReason::not_mpeg2_tv], s.mpeg4_tv_skipped);
        // One heading suffices, as each list covers a single satellite.
        ASSERT_EQ(table.import_count, 1 + s.tv + s.radio);
        EXPECT_EQ(group_names(table), (std::vector<Bytes>{"Satellite 1", s.satellite}));
        EXPECT_EQ(table.group_positions[1], s.position);
        EXPECT_EQ(table.group_positions[2], s.position);
        // Group 1 is the satellite itself, the same one that group_positions has at index 2.
        const std::vector<int> group = select_group(table, 1).entries;
        EXPECT_EQ(select_entries(table, group, SelectRule::tv).size(),
                  static_cast<std::size_t>(s.tv));
        EXPECT_EQ(select_entries(table, group, SelectRule::radio).size(),
                  static_cast<std::size_t>(s.radio));
        for (const SampleRecord& r : s.records) {
            SCOPED_TRACE(r.entry);
            const Bytes& e = table.entry(r.entry);
            EXPECT_EQ(cleaned_name(e), r.name);
            EXPECT_EQ(rec_word(e, dvb_entry::frequency), r.frequency);
            EXPECT_EQ(byte_at(e, dvb_entry::polarisation), r.polarisation);
            EXPECT_EQ(rec_word(e, dvb_entry::symbol_rate), r.symbol_rate);
            EXPECT_EQ(byte_at(e, dvb_entry::fec), r.fec);
            EXPECT_EQ(rec_word(e, dvb_entry::service_id), r.service_id);
            EXPECT_EQ(byte_at(e, dvb_entry::kind), r.kind);
            EXPECT_EQ(byte_at(e, dvb_entry::scrambled), r.scrambled);
            // The lists carry no PIDs.
            EXPECT_EQ(rec_word(e, dvb_entry::video_pid), 0u);
            EXPECT_EQ(rec_word(e, dvb_entry::pcr_pid), 8191u);
        }
    }
}

TEST(SdxReader, ReplaceAllFillsTheSatelliteAtThePublishedListsPosition) {
    const std::filesystem::path folder = std::filesystem::path(SENDOLIN_SAMPLES_DIR) / "sdx";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no " << folder << " (configure with -DSENDOLIN_SAMPLES_DIR=<folder>)";
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        ImportTable table;
        ASSERT_TRUE(load_import_file(table, (folder / s.file).string(), SatView::digital).ok());
        auto rx = std::make_unique<Receiver>();
        EditTables& t = rx->tables;
        // Every slot gets records of full size first, since the bytes set below must exist.
        for (int slot = 0; slot < layout::satellite_slots; ++slot) {
            t.a_satinfo2[slot] = Bytes(layout::sat_record_size, '\0');
            t.d_sat1[slot] = Bytes(layout::d_sat1_size, '\0');
        }
        // Slot 3 at the list's longitude, slot 1 elsewhere; both active.
        set_byte(t.a_satinfo2[3], a_satinfo2_field::longitude_low,
                 static_cast<unsigned>(-s.position) & 0xFF);
        set_byte(t.a_satinfo2[3], a_satinfo2_field::diseqc,
                 (static_cast<unsigned>(-s.position) >> 8) << 4);
        set_byte(t.a_satinfo2[1], a_satinfo2_field::longitude_low, 50);
        // The order table names the active slots from the front, and \xFF marks its unused places.
        t.d_satdisp = Bytes(layout::order_size, '\xFF');
        t.d_satdisp[0] = 1;
        t.d_satdisp[1] = 3;
        // Confirms that the packed bytes read back as the list's position; replace_all() could not
        // find the slot otherwise.
        ASSERT_EQ(slot_position(t, false, 3), s.position);
        const ReplaceResult result = replace_all(t, false, table, {});
        // Slot 1 is active too, but its longitude of 5.0 degrees matches none of the lists, so it
        // has to stay untouched.
        EXPECT_EQ(result.slots_replaced, std::vector<int>{3});
        // A receiver list holds 600 channels; the insertion stops there.
        EXPECT_EQ(t.tv_count(3), std::min(s.tv, capacity::digital_list));
        EXPECT_EQ(t.radio_count(3), s.radio);
        EXPECT_EQ(t.tv_count(1), 0);
        for (const SampleRecord& r : s.records) {
            if (r.kind != 1) continue;
            // The entry's row among the TV entries of its group is its row in the list.
            const std::vector<int> tv =
                select_entries(table, select_group(table, 1).entries, SelectRule::tv);
            const auto row = std::find(tv.begin(), tv.end(), r.entry) - tv.begin();
            // Rows past the receiver's limit were never inserted. Entry 1109 of the first list,
            // for example, is the last of 948 TV channels and has row 947.
            if (row >= t.tv_count(3)) continue;
            const Record& ch = t.d_ch[3][static_cast<std::size_t>(row)];
            // The receiver's name field may be shorter than the entry's name, so only the part
            // that fits is compared.
            const Bytes name = r.name.substr(0, digital_channel::name_size);
            EXPECT_EQ(ch.substr(digital_channel::name, name.size()), name);
            EXPECT_EQ(rec_word(ch, digital_channel::service_id), r.service_id);
            // A channel has no frequency of its own but points to a row of its slot's transponder
            // table, where it is kept in kHz: 11303 MHz has to appear as 11303000.
            const Record& tp = t.d_tp[3][rec_word(ch, digital_channel::tp_index)];
            EXPECT_EQ(rec_u24(tp, transponder::frequency), r.frequency * 1000);
        }
    }
}

} // namespace
} // namespace sendolin
