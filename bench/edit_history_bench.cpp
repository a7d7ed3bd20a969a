// The edit history and the channel search on a capacity-filled model: all
// 50 slots with full analog and digital lists and 255 transponders, every
// slot in both display orders. An undo or redo of each kind of step, the
// memory of 1000 single-field steps, and the search a keystroke runs.

#include "capacity_model.h"
#include "dvb2000_list.h"
#include "editing/edit_script.h"
#include "editing/edit_session.h"
#include "editing/list_operations.h"
#include "image/codecs.h"
#include "image/records.h"
#include "import/channel_insertion.h"
#include "import/import_table.h"
#include "model/channel_find.h"
#include "model/edit_history.h"
#include "model/step_names.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>

using namespace sendolin;

namespace {

std::unique_ptr<Model> full_model() {
    auto m = std::make_unique<Model>();
    bench::fill_to_capacity(m->rx.tables);
    return m;
}

struct Kind {
    const char* name;
    StepScope scope;
    std::function<void(Model&)> edit;
};

const Kind kinds[] = {
    {"satellite name", StepScope::lists_of(3),
     [](Model& m) { m.rx.tables.a_satname[3] = "Astra 19.2E"; }},
    {"general setting", StepScope::records(), [](Model& m) { m.rx.image[layout::pin] ^= 1; }},
    {"cut the first of 600 digital channels", StepScope::lists_of(3),
     [](Model& m) {
         DigitalClipboard clipboard;
         digital_cut(m.rx.tables, clipboard, 3, false, {0});
     }},
    {"move the first analog TV channel to the end", StepScope::lists_of(3),
     [](Model& m) { analog_move(m.rx.tables, 3, analog_tv, 0, analog_tv, -1); }},
    {"delete all digital channels", StepScope::lists_of(3),
     [](Model& m) {
         for (int k = 0; k < capacity::digital_channels; ++k)
             m.rx.tables.d_ch[3][static_cast<std::size_t>(k)].clear();
         delete_all_digital(m.rx.tables, 3);
     }},
    // More than a replace all can reach: every digital channel and
    // transponder of every slot.
    {"rewrite every digital channel and transponder", StepScope::everything(),
     [](Model& m) {
         for (auto& slot : m.rx.tables.d_ch)
             for (Record& r : slot)
                 r[digital_channel::name] ^= 1;
         for (auto& slot : m.rx.tables.d_tp)
             for (Record& r : slot)
                 r[transponder::fec] ^= 1;
     }},
};

/// One undo and one redo of a step of each kind.
void BM_UndoRedo(benchmark::State& state) {
    const Kind& kind = kinds[state.range(0)];
    state.SetLabel(kind.name);
    auto model = full_model();
    EditHistory history;
    history.begin(*model, kind.scope, step_name::duplicate(), {});
    kind.edit(*model);
    if (!history.commit(*model, {})) state.SkipWithError("the edit changed nothing");
    state.counters["step_bytes"] = static_cast<double>(history.memory_bytes());
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo(*model));
        benchmark::DoNotOptimize(history.redo(*model));
    }
    // Seconds per undo or redo.
    state.counters["per_undo_or_redo"] = benchmark::Counter(
        2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedo)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

/// Recording a step: the copy before it and the comparison after it.
void BM_RecordStep(benchmark::State& state) {
    const Kind& kind = kinds[state.range(0)];
    state.SetLabel(kind.name);
    auto model = full_model();
    EditHistory history;
    for (auto _ : state) {
        history.begin(*model, kind.scope, step_name::duplicate(), {});
        kind.edit(*model);
        history.commit(*model, {});
        state.PauseTiming();
        history.undo(*model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordStep)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

/// 1000 single-field edits of the value editor as script lines, each a step.
void BM_ThousandFieldSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = full_model();
        EditSession session(*model);
        state.ResumeTiming();
        for (int n = 0; n < 1000; ++n)
            run_script(session, n % 2 ? "click lbl_longitude\n" : "click lbl_skewhor right\n");
        state.counters["steps"] = static_cast<double>(session.history().size());
        state.counters["history_bytes"] = static_cast<double>(session.history().memory_bytes());
    }
}
BENCHMARK(BM_ThousandFieldSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The memory of 1000 list-edit steps (cuts and pastes of 300 rows, moves to
/// the end, field clicks) on full lists, against the history's budget.
void BM_ThousandListSteps(benchmark::State& state) {
    const Receiver full = bench::full_lists_receiver();
    const std::string script = bench::thousand_line_script();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model>();
        model->rx = full;
        EditSession session(*model);
        state.ResumeTiming();
        if (auto stop = run_script(session, script)) {
            state.SkipWithError(
                ("line " + std::to_string(stop->line) + ": " + stop->reason.en).c_str());
            return;
        }
        const EditHistory& h = session.history();
        state.counters["steps"] = static_cast<double>(h.size());
        state.counters["history_MB"] = static_cast<double>(h.memory_bytes()) / 1e6;
        state.counters["kB_per_step"] =
            static_cast<double>(h.memory_bytes()) / 1e3 / static_cast<double>(h.size());
        state.counters["budget_MB"] = static_cast<double>(h.memory_budget()) / 1e6;
    }
}
BENCHMARK(BM_ThousandListSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Replace all with the scope the editor gives it; the others over everything.
struct WholeModelEdit {
    const char* name;
    StepScope scope;
    std::function<void(Model&, const ImportTable&)> edit;
};

const WholeModelEdit whole_model_edits[] = {
    {"replace all (50 satellites)", StepScope::digital_lists(),
     [](Model& m, const ImportTable& table) { replace_all(m.rx.tables, false, table, {}); }},
    {"import 500 channels", StepScope::everything(),
     [](Model& m, const ImportTable& table) {
         std::vector<int> entries;
         for (int e = 1; e <= 500; ++e)
             entries.push_back(e);
         add_digital_channels(m.rx.tables, 3, table, entries, TargetList::radio, {});
     }},
    {"delete all channels of every satellite", StepScope::everything(),
     [](Model& m, const ImportTable&) {
         for (int s = 0; s < layout::satellite_slots; ++s) {
             delete_all_digital(m.rx.tables, s);
             delete_all_analog(m.rx.tables, s);
         }
     }},
};

/// Recording a step over everything the model holds, on tables filled past
/// what an image holds: the time of the step less the time of the edit
/// itself, against a frame of 16.7 ms (goal: under 1 ms).
void BM_WholeModelStep(benchmark::State& state) {
    const WholeModelEdit& kind = whole_model_edits[state.range(0)];
    state.SetLabel(kind.name);
    ImportTable table;
    load_import_bytes(table, bench::dvb2000_list(50, 99), "list.dvb", SatView::digital);
    auto model = full_model();
    EditTables& t = model->rx.tables;
    for (int s = 0; s < layout::satellite_slots; ++s)
        set_byte(t.a_satinfo2[s], a_satinfo2_field::longitude_low,
                 static_cast<unsigned>(5 * (s + 1)));
    // Room for the import in slot 3's radio list.
    t.set_radio_count(3, 100);
    t.set_tp_count(3, 100);
    EditSession session(*model);
    double recording = 0;
    double edit = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        session.undo();
        // The edit alone, on the model as the step finds it.
        Model alone = *model;
        const auto e0 = clock::now();
        kind.edit(alone, table);
        const auto e1 = clock::now();
        state.ResumeTiming();
        const auto s0 = clock::now();
        const bool changed = session.record_step(step_name::replace_all(), kind.scope,
                                                 [&](Model& m) { kind.edit(m, table); });
        const auto s1 = clock::now();
        if (!changed) state.SkipWithError("the edit changed nothing");
        edit += std::chrono::duration<double>(e1 - e0).count();
        recording += std::chrono::duration<double>(s1 - s0).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["edit_ms"] = 1e3 * edit / n;
    state.counters["recording_ms"] = 1e3 * (recording - edit) / n;
    state.counters["frame_ms"] = 16.7;
    state.counters["step_MB"] = static_cast<double>(session.history().memory_bytes()) / 1e6;
}
BENCHMARK(BM_WholeModelStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

/// The search one keystroke runs over 60000 analog and 60000 digital names.
void BM_FindKeystroke(benchmark::State& state) {
    static const char* const texts[] = {"a", "ab", "abc", "e", "zzzzz"};
    const char* text = texts[state.range(0)];
    state.SetLabel(text);
    auto model = full_model();
    std::size_t found = 0;
    for (auto _ : state)
        found = find_channels(model->rx, 0, text).size();
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
