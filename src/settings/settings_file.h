#pragma once

#include "model/app_state.h"
#include "image/message.h"

#include <optional>
#include <string>

namespace sendolin {

/// Outcome of reading the settings. `state.language` is already set when a
/// "language=" line asks for German; `switch_to_german` tells the window to
/// put up its German captions (it must not toggle the language again).
/// `error` is the reason reading stopped early; lines before it stay applied.
struct SettingsReadResult {
    bool switch_to_german = false;
    std::optional<Message> error;
};

/// Applies the settings text to `state`, line by line. A number that cannot
/// be read stops at that line with a message naming the line and the value.
SettingsReadResult read_settings_text(const std::string& text, AppState& state);
/// As above from a file; a missing file changes nothing and is no error.
SettingsReadResult read_settings_file(const std::string& path, AppState& state);

/// The settings text: one CR LF line per key in the file's fixed order, then
/// the "comN_device=" lines of the devices that are set.
std::string write_settings_text(const AppState& state);
/// Writes the settings whole or not at all; the message names the file.
std::optional<Message> write_settings_file(const std::string& path, const AppState& state);

/// `start_dir` + "/vorlak.reg".
std::string settings_path(const std::string& start_dir);

} // namespace sendolin
