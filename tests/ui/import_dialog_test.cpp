// The import dialog driven offscreen through its controls.

#include "image/codecs.h"
#include "image/records.h"
#include "ui/import/import_dialog.h"
#include "ui/main/scripted_prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace sendolin {
namespace {

const QString examples = SENDOLIN_SOURCE_DIR "/examples/";

struct Dialog {
    Model model;
    ScriptedPrompts prompts;
    int refreshes = 0;
    std::unique_ptr<Tform_import> form;

    explicit Dialog(SatView view = SatView::digital) {
        model.state.sat_view = view;
        model.state.dvb_path = "/somewhere";
        form = std::make_unique<Tform_import>(model, prompts, [this] { ++refreshes; });
    }
    template <typename T> T* get(const char* name) const {
        T* widget = form->findChild<T*>(name);
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    QListWidget* lst_sat() const { return get<QListWidget>("lst_sat"); }
    QListWidget* lst_ch() const { return get<QListWidget>("lst_ch"); }
    void open(const QString& file) {
        prompts.open_answers << file;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    QStringList items(QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QStringList selected() const {
        QStringList texts;
        for (int i = 0; i < lst_ch()->count(); ++i)
            if (lst_ch()->item(i)->isSelected()) texts << lst_ch()->item(i)->text();
        return texts;
    }
    void click_row(QListWidget* list, int row) const {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void activationLoadsWhenEmptyAndAfterAViewChange();
    void cancellingAnAutomaticLoadAsksAgainNextTime();
    void windowActivationRunsTheRulesOncePerActivation();
    void refusedFilesKeepTheListed();
    void groupSelectionAndTheSelectionMenu();
    void addButtonsInsertDigitalChannels();
    void analogViewListsEveryEntryAndAddsAnalogChannels();
    void checkBoxesExcludeEachOther();
    void itemsAreDrawnInTheirColours();
    void replaceAllAsksFirst();
};

void ImportDialogTest::activationLoadsWhenEmptyAndAfterAViewChange() {
    Dialog d;
    QCOMPARE(d.form->windowTitle(), QString("import dvb2000 channels"));
    QVERIFY(!d.form->isModal());
    QVERIFY(!d.lst_sat()->isEnabled());
    QVERIFY(!d.get<QPushButton>("cmd_addtv")->isEnabled());
    QVERIFY(d.get<QPushButton>("cmd_addradio")->isEnabled());
    d.open(examples + "channels.dvb");
    QCOMPARE(
        d.prompts.filters,
        QStringList{"DVB2000 (*.dvb) SatcoDX (*.txt, *.shtml, *.sdx)|*.dvb;*.txt;*.shtml;*.sdx|"
                    "VDR (channels.conf) Enigma2 (lamedb)|*.conf;lamedb|Alle Dateien (*.*)|*.*"});
    QCOMPARE(d.prompts.folders, QStringList{"/somewhere"});
    QCOMPARE(QString::fromStdString(d.model.state.dvb_path) + "/", examples);
    QCOMPARE(d.items(d.lst_sat()), (QStringList{"Satellite 1", "Astra 1", "Hot Bird 13", "Thor"}));
    QVERIFY(d.lst_sat()->isEnabled() && d.lst_ch()->isEnabled() &&
            d.get<QPushButton>("cmd_addtv")->isEnabled());
    QCOMPARE(d.lst_sat()->currentRow(), 0);
    QCOMPARE(d.items(d.lst_ch()), (QStringList{"  12 NRK1", "  13 NRK P1"}));
    QCOMPARE(d.get<QLabel>("Label1")->text(), QString("Get DVB2000 channels from\n"));
    QVERIFY(d.get<QPushButton>("cmd_replace")->isVisible());

    // Shown again in the same view: nothing is loaded.
    d.form->hide();
    d.form->show();
    QCOMPARE(d.prompts.filters.size(), 1);

    // The main window changed its view: the table is dropped and loaded again.
    d.model.state.sat_view = SatView::analog;
    d.prompts.open_answers << examples + "channels.shtml";
    d.form->FormActivate();
    QCOMPARE(d.prompts.filters.last(),
             QString("SatcoDX (*.txt, *.shtml, *.sdx)|*.txt;*.shtml;*.sdx|Alle Dateien (*.*)|*.*"));
    QCOMPARE(d.get<QLabel>("Label1")->text(), QString("Get Satco Text files from\n"));
    QVERIFY(!d.get<QCheckBox>("chk_pcr")->isVisible());
    QVERIFY(!d.get<QCheckBox>("chk_sid")->isVisible());
    QCOMPARE(d.items(d.lst_sat()), (QStringList{"Astra 1 ", "Hot Bird 13 ", "Thor "}));
    QCOMPARE(d.items(d.lst_ch()), (QStringList{"   2 RTL", "   3 Premiere", "   4 Radio 21"}));
    QVERIFY(d.prompts.unexpected.isEmpty());

    // Back in the digital view with the load cancelled: no row names a dropped entry.
    d.model.state.sat_view = SatView::digital;
    d.form->FormActivate();
    QCOMPARE(d.form->table().import_count, 0);
    QCOMPARE(d.lst_ch()->count(), 0);
    QCOMPARE(d.lst_sat()->count(), 0);
    QVERIFY(!d.get<QPushButton>("cmd_addtv")->isEnabled());
    QTest::mouseClick(d.get<QPushButton>("cmd_addradio"), Qt::LeftButton);
    QCOMPARE(d.model.rx.tables.radio_count(0), 0);
}

void ImportDialogTest::cancellingAnAutomaticLoadAsksAgainNextTime() {
    Dialog d;
    d.form->show();
    QCOMPARE(d.prompts.filters.size(), 1);
    QCOMPARE(d.form->table().import_count, 0);
    d.form->hide();
    d.prompts.open_answers << examples + "channels.dvb";
    d.form->show();
    QCOMPARE(d.prompts.filters.size(), 2);
    QCOMPARE(d.form->table().import_count, 13);
}

void ImportDialogTest::windowActivationRunsTheRulesOncePerActivation() {
    Dialog d;
    d.form->show();
    d.form->activateWindow();
    if (!QTest::qWaitForWindowActive(d.form.get()))
        QSKIP("this platform does not activate windows");
    QCOMPARE(d.prompts.filters.size(), 1); // the show and its activation are one

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    d.prompts.open_answers << examples + "channels.dvb";
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    QCOMPARE(d.prompts.filters.size(), 2);
    QCOMPARE(d.form->table().import_count, 13);
}

void ImportDialogTest::refusedFilesKeepTheListed() {
    QTemporaryDir dir;
    QFile file(dir.filePath("short.dvb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    Dialog d;
    d.open(examples + "channels.dvb");
    for (const QString& bad : {dir.filePath("short.dvb"), dir.filePath("missing.dvb")}) {
        d.prompts.open_answers << bad;
        QTest::mouseClick(d.get<QPushButton>("cmd_load"), Qt::LeftButton);
    }
    QCOMPARE(d.prompts.messages, (QStringList{"Wrong file format", "File not found"}));
    QCOMPARE(d.form->table().import_count, 13);
    QCOMPARE(d.lst_sat()->count(), 4);
    QCOMPARE(d.lst_ch()->count(), 2);
}

void ImportDialogTest::groupSelectionAndTheSelectionMenu() {
    Dialog d;
    d.open(examples + "channels.dvb");
    d.click_row(d.lst_sat(), 1);
    QCOMPARE(d.form->group_start(), 2);
    QCOMPARE(d.items(d.lst_ch()), (QStringList{"   2 Das Erste", "   3 ZDF", "   4 Sky Cinema",
                                               "   5 Bayern 3", "   6 Klassik Radio"}));
    QCOMPARE(d.selected(), QStringList{"   2 Das Erste"});

    const auto trigger = [&](const char* item) { d.get<QAction>(item)->trigger(); };
    trigger("sel_tvfta");
    QCOMPARE(d.selected(), (QStringList{"   2 Das Erste", "   3 ZDF"}));
    trigger("sel_tv");
    QCOMPARE(d.selected(), (QStringList{"   2 Das Erste", "   3 ZDF", "   4 Sky Cinema"}));
    trigger("sel_radfta");
    QCOMPARE(d.selected(), QStringList{"   5 Bayern 3"});
    trigger("sel_rad");
    QCOMPARE(d.selected(), (QStringList{"   5 Bayern 3", "   6 Klassik Radio"}));
    QCOMPARE(d.get<QAction>("sel_tvfta")->text(), QString("select all tv channels (fta)"));

    // A web page without headings has no groups; its channels are listed all the same.
    QTemporaryDir dir;
    QFile page(dir.filePath("headless.shtml"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    QFile text(examples + "channels.txt");
    QVERIFY(text.open(QIODevice::ReadOnly));
    page.write(text.readAll());
    page.close();
    Dialog headless;
    headless.open(dir.filePath("headless.shtml"));
    QCOMPARE(headless.lst_sat()->count(), 0);
    QCOMPARE(headless.lst_ch()->count(), 10);

    // Offscreen, a synthesized double click does not reach the view; the signal stands in for it.
    d.click_row(d.lst_sat(), 2);
    emit d.lst_sat()->itemDoubleClicked(d.lst_sat()->item(2));
    QCOMPARE(d.selected(), (QStringList{"   8 Rai 1", "   9 Canal Plus", "  10 Radio Maria"}));
}

void ImportDialogTest::addButtonsInsertDigitalChannels() {
    Dialog d;
    d.model.state.current_sat = 4;
    d.model.rx.tables.set_tv_count(4, 1);
    d.open(examples + "channels.dvb");
    d.click_row(d.lst_sat(), 1);
    d.get<QAction>("sel_tv")->trigger();
    QTest::mouseClick(d.get<QPushButton>("cmd_addtv"), Qt::LeftButton);
    const EditTables& t = d.model.rx.tables;
    QCOMPARE(t.tv_count(4), 4);
    QCOMPARE(t.tp_count(4), 3);
    QCOMPARE(rec_text(t.d_ch[4][1].substr(6, 20), 0), Bytes("Das Erste"));
    QCOMPARE(d.refreshes, 1);

    QTest::mouseClick(d.get<QCheckBox>("chk_pcrv"), Qt::LeftButton);
    QTest::mouseClick(d.get<QCheckBox>("chk_sid"), Qt::LeftButton);
    d.get<QAction>("sel_rad")->trigger();
    QTest::mouseClick(d.get<QPushButton>("cmd_addradio"), Qt::LeftButton);
    QCOMPARE(t.radio_count(4), 2);
    // Bayern 3 shares Das Erste's transponder; Klassik Radio needs a new one.
    QCOMPARE(t.tp_count(4), 4);
    const Record& bayern = t.d_ch[4][600];
    QCOMPARE(rec_word(bayern, digital_channel::video_pid), 611u);
    QCOMPARE(rec_word(bayern, digital_channel::audio_pid), 611u);
    QCOMPARE(rec_word(bayern, digital_channel::pcr_pid), 611u);
    QCOMPARE(rec_word(bayern, digital_channel::service_id), 0u);
    QCOMPARE(rec_word(bayern, digital_channel::tp_index), 0u);
    QCOMPARE(d.refreshes, 2);

    // Nothing selected: nothing added, the main window refreshed all the same.
    d.lst_ch()->clearSelection();
    QTest::mouseClick(d.get<QPushButton>("cmd_addtv"), Qt::LeftButton);
    QCOMPARE(t.tv_count(4), 4);
    QCOMPARE(d.refreshes, 3);
    QVERIFY(d.prompts.messages.isEmpty());
}

void ImportDialogTest::analogViewListsEveryEntryAndAddsAnalogChannels() {
    Dialog d(SatView::analog);
    d.model.state.current_sat = 2;
    d.model.rx.tables.a_chnumber[analog_radio][2] = 5;
    d.open(examples + "channels.txt");
    QVERIFY(!d.lst_sat()->isEnabled());
    QCOMPARE(d.items(d.lst_sat()), QStringList{"Satellite 1"});
    QCOMPARE(d.items(d.lst_ch()), (QStringList{"   1 RTL", "   2 Premiere", "   3 Radio 21"}));
    QVERIFY(!d.get<QPushButton>("cmd_replace")->isVisible());
    d.lst_ch()->selectAll();
    QTest::mouseClick(d.get<QPushButton>("cmd_addradio"), Qt::LeftButton);
    const EditTables& t = d.model.rx.tables;
    QCOMPARE(t.a_chnumber[analog_radio][2], 8);
    QCOMPARE(rec_text(t.a_ch[analog_radio][2][6], 9), Bytes("Premiere"));
    QCOMPARE(byte_at(t.a_ch[analog_radio][2][6], 6), 0); // was encrypted
    QCOMPARE(byte_at(t.a_ch[analog_radio][2][6], 7) & 0x80, 0x80);
    QCOMPARE(d.refreshes, 1);
}

void ImportDialogTest::checkBoxesExcludeEachOther() {
    Dialog d;
    d.form->show();
    QCheckBox* pcr = d.get<QCheckBox>("chk_pcr");
    QCheckBox* pcrv = d.get<QCheckBox>("chk_pcrv");
    QTest::mouseClick(pcr, Qt::LeftButton);
    QVERIFY(pcr->isChecked() && !pcrv->isChecked());
    QTest::mouseClick(pcrv, Qt::LeftButton);
    QVERIFY(!pcr->isChecked() && pcrv->isChecked());
    QTest::mouseClick(pcrv, Qt::LeftButton);
    QVERIFY(!pcr->isChecked() && !pcrv->isChecked());
    QCOMPARE(pcr->text(), QString("force pcr pid to 0"));
    QCOMPARE(pcrv->text(), QString("force pcr pid to vpid"));
    QCOMPARE(d.get<QCheckBox>("chk_sid")->text(), QString("force service id to 0"));
}

void ImportDialogTest::itemsAreDrawnInTheirColours() {
    Dialog d;
    d.model.state.colours.col_scr = 0x102030; // red 0x30, green 0x20, blue 0x10
    d.open(examples + "channels.dvb");
    d.click_row(d.lst_sat(), 1); // Das Erste selected
    const QImage image = d.lst_ch()->viewport()->grab().toImage();
    const auto pixel = [&](int row, int x) {
        const QRect rect = d.lst_ch()->visualItemRect(d.lst_ch()->item(row));
        return QColor(image.pixel(x, rect.top() + 1));
    };
    const QColor window = d.lst_ch()->palette().color(QPalette::Base);
    const QColor highlight = d.lst_ch()->palette().color(QPalette::Highlight);
    QCOMPARE(pixel(0, 22), window);                   // free: window colour box
    QCOMPARE(pixel(0, 200), highlight);               // selected name part
    QCOMPARE(pixel(2, 22), QColor(0x30, 0x20, 0x10)); // Sky Cinema is encrypted
    QCOMPARE(pixel(2, 200), QColor(255, 204, 0));     // TV
    QCOMPARE(pixel(3, 200), QColor(51, 255, 255));    // radio

    Dialog a(SatView::analog);
    a.open(examples + "channels.txt");
    a.lst_ch()->clearSelection();
    const QImage analog = a.lst_ch()->viewport()->grab().toImage();
    const auto analog_pixel = [&](int row, int x) {
        return QColor(analog.pixel(x, a.lst_ch()->visualItemRect(a.lst_ch()->item(row)).top() + 1));
    };
    QCOMPARE(analog_pixel(0, 200), QColor(255, 102, 51));
    QCOMPARE(analog_pixel(2, 200), QColor(51, 153, 153));
    QCOMPARE(analog_pixel(1, 22), QColor(0xFF, 0xC8, 0xC8)); // default col_scr
}

void ImportDialogTest::replaceAllAsksFirst() {
    Dialog d;
    EditTables& t = d.model.rx.tables;
    t.d_satdisp[0] = 6; // Astra at 19.2 east
    set_byte(t.a_satinfo2[6], a_satinfo2_field::longitude_low, 192);
    t.set_tv_count(6, 9);
    d.open(examples + "channels.dvb");
    d.prompts.ok_cancel_answers << false << true;
    QTest::mouseClick(d.get<QPushButton>("cmd_replace"), Qt::LeftButton);
    QCOMPARE(t.tv_count(6), 9);
    QCOMPARE(d.refreshes, 0);
    QCOMPARE(d.prompts.questions.first(),
             QString("Note: This function replaces all digital channels on the active satellites  "
                     "this is done by the geographic position, if you don't like that a satellite "
                     "is replaced please change the geographic position of this satellite (e.g. "
                     "Astra from 19.2 to 19.3 east), continue?"));
    QCOMPARE(d.prompts.captions.first(), QString("Notice"));

    QTest::mouseClick(d.get<QPushButton>("cmd_replace"), Qt::LeftButton);
    QCOMPARE(t.tv_count(6), 3);
    QCOMPARE(t.radio_count(6), 2);
    QCOMPARE(d.model.state.current_sat, 6);
    QCOMPARE(d.refreshes, 1);
    QCOMPARE(d.lst_sat()->currentRow(), 1);
    QCOMPARE(d.selected(), (QStringList{"   5 Bayern 3", "   6 Klassik Radio"}));

    d.model.state.language = Language::german;
    d.prompts.ok_cancel_answers << false;
    QTest::mouseClick(d.get<QPushButton>("cmd_replace"), Qt::LeftButton);
    QCOMPARE(d.prompts.questions.last(),
             QString::fromUtf8("Hinweis: Diese Funktion ersetzt alle Kanäle der aktiven Satelliten "
                               "mit den DVB2000 Kanälen. Die Zuordnung erfolgt über die "
                               "geographischen Positionen. Wenn Sie nicht wünschen daß die Kanäle "
                               "eines Satelliten ersetzt werden so ändern Sie einfach dessen "
                               "geographische Position (z.B. Astra von 19.2 auf 19.3 Ost). "
                               "Fortfahren?"));
    QCOMPARE(d.prompts.captions.last(), QString("Hinweis"));
}

} // namespace sendolin

QTEST_MAIN(sendolin::ImportDialogTest)
#include "import_dialog_test.moc"
