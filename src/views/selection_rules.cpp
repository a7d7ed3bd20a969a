#include "views/selection_rules.h"

#include "image/codecs.h"
#include "image/records.h"

#include <algorithm>

namespace sendolin {

namespace {

int list_length(const EditTables& t, int slot, bool radio) {
    const int count = radio ? t.radio_count(slot) : t.tv_count(slot);
    const int room = static_cast<int>(t.d_ch[slot].size()) - (radio ? capacity::radio_offset : 0);
    return std::max(0, std::min({count, capacity::digital_list, room}));
}

} // namespace

std::vector<int> rows_on_transponder(const EditTables& t, int slot, int tp_row, bool radio) {
    std::vector<int> rows;
    if (slot < 0 || slot >= layout::satellite_slots) return rows;
    const int offset = radio ? capacity::radio_offset : 0;
    const int n = list_length(t, slot, radio);
    for (int k = 0; k < n; ++k) {
        const Bytes& record = t.d_ch[slot][offset + k];
        if (record.size() >= 2 &&
            static_cast<int>(rec_word(record, digital_channel::tp_index)) == tp_row)
            rows.push_back(k);
    }
    return rows;
}

int transponder_row_of(const EditTables& t, int slot, int element) {
    if (slot < 0 || slot >= layout::satellite_slots || element < 0 ||
        element >= static_cast<int>(t.d_ch[slot].size()))
        return -1;
    const Bytes& record = t.d_ch[slot][element];
    if (record.size() < 2) return -1;
    const int row = static_cast<int>(rec_word(record, digital_channel::tp_index));
    return row < t.tp_count(slot) ? row : -1;
}

void remember_digital_selection(EditTables& t, int slot, int row, bool radio) {
    if (slot < 0 || slot >= layout::satellite_slots || row < 0) return;
    Bytes& info = t.a_satinfo2[slot];
    if (info.size() < layout::sat_record_size) return;
    put_word(info, a_satinfo2_field::last_channel, row);
    unsigned switching = byte_at(info, a_satinfo2_field::switching);
    if (radio) {
        switching |= a_satinfo2_field::last_was_radio_bit;
    } else {
        put_word(info, a_satinfo2_field::last_tv_channel, row);
        switching &= ~a_satinfo2_field::last_was_radio_bit;
    }
    set_byte(info, a_satinfo2_field::switching, switching);
}

} // namespace sendolin
