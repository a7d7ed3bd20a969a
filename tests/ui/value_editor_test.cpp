// The value editor's satellite, general settings and configuration pages,
// driven through their widgets as the user drives them.

#include "window_harness.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/records.h"
#include "ui/editor/config_page.h"
#include "ui/editor/general_page.h"
#include "ui/editor/satellite_page.h"
#include "ui/editor/value_controls.h"
#include "ui/lists/channel_lists.h"
#include "ui/main/qt_convert.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <random>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

namespace A = a_satinfo_field;

/// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
namespace B = a_satinfo2_field;

template <typename T> T* control(Tform_change& form, const char* name) {
    T* widget = form.findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
}

ValueField* field(Tform_change& form, const char* name) {
    return control<ValueField>(form, name);
}

unsigned byte_of(std::string_view bytes, std::size_t i) {
    return byte_at(bytes, i);
}

/// Types `text` into the box as key presses, then Enter.
void type_and_enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// The AD test image with values in the first satellite's two records that
/// let each step show: skew 0 and 180 at the ends, LOF codes beyond the table.
Receiver ad_image() {
    Receiver rx = small_ad_receiver();
    Bytes& a = rx.tables.a_satinfo[0];
    Bytes& b = rx.tables.a_satinfo2[0];
    set_byte(a, A::longitude_low, 0xF6); // 3574 = 2.6 w: bits 8-11 are 0xD
    set_byte(a, A::longitude_high, 0xD0);
    set_byte(b, B::longitude_low, 0xF6);
    set_byte(b, B::diseqc, 0xD3); // DiSEqC "1"
    set_byte(a, A::switching, 0x03);
    set_byte(a, A::skew_hor, 175);
    set_byte(b, B::skew_hor, 175);
    put_word(a, A::position, 1995);
    put_word(b, B::position, 1995);
    put_field(rx.image, layout::east_limit, word_str(1000));
    put_field(rx.image, layout::west_limit, word_str(2000));
    put_field(rx.image, layout::positioner_position, word_str(1500));
    rebuild(rx, 3);
    return rx;
}

} // namespace

class ValueEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // ---- The dialog ----

    void page_switching_hides_every_box_of_the_previous_page() {
        Harness h("receiver=4\r\n");
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        Tform_change& form = *w.form_change;
        const QList<QGroupBox*> boxes = form.findChildren<QGroupBox*>();
        QVERIFY(boxes.size() > 30);
        struct Step {
            std::function<void()> launch;
            QString prefix;
        };
        const Step steps[] = {
            {[&] { w.cmd_config->click(); }, "frm_con"},
            {[&] { QTest::mouseClick(w.txt_satdata, Qt::LeftButton); }, "frm_sat"},
            {[&] { w.cmd_config->click(); }, "frm_con"},
            {[&] { QTest::mouseClick(w.txt_general, Qt::LeftButton); }, "frm_gen"},
            {[&] { w.cmd_config->click(); }, "frm_con"},
        };
        for (const Step& step : steps) {
            QStringList shown;
            h.while_open << [&](Tform_change& open) {
                for (QGroupBox* box : boxes)
                    if (box->isVisibleTo(&open)) shown << box->objectName();
            };
            step.launch();
            QVERIFY(!shown.isEmpty());
            for (const QString& name : shown)
                QVERIFY2(name.startsWith(step.prefix), qPrintable(step.prefix + ": " + name));
            if (step.prefix == "frm_con") {
                // Twelve boxes and the three inside "Comport".
                QCOMPARE(shown.size(), 15);
                QVERIFY(shown.contains("frm_con_poldel"));
            }
        }
        QCOMPARE(form.size(), QSize(373, 298));
        QCOMPARE(form.cmd_exit->pos(), QPoint(256, 232));
        QVERIFY(!form.isVisible()); // "Exit" closed it each time
    }

    void launchers_place_exit_size_the_form_and_refresh_after_closing() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        QPoint exit_place;
        QSize form_size;
        h.while_open << [&](Tform_change& form) {
            exit_place = form.cmd_exit->pos();
            form_size = form.size();
            QTest::mouseClick(field(form, "lbl_skewhor"), Qt::LeftButton);
            // The main window's panel shows the old value until the dialog closes.
            QVERIFY(Harness::lines(w.txt_satdata).contains("Skew hor: 85"));
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        QCOMPARE(exit_place, QPoint(256, 232));
        QCOMPARE(form_size, QSize(373, 298));
        QVERIFY(Harness::lines(w.txt_satdata).contains("Skew hor: 86"));

        h.while_open << [&](Tform_change& form) {
            exit_place = form.cmd_exit->pos();
            form_size = form.size();
            QTest::mouseClick(field(form, "lbl_limiteast"), Qt::LeftButton, Qt::ShiftModifier);
            QVERIFY(Harness::lines(w.txt_general).contains("East limit: 1000"));
        };
        QTest::mouseClick(w.txt_general, Qt::LeftButton);
        QCOMPARE(exit_place, QPoint(264, 200));
        QCOMPARE(form_size, QSize(370, 296));
        QVERIFY(Harness::lines(w.txt_general).contains("East limit: 1010"));
    }

    // ---- The satellite page ----

    void satellite_fields_step_by_button_and_modifiers_into_the_view_records() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        const EditTables& t = w.model.rx.tables;
        QStringList texts;
        h.while_open << [&](Tform_change& form) {
            // All view: both records.
            QTest::mouseClick(field(form, "lbl_longitude"), Qt::LeftButton,
                              Qt::ShiftModifier | Qt::ControlModifier);
            texts << field(form, "lbl_longitude")->text();
            QTest::mouseClick(field(form, "lbl_skewhor"), Qt::LeftButton, Qt::ShiftModifier);
            texts << field(form, "lbl_skewhor")->text();
            QTest::mouseClick(field(form, "lbl_pos"), Qt::LeftButton, Qt::ShiftModifier);
            texts << field(form, "lbl_pos")->text();
            QTest::mouseClick(field(form, "lbl_diseqc"), Qt::RightButton);
            texts << field(form, "lbl_diseqc")->text();
            // A toggle takes the left button only.
            QTest::mouseClick(field(form, "lbl_22khz"), Qt::RightButton);
            texts << field(form, "lbl_22khz")->text();
            QTest::mouseClick(field(form, "lbl_22khz"), Qt::LeftButton);
            texts << field(form, "lbl_22khz")->text();
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        // 3574 + 100 passes 3600: 74 = 7.4 e.
        QCOMPARE(texts, (QStringList{"  7.4 e", "-90", "1000", "Min B", " off", " on"}));
        const Bytes& a = t.a_satinfo[0];
        const Bytes& b = t.a_satinfo2[0];
        QCOMPARE(byte_of(a, A::longitude_low), 74u);
        QCOMPARE(byte_of(a, A::longitude_high) & 0xF0, 0u);
        QCOMPARE(byte_of(b, B::longitude_low), 74u);
        // The DiSEqC byte holds the longitude's high bits (now 0) and code 2.
        QCOMPARE(byte_of(b, B::diseqc), 0x02u);
        QCOMPARE(byte_of(a, A::switching), 0x22u); // DiSEqC 2, 22 kHz on
        QCOMPARE(byte_of(a, A::skew_hor), 0u);
        QCOMPARE(byte_of(b, B::skew_hor), 0u);
        QCOMPARE(rec_word(a, A::position), 1000u);
        QCOMPARE(rec_word(b, B::position), 1000u);
        QCOMPARE(byte_of(b, B::switching) & B::khz22_bit, B::khz22_bit);

        // Analog view: only the analog record changes.
        w.cmd_analogsat->click();
        const Bytes b_before = t.a_satinfo2[0];
        h.while_open << [&](Tform_change& form) {
            QTest::mouseClick(field(form, "lbl_loflow"), Qt::RightButton);
            QTest::mouseClick(field(form, "lbl_input"), Qt::LeftButton);
            QCOMPARE(field(form, "lbl_input")->text(), QString(" B"));
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        QCOMPARE(t.a_satinfo2[0], b_before);
        QCOMPARE(byte_of(t.a_satinfo[0], A::lof) & 0x07, 7u); // 0 backward wraps to 7
        QCOMPARE(byte_of(t.a_satinfo[0], A::switching) & A::input_b_bit, A::input_b_bit);
        QVERIFY(Harness::lines(w.txt_satdata).contains("LOF low: Universal"));
        QVERIFY(Harness::lines(w.txt_satdata).contains("Analog Input: B"));

        // Digital view: the analog input cannot be edited.
        w.cmd_digitalsat->click();
        const Bytes a_before = t.a_satinfo[0];
        h.while_open << [&](Tform_change& form) {
            QVERIFY(!form.satellite->frm_satinput->isEnabled());
            QTest::mouseClick(field(form, "lbl_input"), Qt::LeftButton);
            QTest::mouseClick(field(form, "lbl_lofhigh"), Qt::LeftButton);
            QCOMPARE(field(form, "lbl_lofhigh")->text(), QString("10750"));
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        QCOMPARE(t.a_satinfo[0], a_before);
        QCOMPARE(byte_of(t.a_satinfo2[0], B::lof_high), 1u);
    }

    void satellite_fields_show_the_selected_satellite_and_differences() {
        Harness h;
        Receiver rx = ad_image();
        set_byte(rx.tables.a_satinfo2[0], B::skew_hor, 95);
        rebuild(rx, 3);
        h.load(rx);
        Tform_change& form = *h.ui().form_change;
        QCOMPARE(form.satellite->txt_asatname->text(), QString("Astra"));
        QCOMPARE(field(form, "lbl_skewhor")->text(), QString("different A/D!"));
        QCOMPARE(field(form, "lbl_longitude")->text(), QString("  2.6 w"));
        QCOMPARE(field(form, "lbl_freqband")->text(), QString("13/18 V"));
        h.ui().cmd_digitalsat->click();
        QCOMPARE(field(form, "lbl_skewhor")->text(), QString("5"));
        // A click writes the page's own text for the band, without the blank.
        h.while_open << [&](Tform_change& open) {
            QTest::mouseClick(field(open, "lbl_freqband"), Qt::LeftButton);
            QCOMPARE(field(open, "lbl_freqband")->text(), QString("0/12V"));
        };
        QTest::mouseClick(h.ui().txt_satdata, Qt::LeftButton);
        QCOMPARE(field(form, "lbl_freqband")->text(), QString("0/12 V"));
    }

    void satellite_name_is_entered_with_enter() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        bool still_open = false;
        QString selected;
        h.while_open << [&](Tform_change& form) {
            QLineEdit* name = form.satellite->txt_asatname;
            QTest::mouseClick(name, Qt::LeftButton);
            selected = name->selectedText();
            type_and_enter(name, "Twenty characters ab");
            still_open = form.isVisible();
            QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Twenty characte"));
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
        QCOMPARE(selected, QString("Astra"));
        QVERIFY(still_open); // Enter is consumed, not a default button's press
        QCOMPARE(w.model.rx.tables.a_satname[0], Bytes("Twenty characte"));
        QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Twenty characte"));
        QCOMPARE(Harness::lines(w.txt_satdata).first(), QString("Twenty characte"));
    }

    void satellite_variant_rules_and_captions_data() {
        QTest::addColumn<bool>("ci");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("position");
        QTest::addColumn<QPoint>("pol_place");
        QTest::addColumn<QStringList>("captions"); // input, pol, LOF low, LOF high
        QTest::newRow("AD") << false << 4 << false << true << QPoint(240, 16)
                            << QStringList{"Analog Input", "Pol. control", "LOF low", "LOF high"};
        QTest::newRow("AD, German")
            << false << 4 << true << true << QPoint(240, 16)
            << QStringList{"Analog Eingang", "Pol. einst.", "LOF niedrig", "LOF hoch"};
        QTest::newRow("CI") << true << 4 << true << false << QPoint(16, 96)
                            << QStringList{"KU/C control", "Pol. einst.", "LOF niedrig",
                                           "LOF hoch"};
        QTest::newRow("CI, receiver 3")
            << true << 3 << false << true << QPoint(240, 16)
            << QStringList{"Analog Input", "Pol. control", "LOF low", "LOF high"};
    }
    void satellite_variant_rules_and_captions() {
        QFETCH(bool, ci);
        QFETCH(int, receiver);
        QFETCH(bool, german);
        QFETCH(bool, position);
        QFETCH(QPoint, pol_place);
        QFETCH(QStringList, captions);
        Harness h(QByteArray("receiver=") + QByteArray::number(receiver) + "\r\n");
        h.load(ci ? demo_receiver(DemoVariant::ci) : ad_image());
        if (german) h.ui().cmd_spr->click();
        SatellitePage& page = *h.ui().form_change->satellite;
        bool position_shown = false;
        QStringList shown;
        h.while_open << [&](Tform_change& form) {
            position_shown = page.frm_satposition->isVisibleTo(&form);
            shown << page.frm_satinput->title() << page.frm_satpolcontrol->title()
                  << page.box(SatelliteField::lof_low)->title()
                  << page.box(SatelliteField::lof_high)->title();
        };
        QTest::mouseClick(h.ui().txt_satdata, Qt::LeftButton);
        QCOMPARE(position_shown, position);
        QCOMPARE(page.frm_satpolcontrol->pos(), pol_place);
        QCOMPARE(shown, captions);
    }

    // ---- The general settings page ----

    void general_fields_write_the_image_and_the_working_limits() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        const Bytes& image = w.model.rx.image;
        QStringList texts;
        h.while_open << [&](Tform_change& form) {
            auto click = [&](const char* name, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers = {}) {
                QTest::mouseClick(field(form, name), button, modifiers);
                texts << field(form, name)->text();
            };
            click("lbl_limitwest", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
            click("lbl_limiteast", Qt::RightButton); // below 1000: no limit
            click("lbl_limiteast", Qt::LeftButton);  // 5000 forward: 1000
            click("lbl_loop", Qt::RightButton);      // left only
            click("lbl_loop", Qt::LeftButton);
            click("lbl_lnbpower", Qt::LeftButton);
            click("lbl_gmt", Qt::LeftButton);
        };
        QTest::mouseClick(w.txt_general, Qt::LeftButton);
        QCOMPARE(texts, (QStringList{"2100", "No limits", "1000", " off", " A", " off", "on"}));
        QCOMPARE(get_word(image, layout::east_limit), 1000u);
        QCOMPARE(get_word(image, layout::west_limit), 2100u);
        QCOMPARE(w.model.state.limits.east, 1000u);
        QCOMPARE(w.model.state.limits.west, 2100u);
        QCOMPARE(byte_of(image, layout::loop_through) & 0x03, 1u);
        QCOMPARE(byte_of(image, layout::lnb_power), 1u);
        QCOMPARE(byte_of(image, layout::gmt) & 1, 1u);
        QCOMPARE(Harness::lines(w.txt_general),
                 (QStringList{"East limit: 1000", "West limit: 2100", "Position : 1500", "Loop: A",
                              "LNB Power: On ", "PIN: 0000"}));

        // The satellite page's position steps within the new window.
        h.while_open << [&](Tform_change& form) {
            QTest::mouseClick(field(form, "lbl_pos"), Qt::RightButton);
            QCOMPARE(field(form, "lbl_pos")->text(), QString("1994"));
            QTest::mouseClick(field(form, "lbl_pos"), Qt::LeftButton,
                              Qt::ShiftModifier | Qt::ControlModifier);
            QCOMPARE(field(form, "lbl_pos")->text(), QString("2094"));
        };
        QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
    }

    void general_position_and_pin_entries() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        const Bytes& image = w.model.rx.image;
        QStringList boxes;
        h.while_open << [&](Tform_change& form) {
            QLineEdit* position = form.general->txt_position;
            QLineEdit* pin = form.general->txt_pin;
            // Letters never reach the box; 1234 lies inside 1000..2000.
            type_and_enter(position, "1a2b3c4");
            boxes << position->text();
            // Outside the window: ignored, the box keeps the typed text.
            type_and_enter(position, "2001");
            boxes << position->text();
            // Leaving the box commits as well.
            position->setFocus();
            position->selectAll();
            QTest::keyClicks(position, "1777");
            pin->setFocus();
            boxes << position->text();
            QTest::mouseClick(position, Qt::LeftButton);
            boxes << position->selectedText();
            // An empty box is no integer.
            type_and_enter(position, "");
            type_and_enter(pin, "12345");
            boxes << pin->text();
            type_and_enter(pin, "7");
            boxes << pin->text();
            type_and_enter(pin, "x1");
            boxes << pin->text();
        };
        QVERIFY(shown(w));
        QTest::mouseClick(w.txt_general, Qt::LeftButton);
        QCOMPARE(boxes, (QStringList{"1234", "2001", "1777", "1777", "2345", "0007", "x1"}));
        QCOMPARE(get_word(image, layout::positioner_position), 1777u);
        QCOMPARE(get_word(image, layout::pin), 7u);
        // The empty box is refused on Enter and again when the focus leaves it.
        QCOMPARE(h.prompts.messages, (QStringList{"'' is not a valid integer value.",
                                                  "'' is not a valid integer value.",
                                                  "'x1' is not a valid integer value."}));
        QVERIFY(Harness::lines(w.txt_general).contains("PIN: 0007"));
    }

    void general_combos_commit_on_change() {
        Harness h;
        h.load(ad_image());
        TestWindow w = h.ui();
        const Bytes& image = w.model.rx.image;
        set_byte(w.model.rx.image, layout::banner_time, 6);
        w.form_change->general_loaded();
        h.while_open << [&](Tform_change& form) {
            QComboBox* banner = control<QComboBox>(form, "cmb_banner");
            QComboBox* zone = control<QComboBox>(form, "cmb_timezone_adp");
            QCOMPARE(banner->currentText(), QString("10 sec"));
            QTest::keyClick(banner, Qt::Key_Up);
            QCOMPARE(byte_of(image, layout::banner_time), 5u);
            // Typing selects no item and changes nothing.
            QTest::keyClicks(banner->lineEdit(), "9 sec");
            QCOMPARE(banner->currentIndex(), -1);
            QCOMPARE(byte_of(image, layout::banner_time), 5u);
            zone->setFocus();
            QTest::keyClick(zone, Qt::Key_Down);
            QCOMPARE(byte_of(image, layout::time_zone), 1u);
            // The alternative list of the box is not on the AD page.
            QVERIFY(!control<QComboBox>(form, "cmb_timezone")->isVisibleTo(&form));
        };
        QTest::mouseClick(w.txt_general, Qt::LeftButton);
    }

    void general_layouts_data() {
        QTest::addColumn<bool>("ci");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QPoint>("lnb_power");
        QTest::addColumn<QPoint>("pin");
        const QStringList common{"lbl_lnbpower", "lbl_gmt",    "lbl_summertime", "cmb_timeoffset",
                                 "cmb_banner",   "lbl_aspect", "txt_pin"};
        QTest::newRow("AD") << false << 4
                            << common + QStringList{"lbl_limiteast",    "lbl_limitwest",
                                                    "lbl_loop",         "txt_position",
                                                    "cmb_timezone_adp", "cmb_menulanguage_adp"}
                            << QPoint(16, 136) << QPoint(240, 136);
        QTest::newRow("CI, receiver 3")
            << true << 3
            << common + QStringList{"lbl_limiteast", "lbl_limitwest",    "lbl_loop",
                                    "txt_position",  "cmb_timezone_adp", "cmb_menulanguage_adp"}
            << QPoint(16, 136) << QPoint(240, 136);
        QTest::newRow("CI") << true << 4
                            << common + QStringList{"cmb_mainaudio", "cmb_2ndaudio", "cmb_timezone",
                                                    "cmb_menulanguage", "lbl_tvmode"}
                            << QPoint(16, 16) << QPoint(16, 56);
    }
    void general_layouts() {
        QFETCH(bool, ci);
        QFETCH(int, receiver);
        QFETCH(QStringList, shown);
        QFETCH(QPoint, lnb_power);
        QFETCH(QPoint, pin);
        Harness h(QByteArray("receiver=") + QByteArray::number(receiver) + "\r\n");
        h.load(ci ? demo_receiver(DemoVariant::ci) : ad_image());
        GeneralPage& page = *h.ui().form_change->general;
        QStringList visible;
        h.while_open << [&](Tform_change& form) {
            for (QWidget* widget : form.page(ValuePage::general)->findChildren<QWidget*>()) {
                const QString name = widget->objectName();
                if ((name.startsWith("lbl_") || name.startsWith("cmb_") ||
                     name.startsWith("txt_")) &&
                    widget->isVisibleTo(&form))
                    visible << name;
            }
            if (!ci || receiver == 3) {
                // The 36-city list takes a change on a positioner receiver's CI image too.
                QComboBox* zone = control<QComboBox>(form, "cmb_timezone_adp");
                zone->setFocus();
                for (int k = 0; k < 40; ++k) // the last city, whatever was shown
                    QTest::keyClick(zone, Qt::Key_Down);
                QCOMPARE(byte_of(h.ui().model.rx.image, layout::time_zone), 35u);
            }
        };
        QTest::mouseClick(h.ui().txt_general, Qt::LeftButton);
        visible.sort();
        shown.sort();
        QCOMPARE(visible, shown);
        QCOMPARE(page.box(GeneralControl::lnbpower)->pos(), lnb_power);
        QCOMPARE(page.box(GeneralControl::pin)->pos(), pin);
        if (ci && receiver != 3) QCOMPARE(Harness::lines(h.ui().txt_general).first(), QString());
    }

    void general_captions_follow_the_language() {
        Harness h("receiver=4\r\nlanguage=0\r\n");
        Receiver rx = ad_image();
        put_field(rx.image, layout::east_limit, word_str(layout::no_limit));
        h.load(rx);
        GeneralPage& page = *h.ui().form_change->general;
        QTest::mouseClick(h.ui().txt_general, Qt::LeftButton);
        QCOMPARE(page.box(GeneralControl::loop)->title(), QString("LNB Durchschl."));
        QCOMPARE(page.box(GeneralControl::menulanguage)->title(), QString("Menüsprache"));
        // The load writes its German text for "no limit".
        QCOMPARE(page.field(GeneralControl::limiteast)->text(), QString("keine Limits"));
        h.ui().cmd_spr->click();
        QTest::mouseClick(h.ui().txt_general, Qt::LeftButton);
        QCOMPARE(page.box(GeneralControl::loop)->title(), QString("loop through"));
    }

    // ---- The configuration page ----

    void colour_labels_open_the_chooser_and_repaint_the_tv_list() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_digitalsat->click();
        QVERIFY(shown(w));
        const std::uint32_t before = w.model.state.colours.col_vertlow;
        QCoreApplication::processEvents();
        auto* painted = new PaintCounter(w.lst_dtv->viewport());
        h.prompts.colour_answers << QColor(10, 20, 30) << QColor(); // confirmed, cancelled
        QColor scr_background;
        h.while_open << [&](Tform_change& form) {
            QLabel* scr = control<QLabel>(form, "lbl_con_scr");
            QCOMPARE(scr->palette().color(QPalette::Window), colour_of(0xC8C8FF));
            QTest::mouseClick(scr, Qt::LeftButton);
            scr_background = scr->palette().color(QPalette::Window);
            QTest::mouseClick(control<QLabel>(form, "lbl_con_vertlow"), Qt::LeftButton);
        };
        w.cmd_config->click();
        QTRY_VERIFY_WITH_TIMEOUT(painted->paints > 0, 10000);
        QCOMPARE(scr_background, QColor(10, 20, 30));
        QCOMPARE(w.model.state.colours.col_scr, 0x1E140Au);
        QCOMPARE(w.model.state.colours.col_vertlow, before);
        QVERIFY(h.prompts.unexpected.isEmpty());
        // Row 1 is the scrambled "Beta": its name part now has the new colour.
        const QRect row = w.lst_dtv->visualItemRect(w.lst_dtv->item(1));
        const QImage drawn = w.lst_dtv->viewport()->grab().toImage();
        QCOMPARE(QColor(drawn.pixel(row.right() - 4, row.center().y())), QColor(10, 20, 30));
        w.form.close();
        QVERIFY(h.read_file("vorlak.reg").contains("col_scr=1E140A\r\n"));
    }

    void receiver_and_serial_settings() {
        Harness h("receiver=2\r\ncom_sleep=40\r\n");
        TestWindow w = h.ui();
        AppState& state = w.model.state;
        QString receiver_shown;
        QStringList sleep_texts;
        h.while_open << [&](Tform_change& form) {
            ConfigPage& page = *form.config;
            receiver_shown = page.cmb_receiver->currentText();
            QCOMPARE(page.cmb_receiver->count(), 8);
            page.cmb_receiver->setFocus();
            for (int k = 0; k < 6; ++k)
                QTest::keyClick(page.cmb_receiver, Qt::Key_Down);
            QCOMPARE(page.cmb_receiver->currentText(), QString());
            QCOMPARE(state.receiver_type, 8);
            QTest::keyClicks(page.cmb_receiver->lineEdit(), "mine");
            QCOMPARE(state.receiver_type, 0);
            QTest::keyClick(page.cmb_receiver, Qt::Key_Down); // from no item to the first
            QCOMPARE(state.receiver_type, 1);

            QTest::mouseClick(page.chk_flush, Qt::LeftButton);
            QVERIFY(state.serial.com_flush);
            QTest::mouseClick(page.chk_toggle, Qt::LeftButton);
            QTest::mouseClick(page.chk_toggle, Qt::LeftButton);
            QVERIFY(!state.serial.com_toggle);

            QLineEdit* sleep = page.txt_sleep;
            sleep->setFocus();
            QTest::mouseClick(sleep, Qt::LeftButton);
            QCOMPARE(sleep->selectedText(), QString()); // these boxes keep the cursor
            sleep->end(false);
            QTest::keyClicks(sleep, "x5");
            sleep_texts << sleep->text();
            QCOMPARE(state.serial.com_sleep, 405);
            QTest::keyClick(sleep, Qt::Key_Backspace);
            QTest::keyClick(sleep, Qt::Key_Backspace);
            QTest::keyClick(sleep, Qt::Key_Backspace);
            sleep_texts << sleep->text();
            QCOMPARE(state.serial.com_sleep, 4); // empty: the last number stays
            QTest::keyClick(sleep, Qt::Key_0);
            QCOMPARE(state.serial.com_sleep, 0);
            // A pasted text the keys could not have typed is refused whole.
            QGuiApplication::clipboard()->setText("-5");
            sleep->selectAll();
            QTest::keyClick(sleep, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(sleep->text(), QString("0"));
            QCOMPARE(state.serial.com_sleep, 0);
            page.txt_inputtimeout->selectAll();
            // Each key past a minute is refused, the last one as no integer at all.
            QTest::keyClicks(page.txt_inputtimeout, "3000000000");
            QCOMPARE(state.serial.com_inputtimeout, 30000);
        };
        w.cmd_config->click();
        QCOMPARE(receiver_shown, QString("Echostar AD 2000 IP"));
        QCOMPARE(sleep_texts, (QStringList{"405", ""}));
        const QString no_time = "' is no time for the serial link: enter 0 to 60000 ms.";
        QCOMPARE(h.prompts.messages, (QStringList{"'300000" + no_time, "'3000000" + no_time,
                                                  "'30000000" + no_time, "'300000000" + no_time,
                                                  "'3000000000' is not a valid integer value."}));
        QCOMPARE(state.serial.com_pollingdelay, 50);
        w.form.close();
        const QByteArray settings = h.read_file("vorlak.reg");
        for (const char* line : {"receiver=1\r\n", "com_flush=0\r\n", "com_toggle=1\r\n",
                                 "com_sleep=0\r\n", "com_inputtimeout=30000\r\n"})
            QVERIFY2(settings.contains(line), line);
    }

    void first_start_asks_once_and_keeps_the_receiver() {
        QTemporaryDir dir;
        {
            Harness h{QByteArray()};
            h.while_open << [&](Tform_change& form) {
                QComboBox* receiver = form.config->cmb_receiver;
                QCOMPARE(receiver->currentIndex(), -1);
                receiver->setFocus();
                QTest::keyClick(receiver, Qt::Key_Down);
                QTest::keyClick(receiver, Qt::Key_Down);
            };
            h.w->show();
            QTRY_COMPARE_WITH_TIMEOUT(h.pages_opened.size(), 1, 10000);
            QCOMPARE(h.prompts.messages.size(), 1);
            QVERIFY(h.prompts.messages[0].startsWith("Please enter the receiver type you use\n"));
            QCOMPARE(h.ui().model.state.receiver_type, 2);
            h.w->close();
            QVERIFY(QFile::copy(h.path("vorlak.reg"), dir.filePath("vorlak.reg")));
        }
        QFile settings(dir.filePath("vorlak.reg"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        Harness again(settings.readAll());
        QVERIFY(shown(*again.w));
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(again.ui().model.state.receiver_type, 2);
        QVERIFY(again.prompts.messages.isEmpty());
        QVERIFY(again.pages_opened.isEmpty());
    }

    // ---- Robustness ----

    // Random presses, entries and choices on the satellite and general pages
    // of both variants: only the current satellite's records and the general
    // settings' bytes may change.
    void random_input_stays_in_its_fields() {
        const std::size_t setting_bytes[] = {layout::pin,
                                             layout::pin + 1,
                                             layout::aspect,
                                             layout::menu_language,
                                             layout::time_zone,
                                             layout::summer_time,
                                             layout::banner_time,
                                             layout::lnb_power,
                                             layout::time_offset,
                                             layout::gmt,
                                             layout::tv_standard,
                                             layout::main_audio_language,
                                             layout::second_audio_language,
                                             layout::east_limit,
                                             layout::east_limit + 1,
                                             layout::west_limit,
                                             layout::west_limit + 1,
                                             layout::positioner_position,
                                             layout::positioner_position + 1,
                                             layout::loop_through};
        const char* typed[] = {"", "0", "1500", "65536", "-3", "12a", "99999999999", "ÄÖÜ name"};
        std::mt19937 random(7);
        for (const bool ci : {false, true}) {
            Harness h(ci ? "receiver=4\r\n" : "receiver=3\r\n");
            h.load(ci ? demo_receiver(DemoVariant::ci) : ad_image());
            TestWindow w = h.ui();
            Tform_change& form = *w.form_change;
            const Receiver start = w.model.rx;
            for (int round = 0; round < 6; ++round) {
                const bool satellite = round % 2 == 0;
                const SatView view = static_cast<SatView>(random() % (ci ? 1 : 3));
                if (!ci)
                    (view == SatView::all      ? w.cmd_allsat
                     : view == SatView::analog ? w.cmd_analogsat
                                               : w.cmd_digitalsat)
                        ->click();
                const int slot = w.model.state.current_sat;
                h.while_open << [&](Tform_change& open) {
                    QWidget* page =
                        open.page(satellite ? ValuePage::satellite : ValuePage::general);
                    const QList<QWidget*> all = page->findChildren<QWidget*>();
                    QList<QWidget*> controls;
                    for (QWidget* widget : all)
                        if (widget->isVisibleTo(&open) && widget->isEnabled() &&
                            (qobject_cast<ValueField*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<ValueEdit*>(widget)))
                            controls << widget;
                    QVERIFY(!controls.isEmpty());
                    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                                       Qt::MiddleButton};
                    const Qt::KeyboardModifiers modifiers[] = {{},
                                                               Qt::ShiftModifier,
                                                               Qt::ControlModifier,
                                                               Qt::ShiftModifier |
                                                                   Qt::ControlModifier};
                    for (int n = 0; n < 150; ++n) {
                        QWidget* target = controls[static_cast<int>(random() % controls.size())];
                        if (auto* combo = qobject_cast<QComboBox*>(target)) {
                            combo->setFocus();
                            QTest::keyClick(combo, random() % 2 ? Qt::Key_Down : Qt::Key_Up);
                        } else if (auto* edit = qobject_cast<ValueEdit*>(target)) {
                            type_and_enter(edit,
                                           QString::fromUtf8(typed[random() % std::size(typed)]));
                        } else {
                            QTest::mouseClick(target, buttons[random() % 3],
                                              modifiers[random() % 4]);
                        }
                    }
                };
                if (satellite)
                    QTest::mouseClick(w.txt_satdata, Qt::LeftButton);
                else
                    QTest::mouseClick(w.txt_general, Qt::LeftButton);
                QVERIFY(!form.isVisible());
                const EditTables& t = w.model.rx.tables;
                for (int s = 0; s < layout::satellite_slots; ++s) {
                    if (s == slot) continue;
                    QCOMPARE(t.a_satinfo[s], start.tables.a_satinfo[s]);
                    QCOMPARE(t.a_satinfo2[s], start.tables.a_satinfo2[s]);
                    QCOMPARE(t.a_satname[s], start.tables.a_satname[s]);
                }
                QVERIFY(t.a_satname[slot].size() <= 15 ||
                        t.a_satname[slot] == start.tables.a_satname[slot]);
                Bytes image = w.model.rx.image;
                Bytes expected = start.image;
                for (std::size_t offset : setting_bytes)
                    set_byte(image, offset, byte_at(expected, offset));
                QVERIFY2(image == expected, ci ? "CI" : "AD");
            }
        }
    }

    // ---- Texts that fit ----

    void longest_texts_fit_their_controls() {
        Harness h;
        TestWindow w = h.ui();
        const QFontInfo used(w.txt_satdata->font());
        if (!used.family().contains("Narrow"))
            QSKIP(qPrintable("the narrow substitute font is not installed (fonts-liberation); "
                             "the program uses " +
                             used.family()));
        auto panel_width = [](const QLabel* panel) {
            return panel->contentsRect().adjusted(2, 1, -1, -1).width();
        };
        auto fits = [](const QWidget* widget, int width, const QString& text) {
            const int needed = widget->fontMetrics().horizontalAdvance(text);
            if (needed > width)
                qWarning("%s: \"%s\" needs %d of %d pixels", qPrintable(widget->objectName()),
                         qPrintable(text), needed, width);
            return needed <= width;
        };
        for (const char* text :
             {"LOF low: different A/D!", "Pol. contr.: diff. A/D!", "Freq. band: diff. A/D!",
              "Ku/C control: 0/22 kHz", "Analog Eingang: B"})
            QVERIFY(fits(w.txt_satdata, panel_width(w.txt_satdata), text));
        QVERIFY(fits(w.lbl_dch_data, panel_width(w.lbl_dch_data), "Bayerisches Fernsehe"));
        QVERIFY(fits(w.lbl_dch_data, panel_width(w.lbl_dch_data), "Status: scrambled"));
        QVERIFY(fits(w.txt_general, panel_width(w.txt_general), "West limit: No limits"));
        QVERIFY(fits(w.txt_general, panel_width(w.txt_general), "Ost Limit: keine Limits"));

        Tform_change& form = *w.form_change;
        h.load(ad_image());
        for (int language = 0; language < 2; ++language) {
            for (const ValuePage page :
                 {ValuePage::satellite, ValuePage::general, ValuePage::configuration}) {
                form.show_page(page);
                // The title starts 8 pixels into its box and needs a pixel on each side.
                for (QGroupBox* box : form.findChildren<QGroupBox*>())
                    if (box->isVisibleTo(&form))
                        QVERIFY(fits(box, box->width() - 10, box->title()));
            }
            w.cmd_spr->click();
        }
        ValueField* shortest = field(form, "lbl_loflow");
        const int field_width =
            shortest->contentsRect().width() - shortest->fontMetrics().horizontalAdvance('x') / 2;
        for (const char* text :
             {"different A/D!", "Universal", "not found", "SMATV 16", "keine Limits", "0/22 kHz"})
            QVERIFY(fits(shortest, field_width, QString::fromUtf8(text)));
        for (QComboBox* combo : form.findChildren<QComboBox*>()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = true;
            const int width = combo->style()
                                  ->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, combo)
                                  .width();
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY(fits(combo, width, combo->itemText(i)));
        }
    }
};

QTEST_MAIN(ValueEditorTest)
#include "value_editor_test.moc"
