#pragma once

#include "editing/list_operations.h"

#include "model/lists.h"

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
class Prompts;
class RecordList;
struct Model;

/// What the digital lists' editing works with.
struct DigitalEditingParts {
    const Model& model;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    ChannelLists& lists;
    Prompts& prompts;
    RecordList* lst_dtv;
    RecordList* lst_dra;
    /// The window the menu and the questions belong to.
    QWidget* window;
};

/// Cut, copy, paste, duplicate, drag and drop, select all scrambled and find
/// duplicates on the digital TV list `lst_dtv` and radio list `lst_dra`,
/// through their shared menu `PopupMenu3` and keys. The menu acts on the list that
/// `current_digital_list` names; keys and drops on the list they reach.
class DigitalEditing {
  public:
    /// Builds the menu and connects it and the lists' presses, keys and drops.
    explicit DigitalEditing(DigitalEditingParts parts);

    /// A right press makes the list the current one and prepares the menu.
    void lst_dtvMouseDown(Qt::MouseButton button);
    void lst_draMouseDown(Qt::MouseButton button);
    /// Del and Ins; true when the key is one of them.
    bool lst_dtvKeyDown(int key);
    bool lst_draKeyDown(int key);
    /// The control characters 3 (Ctrl+C) and 4 (Ctrl+D); true when handled.
    bool lst_dtvKeyPress(char key);
    bool lst_draKeyPress(char key);
    /// A key event of a list, dispatched to the handlers above.
    bool key(bool radio, const QKeyEvent& event);
    /// True when `source` is one of the digital lists.
    bool lst_dtvDragOver(const QObject* source) const;
    bool lst_draDragOver(const QObject* source) const;
    /// A drop on either list (`target` is the list dropped on); `drop_row`
    /// -1 below the last row.
    void lst_draDragDrop(const RecordList* target, const QObject* source, int drop_row);

    void popup_dcutClick();
    void popup_dcopyClick();
    void popup_dpasteClick();
    void popup_dduplClick();
    void popup_dselscrambledClick();
    void popup_fduplClick();

    /// True when the left press may start a drag: exactly one row selected.
    bool drag_allowed(bool radio) const;

  private:
    RecordList* widget(bool radio) const;
    void mouse_down(bool radio, Qt::MouseButton button);
    bool key_down(bool radio, int key);
    bool key_press(bool radio, char key);
    /// The list the menu acts on; none while no digital list is current.
    std::optional<ListId> menu_list() const;
    /// The steps' names: a cut counts the rows it takes, a paste the clipboard's.
    Message cut_step(bool radio) const;
    Message paste_step() const;

    void connect_list(bool radio);

    DigitalEditingParts p_;
    QMenu* PopupMenu3 = nullptr;
    QAction* popup_dcut = nullptr;
    QAction* popup_dcopy = nullptr;
    QAction* popup_dpaste = nullptr;
    QAction* popup_ddupl = nullptr;
    QAction* popup_dselscrambled = nullptr;
    QAction* popup_fdupl = nullptr;
};

} // namespace sendolin
