#pragma once

#include "image/edit_tables.h"
#include "image/message.h"

#include <optional>

namespace sendolin {

/// Receiver type 1 ("Echostar DSB 1000 2CI (U102)") makes saving set the
/// satellite-count byte to 50.
constexpr int receiver_type_fixed_satellite_count = 1;

/// Checks that the edit tables fit the image areas of the variant. Returns
/// the refusal, naming the limit and the count, or nothing when they fit.
std::optional<Message> check_capacity(const Receiver& rx);

/// Rebuilds `image` from the edit tables. Refuses, leaving `image` and the
/// tables untouched, when a list would not fit its area.
std::optional<Message> rebuild(Receiver& rx, int receiver_type);

} // namespace sendolin
