// A real drag of a satellite row with the mouse: the drag starts only past
// the threshold and the drop reorders the view. Needs a platform with drag
// and drop (the X server; CI runs it under Xvfb), not the offscreen one.

#include "window_harness.h"

#include <QApplication>
#include <QTimer>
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
        TForm1& w = *h.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cmd_digitalsat->click();
        RecordList* list = w.lst_asat;
        const QPoint point =
            list->viewport()->mapTo(&w, list->visualItemRect(list->item(3)).center());
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, point);
        QTest::mouseMove(w.windowHandle(), point + QPoint(1, 0));
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, point + QPoint(1, 0));
        QCOMPARE(list->currentRow(), 3);
        QCOMPARE(w.model.state.current_sat, 3);
        QCOMPARE(Harness::rows(list).first(), QString("1 Astra"));
    }

    void dragging_row_one_onto_row_three() {
        Harness h;
        h.load(small_ad_receiver());
        TForm1& w = *h.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cmd_digitalsat->click();
        RecordList* list = w.lst_asat;
        QWindow* window = w.windowHandle();
        const auto at = [&](int row) {
            return list->viewport()->mapTo(&w, list->visualItemRect(list->item(row)).center());
        };
        const QPoint start = at(0);
        const QPoint target = at(2);
        bool dropped = false;
        // The drag runs its own loop; move and release from inside it.
        QTimer::singleShot(50, [&] {
            QTest::mouseMove(window, target);
            QTimer::singleShot(50, [&] {
                QTest::mouseMove(window, target + QPoint(0, 1));
                QTest::mouseRelease(window, Qt::LeftButton, {}, target + QPoint(0, 1));
                dropped = true;
            });
        });
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, start + QPoint(0, QApplication::startDragDistance() + 2));
        QTRY_VERIFY(dropped);
        QTest::qWait(50);
        QCOMPARE(Harness::rows(list), (QStringList{"1 Hotbird", "2 Astra", "3 Sirius", "4 Thor"}));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w.model.state.current_sat, 0);
    }
};

QTEST_MAIN(SatelliteDragTest)
#include "satellite_drag_test.moc"
