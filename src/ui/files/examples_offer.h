#pragma once

#include <QString>
#include <QStringList>

namespace sendolin {

/// The folder a file dialog opens in: `folder`, except that while it is the
/// user's own start folder and holds no file of `patterns` yet, the
/// installed `examples` are offered (when there are any).
QString folder_to_offer(const QString& folder, const QString& start_folder, const QString& examples,
                        const QStringList& patterns);

} // namespace sendolin
