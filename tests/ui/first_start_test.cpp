// The first start: with no language stored the system's language is taken,
// and the receiver type is asked for with the image each type keeps.

#include "window_harness.h"

#include "ui/editor/config_page.h"

#include <QComboBox>

using namespace sendolin;
using namespace sendolin::testing;

// Starts the main window on given settings and a chosen locale, then checks which language it took
// and which image sizes its configuration page names. QTest runs the _data function first and then
// its test once for each row. The second test queues a callback on the harness before it opens the
// page, so that the checks run while the page is up.
class FirstStartTest : public QObject {
    Q_OBJECT

  private slots:
    void the_language_follows_the_system_until_one_is_stored_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("german");
        QTest::newRow("first start, German system") << QByteArray() << "de_DE" << true;
        QTest::newRow("first start, Austrian German") << QByteArray() << "de_AT" << true;
        QTest::newRow("first start, English system") << QByteArray() << "en_GB" << false;
        QTest::newRow("first start, French system") << QByteArray() << "fr_FR" << false;
        QTest::newRow("settings without a language, German system")
            << QByteArray("receiver=3\r\n") << "de_DE" << true;
        // A stored language outweighs the locale. This row and the next set the two against each
        // other, with 1 for English and 0 for German.
        QTest::newRow("English stored, German system")
            << QByteArray("language=1\r\n") << "de_DE" << false;
        QTest::newRow("German stored, English system")
            << QByteArray("language=0\r\n") << "en_US" << true;
    }
    void the_language_follows_the_system_until_one_is_stored() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, locale);
        QFETCH(bool, german);
        Harness h(settings);
        StartOptions options;
        options.start_dir = h.dir.path();
        options.screen_height = 800;
        options.locale = QLocale(locale);
        // The new window is built before the assignment drops whatever h.w held. The locale comes
        // in through the options, so the result does not hang on the machine's own.
        h.w = std::make_unique<TForm1>(h.prompts, options);
        QCOMPARE(h.ui().model.state.language, german ? Language::german : Language::english);
        // The captions follow, as after the "deutsch" button.
        QCOMPARE(h.ui().cmd_spr->text(), german ? QString("english") : QString("deutsch"));
        QCOMPARE(h.ui().cmd_load->text(), german ? QString("laden") : QString("load"));
        // What the first start took is kept as the user's choice.
        h.w->close();
        QVERIFY(h.read_file("vorlak.reg").contains(german ? "language=0" : "language=1"));
    }

    void the_configuration_page_says_which_type_keeps_which_image() {
        for (const bool german : {false, true}) {
            // The English pass stores a receiver but no language, and so relies on the harness
            // starting in English.
            Harness h(german ? "language=0\r\n" : "receiver=3\r\n");
            // A failed check in here returns from the lambda, not from the test.
            h.while_open << [&](Tform_change& form) {
                QComboBox* receiver = form.config->cmb_receiver;
                QVERIFY(receiver->toolTip().contains(german ? "AD-Image mit 147648 Bytes"
                                                            : "AD image of 147648 bytes"));
                // Item 2 is "Echostar AD 2000 IP", item 4 "Quorin 9800 CI (U0103)".
                QCOMPARE(receiver->itemData(1, Qt::ToolTipRole).toString(),
                         german ? QString("AD-Image (147648 Bytes)")
                                : QString("AD image (147648 bytes)"));
                QCOMPARE(receiver->itemData(3, Qt::ToolTipRole).toString(),
                         german ? QString("CI-Image (133248 Bytes)")
                                : QString("CI image (133248 bytes)"));
            };
            h.ui().cmd_config->click();
            // If the page never opened, the checks in the callback would not run and nothing would
            // fail; this count catches that.
            QCOMPARE(h.pages_opened.size(), 1);
        }
    }
};

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
