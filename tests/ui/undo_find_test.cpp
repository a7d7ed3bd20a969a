// The Edit menu's undo and redo in the main window, and the find window.

#include "window_harness.h"

#include "model/view_rules.h"
#include "ui/find/find_window.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QByteArray saved(Harness& h, const QString& name) {
    h.prompts.save_answers << h.path(name);
    h.ui().cmd_save->click();
    return h.read_file(name);
}

int slot_shown(const TestWindow& w) {
    const AppState& s = w.model.state;
    return slot_of_row(w.model.rx, s.sat_view, s.receiver_type, w.lst_asat->currentRow());
}

void press_and_drop(RecordList* from, int row, RecordList* to, int drop_row) {
    const QRect place = from->visualItemRect(from->item(row));
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, place.center());
    to->dropped(from, drop_row);
    QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, place.center());
}

} // namespace

class UndoFindTest : public QObject {
    Q_OBJECT

  private slots:
    void the_menu_names_the_step_in_both_languages() {
        Harness h;
        TestWindow w = h.ui();
        QVERIFY(!w.menu_undo->isEnabled());
        QVERIFY(!w.menu_redo->isEnabled());
        QCOMPARE(w.menu_undo->text(), QString("undo"));
        h.load(small_ad_receiver());
        QVERIFY(!w.menu_undo->isEnabled());

        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_asat, 0);
        // Selections on an AD image change nothing, so they make no step.
        Harness::click_row(w.lst_dtv, 1);
        Harness::click_row(w.lst_dtv, 3, Qt::ControlModifier);
        QVERIFY(!w.menu_undo->isEnabled());
        QTest::mousePress(w.lst_dtv->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w.lst_dtv->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        Harness::item(w, "popup_dcut")->trigger();
        QCOMPARE(w.lst_dtv->count(), 3);
        QVERIFY(w.menu_undo->isEnabled());
        QVERIFY(!w.menu_redo->isEnabled());
        QCOMPARE(w.menu_undo->text(), QString("undo cut 2 channels"));

        w.cmd_spr->click();
        QCOMPARE(w.menu_undo->text(), QString("rückgängig: 2 Kanäle ausschneiden"));
        QCOMPARE(w.menu_redo->text(), QString("wiederherstellen"));
        w.menu_undo->trigger();
        QCOMPARE(w.lst_dtv->count(), 5);
        QVERIFY(!w.menu_undo->isEnabled());
        QCOMPARE(w.menu_undo->text(), QString("rückgängig"));
        QVERIFY(w.menu_redo->isEnabled());
        QCOMPARE(w.menu_redo->text(), QString("wiederherstellen: 2 Kanäle ausschneiden"));
        w.cmd_spr->click();
        QCOMPARE(w.menu_redo->text(), QString("redo cut 2 channels"));

        // The keys reach the items while the main window is active.
        w.form.show();
        w.form.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w.form, 10000);
        QTest::keyClick(&w.form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.lst_dtv->count(), 3);
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.lst_dtv->count(), 5);
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.lst_dtv->count(), 3);
        QCOMPARE(w.menu_undo->text(), QString("undo cut 2 channels"));

        // A save keeps the history; a load starts a new one.
        QVERIFY(!saved(h, "kept.bin").isEmpty());
        QVERIFY(w.menu_undo->isEnabled());
        h.load(small_ad_receiver(), "again.bin");
        QVERIFY(!w.menu_undo->isEnabled());
        QVERIFY(!w.menu_redo->isEnabled());
        QCOMPARE(w.menu_undo->text(), QString("undo"));
        QVERIFY(h.prompts.messages.isEmpty());
    }

    void an_undone_drag_shows_its_satellite_and_row_and_restores_the_bytes() {
        Harness h;
        TestWindow w = h.ui();
        h.load(small_ad_receiver());
        w.cmd_analogsat->click();
        Harness::click_row(w.lst_asat, 0);
        Harness::click_row(w.lst_ach, 1);
        const QByteArray before = saved(h, "before.bin");
        press_and_drop(w.lst_ach, 1, w.lst_achr, -1);
        QCOMPARE(Harness::rows(w.lst_ach).size(), 1);
        QCOMPARE(Harness::rows(w.lst_achr).size(), 2);
        const QByteArray after = saved(h, "after.bin");
        QVERIFY(after != before);

        // Elsewhere when undoing: the undo goes back to the drag's place.
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_asat, 3);
        w.menu_undo->trigger();
        QCOMPARE(w.model.state.sat_view, SatView::analog);
        QVERIFY(w.cmd_analogsat->isChecked());
        QVERIFY(!w.frm_ach->isHidden());
        QCOMPARE(slot_shown(w), 0);
        QCOMPARE(Harness::rows(w.lst_ach).size(), 2);
        QCOMPARE(w.lst_ach->currentRow(), 1);
        QCOMPARE(Harness::selected(w.lst_ach), QList<int>{1});
        QVERIFY(Harness::lines(w.lbl_ach_data).join(' ').contains("Hor"));
        QCOMPARE(saved(h, "undone.bin"), before);

        w.cmd_allsat->click();
        w.menu_redo->trigger();
        QCOMPARE(w.model.state.sat_view, SatView::analog);
        QCOMPARE(slot_shown(w), 0);
        QCOMPARE(Harness::rows(w.lst_achr).size(), 2);
        QCOMPARE(saved(h, "redone.bin"), after);
    }

    void an_undone_value_editor_commit_shows_its_row() {
        Harness h;
        TestWindow w = h.ui();
        h.load(small_ad_receiver());
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_asat, 0);
        Harness::click_row(w.lst_dtv, 2);
        const QByteArray before = saved(h, "before.bin");
        h.while_open << [](Tform_change& editor) {
            auto* edit = editor.findChild<QLineEdit*>("txt_dchname");
            QVERIFY(edit && edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            edit->selectAll();
            QTest::keyClicks(edit, "Renamed");
            QTest::keyClick(edit, Qt::Key_Return);
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        QVERIFY(h.while_open.isEmpty());
        QVERIFY(w.lst_dtv->item(2)->text().contains("Renamed"));
        QCOMPARE(w.menu_undo->text(), QString("undo change channel data"));
        const QByteArray after = saved(h, "after.bin");

        w.cmd_analogsat->click();
        Harness::click_row(w.lst_asat, 1);
        w.menu_undo->trigger();
        QCOMPARE(w.model.state.sat_view, SatView::digital);
        QCOMPARE(slot_shown(w), 0);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{2});
        QVERIFY(w.lst_dtv->item(2)->text().contains("Gamma"));
        QVERIFY(Harness::lines(w.lbl_dch_data).join(' ').contains("Gamma"));
        QCOMPARE(saved(h, "undone.bin"), before);
        // The page shows the restored name when it opens next.
        QString shown;
        h.while_open << [&shown](Tform_change& editor) {
            shown = editor.findChild<QLineEdit*>("txt_dchname")->text();
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        QCOMPARE(shown.trimmed(), QString("Gamma"));

        w.menu_redo->trigger();
        QVERIFY(w.lst_dtv->item(2)->text().contains("Renamed"));
        QCOMPARE(saved(h, "redone.bin"), after);
    }

    void find_jumps_to_a_result_of_each_list_kind() {
        struct Jump {
            const char* text;
            SatView view;
            int slot;
            const char* list;
            int row;
        };
        const Jump jumps[] = {
            {"hor", SatView::analog, 0, "lst_ach", 1},
            {"R TWO", SatView::analog, 1, "lst_achr", 1},
            {"delta", SatView::digital, 0, "lst_dtv", 3},
            {"radio b", SatView::digital, 0, "lst_dra", 1},
            {"Only", SatView::digital, 3, "lst_dtv", 0},
        };
        Harness h;
        TestWindow w = h.ui();
        h.load(small_ad_receiver());
        w.menu_find->trigger();
        QVERIFY(w.find_window && w.find_window->isVisible());
        FindWindow& f = *w.find_window;
        for (const Jump& j : jumps) {
            qInfo("find %s", j.text);
            f.txt_find->clear();
            QTest::keyClicks(f.txt_find, j.text);
            QCOMPARE(f.lst_found->model()->rowCount(), 1);
            QTest::keyClick(f.txt_find, Qt::Key_Return);
            QCOMPARE(w.model.state.sat_view, j.view);
            QCOMPARE(slot_shown(w), j.slot);
            auto* list = w.form.findChild<RecordList*>(j.list);
            QVERIFY(!list->isHidden());
            QCOMPARE(list->currentRow(), j.row);
            QCOMPARE(Harness::selected(list), QList<int>{j.row});
            // The selection ran: the channel's panel shows it.
            PanelText* panel = j.view == SatView::analog ? w.lbl_ach_data : w.lbl_dch_data;
            QVERIFY(panel->isEnabled());
            QVERIFY2(Harness::lines(panel).join(' ').contains(list->item(j.row)->text().mid(
                         list->item(j.row)->text().lastIndexOf(' ') + 1)),
                     qPrintable(panel->text()));
        }
    }

    void find_rows_f3_and_results_after_edits() {
        Harness h;
        TestWindow w = h.ui();
        h.load(small_ad_receiver());
        w.menu_find->trigger();
        FindWindow& f = *w.find_window;
        QTest::keyClicks(f.txt_find, "radio");
        QStringList rows;
        for (int i = 0; i < f.lst_found->model()->rowCount(); ++i)
            rows << f.lst_found->model()->index(i, 0).data().toString();
        QCOMPARE(rows, QStringList({"Astra | analog radio | 1 | Radio",
                                    "Astra | digital radio | 1 | Radio A",
                                    "Astra | digital radio | 2 | Radio B"}));
        // A double click on a row goes there.
        const QRect second = f.lst_found->visualRect(f.lst_found->model()->index(1, 0));
        // A double click's first press comes as a press of its own.
        QTest::mouseClick(f.lst_found->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(f.lst_found->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w.model.state.sat_view, SatView::digital);
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{0});
        // F3 is the find window's key.
        f.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &f, 10000);
        QTest::keyClick(f.lst_found, Qt::Key_F3);
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{1});
        QTest::keyClick(f.lst_found, Qt::Key_F3);
        QCOMPARE(w.model.state.sat_view, SatView::analog);
        QCOMPARE(Harness::selected(w.lst_achr), QList<int>{0});

        // A cut takes the channel out of the results; its undo brings it back.
        QTest::mousePress(w.lst_achr->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w.lst_achr->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        Harness::item(w, "popup_acut")->trigger();
        QCOMPARE(f.lst_found->model()->rowCount(), 2);
        w.menu_undo->trigger();
        QCOMPARE(f.lst_found->model()->rowCount(), 3);
        w.cmd_spr->click();
        QCOMPARE(f.lst_found->model()->index(1, 0).data().toString(),
                 QString("Astra | digitales Radio | 1 | Radio A"));
        QVERIFY(h.prompts.messages.isEmpty());
    }
};

QTEST_MAIN(UndoFindTest)
#include "undo_find_test.moc"
