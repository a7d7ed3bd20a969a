#pragma once

#include "image/edit_tables.h"
#include "import/import_table.h"

#include <vector>

namespace sendolin {

/// The rows of `lst_sat` for the table as read: "Satellite 1" for the entries
/// in front of the first heading (not for web pages), then one row per heading.
std::vector<Bytes> group_names(const ImportTable& table);

/// True when the table is listed whole, without groups: the analog view of a
/// file that is not a web page.
bool lists_all_entries(const ImportTable& table);

struct GroupSelection {
    int group_start = 1;
    std::vector<int> entries; // entry numbers of the group's items, in order
};

/// The entries of group `index` (0-based, as `lst_sat` lists them); for a
/// table listed whole, every entry.
GroupSelection select_group(const ImportTable& table, int index);

enum class SelectRule { tv, tv_fta, radio, radio_fta };

/// The items among `entries` that the selection menu item picks.
std::vector<int> select_entries(const ImportTable& table, const std::vector<int>& entries,
                                SelectRule rule);

enum class TargetList { tv, radio };
enum class PcrRule { keep, zero, video };

/// The three check boxes of digital insertion.
struct DigitalOptions {
    bool force_sid0 = false;     // `chk_sid`
    PcrRule pcr = PcrRule::keep; // `chk_pcr` / `chk_pcrv`
};

/// What one insertion changed. An insertion stops at the first channel
/// that would not fit (600 in a list, 255 transponders on a satellite).
struct InsertionResult {
    int added = 0;
    int transponders_created = 0;
    int not_added = 0;
    bool list_full = false;         // stopped at 600 channels
    bool transponders_full = false; // stopped at 255 transponders

    void merge(const InsertionResult& other);
    /// Says how many channels were not added and why; empty when all were.
    Message notice() const;
};

/// FEC index of a transponder from the code in entry byte 12.
unsigned fec_index(unsigned code);

/// "add ch. to tv" / "add ch. to radio" in the digital view: appends the
/// entries to the list of slot `sat`, finding or creating their transponders.
InsertionResult add_digital_channels(EditTables& tables, int sat, const ImportTable& table,
                                     const std::vector<int>& entries, TargetList list,
                                     const DigitalOptions& options);

/// The same in the analog view: appends the entries to analog list TV or radio.
InsertionResult add_analog_channels(EditTables& tables, int sat, const ImportTable& table,
                                    const std::vector<int>& entries, TargetList list);

/// Orbital position of a slot from its digital longitude L: -L east of 180,
/// 3600 - L west of it, 1800 itself.
int slot_position(const EditTables& tables, bool ci_flag, int slot);

struct ReplaceResult {
    std::vector<int> slots_replaced; // each slot cleared, in order of clearing
    int groups_matched = 0;
    int last_slot = -1;  // the slot the last matched group went to
    int last_group = -1; // that group
    InsertionResult insertion;
};

/// "repl. all": for every group the first digital-active slot at the group's
/// position is cleared once and then gets the group's TV and radio channels.
ReplaceResult replace_all(EditTables& tables, bool ci_flag, const ImportTable& table,
                          const DigitalOptions& options);

} // namespace sendolin
