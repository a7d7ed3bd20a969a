// Reading the settings file must never crash, and whatever it accepted must
// come back unchanged through writing and reading again. Each input is read
// as it is, and also as changes to a file the writer wrote, so that the
// runs start from real files as well as from noise.
#include "settings/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace sendolin;

void read_write_read(const std::string& text) {
    AppState state;
    state.start_dir = state.filepath = state.dvb_path = "/start";
    read_settings_text(text, state);

    const std::string written = write_settings_text(state);
    AppState again;
    const SettingsReadResult result = read_settings_text(written, again);
    if (result.error || result.keep_original || write_settings_text(again) != written ||
        again.filepath != state.filepath || again.dvb_path != state.dvb_path ||
        again.language != state.language || again.serial.com_device != state.serial.com_device)
        std::abort();
}

/// A file as the writer writes it, every key with a value of its own.
const std::string& written_file() {
    static const std::string text = [] {
        AppState state;
        state.language = Language::german;
        state.filepath = "/home/user/images";
        state.dvb_path = "/home/user/lists";
        state.receiver_type = 5;
        state.colours.col_scr = 0x8080FF;
        state.serial.com_flush = state.serial.com_toggle = true;
        state.serial.com_sleep = 60000;
        state.serial.com_inputtimeout = 0;
        state.serial.com_pollingdelay = 75;
        state.serial.com_device[1] = "/dev/ttyUSB0";
        state.keep_bak = false;
        return write_settings_text(state);
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    read_write_read(std::string(reinterpret_cast<const char*>(data), size));

    // Three bytes a change: where (two bytes) and what; a position past the
    // end appends, so that lines can also grow.
    std::string text = written_file();
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const std::size_t at = (std::size_t{data[i]} << 8 | data[i + 1]) % (text.size() + 8);
        const char byte = static_cast<char>(data[i + 2]);
        if (at < text.size())
            text[at] = byte;
        else
            text += byte;
    }
    read_write_read(text);
    return 0;
}
