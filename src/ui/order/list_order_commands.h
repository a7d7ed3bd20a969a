#pragma once

#include "editing/list_order.h"

#include <QObject>

#include <functional>
#include <memory>

class QAbstractButton;
class QMenu;
class QWidget;

namespace sendolin {

class ChannelLists;
class EditSession;
class MainMenu;
class Prompts;
class WindowHistory;
struct Model;

/// What the order commands work with.
struct ListOrderParts {
    Model& model;
    Prompts& prompts;
    QWidget* window;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    /// Runs a session edit as a step and shows what it left. Both are made
    /// after the menu bar that holds these items.
    const std::unique_ptr<ChannelLists>& lists;
    const std::unique_ptr<WindowHistory>& history;
    /// The items are enabled while this button is ("save": an image is loaded).
    QAbstractButton* follows;
    /// Shows the current satellite again after an edit of every satellite.
    std::function<void()> show_current_satellite;
};

/// The Edit menu's sort, move to position and order like a channel list
/// items. Sort and move act on the list the channel menus act on, through
/// the session's own methods, as the script's `sort` and `move-to` lines do.
class ListOrderCommands : public QObject {
    Q_OBJECT
  public:
    ListOrderCommands(ListOrderParts parts, MainMenu& menu, QMenu* edit);

    void sort(SortKey key);
    /// Asks for the row, then moves the selection there.
    void move_to_position();
    /// The same without asking: `row` 0-based.
    void move_to(int row);
    /// Asks for a channel list and puts the digital lists in its order.
    void order_like_list_file();

  private:
    bool refused(const std::optional<Message>& refusal);
    /// The list sort and move act on, or why there is none.
    OrderTarget target() const;

    ListOrderParts p_;
};

} // namespace sendolin
