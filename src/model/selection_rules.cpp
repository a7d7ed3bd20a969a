/*
 * Links a clicked digital channel to its transponder and records the choice. digital_channel_click
 * makes the clicked list current, has a CI image store the current row, and only then looks up the
 * transponder through transponder_row_of, with -1 standing for no row.
 */
#include "model/selection_rules.h"

#include "image/codecs.h"
#include "image/records.h"

namespace sendolin {

int transponder_row_of(const EditTables& t, int slot, int element) {
    if (!layout::valid_slot(slot) || element < 0 ||
        element >= static_cast<int>(t.d_ch[slot].size()))
        return -1;
    const Record& record = t.d_ch[slot][element];
    if (record.size() < 2) return -1;
    const int row = static_cast<int>(rec_word(record, digital_channel::tp_index));
    return row < t.tp_count(slot) ? row : -1;
}

DigitalClickShown digital_channel_click(Model& model, bool radio, const std::vector<int>& rows,
                                        int current_row, int transponder_rows) {
    AppState& state = model.state;
    EditTables& t = model.rx.tables;
    const int slot = state.current_sat;
    state.current_digital_list = radio ? current_digital_radio : current_digital_tv;
    // Stands before the selection test below, so the current row is stored even when several or no
    // rows are selected.
    if (model.rx.ci_flag) remember_digital_selection(t, slot, current_row, radio);
    DigitalClickShown shown;
    if (rows.size() != 1) return shown;
    shown.one_channel = true;
    const int tp = transponder_row_of(t, slot, digital_element(rows.front(), radio));
    // A row valid in the table may still lie past the rows shown.
    if (tp >= 0 && tp < transponder_rows) shown.transponder_row = tp;
    return shown;
}

void remember_digital_selection(EditTables& t, int slot, int row, bool radio) {
    if (!layout::valid_slot(slot) || row < 0) return;
    Bytes& info = t.a_satinfo2[slot];
    // A short record is left untouched rather than partly written.
    if (info.size() < layout::sat_record_size) return;
    put_word(info, a_satinfo2_field::last_channel, row);
    unsigned switching = byte_at(info, a_satinfo2_field::switching);
    if (radio) {
        switching |= a_satinfo2_field::last_was_radio_bit;
    } else {
        // Only a TV row goes here, so a radio choice keeps the last TV channel.
        put_word(info, a_satinfo2_field::last_tv_channel, row);
        switching &= ~a_satinfo2_field::last_was_radio_bit;
    }
    set_byte(info, a_satinfo2_field::switching, switching);
}

} // namespace sendolin
