#pragma once

#include "image/message.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace sendolin {

/// The images loaded last, newest first, for File → "recent files". They are
/// kept in vorlak_recent.txt beside the settings file, one path a line, so
/// that the settings file keeps its own format.
class RecentFiles {
  public:
    static constexpr int kept = 8;

    /// Reads the list kept in `folder` (the start folder), if there is one.
    explicit RecentFiles(const QString& folder);

    const QStringList& files() const { return files_; }
    /// Puts `file` first (once) and writes the list; errors are not worth a message.
    void add(const QString& file);
    /// Replaces the items of `menu`: one per file, numbered, which calls `open`;
    /// a disabled "(none)" when there are none.
    void fill(QMenu* menu, Language language, std::function<void(const QString&)> open) const;

  private:
    QString store_;
    QStringList files_;
};

} // namespace sendolin
