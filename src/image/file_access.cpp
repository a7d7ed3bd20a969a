#include "image/file_access.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sendolin {
namespace fs = std::filesystem;

namespace {

Message cannot_read(const std::string& path, const std::string& reason) {
    return {"Cannot read " + path + ": " + reason, path + " kann nicht gelesen werden: " + reason};
}

Message cannot_write(const std::string& path, const std::string& reason) {
    return {"Cannot write " + path + ": " + reason,
            path + " kann nicht geschrieben werden: " + reason};
}

Message is_folder(const std::string& path) {
    return {path + " is a folder", path + " ist ein Ordner"};
}

Message not_regular(const std::string& path) {
    return {path + " is not a regular file (a device, pipe or socket)",
            path + " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)"};
}

Message not_found() {
    return {"File not found", "Datei nicht gefunden"};
}

std::string reason_of(int error) {
    return std::strerror(error);
}

FileRead failure(ReadStatus status, Message message) {
    FileRead read;
    read.status = status;
    read.error = std::move(message);
    return read;
}

FileRead read_failed(const std::string& path, const std::string& reason) {
    FileRead read = failure(ReadStatus::failed, cannot_read(path, reason));
    read.reason = reason;
    return read;
}

FileRead refusal_of_kind(const std::string& path, fs::file_type type) {
    if (type == fs::file_type::not_found) return failure(ReadStatus::not_found, not_found());
    if (type == fs::file_type::directory) return failure(ReadStatus::not_regular, is_folder(path));
    return failure(ReadStatus::not_regular, not_regular(path));
}

FileRead too_large(const std::string& path, std::uint64_t size, std::size_t limit) {
    FileRead read = failure(ReadStatus::too_large,
                            Message{path + " is larger than " + std::to_string(limit) + " bytes",
                                    path + " ist größer als " + std::to_string(limit) + " Bytes"});
    read.size = size;
    return read;
}

#ifndef _WIN32
fs::file_type type_of(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    return fs::file_type::unknown;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    /// Closes now, for the caller that must know whether the close failed.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

/// The rename itself is on the disk once the folder is.
void flush_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
#endif

} // namespace

fs::path native_path(const std::string& name) {
    return fs::path(name);
}

#ifndef _WIN32

FileRead read_regular_file(const std::string& path, std::size_t limit) {
    const fs::path native = native_path(path);
    // Looked at before opening, so that a device is never opened at all.
    struct stat before {};
    if (::stat(native.c_str(), &before) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return refusal_of_kind(path, fs::file_type::not_found);
        return read_failed(path, reason_of(errno));
    }
    if (!S_ISREG(before.st_mode)) return refusal_of_kind(path, type_of(before.st_mode));

    // The name may have been replaced since: the open must not wait on a pipe,
    // and the descriptor is checked again.
    Descriptor fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return refusal_of_kind(path, fs::file_type::not_found);
        return read_failed(path, reason_of(errno));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return read_failed(path, reason_of(errno));
    if (!S_ISREG(opened.st_mode)) return refusal_of_kind(path, type_of(opened.st_mode));
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (size > limit) return too_large(path, size, limit);

    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    // One byte more than the limit tells a file that grew while it was read.
    char spare[4096];
    for (;;) {
        char* into = have < read.bytes.size() ? read.bytes.data() + have : spare;
        const std::size_t room = have < read.bytes.size() ? read.bytes.size() - have : sizeof spare;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return read_failed(path, reason_of(errno));
        }
        if (n == 0) break;
        if (into == spare) read.bytes.append(spare, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
        if (have > limit) return too_large(path, have, limit);
    }
    read.bytes.resize(have);
    read.size = have;
    return read;
}

OutputTarget resolve_output(const std::string& path) {
    OutputTarget out;
    out.target = native_path(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(out.target, ec))) {
        fs::path resolved = fs::canonical(out.target, ec);
        if (ec) {
            out.error = ec.value() == ENOENT
                            ? Message{path + " is a link to a missing file",
                                      path + " ist ein Verweis auf eine fehlende Datei"}
                            : cannot_write(path, ec.message());
            return out;
        }
        out.target = std::move(resolved);
    }
    struct stat st {};
    if (::stat(out.target.c_str(), &st) != 0) {
        // Nothing there: the save creates it, or fails naming the reason.
        if (errno != ENOENT && errno != ENOTDIR) out.error = cannot_write(path, reason_of(errno));
        return out;
    }
    if (S_ISDIR(st.st_mode))
        out.error = is_folder(path);
    else if (!S_ISREG(st.st_mode))
        out.error = not_regular(path);
    out.replacing = !out.error;
    return out;
}

std::optional<Message> write_file_atomically(const std::string& path, const Bytes& bytes) {
    // Past a file size limit the system would end the process; a refused
    // write (EFBIG) is reported like a full disk instead.
    static const bool size_signal_ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)size_signal_ignored;

    const OutputTarget out = resolve_output(path);
    if (out.error) return out.error;
    struct stat old {};
    const bool keep_mode = out.replacing && ::stat(out.target.c_str(), &old) == 0;
    const fs::path folder = out.target.has_parent_path() ? out.target.parent_path() : fs::path(".");

    std::random_device seed;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder / ("." + out.target.filename().string() + ".tmp" +
                              std::to_string(seed() % 1000000));
        // 0666 and the umask give a new file what any other program would.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return cannot_write(path, reason_of(errno));
    }
    if (fd < 0) return cannot_write(path, reason_of(EEXIST));
    Descriptor file(fd);
    auto give_up = [&](int error) {
        file.close();
        ::unlink(temporary.c_str());
        return cannot_write(path, reason_of(error));
    };
    if (!write_all(file.get(), bytes.data(), bytes.size())) return give_up(errno);
    if (keep_mode && ::fchmod(file.get(), old.st_mode & 07777) != 0) return give_up(errno);
    // On the disk before it counts as written: a power cut then leaves the
    // old file or the new one, never an empty one.
    if (::fsync(file.get()) != 0) return give_up(errno);
    if (file.close() != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return cannot_write(path, reason_of(error));
    }
    if (::rename(temporary.c_str(), out.target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return cannot_write(path, reason_of(error));
    }
    flush_folder(folder);
    return std::nullopt;
}

#endif

} // namespace sendolin
