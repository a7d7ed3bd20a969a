/*
 * Picks a file dialog's starting folder: only an unchanged start folder is searched for matching
 * readable files, and one match keeps it.
 */
#include "ui/files/examples_offer.h"

#include <QDir>

namespace sendolin {

QString folder_to_offer(const QString& folder, const QString& start_folder, const QString& examples,
                        const QStringList& patterns) {
    if (examples.isEmpty() || QDir(folder) != QDir(start_folder)) return folder;
    const QStringList own = QDir(folder).entryList(patterns, QDir::Files | QDir::Readable);
    return own.isEmpty() ? examples : folder;
}

} // namespace sendolin
