// File access on Windows: the rules of file_access.cpp through the wide
// Win32 calls, so that a name with any letters reaches the file system as
// the user typed it.
#include "image/file_access.h"

#include "image/file_access_common.h"

#include <random>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sendolin {
namespace fs = std::filesystem;

namespace {

using namespace file_access_common;

std::string utf8_of(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

/// The system's words for `error`, without the line end it puts after them.
std::string reason_of(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    if (reason.empty()) return "error " + std::to_string(error);
    return utf8_of(reason);
}

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    /// Closes now, for the caller that must know whether the close failed.
    bool close() {
        const bool closed = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE h_;
};

/// What a name is before anything opens it. Device names (CON, NUL, COM1,
/// also with a folder or an extension before them) and the device space
/// (pipes and volumes under \\.\) never reach CreateFileW: opening a serial
/// port or a pipe could wait or act.
enum class Kind { missing, regular, folder, special };

bool names_a_device(const std::wstring& name) {
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    full.resize(length);
    if (full.rfind(L"\\\\.\\", 0) == 0) return true;
    // \\?\C:\... and \\?\UNC\... are files; anything else there is a device.
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        const std::wstring rest = full.substr(4);
        const bool drive = rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\';
        return !drive && rest.rfind(L"UNC\\", 0) != 0;
    }
    return false;
}

Kind kind_of(const std::wstring& name, DWORD* error) {
    *error = ERROR_SUCCESS;
    if (names_a_device(name)) return Kind::special;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *error = GetLastError();
        return Kind::missing;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::folder;
    return Kind::regular;
}

/// A disk file, not a device that slipped past the name check.
bool is_disk_file(HANDLE h) {
    return GetFileType(h) == FILE_TYPE_DISK;
}

bool write_all(HANDLE h, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr)) return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

fs::path native_path(const std::string& name) {
    if (name.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
    return fs::path(wide);
}

FileRead read_regular_file(const std::string& path, std::size_t limit) {
    const std::wstring native = native_path(path).wstring();
    DWORD error = 0;
    switch (kind_of(native, &error)) {
    case Kind::missing:
        if (is_missing(error)) return failure(ReadStatus::not_found, not_found());
        return read_failed(path, reason_of(error));
    case Kind::folder:
        return failure(ReadStatus::not_regular, is_folder(path));
    case Kind::special:
        return failure(ReadStatus::not_regular, not_regular(path));
    case Kind::regular:
        break;
    }
    Handle file(CreateFileW(native.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = GetLastError();
        if (is_missing(error)) return failure(ReadStatus::not_found, not_found());
        return read_failed(path, reason_of(error));
    }
    if (!is_disk_file(file.get())) return failure(ReadStatus::not_regular, not_regular(path));
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) return read_failed(path, reason_of(GetLastError()));
    return read_whole(path, static_cast<std::uint64_t>(length.QuadPart), limit,
                      [&](char* into, std::size_t room, std::string& reason) -> long long {
                          DWORD n = 0;
                          const DWORD most = static_cast<DWORD>(room < (1u << 30) ? room : (1u << 30));
                          if (ReadFile(file.get(), into, most, &n, nullptr)) return n;
                          reason = reason_of(GetLastError());
                          return -1;
                      });
}

OutputTarget resolve_output(const std::string& path) {
    OutputTarget out;
    out.target = native_path(path);
    std::wstring native = out.target.wstring();
    const DWORD attributes =
        names_a_device(native) ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A link: the save replaces what it points at, as on POSIX.
        Handle link(CreateFileW(native.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!link.valid()) {
            const DWORD error = GetLastError();
            out.error = is_missing(error)
                            ? missing_link_target(path)
                            : cannot_write(path, reason_of(error));
            return out;
        }
        wchar_t final_name[MAX_PATH * 4];
        const DWORD length =
            GetFinalPathNameByHandleW(link.get(), final_name, MAX_PATH * 4, FILE_NAME_NORMALIZED);
        if (length == 0 || length >= MAX_PATH * 4) {
            out.error = cannot_write(path, reason_of(GetLastError()));
            return out;
        }
        native.assign(final_name, length);
        out.target = fs::path(native);
    }
    DWORD error = 0;
    switch (kind_of(native, &error)) {
    case Kind::missing:
        // Nothing there: the save creates it, or fails naming the reason.
        if (!is_missing(error)) out.error = cannot_write(path, reason_of(error));
        return out;
    case Kind::folder:
        out.error = is_folder(path);
        return out;
    case Kind::special:
        out.error = not_regular(path);
        return out;
    case Kind::regular:
        out.replacing = true;
        return out;
    }
    return out;
}

std::optional<Message> check_save_target(const std::string& path, KeepBak keep_bak) {
    const OutputTarget out = resolve_output(path);
    if (out.error) return out.error;
    // Windows refuses to replace a read-only file and Wine does not: the
    // rule is kept here, the same under both, before anything is written.
    if (out.replacing && (GetFileAttributesW(out.target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0)
        return read_only(path);
    if (keep_bak == KeepBak::no || !out.replacing) return std::nullopt;
    const std::string bak = path + ".bak";
    DWORD error = 0;
    switch (kind_of(native_path(bak).wstring(), &error)) {
    case Kind::folder:
        return unkeepable_bak(path, is_folder(bak));
    case Kind::special:
        return unkeepable_bak(path, not_regular(bak));
    case Kind::missing:
    case Kind::regular:
        break;
    }
    return std::nullopt;
}

std::optional<Message> write_file_atomically(const std::string& path, const Bytes& bytes) {
    return save_file(path, bytes, KeepBak::no);
}

std::optional<Message> save_file(const std::string& path, const Bytes& bytes, KeepBak keep_bak) {
    if (auto refusal = check_save_target(path, keep_bak)) return refusal;
    const OutputTarget out = resolve_output(path);
    const fs::path folder = out.target.has_parent_path() ? out.target.parent_path() : fs::path(".");

    std::random_device seed;
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = (folder / (L"." + out.target.filename().wstring() + L".tmp" +
                               std::to_wstring(seed() % 1000000)))
                        .wstring();
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return cannot_write(path, reason_of(GetLastError()));
    }
    if (created == INVALID_HANDLE_VALUE) return cannot_write(path, reason_of(ERROR_FILE_EXISTS));
    Handle file(created);
    auto give_up = [&](DWORD error) {
        file.close();
        DeleteFileW(temporary.c_str());
        return cannot_write(path, reason_of(error));
    };
    if (!write_all(file.get(), bytes.data(), bytes.size())) return give_up(GetLastError());
    // On the disk before it counts as written: a power cut then leaves the
    // old file or the new one, never an empty one.
    if (!FlushFileBuffers(file.get())) return give_up(GetLastError());
    if (!file.close()) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return cannot_write(path, reason_of(error));
    }
    const std::wstring target = out.target.wstring();
    // ReplaceFileW keeps the replaced file's attributes and permissions, as
    // the POSIX save keeps its mode, and gives the old file its .bak name in
    // the same call, without reading it; a new file is moved into place.
    // Both return once the rename is on the disk.
    const bool with_bak = keep_bak == KeepBak::yes && out.replacing;
    const std::wstring bak = native_path(path + ".bak").wstring();
    bool moved = false;
    if (out.replacing)
        moved = ReplaceFileW(target.c_str(), temporary.c_str(), with_bak ? bak.c_str() : nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    if (!moved && with_bak) {
        // The .bak is part of this save: without it the old file stays.
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return cannot_write(path, reason_of(error));
    }
    if (!moved)
        moved = MoveFileExW(temporary.c_str(), target.c_str(),
                            MOVEFILE_WRITE_THROUGH |
                                (out.replacing ? MOVEFILE_REPLACE_EXISTING : 0)) != 0;
    if (!moved) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return cannot_write(path, reason_of(error));
    }
    return std::nullopt;
}

} // namespace sendolin
