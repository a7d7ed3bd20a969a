// The menu bar above the fixed client area, and the edits a close keeps.

#include "window_harness.h"

#include "settings/session_recovery.h"
#include "ui/files/load_save_commands.h"
#include "ui/main/main_menu.h"
#include "ui/transfer/transfer_dialog.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <sys/stat.h>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QAction* action(const TestWindow& w, const char* name) {
    auto* a = w.form.findChild<QAction*>(name);
    if (!a) qFatal("no action %s", name);
    return a;
}

/// Cancels the transfer dialog as soon as it shows, noting its mode.
void cancel_transfer_dialog(const TestWindow& w, FlowMode& seen) {
    QTimer::singleShot(0, w.form3, [&w, &seen] {
        seen = w.form3->mode();
        w.form3->cmd_cancel->click();
    });
}

} // namespace

class SafetyNetTest : public QObject {
    Q_OBJECT
  private slots:
    void menu_items_run_the_handlers_of_their_buttons() {
        Harness h;
        TestWindow w = h.ui();
        QCOMPARE(w.menu_bar->actions().size(), 4);
        // Before a load, save and write are off, as their buttons are, and
        // so are the items that work on an image.
        QVERIFY(!action(w, "menu_save")->isEnabled() && !action(w, "menu_write")->isEnabled());
        QVERIFY(!action(w, "menu_export")->isEnabled() &&
                !action(w, "menu_order_like")->isEnabled());
        QVERIFY(!action(w, "menu_recover")->isEnabled());

        action(w, "menu_load")->trigger();
        QCOMPARE(h.prompts.filters, QStringList{image_open_filter});
        h.load(small_ad_receiver());
        QVERIFY(action(w, "menu_save")->isEnabled() && action(w, "menu_write")->isEnabled());
        action(w, "menu_save")->trigger();
        QCOMPARE(h.prompts.filters.last(), QString(image_save_filter));
        QVERIFY(action(w, "menu_export")->isEnabled() && action(w, "menu_order_like")->isEnabled());
        action(w, "menu_export")->trigger();
        QCOMPARE(
            h.prompts.filters.last(),
            QString("DVB2000 (*.dvb)|*.dvb|CSV (*.csv)|*.csv|VDR channels.conf (*.conf)|*.conf"));
        action(w, "menu_order_like")->trigger();
        QCOMPARE(h.prompts.filters.last(), QString(image_open_filter));

        const struct {
            const char* item;
            FlowMode mode;
        } transfers[] = {{"menu_read", FlowMode::read}, {"menu_write", FlowMode::write}};
        for (const auto& t : transfers) {
            FlowMode seen = FlowMode::restore;
            cancel_transfer_dialog(w, seen);
            action(w, t.item)->trigger();
            QCOMPARE(seen, t.mode);
        }
        // Backup and restore ask for their file first; cancelled there.
        const int dialogs = static_cast<int>(h.prompts.filters.size());
        action(w, "menu_backup")->trigger();
        action(w, "menu_restore")->trigger();
        QCOMPARE(h.prompts.filters.mid(dialogs),
                 (QStringList{image_save_filter, image_open_filter}));
        action(w, "menu_received")->trigger();
        QCOMPARE(h.prompts.folders.last(), h.path("received"));

        h.prompts.messages.clear();
        action(w, "menu_verify")->trigger();
        action(w, "menu_help_index")->trigger();
        action(w, "menu_about")->trigger();
        QCOMPARE(h.prompts.messages.size(), 3);
        QVERIFY(h.prompts.messages[0].startsWith("Nothing was written to the receiver"));
        QVERIFY(h.prompts.messages[1].startsWith("The help file was not found"));
        QVERIFY(h.prompts.messages[2].startsWith("Sendolin version 1.03"));

        QCOMPARE(action(w, "menu_load")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(action(w, "menu_save")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(action(w, "menu_exit")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(action(w, "menu_help_index")->shortcut(), QKeySequence("F1"));
        w.form.show();
        action(w, "menu_exit")->trigger();
        QVERIFY(w.form.isHidden());
    }

    void shortcut_reaches_the_handler() {
        Harness h;
        h.w->show();
        h.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.w.get()));
        QTest::keyClick(h.w.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(h.prompts.filters, QStringList{image_open_filter});
    }

    void captions_follow_the_language() {
        Harness h;
        TestWindow w = h.ui();
        w.cmd_spr->click();
        const QList<QPair<const char*, QString>> german = {
            {"menu_load", "laden"},
            {"menu_received", "empfangene Kopie öffnen..."},
            {"menu_recover", "letzte Sitzung wiederherstellen"},
            {"menu_verify", "prüfen"},
            {"menu_about", "über Sendolin"}};
        for (const auto& [name, text] : german)
            QCOMPARE(action(w, name)->text(), text);
        QCOMPARE(w.form.findChild<QMenu*>("menu_file")->title(), QString("Datei"));
        w.cmd_spr->click();
        QCOMPARE(action(w, "menu_verify")->text(), QString("verify"));
        QCOMPARE(w.form.findChild<QMenu*>("menu_help")->title(), QString("Help"));
    }

    void controls_keep_their_places_below_the_bar() {
        for (const int screen : {800, 500}) {
            Harness h("receiver=3\r\n", screen);
            TestWindow w = h.ui();
            const int bar = w.menu_bar->height();
            QCOMPARE(w.menu_bar->geometry(), QRect(0, 0, 571, bar));
            // A control's place in the window is its fixed place in the client area
            // moved down by the bar.
            QCOMPARE(w.cmd_load->mapTo(&w.form, QPoint(0, 0)), QPoint(8, 8 + bar));
            // The compact layout gives up what the bar and the frame take.
            const int shrink = screen == 500 ? bar + TForm1::assumed_frame_height : 0;
            QCOMPARE(w.cmd_exit->mapTo(&w.form, QPoint(0, 0)),
                     QPoint(8, (screen == 500 ? 429 : 512) - shrink + bar));
            QCOMPARE(w.lst_dtr->mapTo(&w.form, QPoint(0, 0)),
                     QPoint(272 + 8, (screen == 500 ? 235 : 248) + 16 + bar));
        }
    }

    void unsaved_edits_survive_a_close() {
        Harness h;
        h.load(small_ad_receiver());
        h.ui().model.rx.tables.a_satname[0] = "Edited";
        const SavedForm expected = saved_form(h.ui().model.rx, h.ui().model.state.receiver_type);
        h.w->close();
        QVERIFY(h.prompts.messages.isEmpty()); // closing still asks and says nothing
        QCOMPARE(h.read_file("recovery.bin").toStdString(), expected.image);

        h.start();
        h.ui().FormActivate();
        QCOMPARE(h.prompts.messages,
                 QStringList{"The unsaved edits of the last session were kept. File → recover "
                             "last session opens them."});
        QAction* recover = action(*h.w, "menu_recover");
        QVERIFY(recover->isEnabled());
        recover->trigger();
        QCOMPARE(h.ui().lst_asat->item(0)->text(), QString("1 Edited"));
        QCOMPARE(h.ui().model.state.filepath, h.dir.path().toStdString()); // not the recovery's

        // Unsaved until saved: a close now keeps them again ...
        QVERIFY(h.ui().unsaved_changes.changed(h.ui().model.rx, h.ui().model.state.receiver_type));
        // ... and a save, which asks for a file name, takes the recovery file's place.
        h.prompts.save_answers << h.path("kept.bin");
        h.ui().cmd_save->click();
        QCOMPARE(h.read_file("kept.bin").toStdString(), expected.image);
        QVERIFY(!QFile::exists(h.path("recovery.bin")));
        h.prompts.messages.clear();
        h.w->close();
        QVERIFY(!QFile::exists(h.path("recovery.bin")));
        h.start();
        h.ui().FormActivate();
        QVERIFY(h.prompts.messages.isEmpty());
        QVERIFY(!action(*h.w, "menu_recover")->isEnabled());
    }

    void a_clean_close_keeps_nothing_and_removes_nothing() {
        Harness h;
        QVERIFY(QDir(h.dir.path()).mkdir("received"));
        h.write_file("received/2024-01-01_000000.bin", "copy");
        h.write_file("image.bin.bak", "older");
        h.load(small_ad_receiver());
        Harness::click_row(h.ui().lst_asat, 1); // looking changes nothing
        h.w->close();
        QVERIFY(!QFile::exists(h.path("recovery.bin")));
        QVERIFY(QFile::exists(h.path("received/2024-01-01_000000.bin")));
        QVERIFY(QFile::exists(h.path("image.bin.bak")));
        h.start();
        h.ui().FormActivate();
        QVERIFY(h.prompts.messages.isEmpty());
    }

    void a_save_over_a_file_keeps_it_once_as_bak() {
        for (const bool keep : {true, false}) {
            Harness h(keep ? "receiver=3\r\n" : "receiver=3\r\nkeep_bak=0\r\n");
            h.load(small_ad_receiver());
            h.write_file("target.bin", "the user's older file");
            for (const char* satellite : {"First", "Second"}) {
                const QByteArray before = h.read_file("target.bin");
                h.ui().model.rx.tables.a_satname[0] = satellite;
                h.prompts.save_answers << h.path("target.bin");
                h.prompts.yes_no_answers << true; // "File exist, save anyway?"
                QVERIFY2(h.ui().load_save->cmd_saveClick(),
                         qPrintable(h.prompts.messages.join('|')));
                QCOMPARE(QFile::exists(h.path("target.bin.bak")), keep);
                if (keep) QCOMPARE(h.read_file("target.bin.bak"), before); // the one replaced
                QVERIFY(h.read_file("target.bin").contains(satellite));
            }
            // A save to a new file has nothing to keep.
            h.prompts.save_answers << h.path("new.bin");
            QVERIFY(h.ui().load_save->cmd_saveClick());
            QVERIFY(!QFile::exists(h.path("new.bin.bak")));
            QVERIFY(h.prompts.unexpected.isEmpty());
        }
    }

    void a_save_that_cannot_happen_is_refused_before_the_question() {
        // A .bak that no rename may replace, and a read-only target: the save
        // and the backup say so first, and never ask "save anyway?".
        for (const bool backup : {false, true}) {
            for (const char* fault : {"fifo bak", "read-only"}) {
                Harness h;
                h.load(small_ad_receiver());
                h.write_file("target.bin", "the user's older file");
                const QString target = h.path("target.bin");
                QString want;
                if (QString(fault) == "fifo bak") {
                    QVERIFY(::mkfifo(qPrintable(h.path("target.bin.bak")), 0666) == 0);
                    want = target + ".bak is not a regular file (a device, pipe or socket), so " +
                           target + " cannot be kept as .bak. Nothing was saved.";
                } else {
                    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
                    want = target + " is read-only, so it was not replaced. Save under another "
                                    "name, or allow writing to it first.";
                }
                h.prompts.save_answers << target;
                if (backup)
                    h.ui().cmd_backup->click();
                else
                    QVERIFY(!h.ui().load_save->cmd_saveClick());
                QCOMPARE(h.prompts.messages, QStringList{want});
                QVERIFY(h.prompts.questions.isEmpty());
                QVERIFY(!h.ui().form3->isVisible());
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                QCOMPARE(h.read_file("target.bin"), QByteArray("the user's older file"));
            }
        }
    }

    void a_file_of_another_size_loads_with_a_warning() {
        Harness h;
        const Receiver rx = small_ad_receiver();
        h.write_file("odd.bin", QByteArray::fromStdString(rx.image.substr(0, 150000)));
        h.prompts.open_answers << h.path("odd.bin");
        h.ui().cmd_load->click();
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY(h.prompts.messages[0].startsWith(
            "The file is 150000 bytes long, so it is probably no receiver image"));
        // Loaded as an AD image all the same.
        QVERIFY(!h.ui().cmd_analogsat->isHidden());
        QCOMPARE(h.ui().lst_asat->item(0)->text(), QString("1 Astra"));
        h.ui().cmd_spr->click();
        h.prompts.open_answers << h.path("odd.bin");
        h.ui().cmd_load->click();
        QVERIFY(h.prompts.messages[1].startsWith("Die Datei ist 150000 Bytes lang"));
    }
};

QTEST_MAIN(SafetyNetTest)
#include "safety_net_test.moc"
