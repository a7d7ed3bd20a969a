// Where the program keeps its files on Windows: beside itself when that
// folder is writable (the zip, unpacked anywhere, stays portable), else in
// %APPDATA%\Sendolin; so does an installed copy (its uninstaller beside it),
// whose folder a per-user install leaves writable.
#include "port/start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace sendolin {

namespace {

/// Asked of the file system itself: on Windows the folder's attributes do
/// not tell whether its permissions let this user create a file there.
bool can_create_files_in(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath("sendolin-XXXXXX.tmp"));
    return probe.open();
}

} // namespace

StartFolders choose_windows_folders(const QString& program_dir, const QString& appdata) {
    StartFolders folders;
    if (QFileInfo(QDir(program_dir).filePath("vorlak.hlp")).isFile())
        folders.data_dir = QDir::cleanPath(program_dir);
    const bool installed = QFileInfo(QDir(program_dir).filePath("uninstall.exe")).isFile();
    if (!installed && can_create_files_in(program_dir)) {
        folders.start_dir = QDir::cleanPath(program_dir);
        return folders;
    }
    if (appdata.isEmpty()) return folders;
    const QString own = QDir(appdata).filePath("Sendolin");
    if (QDir().mkpath(own)) folders.start_dir = QDir::cleanPath(own);
    return folders;
}

#ifdef _WIN32

QString installed_data_dir(const QString& program_dir) {
    return choose_windows_folders(program_dir, {}).data_dir;
}

StartFolders choose_start_folders(const QString& program_dir) {
    return choose_windows_folders(program_dir, qEnvironmentVariable("APPDATA"));
}

#endif

} // namespace sendolin
