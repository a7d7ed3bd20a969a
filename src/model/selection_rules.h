#pragma once

#include "image/edit_tables.h"

#include <vector>

namespace sendolin {

/// The transponder row a digital channel uses, -1 when it names none of the
/// satellite's transponders.
int transponder_row_of(const EditTables& t, int slot, int element);

/// A CI receiver starts on the channel chosen last: stores row `row` of the
/// TV or radio list in the satellite's `a_satinfo2` record (last channel,
/// last TV channel, and the bit that tells a radio channel). No other bit of
/// the switching byte changes.
void remember_digital_selection(EditTables& t, int slot, int row, bool radio);

} // namespace sendolin
