#pragma once

#include "image/bytes.h"
#include "image/codecs.h"
#include "image/layout.h"
#include "image/record.h"
#include "image/records.h"

#include <array>
#include <vector>

namespace sendolin {

/// Capacities of the edit tables.
namespace capacity {
constexpr int analog_list = 600;       // elements of one analog list in `a_ch`
constexpr int analog_list_saved = 255; // the image stores an analog count in one byte
constexpr int transponders = 255;      // `d_tp` elements per slot (`tp_count` is one byte)
constexpr int digital_list = 600;      // TV or radio channels per slot
constexpr int radio_offset = 600;      // `d_ch[s][600 + k]` is radio channel k
constexpr int digital_channels = 1200;
} // namespace capacity

constexpr int analog_tv = 0;
constexpr int analog_radio = 1;

/// The records of one list of one slot, its capacity long.
using ListRecords = std::vector<Record>;

/// The edit tables: raw fixed-width records per satellite slot. They are
/// sized once and live for the whole run; a load overwrites them. Elements
/// past a list's length are not meaningful.
struct EditTables {
    using PerSlot = std::array<Bytes, layout::satellite_slots>;

    PerSlot a_satname;
    PerSlot a_satinfo;  // 16 bytes
    PerSlot a_satinfo2; // 16 bytes
    PerSlot d_sat1;     // 18 bytes
    std::array<std::array<int, layout::satellite_slots>, 2> a_chnumber{};

    /// `a_ch[list][s][k]`, list 0 = analog TV, 1 = analog radio.
    std::array<std::array<ListRecords, layout::satellite_slots>, 2> a_ch;
    /// `d_tp[s][t]` for t < `tp_count(s)`.
    std::array<ListRecords, layout::satellite_slots> d_tp;
    /// `d_ch[s][k]`: k < 600 the TV list, 600 + j radio channel j.
    std::array<ListRecords, layout::satellite_slots> d_ch;

    Bytes a_satdisp;  // 50 slot numbers, 0xFF for empty entries
    Bytes a_satdisp2; // derived from `a_satdisp`, never stored
    Bytes d_satdisp;

    EditTables();

    // The counts inline: a load and a save read them for every slot and list.
    int tp_count(int s) const { return byte_at(d_sat1[s], d_sat1_field::tp_count); }
    void set_tp_count(int s, int n) {
        set_byte(d_sat1[s], d_sat1_field::tp_count, static_cast<unsigned>(n));
    }
    // Digital, `d_sat1` bytes 4-5 and 6-7.
    int tv_count(int s) const {
        return static_cast<int>(rec_word(d_sat1[s], d_sat1_field::tv_count));
    }
    int radio_count(int s) const {
        return static_cast<int>(rec_word(d_sat1[s], d_sat1_field::radio_count));
    }
    void set_tv_count(int s, int n) { put_word(d_sat1[s], d_sat1_field::tv_count, n); }
    void set_radio_count(int s, int n) { put_word(d_sat1[s], d_sat1_field::radio_count, n); }
};

/// The receiver image with its variant flag and the edit tables decoded
/// from it.
struct Receiver {
    Bytes image = Bytes(layout::image_buffer_size, '\0');
    bool ci_flag = false;
    EditTables tables;
};

/// The element of `d_ch[s]` that holds row `k` of the TV (`radio` false) or
/// radio list.
constexpr int digital_element(int k, bool radio) {
    return (radio ? capacity::radio_offset : 0) + k;
}
/// Radio channel `k` of slot `s`.
Record& radio_channel(EditTables& t, int s, int k);
const Record& radio_channel(const EditTables& t, int s, int k);

/// Rows the TV or radio list of `s` shows: its count, cut to the list's
/// capacity; 0 for a slot out of range.
int digital_list_length(const EditTables& t, int s, bool radio);
/// Rows analog list `list` (`analog_tv`, `analog_radio`) of `s` shows, the
/// same way.
int analog_list_length(const EditTables& t, int s, int list);

/// Rows (0-based) of the TV (`radio` false) or radio list of `slot` whose
/// channels use transponder row `tp_row`.
std::vector<int> rows_on_transponder(const EditTables& t, int slot, int tp_row, bool radio);
/// How many rows `rows_on_transponder` would give, without making them.
int count_on_transponder(const EditTables& t, int slot, int tp_row, bool radio);

/// The placeholder record that stands in for an analog index entry 0xFFFF.
const Record& invalid_analog_record();

/// Derives the filtered analog order from `a_satdisp`: slots marked inactive
/// by 0x40 in `a_satinfo` byte 14 or `a_satinfo2` byte 5 are left out.
Bytes derive_a_satdisp2(const EditTables& tables);

/// True when `slot` occurs in the display order.
bool in_order(const Bytes& order, int slot);

} // namespace sendolin
