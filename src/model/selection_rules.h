#pragma once

#include "image/edit_tables.h"
#include "model/app_state.h"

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

/// What a click on a digital channel list shows beyond the list's own rows.
struct DigitalClickShown {
    /// Exactly one row selected: its data panel is enabled and shows it.
    bool one_channel = false;
    /// The transponder row that then becomes selected, -1: none (the
    /// channel names no transponder the list shows).
    int transponder_row = -1;
};

/// The selection of a click on the TV or radio list of `slot`, with `rows`
/// selected and `current_row` current: the other list is deselected (by the
/// caller), the list becomes `current_digital_list`, a CI image remembers the
/// current row, and one selected channel selects its transponder among the
/// `transponder_rows` shown.
DigitalClickShown digital_channel_click(Model& model, bool radio, const std::vector<int>& rows,
                                        int current_row, int transponder_rows);

} // namespace sendolin
