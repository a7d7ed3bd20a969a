/*
 * Gives the digital TV and radio lists their shared popup menu, editing keys and drag and drop.
 * Menu items, keys and drops end in `ChannelLists::edit`, which runs the change on the session,
 * under a history step where one is named, and redraws the lists. A right press first reports the
 * widget's selection to the session, then takes the menu's enabled items from it. Selecting
 * scrambled channels and finding duplicates call the session directly and show the selections
 * themselves.
 */
#include "ui/lists/digital_editing.h"

#include "editing/edit_session.h"

#include "model/lists.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_menu.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

namespace sendolin {

DigitalEditing::DigitalEditing(DigitalEditingParts parts) : p_(parts) {
    // The window is the menu's parent and deletes it. The English captions below are placeholders
    // until `mouse_down` sets those of the current language.
    PopupMenu3 = new QMenu(p_.window);
    PopupMenu3->setObjectName("PopupMenu3");
    popup_dcut = add_menu_item(*PopupMenu3, "popup_dcut", "cut [Del]");
    popup_dcopy = add_menu_item(*PopupMenu3, "popup_dcopy", "copy [Ctrl c]");
    popup_dpaste = add_menu_item(*PopupMenu3, "popup_dpaste", "paste [Ins.]");
    popup_ddupl = add_menu_item(*PopupMenu3, "popup_ddupl", "duplicate [Ctrl d]");
    PopupMenu3->addSeparator()->setObjectName("qq");
    popup_dselscrambled = add_menu_item(*PopupMenu3, "popup_dselscrambled", "select all scrambled");
    popup_fdupl = add_menu_item(*PopupMenu3, "popup_fdupl", "find duplicates");
    const std::pair<QAction*, void (DigitalEditing::*)()> handlers[] = {
        {popup_dcut, &DigitalEditing::popup_dcutClick},
        {popup_dcopy, &DigitalEditing::popup_dcopyClick},
        {popup_dpaste, &DigitalEditing::popup_dpasteClick},
        {popup_ddupl, &DigitalEditing::popup_dduplClick},
        {popup_dselscrambled, &DigitalEditing::popup_dselscrambledClick},
        {popup_fdupl, &DigitalEditing::popup_fduplClick}};
    // The member pointer is copied into the lambda by `handler = handler`, since a structured
    // binding cannot be captured by plain name before C++20 and the table is gone once the
    // constructor ends.
    for (const auto& [item, handler] : handlers)
        QObject::connect(item, &QAction::triggered, PopupMenu3,
                         [this, handler = handler] { (this->*handler)(); });
    connect_list(false);
    connect_list(true);
}

// The hooks capture `radio`, so one set of handlers serves both lists. Drops are accepted from
// either list, which lets a channel be dragged from TV to radio and back.
void DigitalEditing::connect_list(bool radio) {
    RecordList* l = widget(radio);
    l->popup = PopupMenu3;
    QObject::connect(l, &RecordList::mouse_pressed, l,
                     [this, radio](Qt::MouseButton button, Qt::KeyboardModifiers) {
                         mouse_down(radio, button);
                     });
    l->drop_accepted = [this](QObject* source) { return lst_dtvDragOver(source); };
    l->key_handler = [this, radio](QKeyEvent* event) { return key(radio, *event); };
    l->drag_allowed = [this, radio] { return drag_allowed(radio); };
    // A menu opened from the keyboard had no press to prepare it.
    l->popup_allowed = [this, radio] {
        mouse_down(radio, Qt::RightButton);
        return true;
    };
    // `l` is the list dropped on, while `source` is the one the drag came from; they may be the
    // same.
    l->dropped = [this, l](QObject* source, int row) { lst_draDragDrop(l, source, row); };
}

RecordList* DigitalEditing::widget(bool radio) const {
    return radio ? p_.lst_dra : p_.lst_dtv;
}

bool DigitalEditing::drag_allowed(bool radio) const {
    // Asked right after the press, before its click reaches the session.
    return selected_rows(*widget(radio)).size() == 1;
}

void DigitalEditing::lst_dtvMouseDown(Qt::MouseButton button) {
    mouse_down(false, button);
}
void DigitalEditing::lst_draMouseDown(Qt::MouseButton button) {
    mouse_down(true, button);
}

void DigitalEditing::mouse_down(bool radio, Qt::MouseButton button) {
    EditSession* session = p_.session.get();
    // Other buttons need no menu. Without a session the items keep their last captions and state.
    if (button != Qt::RightButton || !session) return;
    // Must come before `shown_state()` below, as the session has to know the selection for which
    // the menu is asked. The second argument is true here, where an ordinary click in
    // `ChannelLists` passes false.
    session->press_list(digital_list(radio), true, shown_selection(*widget(radio)));
    const Language l = p_.model.state.language;
    const ChannelMenuCaptions captions = channel_menu_captions(l);
    const DigitalExtraCaptions extra = digital_extra_captions(l);
    popup_dcut->setText(captions.cut);
    popup_dcopy->setText(captions.copy);
    popup_dpaste->setText(captions.paste);
    popup_ddupl->setText(captions.duplicate);
    popup_dselscrambled->setText(extra.select_scrambled);
    popup_fdupl->setText(extra.find_duplicates);
    const DigitalMenuState menu = session->shown_state().digital_menu;
    popup_dcut->setEnabled(menu.cut);
    popup_dcopy->setEnabled(menu.copy);
    popup_dpaste->setEnabled(menu.paste);
    popup_ddupl->setEnabled(menu.duplicate);
    // These two work on the whole list and do not depend on a selection.
    popup_dselscrambled->setEnabled(true);
    popup_fdupl->setEnabled(true);
}

// Del and Ins go on as Qt key codes, the Ctrl keys as control characters: C is 67 and 67 - 64 = 3,
// D is 68 and gives 4. False leaves any other key to the list.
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
    if (key != Qt::Key_Delete && key != Qt::Key_Insert) return false;
    const ChannelKey which = key == Qt::Key_Delete ? ChannelKey::del : ChannelKey::ins;
    // The step is built before the edit runs, so its count is that of the rows about to be cut.
    // The key names its list explicitly, unlike the menu handlers, whose session calls take no
    // list.
    p_.lists.edit(which == ChannelKey::del ? cut_step(radio) : paste_step(),
                  [&](EditSession& s) { return s.channel_key(digital_list(radio), which); });
    // The key counts as handled even if the session refused the edit or there is none.
    return true;
}

bool DigitalEditing::key_press(bool radio, char key) {
    if (key != 3 && key != 4) return false;
    const ChannelKey which = key == 3 ? ChannelKey::copy : ChannelKey::duplicate;
    // A copy gets no step in the history. The optional is spelled out because `std::nullopt` and
    // `Message` have no common type for the conditional.
    p_.lists.edit(which == ChannelKey::copy ? std::nullopt
                                            : std::optional<Message>(step_name::duplicate()),
                  [&](EditSession& s) { return s.channel_key(digital_list(radio), which); });
    return true;
}

// Counts the rows the session holds as selected, not those of the widget: three selected rows give
// `cut(3)`, no session gives `cut(0)`.
Message DigitalEditing::cut_step(bool radio) const {
    const EditSession* session = p_.session.get();
    const int rows =
        session ? static_cast<int>(session->selection(digital_list(radio)).selected.size()) : 0;
    return step_name::cut(rows);
}

// The number of clipboard entries is read when the step is made, before the paste runs.
Message DigitalEditing::paste_step() const {
    return step_name::paste(static_cast<int>(p_.model.state.digital_clipboard.entries.size()));
}

std::optional<ListId> DigitalEditing::menu_list() const {
    return current_digital(p_.model.state);
}

void DigitalEditing::popup_dcutClick() {
    // `list` is used for the step's row count alone; `cut()` takes no list. Comparing the optional
    // with `dradio` is true just when it holds that value.
    if (const auto list = menu_list())
        p_.lists.edit(cut_step(list == ListId::dradio), [](EditSession& s) { return s.cut(); });
}
void DigitalEditing::popup_dcopyClick() {
    p_.lists.edit(std::nullopt, [](EditSession& s) { return s.copy(); });
}
void DigitalEditing::popup_dpasteClick() {
    p_.lists.edit(paste_step(), [](EditSession& s) { return s.paste(); });
}
void DigitalEditing::popup_dduplClick() {
    p_.lists.edit(step_name::duplicate(), [](EditSession& s) { return s.duplicate(); });
}

bool DigitalEditing::lst_dtvDragOver(const QObject* source) const {
    return source == p_.lst_dtv || source == p_.lst_dra;
}
bool DigitalEditing::lst_draDragOver(const QObject* source) const {
    return lst_dtvDragOver(source);
}

void DigitalEditing::lst_draDragDrop(const RecordList* target, const QObject* source,
                                     int drop_row) {
    // Both ends must be one of the two digital lists; a drop from or onto anything else is
    // ignored.
    if (!lst_draDragOver(source) || (target != p_.lst_dtv && target != p_.lst_dra)) return;
    const bool from_radio = source == p_.lst_dra;
    // The press that started the drag made the row it carries current.
    const int row = widget(from_radio)->currentRow();
    // The row is -1 when the source list has no current row, and then there is no channel to move.
    if (row < 0) return;
    // The source list, its row and the target list go to the session in one call, so a move
    // between TV and radio takes a single step.
    p_.lists.edit(step_name::move_channel(), [&](EditSession& s) {
        return s.move_channel(digital_list(from_radio), row, digital_list(target == p_.lst_dra),
                              drop_row);
    });
}

void DigitalEditing::popup_dselscrambledClick() {
    EditSession* session = p_.session.get();
    const std::optional<ListId> list = menu_list();
    // The order matters: `select_scrambled` changes the session, and it runs only once a session
    // and a list are known. A true result ends the command with nothing redrawn.
    if (!session || !list || session->select_scrambled()) return;
    p_.lists.show_selections();
    RecordList* l = widget(*list == ListId::dradio);
    const std::vector<int>& rows = session->selection(*list).selected;
    // The lists are redrawn first, so that the row numbers fit the widget. The check keeps
    // `item()` from returning null for a row past the end, and an empty selection leaves the
    // scroll position alone.
    if (!rows.empty() && rows.front() < l->count())
        l->scrollToItem(l->item(rows.front()), QAbstractItemView::PositionAtTop);
}

void DigitalEditing::popup_fduplClick() {
    EditSession* session = p_.session.get();
    const std::optional<ListId> list = menu_list();
    if (!session || !list) return;
    RecordList* shown = widget(*list == ListId::dradio);
    const Language l = p_.model.state.language;
    const QString text = text_of(duplicates_found_text().in(l));
    const QString title = text_of(duplicates_found_title().in(l));
    // The session calls back with a group of rows, and the answer to the question is returned to
    // it. The selections are drawn before the prompt so that the user sees what is asked about.
    // `group` must not be empty, since its first row is scrolled to.
    session->find_duplicates([&](const std::vector<int>& group) {
        p_.lists.show_selections();
        // The user is asked about rows that may lie outside the visible part.
        shown->scrollToItem(shown->item(group.front()));
        return p_.prompts.ok_cancel(p_.window, text, title);
    });
    // Drawn once more after the search, because the selection the session ends with may differ
    // from the last one shown in the callback, and the callback may not have run.
    p_.lists.show_selections();
}

} // namespace sendolin
