// The parts of the main window on their own: the menu bar with its actions,
// and the "loaded" and "changed" notifications the views follow.

#include "window_harness.h"

#include "ui/main/main_menu.h"
#include "ui/main/model_events.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

/// A menu bar on buttons of its own, counting what its items run.
struct MenuFixture {
    // Declared before the bar and the buttons because their initializers take its address. As
    // their parent it also deletes them.
    QWidget window;
    QMenuBar* bar = new QMenuBar(&window);
    QPushButton* load = new QPushButton(&window);
    QPushButton* save = new QPushButton(&window);
    QPushButton* exit = new QPushButton(&window);
    QPushButton* read = new QPushButton(&window);
    QPushButton* write = new QPushButton(&window);
    QPushButton* backup = new QPushButton(&window);
    QPushButton* restore = new QPushButton(&window);
    QPushButton* help = new QPushButton(&window);
    // What ran, in order: a clicked button adds its object name, a command without a button adds
    // the text given to note().
    QStringList ran;
    MainMenu* menu = nullptr;

    MenuFixture() {
        // The object name is read at the click and not here, so the names set below still count. A
        // button left without one would add an empty string.
        for (QPushButton* b : {load, save, exit, read, write, backup, restore, help})
            QObject::connect(b, &QPushButton::clicked, [this, b] { ran << b->objectName(); });
        load->setObjectName("load");
        save->setObjectName("save");
        write->setObjectName("write");
        // Builds a command that records its own name. Only the pointer is captured, which is
        // enough because every caller passes a string literal.
        const auto note = [this](const char* name) { return [this, name] { ran << name; }; };
        // Filled by position, so each text has to stand in the place of the command it reports.
        MainMenuCommands c{note("received"),
                           note("recover"),
                           note("export"),
                           note("undo"),
                           note("redo"),
                           note("find"),
                           note("order_like"),
                           note("verify"),
                           note("about"),
                           {},
                           {}};
        // Has to come before the menu is built: the first checks are about items that take over a
        // button's state at construction, without any change to follow.
        save->setEnabled(false);
        menu = new MainMenu(bar, {load, save, exit, read, write, backup, restore, help}, c);
    }

    // Searches the bar's whole object tree, so items inside the menus are found too. An unknown
    // name gives null, which the tests don't check before use.
    QAction* action(const char* name) const { return bar->findChild<QAction*>(name); }
};

} // namespace

// Qt Test runs each private slot as a test. Each one builds its own fixture or harness, so no
// state passes between them.
class WindowPartsTest : public QObject {
    Q_OBJECT

  private slots:
    void menu_items_follow_their_buttons() {
        MenuFixture f;
        // Built while "save" was disabled: its item and the two that follow it start so.
        for (const char* name : {"menu_save", "menu_export", "menu_order_like"})
            QVERIFY2(!f.action(name)->isEnabled(), name);
        QVERIFY(f.action("menu_load")->isEnabled());
        QVERIFY(!f.action("menu_recover")->isEnabled());

        // Triggering a disabled action does nothing, so of these two calls only "load" is
        // recorded.
        f.action("menu_save")->trigger();
        f.action("menu_load")->trigger();
        QCOMPARE(f.ran, QStringList{"load"});

        // The two buttons change in opposite directions, which shows that the write item follows
        // its own button and not the save button.
        f.save->setEnabled(true);
        f.write->setEnabled(false);
        for (const char* name : {"menu_save", "menu_export", "menu_order_like"})
            QVERIFY2(f.action(name)->isEnabled(), name);
        QVERIFY(!f.action("menu_write")->isEnabled());
        // The item clicks the button; a disabled button's click does nothing.
        f.ran.clear();
        // "save" is recorded by the button's click and "export" by its command, so both routes
        // show up in one ordered list.
        f.action("menu_save")->trigger();
        f.action("menu_export")->trigger();
        f.write->setEnabled(true);
        f.action("menu_write")->trigger();
        QCOMPARE(f.ran, (QStringList{"save", "export", "write"}));

        // No button stands behind this item; it stays disabled until this call enables it.
        f.menu->set_recovery_available(true);
        QVERIFY(f.action("menu_recover")->isEnabled());
        // A button's change leaves the recovery item as it was.
        f.save->setEnabled(false);
        QVERIFY(f.action("menu_recover")->isEnabled());
        QVERIFY(!f.action("menu_export")->isEnabled());
    }

    void menu_retitles_every_menu_and_item() {
        MenuFixture f;
        f.menu->retranslate(Language::german);
        const QList<QPair<const char*, QString>> german = {{"menu_file", "Datei"},
                                                           {"menu_edit", "Bearbeiten"},
                                                           {"menu_receiver", "Receiver"},
                                                           {"menu_help", "Hilfe"}};
        for (const auto& [name, title] : german)
            QCOMPARE(f.bar->findChild<QMenu*>(name)->title(), title);
        QCOMPARE(f.action("menu_restore")->text(), QString("Backup zurückschreiben"));
        QCOMPARE(f.action("menu_find")->text(), QString("Kanal suchen..."));
        QCOMPARE(f.menu->undo_item()->text(), QString("rückgängig"));
        f.menu->retranslate(Language::english);
        QCOMPARE(f.bar->findChild<QMenu*>("menu_file")->title(), QString("File"));
        QCOMPARE(f.action("menu_restore")->text(), QString("restore"));
        // Checked after two changes of language, so retitling must leave the shortcut in place.
        QCOMPARE(f.action("menu_find")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    }

    /// A view connected from outside sees every load once, with the window
    /// already showing it, and no refused load.
    void views_follow_each_load_once() {
        Harness h;
        TestWindow w = h.ui();
        QStringList seen;
        // The text is built while the signal is being delivered, so it shows what the list and the
        // button held at that moment, not after the load returned.
        QObject::connect(&w.events, &ModelEvents::loaded, [&] {
            seen << QString("%1 rows, save %2")
                        .arg(w.lst_asat->count())
                        .arg(w.cmd_save->isEnabled() ? "on" : "off");
        });
        int changes = 0;
        QObject::connect(&w.events, &ModelEvents::changed, [&] { ++changes; });

        h.load(small_ad_receiver());
        // The image's display order has 50 entries, 4 satellites and 46 bytes of 0xFF, and the
        // list has a row for each, used or not.
        QCOMPARE(seen, QStringList{"50 rows, save on"});
        QCOMPARE(changes, 1); // the load's new history

        // Two loads that must be refused: a file that was never written and one of 200001 zero
        // bytes. Each adds one message and emits neither signal, so both counts stay at 1.
        h.prompts.open_answers << h.path("missing.bin");
        w.cmd_load->click();
        h.write_file("huge.bin", QByteArray(200001, '\0'));
        h.prompts.open_answers << h.path("huge.bin");
        w.cmd_load->click();
        QCOMPARE(h.prompts.messages.size(), 2);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(changes, 1);

        // An edit, its undo and its redo each change the model once.
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 1);
        QTest::mousePress(w.lst_dtv->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w.lst_dtv->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // Taken after the clicks, so that any change they report is not counted as the cut's.
        const int before_cut = changes;
        // The item is found by name and triggered directly, so the test doesn't depend on a pop-up
        // menu being open.
        Harness::item(w, "popup_dcut")->trigger();
        QCOMPARE(changes, before_cut + 1);
        w.menu_undo->trigger();
        w.menu_redo->trigger();
        // One each for cut, undo and redo. None of them counts as a load, so the list of loads
        // keeps its single entry.
        QCOMPARE(changes, before_cut + 3);
        QCOMPARE(seen.size(), 1);
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowPartsTest)
#include "window_parts_test.moc"
