#include "import/channel_insertion.h"
#include "import/satcodx_reader.h"

#include "image/records.h"
#include "import_entries.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

using testing::dvb_heading;
using testing::dvb_record;
using testing::DvbRecord;
using testing::joined;
using testing::loaded;
using testing::sdx_analog;
using testing::sdx_digital;

constexpr int sat = 3;

ImportTable dvb_table(const std::vector<Bytes>& records) {
    return loaded(joined(records), "list.dvb", SatView::digital);
}

std::vector<int> all_entries(const ImportTable& t) {
    std::vector<int> e;
    for (int i = 1; i <= t.import_count; ++i)
        e.push_back(i);
    return e;
}

std::vector<std::string> item_texts(const ImportTable& t, const std::vector<int>& entries) {
    std::vector<std::string> texts;
    for (int e : entries)
        texts.push_back(item_text(t, e));
    return texts;
}

TEST(ImportGroups, ListingAndGroupSelection) {
    const ImportTable leading = dvb_table(
        {dvb_record({.name = "a"}), dvb_heading("- -Astra", 1992), dvb_record({.name = "b"}),
         dvb_heading("Hotbird", 2130), dvb_record({.name = "c"}), dvb_record({.name = "d"}),
         dvb_heading("Empty", 0), dvb_heading("Last", 0), dvb_record({.name = "e"})});
    EXPECT_EQ(group_names(leading),
              (std::vector<Bytes>{"Satellite 1", "Astra", "Hotbird", "Empty", "Last"}));
    struct Case {
        int group, group_start;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {0, 1, {"   1 a"}}, {1, 3, {"   3 b"}}, {2, 5, {"   5 c", "   6 d"}}, {3, 8, {}},
        {4, 9, {"   9 e"}}, {9, 9, {"   9 e"}}, // past the last group: the last heading's entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const GroupSelection g = select_group(leading, c.group);
        EXPECT_EQ(g.group_start, c.group_start);
        EXPECT_EQ(item_texts(leading, g.entries), c.items);
    }
    // A file that begins with a heading lists under "Satellite 1" the entries after its last
    // heading.
    const ImportTable heading_first = dvb_table({dvb_heading("A", 0), dvb_record({.name = "x"}),
                                                 dvb_heading("B", 0), dvb_record({.name = "y"})});
    EXPECT_EQ(item_texts(heading_first, select_group(heading_first, 0).entries),
              (std::vector<std::string>{"   4 y"}));
    EXPECT_EQ(item_texts(heading_first, select_group(heading_first, 1).entries),
              (std::vector<std::string>{"   2 x"}));
}

TEST(ImportGroups, WebPagesAndAnalogTextLists) {
    const std::string ch = sdx_digital("DIG-", "11000", "H", "ch") + "\r\n";
    const ImportTable page =
        loaded("<p>  SAT: First at 1\r\n" + ch + "<p>  SAT: Second at 2\r\n" + ch + ch, "x.shtml",
               SatView::digital);
    EXPECT_EQ(group_names(page), (std::vector<Bytes>{"First", "Second"}));
    EXPECT_EQ(select_group(page, 0).entries, (std::vector<int>{2}));
    EXPECT_EQ(select_group(page, 1).entries, (std::vector<int>{4, 5}));

    const std::string a = sdx_analog("ANA-", "11000", "H", "one", "6.60") + "\r\n";
    const ImportTable text = loaded(a + a + a, "x.txt", SatView::analog);
    EXPECT_TRUE(lists_all_entries(text));
    EXPECT_EQ(group_names(text), (std::vector<Bytes>{"Satellite 1"}));
    EXPECT_EQ(item_texts(text, select_group(text, 0).entries),
              (std::vector<std::string>{"   1 one", "   2 one", "   3 one"}));

    const ImportTable analog_page =
        loaded("<p>  SAT: Astra at 19E\r\n" + a + a, "x.shtml", SatView::analog);
    EXPECT_FALSE(lists_all_entries(analog_page));
    EXPECT_EQ(group_names(analog_page), (std::vector<Bytes>{"Astra "}));
    EXPECT_EQ(select_group(analog_page, 0).entries, (std::vector<int>{2, 3}));
}

TEST(ImportSelection, MenuRules) {
    const ImportTable t =
        dvb_table({dvb_record({.name = "tv"}), dvb_record({.encrypted = true, .name = "tv crypt"}),
                   dvb_record({.radio = true, .name = "radio"}),
                   dvb_record({.encrypted = true, .radio = true, .name = "radio crypt"})});
    const std::vector<int> all = all_entries(t);
    EXPECT_EQ(select_entries(t, all, SelectRule::tv), (std::vector<int>{1, 2}));
    EXPECT_EQ(select_entries(t, all, SelectRule::tv_fta), (std::vector<int>{1}));
    EXPECT_EQ(select_entries(t, all, SelectRule::radio), (std::vector<int>{3, 4}));
    EXPECT_EQ(select_entries(t, all, SelectRule::radio_fta), (std::vector<int>{3}));

    const std::string lines = sdx_analog("ANA-", "11000", "H", "tv", "6.60") + "\r\n" +
                              sdx_analog("ANA-CRYPT", "11000", "H", "tvc", "6.60") + "\r\n" +
                              sdx_analog("ANA-R-", "11000", "H", "r", "6.60") + "\r\n" +
                              sdx_analog("ANA-R-CRYPT", "11000", "H", "rc", "6.60") + "\r\n";
    const ImportTable a = loaded(lines, "a.txt", SatView::analog);
    EXPECT_EQ(select_entries(a, all_entries(a), SelectRule::tv_fta), (std::vector<int>{1}));
    EXPECT_EQ(select_entries(a, all_entries(a), SelectRule::radio), (std::vector<int>{3, 4}));
    EXPECT_EQ(select_entries(a, all_entries(a), SelectRule::radio_fta), (std::vector<int>{3}));
}

TEST(DigitalInsertion, TransponderMatching) {
    struct Case {
        const char* what;
        DvbRecord second;
        int transponders;
    };
    const DvbRecord base{.frequency = 11000, .symbol_rate = 27500, .fec = 4};
    const Case cases[] = {
        {"4 MHz above", {.frequency = 11004, .symbol_rate = 27500, .fec = 4}, 1},
        {"4 MHz below, 4 kS/s more", {.frequency = 10996, .symbol_rate = 27504, .fec = 4}, 1},
        {"5 MHz above", {.frequency = 11005, .symbol_rate = 27500, .fec = 4}, 2},
        {"5 kS/s less", {.frequency = 11000, .symbol_rate = 27495, .fec = 4}, 2},
        {"other polarisation",
         {.frequency = 11000, .symbol_rate = 27500, .fec = 4, .vertical = true},
         2},
        {"other FEC", {.frequency = 11000, .symbol_rate = 27500, .fec = 3}, 2},
        {"FEC bits above 0-2 are not read",
         {.frequency = 11000, .symbol_rate = 27500, .fec = 12},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTables t;
        const ImportTable table = dvb_table({dvb_record(base), dvb_record(c.second)});
        const InsertionResult r = add_digital_channels(t, sat, table, {1, 2}, TargetList::tv, {});
        EXPECT_EQ(r.added, 2);
        EXPECT_EQ(t.tp_count(sat), c.transponders);
        EXPECT_EQ(r.transponders_created, c.transponders);
        EXPECT_EQ(rec_word(t.d_ch[sat][1], digital_channel::tp_index),
                  static_cast<unsigned>(c.transponders - 1));
    }
}

TEST(DigitalInsertion, ExistingTransponderIsFoundByItsFecIndex) {
    EditTables t;
    Bytes tp(layout::transponder_size, '\0');
    put_u24(tp, transponder::frequency, 12188500); // 12188 MHz after integer division
    put_word(tp, transponder::symbol_rate, 27500);
    set_byte(tp, transponder::polarity, 1);
    set_byte(tp, transponder::fec, 4);
    set_byte(tp, transponder::sat_index, sat);
    t.d_tp[sat][0] = Bytes(layout::transponder_size, '\0');
    t.d_tp[sat][1] = tp;
    t.set_tp_count(sat, 2);
    const ImportTable table = dvb_table({dvb_record({.frequency = 12190, .fec = 7})});
    add_digital_channels(t, sat, table, {1}, TargetList::tv, {});
    EXPECT_EQ(t.tp_count(sat), 2);
    EXPECT_EQ(rec_word(t.d_ch[sat][0], digital_channel::tp_index), 1u);

    // Written 7/8 in a SatcoDX list the code is 8, whose low bits say automatic.
    const ImportTable sdx =
        loaded(sdx_digital("DIG-", "12190", "H", "n", "7/8"), "l.txt", SatView::digital);
    add_digital_channels(t, sat, sdx, {1}, TargetList::tv, {});
    ASSERT_EQ(t.tp_count(sat), 3);
    EXPECT_EQ(byte_at(t.d_tp[sat][2], transponder::fec), 5);

    const unsigned codes[][2] = {{2, 0}, {3, 1}, {4, 2}, {6, 3}, {7, 4},
                                 {0, 5}, {1, 5}, {5, 5}, {8, 5}, {0x0C, 2}};
    for (const auto& c : codes)
        EXPECT_EQ(fec_index(c[0]), c[1]) << c[0];
}

TEST(DigitalInsertion, RecordsByteForByteWithTheCheckBoxes) {
    const ImportTable table = dvb_table({dvb_record({.frequency = 11954,
                                                     .symbol_rate = 27500,
                                                     .fec = 4,
                                                     .vertical = true,
                                                     .video = 110,
                                                     .audio = 120,
                                                     .pcr = 130,
                                                     .teletext = 140,
                                                     .service = 150,
                                                     .encrypted = true,
                                                     .name = "\x86"
                                                             "ZDF Infokanal Deutschland"})});
    struct Case {
        const char* what;
        TargetList list;
        DigitalOptions options;
        unsigned video, pcr, service;
    };
    const Case cases[] = {
        {"tv", TargetList::tv, {}, 110, 130, 150},
        {"radio", TargetList::radio, {}, 120, 130, 150},
        {"tv, pcr 0, sid 0", TargetList::tv, {true, PcrRule::zero}, 110, 0, 0},
        {"tv, pcr = vpid", TargetList::tv, {false, PcrRule::video}, 110, 110, 150},
        {"radio, pcr = vpid", TargetList::radio, {false, PcrRule::video}, 120, 120, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTables t;
        t.set_tv_count(sat, 2);
        t.set_radio_count(sat, 5);
        add_digital_channels(t, sat, table, {1}, c.list, c.options);
        const bool radio = c.list == TargetList::radio;
        EXPECT_EQ(t.tv_count(sat), radio ? 2 : 3);
        EXPECT_EQ(t.radio_count(sat), radio ? 6 : 5);
        Bytes expected(40, '\0');
        put_word(expected, 0, 0);
        put_word(expected, 2, c.service);
        put_word(expected, 4, 0xFFFF);
        put_field(expected, 6, "ZDF Infokanal Deutsc");
        put_word(expected, 28, c.pcr);
        put_word(expected, 30, 140);
        put_word(expected, 32, c.video);
        put_word(expected, 34, 120);
        set_byte(expected, 38, sat);
        EXPECT_EQ(t.d_ch[sat][radio ? 605 : 2], expected);

        Bytes tp(12, '\0');
        put_word(tp, 0, 27500);
        put_u24(tp, 5, 11954000);
        set_byte(tp, 8, 0); // vertical
        set_byte(tp, 9, 2);
        set_byte(tp, 11, sat);
        EXPECT_EQ(t.d_tp[sat][0], tp);
    }
}

TEST(DigitalInsertion, StopsAtTheLimitsAndWritesNothingElse) {
    const ImportTable table =
        dvb_table({dvb_record({.frequency = 11000}), dvb_record({.frequency = 12000}),
                   dvb_record({.frequency = 11001})});
    EditTables t;
    t.set_tv_count(sat, capacity::digital_list - 1);
    InsertionResult r = add_digital_channels(t, sat, table, {1, 2, 3}, TargetList::tv, {});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.not_added, 2);
    EXPECT_TRUE(r.list_full);
    EXPECT_EQ(t.tv_count(sat), capacity::digital_list);
    EXPECT_EQ(t.d_ch[sat][capacity::radio_offset], Bytes{});
    EXPECT_EQ(r.notice().en,
              "2 channels were not added: a channel list holds at most 600 channels.");

    EditTables u;
    const EditTables before = u;
    u.set_tp_count(sat, capacity::transponders);
    for (int i = 0; i < capacity::transponders; ++i)
        u.d_tp[sat][i] = Bytes(12, '\0');
    r = add_digital_channels(u, sat, table, {1, 2, 3}, TargetList::radio, {});
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.not_added, 3);
    EXPECT_TRUE(r.transponders_full);
    EXPECT_EQ(u.radio_count(sat), 0);
    EXPECT_EQ(u.d_tp[sat + 1], before.d_tp[sat + 1]);
    EXPECT_EQ(r.notice().en,
              "3 channels were not added: a satellite holds at most 255 transponders.");

    // A full transponder list still takes channels of a transponder it holds.
    put_u24(u.d_tp[sat][7], transponder::frequency, 11000000);
    put_word(u.d_tp[sat][7], transponder::symbol_rate, 27500);
    set_byte(u.d_tp[sat][7], transponder::polarity, 1);
    set_byte(u.d_tp[sat][7], transponder::fec, 2);
    r = add_digital_channels(u, sat, table, {1, 3}, TargetList::tv, {});
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(rec_word(u.d_ch[sat][1], digital_channel::tp_index), 7u);
}

TEST(AnalogInsertion, AppendsAtTheEndOfTheList) {
    const std::string lines = sdx_analog("ANA-CRYPT", "11000", "H", "Crypted TV", "6.60") + "\r\n" +
                              sdx_analog("ANA-R-", "11100", "V", "Radio", "7.02&7.20") + "\r\n";
    const ImportTable table = loaded(lines, "a.txt", SatView::analog);
    EditTables t;
    t.a_chnumber[analog_tv][sat] = 4;
    add_analog_channels(t, sat, table, {1, 2}, TargetList::tv);
    EXPECT_EQ(t.a_chnumber[analog_tv][sat], 6);
    Bytes first = table.entry(1);
    set_byte(first, 6, 0);
    EXPECT_EQ(t.a_ch[analog_tv][sat][4], first);
    EXPECT_EQ(byte_at(t.a_ch[analog_tv][sat][5], 7) & 0x80, 0);
    EXPECT_EQ(t.a_ch[analog_tv][sat][5].substr(0, 7), table.entry(2).substr(0, 7));

    add_analog_channels(t, sat, table, {1}, TargetList::radio);
    EXPECT_EQ(t.a_chnumber[analog_radio][sat], 1);
    EXPECT_EQ(byte_at(t.a_ch[analog_radio][sat][0], 7), 0x1F + 0x40 + 0x20 + 0x80);
    EXPECT_EQ(byte_at(t.a_ch[analog_radio][sat][0], 6), 0);

    t.a_chnumber[analog_radio][sat] = capacity::analog_list;
    const InsertionResult r = add_analog_channels(t, sat, table, {1, 2}, TargetList::radio);
    EXPECT_EQ(r.not_added, 2);
    EXPECT_EQ(t.a_chnumber[analog_radio][sat], capacity::analog_list);
}

/// Tables with digital-active slots at the given digital longitudes (AD variant).
EditTables active_slots(std::initializer_list<std::pair<int, int>> slot_longitudes) {
    EditTables t;
    std::size_t at = 0;
    for (const auto& [slot, longitude] : slot_longitudes) {
        t.d_satdisp[at++] = static_cast<char>(slot);
        set_byte(t.a_satinfo2[slot], a_satinfo2_field::diseqc,
                 static_cast<unsigned>((longitude >> 8) << 4) | 0x03);
        set_byte(t.a_satinfo2[slot], a_satinfo2_field::longitude_low,
                 static_cast<unsigned>(longitude & 0xFF));
    }
    return t;
}

TEST(ReplaceAll, SlotPositions) {
    const EditTables t = active_slots({{0, 192}, {1, 1800}, {2, 3550}, {3, 0}, {4, 1799}});
    EXPECT_EQ(slot_position(t, false, 0), -192);
    EXPECT_EQ(slot_position(t, false, 1), 1800);
    EXPECT_EQ(slot_position(t, false, 2), 50);
    EXPECT_EQ(slot_position(t, false, 3), 0);
    EXPECT_EQ(slot_position(t, false, 4), -1799);
    EditTables ci;
    set_byte(ci.a_satinfo2[5], a_satinfo2_field::longitude_high_ci, 0xA5);
    set_byte(ci.a_satinfo2[5], a_satinfo2_field::longitude_low, 0x00);
    set_byte(ci.a_satinfo2[5], a_satinfo2_field::diseqc, 0x30); // not the longitude in a CI image
    EXPECT_EQ(slot_position(ci, true, 5), 3600 - 0xA00);
}

TEST(ReplaceAll, ClearsEachMatchedSlotOnceAndFillsItFromEveryMatchingGroup) {
    // Bytes 20-21 holding 192 give position -192, where a slot at longitude 192 (19.2 east) sits.
    const ImportTable table =
        dvb_table({dvb_record({.frequency = 11100, .name = "lead tv"}), dvb_heading("Astra", 192),
                   dvb_record({.frequency = 11200, .name = "astra tv"}),
                   dvb_record({.frequency = 11300, .radio = true, .name = "astra radio"}),
                   dvb_heading("Nowhere", 2500), dvb_record({.name = "lost"}),
                   dvb_heading("Zero", 0), dvb_record({.frequency = 12000, .name = "zero"})});
    ASSERT_EQ(table.group_positions[1], -192);
    EditTables t = active_slots({{7, 192}, {9, 0}, {2, 192}});
    // Slot 11 sits at 19.2 east too but is not digital-active.
    set_byte(t.a_satinfo2[11], a_satinfo2_field::longitude_low, 192);
    t.set_tv_count(7, 30);
    t.set_radio_count(7, 4);
    t.set_tp_count(7, 12);
    t.set_tv_count(2, 5);

    const ReplaceResult r = replace_all(t, false, table, {});
    // Slot 2 comes first in slot order although 7 comes first in the display order.
    EXPECT_EQ(r.slots_replaced, (std::vector<int>{2, 9}));
    EXPECT_EQ(r.groups_matched, 3);
    EXPECT_EQ(r.last_slot, 9);
    EXPECT_EQ(r.last_group, 3);
    EXPECT_EQ(t.tv_count(2), 2);
    EXPECT_EQ(t.radio_count(2), 1);
    EXPECT_EQ(t.tp_count(2), 3);
    EXPECT_EQ(rec_text(t.d_ch[2][0].substr(6, 20), 0), "lead tv");
    EXPECT_EQ(rec_text(t.d_ch[2][1].substr(6, 20), 0), "astra tv");
    EXPECT_EQ(rec_text(t.d_ch[2][600].substr(6, 20), 0), "astra radio");
    EXPECT_EQ(t.tv_count(7), 30);
    EXPECT_EQ(t.tv_count(9), 1);
    EXPECT_EQ(t.tv_count(11), 0);

    // A file that begins with a heading has nothing in front of it: its last group goes
    // to its own satellite only, not also to the first heading's.
    const ImportTable heading_first =
        dvb_table({dvb_heading("Astra", 192), dvb_record({.name = "astra"}),
                   dvb_heading("Thor", 1808), dvb_record({.name = "thor"})});
    EditTables two = active_slots({{0, 192}, {1, 3592}});
    const ReplaceResult r2 = replace_all(two, false, heading_first, {});
    EXPECT_EQ(r2.groups_matched, 2);
    EXPECT_EQ(two.tv_count(0), 1);
    EXPECT_EQ(rec_text(two.d_ch[0][0].substr(6, 20), 0), "astra");
    EXPECT_EQ(two.tv_count(1), 1);
    EXPECT_EQ(rec_text(two.d_ch[1][0].substr(6, 20), 0), "thor");

    EditTables none = active_slots({{4, 900}});
    none.set_tv_count(4, 8);
    const EditTables before = none;
    EXPECT_EQ(replace_all(none, false, table, {}).groups_matched, 0);
    EXPECT_EQ(none.d_sat1, before.d_sat1);
}

} // namespace
} // namespace sendolin
