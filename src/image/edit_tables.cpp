#include "image/edit_tables.h"

#include "image/codecs.h"
#include "image/records.h"

#include <algorithm>

namespace sendolin {

EditTables::EditTables()
    : a_satdisp(layout::order_size, '\xFF'), a_satdisp2(layout::order_size, '\xFF'),
      d_satdisp(layout::order_size, '\xFF') {
    for (int s = 0; s < layout::satellite_slots; ++s) {
        a_satinfo[s] = Bytes(layout::sat_record_size, '\0');
        a_satinfo2[s] = Bytes(layout::sat_record_size, '\0');
        d_sat1[s] = Bytes(layout::d_sat1_size, '\0');
        for (auto& list : a_ch)
            list[s].resize(capacity::analog_list);
        d_tp[s].resize(capacity::transponders);
        d_ch[s].resize(capacity::digital_channels);
    }
}

Record& radio_channel(EditTables& t, int s, int k) {
    return t.d_ch[s][static_cast<std::size_t>(digital_element(k, true))];
}
const Record& radio_channel(const EditTables& t, int s, int k) {
    return t.d_ch[s][static_cast<std::size_t>(digital_element(k, true))];
}

int digital_list_length(const EditTables& t, int s, bool radio) {
    if (!layout::valid_slot(s)) return 0;
    const int count = radio ? t.radio_count(s) : t.tv_count(s);
    const int room = static_cast<int>(t.d_ch[s].size()) - digital_element(0, radio);
    return std::max(0, std::min({count, capacity::digital_list, room}));
}

int analog_list_length(const EditTables& t, int s, int list) {
    if (!layout::valid_slot(s)) return 0;
    const int l = list == analog_radio ? analog_radio : analog_tv;
    const int room = static_cast<int>(t.a_ch[l][s].size());
    return std::max(0, std::min({t.a_chnumber[l][s], capacity::analog_list, room}));
}

namespace {

/// Calls `each(k)` for every row of the TV or radio list of `slot` on
/// transponder row `tp_row`.
template <class Each>
void each_on_transponder(const EditTables& t, int slot, int tp_row, bool radio, Each each) {
    if (!layout::valid_slot(slot)) return;
    const int n = digital_list_length(t, slot, radio);
    for (int k = 0; k < n; ++k) {
        const Record& record = t.d_ch[slot][static_cast<std::size_t>(digital_element(k, radio))];
        if (record.size() >= digital_channel::tp_index + 2 &&
            static_cast<int>(rec_word(record, digital_channel::tp_index)) == tp_row)
            each(k);
    }
}

} // namespace

std::vector<int> rows_on_transponder(const EditTables& t, int slot, int tp_row, bool radio) {
    std::vector<int> rows;
    each_on_transponder(t, slot, tp_row, radio, [&](int k) { rows.push_back(k); });
    return rows;
}

int count_on_transponder(const EditTables& t, int slot, int tp_row, bool radio) {
    int count = 0;
    each_on_transponder(t, slot, tp_row, radio, [&](int) { ++count; });
    return count;
}

const Record& invalid_analog_record() {
    // One instance: a load assigns it to every missing entry.
    static const Record record(Bytes(8, ' ') + Bytes(1, '\0') + "invalid");
    return record;
}

bool in_order(const Bytes& order, int slot) {
    return slot >= 0 && slot <= 0xFF && find_byte(order, static_cast<std::uint8_t>(slot)) != 0;
}

Bytes derive_a_satdisp2(const EditTables& tables) {
    Bytes filtered;
    for (std::size_t i = 0; i < layout::order_size && i < tables.a_satdisp.size(); ++i) {
        const unsigned s = byte_at(tables.a_satdisp, i);
        if (s >= layout::satellite_slots) continue;
        if (byte_at(tables.a_satinfo[s], a_satinfo_field::band_control) == inactive_marker)
            continue;
        if (byte_at(tables.a_satinfo2[s], a_satinfo2_field::switching) == inactive_marker) continue;
        filtered += static_cast<char>(s);
    }
    filtered.resize(layout::order_size, '\xFF');
    return filtered;
}

} // namespace sendolin
