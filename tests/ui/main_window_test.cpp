// The main window's shell: start-up, layout, first activation, language,
// settings at close, enlarge, help and the value editor launchers.

#include "window_harness.h"

#include "image/demo_image.h"
#include "ui/files/load_save_commands.h"
#include "ui/help/help_viewer.h"
#include "ui/import/import_dialog.h"
#include "ui/lists/satellite_views.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QTextBrowser>

#include <cerrno>
#include <cstring>

using namespace sendolin;
using namespace sendolin::testing;

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void start_up_state() {
        Harness h;
        TestWindow w = h.ui();
        QCOMPARE(w.form.windowTitle(), QString("Sendolin version 1.03"));
        // The fixed client area sits below the menu bar; the window grows by the bar.
        QCOMPARE(w.client_area->size(), QSize(571, 545));
        QVERIFY(w.menu_bar->height() > 0);
        QCOMPARE(w.client_area->pos(), QPoint(0, w.menu_bar->height()));
        QCOMPARE(w.form.size(), QSize(571, 545 + w.menu_bar->height()));
        QCOMPARE(w.form.font().pixelSize(), 11);
        QCOMPARE(w.cmd_config->geometry(), QRect(363, 8, 70, 17));
        QCOMPARE(w.frm_dch_radio->geometry(), QRect(416, 304, 145, 233));
        QCOMPARE(w.lst_dtr->geometry(), QRect(8, 16, 121, 265));
        for (QWidget* off : std::initializer_list<QWidget*>{
                 w.cmd_allsat, w.cmd_analogsat, w.cmd_digitalsat, w.cmd_save, w.cmd_write,
                 w.txt_satdata, w.txt_general, w.lst_asat, w.lbl_dtr_data, w.cmd_import})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        for (QWidget* on :
             std::initializer_list<QWidget*>{w.cmd_load, w.cmd_read, w.cmd_backup, w.cmd_restore,
                                             w.cmd_config, w.cmd_spr, w.cmd_help, w.cmd_exit})
            QVERIFY2(on->isEnabled() && !on->isHidden(), qPrintable(on->objectName()));
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 w.lst_ach, w.frm_ach, w.frm_achr, w.frm_ach_data, w.frm_dtr, w.frm_dtr_data,
                 w.frm_dch_data, w.frm_dch_tv, w.frm_dch_radio, w.cmd_dec, w.cmd_hex, w.cmd_zoom})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        QVERIFY(w.cmd_dec->isChecked());
        QCOMPARE(w.txt_satdata->toolTip(), QString("Click here to change data"));
        QCOMPARE(q(w.model.state.start_dir), h.dir.path());
        QCOMPARE(w.model.state.filepath, w.model.state.start_dir);
        QCOMPARE(w.model.state.serial.com_inputtimeout, 5000);
        // The other windows exist, created after the main window.
        QVERIFY(w.form3 && w.form_change && w.form_import);
        QCOMPARE(w.form_change->windowTitle(), QString("change values"));
    }

    void compact_layout_data() {
        QTest::addColumn<int>("screen_height");
        QTest::addColumn<bool>("compact");
        // The design layout needs its 545 pixels, the menu bar and the frame
        // (27 pixels assumed before the window is shown).
        const int bar = Harness().ui().menu_bar->sizeHint().height();
        const int needed = 545 + bar + TForm1::assumed_frame_height;
        QTest::newRow("one pixel short of the design layout") << needed - 1 << true;
        QTest::newRow("just enough for the design layout") << needed << false;
        QTest::newRow("a 480-pixel screen") << 480 << true;
        QTest::newRow("the old threshold, 572 pixels") << 572 << true;
    }
    void compact_layout() {
        QFETCH(int, screen_height);
        QFETCH(bool, compact);
        Harness h("receiver=3\r\n", screen_height);
        TestWindow w = h.ui();
        QCOMPARE(w.form.compact(), compact);
        // Compact: the whole window, frame and menu bar included, is 480 pixels;
        // what the bar and frame take comes off the lists that reach the bottom.
        const int bar = w.menu_bar->height();
        const int d = compact ? bar + TForm1::assumed_frame_height : 0;
        QCOMPARE(w.form.height(), w.client_area->height() + bar);
        QCOMPARE(w.client_area->height(), compact ? 480 - d : 545);
        if (compact) QCOMPARE(w.form.height() + TForm1::assumed_frame_height, 480);
        QCOMPARE(w.cmd_exit->y(), compact ? 429 - d : 512);
        QCOMPARE(w.frm_generaldata->y(), compact ? 320 - d : 400);
        QCOMPARE(w.lst_asat->height(), compact ? 230 - d : 313);
        QCOMPARE(w.frm_satdata->geometry(),
                 compact ? QRect(136, 26, 129, 210) : QRect(136, 64, 129, 233));
        QCOMPARE(w.frm_ach->geometry(),
                 compact ? QRect(272, 26, 145, 430 - d) : QRect(272, 64, 145, 473));
        QCOMPARE(w.lst_achr->height(), compact ? 408 - d : 449);
        QCOMPARE(w.frm_dch_data->height(), compact ? 172 : 177);
        QCOMPARE(w.frm_dch_radio->geometry(),
                 compact ? QRect(416, 235, 145, 217 - d) : QRect(416, 304, 145, 233));
        QCOMPARE(w.lst_dra->height(), compact ? 197 - d : 209);
        // The shrunk compact frames of a column do not overlap.
        if (compact) {
            QVERIFY(w.frm_sat->geometry().bottom() < w.frm_generaldata->y());
            QVERIFY(w.frm_generaldata->geometry().bottom() < w.cmd_exit->y());
        }
        // Nothing reaches below the client area.
        for (QWidget* child : w.client_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child->geometry().bottom() < w.client_area->height(),
                     qPrintable(child->objectName()));
    }

    void first_activation_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("config_pages");
        // The question says which type keeps which image. The missing file
        // named at the start is loaded as "load" would, after the question.
        QTest::newRow("no receiver chosen")
            << QByteArray()
            << QStringList{"Please enter the receiver type you use\n\nThe receivers for analog "
                           "and digital reception (AD in their names) keep the AD image of 147648 "
                           "bytes; the digital ones (CI, D) keep the CI image of 133248 bytes.",
                           "File not found"}
            << 1;
        QTest::newRow("German, no receiver")
            << QByteArray("language=0\r\n")
            << QStringList{"Bitte geben Sie den Receivertyp an den Sie verwenden\n\nDie Receiver "
                           "für analogen und digitalen Empfang (AD im Namen) haben das AD-Image "
                           "mit 147648 Bytes, die digitalen (CI, D) das CI-Image mit 133248 Bytes.",
                           "Datei nicht gefunden"}
            << 1;
        QTest::newRow("receiver in the settings")
            << QByteArray("receiver=3\r\n") << QStringList{"File not found"} << 0;
    }
    void first_activation() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, messages);
        QFETCH(int, config_pages);
        // The argument makes the activation visible: it sets the caption.
        Harness h(settings, 800, {"/nonexistent/sendolin-activation.bin"});
        QVERIFY(shown(*h.w));
        // Showing the window queues the first activation; it runs on its own.
        QTRY_COMPARE_WITH_TIMEOUT(h.w->windowTitle(), QString("not exist"), 10000);
        QCOMPARE(h.prompts.messages, messages);
        QCOMPARE(h.pages_opened.count(ValuePage::configuration), config_pages);
        QCOMPARE(h.pages_opened.size(), config_pages);
        // A later activation does nothing: no caption, no question, no page.
        h.w->setWindowTitle("after the first activation");
        h.ui().FormActivate();
        QCOMPARE(h.w->windowTitle(), QString("after the first activation"));
        QCOMPARE(h.prompts.messages, messages);
        QCOMPARE(h.pages_opened.size(), config_pages);
        if (config_pages && settings.contains("language=0"))
            QCOMPARE(h.ui().form_change->windowTitle(), QString("Parameter ändern"));
    }

    void caption_from_first_argument() {
        Harness probe;
        probe.write_file("given.bin", "x");
        const QString file = probe.path("given.bin");
        const QList<QPair<QString, QString>> cases = {{file, file},
                                                      {probe.dir.path(), "not exist"},
                                                      {probe.path("missing.bin"), "not exist"}};
        for (const auto& [argument, caption] : cases) {
            Harness h("receiver=3\r\n", 800, {argument});
            h.ui().FormActivate();
            QCOMPARE(h.w->windowTitle(), caption);
            QVERIFY(h.prompts.open_answers.isEmpty() &&
                    h.ui().model.rx.tables.a_satname[0].empty());
        }
    }

    void language_switch_twice() {
        Harness h;
        TestWindow w = h.ui();
        w.cmd_spr->click();
        QCOMPARE(w.model.state.language, Language::german);
        const QList<QPair<QAbstractButton*, QString>> german = {
            {w.cmd_spr, "english"},        {w.cmd_load, "laden"},
            {w.cmd_save, "speichern"},     {w.cmd_read, "lesen"},
            {w.cmd_write, "schreiben"},    {w.cmd_config, "konfigurieren"},
            {w.cmd_import, "importieren"}, {w.cmd_exit, "Ende"},
            {w.cmd_help, "Hilfe"},         {w.cmd_zoom, "Kanäle"},
            {w.cmd_allsat, "Alle"},        {w.cmd_analogsat, "analog"},
            {w.cmd_backup, "backup"},      {w.cmd_hex, "hex"}};
        for (const auto& [button, text] : german)
            QCOMPARE(button->text(), text);
        QCOMPARE(w.frm_sat->title(), QString("Satelliten"));
        QCOMPARE(w.frm_satdata->title(), QString("Satelliteneinstellungen"));
        QCOMPARE(w.frm_generaldata->title(), QString("Allg. Einstellungen"));
        QCOMPARE(w.frm_dtr_data->title(), QString("Tansponder Daten"));
        QCOMPARE(w.frm_dch_data->title(), QString("Kanaleinstellungen"));
        QCOMPARE(w.frm_dtr->title(), QString("Transponder"));
        QCOMPARE(w.frm_ach_data->title(), QString("Channel Data"));
        QCOMPARE(w.form_change->windowTitle(), QString("Parameter ändern"));

        w.cmd_spr->click();
        QCOMPARE(w.model.state.language, Language::english);
        QCOMPARE(w.cmd_exit->text(), QString("exit"));
        QCOMPARE(w.cmd_help->text(), QString("help"));
        QCOMPARE(w.cmd_spr->text(), QString("deutsch"));
        QCOMPARE(w.frm_dtr_data->title(), QString("Tansponder data"));
        QCOMPARE(w.frm_sat->title(), QString("Satellites"));
        QCOMPARE(w.form_change->windowTitle(), QString("change values"));
    }

    void german_counts_stay_until_reselected() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        w.cmd_spr->click();
        QCOMPARE(w.frm_dch_tv->title(), QString("5 TV channels"));
        Harness::click_row(w.lst_asat, 0);
        QCOMPARE(w.frm_dch_tv->title(), QString("5 TV Kanäle"));
        QCOMPARE(w.frm_dch_radio->title(), QString("2 Radio Kanäle"));
    }

    void settings_written_at_close_and_read_at_start() {
        Harness h(QByteArray{});
        h.ui().FormActivate();
        AppState& state = h.ui().model.state;
        state.receiver_type = 5;
        state.colours.col_scr = 0x8080FF;
        state.serial.com_sleep = 77;
        state.serial.com_flush = true;
        h.ui().cmd_spr->click();
        h.prompts.messages.clear();
        h.ui().cmd_exit->click();
        QVERIFY(h.w->isHidden());
        QVERIFY(h.prompts.questions.isEmpty() &&
                h.prompts.messages.isEmpty()); // closing asks nothing
        const QByteArray written = h.read_file("vorlak.reg");
        QVERIFY(written.contains("language=0\r\n"));
        QVERIFY(written.contains("receiver=5\r\n"));
        QVERIFY(written.contains("col_scr=8080FF\r\n"));

        h.start();
        const AppState& again = h.ui().model.state;
        QCOMPARE(again.language, Language::german);
        QCOMPARE(h.ui().cmd_spr->text(), QString("english"));
        QCOMPARE(h.ui().cmd_load->text(), QString("laden"));
        QCOMPARE(again.receiver_type, 5);
        QCOMPARE(again.colours.col_scr, 0x8080FFu);
        QCOMPARE(again.serial.com_sleep, 77);
        QVERIFY(again.serial.com_flush);
        QCOMPARE(again.colours.col_dig, Colours{}.col_dig);
        h.ui().FormActivate();
        QVERIFY(h.prompts.messages.isEmpty()); // receiver known: no prompt
    }

    void unwritable_settings_reported_and_window_closes() {
        Harness h;
        // A folder in the settings file's place cannot be replaced by a file.
        QDir(h.dir.path()).remove("vorlak.reg");
        QVERIFY(QDir(h.dir.path()).mkdir("vorlak.reg"));
        h.prompts.messages.clear();
        h.w->show();
        QVERIFY(h.w->close());
        QVERIFY(h.w->isHidden());
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY(h.prompts.messages[0].contains("vorlak.reg"));
        QVERIFY(h.prompts.messages[0].contains("closes anyway"));
    }

    void enlarge_and_back() {
        for (bool ci : {false, true}) {
            Harness h;
            h.load(demo_receiver(ci ? DemoVariant::ci : DemoVariant::ad));
            TestWindow w = h.ui();
            w.cmd_digitalsat->click();
            QVERIFY(!w.cmd_zoom->isHidden());
            Harness::click_row(w.lst_dtv, 1);
            w.cmd_zoom->click();
            QCOMPARE(w.cmd_zoom->text(), QString("normal"));
            QCOMPARE(w.frm_dch_tv->geometry(), QRect(8, 64, 550, 241));
            QCOMPARE(w.frm_dch_radio->geometry(), QRect(8, 304, 550, 233));
            QCOMPARE(w.lst_dtv->width(), 534);
            QCOMPARE(w.lst_dtv->columns(), 5);
            for (QWidget* hidden : std::initializer_list<QWidget*>{
                     w.frm_sat, w.cmd_load, w.cmd_save, w.cmd_read, w.cmd_write, w.cmd_backup,
                     w.cmd_allsat, w.cmd_digitalsat, w.cmd_analogsat, w.cmd_hex, w.cmd_dec,
                     w.frm_generaldata, w.frm_satdata, w.cmd_help, w.frm_dtr_data, w.frm_dtr,
                     w.frm_dch_data})
                QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
            QCOMPARE(w.lst_dtv->currentRow(), 1);

            w.cmd_spr->click(); // switching while enlarged still restores on the next press
            QCOMPARE(w.cmd_zoom->text(), QString("Kanäle"));
            w.cmd_zoom->click();
            QCOMPARE(w.cmd_zoom->text(), QString("Kanäle"));
            QCOMPARE(w.frm_dch_tv->geometry(), QRect(416, 64, 145, 241));
            QCOMPARE(w.lst_dra->width(), 129);
            QCOMPARE(w.lst_dtv->columns(), 1);
            QVERIFY(!w.frm_sat->isHidden() && !w.frm_dtr->isHidden() && !w.cmd_help->isHidden());
            QCOMPARE(w.cmd_analogsat->isHidden(), ci);
            QCOMPARE(w.lst_dtv->currentRow(), 1);

            // A serial read while enlarged brings back the normal layout.
            w.cmd_zoom->click();
            w.load_save->cmd_loadClick(LoadSource::read_button);
            QVERIFY(!w.frm_sat->isHidden() && !w.cmd_load->isHidden());
            QCOMPARE(w.frm_dch_tv->x(), 416);
        }
    }

    void help_opens_at_index_or_names_the_missing_file() {
        Harness h;
        h.ui().cmd_help->click();
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY(h.prompts.messages[0].contains(QDir::toNativeSeparators(h.path("vorlak.hlp"))));

        QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", h.path("vorlak.hlp"));
        h.ui().cmd_help->click();
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY(h.ui().help_viewer && h.ui().help_viewer->isVisible());
        QCOMPARE(QDir::currentPath(), h.dir.path());
        const QString text = h.ui().help_viewer->browser->toPlainText();
        for (const char* topic :
             {"Loading and saving", "Switch the receiver off", "Import", "vorlak.reg",
              "Serielle Übertragung", "Schalten Sie den Receiver aus", "recover last session",
              "letzte Sitzung wiederherstellen", "keep_bak=0"})
            QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
        h.ui().help_viewer->close();

        // A start folder that is gone: the message names it and the reason; no help opens.
        Harness gone;
        QVERIFY(gone.dir.remove());
        gone.ui().cmd_help->click();
        QCOMPARE(gone.prompts.messages.size(), 1);
        QVERIFY(gone.prompts.messages[0].startsWith("Cannot change to the folder " +
                                                    QDir::toNativeSeparators(gone.dir.path())));
        QVERIFY(gone.prompts.messages[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
        QVERIFY(!gone.ui().help_viewer->isVisible());
        QDir::setCurrent(QDir::tempPath());
    }

    void panels_open_their_pages() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_config->click();
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        QTest::mouseClick(w.txt_general, Qt::LeftButton);
        w.cmd_analogsat->click();
        QTest::mouseClick(w.lbl_ach_data, Qt::LeftButton);
        w.cmd_digitalsat->click();
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        Harness::click_row(w.lst_dtr, 0);
        QTest::mouseClick(w.lbl_dtr_data, Qt::LeftButton);
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton); // disabled by the transponder click
        QCOMPARE(h.pages_opened,
                 (QList<ValuePage>{ValuePage::configuration, ValuePage::satellite,
                                   ValuePage::general, ValuePage::analog_channel,
                                   ValuePage::digital_channel, ValuePage::transponder}));
        QCOMPARE(w.form_change->size(), QSize(247, 210));
        QCOMPARE(w.form_change->cmd_exit->pos(), QPoint(144, 150));
    }

    void import_dialog_is_not_modal() {
        Harness h;
        h.load(small_ad_receiver());
        h.w->show();
        h.ui().cmd_analogsat->click();
        QVERIFY(h.ui().cmd_import->isEnabled());
        h.ui().cmd_import->click();
        QVERIFY(h.ui().form_import->isVisible());
        QVERIFY(!h.ui().form_import->isModal());
        h.ui().form_import->hide();
        h.ui().cmd_allsat->click();
        QVERIFY(!h.ui().cmd_import->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
