#pragma once

#include "image/message.h"
#include "model/app_state.h"

#include <optional>

namespace sendolin {

/// The lists of a satellite that the main window shows and one can select
/// rows of: the two analog channel lists, the two digital channel lists and
/// the transponders.
enum class ListId { atv, aradio, dtv, dradio, tp };

constexpr ListId all_lists[] = {ListId::atv, ListId::aradio, ListId::dtv, ListId::dradio,
                                ListId::tp};

/// "analog TV list" / "analoge TV-Liste", as messages name the list.
Message list_name(ListId list);
/// "analog TV" / "analoges TV", as the find window and the command line name
/// a found channel's list.
Message channel_list_name(ListId list);

constexpr bool is_analog(ListId list) {
    return list == ListId::atv || list == ListId::aradio;
}
constexpr bool is_digital(ListId list) {
    return list == ListId::dtv || list == ListId::dradio;
}
constexpr bool is_radio(ListId list) {
    return list == ListId::aradio || list == ListId::dradio;
}
/// `analog_tv` or `analog_radio`, the edit tables' index of an analog list.
constexpr int analog_index(ListId list) {
    return list == ListId::aradio ? analog_radio : analog_tv;
}
constexpr ListId analog_list(int index) {
    return index == analog_radio ? ListId::aradio : ListId::atv;
}
constexpr ListId digital_list(bool radio) {
    return radio ? ListId::dradio : ListId::dtv;
}
/// The number `current_digital_list` holds for a digital list.
constexpr int digital_list_number(ListId list) {
    return list == ListId::dradio ? current_digital_radio : current_digital_tv;
}
/// The digital list `current_digital_list` names, if any.
std::optional<ListId> current_digital(const AppState& state);

/// The channel list the view's menus and keys act on: the current analog
/// list in the analog view, the current digital list (once a press has made
/// one current) in the digital view, none in the view of all satellites.
std::optional<ListId> current_list(const AppState& state);

} // namespace sendolin
