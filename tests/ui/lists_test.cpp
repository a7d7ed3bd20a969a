// The satellite views and the channel lists: rows, captions, reordering,
// the activation menu, the selection rules, dec/hex and the row colours.

#include "window_harness.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_delegates.h"
#include "ui/lists/satellite_views.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QColor pixel(RecordList* list, int row, int x) {
    list->doItemsLayout();
    const QImage image = list->viewport()->grab().toImage();
    return image.pixelColor(x, list->visualItemRect(list->item(row)).center().y());
}

QColor right_end(RecordList* list, int row) {
    return pixel(list, row, list->viewport()->width() - 3);
}

Bytes order_of(std::initializer_list<int> entries) {
    return bytes_of(entries) + Bytes(50 - entries.size(), '\xFF');
}

} // namespace

class ListsTest : public QObject {
    Q_OBJECT

  private slots:
    void views_show_their_orders() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        QCOMPARE(w.frm_sat->title(), QString("4 analog Sats"));
        QCOMPARE(Harness::rows(w.lst_asat),
                 (QStringList{"1 Astra", "2 Hotbird", "3 Sirius", "4 Thor"}));
        QVERIFY(!w.frm_ach->isHidden() && !w.frm_achr->isHidden() && !w.frm_ach_data->isHidden());
        QVERIFY(w.frm_dtr->isHidden() && w.cmd_hex->isHidden() && w.cmd_zoom->isHidden());
        QVERIFY(w.cmd_import->isEnabled());

        w.cmd_digitalsat->click();
        QCOMPARE(w.frm_sat->title(), QString("4 digital Sats"));
        QVERIFY(w.frm_ach->isHidden() && w.frm_ach_data->isHidden());
        for (QWidget* shown : std::initializer_list<QWidget*>{
                 w.frm_dtr, w.frm_dtr_data, w.frm_dch_data, w.frm_dch_tv, w.frm_dch_radio,
                 w.cmd_dec, w.cmd_hex, w.cmd_zoom})
            QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));

        w.cmd_allsat->click();
        QCOMPARE(w.frm_sat->title(), QString("4 Sattelites"));
        QCOMPARE(w.lst_asat->count(), 50);
        QVERIFY(w.frm_dtr->isHidden() && w.frm_ach->isHidden() && w.cmd_zoom->isHidden());
        QVERIFY(!w.cmd_import->isEnabled());

        // An empty order and a full one.
        w.model.rx.tables.a_satdisp = Bytes(50, '\xFF');
        w.cmd_analogsat->click();
        QCOMPARE(w.frm_sat->title(), QString("0 analog Sats"));
        QCOMPARE(w.lst_asat->count(), 0);
        // Nothing of the satellite shown before stays on screen or editable.
        QCOMPARE(w.lst_ach->count() + w.lst_achr->count(), 0);
        QVERIFY(w.txt_satdata->text().isEmpty() && !w.txt_satdata->isEnabled());
        QVERIFY(!w.lbl_ach_data->isEnabled() && !w.cmd_import->isEnabled());
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 0"));
        for (int s = 0; s < 50; ++s)
            w.model.rx.tables.d_satdisp[s] = static_cast<char>(49 - s);
        w.cmd_digitalsat->click();
        QCOMPARE(w.frm_sat->title(), QString("50 digital Sats"));
        QVERIFY(w.txt_satdata->isEnabled());
        QCOMPARE(w.model.state.current_sat, 49);
        w.cmd_spr->click();
        w.cmd_digitalsat->click();
        QCOMPARE(w.frm_sat->title(), QString("50 digitale Satelliten"));
    }

    void satellite_drag_and_drop_data() {
        QTest::addColumn<bool>("digital");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("onto");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("selected");
        QTest::newRow("digital, 1 onto 3") << true << 1 << 3 << "1 0 2 3" << 2;
        QTest::newRow("digital, 4 onto 2") << true << 4 << 2 << "0 3 1 2" << 2;
        QTest::newRow("analog, 1 onto 3") << false << 1 << 3 << "1 0 2 3" << 2;
        QTest::newRow("analog, 4 onto 2") << false << 4 << 2 << "0 3 1 2" << 2;
        QTest::newRow("onto itself") << true << 2 << 2 << "0 1 2 3" << 2;
    }
    void satellite_drag_and_drop() {
        QFETCH(bool, digital);
        QFETCH(int, dragged);
        QFETCH(int, onto);
        QFETCH(QString, order);
        QFETCH(int, selected);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        (digital ? w.cmd_digitalsat : w.cmd_analogsat)->click();
        w.lst_asat->setCurrentRow(dragged - 1);
        w.views->lst_asatDragDrop(w.lst_asat, onto - 1);
        const Bytes& stored = digital ? w.model.rx.tables.d_satdisp : w.model.rx.tables.a_satdisp;
        QStringList entries;
        for (int i = 0; i < 4; ++i)
            entries << QString::number(byte_at(stored, i));
        QCOMPARE(entries.join(' '), order);
        QCOMPARE(byte_at(stored, 4), 0xFFu);
        QCOMPARE(w.lst_asat->currentRow(), selected - 1);
        QCOMPARE(w.model.state.current_sat, entries[selected - 1].toInt());
        QCOMPARE(w.lst_asat->item(selected - 1)->text(),
                 QString::number(selected) + " " +
                     q(w.model.rx.tables.a_satname[w.model.state.current_sat]));
        QCOMPARE(w.frm_sat->title(), QString(digital ? "4 digital Sats" : "4 analog Sats"));
        // Only the dragged list's own rows are accepted.
        w.views->lst_asatDragDrop(w.lst_dtv, 0);
        QCOMPARE(byte_at(stored, 0), static_cast<unsigned>(entries[0].toInt()));
    }

    void drag_needs_two_rows_and_a_reorderable_view() {
        Harness h;
        Receiver rx = small_ad_receiver();
        rx.tables.d_satdisp = order_of({3});
        QVERIFY(!rebuild(rx, 3));
        h.load(rx);
        TestWindow w = h.ui();
        w.form.show();
        QVERIFY(!w.views->drag_allowed()); // view of all satellites
        w.cmd_digitalsat->click();
        QCOMPARE(w.lst_asat->count(), 1);
        QVERIFY(!w.views->drag_allowed());
        w.cmd_analogsat->click();
        QVERIFY(w.views->drag_allowed());
        // A plain click still selects.
        Harness::click_row(w.lst_asat, 2);
        QCOMPARE(w.lst_asat->currentRow(), 2);
        QCOMPARE(w.model.state.current_sat, 2);
        QCOMPARE(Harness::lines(w.txt_satdata).value(0), QString("Sirius"));
    }

    void activation_menu_per_view_and_variant_data() {
        QTest::addColumn<bool>("ci");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown"); // add/del analog, add/del digital, delete all
        QTest::newRow("AD all, active both") << false << 0 << 0 << "-d-D-";
        QTest::newRow("AD all, inactive") << false << 0 << 5 << "a-A--";
        QTest::newRow("AD analog") << false << 1 << 0 << "-d--X";
        QTest::newRow("AD digital") << false << 2 << 0 << "---DX";
        QTest::newRow("CI all, digital") << true << 0 << 0 << "---D-";
        QTest::newRow("CI all, inactive") << true << 0 << 49 << "--A--";
        QTest::newRow("CI digital") << true << 2 << 0 << "---DX";
    }
    void activation_menu_per_view_and_variant() {
        QFETCH(bool, ci);
        QFETCH(int, view);
        QFETCH(int, row);
        QFETCH(QString, shown);
        Harness h;
        h.load(ci ? demo_receiver(DemoVariant::ci) : small_ad_receiver());
        TestWindow w = h.ui();
        QToolButton* buttons[] = {w.cmd_allsat, w.cmd_analogsat, w.cmd_digitalsat};
        buttons[view]->click();
        w.lst_asat->setCurrentRow(row);
        w.lists->lst_asatClick();
        w.views->lst_asatmousedown(true);
        QString seen;
        seen += Harness::item(w, "popup_addanalog")->isVisible() ? 'a' : '-';
        seen += Harness::item(w, "popup_delanalog")->isVisible() ? 'd' : '-';
        seen += Harness::item(w, "popup_adddigital")->isVisible() ? 'A' : '-';
        seen += Harness::item(w, "popup_deldigital")->isVisible() ? 'D' : '-';
        seen += Harness::item(w, "popup_delallch")->isVisible() ? 'X' : '-';
        QCOMPARE(seen, shown);
    }

    void activation_captions_follow_the_language() {
        Harness h;
        h.load(small_ad_receiver());
        h.ui().cmd_spr->click();
        h.ui().views->lst_asatmousedown(true);
        QCOMPARE(Harness::item(*h.w, "popup_addanalog")->text(), QString("analog aktivieren"));
        QCOMPARE(Harness::item(*h.w, "popup_deldigital")->text(), QString("digital deaktivieren"));
        QCOMPARE(Harness::item(*h.w, "popup_delallch")->text(), QString("delete all channels"));
    }

    void activation_changes_the_orders() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        EditTables& t = w.model.rx.tables;
        // All view: add analog for slot 5; the rows stay, the orders change.
        w.lst_asat->setCurrentRow(5);
        w.lists->lst_asatClick();
        Harness::item(w, "popup_addanalog")->trigger();
        QCOMPARE(byte_at(t.a_satdisp, 4), 5u);
        QCOMPARE(byte_at(t.a_satinfo[5], a_satinfo_field::band_control), 0xD0u);
        QCOMPARE(byte_at(t.a_satinfo2[5], a_satinfo2_field::switching), 0xD0u);
        Harness::item(w, "popup_adddigital")->trigger();
        QCOMPARE(byte_at(t.d_satdisp, 4), 5u);
        QCOMPARE(w.lst_asat->count(), 50);

        // Digital view: deleting the last row selects the new last one.
        w.cmd_digitalsat->click();
        QCOMPARE(w.lst_asat->count(), 5);
        w.lst_asat->setCurrentRow(4);
        w.lists->lst_asatClick();
        Harness::item(w, "popup_deldigital")->trigger();
        QCOMPARE(w.lst_asat->count(), 4);
        QCOMPARE(w.frm_sat->title(), QString("4 digital Sats"));
        QCOMPARE(w.lst_asat->currentRow(), 3);
        QCOMPARE(w.model.state.current_sat, 3);
        // A middle row: the row at the same place is selected next.
        w.lst_asat->setCurrentRow(1);
        w.lists->lst_asatClick();
        Harness::item(w, "popup_deldigital")->trigger();
        QCOMPARE(Harness::rows(w.lst_asat), (QStringList{"1 Astra", "2 Sirius", "3 Thor"}));
        QCOMPARE(w.model.state.current_sat, 2);
        while (w.lst_asat->count() > 0)
            Harness::item(w, "popup_deldigital")->trigger();
        QCOMPARE(w.lst_asat->currentRow(), -1);
        QCOMPARE(w.frm_sat->title(), QString("0 digital Sats"));
        QCOMPARE(w.lst_dtv->count() + w.lst_dtr->count(), 0);
        QVERIFY(w.txt_satdata->text().isEmpty());
        QCOMPARE(byte_at(t.d_satdisp, 0), 0xFFu);
    }

    void analog_lists() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        QCOMPARE(Harness::rows(w.lst_ach), (QStringList{"1 Vert", "2 Hor"}));
        QCOMPARE(Harness::rows(w.lst_achr), QStringList{"1 Radio"});
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 2"));
        QCOMPARE(w.frm_achr->title(), QString("radio ch: 1"));
        QCOMPARE(w.lst_ach->currentRow(), 0);
        QCOMPARE(Harness::lines(w.lbl_ach_data).mid(0, 3),
                 (QStringList{"Vert", "frequ = 1100.5", "Pol: vert"}));
        Harness::click_row(w.lst_achr, 0);
        QCOMPARE(w.model.state.current_analog_list, 1);
        QCOMPARE(Harness::lines(w.lbl_ach_data).value(0), QString("Radio"));

        // Radio channels only: both lists shown, nothing selected, the panel empty.
        Harness::click_row(w.lst_asat, 1);
        QCOMPARE(w.lst_ach->count(), 0);
        QCOMPARE(w.lst_achr->count(), 2);
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 0"));
        QVERIFY(Harness::selected(w.lst_achr).isEmpty());
        QVERIFY(!w.lbl_ach_data->isEnabled());
        QVERIFY(w.lbl_ach_data->text().isEmpty());
    }

    void transponder_and_channel_selection_rules() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.form.show();
        w.cmd_digitalsat->click();
        QCOMPARE(Harness::rows(w.lst_dtr),
                 (QStringList{"11700 H", "11699 H", "6000 H", "5999 H", "10714 V", "10715 V"}));
        QCOMPARE(w.frm_dch_tv->title(), QString("5 TV channels"));
        QCOMPARE(w.frm_dch_radio->title(), QString("2 Radio channels"));
        // The first TV channel is selected with its transponder.
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
        QCOMPARE(w.lst_dtr->currentRow(), 0);
        QVERIFY(w.lbl_dch_data->isEnabled());
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(0), QString("Alpha"));

        // A transponder selects every channel on it, in both lists.
        Harness::click_row(w.lst_dtr, 0);
        QCOMPARE(Harness::selected(w.lst_dtv), (QList<int>{0, 4}));
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{0});
        const QStringList panel = Harness::lines(w.lbl_dtr_data);
        QCOMPARE(panel.value(0), QString("Transponder 1"));
        QCOMPARE(panel.mid(panel.size() - 2), (QStringList{"2 TV channels", "1 Radio channels"}));
        QVERIFY(!w.lbl_dch_data->isEnabled());
        QVERIFY(w.lbl_dch_data->text().isEmpty());

        // A radio channel afterwards deselects the TV list and shows its transponder.
        Harness::click_row(w.lst_dra, 1);
        QVERIFY(Harness::selected(w.lst_dtv).isEmpty());
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{1});
        QCOMPARE(w.lst_dtr->currentRow(), 4);
        QCOMPARE(Harness::lines(w.lbl_dtr_data).value(0), QString("Transponder 5"));
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(0), QString("Radio B"));
        QCOMPARE(w.model.state.current_digital_list, 2);

        // Two TV channels: the panel is cleared, the transponder stays.
        Harness::click_row(w.lst_dtv, 3);
        QCOMPARE(w.lst_dtr->currentRow(), 3);
        Harness::click_row(w.lst_dtv, 1, Qt::ControlModifier);
        QCOMPARE(Harness::selected(w.lst_dtv), (QList<int>{1, 3}));
        QVERIFY(w.lbl_dch_data->text().isEmpty());
        QCOMPARE(w.lst_dtr->currentRow(), 3);
        QCOMPARE(w.model.state.current_digital_list, 1);

        // A press below the last row leaves the selection and the panels alone.
        QTest::mouseClick(w.lst_dtv->viewport(), Qt::LeftButton, {},
                          QPoint(30, w.lst_dtv->viewport()->height() - 3));
        QCOMPARE(Harness::selected(w.lst_dtv), (QList<int>{1, 3}));
        // A press on a row released below the last one still chooses that row.
        const QPoint on_row = w.lst_dtr->visualItemRect(w.lst_dtr->item(2)).center();
        const QPoint below(on_row.x(), w.lst_dtr->viewport()->height() - 3);
        QTest::mousePress(w.lst_dtr->viewport(), Qt::LeftButton, {}, on_row);
        QTest::mouseMove(w.lst_dtr->viewport(), below);
        QTest::mouseRelease(w.lst_dtr->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(Harness::lines(w.lbl_dtr_data).value(0), QString("Transponder 3"));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{2});
        // Ctrl on the selected transponder leaves none selected: nothing else changes.
        Harness::click_row(w.lst_dtv, 0);
        Harness::click_row(w.lst_dtr, 0, Qt::ControlModifier);
        QVERIFY(Harness::selected(w.lst_dtr).isEmpty());
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
        QVERIFY(w.lbl_dch_data->isEnabled());

        // A satellite with nothing digital.
        Harness::click_row(w.lst_asat, 2);
        QCOMPARE(w.lst_dtr->count() + w.lst_dtv->count() + w.lst_dra->count(), 0);
        QCOMPARE(w.frm_dch_tv->title(), QString("0 TV channels"));
        QCOMPARE(w.frm_dch_radio->title(), QString("0 Radio channels"));
        QVERIFY(!w.lbl_dtr_data->isEnabled() && !w.lbl_dch_data->isEnabled());
    }

    void panels_show_nothing_of_an_earlier_selection() {
        Receiver rx = small_ad_receiver();
        // "Gamma" names a transponder that slot 0 does not have.
        put_word(rx.tables.d_ch[0][2], digital_channel::tp_index, 40);
        QVERIFY(!rebuild(rx, 3));
        Harness h;
        h.load(rx);
        TestWindow w = h.ui();
        w.form.show();
        w.cmd_digitalsat->click();
        QCOMPARE(Harness::lines(w.lbl_dtr_data).value(0), QString("Transponder 1"));

        Harness::click_row(w.lst_dtv, 2);
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(0), QString("Gamma"));
        QVERIFY(Harness::selected(w.lst_dtr).isEmpty());
        QVERIFY(w.lbl_dtr_data->text().isEmpty() && !w.lbl_dtr_data->isEnabled());
        Harness::click_row(w.lst_dtv, 3); // a channel on a real transponder again
        QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{3});
        QVERIFY(w.lbl_dtr_data->isEnabled());

        // A satellite without TV channels selects none: the channel panel is empty.
        Harness::click_row(w.lst_asat, 2);
        QVERIFY(w.lbl_dch_data->text().isEmpty() && !w.lbl_dch_data->isEnabled());
    }

    void context_menu_keeps_the_selection() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_asat, 1);
        // The menu runs its own loop; read it and close it from inside.
        const auto right_click_row = [&](int row) {
            const QPoint point = row < w.lst_asat->count()
                                     ? w.lst_asat->visualItemRect(w.lst_asat->item(row)).center()
                                     : QPoint(20, 5);
            const auto items = menu_opened_by(
                [&] {
                    QTest::mouseClick(w.form.windowHandle(), Qt::RightButton, {},
                                      w.lst_asat->viewport()->mapTo(&w.form, point));
                },
                [](QAction* item) {
                    return item->isVisible() ? std::optional(item->text()) : std::nullopt;
                });
            return items ? *items : QStringList{"(closed)"};
        };
        QCOMPARE(right_click_row(3), (QStringList{"del digital", "delete all channels"}));
        QCOMPARE(w.lst_asat->currentRow(), 1);
        QCOMPARE(w.model.state.current_sat, 1);

        w.model.rx.tables.d_satdisp = Bytes(50, '\xFF');
        w.cmd_digitalsat->click();
        QCOMPARE(right_click_row(0), QStringList{"(closed)"}); // no row selected: no menu
    }

    void dec_and_hex() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(1), QString("S ID: 6699"));
        w.cmd_hex->click();
        QVERIFY(w.cmd_hex->isChecked() && !w.cmd_dec->isChecked());
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(1), QString("S ID: 1A2B"));
        Harness::click_row(w.lst_asat, 0); // the base stays for the next selection
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(1), QString("S ID: 1A2B"));
        w.cmd_dec->click();
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(1), QString("S ID: 6699"));
    }

    void ci_selection_is_remembered_in_the_satellite() {
        Harness h;
        const Receiver demo = demo_receiver(DemoVariant::ci);
        h.load(demo);
        TestWindow w = h.ui();
        w.form.show();
        const int slot = w.model.state.current_sat;
        QVERIFY(w.lst_dra->count() >= 2 && w.lst_dtv->count() >= 3);
        const Bytes& info = w.model.rx.tables.a_satinfo2[slot];
        const unsigned other_bits =
            byte_at(demo.tables.a_satinfo2[slot], a_satinfo2_field::switching) & ~0x08u;
        Harness::click_row(w.lst_dra, 1);
        QCOMPARE(rec_word(info, a_satinfo2_field::last_channel), 1u);
        QCOMPARE(byte_at(info, a_satinfo2_field::switching), other_bits | 0x08u);
        Harness::click_row(w.lst_dtv, 2);
        QCOMPARE(rec_word(info, a_satinfo2_field::last_channel), 2u);
        QCOMPARE(rec_word(info, a_satinfo2_field::last_tv_channel), 2u);
        QCOMPARE(byte_at(info, a_satinfo2_field::switching), other_bits);
    }

    void satellite_row_colours() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.form.show();
        EditTables& t = w.model.rx.tables;
        del_digital(t, 1);
        del_analog(t, 2);
        w.lst_asat->setCurrentRow(6);
        const Colours& c = w.model.state.colours;
        const QColor base = w.lst_asat->palette().color(QPalette::Base);
        QCOMPARE(right_end(w.lst_asat, 0), colour_of(c.col_bot));
        QCOMPARE(right_end(w.lst_asat, 1), colour_of(c.col_ana));
        QCOMPARE(right_end(w.lst_asat, 2), colour_of(c.col_dig));
        QCOMPARE(right_end(w.lst_asat, 4), base);
        QCOMPARE(right_end(w.lst_asat, 6),
                 w.lst_asat->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(colour_of(c.col_bot), QColor(255, 255, 200));
        // The analog view lists plain rows.
        w.cmd_analogsat->click();
        w.lst_asat->setCurrentRow(2);
        QCOMPARE(right_end(w.lst_asat, 0), base);

        // A CI image never shows the analog colours, whatever its analog order holds.
        Harness ci;
        ci.load(demo_receiver(DemoVariant::ci));
        ci.w->show();
        ci.ui().cmd_allsat->click();
        EditTables& ct = ci.ui().model.rx.tables;
        for (int s = 0; s < 50; ++s)
            ct.a_satdisp[s] = static_cast<char>(s);
        ci.ui().lst_asat->setCurrentRow(49);
        for (int row = 0; row < 40; ++row) {
            ci.ui().lst_asat->scrollToItem(ci.ui().lst_asat->item(row));
            const QColor seen = right_end(ci.ui().lst_asat, row);
            const QColor expected = in_order(ct.d_satdisp, row) ? colour_of(c.col_dig) : base;
            QCOMPARE(seen, expected);
        }
    }

    void channel_row_colours() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.form.show();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 4);
        const Colours& c = w.model.state.colours;
        const QColor base = w.lst_dtv->palette().color(QPalette::Base);
        const QColor highlight = w.lst_dtv->palette().color(QPalette::Active, QPalette::Highlight);
        struct Case {
            RecordList* list;
            int row;
            std::uint32_t cell;
            QColor name;
        };
        const Case cases[] = {
            {w.lst_dtv, 0, c.col_horhigh, base}, // 11700 MHz belongs to the high band
            {w.lst_dtv, 1, c.col_horlow, colour_of(c.col_scr)}, // just below, scrambled
            {w.lst_dtv, 2, c.col_horlow, base},                 // 6000 MHz
            {w.lst_dtv, 3, c.col_chor, base},                   // just below 6000 MHz
            {w.lst_dtv, 4, c.col_horhigh, highlight}, // selected: the cell keeps its colour
            {w.lst_dra, 1, c.col_vertlow, base},
        };
        for (const Case& k : cases) {
            QCOMPARE(pixel(k.list, k.row, ChannelRowDelegate::number_cell_width - 2),
                     colour_of(k.cell));
            QCOMPARE(right_end(k.list, k.row), k.name);
        }
        // A changed setting shows at the next drawing.
        w.model.state.colours.col_scr = 0x8080FF;
        QCOMPARE(right_end(w.lst_dtv, 1), QColor(255, 128, 128));
        // Selected, the scrambled channel's name takes the selection colour; its cell stays.
        Harness::click_row(w.lst_dtv, 1, Qt::ControlModifier);
        QCOMPARE(right_end(w.lst_dtv, 1), highlight);
        QCOMPARE(pixel(w.lst_dtv, 1, ChannelRowDelegate::number_cell_width - 2),
                 colour_of(c.col_horlow));

        w.cmd_analogsat->click();
        Harness::click_row(w.lst_achr, 0);
        QCOMPARE(pixel(w.lst_ach, 0, 18), colour_of(c.col_cvert));  // vertical, 1100.5 MHz
        QCOMPARE(pixel(w.lst_ach, 1, 18), colour_of(c.col_horlow)); // horizontal, 8000 MHz
        QCOMPARE(right_end(w.lst_ach, 1), base);
        // Radio rows come from the radio list, also where the TV list has none.
        Harness::click_row(w.lst_asat, 1);
        QCOMPARE(w.lst_ach->count(), 0);
        QCOMPARE(pixel(w.lst_achr, 1, 18), colour_of(c.col_cvert));
    }
};

QTEST_MAIN(ListsTest)
#include "lists_test.moc"
