#include "port/start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sendolin {

QString installed_data_dir(const QString& program_dir) {
    const QDir bin(program_dir);
    if (bin.dirName() != "bin") return {};
    const QString data = QDir::cleanPath(bin.absoluteFilePath("../share/sendolin"));
    return QFileInfo(QDir(data).filePath("vorlak.hlp")).isFile() ? data : QString();
}

StartFolders choose_start_folders(const QString& program_dir) {
    StartFolders folders;
    folders.data_dir = installed_data_dir(program_dir);
    if (folders.data_dir.isEmpty()) return folders;
    // GenericDataLocation follows XDG_DATA_HOME and falls back to ~/.local/share.
    const QString user_data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (user_data.isEmpty()) return folders;
    const QString own = QDir(user_data).filePath("sendolin");
    if (QDir().mkpath(own)) folders.start_dir = own;
    return folders;
}

} // namespace sendolin
