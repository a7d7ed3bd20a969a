#include "ui/lists/record_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace sendolin {

namespace {
constexpr const char* row_mime_type = "application/x-sendolin-row";
}

RecordList::RecordList(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Drags are started here, past the threshold, not by the view itself.
    setDragEnabled(false);
    setDefaultDropAction(Qt::MoveAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RecordList::set_columns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    if (columns_ == 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    doItemsLayout();
}

int RecordList::row_at(const QPoint& viewport_point) const {
    const QModelIndex index = indexAt(viewport_point);
    return index.isValid() ? index.row() : -1;
}

void RecordList::mousePressEvent(QMouseEvent* event) {
    emit mouse_pressed(event->button(), event->modifiers());
    // The context menu acts on the current selection; a right click keeps it.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    press_point_ = event->position().toPoint();
    left_pressed_ = true;
    row_at_press_ = currentRow();
    selection_at_press_ = selectedItems();
    // A press below the last row keeps the selection, as the panels show it.
    if (row_at(press_point_) < 0) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    // Asked after the press has chosen its row, so that the rule sees the
    // selection the drag would carry.
    drag_armed_ = drag_allowed && drag_allowed();
}

void RecordList::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_armed_ || !(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - press_point_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    drag_armed_ = false;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(row_mime_type, QByteArray::number(currentRow()));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void RecordList::mouseReleaseEvent(QMouseEvent* event) {
    drag_armed_ = false;
    const bool left = event->button() == Qt::LeftButton;
    QListWidget::mouseReleaseEvent(event);
    if (!left) return;
    // Released off the rows, a press or a move over them may still have chosen one.
    const bool chosen =
        left_pressed_ && (currentRow() != row_at_press_ || selectedItems() != selection_at_press_);
    left_pressed_ = false;
    selection_at_press_.clear();
    if (row_at(event->position().toPoint()) >= 0 || chosen) emit user_clicked();
}

void RecordList::keyPressEvent(QKeyEvent* event) {
    if (key_handler && key_handler(event)) {
        event->accept();
        return;
    }
    const int before = currentRow();
    const QList<QListWidgetItem*> selected_before = selectedItems();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before || selectedItems() != selected_before) emit user_clicked();
}

void RecordList::contextMenuEvent(QContextMenuEvent* event) {
    if (!popup || (popup_allowed && !popup_allowed())) return;
    popup->exec(event->globalPos());
}

void RecordList::dragEnterEvent(QDragEnterEvent* event) {
    if (drop_accepted && drop_accepted(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RecordList::dragMoveEvent(QDragMoveEvent* event) {
    if (drop_accepted && drop_accepted(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RecordList::dropEvent(QDropEvent* event) {
    if (!drop_accepted || !drop_accepted(event->source()) || !dropped) {
        event->ignore();
        return;
    }
    // The handler rebuilds the rows itself; Qt must not move items.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    dropped(event->source(), row_at(event->position().toPoint()));
}

} // namespace sendolin
