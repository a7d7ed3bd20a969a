#include "image/file_access.h"

#include "image/file_access_common.h"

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

using namespace file_access_common;

std::string reason_of(int error) {
    return std::strerror(error);
}

FileRead refusal_of_kind(const std::string& path, fs::file_type type) {
    if (type == fs::file_type::not_found) return failure(ReadStatus::not_found, not_found());
    if (type == fs::file_type::directory) return failure(ReadStatus::not_regular, is_folder(path));
    return failure(ReadStatus::not_regular, not_regular(path));
}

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

} // namespace

fs::path native_path(const std::string& name) {
    return fs::path(name);
}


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
    if (::fstat(fd.get(), &opened) != 0) return read_failed(path, reason_of(errno));
    if (!S_ISREG(opened.st_mode)) return refusal_of_kind(path, type_of(opened.st_mode));
    return read_whole(path, static_cast<std::uint64_t>(opened.st_size), limit,
                      [&](char* into, std::size_t room, std::string& reason) -> long long {
                          for (;;) {
                              const ssize_t n = ::read(fd.get(), into, room);
                              if (n >= 0) return n;
                              if (errno == EINTR) continue;
                              reason = reason_of(errno);
                              return -1;
                          }
                      });
}

OutputTarget resolve_output(const std::string& path) {
    OutputTarget out;
    out.target = native_path(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(out.target, ec))) {
        fs::path resolved = fs::canonical(out.target, ec);
        if (ec) {
            out.error = ec.value() == ENOENT
                            ? missing_link_target(path)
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
    // The folder's permission would let the rename replace it; the file's own
    // says the user means it to stay. No write bit refuses even the superuser.
    else if ((st.st_mode & 0222) == 0 || ::access(out.target.c_str(), W_OK) != 0)
        out.error = read_only(path);
    out.replacing = !out.error;
    return out;
}

namespace {

Message cannot_keep_bak(const std::string& path, const std::string& reason) {
    return {"Cannot keep " + path + " as " + path + ".bak: " + reason + ". Nothing was saved.",
            path + " kann nicht als " + path + ".bak aufbewahrt werden: " + reason +
                ". Es wurde nichts gespeichert."};
}

/// A file that is being written and has no name yet (`O_TMPFILE`), or, where
/// the file system has no unnamed files, one under a hidden random name.
/// Whatever is left of it on failure is removed by the destructor.
class TemporaryFile {
  public:
    /// `unnamed`: try `O_TMPFILE` first.
    TemporaryFile(fs::path folder, std::string stem, bool unnamed = true)
        : folder_(std::move(folder)), stem_(std::move(stem)), try_unnamed_(unnamed) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    /// Opens the file; the system's error number on failure.
    int create() {
#ifdef O_TMPFILE
        // 0666 and the umask give a new file what any other program would.
        if (try_unnamed_) fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) return 0;
        if (!try_unnamed_) return create_named();
        // Only a file system or kernel without unnamed files falls back.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return errno;
#endif
        return create_named();
    }
    int fd() const {
        return fd_;
    }

    /// Gives an unnamed file its hidden name, the last step before a rename.
    int give_name() {
        if (!name_.empty()) return 0;
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path name = random_name();
            // Through /proc, as any user may; without /proc only with the
            // privilege AT_EMPTY_PATH needs.
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno != EEXIST &&
                 ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }
    /// Whether it still has no name (`give_name` not yet run or failed).
    bool unnamed() const {
        return name_.empty();
    }

    /// Closes it; the close's error number, for a full disk seen only then.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

    /// Renames the named file to `target`; it is then no longer removed.
    int rename_to(const fs::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
        name_.clear();
        return 0;
    }

  private:
    fs::path random_name() const {
        static std::random_device seed;
        return folder_ / ("." + stem_ + ".tmp" + std::to_string(seed() % 1000000));
    }
    int create_named() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path name = random_name();
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    fs::path folder_;
    std::string stem_;
    bool try_unnamed_;
    fs::path name_;
    int fd_ = -1;
};

fs::path folder_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

/// The .bak beside the name the user gave: a link there is replaced, not
/// followed; what no rename may replace is refused.
std::optional<Message> bak_refusal(const std::string& path) {
    const std::string bak = path + ".bak";
    struct stat st {};
    if (::lstat(native_path(bak).c_str(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) return std::nullopt;
    const Message what = S_ISDIR(st.st_mode) ? is_folder(bak) : not_regular(bak);
    return unkeepable_bak(path, what);
}

/// Copies the open file `from` into `to`, a piece at a time.
int copy_contents(int from, int to) {
    std::string piece(std::size_t{1} << 20, '\0');
    for (;;) {
        const ssize_t n = ::read(from, piece.data(), piece.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (!write_all(to, piece.data(), static_cast<std::size_t>(n))) return errno;
    }
}

/// A copy of `old` under the temporary's name, for a .bak where no link can
/// be made. Returns the error number.
int copy_for_bak(const fs::path& old, const struct stat& old_stat, TemporaryFile& copy) {
    Descriptor from(::open(old.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (from.get() < 0) return errno;
    if (const int error = copy.create()) return error;
    if (const int error = copy_contents(from.get(), copy.fd())) return error;
    if (::fchmod(copy.fd(), old_stat.st_mode & 07777) != 0) return errno;
    if (::fsync(copy.fd()) != 0) return errno;
    if (const int error = copy.give_name()) return error;
    return copy.close();
}

/// Gives the old file the name `path` + ".bak". Returns the error number.
int keep_old_as_bak(const std::string& path, const fs::path& old, const struct stat& old_stat) {
    const fs::path bak = native_path(path + ".bak");
    const fs::path folder = folder_of(bak);
    TemporaryFile second_name(folder, bak.filename().string());
    // A second name for the old inode costs nothing, whatever its size.
    int error = EEXIST;
    static std::random_device seed;
    fs::path linked;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        linked =
            folder / ("." + bak.filename().string() + ".tmp" + std::to_string(seed() % 1000000));
        error = ::link(old.c_str(), linked.c_str()) == 0 ? 0 : errno;
    }
    if (error == 0) {
        if (::rename(linked.c_str(), bak.c_str()) == 0) return 0;
        error = errno;
        ::unlink(linked.c_str());
        return error;
    }
    // Another file system, or one without hard links.
    if (error != EXDEV && error != EPERM && error != EMLINK && error != EOPNOTSUPP) return error;
    if ((error = copy_for_bak(old, old_stat, second_name)) != 0) return error;
    return second_name.rename_to(bak);
}

} // namespace

std::optional<Message> check_save_target(const std::string& path, KeepBak keep_bak) {
    const OutputTarget out = resolve_output(path);
    if (out.error) return out.error;
    if (keep_bak == KeepBak::yes && out.replacing) return bak_refusal(path);
    return std::nullopt;
}

std::optional<Message> write_file_atomically(const std::string& path, const Bytes& bytes) {
    return save_file(path, bytes, KeepBak::no);
}

std::optional<Message> save_file(const std::string& path, const Bytes& bytes, KeepBak keep_bak) {
    // Past a file size limit the system would end the process; a refused
    // write (EFBIG) is reported like a full disk instead.
    static const bool size_signal_ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)size_signal_ignored;

    const OutputTarget out = resolve_output(path);
    if (out.error) return out.error;
    const bool with_bak = keep_bak == KeepBak::yes && out.replacing;
    if (with_bak)
        if (auto refusal = bak_refusal(path)) return refusal;
    struct stat old {};
    const bool keep_mode = out.replacing && ::stat(out.target.c_str(), &old) == 0;

    // Unnamed while it is written, so that a kill leaves nothing behind; a
    // system that cannot name such a file afterwards gets the hidden name
    // from the start, on a second try.
    bool bak_kept = false;
    for (const bool unnamed : {true, false}) {
        TemporaryFile file(folder_of(out.target), out.target.filename().string(), unnamed);
        if (const int error = file.create()) return cannot_write(path, reason_of(error));
        if (!write_all(file.fd(), bytes.data(), bytes.size()))
            return cannot_write(path, reason_of(errno));
        if (keep_mode && ::fchmod(file.fd(), old.st_mode & 07777) != 0)
            return cannot_write(path, reason_of(errno));
        // On the disk before it counts as written: a power cut then leaves the
        // old file or the new one, never an empty one.
        if (::fsync(file.fd()) != 0) return cannot_write(path, reason_of(errno));
        if (with_bak && !bak_kept) {
            if (const int error = keep_old_as_bak(path, out.target, old))
                return cannot_keep_bak(path, reason_of(error));
            bak_kept = true;
        }
        const bool was_unnamed = file.unnamed();
        if (const int error = file.give_name()) {
            if (was_unnamed && unnamed) continue;
            return cannot_write(path, reason_of(error));
        }
        if (const int error = file.close()) return cannot_write(path, reason_of(error));
        if (const int error = file.rename_to(out.target))
            return cannot_write(path, reason_of(error));
        break;
    }
    flush_folder(folder_of(out.target));
    if (with_bak) flush_folder(folder_of(native_path(path + ".bak")));
    return std::nullopt;
}

} // namespace sendolin
