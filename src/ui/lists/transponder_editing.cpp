#include "ui/lists/transponder_editing.h"

#include "editing/list_operations.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QGroupBox>

namespace sendolin {

TransponderEditing::TransponderEditing(TForm1& window, ChannelLists& lists)
    : w_(window), lists_(lists) {}

int TransponderEditing::selected_row() const {
    const int row = w_.lst_dtr->currentRow();
    return row >= 0 && w_.lst_dtr->item(row)->isSelected() ? row : -1;
}

void TransponderEditing::lst_dtrMouseDown(Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    const AppState& state = w_.model.state;
    const TransponderMenuCaptions captions = transponder_menu_captions(state.language);
    w_.popup_dtr_new->setText(captions.new_transponder);
    w_.popup_dtr_del->setText(captions.delete_transponder);
    w_.popup_dtr_new->setEnabled(true);
    w_.popup_dtr_del->setEnabled(
        transponder_deletable(w_.model.rx.tables, state.current_sat, selected_row()));
}

void TransponderEditing::popup_dtr_newClick() {
    w_.history->step(step_name::new_transponder(), [&] {
        EditTables& t = w_.model.rx.tables;
        const int slot = w_.model.state.current_sat;
        if (const auto refusal = transponder_new(t, slot)) {
            w_.prompts.message(&w_, text_of(refusal->in(w_.model.state.language)));
            return;
        }
        w_.lst_dtr->addItem(text_of(transponder_row_text(t.d_tp[slot][t.tp_count(slot) - 1])));
    });
}

void TransponderEditing::popup_dtr_delClick() {
    w_.history->step(step_name::delete_transponder(), [&] {
        EditTables& t = w_.model.rx.tables;
        const int slot = w_.model.state.current_sat;
        if (!transponder_delete(t, slot, selected_row())) return;
        const ScrollPosition scroll(*w_.lst_dtr);
        w_.lst_dtr->clear();
        for (const std::string& row : transponder_rows_after_deletion(t, slot))
            w_.lst_dtr->addItem(text_of(row));
        scroll.restore(*w_.lst_dtr);
    });
}

void TransponderEditing::popup_delallchClick() {
    w_.history->step(step_name::delete_all_channels(), [&] {
        AppState& state = w_.model.state;
        EditTables& t = w_.model.rx.tables;
        const Language l = state.language;
        if (state.sat_view == SatView::digital) {
            delete_all_digital(t, state.current_sat);
            // The rows follow the tables, which now hold none.
            lists_.fill_transponder_list();
            lists_.fill_digital_list(false);
            lists_.fill_digital_list(true);
            w_.frm_dch_tv->setTitle(text_of(digital_tv_caption(0, l)));
            w_.frm_dch_radio->setTitle(text_of(digital_radio_caption(0, l)));
            for (PanelText* panel : {w_.lbl_dch_data, w_.lbl_dtr_data}) {
                panel->clear();
                panel->setEnabled(false);
            }
        } else if (state.sat_view == SatView::analog) {
            delete_all_analog(t, state.current_sat);
            lists_.fill_analog_lists();
            w_.frm_ach->setTitle(text_of(analog_tv_caption(0, l)));
            w_.frm_achr->setTitle(text_of(analog_radio_caption(0, l, true)));
            w_.lbl_ach_data->clear();
            w_.lbl_ach_data->setEnabled(false);
        }
    });
}

} // namespace sendolin
