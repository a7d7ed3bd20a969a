#pragma once

#include <QString>

namespace sendolin {

/// Where the program keeps and finds its files.
struct StartFolders {
    /// Settings, error log and received copies; empty: the working folder.
    QString start_dir;
    /// The installed help file and examples (`PREFIX/share/sendolin`); empty
    /// when the program does not run from an installed tree.
    QString data_dir;
};

/// `PREFIX/share/sendolin` when `program_dir` is the `PREFIX/bin` of an
/// installed tree (one that holds `share/sendolin/vorlak.hlp`), else empty.
QString installed_data_dir(const QString& program_dir);

/// An installed program works in the user's own folder,
/// `$XDG_DATA_HOME/sendolin` (normally `~/.local/share/sendolin`), made on
/// first start; anywhere else (a build folder) it works in the working folder.
/// When the user's folder cannot be made, the working folder is used.
StartFolders choose_start_folders(const QString& program_dir);

/// The rule on Windows: the help file and examples are those beside the
/// program; the program's folder is also its working folder when files can
/// be created there (a portable copy), else, and always for an installed copy
/// (`uninstall.exe` beside it), `appdata`/Sendolin, made on first start. Empty start folder: the
/// working folder. `appdata` is %APPDATA% there; it is a parameter for the tests.
StartFolders choose_windows_folders(const QString& program_dir, const QString& appdata);

} // namespace sendolin
