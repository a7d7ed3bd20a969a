// Editing the channel and transponder lists of the main window: the menus'
// captions and enabled items, the keys, drag and drop through the drop
// handlers, the scroll position, select all scrambled, find duplicates,
// refusals at the limits, transponders, delete all channels, and a save.

#include "window_harness.h"

#include "image/codecs.h"
#include "model/view_rules.h"
#include "ui/lists/analog_editing.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/digital_editing.h"
#include "ui/lists/satellite_views.h"
#include "ui/lists/transponder_editing.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

/// The control character a console or an old toolkit sends for Ctrl+C / Ctrl+D.
void send_control_character(RecordList* list, char c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(list, &press);
}

std::string clipboard_name(const AnalogClipboard& clipboard) {
    return get_string(clipboard.record, analog_channel::name);
}

/// A list's top row.
int top_row(const RecordList* list) {
    return list->indexAt(QPoint(2, 2)).row();
}

/// Selects `rows` of a digital list as Ctrl clicks would, then runs its selection.
void select_digital(const TestWindow& w, RecordList* list, std::initializer_list<int> rows) {
    list->clearSelection();
    bool first = true;
    for (int row : rows) {
        list->setCurrentRow(row, first ? QItemSelectionModel::ClearAndSelect
                                       : QItemSelectionModel::Select);
        first = false;
    }
    if (list == w.lst_dtv)
        w.lists->lst_dtvClick();
    else
        w.lists->lst_draClick();
}

QString enabled_items(const QMenu* menu) {
    QString seen;
    for (const QAction* item : menu->actions())
        if (!item->isSeparator()) seen += item->isEnabled() ? '+' : '-';
    return seen;
}

QStringList captions_of(const QMenu* menu) {
    QStringList out;
    for (const QAction* item : menu->actions())
        out << (item->isSeparator() ? QString("-") : item->text());
    return out;
}

/// Slot 0 with `tv` TV and `radio` radio channels and `transponders`
/// transponders, channel k on transponder k % transponders; shown in the digital view.
void fill_long_lists(const TestWindow& w, int tv, int radio, int transponders) {
    EditTables& t = w.model.rx.tables;
    for (int k = 0; k < transponders; ++k)
        t.d_tp[0][k] = transponder_record(10700000 + 1000u * k, 0, k % 2);
    t.set_tp_count(0, transponders);
    for (int k = 0; k < tv; ++k)
        t.d_ch[0][k] = digital_record("TV " + std::to_string(k), k % transponders);
    for (int k = 0; k < radio; ++k)
        t.d_ch[0][capacity::radio_offset + k] =
            digital_record("Radio " + std::to_string(k), k % transponders);
    t.set_tv_count(0, tv);
    t.set_radio_count(0, radio);
    w.cmd_digitalsat->click();
    w.lst_asat->setCurrentRow(0);
    w.lists->lst_asatClick();
}

/// Rows as the lists would show them, built from decoded tables.
QStringList digital_rows_of(const EditTables& t, int slot, bool radio) {
    QStringList out;
    const int n = radio ? t.radio_count(slot) : t.tv_count(slot);
    for (int k = 0; k < n; ++k)
        out << q(
            digital_channel_row_text(k, t.d_ch[slot][(radio ? capacity::radio_offset : 0) + k]));
    return out;
}

} // namespace

class ListEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void analog_menu_follows_selection_clipboard_and_language() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        AnalogEditing& a = *w.analog_editing;
        // Order of the items: cut, copy, paste, duplicate.
        a.lst_achMouseDown(analog_tv, Qt::RightButton);
        QCOMPARE(enabled_items(Harness::menu(w, "PopupMenu2")), QString("++-+"));
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu2")),
                 (QStringList{"cut [Del]", "copy [Ctrl c]", "paste [Ins.]", "duplicate [Ctrl d]"}));
        Harness::item(w, "popup_acopy")->trigger();
        QVERIFY(w.model.state.analog_clipboard.filled);
        a.lst_achMouseDown(analog_tv, Qt::RightButton);
        QCOMPARE(enabled_items(Harness::menu(w, "PopupMenu2")), QString("++++"));

        // No selected row in the radio list: only paste.
        a.lst_achMouseDown(analog_radio, Qt::RightButton);
        QCOMPARE(w.model.state.current_analog_list, analog_radio);
        QCOMPARE(enabled_items(Harness::menu(w, "PopupMenu2")), QString("--+-"));

        // A left press also makes the list current; the captions follow the language.
        a.lst_achMouseDown(analog_tv, Qt::LeftButton);
        QCOMPARE(w.model.state.current_analog_list, analog_tv);
        w.cmd_spr->click();
        QCOMPARE(Harness::item(w, "popup_acut")->text(),
                 QString("cut [Del]")); // set only on the next press
        a.lst_achMouseDown(analog_tv, Qt::RightButton);
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu2")),
                 (QStringList{"ausschneiden [Entf.]", "kopieren [Strg c]", "einfügen [Einfg]",
                              "duplizieren [Strg d]"}));
    }

    void digital_menu_follows_selection_and_clipboard_data() {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QString>("enabled"); // cut copy paste duplicate scrambled duplicates
        QTest::newRow("none, empty") << QList<int>{} << false << "----++";
        QTest::newRow("none, filled") << QList<int>{} << true << "--+-++";
        QTest::newRow("one, empty") << QList<int>{2} << false << "++-+++";
        QTest::newRow("one, filled") << QList<int>{2} << true << "++++++";
        QTest::newRow("two, filled") << QList<int>{1, 3} << true << "++--++";
    }
    void digital_menu_follows_selection_and_clipboard() {
        QFETCH(QList<int>, selection);
        QFETCH(bool, clipboard);
        QFETCH(QString, enabled);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        if (clipboard)
            w.model.state.digital_clipboard.entries.push_back({Bytes(40, '\0'), Bytes(12, '\0')});
        // The clicks that leave the selection: a Ctrl click takes back the row
        // the view selected.
        Harness::click_row(w.lst_dtv, 0, Qt::ControlModifier);
        for (int row : selection)
            Harness::click_row(w.lst_dtv, row, Qt::ControlModifier);
        QCOMPARE(Harness::selected(w.lst_dtv), selection);
        w.model.state.current_digital_list = 2;
        w.digital_editing->lst_dtvMouseDown(Qt::RightButton);
        QCOMPARE(w.model.state.current_digital_list, 1);
        QCOMPARE(enabled_items(Harness::menu(w, "PopupMenu3")), enabled);
    }

    void digital_and_transponder_menu_captions() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        w.digital_editing->lst_draMouseDown(Qt::RightButton);
        QCOMPARE(w.model.state.current_digital_list, 2);
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu3")),
                 (QStringList{"cut [Del]", "copy [Ctrl c]", "paste [Ins.]", "duplicate [Ctrl d]",
                              "-", "select all scrambled", "find duplicates"}));
        w.transponder_editing->lst_dtrMouseDown(Qt::RightButton);
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu4")), (QStringList{"new", "del"}));
        w.cmd_spr->click();
        w.digital_editing->lst_draMouseDown(Qt::RightButton);
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu3")),
                 (QStringList{"ausschneiden [Entf.]", "kopieren [Strg c]", "einfügen [Einfg]",
                              "duplizieren [Strg d]", "-", "alle verschl. Programme selektieren",
                              "Duplikate suchen"}));
        w.transponder_editing->lst_dtrMouseDown(Qt::RightButton);
        QCOMPARE(captions_of(Harness::menu(w, "PopupMenu4")), (QStringList{"Neu", "Löschen"}));
    }

    void a_real_right_click_opens_the_prepared_menu() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        w.cmd_spr->click();
        const QPoint row = w.lst_dra->visualItemRect(w.lst_dra->item(1)).center();
        const auto seen = menu_opened_by(
            [&] {
                QTest::mouseClick(w.form.windowHandle(), Qt::RightButton, {},
                                  w.lst_dra->viewport()->mapTo(&w.form, row));
            },
            [](QAction* item) -> std::optional<QString> {
                if (item->isSeparator()) return std::nullopt;
                return item->text() + (item->isEnabled() ? "" : " (off)");
            });
        QVERIFY2(seen, "no menu opened");
        // No radio row is selected, the clipboard is empty.
        QCOMPARE(*seen, (QStringList{"ausschneiden [Entf.] (off)", "kopieren [Strg c] (off)",
                                     "einfügen [Einfg] (off)", "duplizieren [Strg d] (off)",
                                     "alle verschl. Programme selektieren", "Duplikate suchen"}));
        QCOMPARE(w.model.state.current_digital_list, 2);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0}); // a right click selects nothing
    }

    void a_menu_opened_from_the_keyboard_is_prepared_too() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        w.cmd_digitalsat->click();
        w.cmd_spr->click();
        Harness::click_row(w.lst_dtr, 5); // used by no channel
        const auto seen = menu_opened_by(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                        w.lst_dtr->mapToGlobal(QPoint(10, 10)));
                QApplication::sendEvent(w.lst_dtr, &event);
            },
            [](QAction* item) -> std::optional<QString> {
                return item->text() + (item->isEnabled() ? "" : " (off)");
            });
        QVERIFY2(seen, "no menu opened");
        QCOMPARE(*seen, (QStringList{"Neu", "Löschen"}));
    }

    void analog_keys() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        const AnalogClipboard& clipboard = w.model.state.analog_clipboard;

        QTest::keyClick(w.lst_ach, Qt::Key_Delete);
        QCOMPARE(Harness::rows(w.lst_ach), QStringList{"1 Hor"});
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 1"));
        QCOMPARE(Harness::selected(w.lst_ach), QList<int>{0});
        QCOMPARE(Harness::lines(w.lbl_ach_data).value(0), QString("Hor"));
        QCOMPARE(clipboard_name(clipboard), std::string("Vert"));

        // Ins on the radio list, whose row is selected: the channel goes before it.
        Harness::click_row(w.lst_achr, 0);
        QTest::keyClick(w.lst_achr, Qt::Key_Insert);
        QCOMPARE(Harness::rows(w.lst_achr), (QStringList{"1 Vert", "2 Radio"}));
        QCOMPARE(w.frm_achr->title(), QString("Radio ch: 2"));
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 1"));
        QCOMPARE(Harness::selected(w.lst_achr), QList<int>{0});
        QCOMPARE(w.model.state.current_analog_list, analog_radio);
        QVERIFY(w.lbl_ach_data->isEnabled());
        QCOMPARE(Harness::lines(w.lbl_ach_data).value(0), QString("Vert"));

        // Ctrl+D as a key with Control and as the character 4 alone.
        Harness::click_row(w.lst_achr, 1);
        QTest::keyClick(w.lst_achr, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Harness::rows(w.lst_achr), (QStringList{"1 Vert", "2 Radio", "3 Radio"}));
        QCOMPARE(Harness::selected(w.lst_achr), QList<int>{1});
        QCOMPARE(w.frm_achr->title(), QString("Radio ch: 3"));
        send_control_character(w.lst_achr, 4);
        QCOMPARE(w.lst_achr->count(), 4);

        // Ctrl+C copies and changes no list; the character 3 does the same.
        QTest::keyClick(w.lst_ach, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard_name(clipboard), std::string("Hor"));
        Harness::click_row(w.lst_achr, 0);
        send_control_character(w.lst_achr, 3);
        QCOMPARE(clipboard_name(clipboard), std::string("Vert"));
        QCOMPARE(w.lst_ach->count() + w.lst_achr->count(), 5);

        // Cutting the only channel empties the list and the panel.
        QTest::keyClick(w.lst_ach, Qt::Key_Delete);
        QCOMPARE(w.lst_ach->count(), 0);
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 0"));
        QVERIFY(w.lbl_ach_data->text().isEmpty() && !w.lbl_ach_data->isEnabled());
        // Del and Ctrl+D on a list without a selected row do nothing.
        QTest::keyClick(w.lst_ach, Qt::Key_Delete);
        send_control_character(w.lst_ach, 4);
        QCOMPARE(clipboard_name(clipboard), std::string("Hor"));
        // Ins on an empty list inserts row 1; in German the captions follow.
        w.cmd_spr->click();
        QTest::keyClick(w.lst_ach, Qt::Key_Insert);
        QCOMPARE(Harness::rows(w.lst_ach), QStringList{"1 Hor"});
        QCOMPARE(w.frm_ach->title(), QString("TV Kanäle: 1"));
        Harness::click_row(w.lst_achr, 3);
        QTest::keyClick(w.lst_achr, Qt::Key_Delete);
        QCOMPARE(w.frm_achr->title(), QString("Radio Kanäle: 3"));
        QCOMPARE(Harness::selected(w.lst_achr), QList<int>{2}); // the new last row
    }

    void analog_paste_moves_a_channel_to_another_satellite_and_image() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        Harness::item(w, "popup_acut")->trigger(); // "Vert", TV row 1 of slot 0
        Harness::click_row(w.lst_asat, 1);
        // Slot 1 has radio channels only and nothing selected: the paste goes to the top.
        w.analog_editing->lst_achMouseDown(analog_radio, Qt::RightButton);
        QVERIFY(Harness::item(w, "popup_apaste")->isEnabled());
        Harness::item(w, "popup_apaste")->trigger();
        QCOMPARE(Harness::rows(w.lst_achr), (QStringList{"1 Vert", "2 R one", "3 R two"}));
        QCOMPARE(Harness::selected(w.lst_achr), QList<int>{0});
        QCOMPARE(w.model.rx.tables.a_chnumber[analog_radio][1], 3);

        h.load(small_ad_receiver(), "other.bin");
        w.cmd_analogsat->click();
        QVERIFY(w.model.state.analog_clipboard.filled);
        w.analog_editing->lst_achMouseDown(analog_tv, Qt::RightButton);
        Harness::item(w, "popup_apaste")->trigger();
        QCOMPARE(Harness::rows(w.lst_ach), (QStringList{"1 Vert", "2 Vert", "3 Hor"}));
    }

    void analog_drag_and_drop_data() {
        QTest::addColumn<int>("from_list");
        QTest::addColumn<int>("from_row");
        QTest::addColumn<int>("to_list");
        QTest::addColumn<int>("drop_row");
        QTest::addColumn<QStringList>("tv");
        QTest::addColumn<QStringList>("radio");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("captions");
        // TV: A B C; radio: X Y.
        QTest::newRow("TV 2 onto radio 1")
            << 0 << 1 << 1 << 0 << QStringList{"1 A", "2 C"} << QStringList{"1 B", "2 X", "3 Y"}
            << 0 << "TV ch: 2|Radio ch: 3";
        QTest::newRow("TV 1 onto TV 3") << 0 << 0 << 0 << 2 << QStringList{"1 B", "2 A", "3 C"}
                                        << QStringList{"1 X", "2 Y"} << 1 << "TV ch: 3|radio ch: 2";
        QTest::newRow("TV 3 onto TV 1") << 0 << 2 << 0 << 0 << QStringList{"1 C", "2 A", "3 B"}
                                        << QStringList{"1 X", "2 Y"} << 0 << "TV ch: 3|radio ch: 2";
        QTest::newRow("TV 1 below the last TV row")
            << 0 << 0 << 0 << -1 << QStringList{"1 B", "2 C", "3 A"} << QStringList{"1 X", "2 Y"}
            << 2 << "TV ch: 3|radio ch: 2";
        QTest::newRow("radio 1 below the last TV row")
            << 1 << 0 << 0 << -1 << QStringList{"1 A", "2 B", "3 C", "4 X"} << QStringList{"1 Y"}
            << 3 << "TV ch: 4|Radio ch: 1";
    }
    void analog_drag_and_drop() {
        QFETCH(int, from_list);
        QFETCH(int, from_row);
        QFETCH(int, to_list);
        QFETCH(int, drop_row);
        QFETCH(QStringList, tv);
        QFETCH(QStringList, radio);
        QFETCH(int, selected);
        QFETCH(QString, captions);
        Receiver rx = small_ad_receiver();
        EditTables& t = rx.tables;
        const char* tv_names[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k)
            t.a_ch[analog_tv][0][k] = analog_record(tv_names[k], 4400 + k);
        t.a_ch[analog_radio][0][0] = analog_record("X", 4500);
        t.a_ch[analog_radio][0][1] = analog_record("Y", 4501);
        t.a_chnumber[analog_tv][0] = 3;
        t.a_chnumber[analog_radio][0] = 2;
        QVERIFY(!rebuild(rx, 3));
        Harness h;
        h.load(rx);
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        RecordList* source = from_list == 0 ? w.lst_ach : w.lst_achr;
        RecordList* target = to_list == 0 ? w.lst_ach : w.lst_achr;
        source->setCurrentRow(from_row);
        QVERIFY(w.analog_editing->drag_allowed(from_list));
        QVERIFY(target->drop_accepted(source));
        target->dropped(source, drop_row);
        QCOMPARE(Harness::rows(w.lst_ach), tv);
        QCOMPARE(Harness::rows(w.lst_achr), radio);
        QCOMPARE(Harness::selected(target), QList<int>{selected});
        QCOMPARE(w.model.state.current_analog_list, to_list);
        QCOMPARE(Harness::lines(w.lbl_ach_data).value(0),
                 target->item(selected)->text().section(' ', 1));
        QCOMPARE(w.frm_ach->title() + "|" + w.frm_achr->title(), captions);
        // Only the analog lists' own rows are dropped here.
        QVERIFY(!target->drop_accepted(w.lst_dtv));
        target->dropped(w.lst_dtv, 0);
        QCOMPARE(Harness::rows(w.lst_ach), tv);
    }

    void digital_cut_copy_paste_duplicate_by_menu() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.form.show();
        w.cmd_digitalsat->click();
        EditTables& t = w.model.rx.tables;
        DigitalEditing& d = *w.digital_editing;

        // Cut rows 2 and 4 of 5: rows 1, 3, 5 stay and row 2 is selected.
        select_digital(w, w.lst_dtv, {1, 3});
        d.lst_dtvMouseDown(Qt::RightButton);
        Harness::item(w, "popup_dcut")->trigger();
        QCOMPARE(Harness::rows(w.lst_dtv), (QStringList{"1 Alpha", "2 Gamma", "3 Epsilon"}));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{1});
        QCOMPARE(w.frm_dch_tv->title(), QString("3 TV channels"));
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(0), QString("Gamma"));
        QCOMPARE(w.lst_dtr->currentRow(), 2); // Gamma's transponder
        QCOMPARE(w.model.state.digital_clipboard.entries.size(), std::size_t(2));

        // Paste on satellite 3, which has neither transponder: both are appended.
        Harness::click_row(w.lst_asat, 3);
        QCOMPARE(Harness::rows(w.lst_dtr), QStringList{"12000 H"});
        d.lst_dtvMouseDown(Qt::RightButton);
        QVERIFY(Harness::item(w, "popup_dpaste")->isEnabled());
        Harness::item(w, "popup_dpaste")->trigger();
        QCOMPARE(Harness::rows(w.lst_dtv), (QStringList{"1 Beta", "2 Delta", "3 Only"}));
        QCOMPARE(Harness::rows(w.lst_dtr), (QStringList{"12000 H", "11699 H", "5999 H"}));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
        QCOMPARE(w.lst_dtr->currentRow(), 1);
        QCOMPARE(Harness::lines(w.lbl_dtr_data).value(0), QString("Transponder 2"));
        QCOMPARE(rec_word(t.d_ch[3][1], digital_channel::tp_index), 2u);
        QCOMPARE(byte_at(t.d_tp[3][2], transponder::sat_index), 3u);
        // Again, before row 3: the same transponders serve, none is added.
        select_digital(w, w.lst_dtv, {2});
        Harness::item(w, "popup_dpaste")->trigger();
        QCOMPARE(Harness::rows(w.lst_dtv),
                 (QStringList{"1 Beta", "2 Delta", "3 Beta", "4 Delta", "5 Only"}));
        QCOMPARE(w.lst_dtr->count(), 3);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{2});
        QCOMPARE(w.frm_dch_tv->title(), QString("5 TV channels"));

        // Duplicate selects the copy; its caption is English in both languages,
        // while cut and paste follow the language.
        w.cmd_spr->click();
        select_digital(w, w.lst_dtv, {2});
        d.lst_dtvMouseDown(Qt::RightButton);
        Harness::item(w, "popup_ddupl")->trigger();
        QCOMPARE(Harness::rows(w.lst_dtv).mid(2, 2), (QStringList{"3 Beta", "4 Beta"}));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{3});
        QCOMPARE(w.frm_dch_tv->title(), QString("6 TV channels"));
        Harness::item(w, "popup_dcopy")->trigger(); // the copy, row 4
        QCOMPARE(w.model.state.digital_clipboard.entries.size(), std::size_t(1));
        Harness::item(w, "popup_dpaste")->trigger();
        QCOMPARE(w.frm_dch_tv->title(), QString("7 TV Kanäle"));

        // Cutting every row empties the list and the channel panel.
        QTest::keyClick(w.lst_dtv, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Harness::selected(w.lst_dtv).size(), w.lst_dtv->count());
        Harness::item(w, "popup_dcut")->trigger();
        QCOMPARE(w.lst_dtv->count(), 0);
        QCOMPARE(w.frm_dch_tv->title(), QString("0 TV Kanäle"));
        QVERIFY(w.lbl_dch_data->text().isEmpty() && !w.lbl_dch_data->isEnabled());
        QCOMPARE(t.tv_count(3), 0);
        // Paste into the empty list.
        Harness::item(w, "popup_dpaste")->trigger();
        QCOMPARE(w.lst_dtv->count(), 7);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
    }

    void digital_keys() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        const DigitalClipboard& clipboard = w.model.state.digital_clipboard;

        // Ctrl+C copies both selected radio channels; Ins needs one selected row.
        select_digital(w, w.lst_dra, {0, 1});
        QTest::keyClick(w.lst_dra, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.entries.size(), std::size_t(2));
        QTest::keyClick(w.lst_dra, Qt::Key_Insert);
        QCOMPARE(w.lst_dra->count(), 2);
        select_digital(w, w.lst_dra, {1});
        QTest::keyClick(w.lst_dra, Qt::Key_Insert);
        QCOMPARE(Harness::rows(w.lst_dra),
                 (QStringList{"1 Radio A", "2 Radio A", "3 Radio B", "4 Radio B"}));
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{1});
        QCOMPARE(w.frm_dch_radio->title(), QString("4 Radio channels"));
        // The character 4 duplicates, the character 3 copies.
        send_control_character(w.lst_dra, 4);
        QCOMPARE(w.lst_dra->count(), 5);
        QCOMPARE(Harness::selected(w.lst_dra), QList<int>{2});
        send_control_character(w.lst_dra, 3);
        QCOMPARE(clipboard.entries.size(), std::size_t(1));
        // Ctrl+D with two rows selected does nothing.
        select_digital(w, w.lst_dtv, {0, 1});
        QTest::keyClick(w.lst_dtv, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.lst_dtv->count(), 5);
        // Del cuts the selected rows.
        QTest::keyClick(w.lst_dtv, Qt::Key_Delete);
        QCOMPARE(Harness::rows(w.lst_dtv), (QStringList{"1 Gamma", "2 Delta", "3 Epsilon"}));
        QCOMPARE(clipboard.entries.size(), std::size_t(2));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
        // Del with a current row but none selected: nothing, the clipboard stays.
        // A Ctrl click on the selected row leaves it current and unselected.
        Harness::click_row(w.lst_dtv, 0, Qt::ControlModifier);
        QVERIFY(Harness::selected(w.lst_dtv).isEmpty());
        QCOMPARE(w.lst_dtv->currentRow(), 0);
        QTest::keyClick(w.lst_dtv, Qt::Key_Delete);
        QCOMPARE(w.lst_dtv->count(), 3);
        QCOMPARE(clipboard.entries.size(), std::size_t(2));
    }

    void digital_drag_and_drop_data() {
        QTest::addColumn<bool>("from_radio");
        QTest::addColumn<int>("from_row");
        QTest::addColumn<bool>("to_radio");
        QTest::addColumn<int>("drop_row");
        QTest::addColumn<QString>("tv");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("selected");
        // TV: Alpha Beta Gamma Delta Epsilon; radio: Radio A, Radio B.
        QTest::newRow("TV 1 onto radio 2") << false << 0 << true << 1 << "Beta Gamma Delta Epsilon"
                                           << "Radio A|Alpha|Radio B" << 1;
        QTest::newRow("TV 1 below the last radio row")
            << false << 0 << true << -1 << "Beta Gamma Delta Epsilon"
            << "Radio A|Radio B|Alpha" << 2;
        QTest::newRow("TV 1 onto TV 3")
            << false << 0 << false << 2 << "Beta Alpha Gamma Delta Epsilon"
            << "Radio A|Radio B" << 1;
        QTest::newRow("TV 5 onto TV 2")
            << false << 4 << false << 1 << "Alpha Epsilon Beta Gamma Delta"
            << "Radio A|Radio B" << 1;
        QTest::newRow("radio 2 onto TV 1")
            << true << 1 << false << 0 << "Radio B Alpha Beta Gamma Delta Epsilon"
            << "Radio A" << 0;
    }
    void digital_drag_and_drop() {
        QFETCH(bool, from_radio);
        QFETCH(int, from_row);
        QFETCH(bool, to_radio);
        QFETCH(int, drop_row);
        QFETCH(QString, tv);
        QFETCH(QString, radio);
        QFETCH(int, selected);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        w.cmd_spr->click();
        RecordList* source = from_radio ? w.lst_dra : w.lst_dtv;
        RecordList* target = to_radio ? w.lst_dra : w.lst_dtv;
        select_digital(w, source, {from_row});
        QVERIFY(w.digital_editing->drag_allowed(from_radio));
        QVERIFY(target->drop_accepted(source));
        target->dropped(source, drop_row);
        const auto names = [](const RecordList* list) {
            QStringList out;
            for (const QString& row : Harness::rows(list))
                out << row.section(' ', 1);
            return out;
        };
        QCOMPARE(names(w.lst_dtv).join(' '), tv);
        QCOMPARE(names(w.lst_dra).join('|'), radio);
        QCOMPARE(Harness::selected(target), QList<int>{selected});
        QVERIFY(Harness::selected(source == target ? (to_radio ? w.lst_dtv : w.lst_dra) : source)
                    .isEmpty());
        QCOMPARE(w.model.state.current_digital_list, to_radio ? 2 : 1);
        // English in both languages after a drop.
        QCOMPARE(w.frm_dch_tv->title(), QString::number(w.lst_dtv->count()) + " TV channels");
        QCOMPARE(w.frm_dch_radio->title(), QString::number(w.lst_dra->count()) + " Radio channels");
        // The channel keeps its transponder.
        QCOMPARE(Harness::lines(w.lbl_dch_data).value(0),
                 target->item(selected)->text().section(' ', 1));
        QVERIFY(!target->drop_accepted(w.lst_ach) && !target->drop_accepted(w.lst_dtr));
        // Two rows selected: no drag.
        select_digital(w, w.lst_dtv, {0, 1});
        QVERIFY(!w.digital_editing->drag_allowed(false));
    }

    void digital_edits_keep_the_scroll_position() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        fill_long_lists(w, 590, 400, 255);
        RecordList* tv = w.lst_dtv;
        RecordList* radio = w.lst_dra;
        tv->scrollToItem(tv->item(300), QAbstractItemView::PositionAtTop);
        radio->scrollToItem(radio->item(100), QAbstractItemView::PositionAtTop);
        QCOMPARE(top_row(tv), 300);
        select_digital(w, tv, {305});
        QTest::keyClick(tv, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Harness::selected(tv), QList<int>{306});
        QCOMPARE(top_row(tv), 300);
        QTest::keyClick(tv, Qt::Key_Delete);
        QCOMPARE(tv->count(), 590);
        QCOMPARE(top_row(tv), 300);
        // A drag far down the radio list: both lists keep their top rows.
        select_digital(w, tv, {301});
        radio->dropped(tv, 350);
        QCOMPARE(radio->item(350)->text(), QString("351 TV 301"));
        QCOMPARE(top_row(tv), 300);
        QCOMPARE(top_row(radio), 100);
        QCOMPARE(Harness::selected(radio), QList<int>{350});
        // Paste keeps it too, and rebuilds the transponder list.
        select_digital(w, tv, {310});
        w.digital_editing->lst_dtvMouseDown(Qt::RightButton);
        Harness::item(w, "popup_dcopy")->trigger();
        Harness::item(w, "popup_dpaste")->trigger();
        QCOMPARE(top_row(tv), 300);
        QCOMPARE(w.lst_dtr->count(), 255);
        QVERIFY(h.prompts.messages.isEmpty());
    }

    void select_all_scrambled_data() {
        QTest::addColumn<QList<int>>("scrambled");
        QTest::newRow("two far down") << QList<int>{200, 201, 450};
        QTest::newRow("none") << QList<int>{};
    }
    void select_all_scrambled() {
        QFETCH(QList<int>, scrambled);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        QVERIFY(shown(w));
        fill_long_lists(w, 600, 0, 255);
        for (int row : scrambled)
            set_byte(w.model.rx.tables.d_ch[0][row], digital_channel::scrambled, 1);
        select_digital(w, w.lst_dtv, {3, 5});
        const QString panel = w.lbl_dtr_data->text();
        const int transponder = w.lst_dtr->currentRow();
        w.digital_editing->lst_dtvMouseDown(Qt::RightButton);
        Harness::item(w, "popup_dselscrambled")->trigger();
        QCOMPARE(Harness::selected(w.lst_dtv), scrambled);
        if (!scrambled.isEmpty()) QCOMPARE(top_row(w.lst_dtv), scrambled.first());
        QCOMPARE(w.lbl_dtr_data->text(), panel);
        QCOMPARE(w.lst_dtr->currentRow(), transponder);
    }

    void find_duplicates_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QList<int>>("selected");
        // Rows 0, 2, 4 are one group, rows 1 and 3 another; row 5 is alone.
        QTest::newRow("cancel on the first")
            << QList<bool>{false} << false << 1 << QList<int>{0, 2, 4};
        QTest::newRow("OK, cancel") << QList<bool>{true, false} << true << 2 << QList<int>{1, 3};
        QTest::newRow("OK to the end") << QList<bool>{true, true} << false << 2 << QList<int>{5};
    }
    void find_duplicates() {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, german);
        QFETCH(int, boxes);
        QFETCH(QList<int>, selected);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        EditTables& t = w.model.rx.tables;
        const unsigned tps[] = {1, 2, 1, 2, 1, 1};
        const unsigned videos[] = {100, 200, 100, 200, 100, 101};
        for (int k = 0; k < 6; ++k) {
            t.d_ch[0][k] = digital_record("Ch " + std::to_string(k), tps[k]);
            put_word(t.d_ch[0][k], digital_channel::video_pid, videos[k]);
            put_word(t.d_ch[0][k], digital_channel::audio_pid, 300);
        }
        put_word(t.d_ch[0][4], digital_channel::service_id, 77); // other fields do not count
        t.set_tv_count(0, 6);
        w.lists->lst_asatClick();
        if (german) w.cmd_spr->click();
        const Bytes before = t.d_ch[0][0].str() + t.d_ch[0][4].str();
        for (bool answer : answers)
            h.prompts.ok_cancel_answers << answer;
        w.digital_editing->lst_dtvMouseDown(Qt::RightButton);
        Harness::item(w, "popup_fdupl")->trigger();
        QCOMPARE(h.prompts.questions.size(), boxes);
        QCOMPARE(h.prompts.questions.first(),
                 QString(german ? "Duplikate gefunden. " : "Found duplicates."));
        QCOMPARE(h.prompts.captions.first(), QString(german ? "Duplikate" : "Duplicates"));
        QVERIFY(h.prompts.unexpected.isEmpty());
        QCOMPARE(Harness::selected(w.lst_dtv), selected);
        QCOMPARE(t.d_ch[0][0].str() + t.d_ch[0][4].str(), before);
        QCOMPARE(t.tv_count(0), 6);
    }

    void refusals_at_the_limits_change_nothing() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        fill_long_lists(w, 600, 1, 255);
        select_digital(w, w.lst_dtv, {10});
        QTest::keyClick(w.lst_dtv, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(h.prompts.messages.value(0),
                 QString("The list already holds 600 of at most 600 channels; nothing was "
                         "duplicated."));
        QCOMPARE(w.lst_dtv->count(), 600);
        QCOMPARE(w.lst_dtv->item(11)->text(), QString("12 TV 11"));
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{10});
        // A move into the full list, in German.
        w.cmd_spr->click();
        select_digital(w, w.lst_dra, {0});
        w.lst_dtv->dropped(w.lst_dra, 0);
        QCOMPARE(h.prompts.messages.value(1),
                 QString("Die Liste enthält bereits 600 von höchstens 600 Kanälen; es wurde "
                         "nichts verschoben."));
        QCOMPARE(w.lst_dra->count(), 1);
        QCOMPARE(w.model.rx.tables.tv_count(0), 600);
        // A new transponder beyond 255.
        Harness::item(w, "popup_dtr_new")->trigger();
        QCOMPARE(h.prompts.messages.size(), 3);
        QVERIFY(h.prompts.messages[2].startsWith("Der Satellit hat bereits 255 Transponder"));
        QCOMPARE(w.lst_dtr->count(), 255);
        QCOMPARE(w.model.rx.tables.tp_count(0), 255);

        // An analog paste into a list of 600.
        w.cmd_spr->click();
        w.cmd_analogsat->click();
        EditTables& t = w.model.rx.tables;
        for (int k = 0; k < 600; ++k)
            t.a_ch[analog_tv][0][k] = analog_record("A" + std::to_string(k), 4400);
        t.a_chnumber[analog_tv][0] = 600;
        w.lists->lst_asatClick();
        Harness::item(w, "popup_acopy")->trigger();
        QTest::keyClick(w.lst_ach, Qt::Key_Insert);
        QCOMPARE(h.prompts.messages.value(3),
                 QString("The list already holds 600 of at most 600 channels; nothing was "
                         "pasted."));
        QCOMPARE(w.lst_ach->count(), 600);
        QCOMPARE(w.frm_ach->title(), QString("TV ch: 600"));
    }

    void new_and_deleted_transponders() {
        Receiver rx = small_ad_receiver();
        // Nothing uses the fourth transponder (5999 H); Delta moves to the sixth.
        put_word(rx.tables.d_ch[0][3], digital_channel::tp_index, 5);
        QVERIFY(!rebuild(rx, 3));
        Harness h;
        h.load(rx);
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        EditTables& t = w.model.rx.tables;
        TransponderEditing& e = *w.transponder_editing;

        const auto deletable = [&](int row) {
            Harness::click_row(w.lst_dtr, row);
            e.lst_dtrMouseDown(Qt::RightButton);
            return Harness::item(w, "popup_dtr_del")->isEnabled() &&
                   Harness::item(w, "popup_dtr_new")->isEnabled();
        };
        QVERIFY(!deletable(2)); // Gamma uses it
        QVERIFY(deletable(3));
        // A Ctrl click leaves the row current and unselected.
        Harness::click_row(w.lst_dtr, 3, Qt::ControlModifier);
        QVERIFY(Harness::selected(w.lst_dtr).isEmpty());
        e.lst_dtrMouseDown(Qt::RightButton);
        QVERIFY(!Harness::item(w, "popup_dtr_del")->isEnabled());

        // New: a row "0 V" at the end, not selected; the panels stay.
        select_digital(w, w.lst_dtv, {2});
        const QString transponder_panel = w.lbl_dtr_data->text();
        const QString channel_panel = w.lbl_dch_data->text();
        Harness::item(w, "popup_dtr_new")->trigger();
        QCOMPARE(w.lbl_dtr_data->text(), transponder_panel);
        QCOMPARE(w.lbl_dch_data->text(), channel_panel);
        QCOMPARE(w.lst_dtr->count(), 7);
        QCOMPARE(w.lst_dtr->item(6)->text(), QString("0 V"));
        QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{2});
        QCOMPARE(t.tp_count(0), 7);
        // Even unused, the first transponder is never deleted.
        w.model.rx.tables.set_tv_count(0, 0);
        w.model.rx.tables.set_radio_count(0, 0);
        QVERIFY(!deletable(0));
        w.model.rx.tables.set_tv_count(0, 5);
        w.model.rx.tables.set_radio_count(0, 2);

        // Delete the fourth: the later references move down by one, the rows
        // show exact MHz; the selections the click on it left and the panels stay.
        QVERIFY(deletable(3));
        const QList<int> tv_selected = Harness::selected(w.lst_dtv);
        const QString deleted_panel = w.lbl_dtr_data->text();
        Harness::item(w, "popup_dtr_del")->trigger();
        QCOMPARE(Harness::rows(w.lst_dtr),
                 (QStringList{"11700 H", "11699 H", "6000 H", "10714.4 V", "10714.6 V", "0 V"}));
        QCOMPARE(t.tp_count(0), 6);
        QCOMPARE(rec_word(t.d_ch[0][3], digital_channel::tp_index), 4u); // Delta
        QCOMPARE(rec_word(t.d_ch[0][capacity::radio_offset + 1], digital_channel::tp_index),
                 3u);                                                    // Radio B
        QCOMPARE(rec_word(t.d_ch[0][2], digital_channel::tp_index), 2u); // Gamma
        QCOMPARE(Harness::selected(w.lst_dtv), tv_selected);
        QVERIFY(Harness::selected(w.lst_dtr).isEmpty());
        QCOMPARE(w.lbl_dtr_data->text(), deleted_panel);
        // The next satellite selection rounds again.
        w.lists->lst_asatClick();
        QCOMPARE(w.lst_dtr->item(3)->text(), QString("10714 V"));
        QCOMPARE(w.lst_dtr->item(4)->text(), QString("10715 V"));
    }

    void delete_all_channels_per_view_data() {
        QTest::addColumn<bool>("digital");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("captions");
        QTest::newRow("digital") << true << false << "0 TV channels|0 Radio channels";
        QTest::newRow("digital, German") << true << true << "0 TV Kanäle|0 Radio Kanäle";
        QTest::newRow("analog") << false << false << "TV ch: 0|Radio ch: 0";
        QTest::newRow("analog, German") << false << true << "TV Kanäle: 0|Radio Kanäle: 0";
    }
    void delete_all_channels_per_view() {
        QFETCH(bool, digital);
        QFETCH(bool, german);
        QFETCH(QString, captions);
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        if (german) w.cmd_spr->click();
        (digital ? w.cmd_digitalsat : w.cmd_analogsat)->click();
        w.views->lst_asatmousedown(true);
        QVERIFY(Harness::item(w, "popup_delallch")->isVisible());
        Harness::item(w, "popup_delallch")->trigger();
        const EditTables& t = w.model.rx.tables;
        if (digital) {
            QCOMPARE(t.tv_count(0) + t.radio_count(0) + t.tp_count(0), 0);
            QCOMPARE(w.lst_dtv->count() + w.lst_dra->count() + w.lst_dtr->count(), 0);
            QCOMPARE(w.frm_dch_tv->title() + "|" + w.frm_dch_radio->title(), captions);
            for (PanelText* panel : {w.lbl_dch_data, w.lbl_dtr_data})
                QVERIFY(panel->text().isEmpty() && !panel->isEnabled());
            // The analog lists are untouched.
            QCOMPARE(t.a_chnumber[analog_tv][0], 2);
        } else {
            QCOMPARE(t.a_chnumber[analog_tv][0] + t.a_chnumber[analog_radio][0], 0);
            QCOMPARE(w.lst_ach->count() + w.lst_achr->count(), 0);
            QCOMPARE(w.frm_ach->title() + "|" + w.frm_achr->title(), captions);
            QVERIFY(w.lbl_ach_data->text().isEmpty() && !w.lbl_ach_data->isEnabled());
            QCOMPARE(t.tv_count(0), 5);
        }
        // The view of all satellites hides the item.
        w.cmd_allsat->click();
        w.views->lst_asatmousedown(true);
        QVERIFY(!Harness::item(w, "popup_delallch")->isVisible());
    }

    void a_save_after_edits_holds_the_lists_shown() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        // Copy from slot 0 to slot 3 (new transponders), drag, duplicate, new transponder.
        select_digital(w, w.lst_dtv, {1, 2});
        QTest::keyClick(w.lst_dtv, Qt::Key_C, Qt::ControlModifier);
        Harness::click_row(w.lst_asat, 3);
        select_digital(w, w.lst_dtv, {0});
        QTest::keyClick(w.lst_dtv, Qt::Key_Insert);
        select_digital(w, w.lst_dtv, {1});
        w.lst_dra->dropped(w.lst_dtv, -1);
        send_control_character(w.lst_dra, 4);
        Harness::item(w, "popup_dtr_new")->trigger();
        const QStringList tv = Harness::rows(w.lst_dtv);
        const QStringList radio = Harness::rows(w.lst_dra);
        const QStringList transponders = Harness::rows(w.lst_dtr);
        // And an analog move between the lists.
        w.cmd_analogsat->click();
        w.lst_ach->setCurrentRow(1);
        w.lst_achr->dropped(w.lst_ach, 0);
        const QStringList analog_tv_rows = Harness::rows(w.lst_ach);
        const QStringList analog_radio_rows = Harness::rows(w.lst_achr);

        h.prompts.save_answers << h.path("edited.bin");
        w.cmd_save->click();
        QVERIFY(h.prompts.messages.isEmpty());
        Receiver saved;
        QVERIFY(!read_image_file(saved, h.path("edited.bin").toStdString()));
        decode_image(saved);
        const EditTables& t = saved.tables;
        QCOMPARE(digital_rows_of(t, 3, false), tv);
        QCOMPARE(digital_rows_of(t, 3, true), radio);
        QStringList saved_transponders;
        for (int k = 0; k < t.tp_count(3); ++k) {
            const Record& tp = t.d_tp[3][k];
            saved_transponders << QString::number(rec_u24(tp, transponder::frequency) / 1000) +
                                      (byte_at(tp, transponder::polarity) != 0 ? " H" : " V");
        }
        QCOMPARE(saved_transponders, transponders);
        // Slot 3's own transponder, the two the pasted channels brought from
        // slot 0 (11699 and 6000 MHz, horizontal) and the new, empty one.
        QCOMPARE(transponders, (QStringList{"12000 H", "11699 H", "6000 H", "0 V"}));
        QCOMPARE(analog_tv_rows, QStringList{"1 Vert"});
        QCOMPARE(tv, (QStringList{"1 Beta", "2 Only"}));
        QCOMPARE(radio, (QStringList{"1 Gamma", "2 Gamma"}));
        // The pasted channels name their new transponders on slot 3.
        QCOMPARE(rec_word(t.d_ch[3][0], digital_channel::tp_index), 1u);
        QCOMPARE(rec_word(t.d_ch[3][capacity::radio_offset], digital_channel::tp_index), 2u);
        QStringList analog[2];
        for (int list : {analog_tv, analog_radio})
            for (int k = 0; k < t.a_chnumber[list][0]; ++k)
                analog[list] << q(analog_channel_row_text(k, t.a_ch[list][0][k]));
        QCOMPARE(analog[analog_tv], analog_tv_rows);
        QCOMPARE(analog[analog_radio], analog_radio_rows);
        QCOMPARE(analog_radio_rows, (QStringList{"1 Hor", "2 Radio"}));
    }
};

QTEST_MAIN(ListEditingTest)
#include "list_editing_test.moc"
