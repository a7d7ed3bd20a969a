#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "import/import_table.h"

#include <optional>
#include <string>
#include <vector>

namespace sendolin {

/// A channel of a reference list, with what the list gives of it.
struct ReferenceChannel {
    Bytes name; // Windows-1252
    std::optional<unsigned> service_id;
    std::optional<long long> mhz;
    bool horizontal = false;
    bool radio = false;
};

/// One satellite of a reference list.
struct ReferenceGroup {
    Bytes name;
    std::optional<int> position; // east negative, as the headings count
    std::optional<int> slot;     // the slot a Sendolin CSV names
    std::vector<ReferenceChannel> channels;
};

/// A channel list as the order it gives: its satellites, each with its
/// channels in file order.
struct ReferenceList {
    std::vector<ReferenceGroup> groups;
    /// True when the list has no satellites of its own (a SatcoDX text list):
    /// its one group stands for every satellite.
    bool one_group_for_all = false;
};

/// The groups of a list read for the digital view (DVB2000, SatcoDX, .sdx,
/// VDR, Enigma2). The entries' undefined service id 8191 counts as not given.
ReferenceList reference_from_table(const ImportTable& table);

/// The digital channels of a Sendolin CSV (as `export --format csv` writes
/// it), one group per slot and satellite. Refused when the header is not ours.
std::optional<ReferenceList> reference_from_csv(const Bytes& csv, Message& refusal);

/// Reads any of those files; the CSV is known by its name.
std::optional<ReferenceList> read_reference_list(const std::string& path, Message& refusal);

/// True when `path` names a channel list rather than an image: by its name
/// (.dvb .txt .shtml .sdx .conf .csv, lamedb) or, for other names, by a
/// size that no image has.
bool is_channel_list_file(const std::string& path);

/// One satellite of the image reordered after a list's group.
struct ListReorder {
    int slot = -1;
    Bytes group;     // the group's name
    int matched = 0; // channels now in the list's order
    int moved = 0;   // channels whose row changed
    int left = 0;    // channels the list does not name, kept in order after the matched
};

struct ListReorderResult {
    std::vector<ListReorder> satellites;
    /// One line per satellite: matched, moved and left.
    Message summary(const EditTables& tables) const;
};

/// "order like a channel list": the digital TV and radio lists of every
/// digitally active satellite of the image that the list has (a group at
/// the same orbital position, the one of the same name when several are,
/// else one of the same name; for a CSV the same name, else the same slot)
/// are put in the list's order. Channels match as "order like another
/// image" matches them: by service id, frequency (within 4 MHz) and
/// polarisation where the list gives them, else by name; TV channels
/// against the group's TV channels, radio against its radio channels.
/// Only the order of records changes.
ListReorderResult order_like_list(EditTables& tables, bool ci_flag, const ReferenceList& list);

} // namespace sendolin
