#pragma once

#include "image/edit_tables.h"

#include <vector>

namespace sendolin {

/// Rows (0-based) of the TV (`radio` false) or radio list of `slot` whose
/// channels use transponder row `tp_row`.
std::vector<int> rows_on_transponder(const EditTables& t, int slot, int tp_row, bool radio);

/// The transponder row a digital channel uses, -1 when it names none of the
/// satellite's transponders.
int transponder_row_of(const EditTables& t, int slot, int element);

/// A CI receiver starts on the channel chosen last: stores row `row` of the
/// TV or radio list in the satellite's `a_satinfo2` record (last channel,
/// last TV channel, and the bit that tells a radio channel). No other bit of
/// the switching byte changes.
void remember_digital_selection(EditTables& t, int slot, int row, bool radio);

} // namespace sendolin
