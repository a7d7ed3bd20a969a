// The list edits on a satellite at its limits: 600 channels in a list and
// 255 transponders. An edit that adds a record runs on a list of 599 and is
// measured together with the edit that takes it out again, so that every
// iteration starts from the same state.

#include "editing/list_operations.h"

#include "image/codecs.h"
#include "image/records.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace sendolin;

namespace {

constexpr int slot = 0;
constexpr int other = 1;       // the same transponders, no channels
constexpr int unused_tp = 200; // no channel refers to it

Bytes transponder_at(int k, int owner) {
    Bytes r(layout::transponder_size, '\0');
    put_word(r, transponder::symbol_rate, 27500);
    put_u24(r, transponder::frequency, 10'700'000 + 7'250 * k);
    set_byte(r, transponder::polarity, k % 2);
    set_byte(r, transponder::sat_index, static_cast<unsigned>(owner));
    return r;
}

/// Slot 0: analog lists of `analog_tv_n` and `analog_radio_n`, digital
/// lists of `tv_n` and `radio_n`, 255 transponders. Slot 1: the same
/// transponders and no channels.
std::unique_ptr<EditTables> full_tables(int analog_tv_n, int analog_radio_n, int tv_n,
                                        int radio_n) {
    auto t = std::make_unique<EditTables>();
    for (int list : {analog_tv, analog_radio}) {
        const int n = list == analog_tv ? analog_tv_n : analog_radio_n;
        for (int k = 0; k < n; ++k) {
            Bytes r(layout::analog_channel_size, '\0');
            put_word(r, analog_channel::frequency, 4 * (950 + k));
            put_field(r, analog_channel::name, "A" + std::to_string(k));
            t->a_ch[list][slot][k] = r;
        }
        t->a_chnumber[list][slot] = n;
    }
    for (int k = 0; k < capacity::transponders; ++k) {
        t->d_tp[slot][k] = transponder_at(k, slot);
        t->d_tp[other][k] = transponder_at(k, other);
    }
    t->set_tp_count(slot, capacity::transponders);
    t->set_tp_count(other, capacity::transponders);
    for (int k = 0; k < tv_n + radio_n; ++k) {
        Bytes r(layout::digital_channel_size, '\0');
        int tp = k % capacity::transponders;
        if (tp == unused_tp) tp = 0;
        put_word(r, digital_channel::tp_index, tp);
        put_word(r, digital_channel::service_id, 1000 + k);
        put_field(r, digital_channel::name, "Channel " + std::to_string(k));
        put_word(r, digital_channel::video_pid, 0x100 + k);
        put_word(r, digital_channel::audio_pid, 0x200 + k);
        set_byte(r, digital_channel::scrambled, k % 2);
        t->d_ch[slot][k < tv_n ? k : capacity::radio_offset + k - tv_n] = r;
    }
    t->set_tv_count(slot, tv_n);
    t->set_radio_count(slot, radio_n);
    return t;
}

std::vector<int> all_rows(int n) {
    std::vector<int> rows(n);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// ---------------------------------------------------------------- analog

void BM_AnalogCopy(benchmark::State& state) {
    auto t = full_tables(600, 599, 0, 0);
    AnalogClipboard clipboard;
    for (auto _ : state) {
        analog_copy(*t, clipboard, slot, analog_tv, 300);
        benchmark::DoNotOptimize(clipboard.record.data());
    }
}
BENCHMARK(BM_AnalogCopy);

void BM_AnalogCutThenPaste(benchmark::State& state) {
    auto t = full_tables(600, 599, 0, 0);
    AnalogClipboard clipboard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analog_cut(*t, clipboard, slot, analog_tv, 0));
        benchmark::DoNotOptimize(analog_paste(*t, clipboard, slot, analog_tv, 0));
    }
}
BENCHMARK(BM_AnalogCutThenPaste);

void BM_AnalogDuplicateThenCut(benchmark::State& state) {
    auto t = full_tables(599, 599, 0, 0);
    AnalogClipboard clipboard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analog_duplicate(*t, slot, analog_tv, 0));
        benchmark::DoNotOptimize(analog_cut(*t, clipboard, slot, analog_tv, 1));
    }
}
BENCHMARK(BM_AnalogDuplicateThenCut);

void BM_AnalogMoveWithinFullList(benchmark::State& state) {
    auto t = full_tables(600, 599, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(analog_move(*t, slot, analog_tv, 0, analog_tv, -1));
}
BENCHMARK(BM_AnalogMoveWithinFullList);

void BM_AnalogMoveAcrossAndBack(benchmark::State& state) {
    auto t = full_tables(600, 599, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(analog_move(*t, slot, analog_tv, 0, analog_radio, 0));
        benchmark::DoNotOptimize(analog_move(*t, slot, analog_radio, 0, analog_tv, 0));
    }
}
BENCHMARK(BM_AnalogMoveAcrossAndBack);

void BM_AnalogRefusedPaste(benchmark::State& state) {
    auto t = full_tables(600, 600, 0, 0);
    AnalogClipboard clipboard{t->a_ch[analog_tv][slot][0].str(), true};
    for (auto _ : state)
        benchmark::DoNotOptimize(analog_paste(*t, clipboard, slot, analog_tv, 0));
}
BENCHMARK(BM_AnalogRefusedPaste);

// ---------------------------------------------------------------- digital

void BM_DigitalCopyAll(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    DigitalClipboard clipboard;
    const auto rows = all_rows(600);
    for (auto _ : state) {
        digital_copy(*t, clipboard, slot, false, rows);
        benchmark::DoNotOptimize(clipboard.entries.data());
    }
}
BENCHMARK(BM_DigitalCopyAll);

void BM_DigitalCutTwoThenPaste(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    DigitalClipboard clipboard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(digital_cut(*t, clipboard, slot, false, {100, 400}));
        benchmark::DoNotOptimize(digital_paste(*t, clipboard, slot, false, 100));
    }
}
BENCHMARK(BM_DigitalCutTwoThenPaste);

void BM_DigitalCutAllThenPaste(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    DigitalClipboard clipboard;
    const auto rows = all_rows(600);
    for (auto _ : state) {
        benchmark::DoNotOptimize(digital_cut(*t, clipboard, slot, false, rows));
        benchmark::DoNotOptimize(digital_paste(*t, clipboard, slot, false, 0));
    }
}
BENCHMARK(BM_DigitalCutAllThenPaste);

/// 600 entries linked on a satellite of 255 transponders: every entry is
/// compared with every transponder, since the last match counts.
void BM_DigitalPaste600OnAnotherSatellite(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    DigitalClipboard clipboard;
    digital_copy(*t, clipboard, slot, false, all_rows(600));
    for (auto _ : state) {
        benchmark::DoNotOptimize(digital_paste(*t, clipboard, other, false, 0));
        t->set_tv_count(other, 0);
    }
}
BENCHMARK(BM_DigitalPaste600OnAnotherSatellite);

void BM_DigitalRefusedPaste(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 599);
    DigitalClipboard clipboard;
    digital_copy(*t, clipboard, slot, false, {0, 1});
    for (auto _ : state)
        benchmark::DoNotOptimize(digital_paste(*t, clipboard, slot, true, 0));
}
BENCHMARK(BM_DigitalRefusedPaste);

void BM_DigitalDuplicateThenCut(benchmark::State& state) {
    auto t = full_tables(0, 0, 599, 600);
    DigitalClipboard clipboard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(digital_duplicate(*t, slot, false, 0));
        benchmark::DoNotOptimize(digital_cut(*t, clipboard, slot, false, {1}));
    }
}
BENCHMARK(BM_DigitalDuplicateThenCut);

void BM_DigitalMoveWithinFullList(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(digital_move(*t, slot, false, 0, false, -1));
}
BENCHMARK(BM_DigitalMoveWithinFullList);

void BM_DigitalMoveAcrossAndBack(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 599);
    for (auto _ : state) {
        benchmark::DoNotOptimize(digital_move(*t, slot, false, 0, true, 0));
        benchmark::DoNotOptimize(digital_move(*t, slot, true, 0, false, 0));
    }
}
BENCHMARK(BM_DigitalMoveAcrossAndBack);

void BM_SelectAllScrambled(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(scrambled_rows(*t, slot, false));
}
BENCHMARK(BM_SelectAllScrambled);

/// No two alike: every pair of rows is compared.
void BM_FindDuplicatesNone(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(duplicate_groups(*t, slot, false));
}
BENCHMARK(BM_FindDuplicatesNone);

void BM_FindDuplicatesAllAlike(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (int k = 0; k < 600; ++k)
        t->d_ch[slot][k] = t->d_ch[slot][0];
    for (auto _ : state)
        benchmark::DoNotOptimize(duplicate_groups(*t, slot, false));
}
BENCHMARK(BM_FindDuplicatesAllAlike);

// ---------------------------------------------------------------- transponders

void BM_TransponderNewThenDelete(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    t->set_tp_count(slot, capacity::transponders - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(transponder_new(*t, slot));
        benchmark::DoNotOptimize(transponder_delete(*t, slot, capacity::transponders - 1));
    }
}
BENCHMARK(BM_TransponderNewThenDelete);

/// A deletion in the middle renumbers the references of all 1200 channels.
void BM_TransponderDeleteInTheMiddle(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    const auto transponders = t->d_tp[slot];
    const auto channels = t->d_ch[slot];
    const Bytes counts = t->d_sat1[slot];
    for (auto _ : state) {
        benchmark::DoNotOptimize(transponder_delete(*t, slot, unused_tp));
        state.PauseTiming();
        t->d_tp[slot] = transponders;
        t->d_ch[slot] = channels;
        t->d_sat1[slot] = counts;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TransponderDeleteInTheMiddle);

void BM_TransponderDeletable(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(transponder_deletable(*t, slot, unused_tp));
}
BENCHMARK(BM_TransponderDeletable);

void BM_ChannelsUsingTransponder(benchmark::State& state) {
    auto t = full_tables(0, 0, 600, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(channels_using_transponder(*t, slot, 0));
}
BENCHMARK(BM_ChannelsUsingTransponder);

void BM_TransponderRowTextUnrounded(benchmark::State& state) {
    const Bytes tp = transponder_at(3, slot);
    for (auto _ : state)
        benchmark::DoNotOptimize(transponder_row_text_unrounded(tp));
}
BENCHMARK(BM_TransponderRowTextUnrounded);

void BM_DeleteAllDigital(benchmark::State& state) {
    auto t = full_tables(600, 600, 600, 600);
    const Bytes counts = t->d_sat1[slot];
    for (auto _ : state) {
        delete_all_digital(*t, slot);
        t->d_sat1[slot] = counts;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DeleteAllDigital);

} // namespace

BENCHMARK_MAIN();
