#pragma once

#include <QListWidget>

#include <functional>

class QMenu;

namespace sendolin {

/// A list box as the main window uses them: fixed 13-pixel rows, a drag that
/// starts only past the platform's drag threshold (so a plain click still
/// selects), drops handed to a handler, and a context menu that a right
/// click opens without changing the selection.
class RecordList : public QListWidget {
    Q_OBJECT
  public:
    static constexpr int row_height = 13;

    explicit RecordList(QWidget* parent = nullptr);

    /// Asked when the left button has gone down on a row (after the press
    /// changed the selection); true lets a drag start once the mouse has
    /// moved far enough.
    std::function<bool()> drag_allowed;
    /// Asked for every drag over the list; true accepts the dragged object.
    std::function<bool(QObject* source)> drop_accepted;
    /// A drop: `row` is the 0-based row under the point, -1 below the last row.
    std::function<void(QObject* source, int row)> dropped;
    /// Asked before the context menu opens; false keeps it closed.
    std::function<bool()> popup_allowed;
    QMenu* popup = nullptr;
    /// Sees every key first; true consumes it (the list's own keys then do nothing).
    std::function<bool(QKeyEvent* event)> key_handler;

    /// Several lists show their rows in columns when enlarged.
    void set_columns(int columns);
    int columns() const { return columns_; }

    /// The 0-based row under a point of the viewport, -1 below the last row.
    int row_at(const QPoint& viewport_point) const;

  signals:
    /// Every mouse press, before the list reacts to it.
    void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    /// A row was chosen by the user: a click, or a key that moved the current row.
    void user_clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QPoint press_point_;
    bool drag_armed_ = false;
    // What a left press found, so that a release off the rows can tell a new choice.
    bool left_pressed_ = false;
    int row_at_press_ = -1;
    QList<QListWidgetItem*> selection_at_press_;
    int columns_ = 1;
};

} // namespace sendolin
