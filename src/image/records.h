#pragma once

#include "image/bytes.h"

#include <cstddef>

namespace sendolin {

/// Field positions inside the raw records. Records stay byte strings and are
/// read and written in place through the codecs.

/// `a_satinfo`: analog satellite record (16 bytes).
namespace a_satinfo_field {
constexpr std::size_t position = 0;    // u16
constexpr std::size_t tv_start = 2;    // u16, low 12 bits
constexpr std::size_t radio_start = 4; // u16, low 10 bits; byte 4 bits 4-7: longitude bits 8-11
constexpr std::size_t longitude_high = 4;
constexpr std::size_t tv_count = 6;
constexpr std::size_t radio_count = 7;
constexpr std::size_t lof = 10;       // bits 0-3 LOF low, bits 4-6 LOF high
constexpr std::size_t switching = 11; // bit 7 input B, bit 5 22 kHz, bit 4 12 V, bits 0-2 DiSEqC
constexpr std::size_t skew_hor = 12;
constexpr std::size_t skew_vert = 13;
constexpr std::size_t band_control = 14; // bits 5-6 band control, bits 0-2 polarisation control
constexpr std::size_t longitude_low = 15;
constexpr unsigned tv_start_mask = 0x0FFF;
constexpr unsigned radio_start_mask = 0x03FF;
constexpr unsigned longitude_high_mask = 0xF0; // in byte 4
constexpr unsigned lof_low_mask = 0x07;        // the bits that select the LOF-low text
constexpr unsigned lof_high_mask = 0x70;
constexpr unsigned lof_high_shift = 4;
constexpr unsigned input_b_bit = 0x80;
constexpr unsigned khz22_bit = 0x20;
constexpr unsigned v12_bit = 0x10;
constexpr unsigned diseqc_mask = 0x07;
constexpr unsigned band_mask = 0x60;
constexpr unsigned band_shift = 5;
constexpr unsigned pol_mask = 0x07;
} // namespace a_satinfo_field

/// `a_satinfo2`: digital satellite record (16 bytes).
namespace a_satinfo2_field {
constexpr std::size_t lof_low = 2;
constexpr std::size_t lof_high = 3;
constexpr std::size_t diseqc = 4; // AD: bits 0-2 DiSEqC, bits 4-7 longitude bits 8-11
constexpr std::size_t switching =
    5; // bit 0 12 V, bit 1 22 kHz, bit 3 last was radio (CI), bits 5-6 band
constexpr std::size_t last_channel = 6;    // u16 (CI)
constexpr std::size_t last_tv_channel = 8; // u16 (CI)
constexpr std::size_t pol_control = 10;    // bits 0-2 polarisation, bits 4-5 Ku/C (CI)
constexpr std::size_t position = 11;       // u16; CI: byte 11 bits 4-7 also longitude bits 8-11
constexpr std::size_t longitude_high_ci = 11;
constexpr std::size_t skew_hor = 13;
constexpr std::size_t skew_vert = 14;
constexpr std::size_t longitude_low = 15;
constexpr unsigned last_was_radio_bit = 0x08;
constexpr unsigned longitude_high_mask = 0xF0; // in byte 4 (AD) or byte 11 (CI)
constexpr unsigned lof_low_mask = 0x07;
constexpr unsigned diseqc_mask_ad = 0x07; // CI: the whole byte
constexpr unsigned v12_bit = 0x01;
constexpr unsigned khz22_bit = 0x02;
constexpr unsigned band_mask = 0x60;
constexpr unsigned band_shift = 5;
constexpr unsigned pol_mask = 0x07;
constexpr unsigned ku_c_mask = 0x30; // CI
constexpr unsigned ku_c_shift = 4;
} // namespace a_satinfo2_field

/// Value that makes a satellite inactive for the filtered analog order when
/// it stands in `a_satinfo` byte 14 or `a_satinfo2` byte 5.
constexpr unsigned inactive_marker = 0x40;
/// Value "add analog" writes into those two bytes.
constexpr unsigned active_marker = 0xD0;

/// `d_sat1`: digital list header (18 bytes).
namespace d_sat1_field {
constexpr std::size_t tv_start = 0;
constexpr std::size_t radio_start = 2;
constexpr std::size_t tv_count = 4;
constexpr std::size_t radio_count = 6;
constexpr std::size_t tp_count = 8;
} // namespace d_sat1_field

/// Analog channel record (16 bytes).
namespace analog_channel {
constexpr std::size_t frequency = 0;  // u16, 0.25 MHz units
constexpr std::size_t audio_left = 2; // bits 0-8 subcarrier index
constexpr std::size_t audio_right = 4;
constexpr std::size_t decoder = 6; // bits 5-7 mode, bits 0-4 LT level
constexpr std::size_t video_flags =
    7; // bit 6 hor, bit 5 Ku, bit 4 27 MHz, bits 2-3 de-emphasis, bits 0-1 level-1
constexpr std::size_t audio_flags = 8; // bit 5 locked, bit 4 fav, bit 3 mono, bits 0-2 bandwidth
constexpr std::size_t name = 9;
constexpr std::size_t name_size = 7;
constexpr unsigned audio_index_mask = 0x01FF;
} // namespace analog_channel

/// Transponder record (12 bytes).
namespace transponder {
constexpr std::size_t symbol_rate = 0; // u16 kS/s
constexpr std::size_t frequency = 5;   // u24 kHz
constexpr std::size_t polarity = 8;    // 0 vertical, else horizontal
constexpr std::size_t fec = 9;
constexpr std::size_t sat_index = 11;
constexpr unsigned free_slot_fec = 0x05;
constexpr unsigned free_slot_owner = 0xFF;
} // namespace transponder

/// Digital channel record (40 bytes).
namespace digital_channel {
constexpr std::size_t tp_index = 0;
constexpr std::size_t service_id = 2;
constexpr std::size_t import_marker = 4; // 0xFFFF in records made by import
constexpr std::size_t name = 6;
constexpr std::size_t name_size = 20;
constexpr std::size_t locked = 26;
constexpr std::size_t fav = 27;
constexpr std::size_t pcr_pid = 28;
constexpr std::size_t teletext_pid = 30;
constexpr std::size_t video_pid = 32;
constexpr std::size_t audio_pid = 34;
constexpr std::size_t sat_index = 38;
constexpr std::size_t scrambled = 39;
} // namespace digital_channel

/// A digital channel's name: its name field up to the first NUL. A record
/// cut short gives what it holds of the field, or nothing.
inline Bytes digital_name(std::string_view record) {
    if (record.size() <= digital_channel::name) return {};
    const std::string_view field = record.substr(digital_channel::name, digital_channel::name_size);
    return Bytes(field.substr(0, field.find('\0')));
}

} // namespace sendolin
