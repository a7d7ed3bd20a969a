// File -> compare with..., driven offscreen on an edited copy of a demo image.

#include "window_harness.h"

#include "model/image_diff.h"
#include "ui/compare/compare_window.h"

#include <QAction>
#include <QMenuBar>
#include <QTreeWidget>

using namespace sendolin;
using namespace sendolin::testing;

class CompareWindowTest : public QObject {
    Q_OBJECT

    /// demo-ad.bin loaded, its first digital TV channel dragged to the end and
    /// compared with the file as it was.
    static CompareWindow* compared(Harness& h, const QString& image) {
        // Gives null when the menu item is missing or disabled, since QVERIFY cannot leave a
        // function that returns a value. Both tests therefore check the pointer before using it.
        // The image is queued once for the load and once for the comparison, each time before the
        // prompt appears.
        TestWindow w = h.ui();
        h.prompts.open_answers << image;
        w.cmd_load->click();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 0);
        // Calls the list's drop directly, with itself as the source and -1 for the end, so the row
        // selected by the click before it moves to the last place.
        w.lst_dtv->dropped(w.lst_dtv, -1);
        h.prompts.open_answers << image;
        QAction* item = w.menu_bar->findChild<QAction*>("menu_compare");
        if (!item || !item->isEnabled()) return nullptr;
        item->trigger();
        return w.form.findChild<CompareWindow*>("compare_window");
    }

  private slots:
    void it_lists_what_diff_prints_and_each_channel_that_differs() {
        const QString image = QString(SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin");
        Harness h;
        TestWindow w = h.ui();
        CompareWindow* c = compared(h, image);
        QVERIFY(c);
        QVERIFY(c->isVisible());
        QVERIFY(h.prompts.messages.isEmpty());

        // The same comparison the command line makes of a saved copy.
        h.prompts.save_answers << h.path("edited.bin");
        w.cmd_save->click();
        Receiver edited, original;
        QVERIFY(!read_image_file(edited, h.path("edited.bin").toStdString()));
        QVERIFY(!read_image_file(original, image.toStdString()));
        decode_image(edited);
        decode_image(original);
        const ImageComparison expected = compare_images(edited, original);
        QVERIFY(!expected.identical());
        QStringList lines;
        // The tree has areas at the top and lines below them. A child that has children of its own
        // only groups channel rows, so it is skipped and just the plain lines are compared with
        // the English text of detail_lines.
        for (int i = 0; i < c->tree_compare->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* area = c->tree_compare->topLevelItem(i);
            for (int k = 0; k < area->childCount(); ++k)
                if (area->child(k)->childCount() == 0)
                    lines << area->text(0) + ": " + area->child(k)->text(0);
        }
        QStringList diff;
        for (const Message& m : expected.detail_lines())
            diff << QString::fromStdString(m.en);
        QCOMPARE(lines, diff);

        // The moved channel's row, and a double click shows it in the main window.
        const QList<QTreeWidgetItem*> moved =
            c->tree_compare->findItems("moved", Qt::MatchContains | Qt::MatchRecursive);
        QTreeWidgetItem* row_item = nullptr;
        // Only an item with a parent and a grandparent is a channel row; a line of an area may
        // contain "moved" as well. If several rows match, the last one is used.
        for (QTreeWidgetItem* item : moved)
            if (item->childCount() == 0 && item->parent() && item->parent()->parent())
                row_item = item;
        QVERIFY(row_item);
        QVERIFY2(row_item->text(0).contains(QString(" -> 1: moved")),
                 qPrintable(row_item->text(0)));
        // The left number is the row in the edited image and the right one the row in the file, so
        // a channel dragged from the first place to the end reads "row n -> 1".
        const int n = w.lst_dtv->count();
        QVERIFY(row_item->text(0).contains(QString("row %1 -> 1").arg(n)));
        // Leaves the digital view first, so that go_to has to switch the view back itself before
        // it can select the row.
        w.cmd_allsat->click();
        c->go_to(row_item);
        QCOMPARE(w.model.state.sat_view, SatView::digital);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{n - 1});
        QVERIFY(w.lbl_dch_data->isEnabled());
    }

    void its_texts_follow_the_language() {
        Harness h;
        TestWindow w = h.ui();
        CompareWindow* c = compared(h, QString(SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin"));
        QVERIFY(c);
        QCOMPARE(c->cmd_compare_close->text(), QString("Close"));
        // The switch is pressed while the comparison is open, so its button, heading and tree rows
        // all have to be rewritten in place.
        w.cmd_spr->click();
        QCOMPARE(c->cmd_compare_close->text(), QString("Schließen"));
        QVERIFY(c->lbl_compare->text().startsWith("Vom geladenen Image zu demo-ad.bin"));
        QVERIFY(!c->tree_compare->findItems("verschoben", Qt::MatchContains | Qt::MatchRecursive)
                     .isEmpty());
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
