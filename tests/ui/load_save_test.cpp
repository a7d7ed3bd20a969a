// The "load" and "save" commands through the scripted prompts: file step,
// window update, decode report, refusals and the overwrite question.

#include "window_harness.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/text_encoding.h"
#include "model/view_rules.h"
#include "ui/files/load_save_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <random>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

/// The slots a display order of the random tables lists: they fill it with
/// distinct slots up to the first free entry. The test's own reading, so
/// that the window's rows are not checked through the rule that made them.
std::vector<int> listed_slots(const Bytes& order) {
    std::vector<int> listed;
    for (char entry : order) {
        if (entry == '\xFF') break;
        listed.push_back(static_cast<unsigned char>(entry));
    }
    return listed;
}

Bytes every_slot() {
    Bytes order;
    for (int slot = 0; slot < 50; ++slot)
        order += static_cast<char>(slot);
    return order;
}

} // namespace

namespace {

QByteArray bytes_of_image(const Receiver& rx) {
    return QByteArray(rx.image.data(), static_cast<qsizetype>(layout::image_size(rx.ci_flag)));
}

} // namespace

class LoadSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void load_ad_image() {
        Harness h;
        const QString file = h.load(small_ad_receiver(), "ad.bin");
        TestWindow w = h.ui();
        QCOMPARE(h.prompts.filters,
                 QStringList{"Quorin Files (*.bin)|*.bin|Alle Dateien (*.*)|*.*"});
        QCOMPARE(h.prompts.folders, QStringList{h.dir.path()});
        QVERIFY(h.prompts.messages.isEmpty());
        QCOMPARE(h.prompts.busy_depth, 0);
        QVERIFY(!w.model.rx.ci_flag);
        QCOMPARE(q(w.model.state.filepath),
                 QDir::toNativeSeparators(QFileInfo(file).absolutePath()));

        QCOMPARE(w.frm_sat->title(), QString("4 Satellites"));
        QCOMPARE(w.lst_asat->count(), 50);
        QCOMPARE(Harness::rows(w.lst_asat).mid(0, 5),
                 (QStringList{"1 Astra", "2 Hotbird", "3 Sirius", "4 Thor", "5 "}));
        QCOMPARE(w.lst_asat->currentRow(), 0);
        QVERIFY(w.cmd_allsat->isChecked());
        for (QWidget* on : std::initializer_list<QWidget*>{
                 w.cmd_allsat, w.cmd_analogsat, w.cmd_digitalsat, w.cmd_save, w.cmd_write,
                 w.txt_satdata, w.txt_general, w.lst_asat})
            QVERIFY2(on->isEnabled() && !on->isHidden(), qPrintable(on->objectName()));
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 w.lst_ach, w.frm_ach, w.frm_achr, w.frm_ach_data, w.frm_dtr, w.frm_dtr_data,
                 w.frm_dch_data, w.frm_dch_tv, w.frm_dch_radio, w.cmd_dec, w.cmd_hex, w.cmd_zoom})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        const QStringList satellite = Harness::lines(w.txt_satdata);
        QCOMPARE(satellite.value(0), QString("Astra"));
        QCOMPARE(satellite.value(1), QString("analog+digital"));
        QCOMPARE(satellite.value(2), QString("Long:   0.0 e"));
        const QStringList general = Harness::lines(w.txt_general);
        QCOMPARE(general.value(0).left(12), QString("East limit: "));
        QCOMPARE(general.last(), QString("PIN: 0000"));
        QVERIFY(!w.cmd_import->isEnabled());
        QCOMPARE(w.form_change->windowTitle(), QString("change values"));
    }

    void names_are_shown_as_windows_1252() {
        Receiver rx = small_ad_receiver();
        rx.tables.a_satname[4] = "M\xFCnchen \x80\x81";
        QVERIFY(!rebuild(rx, 3));
        Harness h;
        h.load(rx);
        QCOMPARE(h.ui().lst_asat->item(4)->text(), QString::fromUtf8("5 München €\u0081"));
        Harness::click_row(h.ui().lst_asat, 4);
        QCOMPARE(Harness::lines(h.ui().txt_satdata).value(0), QString::fromUtf8("München €\u0081"));
    }

    void load_demo_images() {
        // What the demo images hold, as `sendolin-tool info` lists them.
        const QStringList names = {"Astra 19.2E", "Hotbird 13.0E", "Astra 28.2E",
                                   "Thor 0.8W",   "Türksat 42.0E", "Eutelsat 5.0W"};
        for (bool ci : {false, true}) {
            Harness h;
            const Receiver demo = demo_receiver(ci ? DemoVariant::ci : DemoVariant::ad);
            h.load(demo);
            TestWindow w = h.ui();
            QVERIFY(h.prompts.messages.isEmpty());
            QCOMPARE(w.model.rx.ci_flag, ci);
            QCOMPARE(w.cmd_analogsat->isHidden(), ci);
            if (ci) {
                // A CI image opens in the digital view on the first of its five
                // digital satellites, slots 0 to 4 in order.
                QVERIFY(w.cmd_digitalsat->isChecked());
                QCOMPARE(w.frm_sat->title(), QString("5 digital Sats"));
                QCOMPARE(Harness::rows(w.lst_asat),
                         (QStringList{"1 Astra 19.2E", "2 Hotbird 13.0E", "3 Astra 28.2E",
                                      "4 Thor 0.8W", "5 Türksat 42.0E"}));
                QVERIFY(!w.frm_dch_tv->isHidden() && !w.frm_dtr->isHidden() &&
                        !w.cmd_hex->isHidden());
                QCOMPARE(w.lst_dtv->count(), 15);
                QCOMPARE(w.frm_dch_tv->title(), QString("15 TV channels"));
                QCOMPARE(Harness::selected(w.lst_dtv), QList<int>{0});
                QVERIFY(w.lbl_dch_data->isEnabled());
                QCOMPARE(Harness::lines(w.lbl_dch_data).value(0), QString("Das Erste"));
            } else {
                QVERIFY(w.cmd_allsat->isChecked());
                QVERIFY(w.frm_dch_tv->isHidden());
                QCOMPARE(w.lst_asat->count(), 50);
            }
            // Every satellite row shows its own satellite in the panel: in both
            // images row k is slot k, and slots past the sixth are unnamed.
            for (int row = 0; row < w.lst_asat->count(); ++row) {
                Harness::click_row(w.lst_asat, row);
                QCOMPARE(w.model.state.current_sat, row);
                QCOMPARE(Harness::lines(w.txt_satdata).value(0), names.value(row));
            }
        }
    }

    void random_images_load_and_save_unchanged() {
        std::mt19937 random(20261222);
        int rows_checked[3] = {};
        for (int round = 0; round < 6; ++round) {
            const bool ci = round % 2 == 1;
            const std::optional<Receiver> random_rx = random_full_receiver(ci, random, 3);
            QVERIFY(random_rx);
            const Receiver& rx = *random_rx;
            Harness h;
            h.load(rx, "random.bin");
            TestWindow w = h.ui();
            // Names travel through the window's text conversion untouched: an
            // unedited image saves byte for byte as it was loaded. A CI image
            // opens on its first digital satellite's first channel, which the
            // receiver remembers in that satellite's record.
            h.prompts.save_answers << h.path("again.bin");
            w.cmd_save->click();
            QByteArray saved = h.read_file("again.bin");
            QByteArray loaded = h.read_file("random.bin");
            const std::vector<int> digital = listed_slots(rx.tables.d_satdisp);
            if (ci && !digital.empty() && rx.tables.tv_count(digital[0]) > 0) {
                const auto record =
                    static_cast<qsizetype>(layout::a_satinfo2_area + 16 * digital[0]);
                QCOMPARE(get_word(Bytes(saved.constData(), saved.size()),
                                  record + a_satinfo2_field::last_channel),
                         0u);
                saved.replace(record, 16, QByteArray(16, '\0'));
                loaded.replace(record, 16, QByteArray(16, '\0'));
            }
            QCOMPARE(saved, loaded);
            const EditTables& t = rx.tables;
            for (SatView view : {SatView::all, SatView::analog, SatView::digital}) {
                if (ci && view == SatView::analog) continue;
                (view == SatView::all      ? w.cmd_allsat
                 : view == SatView::analog ? w.cmd_analogsat
                                           : w.cmd_digitalsat)
                    ->click();
                const std::vector<int> order = view == SatView::all ? listed_slots(every_slot())
                                               : view == SatView::analog ? listed_slots(t.a_satdisp)
                                                                         : digital;
                QCOMPARE(w.lst_asat->count(), static_cast<int>(order.size()));
                for (int row = 0; row < w.lst_asat->count(); row += 7) {
                    Harness::click_row(w.lst_asat, row);
                    const int slot = order[row];
                    ++rows_checked[static_cast<int>(view)];
                    QCOMPARE(w.model.state.current_sat, slot);
                    const Bytes& name = t.a_satname[slot];
                    QCOMPARE(w.lst_asat->item(row)->text(),
                             QString::number(row + 1) + " " +
                                 q(cp1252_to_utf8(name.substr(0, name.find('\0')))));
                    if (view == SatView::digital) {
                        QCOMPARE(w.lst_dtv->count(), t.tv_count(slot));
                        QCOMPARE(w.lst_dra->count(), t.radio_count(slot));
                        QCOMPARE(w.lst_dtr->count(), t.tp_count(slot));
                    } else if (view == SatView::analog) {
                        QCOMPARE(w.lst_ach->count(), t.a_chnumber[analog_tv][slot]);
                        QCOMPARE(w.lst_achr->count(), t.a_chnumber[analog_radio][slot]);
                    }
                }
            }
        }
        // Every view had rows to check in some round: the seed is not one that checks nothing.
        for (int checked : rows_checked)
            QVERIFY(checked > 0);
    }

    void load_refusals() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        const Bytes before = w.model.rx.image;

        w.cmd_load->click(); // cancelled: empty answer
        QVERIFY(h.prompts.messages.isEmpty());

        const QString other = QDir::tempPath() + "/sendolin-missing-folder/none.bin";
        h.prompts.open_answers << other;
        w.cmd_load->click();
        QCOMPARE(h.prompts.messages, QStringList{"File not found"});
        QCOMPARE(q(w.model.state.filepath),
                 QDir::toNativeSeparators(QDir::tempPath() + "/sendolin-missing-folder"));

        h.write_file("huge.bin", QByteArray(200001, '\0'));
        h.prompts.open_answers << h.path("huge.bin");
        w.cmd_load->click();
        QCOMPARE(h.prompts.messages.size(), 2);
        QVERIFY(h.prompts.messages[1].contains("huge.bin"));
        QVERIFY(w.model.rx.image == before);
        QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Astra"));

        w.cmd_spr->click();
        h.prompts.open_answers << other;
        w.cmd_load->click();
        QCOMPARE(h.prompts.messages.last(), QString("Datei nicht gefunden"));
        QCOMPARE(w.form_change->windowTitle(), QString("Parameter ändern"));
    }

    void read_decodes_the_image_as_it_stands() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();
        w.cmd_spr->click();
        w.cmd_digitalsat->click();
        // As a serial read leaves it: a CI image in the buffer, no file.
        const Receiver demo = demo_receiver(DemoVariant::ci);
        w.model.rx.image = demo.image;
        w.model.rx.ci_flag = true;
        h.prompts.filters.clear();
        w.load_save->cmd_loadClick(LoadSource::read_button);
        QVERIFY(h.prompts.filters.isEmpty());
        QVERIFY(w.cmd_analogsat->isHidden());
        QVERIFY(w.cmd_digitalsat->isChecked());
        QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Astra 19.2E"));
        QCOMPARE(w.form_change->windowTitle(), QString("Parameter ändern"));
        QVERIFY(w.cmd_save->isEnabled() && w.cmd_write->isEnabled());
    }

    void counts_cut_at_load_are_reported() {
        Receiver rx = small_ad_receiver();
        // The image claims 700 TV channels for slot 3; a list holds 600.
        put_word(rx.image, layout::d_sat1_area + 3 * layout::d_sat1_size + d_sat1_field::tv_count,
                 700);
        Receiver copy = rx;
        const Message expected = decode_image(copy).describe();
        QVERIFY(!expected.empty());
        Harness h;
        h.load(rx);
        QCOMPARE(h.prompts.messages, QStringList{q(expected.en)});
        QCOMPARE(h.ui().model.rx.tables.tv_count(3), 600);
    }

    void save_with_overwrite_question() {
        Harness h;
        h.load(small_ad_receiver(), "source.bin");
        TestWindow w = h.ui();
        // What the save must write: the same tables rebuilt by the core.
        Receiver expected = w.model.rx;
        QVERIFY(!rebuild(expected, w.model.state.receiver_type));

        h.prompts.save_answers << h.path("out.bin");
        w.cmd_save->click();
        QCOMPARE(h.prompts.filters.last(),
                 QString("Quorin Files (*.bin) |*.bin|All Files (*.*) |*.*"));
        QVERIFY(h.prompts.questions.isEmpty());
        QCOMPARE(h.read_file("out.bin"), bytes_of_image(expected));
        QCOMPARE(h.read_file("out.bin").size(), 147648);

        h.write_file("old.bin", "old contents");
        h.prompts.save_answers << h.path("old.bin");
        h.prompts.yes_no_answers << false;
        w.cmd_save->click();
        QCOMPARE(h.prompts.questions, QStringList{"File exist, save anyway?"});
        QCOMPARE(h.prompts.captions.last(), QString("Notice"));
        QCOMPARE(h.read_file("old.bin"), QByteArray("old contents"));

        w.cmd_spr->click();
        h.prompts.save_answers << h.path("old.bin");
        h.prompts.yes_no_answers << true;
        w.cmd_save->click();
        QCOMPARE(h.prompts.questions.last(),
                 QString("Datei existiert bereits, trotzdem speichern?"));
        QCOMPARE(h.prompts.captions.last(), QString("Hinweis"));
        QCOMPARE(h.read_file("old.bin"), bytes_of_image(expected));

        w.cmd_save->click(); // cancelled
        QVERIFY(h.prompts.messages.isEmpty());
        QVERIFY(h.prompts.unexpected == QStringList{"save file"});
        QCOMPARE(w.lst_asat->currentRow(), 0); // saving leaves the window as it was
    }

    void save_equals_the_command_line_resave() {
        const QString tool = SENDOLIN_BINARY_DIR "/tools/sendolin-tool";
        QVERIFY2(QFileInfo(tool).isExecutable(), "build sendolin-tool first");
        for (const char* example : {"demo-ad.bin", "demo-ci.bin"}) {
            const QString source = QString(SENDOLIN_SOURCE_DIR "/examples/") + example;
            QVERIFY2(QFileInfo::exists(source), qPrintable(source + " is missing"));
            Harness h;
            QVERIFY(QFile::copy(source, h.path("in.bin")));
            // Receiver type 1 also sets the satellite count while saving. (A CI
            // load selects the first channel, which the demo records already name.)
            QProcess resave;
            resave.start(tool, {"resave", h.path("in.bin"), h.path("tool.bin"), "--receiver", "1"});
            QVERIFY(resave.waitForFinished(30000));
            QCOMPARE(resave.exitCode(), 0);
            h.ui().model.state.receiver_type = 1;
            h.prompts.open_answers << h.path("in.bin");
            h.ui().cmd_load->click();
            h.prompts.save_answers << h.path("window.bin");
            h.ui().cmd_save->click();
            QVERIFY(!h.read_file("window.bin").isEmpty());
            QCOMPARE(h.read_file("window.bin"), h.read_file("tool.bin"));
        }
    }

    void save_failures_are_reported() {
        Harness h;
        h.load(small_ad_receiver());
        TestWindow w = h.ui();

        const QString nowhere = h.path("no-such-folder/out.bin");
        h.prompts.save_answers << nowhere;
        w.cmd_save->click();
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY(h.prompts.messages[0].contains("out.bin"));
        QVERIFY(!QFileInfo::exists(nowhere));

        // Over capacity: more digital TV channels than the AD area holds.
        EditTables& t = w.model.rx.tables;
        for (int s = 0; s < 4; ++s) {
            t.set_tv_count(s, 600);
            for (int k = 0; k < 600; ++k)
                t.d_ch[s][k] = digital_record("x", 0);
        }
        const auto refusal = check_capacity(w.model.rx);
        QVERIFY(refusal);
        h.prompts.save_answers << h.path("full.bin");
        w.cmd_save->click();
        QCOMPARE(h.prompts.messages.last(), q(refusal->en));
        QVERIFY(!QFileInfo::exists(h.path("full.bin")));
    }
};

QTEST_MAIN(LoadSaveTest)
#include "load_save_test.moc"
