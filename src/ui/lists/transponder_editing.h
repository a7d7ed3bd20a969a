#pragma once

#include <Qt>

#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace sendolin {

class ChannelLists;
class EditSession;
class Prompts;
class RecordList;
class WindowHistory;
struct Model;

/// What the transponder list's editing works with.
struct TransponderEditingParts {
    const Model& model;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    WindowHistory& history;
    ChannelLists& lists;
    Prompts& prompts;
    RecordList* lst_dtr;
    /// The window the menu and the messages belong to.
    QWidget* window;
};

/// New and delete on the transponder list `lst_dtr`, through its menu `PopupMenu4`.
class TransponderEditing {
  public:
    /// Builds the menu and connects it and the list's presses.
    explicit TransponderEditing(TransponderEditingParts parts);

    /// A right press prepares the menu: captions and whether "del" is enabled.
    void lst_dtrMouseDown(Qt::MouseButton button);
    void popup_dtr_newClick();
    void popup_dtr_delClick();

  private:
    TransponderEditingParts p_;
    QMenu* PopupMenu4 = nullptr;
    QAction* popup_dtr_new = nullptr;
    QAction* popup_dtr_del = nullptr;
};

} // namespace sendolin
