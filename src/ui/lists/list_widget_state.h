#pragma once

#include "editing/edit_session.h"

#include <vector>

class QKeyEvent;
class QListWidget;

namespace sendolin {

/// The editing keys of the channel lists. Ctrl+C and Ctrl+D may arrive as a
/// key with the Control modifier or as the control characters 3 and 4 alone.
enum class EditKey { none, del, ins, ctrl_c, ctrl_d };
EditKey edit_key_of(const QKeyEvent& event);

/// Selected rows of a list, top to bottom.
std::vector<int> selected_rows(const QListWidget& list);
/// What a list shows selected: its selected rows and its current row.
ListSelection shown_selection(const QListWidget& list);

/// A list's scroll position, kept across a rebuild of its rows so that the
/// same row stays at the top.
class ScrollPosition {
  public:
    explicit ScrollPosition(const QListWidget& list);
    /// Lays the rebuilt rows out first: before that the scroll range is empty
    /// and the position would be lost.
    void restore(QListWidget& list) const;

  private:
    int horizontal_;
    int vertical_;
};

/// Selects exactly `rows` of `list` in one step (a list of 600 rows would
/// otherwise redraw and signal 600 times).
void select_only(QListWidget& list, const std::vector<int>& rows);

} // namespace sendolin
