#pragma once

#include "image/edit_tables.h"
#include "image/layout.h"
#include "image/message.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sendolin {

constexpr const char* version_text = "1.03";

/// Colour references as the settings file stores them: red in the low byte,
/// green in the second, blue in the third.
struct Colours {
    std::uint32_t col_scr = 0xC8C8FF;
    std::uint32_t col_ana = 0xC8C8FF;
    std::uint32_t col_dig = 0xC8FFC8;
    std::uint32_t col_bot = 0xC8FFFF;
    std::uint32_t col_horlow = 0xCFCF9E;
    std::uint32_t col_horhigh = 0xADAD5A;
    std::uint32_t col_vertlow = 0xBADCDC;
    std::uint32_t col_verthigh = 0x59ACAC;
    std::uint32_t col_chor = 0xC3C3FF;
    std::uint32_t col_cvert = 0x8080FF;
};

constexpr int com_buttons = 4;

struct SerialSettings {
    bool com_flush = false;
    bool com_toggle = false;
    int com_sleep = 30;
    int com_inputtimeout = 5000;
    int com_pollingdelay = 50;
    /// Device each "Com n" button opens; empty means the platform default.
    std::array<std::string, com_buttons> com_device;
};

/// The longest of the three serial times, in ms: a minute is more than any
/// receiver needs, and a larger value would let a transfer wait for days.
constexpr int max_serial_time_ms = 60000;
/// Whether `ms` may be a sleep, an input timeout or a polling delay.
constexpr bool is_serial_time(long long ms) {
    return ms >= 0 && ms <= max_serial_time_ms;
}

/// The device "Com n" (n = 1..4) opens by default: /dev/ttyS0.. on Linux, COM1.. on Windows.
std::string default_com_device(int n);

enum class SatView : int { all = 0, analog = 1, digital = 2 };

/// The working east and west limits that bound the positioner values of the
/// general settings page and of the satellite page. Loading takes them from
/// the image; the limit fields change them together with the image.
struct PositionerLimits {
    unsigned east = layout::no_limit;
    unsigned west = layout::no_limit;
};

struct AnalogClipboard {
    Bytes record;
    bool filled = false;
};

/// A copied digital channel with the transponder it referred to when copied.
struct DigitalClipboardEntry {
    Record record;      // 40 bytes
    Record transponder; // 12 bytes
};

/// Empty when it holds no entry.
struct DigitalClipboard {
    std::vector<DigitalClipboardEntry> entries;
    bool empty() const { return entries.empty(); }
};

/// What `AppState::current_digital_list` holds: no digital list made
/// current yet, the TV list, the radio list.
constexpr int current_digital_none = 0;
constexpr int current_digital_tv = 1;
constexpr int current_digital_radio = 2;

/// Application-wide state owned by the main window for the whole run.
struct AppState {
    Language language = Language::english;
    int receiver_type = 0; // 0 = none chosen, else receiver list entry + 1
    std::string start_dir;
    std::string filepath;
    std::string dvb_path;
    Colours colours;
    SerialSettings serial;
    /// A save over an existing file keeps that file as NAME.bak first.
    bool keep_bak = true;
    /// Bytes of the file the image was loaded from; 0 after a serial read.
    std::uint64_t loaded_file_size = 0;
    int current_sat = 0;
    SatView sat_view = SatView::all;
    PositionerLimits limits;
    int current_analog_list = 0;  // 0 TV, 1 radio
    int current_digital_list = 0; // current_digital_none, _tv or _radio
    AnalogClipboard analog_clipboard;
    DigitalClipboard digital_clipboard;
};

/// The one model of the program: the image with its edit tables and the
/// application state. Windows never keep copies of records.
struct Model {
    Receiver rx;
    AppState state;
};

} // namespace sendolin
