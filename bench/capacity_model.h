#pragma once

// Models filled to capacity for the benchmarks: the edit tables of all 50
// slots with full analog and digital lists and 255 transponders (more than an
// image holds), and an image that holds what it can with full lists on one
// satellite. Every slot in both display orders, names of random letters
// (accented ones among them).

#include "image/codecs.h"
#include "image/decode.h"
#include "image/edit_tables.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "image/records.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

namespace sendolin::bench {

inline std::string random_name(std::mt19937& rng, std::size_t size) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\xE9\xFC";
    std::string name;
    for (std::size_t i = 0; i < size; ++i)
        name += letters[rng() % (sizeof letters - 1)];
    return name;
}

/// With `every_name_matches` each name starts with "a": the most a
/// one-letter search can find.
inline void fill_to_capacity(EditTables& t, bool every_name_matches = false) {
    std::mt19937 rng(7);
    auto name = [&](std::size_t size) {
        std::string n = random_name(rng, size);
        if (every_name_matches) n[0] = 'a';
        return n;
    };
    for (int s = 0; s < layout::satellite_slots; ++s) {
        t.a_satname[s] = "Satellite " + std::to_string(s);
        t.a_satdisp[static_cast<std::size_t>(s)] = static_cast<char>(s);
        t.d_satdisp[static_cast<std::size_t>(s)] = static_cast<char>(s);
        for (int list : {analog_tv, analog_radio}) {
            for (int k = 0; k < capacity::analog_list; ++k) {
                Bytes r(layout::analog_channel_size, '\0');
                put_word(r, analog_channel::frequency, 4 * (950 + k));
                put_field(r, analog_channel::name, name(analog_channel::name_size));
                t.a_ch[list][s][k] = r;
            }
            t.a_chnumber[list][s] = capacity::analog_list;
        }
        for (int k = 0; k < capacity::transponders; ++k) {
            Bytes r(layout::transponder_size, '\0');
            put_u24(r, transponder::frequency, 10'700'000 + 7'250 * k);
            t.d_tp[s][k] = r;
        }
        t.set_tp_count(s, capacity::transponders);
        for (int k = 0; k < capacity::digital_channels; ++k) {
            Bytes r(layout::digital_channel_size, '\0');
            put_word(r, digital_channel::tp_index, k % capacity::transponders);
            put_field(r, digital_channel::name, name(digital_channel::name_size));
            t.d_ch[s][k] = r;
        }
        t.set_tv_count(s, capacity::digital_list);
        t.set_radio_count(s, capacity::digital_list);
    }
    t.a_satdisp2 = derive_a_satdisp2(t);
}

} // namespace sendolin::bench

namespace sendolin::bench {

/// An AD image that holds what an image can: slot 0 with 600 digital TV and
/// 600 radio channels on 255 transponders and 255 + 100 analog channels, the
/// rest of every area spread over the other 49 slots. Decoded and rebuilt.
inline Receiver full_lists_receiver() {
    Receiver rx;
    EditTables& t = rx.tables;
    std::mt19937 rng(11);
    const auto share = [](int total, int s) {
        const int others = layout::satellite_slots - 1;
        return total / others + (s - 1 < total % others ? 1 : 0);
    };
    for (int s = 0; s < layout::satellite_slots; ++s) {
        t.a_satname[s] = "Satellite " + std::to_string(s);
        t.a_satdisp[static_cast<std::size_t>(s)] = static_cast<char>(s);
        t.d_satdisp[static_cast<std::size_t>(s)] = static_cast<char>(s);
        const int analog_tv_rows = s == 0 ? 255 : share(layout::analog_records - 355, s) - 2;
        const int analog_radio_rows = s == 0 ? 100 : 2;
        const int transponders = s == 0 ? 255 : share(layout::transponder_slots_read - 255, s);
        const int tv = s == 0 ? 600 : share(layout::tv_records_ad - 600, s);
        const int radio = s == 0 ? 600 : share(layout::radio_records_ad - 600, s);
        for (int list : {analog_tv, analog_radio}) {
            const int n = list == analog_tv ? analog_tv_rows : analog_radio_rows;
            for (int k = 0; k < n; ++k) {
                Bytes r(layout::analog_channel_size, '\0');
                put_word(r, analog_channel::frequency, 4 * (950 + k));
                put_field(r, analog_channel::name, random_name(rng, analog_channel::name_size));
                t.a_ch[list][s][k] = r;
            }
            t.a_chnumber[list][s] = n;
        }
        for (int k = 0; k < transponders; ++k) {
            Bytes r(layout::transponder_size, '\0');
            put_u24(r, transponder::frequency, 10'700'000 + 7'250 * k);
            set_byte(r, transponder::sat_index, static_cast<unsigned>(s));
            t.d_tp[s][k] = r;
        }
        t.set_tp_count(s, transponders);
        for (int k = 0; k < tv + radio; ++k) {
            Bytes r(layout::digital_channel_size, '\0');
            put_word(r, digital_channel::tp_index, k % transponders);
            put_word(r, digital_channel::service_id, 1000 + k);
            put_field(r, digital_channel::name, random_name(rng, digital_channel::name_size));
            t.d_ch[s][k < tv ? k : capacity::radio_offset + k - tv] = r;
        }
        t.set_tv_count(s, tv);
        t.set_radio_count(s, radio);
    }
    t.a_satdisp2 = derive_a_satdisp2(t);
    if (auto refusal = rebuild(rx, 0)) {
        std::fprintf(stderr, "the full image was refused: %s\n", refusal->en.c_str());
        std::abort();
    }
    rx.image.resize(layout::ad_image_size);
    Receiver decoded;
    decoded.image = rx.image;
    decoded.image.resize(layout::image_buffer_size, '\0');
    decode_image(decoded);
    return decoded;
}

/// 1000 lines of list edits on slot 0 (satellite 1) of `full_lists_receiver`: cuts and
/// pastes of 300 rows, moves to the end, field clicks, in both views.
inline std::string thousand_line_script() {
    static const char* const cycle[] = {
        "view digital",
        "sat 1",
        "select dtv 1-300",
        "cut",
        "select dtv 1",
        "paste",
        "move dtv 1 dtv end",
        "select dtv 7",
        "click lbl_dfav",
        "move dradio 1 dradio end",
        "select tp 3",
        "click lbl_dpol",
        "click lbl_skewhor right",
        "view analog",
        "sat 1",
        "move atv 1 atv end",
        "select atv 5",
        "click lbl_achfav",
        "move aradio 2 aradio end",
        "click lbl_longitude",
    };
    std::string script;
    for (int line = 0; line < 1000; ++line)
        script += std::string(cycle[line % std::size(cycle)]) + "\n";
    return script;
}

} // namespace sendolin::bench
