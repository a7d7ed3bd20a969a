#pragma once

#include "model/lists.h"

class QAbstractButton;

namespace sendolin {

struct Model;
class RecordList;

/// The main window's controls that a jump to a row clicks.
struct ListJumpControls {
    QAbstractButton* cmd_analogsat = nullptr;
    QAbstractButton* cmd_digitalsat = nullptr;
    RecordList* lst_asat = nullptr;
    /// By `ListId`.
    RecordList* lists[5] = {};
};

/// Shows row `row` of `list` of satellite `slot` as the user's clicks would:
/// the view of its kind, the satellite's row, then a press and a click on the
/// row, so that the list becomes the one the channel menus act on. Stops
/// where the window does not offer the next click (a CI image has no analog
/// view, a view that does not list the satellite, a row past the list):
/// false then.
bool jump_to_row(const ListJumpControls& controls, const Model& model, int slot, ListId list,
                 int row);

} // namespace sendolin
