// Random edit sequences through the edit session (list operations, value
// editor lines, import insertions and replace all), with undo and redo mixed
// in: the model after any undo or redo is exactly the model after the same
// prefix of steps, as the saved bytes and every table show.

#include "editing/edit_script.h"

#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "import/channel_insertion.h"
#include "import_entries.h"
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
    const auto mix = [&h](const Bytes& bytes) {
        h = h * 1000003u ^ std::hash<std::string>{}(bytes);
    };
    for (int s = 0; s < layout::satellite_slots; ++s) {
        for (const Bytes* r : {&t.a_satname[s], &t.a_satinfo[s], &t.a_satinfo2[s], &t.d_sat1[s]})
            mix(*r);
        for (int l : {analog_tv, analog_radio}) {
            h = h * 31u + static_cast<std::size_t>(t.a_chnumber[l][s]);
            for (const Bytes& r : t.a_ch[l][s])
                mix(r);
        }
        for (const Bytes& r : t.d_tp[s])
            mix(r);
        for (const Bytes& r : t.d_ch[s])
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
        session.record_step(step_name::replace_all(), StepScope::everything(), [&](Model& model) {
            replace_all(model.rx.tables, model.rx.ci_flag, table, {});
        });
        return true;
    }
    return !run_script(session, line);
}

TEST(EditHistoryProperty, UndoAndRedoGiveTheStatesOfTheSamePrefixOfSteps) {
    auto scratch = std::make_unique<Receiver>();
    int steps_total = 0, undos_total = 0, redos_total = 0, imports_total = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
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
    EXPECT_GT(steps_total, 300);
    EXPECT_GT(undos_total, 40);
    EXPECT_GT(redos_total, 15);
    EXPECT_GT(imports_total, 20);
}

} // namespace
} // namespace sendolin
