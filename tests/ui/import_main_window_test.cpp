// The import dialog opened from the main window: what the main window shows
// after an insertion.

#include "window_harness.h"

#include "model/view_rules.h"
#include "ui/import/import_dialog.h"

#include <algorithm>

#include <QtTest>

namespace sendolin::testing {

class ImportMainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void replaceAllLeavesTheLastReplacedSatelliteShown();
    void analogInsertionRebuildsOnlyTheGrownList();
};

void ImportMainWindowTest::replaceAllLeavesTheLastReplacedSatelliteShown() {
    Harness h;
    h.prompts.open_answers << SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin";
    h.ui().cmd_load->click();
    h.ui().cmd_digitalsat->click();
    QCOMPARE(h.ui().lst_asat->currentRow(), 0);

    h.prompts.open_answers << SENDOLIN_SOURCE_DIR "/examples/channels.dvb";
    h.ui().cmd_import->click();
    auto* dialog = h.ui().form_import;
    QTRY_VERIFY(dialog->findChild<QListWidget*>("lst_sat")->count() == 4);

    h.prompts.ok_cancel_answers << true;
    dialog->findChild<QPushButton*>("cmd_replace")->click();

    // Thor (slot 3, 0.8 W) is the last satellite replaced; its row is selected and its lists shown.
    const std::vector<int> rows = view_rows(h.ui().model.rx, SatView::digital, 0);
    const int thor_row = static_cast<int>(std::find(rows.begin(), rows.end(), 3) - rows.begin());
    QCOMPARE(h.ui().model.state.current_sat, 3);
    QCOMPARE(h.ui().lst_asat->currentRow(), thor_row);
    QCOMPARE(Harness::rows(h.ui().lst_dtv), QStringList{"1 NRK1"});
    QCOMPARE(Harness::rows(h.ui().lst_dra), QStringList{"1 NRK P1"});
    QCOMPARE(h.ui().frm_dch_tv->title(), QString("1 TV channels"));

    // Astra got the channels of its own group only.
    Harness::click_row(h.ui().lst_asat, 0);
    QCOMPARE(Harness::rows(h.ui().lst_dtv), (QStringList{"1 Das Erste", "2 ZDF", "3 Sky Cinema"}));
    QVERIFY(h.prompts.unexpected.isEmpty());
}

void ImportMainWindowTest::analogInsertionRebuildsOnlyTheGrownList() {
    Harness h;
    h.prompts.open_answers << SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin";
    h.ui().cmd_load->click();
    h.ui().cmd_analogsat->click();
    const int tv_before = h.ui().lst_ach->count();
    const int radio_before = h.ui().lst_achr->count();
    QCOMPARE(h.ui().lst_ach->currentRow(), 0);

    h.prompts.open_answers << SENDOLIN_SOURCE_DIR "/examples/channels.txt";
    h.ui().cmd_import->click();
    auto* dialog = h.ui().form_import;
    auto* channels = dialog->findChild<QListWidget*>("lst_ch");
    QTRY_VERIFY(channels->count() > 0);
    channels->selectAll();
    const int added = static_cast<int>(channels->selectedItems().size());
    dialog->findChild<QPushButton*>("cmd_addtv")->click();

    QCOMPARE(h.ui().lst_ach->count(), tv_before + added);
    QCOMPARE(h.ui().frm_ach->title(), QString("TV ch: %1").arg(tv_before + added));
    QVERIFY(h.ui().lst_ach->selectedItems().isEmpty());
    QCOMPARE(h.ui().lst_achr->count(), radio_before);

    dialog->findChild<QPushButton*>("cmd_addradio")->click();
    QCOMPARE(h.ui().frm_achr->title(), QString("Radio ch: %1").arg(radio_before + added));
    QVERIFY(h.ui().lst_achr->selectedItems().isEmpty());
    QVERIFY(h.prompts.unexpected.isEmpty());
}

} // namespace sendolin::testing

QTEST_MAIN(sendolin::testing::ImportMainWindowTest)
#include "import_main_window_test.moc"
