#pragma once

#include "image/edit_tables.h"
#include "image/message.h"

#include <functional>
#include <vector>

namespace sendolin {

/// The new order of a list of `count` channels after a reference list of
/// `reference_count`: the channels that match a reference channel first, in
/// the reference's order, then the others in their current order. Each
/// reference channel is matched once; `same` matches are taken before any
/// `similar` one, so a weaker match never takes a channel a stronger one needs.
struct ListOrder {
    std::vector<int> rows; // rows[k]: the current row that goes to row k
    int placed = 0;        // the matched channels, now rows 0 .. placed - 1
};
ListOrder order_after_reference(int count, int reference_count,
                                const std::function<bool(int, int)>& same,
                                const std::function<bool(int, int)>& similar);

/// A name field up to its NUL, without the blanks that pad it.
Bytes trimmed_name(const Bytes& field);

/// What a digital channel is matched by: its service id, its transponder's
/// frequency (MHz) and polarisation, and its name.
struct DigitalKey {
    unsigned service_id = 0;
    long long mhz = -1; // -1: no transponder
    bool horizontal = false;
    Bytes name;
};
/// The keys of a digital list of `slot`, row by row.
std::vector<DigitalKey> digital_keys(const EditTables& t, int slot, bool radio);

/// One satellite of the image and its counterpart in the reference.
struct SatelliteReorder {
    int slot = -1;
    int reference_slot = -1;
    int placed = 0;   // channels now in the reference's order
    int channels = 0; // channels in the lists that were reordered
};

struct ReorderResult {
    std::vector<SatelliteReorder> satellites;

    /// One line per satellite: how many channels were placed.
    Message summary(const EditTables& tables) const;
};

/// The satellite of `reference` that slot `slot` of the image stands for: an
/// active reference slot at the same orbital position (the one of the same
/// name when several are), else one of the same name; -1 when none is.
int reference_satellite(const EditTables& tables, bool ci_flag, int slot,
                        const EditTables& reference, bool reference_ci);

/// "order like another image": for every active satellite of the image that
/// the reference also has, the digital TV and radio lists (and on AD images
/// both analog lists) are put in the reference's order. Digital channels
/// match by service id, transponder frequency (within 4 MHz) and
/// polarisation, else by name; analog channels by frequency and polarisation,
/// else by name. Only the order of records changes, never a record, and all
/// lists change in this one call.
ReorderResult order_like_reference(EditTables& tables, bool ci_flag, const EditTables& reference,
                                   bool reference_ci);

} // namespace sendolin
