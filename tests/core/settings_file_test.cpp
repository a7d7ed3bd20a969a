#include "settings/settings_file.h"

#include "model/list_colours.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sendolin {
namespace {

// The file a fresh start writes when nothing was changed.
const char* const default_file =
    "language=1\r\nfilepath=/"
    "start\r\ncol_scr=C8C8FF\r\ncol_ana=C8C8FF\r\ncol_dig=C8FFC8\r\ncol_bot=C8FFFF\r\n"
    "col_horlow=CFCF9E\r\ncol_horhigh=ADAD5A\r\ncol_vertlow=BADCDC\r\ncol_verthigh=59ACAC\r\ncol_"
    "chor=C3C3FF\r\n"
    "col_cvert=8080FF\r\ndvb_path=/"
    "start\r\nreceiver=0\r\ncom_flush=1\r\ncom_toggle=1\r\ncom_sleep=30\r\n"
    "com_inputtimeout=5000\r\ncom_pollingdelay=50\r\nkeep_bak=1\r\n";

AppState fresh_state() {
    AppState state;
    state.start_dir = state.filepath = state.dvb_path = "/start";
    return state;
}

/// Field by field, so that a value the writer and the reader both lose is seen.
void expect_same_settings(const AppState& a, const AppState& b) {
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.filepath, b.filepath);
    EXPECT_EQ(a.dvb_path, b.dvb_path);
    EXPECT_EQ(a.receiver_type, b.receiver_type);
    EXPECT_EQ(a.keep_bak, b.keep_bak);
    const Colours& x = a.colours;
    const Colours& y = b.colours;
    EXPECT_EQ(x.col_scr, y.col_scr);
    EXPECT_EQ(x.col_ana, y.col_ana);
    EXPECT_EQ(x.col_dig, y.col_dig);
    EXPECT_EQ(x.col_bot, y.col_bot);
    EXPECT_EQ(x.col_horlow, y.col_horlow);
    EXPECT_EQ(x.col_horhigh, y.col_horhigh);
    EXPECT_EQ(x.col_vertlow, y.col_vertlow);
    EXPECT_EQ(x.col_verthigh, y.col_verthigh);
    EXPECT_EQ(x.col_chor, y.col_chor);
    EXPECT_EQ(x.col_cvert, y.col_cvert);
    EXPECT_EQ(a.serial.com_flush, b.serial.com_flush);
    EXPECT_EQ(a.serial.com_toggle, b.serial.com_toggle);
    EXPECT_EQ(a.serial.com_sleep, b.serial.com_sleep);
    EXPECT_EQ(a.serial.com_inputtimeout, b.serial.com_inputtimeout);
    EXPECT_EQ(a.serial.com_pollingdelay, b.serial.com_pollingdelay);
    EXPECT_EQ(a.serial.com_device, b.serial.com_device);
}

TEST(SettingsFile, DefaultsWriteTheTableInOrder) {
    EXPECT_EQ(write_settings_text(fresh_state()), default_file);
    // Default scrambled colour is light red in the reference's byte order.
    const Rgb rgb = to_rgb(Colours{}.col_scr);
    EXPECT_EQ(rgb.red, 255);
    EXPECT_EQ(rgb.green, 200);
    EXPECT_EQ(rgb.blue, 200);
}

TEST(SettingsFile, RoundTripOfChangedValues) {
    AppState state = fresh_state();
    state.language = Language::german;
    state.filepath = "/home/u/Bilder äöü";
    state.dvb_path = "";
    state.receiver_type = 7;
    state.colours.col_scr = 0x8080FF;
    state.colours.col_bot = 0xFF; // written with four digits
    state.colours.col_cvert = 0;
    state.serial.com_flush = true;
    state.serial.com_toggle = true;
    state.serial.com_sleep = 0;
    state.serial.com_inputtimeout = 12000;
    state.serial.com_pollingdelay = 7;
    state.serial.com_device[1] = "/dev/ttyUSB0";
    state.serial.com_device[3] = "/dev/pts/4";
    // Every colour of the table changed, each to a value of its own.
    state.colours.col_ana = 0x010203;
    state.colours.col_dig = 0x102030;
    state.colours.col_horlow = 0xABCDEF;
    state.colours.col_horhigh = 0x123456;
    state.colours.col_vertlow = 0xFEDCBA;
    state.colours.col_verthigh = 0x0F0F0F;
    state.colours.col_chor = 0xF0F0F0;

    const std::string text = write_settings_text(state);
    EXPECT_NE(text.find("\r\ncol_bot=00FF\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\ncol_cvert=0000\r\n"), std::string::npos);
    // Device lines come after the fixed table, only for devices that are set.
    EXPECT_NE(
        text.find("com_pollingdelay=7\r\ncom2_device=/dev/ttyUSB0\r\ncom4_device=/dev/pts/4\r\n"),
        std::string::npos);
    EXPECT_EQ(text.find("com1_device="), std::string::npos);

    AppState read = fresh_state();
    const SettingsReadResult result = read_settings_text(text, read);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.switch_to_german);
    expect_same_settings(read, state);
    EXPECT_EQ(read.serial.com_device, state.serial.com_device);

    // The .bak switch follows everything else; only "0" turns it off.
    state.keep_bak = false;
    EXPECT_TRUE(write_settings_text(state).ends_with("com4_device=/dev/pts/4\r\nkeep_bak=0\r\n"));
    for (const auto& [line, keep] : {std::pair{"keep_bak=0", false},
                                     {"keep_bak=1", true},
                                     {"keep_bak=", true},
                                     {"Keep_bak=0", true}}) {
        AppState s = fresh_state();
        EXPECT_FALSE(read_settings_text(line, s).error);
        EXPECT_EQ(s.keep_bak, keep) << line;
    }
}

TEST(SettingsFile, OnlyTheLastCharacterSwitchesLanguageAndFlags) {
    struct Case {
        const char* text;
        bool german, flush, toggle;
    };
    const Case cases[] = {
        {"language=0", true, false, false},     {"language=1", false, false, false},
        {"language=", false, false, false},     {"Language=0", false, false, false},
        {"language=10", true, false, false},    {"com_flush=10", false, true, false},
        {"com_flush=1", false, false, false},   {"com_toggle=0", false, false, true},
        {"com_toggle=01", false, false, false}, {"com_flush=0\r\ncom_flush=1", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AppState state = fresh_state();
        const SettingsReadResult result = read_settings_text(c.text, state);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.switch_to_german, c.german);
        EXPECT_EQ(state.language == Language::german, c.german);
        EXPECT_EQ(state.serial.com_flush, c.flush);
        EXPECT_EQ(state.serial.com_toggle, c.toggle);
    }
}

TEST(SettingsFile, KeysMatchByPrefixAndTheLaterLineWins) {
    AppState state = fresh_state();
    const auto result = read_settings_text("receiver=3\n"
                                           "col_scr=8080ff\n"
                                           "unknown=1\n"
                                           "\n"
                                           " receiver=5\n" // not in the first column
                                           "com_sleep=10\r\n"
                                           "com_sleep=20\r"
                                           "filepath=C:\\a=b\r\n"
                                           "dvb_path=\r\n"
                                           "com3_device=/dev/ttyACM0",
                                           state);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(state.receiver_type, 3);
    const Rgb rgb = to_rgb(state.colours.col_scr);
    EXPECT_EQ(rgb.red, 255);
    EXPECT_EQ(rgb.green, 128);
    EXPECT_EQ(rgb.blue, 128);
    EXPECT_EQ(state.serial.com_sleep, 20);
    EXPECT_EQ(state.filepath, "C:\\a=b");
    EXPECT_EQ(state.dvb_path, "");
    EXPECT_EQ(state.serial.com_device[2], "/dev/ttyACM0");
    // Everything not named keeps its default.
    EXPECT_EQ(state.colours.col_ana, Colours{}.col_ana);
    EXPECT_EQ(state.serial.com_inputtimeout, 5000);
    EXPECT_EQ(state.language, Language::english);

    AppState with_mark = fresh_state();
    EXPECT_FALSE(read_settings_text("\xEF\xBB\xBFreceiver=4\r\n", with_mark).error);
    EXPECT_EQ(with_mark.receiver_type, 4);
}

TEST(SettingsFile, EveryItemOfTheReceiverListIsAType) {
    // 8 is the empty last item of the list, a choice like any other.
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        AppState state = fresh_state();
        const std::string line = "receiver=" + std::to_string(type) + "\r\n";
        EXPECT_FALSE(read_settings_text(line + "com_sleep=7\r\n", state).error);
        EXPECT_EQ(state.receiver_type, type);
        EXPECT_EQ(state.serial.com_sleep, 7); // read on past the line
    }
}

TEST(SettingsFile, ABadLineCostsOnlyItsOwnSetting) {
    struct Case {
        const char* bad_line;
        const char* en;
    };
    const Case cases[] = {
        {"col_ana=12G4", "Settings file, line 2: \"12G4\" is not a valid hexadecimal colour."},
        {"col_ana=", "Settings file, line 2: \"\" is not a valid hexadecimal colour."},
        {"col_ana=123456789",
         "Settings file, line 2: \"123456789\" is not a valid hexadecimal colour."},
        {"receiver=", "Settings file, line 2: \"\" is not a valid number."},
        {"receiver=9", "Settings file, line 2: receiver type 9 is unknown (0 to 8)."},
        {"com_sleep=abc", "Settings file, line 2: \"abc\" is not a valid number."},
        {"com_sleep=3a", "Settings file, line 2: \"3a\" is not a valid number."},
        {"com_inputtimeout=-5", "Settings file, line 2: \"-5\" is not a valid number."},
        {"com_pollingdelay=99999999999",
         "Settings file, line 2: \"99999999999\" is not a valid number."},
        {"com_sleep= 5", "Settings file, line 2: \" 5\" is not a valid number."},
        {"com_sleep=2147483647",
         "Settings file, line 2: com_sleep=2147483647 is more than 60000 ms."},
        {"com_inputtimeout=60001",
         "Settings file, line 2: com_inputtimeout=60001 is more than 60000 ms."},
    };
    const std::string skipped =
        "\nThe line was skipped, so its setting keeps its default; the file "
        "is kept as vorlak.reg.bak when the settings are written.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad_line);
        AppState state = fresh_state();
        // Everything below the bad line is read: the settings the first such
        // file in the field lost.
        const std::string text = std::string("receiver=2\r\n") + c.bad_line +
                                 "\r\nreceiver=4\r\ncom3_device=/dev/ttyUSB0\r\nkeep_bak=0\r\n"
                                 "col_dig=123456\r\ncom_pollingdelay=70\r\nlanguage=0\r\n";
        const SettingsReadResult result = read_settings_text(text, state);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->en, c.en + skipped);
        EXPECT_NE(result.error->de.find("Zeile 2"), std::string::npos);
        EXPECT_NE(result.error->de.find("übersprungen"), std::string::npos);
        EXPECT_TRUE(result.keep_original);
        EXPECT_EQ(state.receiver_type, 4);
        EXPECT_EQ(state.serial.com_device[2], "/dev/ttyUSB0");
        EXPECT_FALSE(state.keep_bak);
        EXPECT_EQ(state.colours.col_dig, 0x123456u);
        EXPECT_EQ(state.serial.com_pollingdelay, 70);
        EXPECT_EQ(state.language, Language::german);
        EXPECT_TRUE(result.switch_to_german);
        // The bad line's own key: its default.
        EXPECT_EQ(state.colours.col_ana, Colours{}.col_ana);
        EXPECT_EQ(state.serial.com_sleep, 30);
        EXPECT_EQ(state.serial.com_inputtimeout, 5000);
    }

    // Several bad lines: one warning that names each.
    AppState state = fresh_state();
    const SettingsReadResult result =
        read_settings_text("com_sleep=x\r\nreceiver=1\r\ncol_scr=zz\r\n", state);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->en,
              "Settings file, line 1: \"x\" is not a valid number.\n"
              "Settings file, line 3: \"zz\" is not a valid hexadecimal colour.\n"
              "The lines were skipped, so their settings keep their defaults; the file is kept "
              "as vorlak.reg.bak when the settings are written.");
    EXPECT_EQ(state.receiver_type, 1);
    EXPECT_FALSE(read_settings_text("com_sleep=60000\r\n", state).keep_original);
    EXPECT_EQ(state.serial.com_sleep, 60000);
}

TEST(SettingsFile, LineBreakInsideAPathCannotAddALine) {
    AppState state = fresh_state();
    state.filepath = "/tmp/x\r\nreceiver=9";
    AppState read = fresh_state();
    EXPECT_FALSE(read_settings_text(write_settings_text(state), read).error);
    EXPECT_EQ(read.filepath, "/tmp/x");
    EXPECT_EQ(read.receiver_type, 0);
}

struct SettingsFileOnDisk : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sendolin_settings_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFileOnDisk, MissingFileKeepsDefaultsAndWrittenFileReadsBack) {
    const std::string path = settings_path(dir.string());
    EXPECT_EQ(path, (dir / "vorlak.reg").string());
    AppState state = fresh_state();
    const SettingsReadResult missing = read_settings_file(path, state);
    EXPECT_FALSE(missing.error);
    EXPECT_EQ(write_settings_text(state), default_file);

    state.receiver_type = 3;
    state.serial.com_device[0] = "/dev/ttyUSB1";
    ASSERT_FALSE(write_settings_file(path, state));
    std::ifstream in(path, std::ios::binary);
    const std::string on_disk((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::string expected = default_file;
    expected.replace(expected.find("receiver=0"), 10, "receiver=3");
    expected.insert(expected.find("keep_bak=1"), "com1_device=/dev/ttyUSB1\r\n");
    EXPECT_EQ(on_disk, expected);

    AppState read = fresh_state();
    EXPECT_FALSE(read_settings_file(path, read).error);
    expect_same_settings(read, state);
}

TEST_F(SettingsFileOnDisk, UnreadableOrUnwritableFileIsReported) {
    // A folder where the file should be: it exists but cannot be read as a file.
    const std::filesystem::path blocked = dir / "vorlak.reg";
    std::filesystem::create_directory(blocked);
    AppState state = fresh_state();
    const SettingsReadResult result = read_settings_file(blocked.string(), state);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->en.find("vorlak.reg"), std::string::npos);
    EXPECT_EQ(write_settings_text(state), default_file);

    const auto error = write_settings_file((dir / "no_such_folder" / "vorlak.reg").string(), state);
    ASSERT_TRUE(error);
    EXPECT_NE(error->en.find("vorlak.reg"), std::string::npos);
}

TEST(SettingsFile, PathInStartFolder) {
#ifdef _WIN32
    EXPECT_EQ(settings_path("C:\\Sendolin"), "C:\\Sendolin\\vorlak.reg");
    EXPECT_EQ(settings_path("C:\\Sendolin\\"), "C:\\Sendolin\\vorlak.reg");
    EXPECT_EQ(settings_path("C:/Sendolin/"), "C:/Sendolin/vorlak.reg");
#else
    EXPECT_EQ(settings_path("/home/u"), "/home/u/vorlak.reg");
    EXPECT_EQ(settings_path("/home/u/"), "/home/u/vorlak.reg");
#endif
    EXPECT_EQ(settings_path(""), "vorlak.reg");
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsFileOnDisk, AFileTheReaderSkippedPartsOfIsKeptBeforeItIsRewritten) {
    const std::string path = settings_path(dir.string());
    const std::string bad = "receiver=3\r\ncom_sleep=abc\r\nkeep_bak=0\r\n";
    const std::string huge = "receiver=3\r\n" + std::string(1 << 20, 'x');
    for (const std::string& original : {bad, huge}) {
        SCOPED_TRACE(original.size());
        std::filesystem::remove(path + ".bak");
        std::ofstream(path, std::ios::binary) << original;
        AppState state = fresh_state();
        const SettingsReadResult read = read_settings_file(path, state);
        ASSERT_TRUE(read.error);
        EXPECT_TRUE(read.keep_original);
        if (original == huge) {
            EXPECT_EQ(read.error->en, path + " is larger than 1048576 bytes, so it is no settings "
                                             "file: the defaults are used, and the file is kept as "
                                             "vorlak.reg.bak when the settings are written.");
        }
        ASSERT_FALSE(write_settings_file(path, state));
        EXPECT_EQ(file_text(path + ".bak"), original);
        EXPECT_EQ(file_text(path), write_settings_text(state));
    }

    // A file the reader took whole is replaced with no .bak, and an older
    // .bak stays as it was.
    AppState state = fresh_state();
    ASSERT_FALSE(write_settings_file(path, state));
    ASSERT_FALSE(write_settings_file(path, state));
    EXPECT_EQ(file_text(path + ".bak"), huge);
}

} // namespace
} // namespace sendolin
