#pragma once

#include "image/edit_tables.h"
#include "model/lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace sendolin {

/// Where a channel whose name holds the text looked for stands.
struct ChannelHit {
    int slot;
    ListId list; // a channel list, never `tp`
    int row;     // 0-based
};

/// A channel whose name holds the text looked for, with that name.
struct FoundChannel : ChannelHit {
    std::string name; // as the list shows it, UTF-8
};

/// A name or a text in the form names are compared in: lower case, accents
/// dropped (é -> e, ß -> ss, Æ -> ae). Works on Windows-1252 bytes.
Bytes fold_for_find(std::string_view cp1252);

/// True when the name field (Windows-1252, up to its NUL) holds `folded`, a
/// text already folded.
bool name_holds(std::string_view name_field, std::string_view folded);

/// Every channel of the satellites the views list (analog lists of the
/// slots of the analog view, digital lists of those of the digital view)
/// whose name holds `text` (UTF-8), ignoring case and accents; by slot, then
/// list, then row. An empty text finds every channel; a text with a
/// character no name can hold finds none.
std::vector<FoundChannel> find_channels(const Receiver& rx, int receiver_type,
                                        std::string_view text);

/// The same channels without their names: a one-letter text can find every
/// channel, and a window shows only a few of them at a time.
std::vector<ChannelHit> find_channel_hits(const Receiver& rx, int receiver_type,
                                          std::string_view text);

/// The name of the channel at `hit` as the list shows it (UTF-8); empty when
/// the lists no longer hold that row.
std::string hit_name(const Receiver& rx, const ChannelHit& hit);

} // namespace sendolin
