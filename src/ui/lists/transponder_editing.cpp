/*
 * Puts creating and deleting transponders behind the context menu of the transponder list. A right
 * press, or a menu request from the keyboard, reports the selection to the session and then sets
 * captions and enabled states. The chosen item runs as a history step, which asks the session for
 * the change and refreshes the lists if it was made. Each handler reads the session pointer
 * afresh, because a load replaces the session.
 */
#include "ui/lists/transponder_editing.h"

#include "editing/edit_session.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_menu.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

namespace sendolin {

// The handlers capture this, so the object has to stay at its address for as long as the menu and
// the list can call them.
TransponderEditing::TransponderEditing(TransponderEditingParts parts) : p_(parts) {
    PopupMenu4 = new QMenu(p_.window);
    PopupMenu4->setObjectName("PopupMenu4");
    popup_dtr_new = add_menu_item(*PopupMenu4, "popup_dtr_new", "new");
    popup_dtr_del = add_menu_item(*PopupMenu4, "popup_dtr_del", "del");
    QObject::connect(popup_dtr_new, &QAction::triggered, PopupMenu4,
                     [this] { popup_dtr_newClick(); });
    QObject::connect(popup_dtr_del, &QAction::triggered, PopupMenu4,
                     [this] { popup_dtr_delClick(); });
    RecordList* list = p_.lst_dtr;
    list->popup = PopupMenu4;
    QObject::connect(
        list, &RecordList::mouse_pressed, list,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers) { lst_dtrMouseDown(button); });
    // A menu opened from the keyboard had no press to prepare it.
    list->popup_allowed = [this] {
        lst_dtrMouseDown(Qt::RightButton);
        // Returned in every case: with no session the menu still opens, keeping the captions and
        // states it had.
        return true;
    };
}

void TransponderEditing::lst_dtrMouseDown(Qt::MouseButton button) {
    EditSession* session = p_.session.get();
    if (button != Qt::RightButton || !session) return;
    // Comes before shown_state() is read below, so that "del" is judged after this press and not
    // by an earlier one.
    session->press_list(ListId::tp, true, shown_selection(*p_.lst_dtr));
    const TransponderMenuCaptions captions = transponder_menu_captions(p_.model.state.language);
    popup_dtr_new->setText(captions.new_transponder);
    popup_dtr_del->setText(captions.delete_transponder);
    popup_dtr_new->setEnabled(true);
    popup_dtr_del->setEnabled(session->shown_state().transponder_delete);
}

void TransponderEditing::popup_dtr_newClick() {
    p_.history.session_step(step_name::new_transponder(), [&] {
        EditSession* session = p_.session.get();
        if (!session) return;
        // A set result is the refusal: its text is shown in the current language and the lists
        // stay as they are.
        if (const auto refused = session->new_transponder()) {
            p_.prompts.message(p_.window, text_of(refused->in(p_.model.state.language)));
            return;
        }
        p_.lists.show_edit();
    });
}

void TransponderEditing::popup_dtr_delClick() {
    p_.history.session_step(step_name::delete_transponder(), [&] {
        EditSession* session = p_.session.get();
        // A set result ends the step without a message or a refresh, unlike in
        // popup_dtr_newClick().
        if (!session || session->delete_transponder()) return;
        p_.lists.show_edit(true);
    });
}

} // namespace sendolin
