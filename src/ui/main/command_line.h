#pragma once

#include <QString>

#include <optional>

namespace sendolin {

/// What `sendolin [OPTIONS] [FILE]` asked for.
struct EditorCommandLine {
    /// Set when the program is done before any window: 0 after --help or
    /// --version, 2 after a usage error (its text went to stderr).
    std::optional<int> exit_status;
    /// The image to load at the start; empty for none.
    QString file;
    /// The screenshot script's hidden --screenshots DIR: the folder, and FILE
    /// as the image to show.
    QString screenshot_dir;
};

/// Parses the words after the program name as sendolin-tool parses its own:
/// -h, --help, --version, "--opt value" and "--opt=value", "--" ending the
/// options, at most one FILE. Needs no display; prints help and version on
/// stdout and usage errors on stderr.
EditorCommandLine parse_editor_command_line(int argc, char* argv[]);

} // namespace sendolin
