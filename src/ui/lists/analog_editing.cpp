#include "ui/lists/analog_editing.h"

#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"
#include "ui/lists/list_widget_state.h"
#include "model/step_names.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/record_list.h"
#include "model/view_rules.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>

namespace sendolin {

AnalogEditing::AnalogEditing(TForm1& window, ChannelLists& lists) : w_(window), lists_(lists) {}

RecordList* AnalogEditing::widget(int list) const {
    return list == analog_radio ? w_.lst_achr : w_.lst_ach;
}

int AnalogEditing::selected_row(int list) const {
    const RecordList* l = widget(list);
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : -1;
}

bool AnalogEditing::drag_allowed(int list) const {
    return selected_row(list) >= 0;
}

void AnalogEditing::lst_achMouseDown(int list, Qt::MouseButton button) {
    AppState& state = w_.model.state;
    state.current_analog_list = list;
    if (button != Qt::RightButton) return;
    const ChannelMenuCaptions captions = channel_menu_captions(state.language);
    w_.popup_acut->setText(captions.cut);
    w_.popup_acopy->setText(captions.copy);
    w_.popup_apaste->setText(captions.paste);
    w_.popup_adupl->setText(captions.duplicate);
    const AnalogMenuState menu = analog_menu_state(selected_row(list) >= 0, state.analog_clipboard);
    w_.popup_acut->setEnabled(menu.cut);
    w_.popup_acopy->setEnabled(menu.copy);
    w_.popup_apaste->setEnabled(menu.paste);
    w_.popup_adupl->setEnabled(menu.duplicate);
}

bool AnalogEditing::key(int list, const QKeyEvent& event) {
    switch (edit_key_of(event)) {
    case EditKey::del:
        return lst_achKeyDown(list, Qt::Key_Delete);
    case EditKey::ins:
        return lst_achKeyDown(list, Qt::Key_Insert);
    case EditKey::ctrl_c:
        return lst_achKeyPress(list, 3);
    case EditKey::ctrl_d:
        return lst_achKeyPress(list, 4);
    case EditKey::none:
        break;
    }
    return false;
}

bool AnalogEditing::lst_achKeyDown(int list, int key) {
    if (key != Qt::Key_Delete && key != Qt::Key_Insert) return false;
    AppState& state = w_.model.state;
    state.current_analog_list = list;
    if (key == Qt::Key_Delete) {
        if (selected_row(list) >= 0) popup_acutClick();
    } else if (state.analog_clipboard.filled) {
        popup_apasteClick();
    }
    return true;
}

bool AnalogEditing::lst_achKeyPress(int list, char key) {
    if (key != 3 && key != 4) return false;
    w_.model.state.current_analog_list = list;
    if (selected_row(list) < 0) return true;
    if (key == 3)
        popup_acopyClick();
    else
        popup_aduplClick();
    return true;
}

void AnalogEditing::popup_acutClick() {
    w_.history->step(step_name::cut(1), [&] {
        AppState& state = w_.model.state;
        const int list = state.current_analog_list;
        show(analog_cut(w_.model.rx.tables, state.analog_clipboard, state.current_sat, list,
                        selected_row(list)));
    });
}

void AnalogEditing::popup_acopyClick() {
    AppState& state = w_.model.state;
    const int list = state.current_analog_list;
    analog_copy(w_.model.rx.tables, state.analog_clipboard, state.current_sat, list,
                selected_row(list));
}

void AnalogEditing::popup_apasteClick() {
    w_.history->step(step_name::paste(1), [&] {
        AppState& state = w_.model.state;
        const int list = state.current_analog_list;
        if (!state.analog_clipboard.filled) return;
        const AnalogEdit edit = analog_paste(w_.model.rx.tables, state.analog_clipboard,
                                             state.current_sat, list, selected_row(list));
        if (edit.changed) w_.lbl_ach_data->setEnabled(true);
        show(edit);
    });
}

void AnalogEditing::popup_aduplClick() {
    w_.history->step(step_name::duplicate(), [&] {
        AppState& state = w_.model.state;
        const int list = state.current_analog_list;
        show(analog_duplicate(w_.model.rx.tables, state.current_sat, list, selected_row(list)));
    });
}

bool AnalogEditing::lst_achDragOver(const QObject* source) const {
    return source == w_.lst_ach || source == w_.lst_achr;
}

void AnalogEditing::lst_achDragDrop(int target_list, const QObject* source, int drop_row) {
    w_.history->step(step_name::move_channel(), [&] {
        if (!lst_achDragOver(source)) return;
        const int source_list = source == w_.lst_achr ? analog_radio : analog_tv;
        const int from_row = selected_row(source_list);
        if (from_row < 0) return;
        const AnalogEdit edit = analog_move(w_.model.rx.tables, w_.model.state.current_sat,
                                            source_list, from_row, target_list, drop_row);
        show(edit);
    });
}

void AnalogEditing::show(const AnalogEdit& edit) {
    const AppState& state = w_.model.state;
    if (edit.refusal) {
        w_.prompts.message(&w_, text_of(edit.refusal->in(state.language)));
        return;
    }
    if (!edit.changed) return;
    const EditTables& t = w_.model.rx.tables;
    const int slot = state.current_sat;
    const Language l = state.language;
    if (edit.tv_rebuilt) {
        lists_.fill_analog_list(analog_tv);
        if (edit.captions)
            w_.frm_ach->setTitle(
                text_of(analog_tv_caption(analog_list_length(t, slot, analog_tv), l)));
    }
    if (edit.radio_rebuilt) {
        lists_.fill_analog_list(analog_radio);
        if (edit.captions)
            w_.frm_achr->setTitle(
                text_of(analog_radio_caption(analog_list_length(t, slot, analog_radio), l, true)));
    }
    if (edit.row < 0) {
        w_.lbl_ach_data->clear();
        w_.lbl_ach_data->setEnabled(false);
        return;
    }
    widget(edit.list)->setCurrentRow(edit.row);
    lists_.lst_achClick(edit.list);
}

} // namespace sendolin
