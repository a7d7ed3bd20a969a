#include "editing/values/config_values.h"

#include <gtest/gtest.h>

#include <array>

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

TEST(SerialNumbers, EmptyKeepsInvalidRefusesZeroIsTaken) {
    struct Case {
        SerialNumber box;
        const char* text;
        int expected;
        bool error;
    };
    const Case cases[] = {
        {SerialNumber::sleep, "", 30, false},
        {SerialNumber::sleep, "0", 0, false},
        {SerialNumber::sleep, "120", 120, false},
        {SerialNumber::inputtimeout, "2147483647", 2147483647, false},
        {SerialNumber::inputtimeout, "2147483648", 5000, true},
        {SerialNumber::poldel, "12a", 50, true},
        {SerialNumber::poldel, "007", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SerialSettings serial;
        SerialSettings expected = serial;
        serial_number(expected, c.box) = c.expected;
        const auto error = change_serial_number(serial, c.box, c.text);
        EXPECT_EQ(error.has_value(), c.error);
        if (error) {
            EXPECT_EQ(error->en, "'" + std::string(c.text) + "' is not a valid integer value.");
        }
        EXPECT_EQ(serial.com_sleep, expected.com_sleep);
        EXPECT_EQ(serial.com_inputtimeout, expected.com_inputtimeout);
        EXPECT_EQ(serial.com_pollingdelay, expected.com_pollingdelay);
        EXPECT_EQ(serial.com_flush, expected.com_flush);
    }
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

} // namespace
} // namespace sendolin
