// Random edit sequences through the edit session (list operations, value
// editor lines, import insertions and replace all), with undo and redo mixed
// in: the model after any undo or redo is exactly the model after the same
// prefix of steps, as the saved bytes and every table show. And 1000 random
// list steps straight on the history, on tables of noise.

#include "editing/edit_script.h"
#include "editing/list_operations.h"

#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "import/channel_insertion.h"
#include "import_entries.h"
#include "list_tables.h"
#include "model/edit_history.h"
#include "model/step_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sendolin {
namespace {

using testing::dvb_heading;
using testing::dvb_record;
using testing::joined;
using testing::loaded;

/// The model as a save shows it, and everything else it holds.
struct State {
    Bytes saved;
    std::size_t digest = 0;
};

std::size_t digest_of(const Model& m) {
    const EditTables& t = m.rx.tables;
    std::size_t h = 0;
    const auto mix = [&h](std::string_view bytes) {
        h = h * 1000003u ^ std::hash<std::string_view>{}(bytes);
    };
    for (int s = 0; s < layout::satellite_slots; ++s) {
        for (const Bytes* r : {&t.a_satname[s], &t.a_satinfo[s], &t.a_satinfo2[s], &t.d_sat1[s]})
            mix(*r);
        for (int l : {analog_tv, analog_radio}) {
            h = h * 31u + static_cast<std::size_t>(t.a_chnumber[l][s]);
            for (const Record& r : t.a_ch[l][s])
                mix(r);
        }
        for (const Record& r : t.d_tp[s])
            mix(r);
        for (const Record& r : t.d_ch[s])
            mix(r);
    }
    mix(t.a_satdisp);
    mix(t.a_satdisp2);
    mix(t.d_satdisp);
    mix(m.rx.image);
    return h * 31u + m.state.limits.east * 7u + m.state.limits.west;
}

State state_of(const Model& m, Receiver& scratch) {
    scratch = m.rx;
    State s;
    if (auto refusal = rebuild(scratch, m.state.receiver_type))
        s.saved = "refused: " + refusal->en;
    else
        s.saved = scratch.image.substr(0, layout::image_size(scratch.ci_flag));
    s.digest = digest_of(m);
    return s;
}

struct Generator {
    std::mt19937 rng;

    int below(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
    template <class T, std::size_t N> const char* pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

    /// A row of `list` as the script counts it, now and then one past the end.
    std::string row(const EditSession& session, ListId list) {
        return std::to_string(1 + below(session.rows(list) + 1));
    }

    /// A run of undos is often followed by redos before the next edit.
    std::string line(const EditSession& session) {
        if (pending_redos > 0) {
            --pending_redos;
            return "redo";
        }
        static const char* const views[] = {"view all", "view analog", "view digital"};
        static const char* const menus[] = {"cut", "copy", "paste", "duplicate", "tp-new"};
        static const char* const values[] = {"click lbl_longitude",
                                             "click lbl_longitude right shift",
                                             "click lbl_lofhigh",
                                             "click lbl_22khz",
                                             "click lbl_diseqc right",
                                             "click lbl_freqband",
                                             "type txt_asatname Sirius 4.8\xC3\xA9",
                                             "type txt_asatname x",
                                             "click lbl_limiteast",
                                             "click lbl_limitwest right",
                                             "type txt_position 1234",
                                             "type txt_pin 4321",
                                             "choose cmb_banner 3",
                                             "click lbl_gmt",
                                             "click lbl_aspect",
                                             "click lbl_achfav",
                                             "click lbl_achvlev right",
                                             "click lbl_dfav",
                                             "click lbl_dtransponder shift",
                                             "click lbl_dpol"};
        static const char* const activations[] = {"sat-add analog", "sat-add digital",
                                                  "sat-del analog", "sat-del digital"};
        static const ListId lists[] = {ListId::atv, ListId::aradio, ListId::dtv, ListId::dradio,
                                       ListId::tp};
        static const char* const list_words[] = {"atv", "aradio", "dtv", "dradio", "tp"};
        const int which = below(5);
        switch (below(20)) {
        case 0:
            return views[below(3)];
        case 1: {
            const auto& rows = session.satellite_rows();
            const int slot =
                rows.empty() || below(4) == 0
                    ? below(50)
                    : rows[static_cast<std::size_t>(below(static_cast<int>(rows.size())))];
            return "sat " + std::to_string(slot + 1);
        }
        case 2:
        case 3:
            return std::string("select ") + list_words[which] + " " + row(session, lists[which]);
        case 4:
            return "select dtv " + row(session, ListId::dtv) + "," + row(session, ListId::dtv);
        case 5:
        case 6:
        case 7:
            return menus[below(5)];
        case 8:
        case 9: {
            const bool analog = below(2) == 0;
            const ListId from = analog ? (below(2) ? ListId::atv : ListId::aradio)
                                       : (below(2) ? ListId::dtv : ListId::dradio);
            const ListId to = analog ? (below(2) ? ListId::atv : ListId::aradio)
                                     : (below(2) ? ListId::dtv : ListId::dradio);
            const auto word = [&](ListId l) { return list_words[static_cast<int>(l)]; };
            return std::string("move ") + word(from) + " " + row(session, from) + " " + word(to) +
                   " " + (below(3) == 0 ? std::string("end") : row(session, to));
        }
        case 10:
            return below(2) ? "tp-delete" : "select tp " + row(session, ListId::tp);
        case 11:
            return below(3) == 0 ? "delete-all" : activations[below(4)];
        case 12:
            return "sat-move " + std::to_string(1 + below(6)) + " " + std::to_string(1 + below(6));
        case 13:
        case 14:
        case 15:
            return values[below(20)];
        case 16:
            return "import";
        case 17:
            return below(4) == 0 ? "replace-all" : "import";
        default:
            break;
        }
        if (below(4) == 0) return "redo";
        pending_redos = below(3);
        return "undo";
    }
    int pending_redos = 0;
};

/// A small channel list: channels in front of any heading, then a group at
/// 19.2 east that replace all sends to a slot at that longitude.
ImportTable import_list(bool analog_view) {
    return loaded(
        joined({dvb_record({.frequency = 11100, .name = "Lead"}),
                dvb_record({.frequency = 11200, .radio = true, .name = "Radio lead"}),
                dvb_heading("Astra", 192), dvb_record({.frequency = 11300, .name = "Astra TV"}),
                dvb_record({.frequency = 11400, .radio = true, .name = "Astra FM"})}),
        "list.dvb", analog_view ? SatView::analog : SatView::digital);
}

/// Runs the line: the test's own import lines through the import core, the
/// rest as a script. False when it was refused.
bool run(EditSession& session, const std::string& line, Generator& g) {
    const Model& m = session.model();
    const int sat = m.state.current_sat;
    if (line == "import") {
        const bool radio = g.below(2) == 0;
        const TargetList target = radio ? TargetList::radio : TargetList::tv;
        const ImportTable table = import_list(false);
        std::vector<int> entries;
        for (int e = 1; e <= table.import_count; ++e)
            if (g.below(2) == 0) entries.push_back(e);
        if (m.rx.ci_flag || g.below(2) == 0)
            session.record_step(step_name::import_channels(static_cast<int>(entries.size())),
                                StepScope::lists_of(sat), [&](Model& model) {
                                    add_digital_channels(model.rx.tables, sat, table, entries,
                                                         target, {});
                                });
        else
            session.record_step(step_name::import_channels(static_cast<int>(entries.size())),
                                StepScope::lists_of(sat), [&](Model& model) {
                                    add_analog_channels(model.rx.tables, sat, table, entries,
                                                        target);
                                });
        return true;
    }
    if (line == "replace-all") {
        const ImportTable table = import_list(false);
        session.record_step(
            step_name::replace_all(), StepScope::digital_lists(),
            [&](Model& model) { replace_all(model.rx.tables, model.rx.ci_flag, table, {}); });
        return true;
    }
    return !run_script(session, line);
}

/// Tables of noise for the history alone: three slots whose lists hold
/// records drawn from a small pool (so that equal records recur, as empty
/// and copied ones do), a few of odd sizes, with random counts.
void fill_with_noise(Model& m, std::mt19937& rng) {
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Analog records of their own size, so that the clipboard takes them.
    const auto pool_of = [&](std::size_t whole) {
        std::vector<Bytes> pool;
        for (int k = 0; k < 40; ++k) {
            const std::size_t size = k % 13 == 0 ? static_cast<std::size_t>(below(50)) : whole;
            Bytes r(size, '\0');
            for (char& c : r)
                c = static_cast<char>(below(256));
            pool.push_back(r);
        }
        return pool;
    };
    const std::vector<Bytes> analog_pool = pool_of(layout::analog_channel_size);
    const std::vector<Bytes> pool = pool_of(40);
    EditTables& t = m.rx.tables;
    for (int s = 0; s < 3; ++s) {
        for (auto& list :
             {&t.a_ch[analog_tv][s], &t.a_ch[analog_radio][s], &t.d_tp[s], &t.d_ch[s]}) {
            const bool analog = list == &t.a_ch[analog_tv][s] || list == &t.a_ch[analog_radio][s];
            const std::vector<Bytes>& from = analog ? analog_pool : pool;
            for (Record& r : *list)
                r = from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
        }
        t.a_chnumber[analog_tv][s] = below(capacity::analog_list_saved);
        t.a_chnumber[analog_radio][s] = below(capacity::analog_list_saved);
        t.set_tp_count(s, 1 + below(capacity::transponders));
        t.set_tv_count(s, below(capacity::digital_list));
        t.set_radio_count(s, below(capacity::digital_list));
    }
}

TEST(EditHistoryProperty, ThousandRandomListStepsOnNoiseUndoAndRedoExactly) {
    std::mt19937 rng(23);
    const auto below = [&](int n) {
        return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n));
    };
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(DemoVariant::ad);
    fill_with_noise(*model, rng);
    const auto start = std::make_unique<Model>(*model);
    EditHistory history(1u << 30);
    AnalogClipboard analog_clipboard;
    DigitalClipboard digital_clipboard;
    std::vector<std::size_t> digests{digest_of(*model)};
    int kinds_seen[8] = {};
    while (digests.size() <= 1000) {
        EditTables& t = model->rx.tables;
        const int slot = below(3);
        const int kind = below(8);
        const bool radio = below(2) == 1;
        const int list = below(2);
        const int n = digital_list_length(t, slot, radio);
        const int na = analog_list_length(t, slot, list);
        // Now and then a step over every list, or over the lists named as
        // they are about to change.
        const int way = below(10);
        const StepScope scope = way == 0   ? StepScope::everything()
                                : way == 1 ? StepScope::on_request()
                                           : StepScope::lists_of(slot);
        history.begin(*model, scope, step_name::cut(1), {});
        for (StepList covered : {StepList::analog_tv_list, StepList::analog_radio_list,
                                 StepList::transponder_list, StepList::channel_list})
            history.cover(*model, slot, covered);
        switch (kind) {
        case 0: {
            std::vector<int> rows;
            for (int k = below(n); k < n && rows.size() < 400; k += 1 + below(3))
                rows.push_back(k);
            digital_cut(t, digital_clipboard, slot, radio, rows);
            break;
        }
        case 1:
            digital_paste(t, digital_clipboard, slot, radio, below(n + 1));
            break;
        case 2:
            digital_move(t, slot, radio, below(n), below(2) == 1, below(3) == 0 ? -1 : below(n));
            break;
        case 3:
            analog_cut(t, analog_clipboard, slot, list, below(na));
            break;
        case 4:
            analog_paste(t, analog_clipboard, slot, list, below(na + 1) - 1);
            break;
        case 5:
            analog_move(t, slot, list, below(na), below(2), below(3) == 0 ? -1 : below(na));
            break;
        case 6:
            transponder_delete(t, slot, below(t.tp_count(slot)));
            break;
        default: {
            // Records rewritten in place, or a list grown or shrunk.
            ListRecords& records = below(2) == 1 ? t.d_ch[slot] : t.d_tp[slot];
            if (below(4) == 0) {
                records.resize(records.size() + static_cast<std::size_t>(below(9)) - 4,
                               Bytes(12, 'g'));
            } else {
                for (int k = below(5); k >= 0; --k)
                    records[static_cast<std::size_t>(below(static_cast<int>(records.size())))] =
                        Bytes(static_cast<std::size_t>(below(45)), static_cast<char>(below(256)));
            }
        }
        }
        if (!history.commit(*model, {})) continue;
        ++kinds_seen[kind];
        digests.push_back(digest_of(*model));
    }
    const auto end = std::make_unique<Model>(*model);
    for (std::size_t k = digests.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history.undo(*model));
        ASSERT_EQ(digest_of(*model), digests[k - 1]) << "undo to " << k - 1;
    }
    EXPECT_FALSE(history.can_undo());
    EXPECT_TRUE(testing::tables_equal(model->rx.tables, start->rx.tables));
    for (std::size_t k = 1; k < digests.size(); ++k) {
        ASSERT_TRUE(history.redo(*model));
        ASSERT_EQ(digest_of(*model), digests[k]) << "redo to " << k;
    }
    EXPECT_TRUE(testing::tables_equal(model->rx.tables, end->rx.tables));
    for (int seen : kinds_seen)
        EXPECT_GT(seen, 30);
}

TEST(EditHistoryProperty, UndoAndRedoGiveTheStatesOfTheSamePrefixOfSteps) {
    auto scratch = std::make_unique<Receiver>();
    int steps_total = 0, undos_total = 0, redos_total = 0, imports_total = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator g{std::mt19937(seed)};
        auto model = std::make_unique<Model>();
        model->rx = demo_receiver(seed % 2 ? DemoVariant::ad : DemoVariant::ci);
        model->state.receiver_type = g.below(9);
        // Slot 7 at 19.2 east and digital-active, for replace all.
        EditSession session(*model);
        run_script(session, "view digital\n");

        // states[k]: after the first k steps; `done` steps are in effect.
        std::vector<State> states{state_of(*model, *scratch)};
        std::size_t done = 0;
        std::string script;
        for (int n = 0; n < 90; ++n) {
            const std::string line = g.line(session);
            script += line + "\n";
            SCOPED_TRACE("after:\n" + script);
            const std::size_t undo_before = session.history().undo_count();
            const bool accepted = run(session, line, g);
            const std::size_t undo_after = session.history().undo_count();
            if (line == "undo" || line == "redo") {
                const bool undo = line == "undo";
                ASSERT_EQ(accepted, undo ? done > 0 : done + 1 < states.size());
                if (!accepted) continue;
                done = undo ? done - 1 : done + 1;
                ASSERT_EQ(undo_after, done);
                (undo ? undos_total : redos_total)++;
            } else if (undo_after == undo_before + 1) {
                ASSERT_TRUE(accepted);
                states.resize(done + 1);
                states.push_back(state_of(*model, *scratch));
                ++done;
                ++steps_total;
                if (line == "import" || line == "replace-all") ++imports_total;
                // The branch an undo left is gone.
                ASSERT_FALSE(session.history().can_redo());
                continue;
            } else {
                ASSERT_EQ(undo_after, undo_before);
            }
            // No step: the model is the state of the steps in effect.
            const State now = state_of(*model, *scratch);
            ASSERT_EQ(now.digest, states[done].digest);
            ASSERT_EQ(now.saved, states[done].saved);
        }
        // Back to the start, and forward to the end again.
        while (session.history().can_undo()) {
            ASSERT_FALSE(session.undo());
            --done;
            const State now = state_of(*model, *scratch);
            ASSERT_EQ(now.digest, states[done].digest) << "undo to " << done;
            ASSERT_EQ(now.saved, states[done].saved) << "undo to " << done;
        }
        EXPECT_TRUE(session.undo().has_value());
        while (session.history().can_redo()) {
            ASSERT_FALSE(session.redo());
            ++done;
            const State now = state_of(*model, *scratch);
            ASSERT_EQ(now.digest, states[done].digest) << "redo to " << done;
            ASSERT_EQ(now.saved, states[done].saved) << "redo to " << done;
        }
        EXPECT_EQ(done + 1, states.size());
    }
    // The sequences did reach every kind of line.
    EXPECT_GT(steps_total, 1000) << steps_total;
    EXPECT_GT(undos_total, 140);
    EXPECT_GT(redos_total, 50);
    EXPECT_GT(imports_total, 70);
}

} // namespace
} // namespace sendolin
