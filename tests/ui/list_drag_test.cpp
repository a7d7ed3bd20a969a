// Real drags of channel rows with the mouse, between the lists and inside
// one. Needs a platform with drag and drop (the X server; CI runs it under
// Xvfb), not the offscreen one.

#include "window_harness.h"

#include <QApplication>
#include <QDrag>
#include <QWindow>

using namespace sendolin;
using namespace sendolin::testing;

class ListDragTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("the offscreen platform has no drag and drop; this test runs under Xvfb");
    }

    void digital_tv_row_onto_a_radio_row() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        drag_row(w, w.lst_dtv, 0, w.lst_dra, 1);
        QTRY_COMPARE(w.lst_dra->count(), 3);
        QCOMPARE(Harness::rows(w.lst_dra), (QStringList{"1 Radio A", "2 Alpha", "3 Radio B"}));
        QCOMPARE(Harness::rows(w.lst_dtv).first(), QString("1 Beta"));
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{1});
        QVERIFY(Harness::selected(w.lst_dtv).isEmpty());
        QCOMPARE(w.frm_dch_radio->title(), QString("3 Radio channels"));
    }

    void analog_row_inside_its_list() {
        Harness h;
        Receiver rx = small_ad_receiver();
        rx.tables.a_ch[analog_tv][0][2] = analog_record("Third", 4410);
        rx.tables.a_chnumber[analog_tv][0] = 3;
        QVERIFY(!rebuild(rx, 3));
        h.load(rx);
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_analogsat->click();
        drag_row(w, w.lst_ach, 0, w.lst_ach, 2);
        QTRY_COMPARE(Harness::rows(w.lst_ach), (QStringList{"1 Hor", "2 Vert", "3 Third"}));
        QCOMPARE(Harness::selected(w.lst_ach), QList<int>{1});
        QCOMPARE(Harness::lines(w.lbl_ach_data).value(0), QString("Vert"));
    }

    void a_digital_press_with_two_rows_selected_starts_no_drag() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 2, Qt::ControlModifier);
        QCOMPARE(Harness::selected(w.lst_dtv), (QList<int>{0, 2}));
        // A Ctrl press keeps two rows selected: the move starts no drag. A drag
        // would start inside the move and run its loop there; should one start
        // anyway, the poll ends it with a release over the radio list, so the
        // test fails instead of waiting.
        QWindow* window = w.form.windowHandle();
        const QPoint from = row_centre(w, w.lst_dtv, 3);
        const QPoint to = row_centre(w, w.lst_dra, 0);
        bool drag_started = false;
        RepeatingPoll poll([&] {
            if (!w.lst_dtv->findChild<QDrag*>()) return false;
            drag_started = true;
            QTest::mouseMove(window, to + QPoint(0, 1));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, to + QPoint(0, 1));
            return true;
        });
        QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, from);
        QTest::mouseMove(window, to);
        if (!drag_started) QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, to);
        QVERIFY(!drag_started);
        QCOMPARE(w.lst_dra->count(), 2);
        QCOMPARE(w.lst_dtv->count(), 5);
    }
};

QTEST_MAIN(ListDragTest)
#include "list_drag_test.moc"
