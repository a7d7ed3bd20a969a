/*
 * Checks how rows of the channel lists are sorted and moved, first by direct calls on small
 * hand-built tables, then by script lines run on a demo image. The direct tests fill one slot,
 * reorder it and compare the names read back, the mapped selection and the changed flag with
 * results written out by hand. The script tests go through run_script and an EditSession, so they
 * also cover the undo count, the selection the session holds and the reason a line is refused.
 * Several tests copy the tables or a list beforehand, to show that a refusal or an undo leaves the
 * old content.
 */
#include "editing/list_order.h"

#include "editing/edit_script.h"
#include "editing/edit_session.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image_builder.h"
#include "list_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sendolin {
namespace {

using namespace sendolin::testing;
using Names = std::vector<std::string>;

// The direct tests fill and read this one slot. It isn't 0, so an edit that worked on the first
// slot by mistake would leave the expected order unmet.
constexpr int slot = 3;

/// A digital channel as the sort tests need it: its name, transponder,
/// service id and scrambled flag.
struct Channel {
    std::string name;
    // Index into transponder_khz, so it must be 0 to 3. The defaults let a test that cares only
    // about names write {"a"}.
    unsigned tp = 0;
    unsigned sid = 0;
    bool scrambled = false;
};

/// Transponders 0..3 of slot 3 at these frequencies (kHz), deliberately not
/// in frequency order, so that a sort by `tp_index` would be wrong.
const unsigned transponder_khz[] = {12'188'000, 10'744'000, 11'954'000, 10'744'000};

// Builds tables whose slot holds the four transponders and the given channels, in the given order,
// as either the TV or the radio list. Only the count of the list being filled is set.
EditTables digital_tables(const std::vector<Channel>& channels, bool radio = false) {
    Receiver rx = empty_receiver(false);
    EditTables& t = rx.tables;
    for (int k = 0; k < 4; ++k)
        t.d_tp[slot][k] = transponder_record(transponder_khz[k], slot);
    t.set_tp_count(slot, 4);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        Bytes r = digital_record(channels[k].name, channels[k].tp);
        put_word(r, digital_channel::service_id, channels[k].sid);
        set_byte(r, digital_channel::scrambled, channels[k].scrambled ? 1 : 0);
        // digital_element turns a list row into its place in the slot's storage, which depends on
        // whether the row belongs to the TV or the radio list.
        t.d_ch[slot][digital_element(static_cast<int>(k), radio)] = r;
    }
    if (radio)
        t.set_radio_count(slot, static_cast<int>(channels.size()));
    else
        t.set_tv_count(slot, static_cast<int>(channels.size()));
    // t refers into the local rx, so this returns a copy that outlives it.
    return t;
}

Names names_of(const EditTables& t, bool radio = false) {
    Names out;
    for (const Bytes& r : digital_list(t, slot, radio))
        out.push_back(rec_text(r, digital_channel::name));
    return out;
}

// Each key runs on the TV list and on the radio list. Rows equal under name, like "arte" and
// "Arte", keep their list order. Frequency and service id settle equal values by name: both etoile
// channels have id 8, and the shorter name comes first. Free to air keeps the list order within
// each group: rows 0, 2, 4, 6 are clear and come first, then the scrambled rows 1, 3, 5.
TEST(SortChannels, EachKeyOrdersAsItsDescriptionSaysAndTiesKeepTheirOrder) {
    // One list for every key; the expected orders are written out by hand.
    const std::vector<Channel> list = {
        {"zdf", 0, 28006, false},  // 12188 MHz
        {"\xC9toile", 1, 8, true}, // "Étoile", 10744 MHz on tp 1
        {"arte", 2, 28724, false}, // 11954 MHz
        {"ARD", 3, 28106, true},   // 10744 MHz on tp 3: ties with tp 1
        {"etoile 2", 0, 8, false}, // same sid as Étoile
        {"Arte", 2, 28724, true},  // "arte" folded: a tie with row 2
        {"\x86"
         "Bayern",
         1, 0, false}, // emphasis mark ignored
    };
    struct Case {
        SortKey key;
        Names expected;
    };
    const Case cases[] = {
        {SortKey::name,
         {"ARD", "arte", "Arte",
          "\x86"
          "Bayern",
          "\xC9toile", "etoile 2", "zdf"}},
        // 10744 (Étoile, ARD, Bayern by name), 11954 (arte, Arte), 12188 (etoile 2, zdf).
        {SortKey::frequency,
         {"ARD",
          "\x86"
          "Bayern",
          "\xC9toile", "arte", "Arte", "etoile 2", "zdf"}},
        {SortKey::service_id,
         {"\x86"
          "Bayern",
          "\xC9toile", "etoile 2", "zdf", "ARD", "arte", "Arte"}},
        {SortKey::free_to_air,
         {"zdf", "arte", "etoile 2",
          "\x86"
          "Bayern",
          "\xC9toile", "ARD", "Arte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        for (bool radio : {false, true}) {
            // Fresh tables for each run, because the expected ties depend on the starting order.
            EditTables t = digital_tables(list, radio);
            const EditTables before = t;
            const ListId which =
                radio ? ListId::dradio : ListId::dtv;
            const OrderEdit edit = sort_channels(t, slot, which, c.key, {});
            ASSERT_FALSE(edit.refusal);
            EXPECT_EQ(names_of(t, radio), c.expected);
            // Every channel still names the transponder record it named.
            std::vector<Bytes> resolved_before = resolved_list(before, slot, radio);
            std::vector<Bytes> resolved_after;
            // edit.order holds, for each new row, the old row that now stands there. Applying it
            // to the resolved list from before must give the resolved list from after.
            for (int row : edit.order)
                resolved_after.push_back(resolved_before[static_cast<std::size_t>(row)]);
            EXPECT_EQ(resolved_list(t, slot, radio), resolved_after);
            // Sorting by frequency must move channels only: the transponder records stay put, and
            // so does the slot's other digital list.
            EXPECT_EQ(transponder_list(t, slot), transponder_list(before, slot));
            EXPECT_EQ(digital_list(t, slot, !radio), digital_list(before, slot, !radio));
        }
    }
}

TEST(SortChannels, SortedListIsUnchangedAndSelectionFollowsItsChannels) {
    EditTables t = digital_tables({{"c"}, {"a"}, {"d"}, {"b"}});
    // "c" and "b" selected, "b" current.
    const OrderEdit edit =
        sort_channels(t, slot, ListId::dtv, SortKey::name, {{0, 3}, 3});
    // The rows c, a, d, b become a, b, c, d. Old row 0 ("c") lands on row 2 and old row 3 ("b") on
    // row 1, so the selection reads 1, 2 in ascending order and the current row is 1.
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(names_of(t), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(edit.selection.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(edit.selection.current, 1);

    const EditTables sorted = t;
    const OrderEdit again =
        sort_channels(t, slot, ListId::dtv, SortKey::name, {{1}, 1});
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(tables_equal(t, sorted));
}

TEST(SortChannels, AnalogListsSortByNameAndFrequencyOnly) {
    Receiver rx = empty_receiver(false);
    EditTables& t = rx.tables;
    const Names names = {"RTL", "arte", "3sat", "Arte"};
    const unsigned quarter_mhz[] = {4000, 4400, 4000, 4100};
    for (int k = 0; k < 4; ++k)
        t.a_ch[analog_radio][slot][k] = analog_record(names[k], quarter_mhz[k]);
    t.a_chnumber[analog_radio][slot] = 4;
    const auto list_names = [&] {
        Names out;
        for (const Bytes& r : analog_list(t, slot, analog_radio))
            out.push_back(rec_text(r, analog_channel::name));
        return out;
    };
    // "RTL" and "3sat" share the value 4000, so the name decides and "3sat" comes first.
    sort_channels(t, slot, ListId::aradio, SortKey::frequency, {});
    EXPECT_EQ(list_names(), (Names{"3sat", "RTL", "Arte", "arte"}));
    // This sort starts from the frequency order, where "Arte" (4100) stands before "arte" (4400).
    // The two names tie, so that order stays; sorting the starting list directly would put "arte"
    // first.
    sort_channels(t, slot, ListId::aradio, SortKey::name, {});
    EXPECT_EQ(list_names(), (Names{"3sat", "Arte", "arte", "RTL"}));

    const EditTables before = t;
    const OrderEdit sid =
        sort_channels(t, slot, ListId::aradio, SortKey::service_id, {});
    ASSERT_TRUE(sid.refusal);
    EXPECT_EQ(sid.refusal->en,
              "The analog radio list cannot be sorted by service id: analog channels have none.");
    EXPECT_TRUE(
        sort_channels(t, slot, ListId::atv, SortKey::free_to_air, {}).refusal);
    EXPECT_TRUE(tables_equal(t, before));
}

// The target is the row, counted from 0, where the block starts once its rows have been taken out.
// Moving rows 1 and 4 to 2 leaves a, c, d, f and puts b, e after the c. A block that would run
// past the end is pulled back: two of six rows sent to row 5 start at row 4.
TEST(MoveRowsTo, BlockLandsAtTheRowInItsOrder) {
    const Names start = {"a", "b", "c", "d", "e", "f"};
    struct Case {
        const char* what;
        std::vector<int> selected;
        int current;
        int target;
        Names expected;
        std::vector<int> selected_after;
        int current_after;
    };
    const Case cases[] = {
        {"one row to the start", {4}, 4, 0, {"e", "a", "b", "c", "d", "f"}, {0}, 0},
        {"one row to the end", {1}, 1, 5, {"a", "c", "d", "e", "f", "b"}, {5}, 5},
        {"scattered rows to the start",
         {1, 3, 5},
         3,
         0,
         {"b", "d", "f", "a", "c", "e"},
         {0, 1, 2},
         1},
        {"scattered rows to the end: the block ends at the last row",
         {0, 2},
         0,
         5,
         {"b", "d", "e", "f", "a", "c"},
         {4, 5},
         4},
        {"across the selection itself", {1, 4}, 4, 2, {"a", "c", "b", "e", "d", "f"}, {2, 3}, 3},
        {"a block where it stands", {2, 3}, 2, 2, {"a", "b", "c", "d", "e", "f"}, {2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Channel> channels;
        for (const std::string& n : start)
            channels.push_back({n});
        EditTables t = digital_tables(channels);
        const OrderEdit edit =
            move_rows_to(t, slot, ListId::dtv, {c.selected, c.current}, c.target);
        ASSERT_FALSE(edit.refusal);
        EXPECT_EQ(names_of(t), c.expected);
        EXPECT_EQ(edit.selection.selected, c.selected_after);
        EXPECT_EQ(edit.selection.current, c.current_after);
        // A move that leaves every row where it was must report no change, as the last case does.
        EXPECT_EQ(edit.changed, c.expected != start);
    }
}

TEST(MoveRowsTo, RefusesWithoutSelectionOrPastTheEnd) {
    EditTables t = digital_tables({{"a"}, {"b"}, {"c"}});
    const EditTables before = t;
    // Rows count from 0 here but from 1 in the message, so target 3 in a list of three is reported
    // as row 4.
    const OrderEdit past = move_rows_to(t, slot, ListId::dtv, {{0}, 0}, 3);
    ASSERT_TRUE(past.refusal);
    EXPECT_EQ(past.refusal->en,
              "The digital TV list has no row 4; it has rows 1 to 3. Nothing was moved.");
    EXPECT_EQ(past.refusal->de,
              "Die digitale TV-Liste hat keine Zeile 4; sie hat Zeilen 1 bis 3. Es wurde nichts "
              "verschoben.");
    const OrderEdit none = move_rows_to(t, slot, ListId::dtv, {{}, -1}, 0);
    ASSERT_TRUE(none.refusal);
    EXPECT_EQ(none.refusal->en, "No row of the digital TV list is selected; nothing was moved.");
    EXPECT_TRUE(tables_equal(t, before));
}

// ---- the script lines, on a demo image ----

std::unique_ptr<Model> demo(DemoVariant variant) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(variant);
    decode_image(model->rx);
    return model;
}

TEST(SortScript, OneStepThatUndoesWholeAndKeepsTheSelection) {
    auto model = demo(DemoVariant::ad);
    EditSession session(*model);
    // run_script returns a value only when a line stops the script, so false means that every line
    // ran.
    ASSERT_FALSE(run_script(session, "view digital\nselect dtv 2\n"));
    const int sat = model->state.current_sat;
    const std::vector<Bytes> before = digital_list(model->rx.tables, sat, false);
    // Scripts count rows from 1, so "select dtv 2" picks index 1.
    const Bytes selected = before[1];
    // Counted after the view and select lines, so that the difference below belongs to the sort
    // alone.
    const std::size_t steps = session.history().undo_count();

    ASSERT_FALSE(run_script(session, "sort name\n"));
    EXPECT_EQ(session.history().undo_count(), steps + 1);
    const std::vector<Bytes> after = digital_list(model->rx.tables, sat, false);
    // Were the demo list already in name order, the checks on the selection and the undo would
    // prove nothing.
    EXPECT_NE(after, before);
    const ListSelection& s = session.selection(ListId::dtv);
    ASSERT_EQ(s.selected.size(), 1u);
    EXPECT_EQ(after[static_cast<std::size_t>(s.selected.front())], selected);
    EXPECT_EQ(s.current, s.selected.front());

    ASSERT_FALSE(run_script(session, "undo\n"));
    EXPECT_EQ(digital_list(model->rx.tables, sat, false), before);
    // Undo brings back the selected row as well as the list order.
    EXPECT_EQ(session.selection(ListId::dtv).selected, (std::vector<int>{1}));
}

TEST(SortScript, RefusedLinesStopTheScriptWithTheirReason) {
    auto model = demo(DemoVariant::ad);
    EditSession session(*model);
    struct Case {
        const char* script;
        const char* reason;
    };
    // A new session shows all satellites, where sorting is refused. The first case still expects
    // the complaint about "size", so the key is checked before the view.
    const Case cases[] = {
        {"sort size\n", "\"size\" is not one of name, frequency, sid, fta"},
        {"sort name\n", "The channel lists are not shown in the view of all satellites."},
        {"view analog\nsort sid\n",
         "The analog TV list cannot be sorted by service id: analog channels have none."},
        {"view digital\nselect dtv 1\nmove-to 0\n", "\"0\" is no row number (rows count from 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto fresh = demo(DemoVariant::ad);
        EditSession s(*fresh);
        const auto stop = run_script(s, c.script);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->reason.en, c.reason);
    }
}

TEST(MoveToScript, MovesTheSelectionAndRefusesARowPastTheEnd) {
    auto model = demo(DemoVariant::ad);
    EditSession session(*model);
    ASSERT_FALSE(run_script(session, "view digital\nselect dtv 1,3\n"));
    const int sat = model->state.current_sat;
    const std::vector<Bytes> before = digital_list(model->rx.tables, sat, false);
    const int n = static_cast<int>(before.size());
    // With four or more rows, both selected rows change place; with three, the second would
    // already stand at the end.
    ASSERT_GE(n, 4);

    ASSERT_FALSE(run_script(session, "move-to end\n"));
    const std::vector<Bytes> after = digital_list(model->rx.tables, sat, false);
    EXPECT_EQ(after[static_cast<std::size_t>(n - 2)], before[0]);
    EXPECT_EQ(after[static_cast<std::size_t>(n - 1)], before[2]);
    EXPECT_EQ(session.selection(ListId::dtv).selected, (std::vector<int>{n - 2, n - 1}));

    const auto stop = run_script(session, "move-to " + std::to_string(n + 1) + "\n");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->reason.en, "The digital TV list has no row " + std::to_string(n + 1) +
                                   "; it has rows 1 to " + std::to_string(n) +
                                   ". Nothing was moved.");
    // The refused move must have left no undo step, since this single undo has to take back
    // "move-to end".
    ASSERT_FALSE(run_script(session, "undo\n"));
    EXPECT_EQ(digital_list(model->rx.tables, sat, false), before);
}

} // namespace
} // namespace sendolin

namespace sendolin {
namespace {

TEST(OrderLikeScript, OneStepOverEverySatelliteThroughTheProgramsReader) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(DemoVariant::ad);
    decode_image(model->rx);
    EditSession session(*model);
    // Until an orderer is set on the session, the line is refused with this reason.
    const auto stop = run_script(session, "order-like channels.dvb\n");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->reason.en, "this program reads no channel lists for a script");

    // A reader that reverses the TV lists of two satellites, and refuses another file.
    std::vector<std::string> asked;
    // The reader changes the tables in place and returns nothing on success, or a message that
    // becomes the reason for stopping. It notes each path in asked, so the test can see what the
    // script handed over.
    session.set_list_orderer(
        [&](EditTables& t, bool, const std::string& path) -> std::optional<Message> {
            asked.push_back(path);
            if (path == "missing.dvb") return Message{"File not found", "File not found"};
            // Only the first tv_count records are reversed, so storage beyond the TV list stays as
            // it is.
            for (int s : {0, 1})
                std::reverse(t.d_ch[s].begin(), t.d_ch[s].begin() + t.tv_count(s));
            return std::nullopt;
        });
    const EditTables before = model->rx.tables;
    const std::size_t steps = session.history().undo_count();
    const auto missing = run_script(session, "order-like missing.dvb\n");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->reason.en, "File not found");
    // A reader that refuses must not leave an empty step in the history.
    EXPECT_EQ(session.history().undo_count(), steps);

    ASSERT_FALSE(run_script(session, "order-like my lists/channels.dvb\n"));
    // The path holds a space and must arrive whole, not cut at the first word.
    EXPECT_EQ(asked.back(), "my lists/channels.dvb");
    // Two satellites change, yet the history grows by one step, and the single undo below must
    // restore both.
    EXPECT_EQ(session.history().undo_count(), steps + 1);
    for (int s : {0, 1})
        EXPECT_NE(digital_list(model->rx.tables, s, false), digital_list(before, s, false));
    ASSERT_FALSE(run_script(session, "undo\n"));
    for (int s : {0, 1})
        EXPECT_EQ(digital_list(model->rx.tables, s, false), digital_list(before, s, false));
}

} // namespace
} // namespace sendolin
