// Files that are not regular files, as every reader and writer of the core
// meets them: refused with a message that says what they are, never waited
// on, never replaced, and nothing else written beside them.

#include "settings/settings_file.h"
#include "image/file_access.h"
#include "image/image_file.h"
#include "import/import_table.h"
#include "serial/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sendolin {
namespace {

namespace fs = std::filesystem;

const std::string not_regular = " is not a regular file (a device, pipe or socket)";

/// One kind of special file, made at a path.
struct Kind {
    const char* name;
    bool needs_root; // mknod
    std::function<void(const fs::path&)> make;
    std::string input_en;  // after the path; empty: "File not found"
    std::string output_en; // after the path
};

void make_null_device(const fs::path& at) {
    ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
}

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"folder", false, [](const fs::path& p) { fs::create_directory(p); }, " is a folder",
         " is a folder"},
        {"FIFO", false, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
         not_regular, not_regular},
        {"device node", true, make_null_device, not_regular, not_regular},
        {"link to a device", true,
         [](const fs::path& p) {
             make_null_device(p.parent_path() / "null-device");
             fs::create_symlink("null-device", p);
         },
         not_regular, not_regular},
        {"dangling link", false, [](const fs::path& p) { fs::create_symlink("missing.bin", p); },
         "", " is a link to a missing file"},
    };
    return all;
}

/// What is at a path and beside it, to show that nothing changed.
struct Snapshot {
    std::set<std::string> names;
    std::vector<std::string> kinds;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const fs::path& folder) {
    Snapshot s;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        s.names.insert(entry.path().filename().string());
        s.kinds.push_back(entry.path().filename().string() + ":" + std::to_string(st.st_mode) +
                          ":" + std::to_string(st.st_rdev) + ":" + std::to_string(st.st_ino));
    }
    std::sort(s.kinds.begin(), s.kinds.end());
    return s;
}

/// Runs `call`; a call that blocks fails the test and ends the run, since
/// its thread can never be joined.
template <class Call> auto within_seconds(Call call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the call did not return: it waits on the file";
        std::_Exit(1);
    }
    return result.get();
}

class SpecialFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("sendolin-special-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    /// A fresh folder holding only the special file `name` of `kind`.
    fs::path place(const Kind& kind, const std::string& name) {
        const fs::path folder = root / std::to_string(++cases);
        fs::create_directory(folder);
        kind.make(folder / name);
        return folder;
    }

    /// Runs `body` for every kind this user can make.
    void for_each_kind(const std::function<void(const Kind&)>& body) {
        for (const Kind& kind : kinds()) {
            if (kind.needs_root && ::geteuid() != 0) {
                std::printf("skipped: a %s needs root for mknod\n", kind.name);
                continue;
            }
            SCOPED_TRACE(kind.name);
            body(kind);
        }
    }

    fs::path root;
    int cases = 0;
};

TEST_F(SpecialFiles, EveryReaderRefusesWithoutWaitingAndChangesNothing) {
    for_each_kind([&](const Kind& kind) {
        const fs::path folder = place(kind, "in.dvb");
        const std::string path = (folder / "in.dvb").string();
        const Snapshot before = snapshot(folder);
        const std::string want = kind.input_en.empty() ? "File not found" : path + kind.input_en;

        auto rx = std::make_unique<Receiver>();
        rx->image.assign(rx->image.size(), 'K');
        rx->ci_flag = true;
        const auto image = within_seconds([&] { return read_image_file(*rx, path); });
        ASSERT_TRUE(image);
        EXPECT_EQ(image->en, want);
        const auto restore = within_seconds([&] { return read_restore_file(*rx, path, path); });
        ASSERT_TRUE(restore);
        EXPECT_EQ(restore->en, want);
        EXPECT_EQ(rx->image, Bytes(rx->image.size(), 'K'));
        EXPECT_TRUE(rx->ci_flag);

        AppState state;
        const SettingsReadResult settings =
            within_seconds([&] { return read_settings_file(path, state); });
        if (kind.input_en.empty()) {
            EXPECT_FALSE(settings.error); // no settings file: the defaults
        } else {
            ASSERT_TRUE(settings.error);
            EXPECT_EQ(settings.error->en, want);
        }

        ImportTable table;
        const LoadResult list =
            within_seconds([&] { return load_import_file(table, path, SatView::digital); });
        ASSERT_TRUE(list.refusal);
        EXPECT_EQ(list.refusal->en, want);
        EXPECT_EQ(table.import_count, 0);

        EXPECT_TRUE(snapshot(folder) == before);
    });
}

TEST_F(SpecialFiles, EveryWriterRefusesAndReplacesNothing) {
    for_each_kind([&](const Kind& kind) {
        auto rx = std::make_unique<Receiver>();
        struct Writer {
            const char* what;
            const char* name;
            std::function<std::optional<Message>(const fs::path& folder)> write;
        };
        const Writer writers[] = {
            {"image", "out.bin",
             [&](const fs::path& f) { return write_image_file(*rx, (f / "out.bin").string()); }},
            {"settings", "vorlak.reg",
             [&](const fs::path& f) {
                 return write_settings_file(settings_path(f.string()), AppState{});
             }},
            {"error log", "vorlak_error.txt",
             [&](const fs::path& f) { return save_transfer_log(f.string(), "log"); }},
        };
        for (const Writer& writer : writers) {
            SCOPED_TRACE(writer.what);
            const fs::path folder = place(kind, writer.name);
            const Snapshot before = snapshot(folder);
            const auto refusal = within_seconds([&] { return writer.write(folder); });
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->en, (folder / writer.name).string() + kind.output_en);
            EXPECT_TRUE(snapshot(folder) == before);
        }
    });
}

TEST_F(SpecialFiles, ReadingAndWritingFollowAndKeepWhatTheSaveMayTouch) {
    // A link to a regular file is read and written through; the link stays.
    const fs::path target = root / "target.bin";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("target.bin", root / "link.bin");
    ASSERT_FALSE(write_file_atomically((root / "link.bin").string(), "new contents"));
    EXPECT_TRUE(fs::is_symlink(root / "link.bin"));
    const FileRead read = read_regular_file((root / "link.bin").string(), 100);
    EXPECT_EQ(read.status, ReadStatus::ok);
    EXPECT_EQ(read.bytes, "new contents");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 2);

    // The limit is the file's: one byte over is refused, whatever it holds.
    const FileRead over = read_regular_file((root / "link.bin").string(), 11);
    EXPECT_EQ(over.status, ReadStatus::too_large);
    EXPECT_EQ(over.size, 12u);
    EXPECT_TRUE(over.bytes.empty());
}

TEST_F(SpecialFiles, StartFolderWithNonAsciiLettersReadsAndWritesEveryFile) {
    const fs::path folder = root / "J\xC3\xBCrgen";
    fs::create_directory(folder);
    const std::string dir = folder.string();
    AppState state;
    state.receiver_type = 4;
    state.filepath = dir;
    ASSERT_FALSE(write_settings_file(settings_path(dir), state));
    AppState again;
    EXPECT_FALSE(read_settings_file(settings_path(dir), again).error);
    EXPECT_EQ(again.receiver_type, 4);
    EXPECT_EQ(again.filepath, dir);

    auto rx = std::make_unique<Receiver>();
    rx->image.replace(0, 4, "ABCD");
    ASSERT_FALSE(write_image_file(*rx, dir + "/Sch\xC3\xBCssel.bin"));
    auto loaded = std::make_unique<Receiver>();
    ASSERT_FALSE(read_image_file(*loaded, dir + "/Sch\xC3\xBCssel.bin"));
    EXPECT_EQ(loaded->image.substr(0, 4), "ABCD");

    ASSERT_FALSE(save_transfer_log(dir, "log"));
    EXPECT_EQ(read_regular_file(error_log_path(dir), 100).bytes, "log\r\n");
}

} // namespace
} // namespace sendolin
