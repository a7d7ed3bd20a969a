#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "model/app_state.h"
#include "model/channel_find.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sendolin {

/// The keys "sort" orders a channel list by. Every sort is stable: channels
/// that tie keep the order they had.
enum class SortKey {
    name,        // as find compares names: case and accents ignored
    frequency,   // the transponder's (digital) or the channel's (analog), then name
    service_id,  // digital only
    free_to_air, // digital only: the channels that are not scrambled first
};

/// The script's word for a key ("name", "frequency", "sid", "fta").
std::optional<SortKey> sort_key_of(std::string_view word);
constexpr const char* sort_key_words = "name, frequency, sid, fta";

/// A list's selection as the session and the window keep it: rows
/// ascending (0-based), and the current row (-1: none).
struct RowSelection {
    std::vector<int> selected;
    int current = -1;
};

/// What a reordering did: refused (nothing changed), or the rows in their
/// new order and the selection moved along with its channels.
struct OrderEdit {
    std::optional<Message> refusal;
    bool changed = false;
    /// order[k]: the row that is now row k.
    std::vector<int> order;
    RowSelection selection;
};

/// Sorts channel list `list` of `slot` by `key`. Only the order of the
/// records changes; a digital channel keeps its `tp_index`, so it stays on
/// its transponder. Refused for the service id and free-to-air keys on an
/// analog list, whose records hold neither.
OrderEdit sort_channels(EditTables& t, int slot, ListId list, SortKey key,
                        const RowSelection& selection);

/// Moves the selected rows of `list` as one block, in their order, so that
/// it starts at row `target` (0-based; where the block does not fit below
/// it, it ends at the last row). Refused when no row is selected or the list
/// has no row `target`.
OrderEdit move_rows_to(EditTables& t, int slot, ListId list, const RowSelection& selection,
                       int target);

/// The list Edit -> sort and move to position act on: the current analog
/// list in the analog view, the current digital list in the digital view;
/// or why there is none (the view of all satellites, no satellite shown, no
/// digital list chosen yet).
struct OrderTarget {
    ListId list = ListId::dtv;
    std::optional<Message> refusal;
};
OrderTarget order_target(const AppState& state, bool satellite_shown);

/// Names of the steps, as the Edit menu shows them after "undo" and "redo".
Message sort_step_name(SortKey key);
Message move_to_step_name(int channels);
Message order_like_list_step_name();

} // namespace sendolin
