// File access through the Win32 calls: names in any letters reach the disk
// as given, devices and pipes are refused without being opened, and a save
// replaces a file whole or leaves it as it was.

#include "image/file_access.h"
#include "image/image_file.h"
#include "model/app_state.h"
#include "serial/received_copies.h"
#include "settings/session_recovery.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <windows.h>

namespace sendolin {
namespace {

namespace fs = std::filesystem;

/// UTF-8 of a wide text, written out here rather than taken from the code
/// under test.
std::string utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Gives each test an empty folder of its own and looks at the results through std::filesystem and
// std::ifstream, not through the functions under test. A mistake in those functions therefore
// cannot hide itself in the check.
class WindowsFiles : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    void SetUp() override {
        // A folder whose name no ANSI code page holds whole.
        folder =
            fs::temp_directory_path() / (L"sendolin-\u00dcbung \u0141\u00f3d\u017a \u6771\u4eac-" +
                                         std::to_wstring(GetCurrentProcessId()));
        // Clears what an earlier process with the same id may have left behind; a folder that does
        // not exist is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    /// The UTF-8 name of `name` in the folder, as the core takes it.
    std::string name_of(const std::wstring& name) const { return utf8((folder / name).wstring()); }

    // Lists files and folders directly in the test folder, without descending. Tests compare the
    // whole set, so a stray temporary file fails them, and the order of the directory listing does
    // not matter.
    std::set<std::wstring> names() const {
        std::set<std::wstring> all;
        for (const auto& entry : fs::directory_iterator(folder))
            all.insert(entry.path().filename().wstring());
        return all;
    }

    // Binary mode keeps \r\n as it is on disk. A file that cannot be opened reads as empty, so a
    // match with non-empty text also shows that the file exists.
    Bytes contents(const std::wstring& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

TEST_F(WindowsFiles, NamesInAnyLettersAreWrittenAndReadAsGiven) {
    const std::wstring name = L"Kan\u00e4le \u00c6\u00d8\u00c5 \u0416 \u00e9t\u00e9.bin";
    const std::string path = name_of(name);
    // Converting to UTF-8 and back must give the identical wide path, or the later steps would
    // look at a different file.
    EXPECT_EQ(native_path(path).wstring(), (folder / name).wstring());

    // An empty optional means success; a failure carries the message to show.
    ASSERT_EQ(write_file_atomically(path, "first"), std::nullopt);
    EXPECT_EQ(names(), std::set<std::wstring>{name});
    EXPECT_EQ(contents(name), "first");

    ASSERT_EQ(write_file_atomically(path, "second, longer"), std::nullopt);
    EXPECT_EQ(names(), std::set<std::wstring>{name}) << "no temporary file is left";
    const FileRead read = read_regular_file(path, 100);
    ASSERT_EQ(read.status, ReadStatus::ok) << (read.error ? read.error->en : "");
    EXPECT_EQ(read.bytes, "second, longer");
}

TEST_F(WindowsFiles, SavingOverAnImageKeepsTheOldOneAsBak) {
    const std::string path = name_of(L"\u00e4.bin");
    ASSERT_EQ(write_file_atomically(path, "old"), std::nullopt);
    ASSERT_EQ(save_file(path, "new", KeepBak::yes), std::nullopt);
    EXPECT_EQ(contents(L"\u00e4.bin"), "new");
    EXPECT_EQ(contents(L"\u00e4.bin.bak"), "old");
    EXPECT_EQ(names().size(), 2u) << "no temporary file is left";
    // A second save replaces the older .bak.
    ASSERT_EQ(save_file(path, "newer", KeepBak::yes), std::nullopt);
    EXPECT_EQ(contents(L"\u00e4.bin"), "newer");
    EXPECT_EQ(contents(L"\u00e4.bin.bak"), "new");
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(WindowsFiles, ReadOnlyTargetsAndUnkeepableBaksAreRefusedBeforeAnythingIsWritten) {
    const std::string path = name_of(L"ro.bin");
    ASSERT_EQ(write_file_atomically(path, "kept"), std::nullopt);
    ASSERT_TRUE(SetFileAttributesW((folder / L"ro.bin").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto refused = save_file(path, "new", KeepBak::no);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->en, path + " is read-only, so it was not replaced. Save under another "
                                  "name, or allow writing to it first.");
    // With the attribute cleared, the refusals below can only come from the folder that takes the
    // .bak name.
    SetFileAttributesW((folder / L"ro.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(contents(L"ro.bin"), "kept");

    fs::create_directory(folder / L"ro.bin.bak");
    // The check can be asked without saving, and save_file must refuse with the same text, so a
    // caller may warn early and still get one consistent message.
    const auto no_bak = check_save_target(path, KeepBak::yes);
    ASSERT_TRUE(no_bak);
    EXPECT_EQ(no_bak->en, path + ".bak is a folder, so " + path +
                              " cannot be kept as .bak. Nothing was saved.");
    const auto not_saved = save_file(path, "new", KeepBak::yes);
    ASSERT_TRUE(not_saved);
    EXPECT_EQ(not_saved->en, no_bak->en);
    EXPECT_EQ(contents(L"ro.bin"), "kept");
}

TEST_F(WindowsFiles, DevicesPipesAndFoldersAreRefusedAndNeverReplaced) {
    // A pipe that exists: a reader that opened it would wait for a writer.
    const std::wstring pipe_name =
        L"\\\\.\\pipe\\sendolin-test-" + std::to_wstring(GetCurrentProcessId());
    // The handle stays open until the loop is done, because a pipe's name disappears once its last
    // handle is closed.
    HANDLE pipe = CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0,
                                   0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    fs::create_directory(folder / L"sub");
    const std::string not_regular = " is not a regular file (a device, pipe or socket)";
    struct Case {
        std::string path;
        std::string refusal; // after the path
    };
    const Case cases[] = {
        {"NUL", not_regular},           {"CON", not_regular},
        {"COM1", not_regular},          {"\\\\.\\COM2", not_regular},
        {name_of(L"NUL"), not_regular}, {name_of(L"com3"), not_regular},
        {utf8(pipe_name), not_regular}, {name_of(L"sub"), " is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileRead read = read_regular_file(c.path, 1000);
        EXPECT_EQ(read.status, ReadStatus::not_regular);
        // The message is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->en, c.path + c.refusal);
        const auto written = write_file_atomically(c.path, "x");
        ASSERT_TRUE(written);
        EXPECT_EQ(written->en, c.path + c.refusal);
    }
    // Had NUL or com3 been created as ordinary files in the folder, they would show up here beside
    // sub.
    EXPECT_EQ(names(), std::set<std::wstring>{L"sub"}) << "nothing is written beside them";
    CloseHandle(pipe);
}

TEST_F(WindowsFiles, MissingLargeAndReadOnlyFiles) {
    const FileRead missing = read_regular_file(name_of(L"none.bin"), 10);
    EXPECT_EQ(missing.status, ReadStatus::not_found);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->en, "File not found");
    // A missing parent folder is reported like a missing file.
    EXPECT_EQ(read_regular_file(name_of(L"no folder\\x.bin"), 10).status, ReadStatus::not_found);

    const std::string large = name_of(L"large.bin");
    ASSERT_EQ(write_file_atomically(large, Bytes(11, 'L')), std::nullopt);
    // The limit is inclusive: 11 bytes pass with a limit of 11 and are refused with 10, where size
    // still tells the true length.
    EXPECT_EQ(read_regular_file(large, 11).bytes, Bytes(11, 'L'));
    const FileRead too_large = read_regular_file(large, 10);
    EXPECT_EQ(too_large.status, ReadStatus::too_large);
    EXPECT_EQ(too_large.size, 11u);
    ASSERT_TRUE(too_large.error);
    EXPECT_EQ(too_large.error->en, large + " is larger than 10 bytes");

    // A refused replace names the file and leaves it and the folder as they were.
    ASSERT_TRUE(SetFileAttributesW((folder / L"large.bin").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto refused = write_file_atomically(large, "new");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->en, large + " is read-only, so it was not replaced. Save under another "
                                   "name, or allow writing to it first.");
    EXPECT_EQ(contents(L"large.bin"), Bytes(11, 'L'));
    EXPECT_EQ(names(), std::set<std::wstring>{L"large.bin"});
    SetFileAttributesW((folder / L"large.bin").c_str(), FILE_ATTRIBUTE_NORMAL);

    const auto no_folder = write_file_atomically(name_of(L"no folder\\x.bin"), "x");
    ASSERT_TRUE(no_folder);
    // Finding the text at position 0 tests the prefix only; the reason after the colon is left
    // open.
    EXPECT_EQ(no_folder->en.rfind("Cannot write " + name_of(L"no folder\\x.bin") + ": ", 0), 0u);
}

TEST_F(WindowsFiles, FilesOfTheSettingsFolderLandInAFolderOfAnyLetters) {
    // As under a user's %APPDATA% when the user name is not ASCII.
    const std::string settings = utf8(folder.wstring());
    ASSERT_EQ(write_file_atomically(settings_path(settings), "receiver=1\r\n"), std::nullopt);
    ASSERT_EQ(write_recovery(settings, "saved"), std::nullopt);
    for (int second : {1, 2, 3}) {
        // The last argument is how many copies to keep. The third call, at second 3, therefore
        // pushes out the copy from second 1.
        const ReceivedCopy copy = keep_received_copy(settings, "image " + std::to_string(second),
                                                     LocalTime{2027, 1, 3, 6, 0, second}, 2);
        ASSERT_EQ(copy.error, std::nullopt);
        // The file name is built from the time given, and the literal zero before the digit holds
        // for seconds below 10: second 2 gives 2027-01-03_060002.bin.
        EXPECT_EQ(native_path(copy.path).wstring(),
                  (folder / L"received" / (L"2027-01-03_06000" + std::to_wstring(second) + L".bin"))
                      .wstring());
    }
    // The test never creates the received folder itself; keeping the first copy must do so.
    EXPECT_EQ(names(), (std::set<std::wstring>{L"vorlak.reg", L"recovery.bin", L"received"}));
    std::set<std::wstring> received;
    for (const auto& entry : fs::directory_iterator(folder / L"received"))
        received.insert(entry.path().filename().wstring());
    EXPECT_EQ(received,
              (std::set<std::wstring>{L"2027-01-03_060002.bin", L"2027-01-03_060003.bin"}))
        << "the oldest copy beyond two is removed";
    const std::vector<std::string> copies = received_copies(settings);
    ASSERT_EQ(copies.size(), 2u);
    // The newest copy comes last in the list, and its path can be passed straight to
    // read_regular_file.
    EXPECT_EQ(read_regular_file(copies[1], 100).bytes, "image 3");
}

TEST(WindowsSerial, ComButtonsOpenComPortsByDefault) {
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(default_com_device(n), "COM" + std::to_string(n));
}

} // namespace
} // namespace sendolin
