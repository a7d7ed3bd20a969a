// A real drag of a satellite row with the mouse: the drag starts only past
// the threshold and the drop reorders the view. Needs a platform with drag
// and drop (the X server; CI runs it under Xvfb), not the offscreen one.

#include "window_harness.h"

#include <QApplication>
#include <QWindow>

using namespace sendolin;
using namespace sendolin::testing;

class SatelliteDragTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("the offscreen platform has no drag and drop; this test runs under Xvfb");
    }

    void a_small_move_is_a_click() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        RecordList* list = w.lst_asat;
        const QPoint point =
            list->viewport()->mapTo(&w.form, list->visualItemRect(list->item(3)).center());
        QTest::mousePress(w.form.windowHandle(), Qt::LeftButton, {}, point);
        QTest::mouseMove(w.form.windowHandle(), point + QPoint(1, 0));
        QTest::mouseRelease(w.form.windowHandle(), Qt::LeftButton, {}, point + QPoint(1, 0));
        QCOMPARE(list->currentRow(), 3);
        QCOMPARE(w.model.state.current_sat, 3);
        QCOMPARE(Harness::rows(list).first(), QString("1 Astra"));
    }

    void dragging_row_one_onto_row_three() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        RecordList* list = w.lst_asat;
        drag_row(w, list, 0, list, 2);
        QTRY_COMPARE_WITH_TIMEOUT(Harness::rows(list).first(), QString("1 Hotbird"), 20000);
        QCOMPARE(Harness::rows(list), (QStringList{"1 Hotbird", "2 Astra", "3 Sirius", "4 Thor"}));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w.model.state.current_sat, 0);
    }
};

QTEST_MAIN(SatelliteDragTest)
#include "satellite_drag_test.moc"
