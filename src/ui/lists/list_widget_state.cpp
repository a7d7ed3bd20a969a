/*
 * Translates between Qt's list widgets and the plain values the editing code works with: keys, row
 * numbers and scroll positions.
 */
#include "ui/lists/list_widget_state.h"

#include <QItemSelection>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace sendolin {

EditKey edit_key_of(const QKeyEvent& event) {
    // Del and Ins count with any modifier held, as they are tested before the Control key is
    // looked at.
    switch (event.key()) {
    case Qt::Key_Delete:
        return EditKey::del;
    case Qt::Key_Insert:
        return EditKey::ins;
    default:
        break;
    }
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    if (control && event.key() == Qt::Key_C) return EditKey::ctrl_c;
    if (control && event.key() == Qt::Key_D) return EditKey::ctrl_d;
    const QString text = event.text();
    if (text == QChar(3)) return EditKey::ctrl_c;
    if (text == QChar(4)) return EditKey::ctrl_d;
    return EditKey::none;
}

std::vector<int> selected_rows(const QListWidget& list) {
    std::vector<int> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Qt promises no order for selected indexes; they may come in the order they were clicked.
    std::sort(rows.begin(), rows.end());
    return rows;
}

ListSelection shown_selection(const QListWidget& list) {
    return {selected_rows(list), list.currentRow()};
}

ScrollPosition::ScrollPosition(const QListWidget& list)
    : horizontal_(list.horizontalScrollBar()->value()),
      vertical_(list.verticalScrollBar()->value()) {}

void ScrollPosition::restore(QListWidget& list) const {
    list.doItemsLayout();
    list.horizontalScrollBar()->setValue(horizontal_);
    list.verticalScrollBar()->setValue(vertical_);
}

void select_only(QListWidget& list, const std::vector<int>& wanted) {
    std::vector<int> rows;
    for (int row : wanted)
        if (row >= 0 && row < list.count()) rows.push_back(row);
    QItemSelection selection;
    QAbstractItemModel* model = list.model();
    // Neighbouring rows become one range.
    for (std::size_t k = 0; k < rows.size();) {
        std::size_t end = k;
        // Rows 2, 3, 4 and 7 become the ranges 2 to 4 and 7 to 7. Joining needs ascending rows;
        // others still get selected, in more ranges.
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        selection.select(model->index(rows[k], 0), model->index(rows[end], 0));
        k = end + 1;
    }
    // The current row is not touched, and an empty selection clears what was selected.
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace sendolin
