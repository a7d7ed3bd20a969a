#pragma once

#include "image/message.h"

#include <QDialog>

#include <optional>

class QTextBrowser;

namespace sendolin {

/// The help window: a read-only rich-text view of the help document.
class HelpViewer : public QDialog {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    /// Loads the HTML help file and scrolls to the anchor `topic`. Refuses
    /// with a message naming the file when it cannot be read.
    std::optional<Message> open(const QString& file, const QString& topic);

    QTextBrowser* browser = nullptr;
};

} // namespace sendolin
