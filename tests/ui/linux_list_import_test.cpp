// The import dialog with the VDR and Enigma2 lists: their satellites as
// groups, what was skipped said once.

#include "ui/import/import_dialog.h"
#include "ui/main/scripted_prompts.h"

#include <QListWidget>
#include <QTest>

#include <memory>

namespace sendolin {

// Shows the import dialog on its own, without a main window, once for each list format. It
// compares the satellite groups, the channels of one group and the single message about skipped
// records.
class LinuxListImportTest : public QObject {
    Q_OBJECT
  private slots:
    void each_kind_lists_its_satellites_and_says_what_it_skipped() {
        struct Case {
            const char* file;
            QStringList groups;
            QStringList first_group;
            const char* skipped;
        };
        // The counts in each message add up to the records left out: 1+1+1+1+2+2+1 = 9 for
        // channels.conf and 1+1+1+1+2 = 6 for lamedb.
        const Case cases[] = {
            {"channels.conf",
             {"Satellite 1", "19.2E", "13.0E"},
             {"   2 Das Erste", "   3 Sky Cinema", "   4 Bayern 3", "   5 Kanal: Eins",
              QString::fromUtf8("   6 Télé Öst")},
             "Records not imported: 1 with an unreadable number, 1 TV not in MPEG-2 (the receiver "
             "decodes MPEG-2 only), 1 neither TV nor radio, 1 on a DVB-S2 transponder (the "
             "receiver tunes DVB-S only), 2 not from a satellite (cable, terrestrial), 2 group "
             "separators, 1 malformed."},
            {"lamedb",
             {"Satellite 1", "19.2E", "13.0E"},
             {"   2 Das Erste", "   3 Bayern 3", "   4 Sky Cinema"},
             "Records not imported: 1 TV not in MPEG-2 (the receiver decodes MPEG-2 only), 1 "
             "neither TV nor radio, 1 on a DVB-S2 transponder (the receiver tunes DVB-S only), 1 "
             "not from a satellite (cable, terrestrial), 2 malformed."},
        };
        for (const Case& c : cases) {
            // Model, prompts and dialog are new for each case, so a message or group from the
            // first file cannot pass for one of the second.
            Model model;
            model.state.sat_view = SatView::digital;
            ScriptedPrompts prompts;
            Tform_import form(model, prompts, [] {});
            // Queued before show(), because nothing is clicked to choose a file: the dialog asks
            // for it once it is shown.
            prompts.open_answers << QString(SENDOLIN_SOURCE_DIR "/tests/fixtures/") + c.file;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            auto* lst_sat = form.findChild<QListWidget*>("lst_sat");
            auto* lst_ch = form.findChild<QListWidget*>("lst_ch");
            QStringList groups, channels;
            for (int i = 0; i < lst_sat->count(); ++i)
                groups << lst_sat->item(i)->text();
            QCOMPARE(groups, c.groups);
            // Row 1 is "19.2E", the group whose channels first_group lists. The click follows the
            // change of row so that the dialog reacts as it does to a user.
            lst_sat->setCurrentRow(1);
            QTest::mouseClick(lst_sat->viewport(), Qt::LeftButton, {},
                              lst_sat->visualItemRect(lst_sat->item(1)).center());
            for (int i = 0; i < lst_ch->count(); ++i)
                channels << lst_ch->item(i)->text();
            QCOMPARE(channels, c.first_group);
            // Comparing the whole list of messages also fails if the summary is given twice or
            // another message joins it.
            QCOMPARE(prompts.messages, QStringList{c.skipped});
        }
    }
};

} // namespace sendolin

QTEST_MAIN(sendolin::LinuxListImportTest)
#include "linux_list_import_test.moc"
