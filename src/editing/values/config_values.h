#pragma once

#include "image/message.h"
#include "model/app_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sendolin {

/// The receiver list; the receiver type is an item's position counted from
/// 1, so the empty eighth item is type 8 and 0 means none chosen.
constexpr std::size_t receiver_items = 8;
extern const char* const receiver_names[receiver_items];
/// Type of the item at 0-based `index`; an index that selects no item (-1
/// when text was typed into the combo) gives 0.
int receiver_type_of_item(int index);
/// The 0-based item that shows `receiver_type`, -1 (no item) for 0 or an
/// unknown type.
int receiver_item_of(int receiver_type);

/// Which image a receiver type keeps: the analog-and-digital receivers (AD
/// in their names) the AD image, the digital ones the CI image. Nothing for
/// 0 and the empty item.
enum class ReceiverImage { ad, ci };
std::optional<ReceiverImage> image_of_receiver(int receiver_type);
/// The words the first start and the configuration page say about it.
extern const Message receiver_image_advice;

/// The colour labels of the configuration page and the settings they show.
enum class ConfigColour {
    scr,
    ana,
    dig,
    bot,
    horlow,
    horhigh,
    vertlow,
    verthigh,
    chor,
    cvert,
};
std::uint32_t& colour_setting(Colours& colours, ConfigColour label);
/// A colour chooser's answer: the colour confirmed, or none when cancelled
/// (the setting keeps its colour).
void choose_colour(Colours& colours, ConfigColour label, std::optional<std::uint32_t> chosen);

/// The three number boxes of the serial link.
enum class SerialNumber { sleep, inputtimeout, poldel };
int& serial_number(SerialSettings& serial, SerialNumber box);
/// The refusal of a number box's text that is no time of 0 to 60000 ms.
Message serial_time_message(const std::string& text);
/// Every change of a number box's text: an empty text leaves the setting as
/// it was; a text that is no 32-bit integer leaves it too and gives the
/// invalid-integer message; digits only, 0 to 60000, are taken; anything
/// else leaves the setting and gives `serial_time_message`.
std::optional<Message> change_serial_number(SerialSettings& serial, SerialNumber box,
                                            const std::string& text);

} // namespace sendolin
