// The help tells the truth about the window: every menu-bar caption is in the
// help of its language, and German readers start at the German part.

#include "window_harness.h"

#include "ui/help/help_viewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QString help_html() {
    QFile file(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

/// The readable text of the English or the German part of the help.
QString help_part(Language language) {
    const QString html = help_html();
    const qsizetype german = html.indexOf("<a name=\"deutsch\">");
    if (german < 0) return {};
    QTextDocument document;
    document.setHtml(language == Language::german ? html.mid(german) : html.left(german));
    return document.toPlainText().simplified();
}

/// The menus' titles and their items' captions, as the user reads them.
QStringList menu_bar_captions(const TestWindow& w) {
    QStringList captions;
    for (const QAction* bar_item : w.menu_bar->actions()) {
        const QMenu* menu = bar_item->menu();
        if (!menu) continue;
        captions << menu->title().remove('&');
        for (const QAction* item : menu->actions())
            if (!item->isSeparator()) captions << item->text().remove('&');
    }
    return captions;
}

} // namespace

class HelpTextTest : public QObject {
    Q_OBJECT

  private slots:
    void every_menu_bar_caption_is_in_the_help_of_its_language() {
        Harness h;
        for (const Language language : {Language::english, Language::german}) {
            if (h.ui().model.state.language != language) h.ui().cmd_spr->click();
            const QString help = help_part(language);
            QVERIFY(!help.isEmpty());
            const QStringList captions = menu_bar_captions(*h.w);
            QVERIFY(captions.size() > 20);
            for (const QString& caption : captions)
                QVERIFY2(help.contains(caption),
                         qPrintable(QString("help (%1) lacks \"%2\"")
                                        .arg(language == Language::german ? "de" : "en", caption)));
        }
    }

    void the_help_no_longer_denies_undo() {
        for (const Language language : {Language::english, Language::german}) {
            const QString help = help_part(language);
            QVERIFY(!help.contains("no undo"));
            QVERIFY(!help.contains("kein Rückgängig"));
            QVERIFY(help.contains(".local/share/sendolin"));
            QVERIFY(help.contains("language="));
        }
    }

    void german_readers_start_at_the_german_part() {
        Harness h;
        QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", h.path("vorlak.hlp"));
        h.w->resize(h.w->size()); // the viewer scrolls within its own size
        for (const Language language : {Language::english, Language::german}) {
            if (h.ui().model.state.language != language) h.ui().cmd_spr->click();
            h.ui().cmd_help->click();
            QTextBrowser* browser = h.ui().help_viewer->browser;
            QVERIFY(h.ui().help_viewer->isVisible());
            // The first line in view is the part's heading.
            const QString top = browser->cursorForPosition(QPoint(4, 4)).block().text();
            QCOMPARE(top, language == Language::german ? QString("Deutsch") : QString("Sendolin"));
            h.ui().help_viewer->close();
        }
        QDir::setCurrent(QDir::tempPath());
    }
};

QTEST_MAIN(HelpTextTest)
#include "help_text_test.moc"
