#pragma once

#include "editing/list_operations.h"

#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QObject;
class QWidget;

namespace sendolin {

class ChannelLists;
class EditSession;
class RecordList;
struct Model;

/// What the analog lists' editing works with.
struct AnalogEditingParts {
    const Model& model;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    ChannelLists& lists;
    RecordList* lst_ach;
    RecordList* lst_achr;
    /// The window the menu belongs to.
    QWidget* window;
};

/// Cut, copy, paste, duplicate and drag and drop on the two analog lists
/// (`lst_ach` TV, `lst_achr` radio), through their shared menu `PopupMenu2`
/// and keys. `list` is 0 for the TV list, 1 for the radio list.
class AnalogEditing {
  public:
    /// Builds the menu and connects it and the lists' presses, keys and drops.
    explicit AnalogEditing(AnalogEditingParts parts);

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
    void connect_list(int list);

    AnalogEditingParts p_;
    QMenu* PopupMenu2 = nullptr;
    QAction* popup_acut = nullptr;
    QAction* popup_acopy = nullptr;
    QAction* popup_apaste = nullptr;
    QAction* popup_adupl = nullptr;
};

} // namespace sendolin
