#pragma once

#include "editing/list_operations.h"

#include <Qt>

#include <functional>
#include <optional>

class QKeyEvent;
class QObject;

namespace sendolin {

class ChannelLists;
class EditSession;
class RecordList;
class TForm1;

/// Cut, copy, paste, duplicate and drag and drop on the two analog lists
/// (`lst_ach` TV, `lst_achr` radio), through their shared menu and keys.
/// `list` is 0 for the TV list, 1 for the radio list.
class AnalogEditing {
  public:
    AnalogEditing(TForm1& window, ChannelLists& lists);

    /// Every press: the list becomes the current one; a right press also
    /// prepares the menu (captions, enabled items) before it opens.
    void lst_achMouseDown(int list, Qt::MouseButton button);
    /// Del and Ins; true when the key is one of them.
    bool lst_achKeyDown(int list, int key);
    /// The control characters 3 (Ctrl+C) and 4 (Ctrl+D); true when handled.
    bool lst_achKeyPress(int list, char key);
    /// A key event of either list, dispatched to the two handlers above.
    bool key(int list, const QKeyEvent& event);
    /// True when `source` is one of the analog lists.
    bool lst_achDragOver(const QObject* source) const;
    /// A drop on `target_list`; `drop_row` -1 below the last row.
    void lst_achDragDrop(int target_list, const QObject* source, int drop_row);

    void popup_acutClick();
    void popup_acopyClick();
    void popup_apasteClick();
    void popup_aduplClick();

    /// True when the left button may start a drag of `list` (a row is selected).
    bool drag_allowed(int list) const;

  private:
    RecordList* widget(int list) const;

    TForm1& w_;
    ChannelLists& lists_;
};

} // namespace sendolin
