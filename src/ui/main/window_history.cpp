/*
 * Wraps edits of the model into undoable steps and keeps the Edit menu in line with them. An edit
 * goes through run(), which opens a step on the session, performs the edit and closes the step;
 * undo and redo go to the session directly and then have the window show the result. A kept step,
 * undo or redo ends in changed(), which refreshes the menu and then tells the listeners. depth_
 * and showing_ keep the two paths apart: no undo starts inside an edit, and no step is recorded
 * while an undo is being shown.
 */
#include "ui/main/window_history.h"

#include "editing/edit_session.h"
#include "model/step_names.h"
#include "ui/main/qt_convert.h"

#include <QAction>

namespace sendolin {

WindowHistory::WindowHistory(WindowHistoryParts parts) : p_(std::move(parts)) {}

void WindowHistory::step(const Message& name, const StepScope& scope,
                         const std::function<void()>& edit) {
    run(name, scope, edit);
}

void WindowHistory::session_step(const Message& name, const std::function<void()>& edit) {
    run(name, std::nullopt, edit);
}

void WindowHistory::run(const Message& name, const std::optional<StepScope>& scope,
                        const std::function<void()>& edit) {
    EditSession* session = p_.session.get();
    // The edit still runs in these cases, just without a step of its own: an outer step covers it,
    // an undo or redo is being shown, or there is no session to record it.
    if (depth_ > 0 || showing_ || !session) {
        edit();
        return;
    }
    if (scope)
        session->begin_step(name, *scope);
    else
        session->begin_own_step(name);
    ++depth_;
    edit();
    --depth_;
    // A load inside the step made a new session, which starts without it.
    if (p_.session.get() == session && session->end_step()) changed();
}

const EditHistory& WindowHistory::history() const {
    static const EditHistory none;
    const EditSession* session = p_.session.get();
    return session ? session->history() : none;
}

void WindowHistory::undo() {
    EditSession* session = p_.session.get();
    if (depth_ > 0 || !session) return;
    showing_ = true;
    // The session's result tests true when nothing was undone; then neither the view nor the menu
    // is touched.
    const bool undone = !session->undo();
    if (undone) p_.show_session();
    // Cleared before changed(), so an edit made by a listener can become a step again.
    showing_ = false;
    if (undone) changed();
}

void WindowHistory::redo() {
    EditSession* session = p_.session.get();
    if (depth_ > 0 || !session) return;
    showing_ = true;
    const bool redone = !session->redo();
    if (redone) p_.show_session();
    showing_ = false;
    if (redone) changed();
}

void WindowHistory::clear() {
    changed();
}

void WindowHistory::set_menu_items(QAction* undo_item, QAction* redo_item) {
    undo_item_ = undo_item;
    redo_item_ = redo_item;
    update_menu();
}

void WindowHistory::update_menu() {
    if (!undo_item_ || !redo_item_) return;
    const Language l = p_.model.state.language;
    const StepInfo* undo = history().next_undo();
    const StepInfo* redo = history().next_redo();
    undo_item_->setEnabled(undo != nullptr);
    undo_item_->setText(undo ? text_of(step_name::undo_item(undo->name).in(l))
                             : pick(l, "undo", "rückgängig"));
    redo_item_->setEnabled(redo != nullptr);
    redo_item_->setText(redo ? text_of(step_name::redo_item(redo->name).in(l))
                             : pick(l, "redo", "wiederherstellen"));
}

void WindowHistory::on_change(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

void WindowHistory::changed() {
    update_menu();
    for (const auto& listener : listeners_)
        listener();
}

} // namespace sendolin
