#include "ui/lists/digital_editing.h"

#include "editing/edit_session.h"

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
    EditSession* session = w_.session.get();
    if (button != Qt::RightButton || !session) return;
    session->press_list(digital_list(radio), true, shown_selection(*widget(radio)));
    const Language l = w_.model.state.language;
    const ChannelMenuCaptions captions = channel_menu_captions(l);
    const DigitalExtraCaptions extra = digital_extra_captions(l);
    w_.popup_dcut->setText(captions.cut);
    w_.popup_dcopy->setText(captions.copy);
    w_.popup_dpaste->setText(captions.paste);
    w_.popup_ddupl->setText(captions.duplicate);
    w_.popup_dselscrambled->setText(extra.select_scrambled);
    w_.popup_fdupl->setText(extra.find_duplicates);
    const DigitalMenuState menu = session->shown_state().digital_menu;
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
    if (key != Qt::Key_Delete && key != Qt::Key_Insert) return false;
    const ChannelKey which = key == Qt::Key_Delete ? ChannelKey::del : ChannelKey::ins;
    lists_.edit(which == ChannelKey::del ? cut_step(radio) : paste_step(),
                [&](EditSession& s) { return s.channel_key(digital_list(radio), which); });
    return true;
}

bool DigitalEditing::key_press(bool radio, char key) {
    if (key != 3 && key != 4) return false;
    const ChannelKey which = key == 3 ? ChannelKey::copy : ChannelKey::duplicate;
    lists_.edit(which == ChannelKey::copy ? std::nullopt
                                          : std::optional<Message>(step_name::duplicate()),
                [&](EditSession& s) { return s.channel_key(digital_list(radio), which); });
    return true;
}

Message DigitalEditing::cut_step(bool radio) const {
    const EditSession* session = w_.session.get();
    const int rows =
        session ? static_cast<int>(session->selection(digital_list(radio)).selected.size()) : 0;
    return step_name::cut(rows);
}

Message DigitalEditing::paste_step() const {
    return step_name::paste(static_cast<int>(w_.model.state.digital_clipboard.entries.size()));
}

std::optional<ListId> DigitalEditing::menu_list() const {
    return current_digital(w_.model.state);
}

void DigitalEditing::popup_dcutClick() {
    if (const auto list = menu_list())
        lists_.edit(cut_step(list == ListId::dradio), [](EditSession& s) { return s.cut(); });
}
void DigitalEditing::popup_dcopyClick() {
    lists_.edit(std::nullopt, [](EditSession& s) { return s.copy(); });
}
void DigitalEditing::popup_dpasteClick() {
    lists_.edit(paste_step(), [](EditSession& s) { return s.paste(); });
}
void DigitalEditing::popup_dduplClick() {
    lists_.edit(step_name::duplicate(), [](EditSession& s) { return s.duplicate(); });
}

bool DigitalEditing::lst_dtvDragOver(const QObject* source) const {
    return source == w_.lst_dtv || source == w_.lst_dra;
}
bool DigitalEditing::lst_draDragOver(const QObject* source) const {
    return lst_dtvDragOver(source);
}

void DigitalEditing::lst_draDragDrop(const RecordList* target, const QObject* source,
                                     int drop_row) {
    if (!lst_draDragOver(source) || (target != w_.lst_dtv && target != w_.lst_dra)) return;
    const bool from_radio = source == w_.lst_dra;
    // The press that started the drag made the row it carries current.
    const int row = widget(from_radio)->currentRow();
    if (row < 0) return;
    lists_.edit(step_name::move_channel(), [&](EditSession& s) {
        return s.move_channel(digital_list(from_radio), row, digital_list(target == w_.lst_dra),
                              drop_row);
    });
}

void DigitalEditing::popup_dselscrambledClick() {
    EditSession* session = w_.session.get();
    const std::optional<ListId> list = menu_list();
    if (!session || !list || session->select_scrambled()) return;
    lists_.show_selections();
    RecordList* widget = w_.list_widget(*list);
    const std::vector<int>& rows = session->selection(*list).selected;
    if (!rows.empty() && rows.front() < widget->count())
        widget->scrollToItem(widget->item(rows.front()), QAbstractItemView::PositionAtTop);
}

void DigitalEditing::popup_fduplClick() {
    EditSession* session = w_.session.get();
    const std::optional<ListId> list = menu_list();
    if (!session || !list) return;
    RecordList* widget = w_.list_widget(*list);
    const Language l = w_.model.state.language;
    const QString text = text_of(duplicates_found_text().in(l));
    const QString title = text_of(duplicates_found_title().in(l));
    session->find_duplicates([&](const std::vector<int>& group) {
        lists_.show_selections();
        // The user is asked about rows that may lie outside the visible part.
        widget->scrollToItem(widget->item(group.front()));
        return w_.prompts.ok_cancel(&w_, text, title);
    });
    lists_.show_selections();
}

} // namespace sendolin
