#include "editing/values/config_values.h"

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace sendolin {
namespace {

TEST(ReceiverList, TypeIsTheItemCountedFromOne) {
    ASSERT_EQ(receiver_items, 8u);
    EXPECT_STREQ(receiver_names[0], "Echostar DSB 1000 2CI (U102)");
    EXPECT_STREQ(receiver_names[2], "Echostar D 2500 IP");
    EXPECT_STREQ(receiver_names[6], "Echostar AD 2000 IP (104A)");
    EXPECT_STREQ(receiver_names[7], "");

    const std::pair<int, int> item_to_type[] = {{0, 1}, {2, 3}, {7, 8}, {-1, 0}, {8, 0}};
    for (const auto& [item, type] : item_to_type) {
        SCOPED_TRACE(item);
        EXPECT_EQ(receiver_type_of_item(item), type);
    }
    const std::pair<int, int> type_to_item[] = {{1, 0}, {3, 2}, {8, 7}, {0, -1}, {9, -1}, {-2, -1}};
    for (const auto& [type, item] : type_to_item) {
        SCOPED_TRACE(type);
        EXPECT_EQ(receiver_item_of(type), item);
    }
}

// The name says it: AD receivers keep the analog-and-digital image, the
// others (2CI, D, CI) the digital one.
TEST(ReceiverList, EachNamedReceiverKeepsTheImageItsNameSays) {
    for (int type = 1; type <= static_cast<int>(receiver_items); ++type) {
        const std::string name = receiver_names[type - 1];
        SCOPED_TRACE(name);
        const auto image = image_of_receiver(type);
        if (name.empty()) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(*image,
                  name.find(" AD") != std::string::npos ? ReceiverImage::ad : ReceiverImage::ci);
    }
    EXPECT_FALSE(image_of_receiver(0));
    EXPECT_FALSE(image_of_receiver(9));
}

TEST(SerialNumbers, EmptyKeepsInvalidRefusesZeroToAMinuteIsTaken) {
    struct Case {
        SerialNumber box;
        const char* text;
        int expected;
        const char* en; // empty: taken
    };
    const std::string no_time = "' is no time for the serial link: enter 0 to 60000 ms.";
    const Case cases[] = {
        {SerialNumber::sleep, "", 30, ""},
        {SerialNumber::sleep, "0", 0, ""},
        {SerialNumber::sleep, "120", 120, ""},
        {SerialNumber::inputtimeout, "60000", 60000, ""},
        {SerialNumber::inputtimeout, "60001", 5000, "no time"},
        {SerialNumber::inputtimeout, "2147483647", 5000, "no time"},
        {SerialNumber::inputtimeout, "2147483648", 5000, "invalid"},
        {SerialNumber::sleep, "-5", 30, "no time"}, // pasted past the key filter
        {SerialNumber::sleep, "+5", 30, "no time"},
        {SerialNumber::poldel, "12a", 50, "invalid"},
        {SerialNumber::poldel, "007", 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SerialSettings serial;
        SerialSettings expected = serial;
        serial_number(expected, c.box) = c.expected;
        const auto error = change_serial_number(serial, c.box, c.text);
        const std::string en = std::string(c.en) == "invalid"
                                   ? "'" + std::string(c.text) + "' is not a valid integer value."
                               : std::string(c.en) == "no time"
                                   ? "'" + std::string(c.text) + no_time
                                   : "";
        EXPECT_EQ(error ? error->en : "", en);
        EXPECT_EQ(serial.com_sleep, expected.com_sleep);
        EXPECT_EQ(serial.com_inputtimeout, expected.com_inputtimeout);
        EXPECT_EQ(serial.com_pollingdelay, expected.com_pollingdelay);
        EXPECT_EQ(serial.com_flush, expected.com_flush);
    }
    EXPECT_EQ(serial_time_message("-5").de,
              "'-5' ist keine Zeit für die serielle Verbindung: geben Sie 0 bis 60000 ms ein.");
}

TEST(ConfigColours, EachLabelItsSettingAndCancelKeepsIt) {
    const std::pair<ConfigColour, std::uint32_t Colours::*> labels[] = {
        {ConfigColour::scr, &Colours::col_scr},
        {ConfigColour::ana, &Colours::col_ana},
        {ConfigColour::dig, &Colours::col_dig},
        {ConfigColour::bot, &Colours::col_bot},
        {ConfigColour::horlow, &Colours::col_horlow},
        {ConfigColour::horhigh, &Colours::col_horhigh},
        {ConfigColour::vertlow, &Colours::col_vertlow},
        {ConfigColour::verthigh, &Colours::col_verthigh},
        {ConfigColour::chor, &Colours::col_chor},
        {ConfigColour::cvert, &Colours::col_cvert},
    };
    auto as_array = [](const Colours& c) {
        return std::array<std::uint32_t, 10>{
            c.col_scr,     c.col_ana,     c.col_dig,      c.col_bot,  c.col_horlow,
            c.col_horhigh, c.col_vertlow, c.col_verthigh, c.col_chor, c.col_cvert};
    };
    for (const auto& [label, member] : labels) {
        SCOPED_TRACE(static_cast<int>(label));
        Colours colours;
        Colours expected;
        choose_colour(colours, label, std::nullopt);
        EXPECT_EQ(as_array(colours), as_array(expected));
        choose_colour(colours, label, 0x123456u);
        expected.*member = 0x123456u;
        EXPECT_EQ(as_array(colours), as_array(expected));
    }
}

TEST(ConfigPageSettings, WhateverThePageSetsIsWrittenAndReadBackUnchanged) {
    // Seeded random sessions on the page: typed and pasted texts in the
    // three number boxes, chosen colours, receiver items and the two boxes.
    const unsigned seed = 20270103;
    std::mt19937 random(seed);
    auto pick_of = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const odd_texts[] = {"",      "-5",         "+7", "007", "60000",      "60001",
                                     "abc",   "2147483647", " 5", "1e3", "4294967326", "0",
                                     "99999", "-0",         "5 ", "0x10"};
    for (int session = 0; session < 2000; ++session) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", session " + std::to_string(session));
        AppState state;
        state.start_dir = state.filepath = state.dvb_path = "/start";
        for (int step = 0; step < 12; ++step) {
            switch (pick_of(5)) {
            case 0: {
                const SerialNumber box = static_cast<SerialNumber>(pick_of(3));
                const std::string text = pick_of(2) ? std::to_string(random() % 70000)
                                                    : odd_texts[pick_of(std::size(odd_texts))];
                change_serial_number(state.serial, box, text);
                break;
            }
            case 1:
                choose_colour(state.colours, static_cast<ConfigColour>(pick_of(10)),
                              pick_of(4) ? std::optional(random() & 0xFFFFFFu) : std::nullopt);
                break;
            case 2:
                state.receiver_type = receiver_type_of_item(pick_of(10) - 1);
                break;
            case 3:
                state.serial.com_flush = pick_of(2);
                break;
            default:
                state.serial.com_toggle = pick_of(2);
                break;
            }
        }
        const std::string written = write_settings_text(state);
        AppState read;
        const SettingsReadResult result = read_settings_text(written, read);
        ASSERT_FALSE(result.error) << result.error->en << "\n" << written;
        EXPECT_EQ(write_settings_text(read), written);
        EXPECT_EQ(read.receiver_type, state.receiver_type);
        EXPECT_EQ(read.serial.com_sleep, state.serial.com_sleep);
        EXPECT_EQ(read.serial.com_inputtimeout, state.serial.com_inputtimeout);
        EXPECT_EQ(read.serial.com_pollingdelay, state.serial.com_pollingdelay);
        EXPECT_EQ(read.serial.com_flush, state.serial.com_flush);
        EXPECT_EQ(read.serial.com_toggle, state.serial.com_toggle);
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(colour_setting(read.colours, static_cast<ConfigColour>(c)),
                      colour_setting(state.colours, static_cast<ConfigColour>(c)));
    }
}

} // namespace
} // namespace sendolin
