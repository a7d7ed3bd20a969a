#pragma once

#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace sendolin {

/// Lets `window` take a file dropped from a file manager: one local file is
/// handed to `open`. Drops the lists take themselves (rows dragged inside the
/// window) never reach it.
void install_file_drop(QWidget& window, std::function<void(const QString&)> open);

/// The local file a drop carries, or empty when it carries none or several.
QString dropped_file(const QMimeData* data);

} // namespace sendolin
