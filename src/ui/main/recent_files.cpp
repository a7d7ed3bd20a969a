/*
 * Keeps the list of recent files in memory and in a text file, and builds the menu from it. The
 * constructor reads the stored list, add rewrites the whole file after each change, and fill only
 * reads the list, so a menu shows a new entry once it is filled again.
 */
#include "ui/main/recent_files.h"

#include "ui/main/qt_convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

namespace sendolin {

RecentFiles::RecentFiles(const QString& folder)
    : store_(QDir(folder).filePath("vorlak_recent.txt")) {
    QFile in(store_);
    if (!in.open(QIODevice::ReadOnly)) return;
    while (!in.atEnd() && files_.size() < kept) {
        QByteArray line = in.readLine();
        // Strips "\r\n" as well as "\n"; a leftover "\r" would become part of the path.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const QString file = file_name_text(line.toStdString());
        if (!file.isEmpty() && !files_.contains(file)) files_ << file;
    }
}

void RecentFiles::add(const QString& file) {
    // The list compares plain strings, so a relative path must be made absolute for removeAll to
    // find its earlier entry.
    const QString path = QFileInfo(file).absoluteFilePath();
    files_.removeAll(path);
    files_.prepend(path);
    while (files_.size() > kept)
        files_.removeLast();
    // QSaveFile replaces the old list only at commit, so a failed write leaves it intact.
    QSaveFile out(store_);
    if (!out.open(QIODevice::WriteOnly)) return;
    for (const QString& f : files_)
        out.write(QByteArray::fromStdString(file_name_of(f)) + '\n');
    out.commit();
}

void RecentFiles::fill(QMenu* menu, Language language,
                       std::function<void(const QString&)> open) const {
    menu->clear();
    if (files_.isEmpty()) {
        menu->addAction(pick(language, "(none)", "(keine)"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const QString file = files_[i];
        // "&1" makes the digit the item's key; a "&" of the name stays a "&".
        QString name = QDir::toNativeSeparators(file);
        name.replace('&', "&&");
        QAction* action = menu->addAction(QString("&%1  %2").arg(i + 1).arg(name));
        action->setObjectName(QString("menu_recent_%1").arg(i + 1));
        // Captures copies, because the action fires after fill has returned.
        QObject::connect(action, &QAction::triggered, menu, [open, file] { open(file); });
    }
}

} // namespace sendolin
