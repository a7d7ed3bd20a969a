#pragma once

#include "image/edit_tables.h"
#include "model/lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace sendolin {

/// A channel whose name holds the text looked for.
struct FoundChannel {
    int slot;
    ListId list;      // a channel list, never `tp`
    int row;          // 0-based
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

} // namespace sendolin
