// The edit history on edits made by hand: each kind of change a step can
// hold comes back on undo and goes again on redo; what a step keeps; the
// names the Edit menu shows; the undo and redo lines of edit scripts.

#include "model/edit_history.h"

#include "editing/edit_script.h"
#include "editing/list_operations.h"
#include "image/demo_image.h"
#include "list_tables.h"
#include "model/step_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sendolin {
namespace {

using testing::tables_equal;

bool models_equal(const Model& a, const Model& b) {
    return tables_equal(a.rx.tables, b.rx.tables) && a.rx.image == b.rx.image &&
           a.rx.ci_flag == b.rx.ci_flag && a.state.limits.east == b.state.limits.east &&
           a.state.limits.west == b.state.limits.west;
}

struct Edit {
    const char* what;
    StepScope scope;
    std::function<void(Model&)> apply;
};

TEST(EditHistory, EachKindOfChangeComesBackOnUndoAndGoesAgainOnRedo) {
    const Edit edits[] = {
        {"a satellite name", StepScope::records(),
         [](Model& m) { m.rx.tables.a_satname[4] = "Eutelsat"; }},
        {"a record past a list's count", StepScope::lists_of(2),
         [](Model& m) { m.rx.tables.d_ch[2][1199] = Bytes(40, 'x'); }},
        {"an analog count and its records", StepScope::lists_of(0),
         [](Model& m) {
             m.rx.tables.a_chnumber[analog_radio][0] = 3;
             m.rx.tables.a_ch[analog_radio][0][2] = Bytes(16, 'r');
         }},
        {"a list grown and another shrunk", StepScope::lists_of(9),
         [](Model& m) {
             m.rx.tables.d_tp[9].resize(300, Bytes(12, 't'));
             m.rx.tables.a_ch[analog_tv][9].resize(10);
         }},
        {"the display orders", StepScope::records(),
         [](Model& m) {
             m.rx.tables.d_satdisp[0] = 7;
             m.rx.tables.a_satdisp2[49] = 1;
         }},
        {"image bytes far apart, the last included", StepScope::records(),
         [](Model& m) {
             m.rx.image[layout::pin] = 'a';
             m.rx.image[layout::loop_through] = 'b';
             m.rx.image.back() = 'c';
         }},
        {"the image's size", StepScope::records(), [](Model& m) { m.rx.image.resize(1000); }},
        {"the limits and the variant", StepScope::records(),
         [](Model& m) {
             m.state.limits = {1200, 4000};
             m.rx.ci_flag = !m.rx.ci_flag;
         }},
        {"every slot's lists", StepScope::everything(),
         [](Model& m) {
             for (int s = 0; s < layout::satellite_slots; ++s)
                 m.rx.tables.d_ch[s][s] = Bytes(40, static_cast<char>('A' + s % 26));
         }},
        {"every slot's transponders and digital channels", StepScope::digital_lists(),
         [](Model& m) {
             for (int s = 0; s < layout::satellite_slots; ++s) {
                 m.rx.tables.d_tp[s][0] = Bytes(12, static_cast<char>('a' + s % 26));
                 m.rx.tables.d_ch[s].resize(1199 - s);
                 m.rx.tables.set_tv_count(s, s);
             }
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto model = std::make_unique<Model>();
        model->rx = demo_receiver(DemoVariant::ad);
        const auto before = std::make_unique<Model>(*model);
        EditHistory history;
        history.begin(*model, edit.scope, step_name::duplicate(), {});
        edit.apply(*model);
        ASSERT_TRUE(history.commit(*model, {}));
        const auto after = std::make_unique<Model>(*model);

        ASSERT_TRUE(history.undo(*model));
        EXPECT_TRUE(models_equal(*model, *before));
        EXPECT_FALSE(history.can_undo());
        ASSERT_TRUE(history.redo(*model));
        EXPECT_TRUE(models_equal(*model, *after));
        EXPECT_FALSE(history.can_redo());
    }
}

TEST(EditHistory, KeepsOnlyWhatChangedAndNoStepForNoChange) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(DemoVariant::ad);
    EditHistory history;

    history.begin(*model, StepScope::everything(), step_name::replace_all(), {});
    model->rx.tables.d_ch[3][5] = model->rx.tables.d_ch[3][5]; // written, not changed
    EXPECT_FALSE(history.commit(*model, {}));
    EXPECT_EQ(history.size(), 0u);
    EXPECT_EQ(history.memory_bytes(), 0u);

    // One byte of one record: the step holds that record twice and little more.
    history.begin(*model, StepScope::lists_of(0), step_name::satellite_data(), {});
    model->rx.tables.d_ch[0][0][10] ^= 1;
    ASSERT_TRUE(history.commit(*model, {}));
    EXPECT_LT(history.memory_bytes(), 600u);

    // A step after an undo drops the step left to redo.
    history.begin(*model, StepScope::records(), step_name::general_settings(), {});
    model->rx.image[layout::pin] ^= 1;
    ASSERT_TRUE(history.commit(*model, {}));
    ASSERT_TRUE(history.undo(*model));
    ASSERT_TRUE(history.can_redo());
    history.begin(*model, StepScope::records(), step_name::move_satellite(), {});
    model->rx.tables.d_satdisp[1] = 9;
    ASSERT_TRUE(history.commit(*model, {}));
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history.next_undo()->name.en, "move satellite");

    // A load starts over.
    history.clear();
    EXPECT_FALSE(history.can_undo());
    EXPECT_EQ(history.memory_bytes(), 0u);
}

/// Slot 2 of the AD demo with full lists of distinct records: 600 digital TV
/// and 600 radio channels, 255 transponders and 255 analog TV channels.
/// Transponder 120 is used by no channel; one channel in ten refers to a
/// transponder past it.
std::unique_ptr<Model> full_lists() {
    auto m = std::make_unique<Model>();
    m->rx = demo_receiver(DemoVariant::ad);
    EditTables& t = m->rx.tables;
    constexpr int s = 2;
    for (int k = 0; k < 255; ++k) {
        Bytes tp(layout::transponder_size, '\0');
        put_u24(tp, transponder::frequency, 10'700'000 + 1'000 * k);
        t.d_tp[s][k] = tp;
        Bytes a(layout::analog_channel_size, '\0');
        put_word(a, analog_channel::frequency, 4 * (900 + k));
        put_field(a, analog_channel::name, std::string(1, 'A') += std::to_string(k));
        t.a_ch[analog_tv][s][k] = a;
    }
    t.set_tp_count(s, 255);
    t.a_chnumber[analog_tv][s] = 255;
    for (int k = 0; k < capacity::digital_channels; ++k) {
        Bytes r(layout::digital_channel_size, '\0');
        put_word(r, digital_channel::tp_index, k % 10 == 0 ? 150 + k / 10 % 100 : k % 100 + 1);
        put_field(r, digital_channel::name, std::string(1, 'D') += std::to_string(k));
        t.d_ch[s][k] = r;
    }
    t.set_tv_count(s, 600);
    t.set_radio_count(s, 600);
    return m;
}

TEST(EditHistory, ListEditsKeepWhatTheyRemovedAndInsertedNotWhatSlid) {
    // `payload`: the bytes of the records the edit removed, inserted or
    // rewrote, each on the side it is lost from. A step may add 1 kB of its
    // own; a copy of the list that slid would add 24 kB and more.
    struct Case {
        const char* what;
        std::size_t payload;
        std::function<void(Model&)> prepare;
        std::function<void(Model&)> edit;
    };
    const auto no_preparation = [](Model&) {};
    const auto rows = [](int first, int count) {
        std::vector<int> r;
        for (int k = first; k < first + count; ++k)
            r.push_back(k);
        return r;
    };
    DigitalClipboard clipboard;
    const Case cases[] = {
        // The cut records stay in the table behind the list's rows.
        {"cut of 300 of 600 digital rows", 0, no_preparation,
         [&](Model& m) { digital_cut(m.rx.tables, clipboard, 2, false, rows(100, 300)); }},
        // 300 new records in; the 300 past the list's rows they overwrite out.
        {"paste of 300 rows into a list of 300", 2 * 300 * 40,
         [&](Model& m) {
             digital_copy(m.rx.tables, clipboard, 2, false, rows(0, 300));
             for (DigitalClipboardEntry& e : clipboard.entries)
                 e.record[digital_channel::name] = 'P';
             m.rx.tables.set_tv_count(2, 300);
         },
         [&](Model& m) { digital_paste(m.rx.tables, clipboard, 2, false, 0); }},
        {"move of the first analog row to the end", 0, no_preparation,
         [](Model& m) { analog_move(m.rx.tables, 2, analog_tv, 0, analog_tv, -1); }},
        {"move of the first digital radio row to the end", 0, no_preparation,
         [](Model& m) { digital_move(m.rx.tables, 2, true, 0, true, -1); }},
        // As an import into a cleared satellite: the starts of both lists
        // rewritten, the rows between them left where they were.
        {"the first 80 TV and 19 radio channels rewritten", 2 * 99 * 40, no_preparation,
         [&](Model& m) {
             for (int k : rows(0, 80))
                 m.rx.tables.d_ch[2][k][digital_channel::name] = 'R';
             for (int k : rows(600, 19))
                 m.rx.tables.d_ch[2][k][digital_channel::name] = 'R';
         }},
        {"one byte of one channel", 2 * 40, no_preparation,
         [](Model& m) { m.rx.tables.d_ch[2][77][digital_channel::fav] ^= 1; }},
        // The transponder, and the 120 channels past it, renumbered: each
        // apart from the next, so on each side between two runs of the
        // records that stayed (a 16-byte entry for each run and each record).
        {"delete of a transponder with renumbered references", 12 + 120 * (2 * 40 + 4 * 16),
         no_preparation, [](Model& m) { ASSERT_TRUE(transponder_delete(m.rx.tables, 2, 120)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = full_lists();
        c.prepare(*model);
        const auto before = std::make_unique<Model>(*model);
        EditHistory history;
        history.begin(*model, StepScope::lists_of(2), step_name::cut(1), {});
        c.edit(*model);
        ASSERT_TRUE(history.commit(*model, {}));
        const auto after = std::make_unique<Model>(*model);
        EXPECT_GE(history.memory_bytes(), c.payload);
        EXPECT_LE(history.memory_bytes(), c.payload + 1024);

        // Twice, so that a replay that only holds once shows.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(history.undo(*model));
            EXPECT_TRUE(models_equal(*model, *before));
            ASSERT_TRUE(history.redo(*model));
            EXPECT_TRUE(models_equal(*model, *after));
        }
    }
}

TEST(EditHistory, MemoryStaysWithinItsBudgetAndTheKeptStepsStillUndo) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(DemoVariant::ci);
    constexpr std::size_t budget = 20000;
    EditHistory history(budget);
    std::vector<Bytes> names;
    for (int n = 0; n < 2000; ++n) {
        names.push_back(model->rx.tables.a_satname[n % 50]);
        history.begin(*model, StepScope::lists_of(n % 50), step_name::satellite_data(), {});
        model->rx.tables.a_satname[n % 50] = "name " + std::to_string(n);
        ASSERT_TRUE(history.commit(*model, {}));
        ASSERT_LE(history.memory_bytes(), budget);
    }
    EXPECT_LT(history.size(), 2000u);
    EXPECT_GT(history.size(), 20u);
    // Each kept step undoes to the name before it.
    for (int n = 1999; history.can_undo(); --n) {
        history.undo(*model);
        EXPECT_EQ(model->rx.tables.a_satname[n % 50], names[static_cast<std::size_t>(n)]);
    }
}

TEST(EditHistory, SettleTakesBackWhatARefreshWroteAfterAnUndo) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(DemoVariant::ci);
    EditHistory history;
    history.begin(*model, StepScope::lists_of(0), step_name::cut(1), {});
    model->rx.tables.set_tv_count(0, 1);
    ASSERT_TRUE(history.commit(*model, {}));
    history.undo(*model);
    const auto undone = std::make_unique<Model>(*model);
    model->rx.tables.a_satinfo2[0][6] = 'x'; // as a CI selection remembers a channel
    history.settle(*model);
    EXPECT_TRUE(models_equal(*model, *undone));
}

TEST(StepNames, NameTheStepInBothLanguages) {
    struct Case {
        Message item;
        const char* en;
        const char* de;
    };
    const Case cases[] = {
        {step_name::undo_item(step_name::cut(2)), "undo cut 2 channels",
         "rückgängig: 2 Kanäle ausschneiden"},
        {step_name::redo_item(step_name::paste(1)), "redo paste 1 channel",
         "wiederherstellen: 1 Kanal einfügen"},
        {step_name::undo_item(step_name::import_channels(12)), "undo import 12 channels",
         "rückgängig: 12 Kanäle importieren"},
        {step_name::undo_item(step_name::activation(false, true)), "undo del digital",
         "rückgängig: digital entfernen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item.en, c.en);
        EXPECT_EQ(c.item.de, c.de);
    }
}

// ---- the undo and redo lines ----

struct Session {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::unique_ptr<EditSession> session;

    explicit Session(DemoVariant variant) {
        model->rx = demo_receiver(variant);
        session = std::make_unique<EditSession>(*model);
    }
    std::optional<ScriptStop> run(std::string_view script) { return run_script(*session, script); }
};

TEST(EditScriptUndo, UndoAndRedoShowThePlaceBeforeAndAfterTheStep) {
    Session s(DemoVariant::ad);
    ASSERT_FALSE(s.run("view digital\nsat 2\nselect dtv 2,3\n"));
    const EditTables before = s.model->rx.tables;
    ASSERT_FALSE(s.run("cut\nview analog\nsat 1\n"));
    const EditTables after_cut = s.model->rx.tables;
    EXPECT_EQ(s.session->history().next_undo()->name.en, "cut 2 channels");

    // The undo goes back to the digital view, slot 1, rows 2 and 3 selected.
    ASSERT_FALSE(s.run("undo\n"));
    EXPECT_TRUE(tables_equal(s.model->rx.tables, before));
    EXPECT_EQ(s.session->view(), SatView::digital);
    EXPECT_EQ(s.model->state.current_sat, 1);
    EXPECT_EQ(s.session->selection(ListId::dtv).selected, (std::vector<int>{1, 2}));

    // The redo shows the row the cut selected.
    ASSERT_FALSE(s.run("view all\nredo\n"));
    EXPECT_TRUE(tables_equal(s.model->rx.tables, after_cut));
    EXPECT_EQ(s.session->view(), SatView::digital);
    EXPECT_EQ(s.session->selection(ListId::dtv).selected, (std::vector<int>{1}));
}

TEST(EditScriptUndo, RefusedWhenThereIsNothingToUndoOrRedo) {
    Session s(DemoVariant::ad);
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"undo\n", 1, "there is nothing to undo"},
        {"redo\n", 1, "there is nothing to redo"},
        // Selecting and copying change nothing on an AD image: no step.
        {"view digital\nselect dtv 1\ncopy\nundo\n", 4, "there is nothing to undo"},
        {"view digital\nduplicate\nundo\nredo\nredo\n", 5, "there is nothing to redo"},
        {"undo now\n", 1, "undo takes no words: undo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Session fresh(DemoVariant::ad);
        const auto stop = fresh.run(c.script);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->line, c.line);
        EXPECT_EQ(stop->reason.en, c.reason);
    }
}

} // namespace
} // namespace sendolin
