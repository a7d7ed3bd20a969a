/*
 * Connects the analog TV and radio lists to the edit session, through a shared popup menu, the
 * keyboard and drag and drop. A press or key first tells the session which list and rows are
 * meant; the edit then runs through p_.lists.edit, with a step name where it is to be one. The
 * list number, analog_tv or analog_radio, tells the handlers which widget they serve.
 */
#include "ui/lists/analog_editing.h"

#include "editing/edit_session.h"

#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_menu.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QKeyEvent>

namespace sendolin {

AnalogEditing::AnalogEditing(AnalogEditingParts parts) : p_(parts) {
    PopupMenu2 = new QMenu(p_.window);
    PopupMenu2->setObjectName("PopupMenu2");
    popup_acut = add_menu_item(*PopupMenu2, "popup_acut", "cut [Del]");
    popup_acopy = add_menu_item(*PopupMenu2, "popup_acopy", "copy [Ctrl c]");
    popup_apaste = add_menu_item(*PopupMenu2, "popup_apaste", "paste [Ins.]");
    popup_adupl = add_menu_item(*PopupMenu2, "popup_adupl", "duplicate [Ctrl d]");
    // The handlers capture this object, so it must stay alive and in place as long as the menu and
    // the lists can call them.
    QObject::connect(popup_acut, &QAction::triggered, PopupMenu2, [this] { popup_acutClick(); });
    QObject::connect(popup_acopy, &QAction::triggered, PopupMenu2, [this] { popup_acopyClick(); });
    QObject::connect(popup_apaste, &QAction::triggered, PopupMenu2,
                     [this] { popup_apasteClick(); });
    QObject::connect(popup_adupl, &QAction::triggered, PopupMenu2, [this] { popup_aduplClick(); });
    connect_list(analog_tv);
    connect_list(analog_radio);
}

// Gives one list its handlers, each bound to the list's number, so both lists share the same code.
void AnalogEditing::connect_list(int list) {
    RecordList* l = widget(list);
    l->popup = PopupMenu2;
    QObject::connect(l, &RecordList::mouse_pressed, l,
                     [this, list](Qt::MouseButton button, Qt::KeyboardModifiers) {
                         lst_achMouseDown(list, button);
                     });
    l->key_handler = [this, list](QKeyEvent* event) { return key(list, *event); };
    l->drag_allowed = [this, list] { return drag_allowed(list); };
    // A menu opened from the keyboard had no press to prepare it.
    l->popup_allowed = [this, list] {
        lst_achMouseDown(list, Qt::RightButton);
        return true;
    };
    l->drop_accepted = [this](QObject* source) { return lst_achDragOver(source); };
    l->dropped = [this, list](QObject* source, int row) { lst_achDragDrop(list, source, row); };
}

// Any number other than analog_radio yields the TV list.
RecordList* AnalogEditing::widget(int list) const {
    return list == analog_radio ? p_.lst_achr : p_.lst_ach;
}

bool AnalogEditing::drag_allowed(int list) const {
    // Asked right after the press, before its click reaches the session.
    const RecordList* l = widget(list);
    const int row = l->currentRow();
    // A current row may be unselected, and such a row is not dragged.
    return row >= 0 && l->item(row)->isSelected();
}

void AnalogEditing::lst_achMouseDown(int list, Qt::MouseButton button) {
    EditSession* session = p_.session.get();
    if (!session) return;
    // Comes before the menu state is read below, so that the menu fits the list and rows just
    // pressed.
    session->press_list(analog_list(list), button == Qt::RightButton,
                        shown_selection(*widget(list)));
    if (button != Qt::RightButton) return;
    // Captions are fetched at each opening, so a changed language shows without rebuilding the
    // menu.
    const ChannelMenuCaptions captions = channel_menu_captions(p_.model.state.language);
    popup_acut->setText(captions.cut);
    popup_acopy->setText(captions.copy);
    popup_apaste->setText(captions.paste);
    popup_adupl->setText(captions.duplicate);
    const AnalogMenuState menu = session->shown_state().analog_menu;
    popup_acut->setEnabled(menu.cut);
    popup_acopy->setEnabled(menu.copy);
    popup_apaste->setEnabled(menu.paste);
    popup_adupl->setEnabled(menu.duplicate);
}

// Translates a key into the handler for it; false means that it is no edit key of this list.
bool AnalogEditing::key(int list, const QKeyEvent& event) {
    switch (edit_key_of(event)) {
    case EditKey::del:
        return lst_achKeyDown(list, Qt::Key_Delete);
    case EditKey::ins:
        return lst_achKeyDown(list, Qt::Key_Insert);
    case EditKey::ctrl_c:
        // 3 and 4 are the control characters of Ctrl+C and Ctrl+D, after the places of C and D in
        // the alphabet.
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
    if (EditSession* session = p_.session.get())
        session->press_list(analog_list(list), false, shown_selection(*widget(list)));
    if (key == Qt::Key_Delete)
        p_.lists.edit(step_name::cut(1), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::del);
        });
    else
        p_.lists.edit(step_name::paste(1), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::ins);
        });
    // The key counts as handled whatever the edit returned.
    return true;
}

bool AnalogEditing::lst_achKeyPress(int list, char key) {
    if (key != 3 && key != 4) return false;
    // As with Delete and Insert, the session must learn the list before the edit runs, because a
    // key can arrive without a mouse press.
    if (EditSession* session = p_.session.get())
        session->press_list(analog_list(list), false, shown_selection(*widget(list)));
    if (key == 3)
        p_.lists.edit(std::nullopt, [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::copy);
        });
    else
        p_.lists.edit(step_name::duplicate(), [&](EditSession& s) {
            return s.channel_key(analog_list(list), ChannelKey::duplicate);
        });
    return true;
}

// The menu handlers name no list: opening the menu has already run lst_achMouseDown, which told
// the session.
void AnalogEditing::popup_acutClick() {
    p_.lists.edit(step_name::cut(1), [](EditSession& s) { return s.cut(); });
}

void AnalogEditing::popup_acopyClick() {
    p_.lists.edit(std::nullopt, [](EditSession& s) { return s.copy(); });
}

void AnalogEditing::popup_apasteClick() {
    p_.lists.edit(step_name::paste(1), [](EditSession& s) { return s.paste(); });
}

void AnalogEditing::popup_aduplClick() {
    p_.lists.edit(step_name::duplicate(), [](EditSession& s) { return s.duplicate(); });
}

// Accepts drags from the two analog lists and no other source, so rows can move within a list or
// between TV and radio.
bool AnalogEditing::lst_achDragOver(const QObject* source) const {
    return source == p_.lst_ach || source == p_.lst_achr;
}

// Moves the current row of the source list to drop_row of the target. Dropping row 2 of the TV
// list on the radio list passes analog_tv, 2, analog_radio and the drop row to the session.
void AnalogEditing::lst_achDragDrop(int target_list, const QObject* source, int drop_row) {
    if (!lst_achDragOver(source)) return;
    const int source_list = source == p_.lst_achr ? analog_radio : analog_tv;
    // The press that started the drag selected the row it carries.
    const RecordList* from = widget(source_list);
    const int row = from->currentRow();
    // Without a selected current row there is nothing to carry, and no step is begun.
    if (row < 0 || !from->item(row)->isSelected()) return;
    p_.lists.edit(step_name::move_channel(), [&](EditSession& s) {
        return s.move_channel(analog_list(source_list), row, analog_list(target_list), drop_row);
    });
}

} // namespace sendolin
