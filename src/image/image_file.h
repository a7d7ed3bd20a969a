#pragma once

#include "image/edit_tables.h"
#include "image/file_access.h"
#include "image/message.h"

#include <optional>
#include <string>

namespace sendolin {

/// Reads an image file into `image` and sets `ci_flag` from its size, as the
/// "load" command does. Bytes past the file's end keep what they held. A
/// missing, unreadable or too large file is refused before `image` or
/// `ci_flag` change.
std::optional<Message> read_image_file(Receiver& rx, const std::string& path);

/// Reads a file for "restore" into `image` and sets `ci_flag` from its size.
/// A file larger than the receiver's memory buffer is refused before
/// anything is read; the message names the file as `shown_name`.
std::optional<Message> read_restore_file(Receiver& rx, const std::string& path,
                                         const std::string& shown_name);

/// Reads a whole regular file of at most `limit` bytes; refuses larger ones
/// as no receiver image.
struct FileBytes {
    Bytes bytes;
    std::optional<Message> error;
};
FileBytes read_whole_file(const std::string& path, std::size_t limit);

/// Writes the image of the current variant (133248 or 147648 bytes); with
/// `keep_bak` a file it replaces stays as `path` + ".bak".
std::optional<Message> write_image_file(const Receiver& rx, const std::string& path,
                                        KeepBak keep_bak = KeepBak::no);

} // namespace sendolin
