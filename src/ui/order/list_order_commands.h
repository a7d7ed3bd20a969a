#pragma once

#include "editing/list_order.h"

#include <QObject>

class QAction;
class QMenu;

namespace sendolin {

class MainMenu;
class RecordList;
class TForm1;

/// The Edit menu's sort, move to position and order like a channel list items. Each acts on the
/// list the channel menus act on, as one step of the window's history, through the same core
/// functions as the script's `sort` and `move-to` lines.
class ListOrderCommands : public QObject {
    Q_OBJECT
  public:
    /// Adds the items to `edit`; they are enabled while an image is loaded.
    ListOrderCommands(TForm1& window, MainMenu& menu, QMenu* edit);

    void sort(SortKey key);
    /// Asks for the row, then moves the selection there.
    void move_to_position();
    /// The same without asking: `row` 0-based.
    void move_to(int row);
    /// Asks for a channel list and puts the digital lists in its order.
    void order_like_list_file();

  private:
    /// The list widget of `list`.
    RecordList* widget(ListId list) const;
    RowSelection selection_of(ListId list) const;
    /// Shows the reordered list with the selection where its channels went.
    void show(ListId list, const OrderEdit& edit);
    bool refused(const std::optional<Message>& refusal);

    TForm1& w_;
};

} // namespace sendolin
