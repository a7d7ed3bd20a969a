#include "editing/list_operations.h"

#include "image_builder.h"
#include "list_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sendolin {
namespace {

using namespace sendolin::testing;

unsigned mix(const std::string& id) {
    unsigned h = 2166136261u;
    for (char c : id)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Every byte of a record carries something, so that a record put together
// from two others, or one that lost a byte on the way, shows.
Bytes analog_rec(const std::string& id) {
    const unsigned h = mix(id);
    Bytes r = analog_record(id, 4000 + h % 8000);
    put_word(r, analog_channel::audio_left, 0xFE00 | (h % 401));
    put_word(r, analog_channel::audio_right, (h >> 4) & 0xFFFF);
    set_byte(r, analog_channel::decoder, h >> 11);
    set_byte(r, analog_channel::video_flags, h >> 17);
    set_byte(r, analog_channel::audio_flags, h >> 23);
    return r;
}

Bytes digital_rec(const std::string& id, unsigned tp) {
    const unsigned h = mix(id);
    Bytes r = digital_record(id, tp);
    put_word(r, digital_channel::service_id, h & 0xFFFF);
    put_word(r, digital_channel::import_marker, h >> 16);
    put_word(r, digital_channel::pcr_pid, (h >> 3) & 0x1FFF);
    put_word(r, digital_channel::teletext_pid, (h >> 5) & 0x1FFF);
    put_word(r, digital_channel::video_pid, (h >> 7) & 0x1FFF);
    put_word(r, digital_channel::audio_pid, (h >> 9) & 0x1FFF);
    put_word(r, 36, h >> 13);
    set_byte(r, digital_channel::sat_index, 0x31);
    return r;
}

std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k)
        out.push_back(prefix + std::to_string(k));
    return out;
}

void expect_refusal(const std::optional<Message>& refusal) {
    ASSERT_TRUE(refusal.has_value());
    EXPECT_FALSE(refusal->en.empty());
    EXPECT_FALSE(refusal->de.empty());
}

// ---------------------------------------------------------------- analog

constexpr int aslot = 7;
constexpr int any = -1;

std::vector<Bytes> analog_recs(const std::vector<std::string>& ids) {
    std::vector<Bytes> out;
    for (const auto& id : ids)
        out.push_back(analog_rec(id));
    return out;
}

/// Slot `aslot` with TV channels t1..tN and radio channels r1..rM; the next
/// slot holds channels of its own that no edit of `aslot` may touch.
std::unique_ptr<EditTables> analog_tables(int tv, int radio) {
    auto t = std::make_unique<EditTables>();
    const auto tv_ids = numbered("t", tv);
    const auto radio_ids = numbered("r", radio);
    for (int k = 0; k < tv; ++k)
        t->a_ch[analog_tv][aslot][k] = analog_rec(tv_ids[k]);
    for (int k = 0; k < radio; ++k)
        t->a_ch[analog_radio][aslot][k] = analog_rec(radio_ids[k]);
    t->a_chnumber[analog_tv][aslot] = tv;
    t->a_chnumber[analog_radio][aslot] = radio;
    for (int list : {analog_tv, analog_radio}) {
        t->a_ch[list][aslot + 1][0] = analog_rec("other");
        t->a_chnumber[list][aslot + 1] = 1;
    }
    return t;
}

struct AnalogCase {
    const char* name;
    int tv = 0;
    int radio = 0;
    std::function<AnalogEdit(EditTables&, AnalogClipboard&)> edit;
    std::vector<std::string> tv_after;
    std::vector<std::string> radio_after;
    std::string clipboard_after; // id, or "clip" for the record put there beforehand
    int list = analog_tv;
    int row = -1;
    // 1 rebuilt, 0 left alone, `any` where a drag within one list may
    // rebuild the other list too.
    int tv_rebuilt = 0;
    int radio_rebuilt = 0;
};

TEST(AnalogEditing, OperationsRearrangeTheListsAndNameTheRowToSelect) {
    const int tv = analog_tv;
    const int radio = analog_radio;
    // clang-format off
    const std::vector<AnalogCase> cases = {
        {"cut of the only channel empties the list", 1, 2,
         [&](EditTables& t, AnalogClipboard& c) { return analog_cut(t, c, aslot, tv, 0); },
         {}, {"r1", "r2"}, "t1", tv, -1, 1, 0},
        {"cut of the last of five selects the new last row", 5, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_cut(t, c, aslot, tv, 4); },
         {"t1", "t2", "t3", "t4"}, {}, "t5", tv, 3, 1, 0},
        {"cut in the middle selects the row that moved up", 5, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_cut(t, c, aslot, tv, 1); },
         {"t1", "t3", "t4", "t5"}, {}, "t2", tv, 1, 1, 0},
        {"cut in the radio list", 2, 3,
         [&](EditTables& t, AnalogClipboard& c) { return analog_cut(t, c, aslot, radio, 0); },
         {"t1", "t2"}, {"r2", "r3"}, "r1", radio, 0, 0, 1},
        {"paste with no row selected goes to the top", 3, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, tv, -1); },
         {"clip", "t1", "t2", "t3"}, {}, "clip", tv, 0, 1, 0},
        {"paste goes before the selected row", 3, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, tv, 2); },
         {"t1", "t2", "clip", "t3"}, {}, "clip", tv, 2, 1, 0},
        {"paste into an empty radio list", 2, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, radio, -1); },
         {"t1", "t2"}, {"clip"}, "clip", radio, 0, 0, 1},
        {"duplicate of row 3 of 5", 5, 1,
         [&](EditTables& t, AnalogClipboard&) { return analog_duplicate(t, aslot, tv, 2); },
         {"t1", "t2", "t3", "t3", "t4", "t5"}, {"r1"}, "clip", tv, 2, 1, 0},
        {"duplicate of the last radio row", 0, 2,
         [&](EditTables& t, AnalogClipboard&) { return analog_duplicate(t, aslot, radio, 1); },
         {}, {"r1", "r2", "r2"}, "clip", radio, 1, 0, 1},
        {"drag of row 1 onto row 3 of the same list", 5, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, tv, 2); },
         {"t2", "t1", "t3", "t4", "t5"}, {}, "clip", tv, 1, 1, any},
        {"drag of row 4 up onto row 2", 5, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 3, tv, 1); },
         {"t1", "t4", "t2", "t3", "t5"}, {}, "clip", tv, 1, 1, any},
        {"drag of row 2 below the last row of its own list", 4, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 1, tv, -1); },
         {"t1", "t3", "t4", "t2"}, {}, "clip", tv, 3, 1, any},
        {"drag of a row onto the row below it keeps the order", 3, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, tv, 1); },
         {"t1", "t2", "t3"}, {}, "clip", tv, 0, 1, any},
        {"drag of TV row 2 onto radio row 1", 3, 2,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 1, radio, 0); },
         {"t1", "t3"}, {"t2", "r1", "r2"}, "clip", radio, 0, 1, 1},
        {"drag of TV row 1 below the last radio row", 2, 2,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, radio, -1); },
         {"t2"}, {"r1", "r2", "t1"}, "clip", radio, 2, 1, 1},
        {"drag of radio row 3 onto TV row 2", 2, 3,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, radio, 2, tv, 1); },
         {"t1", "r3", "t2"}, {"r1", "r2"}, "clip", tv, 1, 1, 1},
        {"drag onto an empty list", 0, 2,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, radio, 1, tv, -1); },
         {"r2"}, {"r1"}, "clip", tv, 0, 1, 1},
        {"drag of the only channel to the other list", 1, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, radio, -1); },
         {}, {"t1"}, "clip", radio, 0, 1, 1},
    };
    // clang-format on
    for (const AnalogCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = analog_tables(c.tv, c.radio);
        AnalogClipboard clipboard{analog_rec("clip"), true};
        const auto other_tv = analog_list(*t, aslot + 1, analog_tv);
        const auto other_radio = analog_list(*t, aslot + 1, analog_radio);
        const auto digital_before = t->d_ch;

        const AnalogEdit e = c.edit(*t, clipboard);

        EXPECT_FALSE(e.refusal.has_value());
        if (c.tv_after != numbered("t", c.tv) || c.radio_after != numbered("r", c.radio)) {
            EXPECT_TRUE(e.changed);
        }
        EXPECT_EQ(analog_list(*t, aslot, analog_tv), analog_recs(c.tv_after));
        EXPECT_EQ(analog_list(*t, aslot, analog_radio), analog_recs(c.radio_after));
        EXPECT_TRUE(clipboard.filled);
        EXPECT_EQ(clipboard.record, analog_rec(c.clipboard_after));
        EXPECT_EQ(e.list, c.list);
        EXPECT_EQ(e.row, c.row);
        if (c.tv_rebuilt != any) {
            EXPECT_EQ(e.tv_rebuilt, c.tv_rebuilt == 1);
        }
        if (c.radio_rebuilt != any) {
            EXPECT_EQ(e.radio_rebuilt, c.radio_rebuilt == 1);
        }
        EXPECT_EQ(analog_list(*t, aslot + 1, analog_tv), other_tv);
        EXPECT_EQ(analog_list(*t, aslot + 1, analog_radio), other_radio);
        EXPECT_EQ(t->d_ch, digital_before);
    }
}

TEST(AnalogEditing, ARecordThatWasNeverReadNeverReachesTheClipboard) {
    // An image without analog part still counts analog channels, whose
    // records were never read: copied there and pasted into an AD image
    // they would be channels of no bytes.
    auto ci = analog_tables(2, 0);
    ci->a_ch[analog_tv][aslot][0].clear();
    ci->a_ch[analog_tv][aslot][1].clear();
    AnalogClipboard clipboard;
    analog_copy(*ci, clipboard, aslot, analog_tv, 0);
    EXPECT_FALSE(clipboard.filled);
    analog_cut(*ci, clipboard, aslot, analog_tv, 0);
    EXPECT_FALSE(clipboard.filled);

    auto ad = analog_tables(3, 0);
    const auto before = ad->a_ch;
    clipboard.filled = true; // whatever filled it, an empty record is not pasted
    clipboard.record.clear();
    EXPECT_FALSE(analog_paste(*ad, clipboard, aslot, analog_tv, 0).changed);
    EXPECT_EQ(ad->a_ch, before);
    EXPECT_EQ(analog_list_length(*ad, aslot, analog_tv), 3);
}

TEST(AnalogEditing, OnlyADragWithinOneListKeepsTheCaptions) {
    auto t = analog_tables(3, 2);
    AnalogClipboard clipboard;
    EXPECT_FALSE(analog_move(*t, aslot, analog_tv, 0, analog_tv, 2).captions);
    EXPECT_TRUE(analog_move(*t, aslot, analog_tv, 0, analog_radio, 0).captions);
    EXPECT_TRUE(analog_cut(*t, clipboard, aslot, analog_radio, 0).captions);
    EXPECT_TRUE(analog_paste(*t, clipboard, aslot, analog_tv, -1).captions);
    EXPECT_TRUE(analog_duplicate(*t, aslot, analog_tv, 0).captions);
}

TEST(AnalogEditing, CopyFillsTheClipboardAndLeavesTheList) {
    auto t = analog_tables(4, 1);
    const EditTables before = *t;
    AnalogClipboard clipboard;
    analog_copy(*t, clipboard, aslot, analog_tv, 2);
    EXPECT_TRUE(clipboard.filled);
    EXPECT_EQ(clipboard.record, analog_rec("t3"));
    analog_copy(*t, clipboard, aslot, analog_radio, 0);
    EXPECT_EQ(clipboard.record, analog_rec("r1"));
    EXPECT_TRUE(tables_equal(*t, before));
}

TEST(AnalogEditing, PasteWithAnEmptyClipboardDoesNothing) {
    auto t = analog_tables(3, 0);
    const EditTables before = *t;
    const AnalogClipboard clipboard;
    const AnalogEdit e = analog_paste(*t, clipboard, aslot, analog_tv, 1);
    EXPECT_FALSE(e.changed);
    EXPECT_FALSE(e.refusal.has_value());
    EXPECT_TRUE(tables_equal(*t, before));
}

TEST(AnalogEditing, ClipboardCarriesAChannelToAnotherSatellite) {
    auto t = analog_tables(3, 0);
    AnalogClipboard clipboard;
    analog_cut(*t, clipboard, aslot, analog_tv, 1);
    const AnalogEdit e = analog_paste(*t, clipboard, aslot + 1, analog_radio, -1);
    EXPECT_EQ(e.list, analog_radio);
    EXPECT_EQ(e.row, 0);
    EXPECT_EQ(analog_list(*t, aslot + 1, analog_radio), analog_recs({"t2", "other"}));
    EXPECT_EQ(analog_list(*t, aslot, analog_tv), analog_recs({"t1", "t3"}));
    EXPECT_TRUE(clipboard.filled);
}

struct LimitCase {
    const char* name;
    int tv = 0;
    int radio = 0;
    std::function<AnalogEdit(EditTables&, AnalogClipboard&)> edit;
    bool refused = false;
    int tv_after = 0;
    int radio_after = 0;
};

TEST(AnalogEditing, NoListGrowsPast600) {
    const int tv = analog_tv;
    const int radio = analog_radio;
    // clang-format off
    const std::vector<LimitCase> cases = {
        {"paste into a full list", 600, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, tv, 5); }, true,
         600, 0},
        {"paste into a full list with no row selected", 600, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, tv, -1); }, true,
         600, 0},
        {"paste that fills the list", 599, 0,
         [&](EditTables& t, AnalogClipboard& c) { return analog_paste(t, c, aslot, tv, -1); },
         false, 600, 0},
        {"duplicate in a full list", 0, 600,
         [&](EditTables& t, AnalogClipboard&) { return analog_duplicate(t, aslot, radio, 599); },
         true, 0, 600},
        {"duplicate that fills the list", 0, 599,
         [&](EditTables& t, AnalogClipboard&) { return analog_duplicate(t, aslot, radio, 598); },
         false, 0, 600},
        {"drag into a full list", 3, 600,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, radio, 2); },
         true, 3, 600},
        {"drag below the last row of a full list", 3, 600,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, radio, -1); },
         true, 3, 600},
        {"drag within a full list", 600, 0,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 0, tv, -1); },
         false, 600, 0},
        {"drag out of a full list into the other", 600, 600 - 1,
         [&](EditTables& t, AnalogClipboard&) { return analog_move(t, aslot, tv, 599, radio, 0); },
         false, 599, 600},
    };
    // clang-format on
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = analog_tables(c.tv, c.radio);
        AnalogClipboard clipboard{analog_rec("clip"), true};
        const EditTables before = *t;
        const AnalogEdit e = c.edit(*t, clipboard);
        EXPECT_EQ(t->a_chnumber[analog_tv][aslot], c.tv_after);
        EXPECT_EQ(t->a_chnumber[analog_radio][aslot], c.radio_after);
        if (c.refused) {
            expect_refusal(e.refusal);
            EXPECT_FALSE(e.changed);
            EXPECT_TRUE(tables_equal(*t, before));
            EXPECT_EQ(clipboard.record, analog_rec("clip"));
        } else {
            EXPECT_FALSE(e.refusal.has_value());
            EXPECT_TRUE(e.changed);
        }
    }
}

TEST(AnalogEditing, LengthStaysInsideTheTable) {
    auto t = analog_tables(3, 0);
    EXPECT_EQ(analog_list_length(*t, aslot, analog_tv), 3);
    EXPECT_EQ(analog_list_length(*t, aslot, analog_radio), 0);
    t->a_chnumber[analog_tv][aslot] = 900;
    t->a_chnumber[analog_radio][aslot] = -4;
    EXPECT_EQ(analog_list_length(*t, aslot, analog_tv), 600);
    EXPECT_EQ(analog_list_length(*t, aslot, analog_radio), 0);
}

TEST(AnalogEditing, MenuEnablesByRowAndClipboard) {
    struct Case {
        bool row_selected;
        bool filled;
        AnalogMenuState expected;
    };
    const Case cases[] = {
        {false, false, {false, false, false, false}},
        {true, false, {true, true, false, true}},
        {false, true, {false, false, true, false}},
        {true, true, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row_selected << " clipboard " << c.filled);
        AnalogClipboard clipboard;
        clipboard.filled = c.filled;
        if (c.filled) clipboard.record = analog_rec("clip");
        const AnalogMenuState m = analog_menu_state(c.row_selected, clipboard);
        EXPECT_EQ(m.cut, c.expected.cut);
        EXPECT_EQ(m.copy, c.expected.copy);
        EXPECT_EQ(m.paste, c.expected.paste);
        EXPECT_EQ(m.duplicate, c.expected.duplicate);
    }
}

// ---------------------------------------------------------------- digital

constexpr int src = 4; // the satellite the channels come from
constexpr int dst = 9; // a satellite without their transponders

Bytes tp_rec(unsigned khz, int slot, unsigned polarity, unsigned symbol_rate, unsigned fec) {
    Bytes r = transponder_record(khz, slot, polarity);
    put_word(r, transponder::symbol_rate, symbol_rate);
    set_byte(r, transponder::fec, fec);
    return r;
}

/// Satellite `src`: transponders T0..T4, TV d1..d5 and radio q1..q3.
/// Satellite `dst`: transponders U0, U1 and TV e1..e3.
struct DigitalWorld {
    std::unique_ptr<EditTables> t = std::make_unique<EditTables>();
    std::map<std::string, Bytes> rec;
    DigitalClipboard clipboard;

    DigitalWorld() {
        Bytes t1 = tp_rec(11700000, src, 0, 22000, 1);
        put_field(t1, 2, bytes_of({1, 2, 3}));
        set_byte(t1, 10, 0x5A);
        const std::vector<Bytes> source_tps = {
            tp_rec(10714400, src, 1, 27500, 2), t1, tp_rec(12188000, src, 1, 27500, 5),
            tp_rec(10714400, src, 0, 27500, 2), tp_rec(11954000, src, 1, 27500, 3)};
        set_transponders(src, source_tps);
        set_list(src, false, {{"d1", 0}, {"d2", 1}, {"d3", 2}, {"d4", 3}, {"d5", 1}});
        set_list(src, true, {{"q1", 4}, {"q2", 0}, {"q3", 2}});
        set_transponders(dst,
                         {tp_rec(11000000, dst, 0, 27500, 2), tp_rec(12000000, dst, 1, 27500, 2)});
        set_list(dst, false, {{"e1", 0}, {"e2", 1}, {"e3", 0}});
        set_list(dst, true, {});
        rec["old"] = digital_rec("old", 0);
        clipboard.entries = {{rec["old"], t->d_tp[dst][0].str()}};
    }

    void set_transponders(int slot, const std::vector<Bytes>& tps) {
        for (std::size_t k = 0; k < tps.size(); ++k)
            t->d_tp[slot][k] = tps[k];
        t->set_tp_count(slot, static_cast<int>(tps.size()));
    }
    void set_list(int slot, bool radio,
                  const std::vector<std::pair<std::string, unsigned>>& channels) {
        const int first = radio ? capacity::radio_offset : 0;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            rec[channels[k].first] = digital_rec(channels[k].first, channels[k].second);
            t->d_ch[slot][first + static_cast<int>(k)] = rec[channels[k].first];
        }
        if (radio)
            t->set_radio_count(slot, static_cast<int>(channels.size()));
        else
            t->set_tv_count(slot, static_cast<int>(channels.size()));
    }
    std::vector<Bytes> recs(const std::vector<std::string>& ids) const {
        std::vector<Bytes> out;
        for (const auto& id : ids)
            out.push_back(rec.at(id));
        return out;
    }
};

struct DigitalCase {
    const char* name;
    std::function<DigitalEdit(EditTables&, DigitalClipboard&)> edit;
    std::vector<std::string> tv_after;
    std::vector<std::string> radio_after;
    std::vector<std::string> clipboard_after; // ids, each with the transponder it named on `src`
    bool radio = false;
    int row = -1;
    bool english_captions = false;
    int tv_rebuilt = 0;
    int radio_rebuilt = 0;
};

TEST(DigitalEditing, CutDuplicateAndDragRearrangeTheLists) {
    const std::vector<std::string> all_tv = {"d1", "d2", "d3", "d4", "d5"};
    const std::vector<std::string> all_radio = {"q1", "q2", "q3"};
    // clang-format off
    const std::vector<DigitalCase> cases = {
        {"cut of rows 2 and 4 of 5 selects the row now at the first cut position",
         [](EditTables& t, DigitalClipboard& c) {
         return digital_cut(t, c, src, false, {1, 3}); }, {"d1", "d3", "d5"}, all_radio, {"d2", "d4"}, false, 1, false, 1, 0},
        {"cut of every row empties the list",
         [](EditTables& t, DigitalClipboard& c) {
         return digital_cut(t, c, src, false, {0, 1, 2, 3, 4}); }, {}, all_radio, all_tv, false, -1, false, 1, 0},
        {"cut of the last two rows selects the new last row",
         [](EditTables& t, DigitalClipboard& c) {
         return digital_cut(t, c, src, false, {3, 4}); }, {"d1", "d2", "d3"}, all_radio, {"d4", "d5"}, false, 2, false, 1, 0},
        {"cut in the radio list",
         [](EditTables& t, DigitalClipboard& c) { return digital_cut(t, c, src, true, {0}); },
         all_tv, {"q2", "q3"}, {"q1"}, true, 0, false, 0, 1},
        {"duplicate of row 3 selects the copy in row 4",
         [](EditTables& t, DigitalClipboard&) { return digital_duplicate(t, src, false, 2); },
         {"d1", "d2", "d3", "d3", "d4", "d5"}, all_radio, {"old"}, false, 3, true, 1, 0},
        {"duplicate of the last radio row",
         [](EditTables& t, DigitalClipboard&) { return digital_duplicate(t, src, true, 2); },
         all_tv, {"q1", "q2", "q3", "q3"}, {"old"}, true, 3, true, 0, 1},
        {"drag of TV row 1 onto radio row 2",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, false, 0, true, 1); },
         {"d2", "d3", "d4", "d5"}, {"q1", "d1", "q2", "q3"}, {"old"}, true, 1, true, 1, 1},
        {"drag of TV row 1 below the last radio row",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, false, 0, true, -1); },
         {"d2", "d3", "d4", "d5"}, {"q1", "q2", "q3", "d1"}, {"old"}, true, 3, true, 1, 1},
        {"drag of radio row 3 onto TV row 1",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, true, 2, false, 0); },
         {"q3", "d1", "d2", "d3", "d4", "d5"}, {"q1", "q2"}, {"old"}, false, 0, true, 1, 1},
        {"drag of row 1 onto row 3 of the same list",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, false, 0, false, 2); },
         {"d2", "d1", "d3", "d4", "d5"}, all_radio, {"old"}, false, 1, true, 1, any},
        {"drag of row 5 onto row 2 of the same list",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, false, 4, false, 1); },
         {"d1", "d5", "d2", "d3", "d4"}, all_radio, {"old"}, false, 1, true, 1, any},
        {"drag of row 1 below the last row of the same list",
         [](EditTables& t, DigitalClipboard&) { return digital_move(t, src, true, 0, true, -1); },
         all_tv, {"q2", "q3", "q1"}, {"old"}, true, 2, true, any, 1},
    };
    // clang-format on
    for (const DigitalCase& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWorld w;
        const EditTables before = *w.t;
        const DigitalEdit e = c.edit(*w.t, w.clipboard);

        EXPECT_FALSE(e.refusal.has_value());
        EXPECT_TRUE(e.changed);
        EXPECT_EQ(digital_list(*w.t, src, false), w.recs(c.tv_after));
        EXPECT_EQ(digital_list(*w.t, src, true), w.recs(c.radio_after));
        ASSERT_EQ(w.clipboard.entries.size(), c.clipboard_after.size());
        for (std::size_t i = 0; i < c.clipboard_after.size(); ++i) {
            const Bytes& r = w.rec.at(c.clipboard_after[i]);
            EXPECT_EQ(w.clipboard.entries[i].record, r);
            const int owner = c.clipboard_after[i] == "old" ? dst : src;
            EXPECT_EQ(w.clipboard.entries[i].transponder, before.d_tp[owner][tp_index_of(r)]);
        }
        EXPECT_EQ(e.radio, c.radio);
        EXPECT_EQ(e.row, c.row);
        EXPECT_EQ(e.english_captions, c.english_captions);
        if (c.tv_rebuilt != any) {
            EXPECT_EQ(e.tv_rebuilt, c.tv_rebuilt == 1);
        }
        if (c.radio_rebuilt != any) {
            EXPECT_EQ(e.radio_rebuilt, c.radio_rebuilt == 1);
        }
        EXPECT_FALSE(e.transponders_rebuilt);
        EXPECT_EQ(w.t->d_tp, before.d_tp);
        EXPECT_EQ(w.t->tp_count(src), 5);
        EXPECT_EQ(digital_list(*w.t, dst, false), digital_list(before, dst, false));
        EXPECT_EQ(w.t->a_ch, before.a_ch);
    }
}

TEST(DigitalEditing, CopyTakesTheRowsWithTheirTransponders) {
    DigitalWorld w;
    const EditTables before = *w.t;
    digital_copy(*w.t, w.clipboard, src, true, {0, 2});
    ASSERT_EQ(w.clipboard.entries.size(), 2u);
    EXPECT_EQ(w.clipboard.entries[0].record, w.rec["q1"]);
    EXPECT_EQ(w.clipboard.entries[0].transponder, before.d_tp[src][4]);
    EXPECT_EQ(w.clipboard.entries[1].record, w.rec["q3"]);
    EXPECT_EQ(w.clipboard.entries[1].transponder, before.d_tp[src][2]);
    EXPECT_TRUE(tables_equal(*w.t, before));
}

TEST(DigitalEditing, CutWithNoRowChangesNothing) {
    DigitalWorld w;
    const EditTables before = *w.t;
    const DigitalClipboard clipboard_before = w.clipboard;
    const DigitalEdit e = digital_cut(*w.t, w.clipboard, src, false, {});
    EXPECT_FALSE(e.changed);
    EXPECT_FALSE(e.refusal.has_value());
    EXPECT_TRUE(tables_equal(*w.t, before));
    EXPECT_TRUE(clipboards_equal(w.clipboard, clipboard_before));
}

/// The record as a paste on `slot` leaves it: linked to `tp`, owned by `slot`.
Bytes linked(Bytes record, unsigned tp, int slot) {
    put_word(record, digital_channel::tp_index, tp);
    set_byte(record, digital_channel::sat_index, static_cast<unsigned>(slot));
    return record;
}

Bytes owned_by(Bytes transponder, int slot) {
    set_byte(transponder, transponder::sat_index, static_cast<unsigned>(slot));
    return transponder;
}

TEST(DigitalEditing, PasteOnAnotherSatelliteAppendsTheMissingTranspondersOnce) {
    DigitalWorld w;
    const Bytes t1(w.t->d_tp[src][1]);
    const Bytes t2(w.t->d_tp[src][2]);
    const auto own = transponder_list(*w.t, dst);
    digital_copy(*w.t, w.clipboard, src, false, {1, 2}); // d2 on T1, d3 on T2

    const DigitalEdit e = digital_paste(*w.t, w.clipboard, dst, false, 0);
    EXPECT_FALSE(e.refusal.has_value());
    EXPECT_TRUE(e.changed);
    EXPECT_TRUE(e.transponders_rebuilt);
    EXPECT_FALSE(e.english_captions);
    EXPECT_FALSE(e.radio);
    EXPECT_EQ(e.row, 0);
    EXPECT_TRUE(e.tv_rebuilt);
    EXPECT_FALSE(e.radio_rebuilt);
    EXPECT_EQ(transponder_list(*w.t, dst),
              (std::vector<Bytes>{own[0], own[1], owned_by(t1, dst), owned_by(t2, dst)}));
    const std::vector<Bytes> pasted = {linked(w.rec["d2"], 2, dst), linked(w.rec["d3"], 3, dst)};
    EXPECT_EQ(digital_list(*w.t, dst, false),
              (std::vector<Bytes>{pasted[0], pasted[1], w.rec["e1"], w.rec["e2"], w.rec["e3"]}));
    // The entries keep their new link, so a second paste finds them linked.
    ASSERT_EQ(w.clipboard.entries.size(), 2u);
    EXPECT_EQ(w.clipboard.entries[0].record, pasted[0]);
    EXPECT_EQ(w.clipboard.entries[1].record, pasted[1]);

    const DigitalEdit again = digital_paste(*w.t, w.clipboard, dst, false, 4);
    EXPECT_FALSE(again.refusal.has_value());
    EXPECT_EQ(again.row, 4);
    EXPECT_EQ(w.t->tp_count(dst), 4);
    EXPECT_EQ(digital_list(*w.t, dst, false),
              (std::vector<Bytes>{pasted[0], pasted[1], w.rec["e1"], w.rec["e2"], pasted[0],
                                  pasted[1], w.rec["e3"]}));
    EXPECT_EQ(transponder_list(*w.t, src).size(), 5u);
}

TEST(DigitalEditing, PasteOnTheSourceLinksToTheOriginalTransponders) {
    DigitalWorld w;
    digital_copy(*w.t, w.clipboard, src, true, {0, 1}); // q1 on T4, q2 on T0
    const auto tps = transponder_list(*w.t, src);
    const DigitalEdit e = digital_paste(*w.t, w.clipboard, src, false, 2);
    EXPECT_EQ(e.row, 2);
    EXPECT_FALSE(e.radio);
    EXPECT_EQ(transponder_list(*w.t, src), tps);
    EXPECT_EQ(
        digital_list(*w.t, src, false),
        (std::vector<Bytes>{w.rec["d1"], w.rec["d2"], linked(w.rec["q1"], 4, src),
                            linked(w.rec["q2"], 0, src), w.rec["d3"], w.rec["d4"], w.rec["d5"]}));
}

TEST(DigitalEditing, PasteLinksToTheLastTransponderEqualInItsFirstTenBytes) {
    // Byte 10 is not interpreted and byte 11 names the owner: neither counts.
    for (std::size_t changed_byte = 0; changed_byte < layout::transponder_size; ++changed_byte) {
        SCOPED_TRACE(::testing::Message() << "transponder byte " << changed_byte);
        DigitalWorld w;
        digital_copy(*w.t, w.clipboard, src, false, {0}); // d1 on T0
        Bytes variant(w.t->d_tp[src][0]);
        set_byte(variant, changed_byte, byte_at(variant, changed_byte) ^ 0x01);
        // T0 itself, then the variant; only the variant can be "the last".
        w.set_transponders(dst, {w.t->d_tp[dst][0].str(), w.t->d_tp[src][0].str(),
                                 w.t->d_tp[dst][1].str(), variant});
        const bool matches = changed_byte >= 10;

        const DigitalEdit e = digital_paste(*w.t, w.clipboard, dst, true, 0);
        ASSERT_FALSE(e.refusal.has_value());
        EXPECT_TRUE(e.radio);
        EXPECT_EQ(w.t->tp_count(dst), 4);
        EXPECT_EQ(tp_index_of(w.t->d_ch[dst][capacity::radio_offset]), matches ? 3u : 1u);
        EXPECT_EQ(w.t->radio_count(dst), 1);
    }
}

TEST(DigitalEditing, EntriesSharingAMissingTransponderAddItOnce) {
    DigitalWorld w;
    digital_copy(*w.t, w.clipboard, src, false, {1, 2, 4}); // d2 on T1, d3 on T2, d5 on T1
    const DigitalEdit e = digital_paste(*w.t, w.clipboard, dst, true, 0);
    ASSERT_FALSE(e.refusal.has_value());
    EXPECT_EQ(w.t->tp_count(dst), 4);
    EXPECT_EQ(digital_list(*w.t, dst, true),
              (std::vector<Bytes>{linked(w.rec["d2"], 2, dst), linked(w.rec["d3"], 3, dst),
                                  linked(w.rec["d5"], 2, dst)}));
}

struct DigitalLimitCase {
    const char* name;
    int slot; // the satellite whose counts are checked
    std::function<void(DigitalWorld&)> setup;
    std::function<std::optional<Message>(DigitalWorld&)> edit;
    bool refused = false;
    int tv_after = 0;
    int radio_after = 0;
    int tp_after = 0;
};

/// Fills the TV list of `slot` to `n` channels on transponder 0.
void fill_tv(DigitalWorld& w, int slot, int n) {
    for (int k = w.t->tv_count(slot); k < n; ++k)
        w.t->d_ch[slot][k] = digital_rec("f" + std::to_string(k), 0);
    w.t->set_tv_count(slot, n);
}

/// Fills the transponders of `slot` to `n` with ones no clipboard entry matches.
void fill_transponders(DigitalWorld& w, int slot, int n) {
    for (int k = w.t->tp_count(slot); k < n; ++k)
        w.t->d_tp[slot][k] = tp_rec(3000000 + 1000 * k, slot, 0, 1000, 0);
    w.t->set_tp_count(slot, n);
}

TEST(DigitalEditing, NoListPast600AndNoSatellitePast255Transponders) {
    auto copy_rows = [](std::vector<int> rows) {
        return [rows](DigitalWorld& w) { digital_copy(*w.t, w.clipboard, src, false, rows); };
    };
    auto paste_on = [](int slot, bool radio) {
        return [slot, radio](DigitalWorld& w) {
            return digital_paste(*w.t, w.clipboard, slot, radio, 0).refusal;
        };
    };
    auto full_tv = [](DigitalWorld& w) { fill_tv(w, src, 600); };
    auto almost_full_tv = [](DigitalWorld& w) { fill_tv(w, src, 599); };
    // clang-format off
    const std::vector<DigitalLimitCase> cases = {
        {"paste of two into a list of 599", dst,
         [&](DigitalWorld& w) { copy_rows({0, 1})(w); fill_tv(w, dst, 599); },
         paste_on(dst, false), true, 599, 0, 2},
        {"paste of two into a list of 598", dst,
         [&](DigitalWorld& w) { copy_rows({0, 1})(w); fill_tv(w, dst, 598); },
         paste_on(dst, false), false, 600, 0, 4},
        {"paste needing two new transponders with room for one", dst,
         [&](DigitalWorld& w) { copy_rows({0, 1})(w); fill_transponders(w, dst, 254); },
         paste_on(dst, false), true, 3, 0, 254},
        {"paste of two entries sharing one new transponder with room for one", dst,
         [&](DigitalWorld& w) { copy_rows({1, 4})(w); fill_transponders(w, dst, 254); },
         paste_on(dst, false), false, 5, 0, 255},
        {"paste needing a new transponder on a full satellite", dst,
         [&](DigitalWorld& w) { copy_rows({0})(w); fill_transponders(w, dst, 255); },
         paste_on(dst, true), true, 3, 0, 255},
        {"paste on a full satellite whose transponders all match", src,
         [&](DigitalWorld& w) { copy_rows({0, 3})(w); fill_transponders(w, src, 255); },
         paste_on(src, true), false, 5, 5, 255},
        {"duplicate in a full list", src, full_tv,
         [](DigitalWorld& w) { return digital_duplicate(*w.t, src, false, 10).refusal; },
         true, 600, 3, 5},
        {"duplicate that fills the list", src, almost_full_tv,
         [](DigitalWorld& w) { return digital_duplicate(*w.t, src, false, 598).refusal; },
         false, 600, 3, 5},
        {"drag into a full list", src, full_tv,
         [](DigitalWorld& w) { return digital_move(*w.t, src, true, 0, false, 3).refusal; },
         true, 600, 3, 5},
        {"drag below the last row of a full list", src, full_tv,
         [](DigitalWorld& w) { return digital_move(*w.t, src, true, 0, false, -1).refusal; },
         true, 600, 3, 5},
        {"drag within a full list", src, full_tv,
         [](DigitalWorld& w) { return digital_move(*w.t, src, false, 0, false, -1).refusal; },
         false, 600, 3, 5},
        {"drag out of a full list", src, full_tv,
         [](DigitalWorld& w) { return digital_move(*w.t, src, false, 599, true, 0).refusal; },
         false, 599, 4, 5},
        {"new transponder on a full satellite", src,
         [&](DigitalWorld& w) { fill_transponders(w, src, 255); },
         [](DigitalWorld& w) { return transponder_new(*w.t, src); },
         true, 5, 3, 255},
        {"new transponder that fills the satellite", src,
         [&](DigitalWorld& w) { fill_transponders(w, src, 254); },
         [](DigitalWorld& w) { return transponder_new(*w.t, src); },
         false, 5, 3, 255},
    };
    // clang-format on
    for (const DigitalLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWorld w;
        c.setup(w);
        const EditTables before = *w.t;
        const DigitalClipboard clipboard_before = w.clipboard;
        const std::optional<Message> refusal = c.edit(w);
        const int slot = c.slot;
        EXPECT_EQ(w.t->tv_count(slot), c.tv_after);
        EXPECT_EQ(w.t->radio_count(slot), c.radio_after);
        EXPECT_EQ(w.t->tp_count(slot), c.tp_after);
        if (c.refused) {
            expect_refusal(refusal);
            EXPECT_TRUE(tables_equal(*w.t, before));
            EXPECT_TRUE(clipboards_equal(w.clipboard, clipboard_before));
        } else {
            EXPECT_FALSE(refusal.has_value());
            EXPECT_FALSE(tables_equal(*w.t, before));
        }
    }
}

TEST(DigitalEditing, LengthStaysInsideTheTable) {
    DigitalWorld w;
    EXPECT_EQ(digital_list_length(*w.t, src, false), 5);
    EXPECT_EQ(digital_list_length(*w.t, src, true), 3);
    w.t->set_tv_count(src, 0xFFFF);
    w.t->set_radio_count(src, 601);
    EXPECT_EQ(digital_list_length(*w.t, src, false), 600);
    EXPECT_EQ(digital_list_length(*w.t, src, true), 600);
}

TEST(DigitalEditing, MenuEnablesBySelectionAndClipboard) {
    struct Case {
        int selected;
        bool clipboard_filled;
        DigitalMenuState expected;
    };
    const Case cases[] = {
        {0, false, {false, false, false, false}}, {0, true, {false, false, true, false}},
        {1, false, {true, true, false, true}},    {1, true, {true, true, true, true}},
        {2, true, {true, true, false, false}},    {5, false, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.selected << " selected, clipboard " << c.clipboard_filled);
        DigitalClipboard clipboard;
        if (c.clipboard_filled)
            clipboard.entries.push_back({digital_rec("x", 0), tp_rec(11000000, 0, 0, 0, 0)});
        const DigitalMenuState m = digital_menu_state(c.selected, clipboard);
        EXPECT_EQ(m.cut, c.expected.cut);
        EXPECT_EQ(m.copy, c.expected.copy);
        EXPECT_EQ(m.paste, c.expected.paste);
        EXPECT_EQ(m.duplicate, c.expected.duplicate);
    }
}

TEST(DigitalEditing, SelectAllScrambledTakesEveryNonZeroFlagOfTheList) {
    DigitalWorld w;
    const unsigned tv_flags[] = {0, 1, 0, 0xFF, 0x80};
    for (int k = 0; k < 5; ++k)
        set_byte(w.t->d_ch[src][k], digital_channel::scrambled, tv_flags[k]);
    set_byte(w.t->d_ch[src][5], digital_channel::scrambled, 1); // past the count
    set_byte(w.t->d_ch[src][capacity::radio_offset + 2], digital_channel::scrambled, 2);
    EXPECT_EQ(scrambled_rows(*w.t, src, false), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(scrambled_rows(*w.t, src, true), (std::vector<int>{2}));
    EXPECT_TRUE(scrambled_rows(*w.t, dst, false).empty());
}

TEST(DigitalEditing, FindDuplicatesGroupsByTransponderAndBothPids) {
    struct Row {
        unsigned tp, video, audio;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::vector<int>> groups;
    };
    const std::vector<Case> cases = {
        {"three on one transponder with equal PIDs",
         {{1, 100, 200}, {1, 100, 200}, {1, 100, 200}},
         {{0, 1, 2}}},
        {"a row in a group starts none; each field counts",
         {{1, 100, 200},
          {1, 100, 201},
          {1, 100, 200},
          {2, 100, 200},
          {1, 100, 200},
          {2, 100, 200},
          {1, 101, 200}},
         {{0, 2, 4}, {3, 5}}},
        {"no two alike", {{0, 1, 2}, {0, 2, 1}, {1, 1, 2}}, {}},
        {"later groups follow the order of their first row",
         {{3, 5, 5}, {2, 5, 5}, {2, 5, 5}, {3, 5, 5}},
         {{0, 3}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWorld w;
        w.set_transponders(src, {tp_rec(10000000, src, 0, 1, 0), tp_rec(10100000, src, 0, 1, 0),
                                 tp_rec(10200000, src, 0, 1, 0), tp_rec(10300000, src, 0, 1, 0)});
        std::vector<std::pair<std::string, unsigned>> channels;
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            channels.push_back({"c" + std::to_string(k), c.rows[k].tp});
        w.set_list(src, true, channels);
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            Record& r = w.t->d_ch[src][capacity::radio_offset + static_cast<int>(k)];
            put_word(r, digital_channel::video_pid, c.rows[k].video);
            put_word(r, digital_channel::audio_pid, c.rows[k].audio);
        }
        // A stale record past the count that equals row 0 is not in the list.
        w.t->d_ch[src][capacity::radio_offset + static_cast<int>(c.rows.size())] =
            w.t->d_ch[src][capacity::radio_offset];
        const EditTables before = *w.t;
        EXPECT_EQ(duplicate_groups(*w.t, src, true), c.groups);
        EXPECT_TRUE(tables_equal(*w.t, before));
    }
}

TEST(FindDuplicates, EndsOnTheLastRowInNoLaterPlaceOfAGroup) {
    using Groups = std::vector<std::vector<int>>;
    const struct {
        const char* name;
        Groups groups;
        int rows;
        std::vector<int> selected;
    } cases[] = {
        {"no groups: the last row", {}, 5, {4}},
        {"the last row lies in the tail of a group", {{4, 5}}, 6, {4, 5}},
        {"the last free row starts a second group", {{1, 3}, {2, 4}}, 5, {2, 4}},
        {"a row of no group after the groups", {{0, 2}}, 4, {3}},
        {"every row but the first in a group's tail", {{0, 1, 2}}, 3, {0, 1, 2}},
        {"an empty list", {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows_after_duplicate_search(c.groups, c.rows), c.selected);
    }
}

// ---------------------------------------------------------------- transponders

TEST(TransponderEditing, NewAppendsTwelveZeroBytesOwnedByTheSatellite) {
    for (int slot : {src, dst, 0, 49}) {
        SCOPED_TRACE(slot);
        DigitalWorld w;
        const EditTables before = *w.t;
        const auto tps = transponder_list(before, slot);
        EXPECT_FALSE(transponder_new(*w.t, slot).has_value());
        auto expected = tps;
        expected.push_back(Bytes(11, '\0') + static_cast<char>(slot));
        EXPECT_EQ(transponder_list(*w.t, slot), expected);
        EXPECT_EQ(w.t->d_ch, before.d_ch);
        EXPECT_EQ(w.t->tv_count(slot), before.tv_count(slot));
        EXPECT_EQ(w.t->radio_count(slot), before.radio_count(slot));
        for (int other : {src, dst, 0, 49})
            if (other != slot) {
                EXPECT_EQ(transponder_list(*w.t, other), transponder_list(before, other));
            }
    }
}

TEST(TransponderEditing, DeleteRenumbersTheReferencesToTheSameTransponders) {
    DigitalWorld w;
    w.set_list(src, false, {{"a", 0}, {"b", 3}, {"c", 4}, {"d", 1}});
    w.set_list(src, true, {{"e", 4}, {"f", 3}, {"g", 0}});
    const EditTables before = *w.t;
    ASSERT_TRUE(transponder_deletable(*w.t, src, 2));
    ASSERT_TRUE(transponder_delete(*w.t, src, 2));

    EXPECT_EQ(transponder_list(*w.t, src),
              (std::vector<Bytes>{before.d_tp[src][0].str(), before.d_tp[src][1].str(),
                                  before.d_tp[src][3].str(), before.d_tp[src][4].str()}));
    auto tps_of = [&](bool radio) {
        std::vector<unsigned> out;
        for (const Bytes& r : digital_list(*w.t, src, radio))
            out.push_back(tp_index_of(r));
        return out;
    };
    EXPECT_EQ(tps_of(false), (std::vector<unsigned>{0, 2, 3, 1}));
    EXPECT_EQ(tps_of(true), (std::vector<unsigned>{3, 2, 0}));
    for (bool radio : {false, true}) {
        EXPECT_EQ(resolved_list(*w.t, src, radio), resolved_list(before, src, radio));
        // Nothing but the reference changes in a record.
        const auto after = digital_list(*w.t, src, radio);
        const auto old = digital_list(before, src, radio);
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].substr(2), old[k].substr(2));
        }
    }
    EXPECT_EQ(transponder_list(*w.t, dst), transponder_list(before, dst));
    EXPECT_EQ(digital_list(*w.t, dst, false), digital_list(before, dst, false));
}

TEST(TransponderEditing, OnlyAnUnusedTransponderOtherThanTheFirstIsDeletable) {
    struct Case {
        const char* name;
        int row;
        int users;
        bool deletable;
    };
    // Two TV channels on 2, a radio channel on 3; a stale record past the TV
    // count names 4.
    const Case cases[] = {
        {"the first, unused", 0, 0, false},
        {"used by TV channels", 2, 2, false},
        {"used by a radio channel only", 3, 1, false},
        {"unused", 1, 0, true},
        {"named only past the count", 4, 0, true},
        {"past the last", 5, 0, false},
        {"before the first", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWorld w;
        w.set_list(src, false, {{"a", 2}, {"b", 2}});
        w.set_list(src, true, {{"c", 3}});
        w.t->d_ch[src][2] = digital_rec("stale", 4);
        if (c.row >= 0 && c.row < 5) {
            EXPECT_EQ(channels_using_transponder(*w.t, src, c.row), c.users);
        }
        EXPECT_EQ(transponder_deletable(*w.t, src, c.row), c.deletable);
        const EditTables before = *w.t;
        EXPECT_EQ(transponder_delete(*w.t, src, c.row), c.deletable);
        if (c.deletable)
            EXPECT_EQ(w.t->tp_count(src), 4);
        else
            EXPECT_TRUE(tables_equal(*w.t, before));
    }
}

TEST(TransponderEditing, ChannelsUsingATransponderCountBothLists) {
    DigitalWorld w;
    w.set_list(src, false, {{"a", 1}, {"b", 1}, {"c", 0}});
    w.set_list(src, true, {{"d", 1}, {"e", 2}});
    EXPECT_EQ(channels_using_transponder(*w.t, src, 1), 3);
    EXPECT_EQ(channels_using_transponder(*w.t, src, 0), 1);
    EXPECT_EQ(channels_using_transponder(*w.t, src, 2), 1);
    EXPECT_EQ(channels_using_transponder(*w.t, src, 3), 0);
}

TEST(TransponderEditing, RowTextAfterADeletionIsNotRounded) {
    struct Case {
        unsigned khz;
        unsigned polarity;
        const char* text;
    };
    const Case cases[] = {
        {10714400, 1, "10714.4 H"},    {10714600, 0, "10714.6 V"},
        {11700000, 0, "11700 V"},      {12345678, 2, "12345.678 H"},
        {10714500, 0xFF, "10714.5 H"}, {10000050, 0, "10000.05 V"},
        {1001, 0, "1.001 V"},          {0, 0, "0 V"},
        {16777215, 1, "16777.215 H"},  {999, 0, "0.999 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(transponder_row_text_unrounded(tp_rec(c.khz, 3, c.polarity, 27500, 2)), c.text);
    }
}

// ---------------------------------------------------------------- delete all

TEST(DeleteAllChannels, EachViewEmptiesOnlyItsOwnLists) {
    DigitalWorld w;
    for (int list : {analog_tv, analog_radio}) {
        w.t->a_ch[list][src][0] = analog_rec("a");
        w.t->a_chnumber[list][src] = 1;
        w.t->a_ch[list][dst][0] = analog_rec("b");
        w.t->a_chnumber[list][dst] = 1;
    }
    const EditTables before = *w.t;

    delete_all_digital(*w.t, src);
    EXPECT_EQ(w.t->tv_count(src), 0);
    EXPECT_EQ(w.t->radio_count(src), 0);
    EXPECT_EQ(w.t->tp_count(src), 0);
    EXPECT_EQ(w.t->a_chnumber, before.a_chnumber);
    EXPECT_EQ(w.t->tp_count(dst), 2);
    EXPECT_EQ(w.t->tv_count(dst), 3);
    EXPECT_EQ(w.t->d_sat1[dst], before.d_sat1[dst]);

    delete_all_analog(*w.t, dst);
    EXPECT_EQ(w.t->a_chnumber[analog_tv][dst], 0);
    EXPECT_EQ(w.t->a_chnumber[analog_radio][dst], 0);
    EXPECT_EQ(w.t->a_chnumber[analog_tv][src], 1);
    EXPECT_EQ(w.t->a_chnumber[analog_radio][src], 1);
    EXPECT_EQ(w.t->d_sat1[dst], before.d_sat1[dst]);
    EXPECT_EQ(digital_list(*w.t, dst, false), digital_list(before, dst, false));
}

// ---------------------------------------------------------------- captions

TEST(ListMenus, CaptionsByLanguage) {
    const ChannelMenuCaptions en = channel_menu_captions(Language::english);
    EXPECT_STREQ(en.cut, "cut [Del]");
    EXPECT_STREQ(en.copy, "copy [Ctrl c]");
    EXPECT_STREQ(en.paste, "paste [Ins.]");
    EXPECT_STREQ(en.duplicate, "duplicate [Ctrl d]");
    const ChannelMenuCaptions de = channel_menu_captions(Language::german);
    EXPECT_STREQ(de.cut, "ausschneiden [Entf.]");
    EXPECT_STREQ(de.copy, "kopieren [Strg c]");
    EXPECT_STREQ(de.paste, "einfügen [Einfg]");
    EXPECT_STREQ(de.duplicate, "duplizieren [Strg d]");

    EXPECT_STREQ(digital_extra_captions(Language::english).select_scrambled,
                 "select all scrambled");
    EXPECT_STREQ(digital_extra_captions(Language::english).find_duplicates, "find duplicates");
    EXPECT_STREQ(digital_extra_captions(Language::german).select_scrambled,
                 "alle verschl. Programme selektieren");
    EXPECT_STREQ(digital_extra_captions(Language::german).find_duplicates, "Duplikate suchen");

    EXPECT_STREQ(transponder_menu_captions(Language::english).new_transponder, "new");
    EXPECT_STREQ(transponder_menu_captions(Language::english).delete_transponder, "del");
    EXPECT_STREQ(transponder_menu_captions(Language::german).new_transponder, "Neu");
    EXPECT_STREQ(transponder_menu_captions(Language::german).delete_transponder, "Löschen");

    EXPECT_EQ(duplicates_found_text().en, "Found duplicates.");
    EXPECT_EQ(duplicates_found_text().de, "Duplikate gefunden. ");
    EXPECT_EQ(duplicates_found_title().en, "Duplicates");
    EXPECT_EQ(duplicates_found_title().de, "Duplikate");
}

} // namespace
} // namespace sendolin
