// Reading 5000-entry channel lists and replacing the channels of 50 satellites.

#include "dvb2000_list.h"
#include "image/codecs.h"
#include "image/records.h"
#include "import/channel_insertion.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sendolin;

constexpr int satellites = 50;
constexpr int channels_per_satellite = 99; // 50 * (1 + 99) = 5000 entries

Bytes dvb_file() {
    return bench::dvb2000_list(satellites, channels_per_satellite);
}

Bytes satcodx_file() {
    std::string text;
    for (int i = 0; i < satellites * (1 + channels_per_satellite); ++i)
        text += std::string(i % 5 == 0 ? "DIG-R-" : "DIG-") + "\tAstra\t11." +
                std::to_string(100 + i % 600) + "\tH\tChannel " + std::to_string(i) +
                "\t19.2E\tMPG2\tDVB-S\t\t27500\t3/4\t160\t80\t8190\t" + std::to_string(i) +
                "\t1\t2\r\n";
    return text;
}

void BM_read_dvb2000_5000(benchmark::State& state) {
    const Bytes file = dvb_file();
    for (auto _ : state) {
        ImportTable table;
        benchmark::DoNotOptimize(load_import_bytes(table, file, "list.dvb", SatView::digital));
        benchmark::DoNotOptimize(table.import_count);
    }
}
BENCHMARK(BM_read_dvb2000_5000)->Unit(benchmark::kMillisecond);

void BM_read_satcodx_5000_lines(benchmark::State& state) {
    const Bytes file = satcodx_file();
    for (auto _ : state) {
        ImportTable table;
        benchmark::DoNotOptimize(load_import_bytes(table, file, "list.txt", SatView::digital));
        benchmark::DoNotOptimize(table.import_count);
    }
}
BENCHMARK(BM_read_satcodx_5000_lines)->Unit(benchmark::kMillisecond);

/// Every run clears and refills the same 50 slots, so the tables need no reset.
void BM_replace_all_50_satellites(benchmark::State& state) {
    ImportTable table;
    load_import_bytes(table, dvb_file(), "list.dvb", SatView::digital);
    EditTables tables;
    for (int s = 0; s < satellites; ++s) {
        tables.d_satdisp[static_cast<std::size_t>(s)] = static_cast<char>(s);
        set_byte(tables.a_satinfo2[s], a_satinfo2_field::longitude_low,
                 static_cast<unsigned>(5 * (s + 1)));
    }
    int added = 0;
    for (auto _ : state) {
        const ReplaceResult result = replace_all(tables, false, table, {});
        added = result.insertion.added;
        benchmark::DoNotOptimize(added);
    }
    state.counters["channels"] = added;
    state.counters["satellites"] =
        static_cast<double>(replace_all(tables, false, table, {}).slots_replaced.size());
}
BENCHMARK(BM_replace_all_50_satellites)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
