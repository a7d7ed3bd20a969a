#include "app/help_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace sendolin {

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent) {
    setObjectName("HelpViewer");
    setWindowTitle("Sendolin");
    setModal(false);
    browser = new QTextBrowser(this);
    browser->setObjectName("help_text");
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    // Reading text, not the main window's compact 11-pixel controls.
    browser->setStyleSheet("QTextBrowser { font-size: 13px; }");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(browser);
    resize(620, 520);
}

std::optional<Message> HelpViewer::open(const QString& file, const QString& topic) {
    QFile help(file);
    if (!help.open(QIODevice::ReadOnly)) {
        const std::string name = QDir::toNativeSeparators(file).toStdString();
        const std::string reason = help.errorString().toStdString();
        return Message{"Cannot read the help file " + name + ": " + reason,
                       "Die Hilfedatei " + name + " kann nicht gelesen werden: " + reason};
    }
    // The file is HTML whatever its extension says.
    browser->setSearchPaths({QFileInfo(file).absolutePath()});
    browser->setHtml(QString::fromUtf8(help.readAll()));
    browser->scrollToAnchor(topic);
    setWindowTitle(browser->documentTitle().isEmpty() ? QString("Sendolin")
                                                      : browser->documentTitle());
    return std::nullopt;
}

} // namespace sendolin
