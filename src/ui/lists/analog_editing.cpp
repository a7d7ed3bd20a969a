#include "ui/lists/analog_editing.h"

#include "editing/edit_session.h"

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

namespace sendolin {

AnalogEditing::AnalogEditing(TForm1& window, ChannelLists& lists) : w_(window), lists_(lists) {}

RecordList* AnalogEditing::widget(int list) const {
    return list == analog_radio ? w_.lst_achr : w_.lst_ach;
}

bool AnalogEditing::drag_allowed(int list) const {
    // Asked right after the press, before its click reaches the session.
    const RecordList* l = widget(list);
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected();
}

void AnalogEditing::lst_achMouseDown(int list, Qt::MouseButton button) {
    EditSession* session = w_.session.get();
    if (!session) return;
    session->press_list(analog_list(list), button == Qt::RightButton,
                        shown_selection(*widget(list)));
    if (button != Qt::RightButton) return;
    const ChannelMenuCaptions captions = channel_menu_captions(w_.model.state.language);
    w_.popup_acut->setText(captions.cut);
    w_.popup_acopy->setText(captions.copy);
    w_.popup_apaste->setText(captions.paste);
    w_.popup_adupl->setText(captions.duplicate);
    const AnalogMenuState menu = session->shown_state().analog_menu;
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
    // The key makes its list the current one before the step begins.
    if (EditSession* session = w_.session.get())
        session->press_list(analog_list(list), false, shown_selection(*widget(list)));
    if (key == Qt::Key_Delete)
        lists_.edit(step_name::cut(1), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::del);
        });
    else
        lists_.edit(step_name::paste(1), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::ins);
        });
    return true;
}

bool AnalogEditing::lst_achKeyPress(int list, char key) {
    if (key != 3 && key != 4) return false;
    if (EditSession* session = w_.session.get())
        session->press_list(analog_list(list), false, shown_selection(*widget(list)));
    if (key == 3)
        lists_.edit(std::nullopt, [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::copy);
        });
    else
        lists_.edit(step_name::duplicate(), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::duplicate);
        });
    return true;
}

void AnalogEditing::popup_acutClick() {
    lists_.edit(step_name::cut(1), [](EditSession& s) { return s.cut(); });
}

void AnalogEditing::popup_acopyClick() {
    lists_.edit(std::nullopt, [](EditSession& s) { return s.copy(); });
}

void AnalogEditing::popup_apasteClick() {
    lists_.edit(step_name::paste(1), [](EditSession& s) { return s.paste(); });
}

void AnalogEditing::popup_aduplClick() {
    lists_.edit(step_name::duplicate(), [](EditSession& s) { return s.duplicate(); });
}

bool AnalogEditing::lst_achDragOver(const QObject* source) const {
    return source == w_.lst_ach || source == w_.lst_achr;
}

void AnalogEditing::lst_achDragDrop(int target_list, const QObject* source, int drop_row) {
    if (!lst_achDragOver(source)) return;
    const int source_list = source == w_.lst_achr ? analog_radio : analog_tv;
    // The press that started the drag selected the row it carries.
    const RecordList* from = widget(source_list);
    const int row = from->currentRow();
    if (row < 0 || !from->item(row)->isSelected()) return;
    lists_.edit(step_name::move_channel(), [&](EditSession& s) {
        return s.move_channel(analog_list(source_list), row, analog_list(target_list), drop_row);
    });
}

} // namespace sendolin
