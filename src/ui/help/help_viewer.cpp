#include "ui/help/help_viewer.h"

#include "ui/main/qt_convert.h"
#include "image/file_access.h"

#include <QDir>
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
    // Read as every other file, so that a pipe in its place cannot block the window.
    const FileRead help = read_regular_file(file_name_of(file), 16u << 20);
    if (help.error) {
        const std::string name = QDir::toNativeSeparators(file).toStdString();
        return Message{"Cannot read the help file " + name + ": " + help.error->en,
                       "Die Hilfedatei " + name + " kann nicht gelesen werden: " + help.error->de};
    }
    // The file is HTML whatever its extension says.
    browser->setSearchPaths({QFileInfo(file).absolutePath()});
    browser->setHtml(QString::fromUtf8(help.bytes.data(), static_cast<qsizetype>(help.bytes.size())));
    browser->scrollToAnchor(topic);
    setWindowTitle(browser->documentTitle().isEmpty() ? QString("Sendolin")
                                                      : browser->documentTitle());
    return std::nullopt;
}

} // namespace sendolin
