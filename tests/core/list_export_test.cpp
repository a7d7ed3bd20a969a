#include "image/codecs.h"
#include "image_builder.h"
#include "import/channel_insertion.h"
#include "import/list_export.h"
#include "import_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace sendolin {
namespace {

using testing::loaded;

/// Sets the digital longitude of `slot` (tenths of a degree, AD layout).
void set_longitude(EditTables& t, int slot, unsigned longitude) {
    set_byte(t.a_satinfo2[slot], a_satinfo2_field::longitude_low, longitude & 0xFF);
    set_byte(t.a_satinfo2[slot], a_satinfo2_field::diseqc, (longitude >> 8) << 4);
}

std::unique_ptr<Receiver> blank_receiver() {
    auto rx = std::make_unique<Receiver>();
    EditTables& t = rx->tables;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        t.a_satname[s] = "";
        t.a_satinfo[s] = Bytes(layout::sat_record_size, '\0');
        t.a_satinfo2[s] = Bytes(layout::sat_record_size, '\0');
        t.d_sat1[s] = Bytes(layout::d_sat1_size, '\0');
    }
    t.d_satdisp = t.a_satdisp = t.a_satdisp2 = Bytes(layout::order_size, '\xFF');
    return rx;
}

/// Random digital lists on a few active satellites at distinct positions,
/// with values a DVB2000 record can carry: names of printable characters
/// without trailing blanks or the emphasis codes, frequencies of whole MHz.
std::unique_ptr<Receiver> random_receiver(std::mt19937& random) {
    auto rx = blank_receiver();
    EditTables& t = rx->tables;
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    const int active = 1 + static_cast<int>(below(5));
    std::vector<unsigned> longitudes = {0, 192, 130, 282, 3300, 1800, 3550, 50};
    std::shuffle(longitudes.begin(), longitudes.end(), random);
    for (int i = 0; i < active; ++i) {
        const int s = static_cast<int>(below(50));
        if (in_order(t.d_satdisp, s)) continue;
        t.d_satdisp[t.d_satdisp.find('\xFF')] = static_cast<char>(s);
        t.a_satname[s] = "Sat " + std::to_string(s);
        set_longitude(t, s, longitudes[static_cast<std::size_t>(i)]);
        const int tps = 1 + static_cast<int>(below(20));
        for (int k = 0; k < tps; ++k) {
            Bytes tp(layout::transponder_size, '\0');
            put_u24(tp, transponder::frequency, (10700 + 10 * k + below(3)) * 1000);
            set_byte(tp, transponder::polarity, below(2));
            set_byte(tp, transponder::fec, below(6));
            put_word(tp, transponder::symbol_rate, 20000 + below(10000));
            set_byte(tp, transponder::sat_index, static_cast<unsigned>(s));
            t.d_tp[s][k] = tp;
        }
        t.set_tp_count(s, tps);
        for (bool radio : {false, true}) {
            const int n = static_cast<int>(below(radio ? 40 : 80));
            for (int k = 0; k < n; ++k) {
                Bytes ch(layout::digital_channel_size, '\0');
                put_word(ch, digital_channel::tp_index, below(static_cast<unsigned>(tps)));
                put_word(ch, digital_channel::service_id, below(65536));
                std::string name;
                for (unsigned c = below(21); c > 0; --c)
                    name += static_cast<char>(33 + below(0x7F - 33));
                put_field(ch, digital_channel::name, name);
                for (std::size_t pid : {digital_channel::video_pid, digital_channel::audio_pid,
                                        digital_channel::pcr_pid, digital_channel::teletext_pid})
                    put_word(ch, pid, below(8192));
                t.d_ch[s][digital_element(k, radio)] = ch;
            }
            if (radio)
                t.set_radio_count(s, n);
            else
                t.set_tv_count(s, n);
        }
    }
    return rx;
}

struct ChannelValues {
    Bytes name;
    unsigned mhz, horizontal, symbol_rate, fec, service, video, audio, pcr, teletext;
    bool operator==(const ChannelValues&) const = default;
};

std::vector<ChannelValues> values(const EditTables& t, int s, bool radio) {
    std::vector<ChannelValues> out;
    for (int k = 0; k < digital_list_length(t, s, radio); ++k) {
        const Record& ch = t.d_ch[s][digital_element(k, radio)];
        const Record& tp = t.d_tp[s][rec_word(ch, digital_channel::tp_index)];
        const Bytes name = ch.substr(digital_channel::name, digital_channel::name_size);
        // Adding to radio puts the audio PID into the video PID, so radio keeps no video PID.
        out.push_back({name.substr(0, name.find('\0')), rec_u24(tp, transponder::frequency) / 1000,
                       byte_at(tp, transponder::polarity) != 0 ? 1u : 0u,
                       rec_word(tp, transponder::symbol_rate), byte_at(tp, transponder::fec),
                       rec_word(ch, digital_channel::service_id),
                       radio ? 0u : rec_word(ch, digital_channel::video_pid),
                       rec_word(ch, digital_channel::audio_pid),
                       rec_word(ch, digital_channel::pcr_pid),
                       rec_word(ch, digital_channel::teletext_pid)});
    }
    return out;
}

TEST(Dvb2000Export, ExportThenReplaceAllGivesBackTheSameChannels) {
    std::mt19937 random(2024);
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        const auto rx = random_receiver(random);
        const ExportResult exported =
            export_dvb2000(rx->tables, false, export_slots(rx->tables, std::nullopt));
        EXPECT_EQ(exported.left_out, 0);
        const ImportTable table = loaded(exported.bytes, "out.dvb", SatView::digital);
        ASSERT_EQ(table.import_count, static_cast<int>(exported.bytes.size() / 64));

        auto back = std::make_unique<Receiver>(*rx);
        const ReplaceResult replaced = replace_all(back->tables, false, table, {});
        const std::vector<int> slots = export_slots(rx->tables, std::nullopt);
        EXPECT_EQ(replaced.slots_replaced, slots);
        for (int s : slots) {
            SCOPED_TRACE(s);
            for (bool radio : {false, true})
                EXPECT_EQ(values(back->tables, s, radio), values(rx->tables, s, radio));
        }
    }
}

TEST(Dvb2000Export, HeadingsCarryNameAndPositionAndOneSatelliteAlone) {
    auto rx = blank_receiver();
    EditTables& t = rx->tables;
    t.a_satname[4] = "Astra 19.2E";
    set_longitude(t, 4, 192);
    t.a_satname[7] = "Thor 1W";
    set_longitude(t, 7, 3590);
    t.d_satdisp[0] = 7;
    t.d_satdisp[1] = 4;
    // A channel whose transponder row does not exist cannot be written.
    t.d_ch[4][0] = testing::digital_record("lost", 3);
    t.set_tv_count(4, 1);

    const ExportResult all = export_dvb2000(t, false, export_slots(t, std::nullopt));
    const ImportTable table = loaded(all.bytes, "a.dvb", SatView::digital);
    EXPECT_EQ(group_names(table), (std::vector<Bytes>{"Satellite 1", "Thor 1W", "Astra 19.2E"}));
    EXPECT_EQ(table.group_positions[2], 10);
    EXPECT_EQ(table.group_positions[3], -192);
    EXPECT_EQ(all.left_out, 1);
    EXPECT_EQ(all.notice().en,
              "1 channels were left out: their transponder is missing or below 1 MHz.");

    const ExportResult one = export_dvb2000(t, false, export_slots(t, 4));
    EXPECT_EQ(group_names(loaded(one.bytes, "a.dvb", SatView::digital)),
              (std::vector<Bytes>{"Satellite 1", "Astra 19.2E"}));
}

/// Splits RFC 4180 text into rows of fields.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

TEST(CsvExport, RowsOfEveryListWithQuotedNames) {
    auto rx = blank_receiver();
    EditTables& t = rx->tables;
    t.a_satname[2] = "Astra, \"1\"";
    set_longitude(t, 2, 192);
    t.d_satdisp[0] = 2;
    t.a_satdisp[0] = 2;
    t.d_tp[2][0] = testing::transponder_record(11953000, 2, 1);
    set_byte(t.d_tp[2][0], transponder::fec, 2);
    put_word(t.d_tp[2][0], transponder::symbol_rate, 27500);
    t.set_tp_count(2, 1);
    const Bytes names[] = {"Caf\xE9, Bar", "Say \"hi\"", " \x80uro "};
    for (int k = 0; k < 3; ++k) {
        t.d_ch[2][k] = testing::digital_record(names[k], 0);
        put_word(t.d_ch[2][k], digital_channel::service_id, 28006);
        put_word(t.d_ch[2][k], digital_channel::video_pid, 110);
    }
    set_byte(t.d_ch[2][1], digital_channel::scrambled, 1);
    set_byte(t.d_ch[2][2], digital_channel::fav, 1);
    t.set_tv_count(2, 3);
    t.d_ch[2][600] = testing::digital_record("Radio\nline", 0);
    t.set_radio_count(2, 1);
    t.a_ch[analog_radio][2][0] = testing::analog_record("R\xF6hre", 4 * 11000 + 3);
    put_word(t.a_ch[analog_radio][2][0], analog_channel::audio_left, 160);
    set_byte(t.a_ch[analog_radio][2][0], analog_channel::video_flags, 0x40);
    set_byte(t.a_ch[analog_radio][2][0], analog_channel::audio_flags, 0x20);
    t.a_chnumber[analog_radio][2] = 1;

    const ExportResult csv = export_csv(t, false, std::nullopt, t.a_satdisp);
    EXPECT_EQ(csv.channels, 5);
    ASSERT_TRUE(csv.bytes.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.bytes.substr(3, csv.bytes.find('\n') - 2),
              "sat,satellite,list,number,name,frequency,polarisation,symbol rate,FEC,service "
              "id,video PID,audio PID,PCR PID,teletext PID,scrambled,FAV,locked,audio left,audio "
              "right,decoder\r\n");
    const auto rows = parse_csv(csv.bytes.substr(3));
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 20u);
    using Row = std::vector<std::string>;
    EXPECT_EQ(rows[1], (Row{"3",         "Astra, \"1\"",
                            "TV",        "1",
                            "Café, Bar", "11953.000",
                            "H",         "27500",
                            "3/4",       "28006",
                            "110",       "0",
                            "0",         "0",
                            "0",         "0",
                            "0",         "",
                            "",          ""}));
    EXPECT_EQ(rows[2][4], "Say \"hi\"");
    EXPECT_EQ(rows[2][14], "1");
    EXPECT_EQ(rows[3][4], " €uro ");
    EXPECT_EQ(rows[3][15], "1");
    EXPECT_EQ(rows[4][2], "radio");
    EXPECT_EQ(rows[4][4], "Radio\nline");
    EXPECT_EQ(rows[5], (Row{"3",
                            "Astra, \"1\"",
                            "analog radio",
                            "1",
                            "Röhre",
                            "11000.75",
                            "H",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "0",
                            "1",
                            "6.60",
                            "5.00",
                            "0"}));
    // The raw text quotes exactly the fields that need it.
    EXPECT_NE(csv.bytes.find(",\"Say \"\"hi\"\"\","), std::string::npos);
    EXPECT_NE(csv.bytes.find(",\" €uro \","), std::string::npos);

    // A CI image has no analog lists; one slot alone gives its lists only.
    EXPECT_EQ(export_csv(t, true, std::nullopt, t.a_satdisp).channels, 4);
    EXPECT_EQ(export_csv(t, false, 3, t.a_satdisp).channels, 0);
}

TEST(CsvExport, FieldQuoting) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" lead", "\" lead\""},
        {"", ""},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(csv_field(text), field) << text;
}

} // namespace
} // namespace sendolin
