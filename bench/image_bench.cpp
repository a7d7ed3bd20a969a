// Decoding and rebuilding an AD image filled to every capacity, against a
// plain copy of the 147648 bytes of such an image in the same run.

#include "image/codecs.h"
#include "image/decode.h"
#include "image/rebuild.h"
#include "image/records.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace sendolin;

namespace {

/// `total` spread over the 50 slots as evenly as possible.
int share(int total, int s) {
    return total / layout::satellite_slots + (s < total % layout::satellite_slots ? 1 : 0);
}

std::unique_ptr<Receiver> full_ad_receiver() {
    auto rx = std::make_unique<Receiver>();
    EditTables& t = rx->tables;
    t.a_satdisp.clear();
    t.d_satdisp.clear();
    for (int s = 0; s < layout::satellite_slots; ++s) {
        t.a_satname[s] = "Satellite " + std::to_string(s + 1);
        t.a_satdisp += static_cast<char>(s);
        t.d_satdisp += static_cast<char>(s);

        const int analog = share(layout::analog_records, s);
        t.a_chnumber[analog_tv][s] = analog - analog / 3;
        t.a_chnumber[analog_radio][s] = analog / 3;
        for (int list : {analog_tv, analog_radio})
            for (int k = 0; k < t.a_chnumber[list][s]; ++k) {
                Bytes r(layout::analog_channel_size, '\0');
                put_word(r, analog_channel::frequency, 4 * (11000 + k));
                put_field(r, analog_channel::name, "CH" + std::to_string(k));
                t.a_ch[list][s][k] = r;
            }

        const int transponders = share(layout::transponder_slots_read, s);
        for (int i = 0; i < transponders; ++i) {
            Bytes r(layout::transponder_size, '\0');
            put_u24(r, transponder::frequency, 10'700'000 + 10'000 * i);
            set_byte(r, transponder::sat_index, static_cast<unsigned>(s));
            t.d_tp[s][i] = r;
        }
        t.set_tp_count(s, transponders);

        const int tv = share(layout::tv_records_ad, s);
        const int radio = share(layout::radio_records_ad, s);
        for (int k = 0; k < tv + radio; ++k) {
            Bytes r(layout::digital_channel_size, '\0');
            put_word(r, digital_channel::tp_index, k % transponders);
            put_word(r, digital_channel::service_id, 1000 + k);
            put_field(r, digital_channel::name, "Channel " + std::to_string(k));
            t.d_ch[s][k < tv ? k : capacity::radio_offset + k - tv] = r;
        }
        t.set_tv_count(s, tv);
        t.set_radio_count(s, radio);
    }
    if (auto refusal = rebuild(*rx, 0)) {
        std::fprintf(stderr, "the full image was refused: %s\n", refusal->en.c_str());
        std::abort();
    }
    return rx;
}

const Receiver& full_image() {
    static const auto rx = full_ad_receiver();
    return *rx;
}

void copy_image(benchmark::State& state) {
    const Bytes source = full_image().image.substr(0, layout::ad_image_size);
    Bytes target(layout::ad_image_size, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(source.size()));
}

// The tables live for the whole run of the editor, so each decode overwrites
// the records of the previous one.
void decode_full_image(benchmark::State& state) {
    auto rx = std::make_unique<Receiver>();
    rx->image = full_image().image;
    for (auto _ : state) {
        DecodeReport report = decode_image(*rx);
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(layout::ad_image_size));
}

void rebuild_full_image(benchmark::State& state) {
    auto rx = std::make_unique<Receiver>();
    rx->image = full_image().image;
    decode_image(*rx);
    for (auto _ : state) {
        auto refusal = rebuild(*rx, 0);
        benchmark::DoNotOptimize(refusal);
        benchmark::DoNotOptimize(rx->image.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(layout::ad_image_size));
}

/// A load's decode and a save's rebuild of the same image, the figure to
/// hold against `copy_image`.
void decode_and_rebuild_full_image(benchmark::State& state) {
    auto rx = std::make_unique<Receiver>();
    rx->image = full_image().image;
    for (auto _ : state) {
        DecodeReport report = decode_image(*rx);
        benchmark::DoNotOptimize(report);
        auto refusal = rebuild(*rx, 0);
        benchmark::DoNotOptimize(refusal);
        benchmark::DoNotOptimize(rx->image.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(layout::ad_image_size));
}

} // namespace

BENCHMARK(copy_image);
BENCHMARK(decode_and_rebuild_full_image);
BENCHMARK(decode_full_image);
BENCHMARK(rebuild_full_image);
BENCHMARK_MAIN();
