/*
 * Brings a channel row into view by replaying the user's clicks, reading the model between them to
 * see whether each one took effect.
 */
#include "ui/lists/list_jump.h"

#include "model/app_state.h"
#include "model/view_rules.h"
#include "ui/lists/record_list.h"

#include <QAbstractButton>

namespace sendolin {

bool jump_to_row(const ListJumpControls& c, const Model& model, int slot, ListId list, int row) {
    const SatView view = is_analog(list) ? SatView::analog : SatView::digital;
    if (view == SatView::analog && model.rx.ci_flag) return false;
    if (model.state.sat_view != view)
        (view == SatView::analog ? c.cmd_analogsat : c.cmd_digitalsat)->click();
    const AppState& state = model.state;
    // click() runs its handlers before it returns, so the state read here already holds the new
    // view, or the old one if the switch was refused.
    const int sat_row = row_of_slot(model.rx, state.sat_view, state.receiver_type, slot);
    if (state.sat_view != view || sat_row < 0) return false;
    c.lst_asat->setCurrentRow(sat_row);
    c.lst_asat->scrollToItem(c.lst_asat->item(sat_row));
    emit c.lst_asat->user_clicked();
    RecordList* target = c.lists[static_cast<int>(list)];
    // Counted after the satellite's click, so that the test sees the rows the list holds by then.
    if (row < 0 || row >= target->count()) return false;
    emit target->mouse_pressed(Qt::LeftButton, {});
    target->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    target->scrollToItem(target->item(row));
    emit target->user_clicked();
    return true;
}

} // namespace sendolin
