#include "ui/lists/transponder_editing.h"

#include "editing/edit_session.h"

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
        EditSession* session = w_.session.get();
        if (!session || session->delete_all_channels()) return;
        lists_.show_session_lists();
    });
}

} // namespace sendolin
