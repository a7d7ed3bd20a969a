#pragma once

#include "image/message.h"
#include "model/edit_history.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;

namespace sendolin {

class EditSession;
struct Model;

/// What the window's history works with.
struct WindowHistoryParts {
    const Model& model;
    /// The window's session, made anew by every load, and its history with it.
    const std::unique_ptr<EditSession>& session;
    /// Shows what an undo or a redo left in the session: its view, lists and
    /// panels, and the general page's settings.
    std::function<void()> show_session;
};

/// The Edit menu's face of the window session's edit history. Each handler
/// that changes the model runs its edit through `step` or `session_step`;
/// undo and redo run on the session, and the window then shows the step's
/// place as the session holds it.
class WindowHistory {
  public:
    explicit WindowHistory(WindowHistoryParts parts);

    /// Runs `edit` as one step over `scope`: for edits made outside the
    /// session's methods, as an import's insertion or a reorder of every
    /// satellite makes them. A step run inside another belongs to the outer
    /// one, so that a handler calling another makes one step.
    void step(const Message& name, const StepScope& scope, const std::function<void()>& edit);
    /// Runs `edit`, whose every change of the model is made by the session's
    /// own methods, as one step that keeps only the lists they change.
    void session_step(const Message& name, const std::function<void()>& edit);

    void undo();
    void redo();
    /// A load, a read from the receiver or a recovery starts over: its new
    /// session brings a history of its own.
    void clear();

    /// The Edit menu's items, named after the steps they take.
    void set_menu_items(QAction* undo_item, QAction* redo_item);
    /// Texts and enabled states of the items, for the current language.
    void update_menu();
    /// Runs after every kept step, undo, redo and clear.
    void on_change(std::function<void()> listener);

    /// The session's history; an empty one before the first image.
    const EditHistory& history() const;

  private:
    void run(const Message& name, const std::optional<StepScope>& scope,
             const std::function<void()>& edit);
    void changed();

    WindowHistoryParts p_;
    int depth_ = 0;
    /// True while an undo or a redo shows its place: the handlers it runs make no steps.
    bool showing_ = false;
    QAction* undo_item_ = nullptr;
    QAction* redo_item_ = nullptr;
    std::vector<std::function<void()>> listeners_;
};

} // namespace sendolin
