#include "ui/lists/digital_editing.h"

#include "model/lists.h"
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
#include <QKeyEvent>

#include <algorithm>

namespace sendolin {

DigitalEditing::DigitalEditing(TForm1& window, ChannelLists& lists) : w_(window), lists_(lists) {}

RecordList* DigitalEditing::widget(bool radio) const {
    return radio ? w_.lst_dra : w_.lst_dtv;
}

bool DigitalEditing::menu_list(bool& radio) const {
    const std::optional<ListId> list = current_digital(w_.model.state);
    radio = list == ListId::dradio;
    return list.has_value();
}

bool DigitalEditing::drag_allowed(bool radio) const {
    return selected_rows(*widget(radio)).size() == 1;
}

void DigitalEditing::lst_dtvMouseDown(Qt::MouseButton button) {
    mouse_down(false, button);
}
void DigitalEditing::lst_draMouseDown(Qt::MouseButton button) {
    mouse_down(true, button);
}

void DigitalEditing::mouse_down(bool radio, Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    AppState& state = w_.model.state;
    state.current_digital_list = digital_list_number(digital_list(radio));
    const ChannelMenuCaptions captions = channel_menu_captions(state.language);
    const DigitalExtraCaptions extra = digital_extra_captions(state.language);
    w_.popup_dcut->setText(captions.cut);
    w_.popup_dcopy->setText(captions.copy);
    w_.popup_dpaste->setText(captions.paste);
    w_.popup_ddupl->setText(captions.duplicate);
    w_.popup_dselscrambled->setText(extra.select_scrambled);
    w_.popup_fdupl->setText(extra.find_duplicates);
    const int selected = static_cast<int>(selected_rows(*widget(radio)).size());
    const DigitalMenuState menu = digital_menu_state(selected, state.digital_clipboard);
    w_.popup_dcut->setEnabled(menu.cut);
    w_.popup_dcopy->setEnabled(menu.copy);
    w_.popup_dpaste->setEnabled(menu.paste);
    w_.popup_ddupl->setEnabled(menu.duplicate);
    w_.popup_dselscrambled->setEnabled(true);
    w_.popup_fdupl->setEnabled(true);
}

bool DigitalEditing::key(bool radio, const QKeyEvent& event) {
    switch (edit_key_of(event)) {
    case EditKey::del:
        return key_down(radio, Qt::Key_Delete);
    case EditKey::ins:
        return key_down(radio, Qt::Key_Insert);
    case EditKey::ctrl_c:
        return key_press(radio, 3);
    case EditKey::ctrl_d:
        return key_press(radio, 4);
    case EditKey::none:
        break;
    }
    return false;
}

bool DigitalEditing::lst_dtvKeyDown(int key) {
    return key_down(false, key);
}
bool DigitalEditing::lst_draKeyDown(int key) {
    return key_down(true, key);
}
bool DigitalEditing::lst_dtvKeyPress(char key) {
    return key_press(false, key);
}
bool DigitalEditing::lst_draKeyPress(char key) {
    return key_press(true, key);
}

bool DigitalEditing::key_down(bool radio, int key) {
    const RecordList* list = widget(radio);
    if (key == Qt::Key_Delete) {
        if (list->currentRow() >= 0) cut(radio);
        return true;
    }
    if (key == Qt::Key_Insert) {
        if (!w_.model.state.digital_clipboard.empty() && selected_rows(*list).size() == 1)
            paste(radio);
        return true;
    }
    return false;
}

bool DigitalEditing::key_press(bool radio, char key) {
    const RecordList* list = widget(radio);
    if (key == 3) {
        if (list->currentRow() >= 0) copy(radio);
        return true;
    }
    if (key == 4) {
        if (selected_rows(*list).size() == 1) duplicate(radio);
        return true;
    }
    return false;
}

void DigitalEditing::popup_dcutClick() {
    if (bool radio; menu_list(radio)) cut(radio);
}
void DigitalEditing::popup_dcopyClick() {
    if (bool radio; menu_list(radio)) copy(radio);
}
void DigitalEditing::popup_dpasteClick() {
    if (bool radio; menu_list(radio)) paste(radio);
}
void DigitalEditing::popup_dduplClick() {
    if (bool radio; menu_list(radio)) duplicate(radio);
}

void DigitalEditing::cut(bool radio) {
    w_.history->step(step_name::cut(static_cast<int>(selected_rows(*widget(radio)).size())), [&] {
        AppState& state = w_.model.state;
        show(digital_cut(w_.model.rx.tables, state.digital_clipboard, state.current_sat, radio,
                         selected_rows(*widget(radio))));
    });
}

void DigitalEditing::copy(bool radio) {
    AppState& state = w_.model.state;
    digital_copy(w_.model.rx.tables, state.digital_clipboard, state.current_sat, radio,
                 selected_rows(*widget(radio)));
}

void DigitalEditing::paste(bool radio) {
    w_.history->step(
        step_name::paste(static_cast<int>(w_.model.state.digital_clipboard.entries.size())), [&] {
            AppState& state = w_.model.state;
            // Before the current row, or at the top when the list has none.
            const int row = std::max(0, widget(radio)->currentRow());
            show(digital_paste(w_.model.rx.tables, state.digital_clipboard, state.current_sat,
                               radio, row));
        });
}

void DigitalEditing::duplicate(bool radio) {
    w_.history->step(step_name::duplicate(), [&] {
        // The current row, which after a transponder click need not be the selected one.
        const int row = widget(radio)->currentRow();
        show(digital_duplicate(w_.model.rx.tables, w_.model.state.current_sat, radio, row));
    });
}

bool DigitalEditing::lst_dtvDragOver(const QObject* source) const {
    return source == w_.lst_dtv || source == w_.lst_dra;
}
bool DigitalEditing::lst_draDragOver(const QObject* source) const {
    return lst_dtvDragOver(source);
}

void DigitalEditing::lst_draDragDrop(const RecordList* target, const QObject* source,
                                     int drop_row) {
    w_.history->step(step_name::move_channel(), [&] {
        if (!lst_draDragOver(source) || (target != w_.lst_dtv && target != w_.lst_dra)) return;
        const bool from_radio = source == w_.lst_dra;
        const int from_row = widget(from_radio)->currentRow();
        if (from_row < 0) return;
        show(digital_move(w_.model.rx.tables, w_.model.state.current_sat, from_radio, from_row,
                          target == w_.lst_dra, drop_row));
    });
}

void DigitalEditing::show(const DigitalEdit& edit) {
    const AppState& state = w_.model.state;
    if (edit.refusal) {
        w_.prompts.message(&w_, text_of(edit.refusal->in(state.language)));
        return;
    }
    if (!edit.changed) return;
    const ScrollPosition tv_scroll(*w_.lst_dtv);
    const ScrollPosition radio_scroll(*w_.lst_dra);
    const EditTables& t = w_.model.rx.tables;
    const int slot = state.current_sat;
    const Language l = edit.english_captions ? Language::english : state.language;
    if (edit.transponders_rebuilt) {
        lists_.fill_transponder_list();
        w_.lbl_dtr_data->clear();
        w_.lbl_dtr_data->setEnabled(false);
    }
    if (edit.tv_rebuilt) {
        lists_.fill_digital_list(false);
        w_.frm_dch_tv->setTitle(
            text_of(digital_tv_caption(digital_list_length(t, slot, false), l)));
    }
    if (edit.radio_rebuilt) {
        lists_.fill_digital_list(true);
        w_.frm_dch_radio->setTitle(
            text_of(digital_radio_caption(digital_list_length(t, slot, true), l)));
    }
    if (edit.row >= 0) {
        widget(edit.radio)->setCurrentRow(edit.row, QItemSelectionModel::ClearAndSelect);
        if (edit.radio)
            lists_.lst_draClick();
        else
            lists_.lst_dtvClick();
    } else {
        w_.lbl_dch_data->clear();
        w_.lbl_dch_data->setEnabled(false);
    }
    // After the selection, which would scroll the chosen row into view.
    if (edit.tv_rebuilt) tv_scroll.restore(*w_.lst_dtv);
    if (edit.radio_rebuilt) radio_scroll.restore(*w_.lst_dra);
}

void DigitalEditing::popup_dselscrambledClick() {
    bool radio = false;
    if (!menu_list(radio)) return;
    RecordList* list = widget(radio);
    const std::vector<int> rows =
        scrambled_rows(w_.model.rx.tables, w_.model.state.current_sat, radio);
    select_only(*list, rows);
    if (!rows.empty() && rows.front() < list->count())
        list->scrollToItem(list->item(rows.front()), QAbstractItemView::PositionAtTop);
}

void DigitalEditing::popup_fduplClick() {
    bool radio = false;
    if (!menu_list(radio)) return;
    RecordList* list = widget(radio);
    const EditTables& t = w_.model.rx.tables;
    const int slot = w_.model.state.current_sat;
    const Language l = w_.model.state.language;
    const std::vector<std::vector<int>> groups = duplicate_groups(t, slot, radio);
    const QString text = text_of(duplicates_found_text().in(l));
    const QString title = text_of(duplicates_found_title().in(l));
    for (const std::vector<int>& group : groups) {
        select_only(*list, group);
        // The user is asked about rows that may lie outside the visible part.
        list->scrollToItem(list->item(group.front()));
        if (!w_.prompts.ok_cancel(&w_, text, title)) return;
    }
    const std::vector<int> rows =
        rows_after_duplicate_search(groups, digital_list_length(t, slot, radio));
    if (!rows.empty()) select_only(*list, rows);
}

} // namespace sendolin
