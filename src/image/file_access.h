#pragma once

#include "image/bytes.h"
#include "image/message.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sendolin {

/// The one conversion from a file name as the core holds it to the
/// platform's: on POSIX the bytes as they are (what the windows and the
/// command line were given); on Windows the name is UTF-8 and becomes the
/// wide form, so that no narrow call ever sees it.
std::filesystem::path native_path(const std::string& name);

/// The other way: a platform path in the core's form (UTF-8 on Windows, the
/// bytes as they are on POSIX), for a name built with std::filesystem.
inline std::string core_name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

/// How a read of a regular file ended.
enum class ReadStatus { ok, not_found, not_regular, too_large, failed };

/// A read file, or why it was not read. `error` is set for every status but
/// `ok`; callers that word a case their own way (a missing settings file, a
/// list or image that is too large) look at `status` and `size`.
struct FileRead {
    ReadStatus status = ReadStatus::ok;
    Bytes bytes;
    std::uint64_t size = 0;
    std::optional<Message> error;
    std::string reason; // the system's words when `failed`
};

/// Reads the regular file at `path` whole when it holds at most `limit`
/// bytes. Folders, devices, pipes and sockets are refused without reading,
/// and the open cannot block, so no input can make the program wait.
FileRead read_regular_file(const std::string& path, std::size_t limit);

/// Where a save to `path` writes: a link is followed to its target. Refuses
/// a target that exists and is not a regular file, a file that may not be
/// written (no write permission, even in a writable folder), and a link
/// whose target does not exist, before anything is written.
struct OutputTarget {
    std::filesystem::path target;
    bool replacing = false; // a regular file is there
    std::optional<Message> error;
};
OutputTarget resolve_output(const std::string& path);

/// Writes `bytes` to `path` whole or not at all: an exclusively created
/// temporary file in the target's folder, then a rename over the target.
/// The new file keeps the permissions of the one it replaces (not its owner
/// or its other hard links). On failure, a full disk or a file size limit
/// included, the temporary file is gone, an existing file stays as it was,
/// and the message names the file and the system's reason.
std::optional<Message> write_file_atomically(const std::string& path, const Bytes& bytes);

/// Whether a save that replaces a file keeps the old one as NAME.bak.
enum class KeepBak { no, yes };

/// What `save_file` would refuse before writing anything, for the caller
/// that asks "save anyway?" only about a save that can happen: the target
/// as `resolve_output` refuses it, and with `keep_bak` a NAME.bak that is a
/// folder, device, pipe or socket.
std::optional<Message> check_save_target(const std::string& path, KeepBak keep_bak);

/// As `write_file_atomically`; with `keep_bak` the file it replaces stays
/// as `path` + ".bak" (replacing an older one, and a link there as a link).
/// The old file is never read for that: its inode gets the second name
/// just before the new file is renamed into place, and only where no link
/// can be made (another file system) is it copied, in bounded pieces. A
/// failed .bak leaves the old file in place and writes nothing.
std::optional<Message> save_file(const std::string& path, const Bytes& bytes, KeepBak keep_bak);

} // namespace sendolin
