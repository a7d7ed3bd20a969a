#pragma once

#include "image/message.h"
#include "model/app_state.h"

#include <optional>
#include <string>

namespace sendolin {

/// Outcome of reading the settings. `state.language` is already set when a
/// "language=" line asks for German; `switch_to_german` tells the window to
/// put up its German captions (it must not toggle the language again).
/// `error` is the one warning to show: every line that was skipped, or why
/// the file could not be read.
struct SettingsReadResult {
    bool switch_to_german = false;
    std::optional<Message> error;
    /// Lines were skipped or the file is too large: the next write keeps the
    /// file as vorlak.reg.bak before it replaces it.
    bool keep_original = false;
};

/// Applies the settings text to `state`, line by line. A line whose value
/// cannot be read (not a number, a serial time above 60000 ms, an unknown
/// receiver type) is skipped, so its key keeps what it had; the rest is read.
SettingsReadResult read_settings_text(const std::string& text, AppState& state);
/// As above from a file; a missing file changes nothing and is no error.
SettingsReadResult read_settings_file(const std::string& path, AppState& state);

/// The settings text: one CR LF line per key in the file's fixed order, then
/// the "comN_device=" lines of the devices that are set.
std::string write_settings_text(const AppState& state);
/// Writes the settings whole or not at all; the message names the file. A
/// file there that the reader would skip lines of, or that is too large, is
/// kept as vorlak.reg.bak first.
std::optional<Message> write_settings_file(const std::string& path, const AppState& state);

/// `start_dir` + "/vorlak.reg".
std::string settings_path(const std::string& start_dir);

} // namespace sendolin
