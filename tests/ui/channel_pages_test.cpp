// The value editor's analog channel, transponder and digital channel pages on
// the demo images, driven through their widgets: the bytes each control
// writes, what the page, the lists and the panels show, and a save and a
// reload of the result.

#include "window_harness.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/records.h"
#include "ui/editor/analog_channel_page.h"
#include "ui/editor/digital_channel_page.h"
#include "ui/editor/transponder_page.h"
#include "ui/editor/value_controls.h"
#include "ui/main/qt_convert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

namespace C = analog_channel;
namespace T = transponder;
namespace D = digital_channel;

template <typename W> W* control(Tform_change& form, const char* name) {
    W* widget = form.findChild<W*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
}

QString shown(Tform_change& form, const char* name) {
    return control<QLabel>(form, name)->text();
}

void press(Tform_change& form, const char* name, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(control<QWidget>(form, name), button, modifiers);
}

/// Clicks into the box (which selects its text), types over it and presses Enter.
void type_into(Tform_change& form, const char* name, const QString& text) {
    auto* edit = control<QLineEdit>(form, name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

unsigned byte_of(std::string_view record, std::size_t i) {
    return byte_at(record, i);
}

/// The tables of the image the window saves, loaded again.
Receiver saved_and_reloaded(Harness& h) {
    h.prompts.save_answers << h.path("saved.bin");
    h.ui().cmd_save->click();
    Receiver rx;
    if (read_image_file(rx, h.path("saved.bin").toStdString())) qFatal("no saved image");
    decode_image(rx);
    return rx;
}

/// The AD demo image with an analog TV channel of slot 0 whose bits beyond
/// the fields stay set, so that a write touching them shows.
Receiver analog_demo() {
    Receiver rx = demo_receiver(DemoVariant::ad);
    Record& r = rx.tables.a_ch[analog_tv][0][0];
    put_word(r, C::audio_left, 0xFE00 | 400);
    put_word(r, C::audio_right, 0xFE00 | 80);
    set_byte(r, C::decoder, 0x00);     // Off, LT 0
    set_byte(r, C::video_flags, 0x83); // bit 7 uninterpreted, level 4
    set_byte(r, C::audio_flags, 0xC5); // bits 6-7 uninterpreted, bandwidth code 5
    rebuild(rx, 3);
    return rx;
}

/// The AD demo image with eight transponders on slot 0, the second of them
/// at 10714.4 MHz, horizontal as 1, with an unnamed FEC code.
Receiver digital_demo() {
    Receiver rx = demo_receiver(DemoVariant::ad);
    EditTables& t = rx.tables;
    const int n = t.tp_count(0);
    for (int k = n; k < 8; ++k)
        t.d_tp[0][static_cast<std::size_t>(k)] = transponder_record(12000000 + 1000 * k, 0, 1);
    t.set_tp_count(0, 8);
    Record& tp = t.d_tp[0][1];
    put_u24(tp, T::frequency, 10714400);
    set_byte(tp, T::polarity, 1);
    set_byte(tp, T::fec, 7);
    put_word(tp, T::symbol_rate, 22000);
    Record& channel = t.d_ch[0][2];
    put_word(channel, D::tp_index, 5);
    set_byte(channel, D::scrambled, 0);
    rebuild(rx, 3);
    return rx;
}

} // namespace

class ChannelPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void pages_place_and_caption_their_boxes_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        const int a = static_cast<int>(ValuePage::analog_channel);
        const int t = static_cast<int>(ValuePage::transponder);
        const int d = static_cast<int>(ValuePage::digital_channel);
        struct Row {
            int page;
            const char* box;
            QPoint place;
            const char* english;
            const char* german;
        };
        const Row rows[] = {
            {a, "frm_ach_name", {16, 16}, "Name", "Name"},
            {a, "frm_ach_frequency", {16, 56}, "frequency", "Frequenz"},
            {a, "frm_ach_polarity", {16, 96}, "polarity", "Polarität"},
            {a, "frm_ach4", {16, 136}, "C/Ku", "C/Ku"},
            {a, "frm_ach_vbw", {16, 176}, "video bandw.", "Video Bandbr."},
            {a, "frm_ach_vlevel", {16, 216}, "video level", "Video Pegel"},
            {a, "frm_ach_decoder", {128, 16}, "Decoder", "Decoder"},
            {a, "frm_ach_ltlevel", {128, 56}, "LT level", "LT Level"},
            {a, "frm_ach_audiomode", {128, 96}, "audio mode", "Audio Modus"},
            {a, "frm_ach_audio", {128, 136}, "audio defaults", "Audio Standartwerte"},
            {a, "frm_ach_audioleft", {128, 176}, "audio left", "Audio links"},
            {a, "frm_ach_abw", {128, 216}, "audio bandw.", "Audio Bandbr."},
            {a, "frm_ach_audiodeemp", {240, 16}, "audio deemp.", "Audio Entzerrung"},
            {a, "frm_ach_favstatus", {240, 56}, "FAV status", "FAV Kanal"},
            {a, "frm_ach_parental", {240, 96}, "parental lock", "Kindersicherung"},
            {a, "frm_ach_audioright", {240, 176}, "audio right", "Audio rechts"},
            {t, "frm_dtr_frequency", {16, 16}, "frequency", "Frequenz"},
            {t, "frm_dtr_polarity", {16, 56}, "polarity", "Polarität"},
            {t, "frm_dtr3", {16, 96}, "Symbolrate", "Symbolrate"},
            {t, "frm_dtr4", {16, 136}, "FEC", "FEC"},
            {d, "frm_dch_name", {16, 16}, "name", "Name"},
            {d, "frm_dchsid", {16, 56}, "Service ID", "Service ID"},
            {d, "frm_dch_pcrpid", {16, 96}, "PCR Pid", "PCR Pid"},
            {d, "frm_dch4", {16, 136}, "Text Pid", "Text Pid"},
            {d, "frm_dch5", {16, 176}, "Video Pid", "Video Pid"},
            {d, "frm_dch6", {16, 216}, "Audio Pid", "Audio Pid"},
            {d, "frm_dch_fav", {128, 16}, "FAV channel", "FAV Kanal"},
            {d, "frm_dch_parental", {128, 56}, "parental lock", "Kindersicherung"},
            {d, "frm_dch_transponder", {128, 96}, "Transponder", "Transponder"},
            {d, "frm_dch11", {128, 136}, "Status", "Status"},
        };
        for (const Row& r : rows)
            QTest::newRow(r.box) << r.page << r.box << r.place << QString::fromUtf8(r.english)
                                 << QString::fromUtf8(r.german);
    }

    void pages_place_and_caption_their_boxes() {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QPoint, place);
        QFETCH(QString, english);
        QFETCH(QString, german);
        Harness h;
        h.load(demo_receiver(DemoVariant::ad));
        TestWindow w = h.ui();
        Tform_change& form = *w.form_change;
        const QSize size = box == "frm_ach_audio" ? QSize(217, 41) : QSize(105, 41);
        for (const QString& caption : {english, german}) {
            form.show_page(static_cast<ValuePage>(page));
            auto* group = control<QGroupBox>(form, qPrintable(box));
            QVERIFY(group->isVisibleTo(&form));
            QCOMPARE(group->geometry(), QRect(place, size));
            QCOMPARE(group->title(), caption);
            w.cmd_sprClick();
        }
    }

    void launchers_size_the_form_and_refresh_after_closing() {
        struct Case {
            ValuePage page;
            QPoint exit;
            QSize form;
        };
        const Case cases[] = {{ValuePage::analog_channel, {256, 232}, {373, 298}},
                              {ValuePage::transponder, {144, 150}, {247, 210}},
                              {ValuePage::digital_channel, {144, 232}, {247, 296}}};
        for (const Case& c : cases) {
            Harness h;
            h.load(demo_receiver(DemoVariant::ad));
            TestWindow w = h.ui();
            (c.page == ValuePage::analog_channel ? w.cmd_analogsat : w.cmd_digitalsat)->click();
            PanelText* panel = c.page == ValuePage::analog_channel ? w.lbl_ach_data
                               : c.page == ValuePage::transponder  ? w.lbl_dtr_data
                                                                   : w.lbl_dch_data;
            QVERIFY(panel->isEnabled());
            QPoint exit;
            QSize form;
            h.while_open << [&](Tform_change& open) {
                exit = open.cmd_exit->pos();
                form = open.size();
            };
            QTest::mouseClick(panel, Qt::LeftButton);
            QCOMPARE(h.pages_opened.last(), c.page);
            QCOMPARE(exit, c.exit);
            QCOMPARE(form, c.form);
        }
    }

    // ---- The analog channel page ----

    void analog_fields_write_their_bits_and_show_what_was_stored() {
        Harness h;
        h.load(analog_demo());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        const Record& r = w.model.rx.tables.a_ch[analog_tv][0][0];
        Tform_change& form = *w.form_change;
        QCOMPARE(shown(form, "lbl_achlock"), QString(" free"));
        QCOMPARE(form.analog_channel->cmb_audio_left->currentIndex(), 400);
        QCOMPARE(shown(form, "lbl_achaudiobw"), QString(" (5)"));

        h.while_open << [&](Tform_change& f) {
            press(f, "lbl_achlt", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_achlt"), QString(" 31"));
            press(f, "lbl_achdec", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_achdec"), QString(" Clamped"));
            QCOMPARE(byte_of(r, C::decoder), 0x9Fu);
            press(f, "lbl_achvlev");
            QCOMPARE(shown(f, "lbl_achvlev"), QString(" 1"));
            QCOMPARE(byte_of(r, C::video_flags), 0x80u);
            press(f, "lbl_achaudiobw", Qt::RightButton); // 5 steps back to 4
            QCOMPARE(shown(f, "lbl_achaudiobw"), QString(" 500"));
            press(f, "lbl_achlock", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_achlock"), QString("locked"));
            QCOMPARE(byte_of(r, C::audio_flags), 0xE4u);
            press(f, "lbl_achpol", Qt::MiddleButton);
            QCOMPARE(shown(f, "lbl_achpol"), QString("hor"));
            QCOMPARE(byte_of(r, C::video_flags), 0xC0u);

            type_into(f, "txt_afreq", "20000");
            QCOMPARE(control<QLineEdit>(f, "txt_afreq")->text(), QString("16383.75"));
            QCOMPARE(rec_word(r, C::frequency), 0xFFFFu);
            type_into(f, "txt_afreq", "4100");
            QCOMPARE(rec_word(r, C::frequency), 16400u);
            auto* frequency = control<QLineEdit>(f, "txt_afreq");
            frequency->clear();
            QTest::keyClick(frequency, Qt::Key_Return);
            QCOMPARE(h.prompts.messages, QStringList{"'' is not a valid integer value."});
            QCOMPARE(rec_word(r, C::frequency), 16400u);

            type_into(f, "txt_achname", "Zehn Namen");
            QCOMPARE(w.lst_ach->item(0)->text(), QString("1 Zehn Na"));
            QCOMPARE(r.substr(C::name, C::name_size), Bytes("Zehn Na"));
        };
        QTest::mouseClick(w.lbl_ach_data, Qt::LeftButton);
        QVERIFY(h.while_open.isEmpty());
        // The launcher's refresh shows the record in the panel and the page.
        const QStringList panel = Harness::lines(w.lbl_ach_data);
        for (const char* line : {"Zehn Na", "frequ = 4100", "Pol: hor", "Decoder: Clamped", "LT:31",
                                 "Video level: 1", "Audio bandw.: 500", "Ch. lock:  locked"})
            QVERIFY2(panel.contains(line), line);
        QCOMPARE(shown(form, "lbl_achlock"), QString(" locked"));
        QCOMPARE(control<QLineEdit>(form, "txt_afreq")->text(), QString("4100"));

        const Receiver reloaded = saved_and_reloaded(h);
        QCOMPARE(reloaded.tables.a_ch[analog_tv][0][0], r);
    }

    void audio_presets_set_every_audio_field_in_order() {
        Harness h;
        h.load(analog_demo());
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        const Record& r = w.model.rx.tables.a_ch[analog_tv][0][0];
        for (int opening = 0; opening < 2; ++opening) {
            h.while_open << [&](Tform_change& f) {
                QComboBox* presets = f.analog_channel->cmb_audio_def;
                // Rebuilt at every opening, with no preset chosen.
                QCOMPARE(presets->count(), 15);
                QCOMPARE(presets->currentIndex(), -1);
                QCOMPARE(presets->itemText(1),
                         QString::fromUtf8("6.50 6.50 Mono   50 µsec 280 kHz"));
                presets->setCurrentIndex(opening == 0 ? 11 : 1);
            };
            QTest::mouseClick(w.lbl_ach_data, Qt::LeftButton);
            Tform_change& f = *w.form_change;
            if (opening == 0) {
                QCOMPARE(rec_word(r, C::audio_left), 0xFE00u | 202);
                QCOMPARE(rec_word(r, C::audio_right), 0xFE00u | 220);
                QCOMPARE(byte_of(r, C::video_flags), 0x8Fu); // de-emphasis 3, level kept
                QCOMPARE(byte_of(r, C::audio_flags), 0xC1u); // stereo, 150 kHz
            } else {
                QCOMPARE(rec_word(r, C::audio_left), 0xFE00u | 150);
                QCOMPARE(byte_of(r, C::video_flags), 0x83u); // 50 us
                QCOMPARE(byte_of(r, C::audio_flags), 0xCBu); // mono, 280 kHz
                QCOMPARE(shown(f, "lbl_achaudiodeemp"), QString(" 50 us"));
            }
        }
        QCOMPARE(Harness::lines(w.lbl_ach_data).filter("left: ").first(), QString("left: 650"));

        // The preset writes the combos' edit texts, with the locale's separator,
        // and their own commits do not run: the items they still select
        // (a comma in every language) would store other indexes.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        h.while_open << [&](Tform_change& f) {
            f.analog_channel->cmb_audio_def->setCurrentIndex(13);
            QCOMPARE(f.analog_channel->cmb_audio_left->currentText(), QString("7,74"));
            QCOMPARE(f.analog_channel->cmb_audio_right->currentText(), QString("7,92"));
            QCOMPARE(rec_word(r, C::audio_left), 0xFE00u | 274);
            QCOMPARE(shown(f, "lbl_achaudiomode"), QString(" Stereo"));
            QCOMPARE(shown(f, "lbl_achaudiobw"), QString(" 150"));
            QCOMPARE(shown(f, "lbl_achaudiodeemp"), QString(" Adapt."));
            QCOMPARE(rec_word(r, C::audio_right), 0xFE00u | 292);
            // A pick stores the item; typed text selects none and stores nothing.
            f.analog_channel->cmb_audio_right->setCurrentIndex(400);
            QCOMPARE(rec_word(r, C::audio_right), 0xFE00u | 400);
            QCOMPARE(f.analog_channel->cmb_audio_right->currentText(), QString("9,00"));
            QTest::keyClicks(f.analog_channel->cmb_audio_right->lineEdit(), "7");
            QCOMPARE(rec_word(r, C::audio_right), 0xFE00u | 400);
        };
        QTest::mouseClick(w.lbl_ach_data, Qt::LeftButton);
        QCOMPARE(w.form_change->analog_channel->cmb_audio_right->currentIndex(), 400);
        QCOMPARE(saved_and_reloaded(h).tables.a_ch[analog_tv][0][0], r);
    }

    void analog_page_edits_the_list_the_channel_came_from() {
        Harness h;
        h.load(demo_receiver(DemoVariant::ad));
        TestWindow w = h.ui();
        w.cmd_analogsat->click();
        Harness::click_row(w.lst_achr, 1);
        const EditTables before = w.model.rx.tables;
        h.while_open << [&](Tform_change& f) { type_into(f, "txt_achname", "Welle"); };
        QTest::mouseClick(w.lbl_ach_data, Qt::LeftButton);
        QCOMPARE(w.lst_achr->item(1)->text(), QString("2 Welle"));
        QCOMPARE(name_text(rec_text(w.model.rx.tables.a_ch[analog_radio][0][1], C::name)),
                 std::string("Welle"));
        QCOMPARE(w.model.rx.tables.a_ch[analog_tv], before.a_ch[analog_tv]);
        QCOMPARE(Harness::lines(w.lbl_ach_data).first(), QString("Welle"));
    }

    // ---- The transponder page ----

    void transponder_fields_and_the_list_row() {
        Harness h;
        h.load(digital_demo());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtr, 1);
        const Record& tp = w.model.rx.tables.d_tp[0][1];
        Tform_change& form = *w.form_change;
        QCOMPARE(control<QLineEdit>(form, "txt_dfreq")->text(), QString("10714"));
        QCOMPARE(shown(form, "lbl_dfec"), QString(" auto"));
        h.while_open << [&](Tform_change& f) {
            type_into(f, "txt_dfreq", "12751");
            QCOMPARE(rec_u24(tp, T::frequency), 10714400u);
            QCOMPARE(control<QLineEdit>(f, "txt_dfreq")->text(), QString("12751"));
            QCOMPARE(w.lst_dtr->item(1)->text(), QString("10714 H"));

            press(f, "lbl_dpol", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_dpol"), QString(" vert."));
            QCOMPARE(w.lst_dtr->item(1)->text(), QString("10714.4 V"));
            type_into(f, "txt_dfreq", "10750");
            QCOMPARE(rec_u24(tp, T::frequency), 10750000u);
            QCOMPARE(w.lst_dtr->item(1)->text(), QString("10750 V"));
            press(f, "lbl_dpol");
            QCOMPARE(byte_of(tp, T::polarity), 1u);
            QCOMPARE(w.lst_dtr->item(1)->text(), QString("10750 H"));

            type_into(f, "txt_dsymbolrate", "45000");
            QCOMPARE(rec_word(tp, T::symbol_rate), 45000u);
            type_into(f, "txt_dsymbolrate", "45001");
            QCOMPARE(rec_word(tp, T::symbol_rate), 45000u);
            QVERIFY(Harness::lines(w.lbl_dtr_data).contains("SR = 22000"));

            press(f, "lbl_dfec", Qt::RightButton); // 7 steps back past 5: 0
            QCOMPARE(shown(f, "lbl_dfec"), QString(" 1/2"));
            press(f, "lbl_dfec", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_dfec"), QString(" auto"));
            QCOMPARE(byte_of(tp, T::fec), 5u);
            press(f, "lbl_dfec");
            QCOMPARE(byte_of(tp, T::fec), 0u);
        };
        QTest::mouseClick(w.lbl_dtr_data, Qt::LeftButton);
        QVERIFY(h.prompts.messages.isEmpty());
        const QStringList panel = Harness::lines(w.lbl_dtr_data);
        for (const char* line : {"F = 10750", "Polarity = hor.", "SR = 45000", "FEC = 1/2"})
            QVERIFY2(panel.contains(line), line);
        // The transponder selection ran again: its channels are selected.
        const auto users = rows_on_transponder(w.model.rx.tables, 0, 1, false);
        QCOMPARE(Harness::selected(w.lst_dtv), QList<int>(users.begin(), users.end()));
        QCOMPARE(control<QLineEdit>(form, "txt_dsymbolrate")->text(), QString("45000"));
        QCOMPARE(saved_and_reloaded(h).tables.d_tp[0][1], tp);
    }

    // ---- The digital channel page ----

    void digital_numbers_in_either_display() {
        Harness h;
        h.load(digital_demo());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 2);
        const Record& ch = w.model.rx.tables.d_ch[0][2];
        w.cmd_hex->click();
        h.while_open << [&](Tform_change& f) {
            type_into(f, "txt_dvpid", "1ff");
            QCOMPARE(rec_word(ch, D::video_pid), 0x01FFu);
            // The refresh shows the stored number in the display's form.
            QCOMPARE(control<QLineEdit>(f, "txt_dvpid")->text(), QString("01FF"));
            QVERIFY(Harness::lines(w.lbl_dch_data).contains("Video ID: 01FF"));
            type_into(f, "txt_dapid", "1FF");
            QCOMPARE(rec_word(ch, D::audio_pid), 0x01FFu);
            type_into(f, "txt_dpcr", "2ABCD");
            QCOMPARE(rec_word(ch, D::pcr_pid), 0xABCDu);
            // Pasted text passes no key filter; a character that is no digit reads 0.
            auto* sid = control<QLineEdit>(f, "txt_dsid");
            sid->setText("1g");
            QTest::keyClick(sid, Qt::Key_Return);
            QCOMPARE(rec_word(ch, D::service_id), 0u);
            QCOMPARE(sid->text(), QString("0000"));
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);

        w.cmd_dec->click();
        h.while_open << [&](Tform_change& f) {
            type_into(f, "txt_dtext", "7a0b0");
            QCOMPARE(rec_word(ch, D::teletext_pid), 700u); // a and b never reach the box
            type_into(f, "txt_dsid", "70000");
            QCOMPARE(rec_word(ch, D::service_id), 70000u - 65536u);
            QCOMPARE(control<QLineEdit>(f, "txt_dsid")->text(), QString("4464"));
            QVERIFY(Harness::lines(w.lbl_dch_data).contains("S ID: 4464"));
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        QVERIFY(h.prompts.messages.isEmpty());
        QCOMPARE(saved_and_reloaded(h).tables.d_ch[0][2], ch);
    }

    void digital_name_flags_and_the_row() {
        Harness h;
        h.load(digital_demo());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 2);
        const Record& ch = w.model.rx.tables.d_ch[0][2];
        const Bytes outside_name = ch.substr(0, D::name) + ch.substr(D::name + D::name_size);
        QString focus_selection;
        h.while_open << [&](Tform_change& f) {
            auto* name = control<QLineEdit>(f, "txt_dchname");
            name->setText("Channel");
            f.cmd_exit->setFocus();
            name->setFocus(Qt::TabFocusReason);
            focus_selection = name->selectedText();
            type_into(f, "txt_dchname", "Twenty-five characters!!!");
            QCOMPARE(ch.substr(D::name, D::name_size), Bytes("Twenty-five characte"));
            QCOMPARE(w.lst_dtv->item(2)->text(), QString("3 Twenty-five characte"));
            QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{2});
            QCOMPARE(Harness::lines(w.lbl_dch_data).first(), QString("Twenty-five characte"));
            type_into(f, "txt_dchname", "ARD");
            QCOMPARE(ch.substr(D::name, D::name_size), Bytes("ARD") + Bytes(17, '\0'));
            QCOMPARE(ch.substr(0, D::name) + ch.substr(D::name + D::name_size), outside_name);

            press(f, "lbl_dscrambled", Qt::RightButton);
            QCOMPARE(shown(f, "lbl_dscrambled"), QString("scrambled"));
            QVERIFY(Harness::lines(w.lbl_dch_data).contains("Status: scrambled"));
            press(f, "lbl_dfav");
            QCOMPARE(byte_of(ch, D::fav), 1u);
            QCOMPARE(shown(f, "lbl_dfav"), QString(" yes"));
            press(f, "lbl_dlocked", Qt::MiddleButton);
            QVERIFY(Harness::lines(w.lbl_dch_data).contains("locked"));
            press(f, "lbl_dlocked");
            QCOMPARE(byte_of(ch, D::locked), 0u);
            QCOMPARE(shown(f, "lbl_dlocked"), QString(" no"));
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        QCOMPARE(focus_selection, QString("han"));
        QCOMPARE(w.lst_dtv->item(2)->text(), QString("3 ARD"));
        QCOMPARE(saved_and_reloaded(h).tables.d_ch[0][2], ch);
    }

    void transponder_choice_moves_the_selection() {
        Harness h;
        h.load(digital_demo());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        Harness::click_row(w.lst_dtv, 2); // on transponder 6 of 8
        const Record& ch = w.model.rx.tables.d_ch[0][2];
        QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{5});
        QString panel_before;
        h.while_open << [&](Tform_change& f) {
            panel_before = w.lbl_dch_data->text();
            press(f, "lbl_dtransponder", Qt::LeftButton, Qt::ShiftModifier);
            QCOMPARE(rec_word(ch, D::tp_index), 0u);
            QCOMPARE(shown(f, "lbl_dtransponder"), QString("1"));
            QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{0});
            QCOMPARE(w.lbl_dtr_data->text(), QString());
            press(f, "lbl_dtransponder", Qt::RightButton);
            QCOMPARE(rec_word(ch, D::tp_index), 7u);
            QCOMPARE(shown(f, "lbl_dtransponder"), QString("8"));
            QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{7});
            press(f, "lbl_dtransponder", Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
            QCOMPARE(rec_word(ch, D::tp_index), 6u); // Ctrl makes the step 1 again
        };
        QTest::mouseClick(w.lbl_dch_data, Qt::LeftButton);
        // The number display did not refresh for the choice.
        QCOMPARE(w.lbl_dch_data->text(), panel_before);
        QCOMPARE(w.lst_dtr->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(Harness::selected(w.lst_dtr), QList<int>{6});
        QCOMPARE(saved_and_reloaded(h).tables.d_ch[0][2], ch);
    }
};

QTEST_MAIN(ChannelPagesTest)
#include "channel_pages_test.moc"
