#pragma once

#include "image/edit_tables.h"
#include "model/app_state.h"

#include <cstdint>
#include <optional>

namespace sendolin {

/// Band limits in kHz; a frequency on a limit belongs to the band above.
constexpr unsigned c_band_limit_khz = 6000000;
constexpr unsigned high_band_limit_khz = 11700000;

/// Background of an unselected satellite row in the view of all satellites
/// (row = slot). nullopt = the window colour. Colours are references (red in
/// the low byte), as the settings store them.
std::optional<std::uint32_t> satellite_row_colour(const Receiver& rx, int slot, int receiver_type,
                                                  const Colours& c);

/// Colour of the number cell from polarity and frequency.
std::uint32_t band_colour(bool horizontal, unsigned frequency_khz, const Colours& c);

/// How a channel row is drawn: `draw` false = nothing at all; `cell` is the
/// number cell; `name` the background of the name part (nullopt = window
/// colour) when the row is not selected.
struct ChannelRowColours {
    bool draw = false;
    std::uint32_t cell = 0;
    std::optional<std::uint32_t> name;
};
/// `element` indexes `d_ch[slot]` (600 + j for radio channel j).
ChannelRowColours digital_row_colours(const EditTables& t, int slot, int element, const Colours& c);
ChannelRowColours analog_row_colours(std::string_view record, const Colours& c);

/// The colour reference as red, green and blue.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb to_rgb(std::uint32_t ref) {
    return {static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
            static_cast<int>((ref >> 16) & 0xFF)};
}

} // namespace sendolin
