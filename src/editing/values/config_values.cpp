/*
 * Backs the receiver list, the colour labels and the serial number boxes of the configuration
 * page. A receiver type is a list position plus one, and the conversions in both directions and
 * the choice of image rest on that numbering. Colours and serial times are reached through
 * functions that hand out a reference into the caller's settings. The change functions write
 * through that reference after their checks, so a cancelled or refused entry leaves the setting as
 * it was.
 */
#include "editing/values/config_values.h"

#include "editing/values/input_rules.h"

namespace sendolin {

// The order carries meaning: an entry moved here gets another type number, and the case labels in
// `image_of_receiver` must then move with it.
const char* const receiver_names[receiver_items] = {
    "Echostar DSB 1000 2CI (U102)", "Echostar AD 2000 IP",
    "Echostar D 2500 IP",           "Quorin 9800 CI (U0103)",
    "Quorin 9800 AD+P (U0102)",     "Quorin 9800 AD+P (U0103)",
    "Echostar AD 2000 IP (104A)",   ""};

std::optional<ReceiverImage> image_of_receiver(int receiver_type) {
    switch (receiver_type) {
    case 2: // Echostar AD 2000 IP
    case 5: // Quorin 9800 AD+P (U0102)
    case 6: // Quorin 9800 AD+P (U0103)
    case 7: // Echostar AD 2000 IP (104A)
        return ReceiverImage::ad;
    case 1: // Echostar DSB 1000 2CI (U102)
    case 3: // Echostar D 2500 IP
    case 4: // Quorin 9800 CI (U0103)
        return ReceiverImage::ci;
    default:
        return std::nullopt;
    }
}

const Message receiver_image_advice{
    "The receivers for analog and digital reception (AD in their names) keep the AD image of "
    "147648 bytes; the digital ones (CI, D) keep the CI image of 133248 bytes.",
    "Die Receiver für analogen und digitalen Empfang (AD im Namen) haben das AD-Image mit "
    "147648 Bytes, die digitalen (CI, D) das CI-Image mit 133248 Bytes."};

int receiver_type_of_item(int index) {
    if (index < 0 || index >= static_cast<int>(receiver_items)) return 0;
    return index + 1;
}

// Inverse of `receiver_type_of_item`: type 8 gives item 7, while 0 and 9 both give -1.
int receiver_item_of(int receiver_type) {
    if (receiver_type < 1 || receiver_type > static_cast<int>(receiver_items)) return -1;
    return receiver_type - 1;
}

// The reference points into `colours` and is valid as long as that object. A label added to the
// enum without a case here would end up at `col_cvert`.
std::uint32_t& colour_setting(Colours& colours, ConfigColour label) {
    switch (label) {
    case ConfigColour::scr:
        return colours.col_scr;
    case ConfigColour::ana:
        return colours.col_ana;
    case ConfigColour::dig:
        return colours.col_dig;
    case ConfigColour::bot:
        return colours.col_bot;
    case ConfigColour::horlow:
        return colours.col_horlow;
    case ConfigColour::horhigh:
        return colours.col_horhigh;
    case ConfigColour::vertlow:
        return colours.col_vertlow;
    case ConfigColour::verthigh:
        return colours.col_verthigh;
    case ConfigColour::chor:
        return colours.col_chor;
    case ConfigColour::cvert:
        break;
    }
    return colours.col_cvert;
}

// The test asks whether a colour was confirmed, not whether it is nonzero, so a confirmed colour
// of value 0 is stored too.
void choose_colour(Colours& colours, ConfigColour label, std::optional<std::uint32_t> chosen) {
    if (chosen) colour_setting(colours, label) = *chosen;
}

int& serial_number(SerialSettings& serial, SerialNumber box) {
    switch (box) {
    case SerialNumber::sleep:
        return serial.com_sleep;
    case SerialNumber::inputtimeout:
        return serial.com_inputtimeout;
    case SerialNumber::poldel:
        break;
    }
    return serial.com_pollingdelay;
}

Message serial_time_message(const std::string& text) {
    const std::string most = std::to_string(max_serial_time_ms);
    return {"'" + text + "' is no time for the serial link: enter 0 to " + most + " ms.",
            "'" + text + "' ist keine Zeit für die serielle Verbindung: geben Sie 0 bis " + most +
                " ms ein."};
}

std::optional<Message> change_serial_number(SerialSettings& serial, SerialNumber box,
                                            const std::string& text) {
    // Tested ahead of parsing, so a cleared box counts neither as a value nor as an error.
    if (text.empty()) return std::nullopt;
    const auto value = parse_integer(text);
    if (!value) return invalid_integer_message(text);
    // Only what the settings file reads back: a pasted "-5" or "+5" is no time.
    if (text.find_first_not_of("0123456789") != std::string::npos || !is_serial_time(*value))
        return serial_time_message(text);
    // Both tests have passed, so the value fits an int: "60001" parses as an integer but was
    // already turned away by the range test.
    serial_number(serial, box) = static_cast<int>(*value);
    return std::nullopt;
}

} // namespace sendolin
