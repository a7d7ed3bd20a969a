#include "ui/main/window_history.h"

#include "editing/edit_session.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/editor/value_editor.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/lists/satellite_views.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QToolButton>

namespace sendolin {

WindowHistory::WindowHistory(TForm1& window) : w_(window) {}

void WindowHistory::step(const Message& name, const std::function<void()>& edit) {
    step(name, StepScope::lists_of(w_.model.state.current_sat), edit);
}

void WindowHistory::step(const Message& name, const StepScope& scope,
                         const std::function<void()>& edit) {
    if (depth_ > 0 || showing_) {
        edit();
        return;
    }
    history_.begin(w_.model, scope, name, place());
    ++depth_;
    edit();
    --depth_;
    if (history_.commit(w_.model, place())) changed();
}

StepPlace WindowHistory::place() const {
    const AppState& state = w_.model.state;
    const bool shown = slot_of_row(w_.model.rx, state.sat_view, state.receiver_type,
                                   w_.lst_asat->currentRow()) >= 0;
    return step_place(state, shown,
                      [this](ListId list) { return selected_rows(*w_.list_widget(list)); });
}

void WindowHistory::show_place(const StepPlace& place) {
    EditSession* session = w_.session.get();
    if (!session) return;
    session->show_step_place(place);
    w_.views->show_session_view();
    w_.lists->show_session_general_panel();
    // The general page's boxes are filled only by a load; show the restored settings there too.
    if (w_.form_change) w_.form_change->general_loaded();
}

void WindowHistory::undo() {
    if (depth_ > 0) return;
    const StepInfo* step = history_.undo(w_.model);
    if (!step) return;
    const StepPlace place = step->before;
    showing_ = true;
    show_place(place);
    showing_ = false;
    // The refresh may have written the remembered channels of a CI image.
    history_.settle(w_.model);
    changed();
}

void WindowHistory::redo() {
    if (depth_ > 0) return;
    const StepInfo* step = history_.redo(w_.model);
    if (!step) return;
    const StepPlace place = step->after;
    showing_ = true;
    show_place(place);
    showing_ = false;
    history_.settle(w_.model);
    changed();
}

void WindowHistory::clear() {
    history_.clear();
    changed();
}

void WindowHistory::set_menu_items(QAction* undo_item, QAction* redo_item) {
    undo_item_ = undo_item;
    redo_item_ = redo_item;
    update_menu();
}

void WindowHistory::update_menu() {
    if (!undo_item_ || !redo_item_) return;
    const Language l = w_.model.state.language;
    const StepInfo* undo = history_.next_undo();
    const StepInfo* redo = history_.next_redo();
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
