#pragma once

#include "image/message.h"
#include "model/edit_history.h"

#include <functional>
#include <vector>

class QAction;

namespace sendolin {

class TForm1;

/// The main window's edit history. Each handler that changes the model runs
/// its edit through `step`; the Edit menu's undo and redo items show the
/// step's place afterwards as the user's clicks would.
class WindowHistory {
  public:
    explicit WindowHistory(TForm1& window);

    /// Runs `edit` as one step over the lists of the current satellite (as
    /// the step begins) and what every step covers. A step run inside
    /// another belongs to the outer one, so that a handler calling another
    /// makes one step.
    void step(const Message& name, const std::function<void()>& edit);
    void step(const Message& name, const StepScope& scope, const std::function<void()>& edit);

    void undo();
    void redo();
    /// A load, a read from the receiver or a recovery starts over.
    void clear();

    /// The Edit menu's items, named after the steps they take.
    void set_menu_items(QAction* undo_item, QAction* redo_item);
    /// Texts and enabled states of the items, for the current language.
    void update_menu();
    /// Runs after every kept step, undo, redo and clear.
    void on_change(std::function<void()> listener);

    /// The view, the satellite shown and the selected rows of the current
    /// channel list, in `ListId` numbers as the script's session counts them.
    StepPlace place() const;
    const EditHistory& history() const { return history_; }

  private:
    void show_place(const StepPlace& place);
    void changed();

    TForm1& w_;
    EditHistory history_;
    int depth_ = 0;
    /// True while an undo or a redo shows its place: the handlers it runs make no steps.
    bool showing_ = false;
    QAction* undo_item_ = nullptr;
    QAction* redo_item_ = nullptr;
    std::vector<std::function<void()>> listeners_;
};

} // namespace sendolin
