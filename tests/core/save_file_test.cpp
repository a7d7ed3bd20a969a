// Saving over a file: the old one kept as NAME.bak without reading it, a
// read-only file left alone, and a save killed while it writes leaving
// nothing behind.

#include "image/file_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sendolin {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    explicit Folder(const fs::path& base = fs::temp_directory_path()) {
        std::string pattern = (base / "sendolin-save-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string at(const std::string& name) const { return (path / name).string(); }
};

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A refusal in both languages, or "" for none, to compare whole.
std::string text(const std::optional<Message>& m) {
    return m ? m->en + " | " + m->de : "";
}
std::string text(const Message& m) {
    return m.en + " | " + m.de;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(SaveFile, TheBakIsTheOldFileItselfNotACopy) {
    Folder f;
    const std::string target = f.at("image.bin");
    put(target, "old image");
    ::chmod(target.c_str(), 0640);
    const ino_t old_inode = inode_of(target);

    ASSERT_EQ(text(save_file(target, "new image", KeepBak::yes)), "");
    EXPECT_EQ(contents(target), "new image");
    EXPECT_EQ(contents(target + ".bak"), "old image");
    EXPECT_EQ(inode_of(target + ".bak"), old_inode);
    EXPECT_NE(inode_of(target), old_inode);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(f.path), (std::set<std::string>{"image.bin", "image.bin.bak"}));

    // A second save replaces the older .bak with the file it replaces now.
    ASSERT_EQ(text(save_file(target, "newest", KeepBak::yes)), "");
    EXPECT_EQ(contents(target + ".bak"), "new image");
    EXPECT_EQ(names_in(f.path), (std::set<std::string>{"image.bin", "image.bin.bak"}));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

TEST(SaveFile, AHugeOldFileCostsNothing) {
    // Sparse: 8 GiB on paper, nothing on the disk. Reading it into memory,
    // as a copy would, cannot finish in this child's 1 GiB of address space.
    Folder f;
    const std::string target = f.at("huge.bin");
    put(target, "");
    ASSERT_EQ(::truncate(target.c_str(), off_t{8} << 30), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // AddressSanitizer reserves far more address space than that for its
        // shadow memory; there the plain build's run is the one that bounds it.
        if (!address_sanitizer) {
            struct rlimit limit {
                std::size_t{1} << 30, std::size_t{1} << 30
            };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::_exit(save_file(target, "new image", KeepBak::yes) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(fs::file_size(target + ".bak"), std::uintmax_t{8} << 30);
    EXPECT_EQ(contents(target), "new image");
}

TEST(SaveFile, ABakOnAnotherFileSystemIsCopied) {
    // The name the user saves to is a link into /dev/shm, a file system of
    // its own: the old file cannot be linked beside the name, so it is copied.
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    Folder here;
    Folder there("/dev/shm");
    struct stat a {
    }, b{};
    ::stat(here.path.c_str(), &a);
    ::stat(there.path.c_str(), &b);
    if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system";
    std::string old(3 * (1 << 20) + 17, '\0');
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>(i * 7 + i / 4096);
    put(there.at("image.bin"), old);
    fs::create_symlink(there.at("image.bin"), here.at("image.bin"));

    ASSERT_EQ(text(save_file(here.at("image.bin"), "new", KeepBak::yes)), "");
    EXPECT_EQ(contents(there.at("image.bin")), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here.at("image.bin.bak"))));
    EXPECT_EQ(contents(here.at("image.bin.bak")), old);
    EXPECT_EQ(names_in(here.path), (std::set<std::string>{"image.bin", "image.bin.bak"}));
    EXPECT_EQ(names_in(there.path), (std::set<std::string>{"image.bin"}));
}

TEST(SaveFile, ABakThatIsALinkIsReplacedNotFollowed) {
    Folder f;
    put(f.at("image.bin"), "old");
    put(f.at("elsewhere"), "precious");
    fs::create_symlink("elsewhere", f.at("image.bin.bak"));

    ASSERT_EQ(text(check_save_target(f.at("image.bin"), KeepBak::yes)), "");
    ASSERT_EQ(text(save_file(f.at("image.bin"), "new", KeepBak::yes)), "");
    EXPECT_EQ(contents(f.at("elsewhere")), "precious");
    EXPECT_FALSE(fs::is_symlink(f.at("image.bin.bak")));
    EXPECT_EQ(contents(f.at("image.bin.bak")), "old");
}

TEST(SaveFile, ABakThatNoRenameMayReplaceIsRefusedBeforeAnything) {
    struct Case {
        const char* kind;
        void (*make)(const std::string&);
        std::string en, de;
    };
    const std::string not_regular = " is not a regular file (a device, pipe or socket)";
    const std::string not_regular_de =
        " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)";
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, " is a folder",
         " ist ein Ordner"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, not_regular,
         not_regular_de},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Folder f;
        const std::string target = f.at("image.bin");
        put(target, "old");
        c.make(target + ".bak");
        const std::optional<Message> refusal = check_save_target(target, KeepBak::yes);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->en, target + ".bak" + c.en + ", so " + target +
                                   " cannot be kept as .bak. Nothing was saved.");
        EXPECT_EQ(refusal->de,
                  target + ".bak" + c.de + ", daher kann " + target +
                      " nicht als .bak aufbewahrt werden. Es wurde nichts gespeichert.");
        EXPECT_EQ(text(save_file(target, "new", KeepBak::yes)), text(refusal));
        EXPECT_EQ(contents(target), "old");
        // Without a .bak to keep, or with no file to replace, it is no matter.
        EXPECT_EQ(text(check_save_target(target, KeepBak::no)), "");
        EXPECT_EQ(text(check_save_target(f.at("new.bin"), KeepBak::yes)), "");
        EXPECT_EQ(names_in(f.path), (std::set<std::string>{"image.bin", "image.bin.bak"}));
    }
}

TEST(SaveFile, AReadOnlyFileIsNotReplaced) {
    // Refused even for the superuser, whom the system would let write.
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        Folder f;
        const std::string target = f.at("image.bin");
        put(target, "old");
        ::chmod(target.c_str(), mode);
        const Message expected{
            target + " is read-only, so it was not replaced. Save under another name, or "
                     "allow writing to it first.",
            target + " ist schreibgeschützt und wurde daher nicht ersetzt. Speichern Sie unter "
                     "einem anderen Namen, oder erlauben Sie zuerst das Schreiben."};
        EXPECT_EQ(text(check_save_target(target, KeepBak::yes)), text(expected));
        EXPECT_EQ(text(save_file(target, "new", KeepBak::yes)), text(expected));
        EXPECT_EQ(text(write_file_atomically(target, "new")), text(expected));
        // Through a link as well: the file it names is the one kept.
        fs::create_symlink("image.bin", f.at("link.bin"));
        EXPECT_TRUE(check_save_target(f.at("link.bin"), KeepBak::no));
        ::chmod(target.c_str(), 0600);
        EXPECT_EQ(contents(target), "old");
        EXPECT_EQ(names_in(f.path), (std::set<std::string>{"image.bin", "link.bin"}));
    }
}

/// The file of `pid`'s descriptor that is open in `folder`, if any.
std::optional<std::string> open_in(pid_t pid, const fs::path& folder) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(fd.path(), ec);
        if (!ec && target.parent_path() == folder) return target.filename().string();
    }
    return std::nullopt;
}

TEST(SaveFile, ASaveKilledWhileItWritesLeavesNothing) {
    // A save of 256 MiB takes long enough to be caught in the middle: the
    // child is killed the moment it has a file open in the folder.
    Folder f;
    const fs::path folder = fs::canonical(f.path);
    const std::string target = (folder / "image.bin").string();
    put(target, "old");
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string big(std::size_t{256} << 20, 'x');
            ::_exit(save_file(target, big, KeepBak::no) ? 1 : 0);
        }
        std::optional<std::string> caught;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!caught && std::chrono::steady_clock::now() < deadline) {
            caught = open_in(child, folder);
            int status = 0;
            if (!caught && ::waitpid(child, &status, WNOHANG) == child) break;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(caught) << "the save ended before it was seen writing";
        EXPECT_EQ(names_in(folder), std::set<std::string>{"image.bin"}) << "open: " << *caught;
        EXPECT_EQ(contents(target), "old");
    }
}

TEST(SaveFile, WithoutProcTheUnnamedFileStillGetsItsName) {
    // The unnamed file is named through /proc/self/fd; a system without
    // /proc (a bare chroot) must still save.
    Folder f;
    const std::string target = f.at("image.bin");
    put(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            ::_exit(77);
        ::_exit(save_file(target, "new", KeepBak::yes) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot unmount /proc in a namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(contents(target + ".bak"), "old");
    EXPECT_EQ(names_in(f.path), (std::set<std::string>{"image.bin", "image.bin.bak"}));
}

} // namespace
} // namespace sendolin
