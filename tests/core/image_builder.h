#pragma once

// Small images built in code for the core tests.

#include "image/codecs.h"
#include "image/decode.h"
#include "image/edit_tables.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "image/records.h"

#include <algorithm>
#include <optional>
#include <random>

namespace sendolin::testing {

inline Bytes bytes_of(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

/// `n` bytes of a seeded random stream.
inline Bytes random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n, '\0');
    for (char& c : b)
        c = static_cast<char>(gen() & 0xFF);
    return b;
}

/// An empty image of the variant: no lists, no active satellites.
inline Receiver empty_receiver(bool ci) {
    Receiver rx;
    rx.ci_flag = ci;
    std::fill(rx.image.begin() + layout::analog_index_table,
              rx.image.begin() + layout::analog_index_table_end, '\xFF');
    rx.image.replace(layout::d_satdisp_area(ci), layout::order_size,
                     Bytes(layout::order_size, '\xFF'));
    if (!ci)
        rx.image.replace(layout::a_satdisp_area, layout::order_size,
                         Bytes(layout::order_size, '\xFF'));
    for (int k = 0; k < layout::transponder_slots_written; ++k)
        set_byte(rx.image,
                 layout::transponder_area + layout::transponder_size * k + transponder::sat_index,
                 0xFF);
    return rx;
}

inline Bytes transponder_record(unsigned frequency_khz, int slot, unsigned polarity = 0) {
    Bytes r(layout::transponder_size, '\0');
    put_u24(r, transponder::frequency, frequency_khz);
    set_byte(r, transponder::polarity, polarity);
    set_byte(r, transponder::sat_index, static_cast<unsigned>(slot));
    return r;
}

inline Bytes digital_record(const std::string& name, unsigned tp_index) {
    Bytes r(layout::digital_channel_size, '\0');
    put_word(r, digital_channel::tp_index, tp_index);
    put_field(r, digital_channel::name, name.substr(0, digital_channel::name_size));
    return r;
}

inline Bytes analog_record(const std::string& name, unsigned frequency) {
    Bytes r(layout::analog_channel_size, '\0');
    put_word(r, analog_channel::frequency, frequency);
    put_field(r, analog_channel::name, name.substr(0, analog_channel::name_size));
    return r;
}

/// Random edit tables that fit the areas of the variant: each slot's
/// lists, transponders owned by their slot, and display orders with
/// distinct slots.
inline void fill_random_tables(Receiver& rx, std::mt19937& random) {
    auto below = [&](int n) {
        return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n));
    };
    auto random_bytes = [&](std::size_t n) {
        Bytes b(n, '\0');
        for (char& c : b)
            c = static_cast<char>(random());
        return b;
    };
    EditTables& t = rx.tables;
    std::vector<int> slots(layout::satellite_slots);
    for (int s = 0; s < layout::satellite_slots; ++s)
        slots[s] = s;

    int analog_left = layout::analog_records;
    int transponders_left = layout::transponder_slots_read;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        Bytes name;
        for (int i = below(16); i > 0; --i)
            name += static_cast<char>(1 + below(255));
        t.a_satname[s] = name;
        t.a_satinfo[s] = random_bytes(layout::sat_record_size);
        t.a_satinfo2[s] = random_bytes(layout::sat_record_size);
        t.d_sat1[s] = random_bytes(layout::d_sat1_size);
        for (int list : {analog_tv, analog_radio}) {
            const int n = rx.ci_flag ? 0 : std::min(below(12), analog_left);
            analog_left -= n;
            t.a_chnumber[list][s] = n;
            for (int k = 0; k < n; ++k)
                t.a_ch[list][s][k] = random_bytes(layout::analog_channel_size);
        }
        const int tps = std::min(below(40), transponders_left);
        transponders_left -= tps;
        t.set_tp_count(s, tps);
        for (int k = 0; k < tps; ++k) {
            t.d_tp[s][k] = random_bytes(layout::transponder_size);
            set_byte(t.d_tp[s][k], transponder::sat_index, static_cast<unsigned>(s));
        }
    }
    std::shuffle(slots.begin(), slots.end(), random);
    const int digital_active = below(12);
    t.d_satdisp = Bytes(layout::order_size, '\xFF');
    int tv_left = layout::tv_records(rx.ci_flag);
    int radio_left = layout::radio_records(rx.ci_flag);
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const bool active = std::find(slots.begin(), slots.begin() + digital_active, s) !=
                            slots.begin() + digital_active;
        const int tv = active ? std::min(below(150), tv_left) : below(20);
        const int radio = active ? std::min(below(120), radio_left) : below(20);
        if (active) {
            tv_left -= tv;
            radio_left -= radio;
        }
        t.set_tv_count(s, tv);
        t.set_radio_count(s, radio);
        for (int k = 0; k < tv; ++k)
            t.d_ch[s][k] = random_bytes(layout::digital_channel_size);
        for (int k = 0; k < radio; ++k)
            t.d_ch[s][capacity::radio_offset + k] = random_bytes(layout::digital_channel_size);
    }
    for (int i = 0; i < digital_active; ++i)
        t.d_satdisp[i] = static_cast<char>(slots[i]);
    std::shuffle(slots.begin(), slots.end(), random);
    t.a_satdisp = Bytes(layout::order_size, '\xFF');
    const int analog_active = rx.ci_flag ? 0 : below(20);
    for (int i = 0; i < analog_active; ++i)
        t.a_satdisp[i] = static_cast<char>(slots[i]);
}

/// An image of the variant with random lists on all 50 satellites: the
/// tables filled at random and the image rebuilt from them for
/// `receiver_type`, so that a load reads them back. Empty when the rebuild
/// refused.
inline std::optional<Receiver> random_full_receiver(bool ci, std::mt19937& random,
                                                    int receiver_type) {
    Receiver rx = empty_receiver(ci);
    decode_image(rx);
    fill_random_tables(rx, random);
    set_byte(rx.image, layout::satellite_count, 50);
    if (rebuild(rx, receiver_type)) return std::nullopt;
    return rx;
}

} // namespace sendolin::testing
