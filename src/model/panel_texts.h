#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "model/app_state.h"

#include <cstddef>
#include <string>

namespace sendolin {

/// What the panel texts depend on besides the records. Texts are UTF-8, lines
/// joined with a single CR.
struct PanelContext {
    SatView view = SatView::all;
    bool ci_flag = false;
    int receiver_type = 0;
    Language language = Language::english;
    char decimal_separator = '.';
};

/// The context of `model`'s view, variant, receiver type and language, with
/// numbers written with `decimal_separator`.
PanelContext panel_context_of(const Model& model, char decimal_separator);

// Panels of the main window.
std::string satellite_panel_text(const Receiver& rx, int slot, const PanelContext& ctx);
std::string general_panel_text(const Receiver& rx, const PanelContext& ctx);
std::string analog_channel_panel_text(std::string_view record, const PanelContext& ctx);
/// Transponder row `row` (0-based) of `slot`, ending with the two count lines
/// (TV and radio channels of the slot that use it).
std::string transponder_panel_text(const Receiver& rx, int slot, int row, const PanelContext& ctx);
std::string digital_channel_panel_text(std::string_view record, bool hex, const PanelContext& ctx);

/// The general settings that the panel and the command line's dump share.
struct GeneralSettings {
    unsigned east_limit = 0; // `layout::no_limit` for none
    unsigned west_limit = 0;
    unsigned positioner_position = 0;
    unsigned loop = 0;          // bits 0-1 of the loop byte
    bool lnb_power_off = false; // only a CI receiver can switch it off
    std::string pin;            // four digits
};
GeneralSettings general_settings_of(const Bytes& image, bool ci_flag);
/// The PIN as four digits with leading zeros; of a longer number (the field
/// holds up to 65535) only the last four digits, as the receiver keys it in.
/// A negative number typed into the PIN box keeps its sign: "-0012".
std::string pin_text(long long pin);
/// "off", "A" or "B" for loop bits 0, 1 and any other.
const char* loop_text(unsigned loop);

// Value texts. A code without an entry in its table is shown as its number
// in parentheses, e.g. "(7)", so that nothing is hidden from the user.

/// "%5.1f e" / "%5.1f w" of a 12-bit longitude in tenths of a degree.
std::string longitude_text(unsigned longitude, char decimal_separator = '.');
std::string lof_text(unsigned code);
std::string diseqc_text(unsigned code, bool ci);
std::string band_control_text(unsigned code);
std::string pol_control_text(unsigned code, bool ci);
std::string ku_c_text(unsigned code);
/// " 1/2" .. " 7/8", " auto" for every other code (with the leading blank).
std::string fec_text(unsigned code);
/// Nearest whole MHz; n MHz + 500 kHz rounds up to n + 1.
unsigned transponder_mhz(unsigned frequency_khz);
/// Analog `frequency` (0.25 MHz units) in MHz with as few decimals as needed.
std::string analog_frequency_text(unsigned value, char decimal_separator = '.');

/// Satellite properties as the panel and the satellite page show them: the
/// analog side, the digital side, and what is shown in the current view
/// (`different` when the view of all satellites finds the sides unequal).
enum class SatProperty {
    longitude,
    position,
    lof_low,
    lof_high,
    skew_hor,
    skew_vert,
    diseqc,
    v12,
    khz22,
    band_control,
    pol_control
};
struct SideValue {
    std::string text;
    bool different = false; // only in the view of all satellites
};
SideValue satellite_value(const Receiver& rx, int slot, SatProperty property,
                          const PanelContext& ctx);

/// Raw numbers behind the texts, for the value editor.
unsigned analog_longitude(const Bytes& a_satinfo);
unsigned digital_longitude(const Bytes& a_satinfo2, bool ci_flag);

// General-settings value lists.
constexpr std::size_t cities_ci_count = 39;
constexpr std::size_t cities_ad_count = 36;
constexpr std::size_t menu_languages_ci_count = 5;
constexpr std::size_t menu_languages_ad_count = 4;
constexpr std::size_t audio_languages_count = 21;
constexpr std::size_t banner_times_count = 7;
constexpr std::size_t time_offsets_count = 121;
extern const char* const cities_ci[cities_ci_count];
extern const char* const cities_ad[cities_ad_count];
extern const char* const menu_languages_ci[menu_languages_ci_count];
extern const char* const menu_languages_ad[menu_languages_ad_count];
extern const char* const audio_languages[audio_languages_count];
extern const char* const banner_times[banner_times_count];
/// "-60" .. "-01", "+00", "+01" .. "+60" (index 0..120).
extern const char* const time_offsets[time_offsets_count];

} // namespace sendolin
