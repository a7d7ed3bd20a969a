#pragma once

// What the file access of every platform shares: its texts, so that a refusal
// reads the same on Linux and Windows, and the read of a whole file. Only the
// two file access implementations use it.

#include "image/file_access.h"

#include <cstdint>
#include <string>

namespace sendolin::file_access_common {

inline Message cannot_read(const std::string& path, const std::string& reason) {
    return {"Cannot read " + path + ": " + reason, path + " kann nicht gelesen werden: " + reason};
}

inline Message cannot_write(const std::string& path, const std::string& reason) {
    return {"Cannot write " + path + ": " + reason,
            path + " kann nicht geschrieben werden: " + reason};
}

inline Message read_only(const std::string& path) {
    return {path + " is read-only, so it was not replaced. Save under another name, or allow "
                   "writing to it first.",
            path + " ist schreibgeschützt und wurde daher nicht ersetzt. Speichern Sie unter "
                   "einem anderen Namen, oder erlauben Sie zuerst das Schreiben."};
}

inline Message is_folder(const std::string& path) {
    return {path + " is a folder", path + " ist ein Ordner"};
}

inline Message not_regular(const std::string& path) {
    return {path + " is not a regular file (a device, pipe or socket)",
            path + " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)"};
}

inline Message not_found() {
    return {"File not found", "Datei nicht gefunden"};
}

inline Message missing_link_target(const std::string& path) {
    return {path + " is a link to a missing file",
            path + " ist ein Verweis auf eine fehlende Datei"};
}

/// The refusal of a save whose NAME.bak is a folder, device, pipe or socket.
inline Message unkeepable_bak(const std::string& path, const Message& what) {
    return {what.en + ", so " + path + " cannot be kept as .bak. Nothing was saved.",
            what.de + ", daher kann " + path +
                " nicht als .bak aufbewahrt werden. Es wurde nichts gespeichert."};
}

inline FileRead failure(ReadStatus status, Message message) {
    FileRead read;
    read.status = status;
    read.error = std::move(message);
    return read;
}

inline FileRead read_failed(const std::string& path, const std::string& reason) {
    FileRead read = failure(ReadStatus::failed, cannot_read(path, reason));
    read.reason = reason;
    return read;
}

inline FileRead too_large(const std::string& path, std::uint64_t size, std::size_t limit) {
    FileRead read = failure(ReadStatus::too_large,
                            Message{path + " is larger than " + std::to_string(limit) + " bytes",
                                    path + " ist größer als " + std::to_string(limit) + " Bytes"});
    read.size = size;
    return read;
}

/// Reads a whole file that claims `size` bytes through `read_some(into,
/// room, reason)`, which returns the bytes it read, 0 at the end, or -1
/// with `reason` set. One byte past the claimed size is read for, so that a
/// file that grew while it was read is still held to `limit`.
template <class ReadSome>
FileRead read_whole(const std::string& path, std::uint64_t size, std::size_t limit,
                    ReadSome read_some) {
    if (size > limit) return too_large(path, size, limit);
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    char spare[4096];
    for (;;) {
        char* into = have < read.bytes.size() ? read.bytes.data() + have : spare;
        const std::size_t room = have < read.bytes.size() ? read.bytes.size() - have : sizeof spare;
        std::string reason;
        const long long n = read_some(into, room, reason);
        if (n < 0) return read_failed(path, reason);
        if (n == 0) break;
        if (into == spare) read.bytes.append(spare, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
        if (have > limit) return too_large(path, have, limit);
    }
    read.bytes.resize(have);
    read.size = have;
    return read;
}

} // namespace sendolin::file_access_common
