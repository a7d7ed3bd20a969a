// Reading the settings file must never crash, and whatever it accepted must
// come back unchanged through writing and reading again.
#include "settings/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sendolin;
    AppState state;
    state.start_dir = state.filepath = state.dvb_path = "/start";
    read_settings_text(std::string(reinterpret_cast<const char*>(data), size), state);

    const std::string written = write_settings_text(state);
    AppState again;
    const SettingsReadResult result = read_settings_text(written, again);
    if (result.error || write_settings_text(again) != written || again.filepath != state.filepath ||
        again.dvb_path != state.dvb_path || again.language != state.language ||
        again.serial.com_device != state.serial.com_device)
        std::abort();
    return 0;
}
