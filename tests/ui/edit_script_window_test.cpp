// An edit script and the same edits made in the main window and its value
// editor save the same bytes. Each script line is played on the window's
// controls as a user would make it (clicks on rows, right presses that
// prepare a menu, menu items, a press and a drop, clicks and keys on the
// value editor's pages); the script itself runs on the core's edit session.
// Both images are then saved and compared byte for byte.

#include "window_harness.h"

#include "editing/edit_script.h"
#include "model/view_rules.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <map>
#include <sstream>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Plays script lines on the window's controls.
class WindowPlayer {
  public:
    explicit WindowPlayer(Harness& h) : h_(h), w_(*h.w) {}

    /// False (with `error` set) for a line the player does not know.
    bool play(const std::string& line, QString& error) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty()) return true;
        const std::string& c = words[0];
        if (c == "view") {
            (words[1] == "all"      ? w_.cmd_allsat
             : words[1] == "analog" ? w_.cmd_analogsat
                                    : w_.cmd_digitalsat)
                ->click();
        } else if (c == "display") {
            (words[1] == "hex" ? w_.cmd_hex : w_.cmd_dec)->click();
        } else if (c == "sat") {
            const AppState& s = w_.model.state;
            const int row =
                row_of_slot(w_.model.rx, s.sat_view, s.receiver_type, std::stoi(words[1]));
            Harness::click_row(w_.lst_asat, row);
        } else if (c == "select") {
            RecordList* list = list_of(words[1]);
            const auto rows = parse_rows(words[2]);
            if (rows->empty()) {
                list->clearSelection();
                list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
                right_press(list);
            }
            for (std::size_t k = 0; k < rows->size(); ++k)
                Harness::click_row(list, (*rows)[k], k == 0 ? Qt::NoModifier : Qt::ControlModifier);
        } else if (c == "cut" || c == "copy" || c == "paste" || c == "duplicate" ||
                   c == "select-scrambled") {
            channel_menu(c);
        } else if (c == "move") {
            RecordList* from = list_of(words[1]);
            RecordList* to = list_of(words[3]);
            // The press that starts a drag; the drag itself ends in the drop.
            const QRect place = from->visualItemRect(from->item(std::stoi(words[2]) - 1));
            QTest::mousePress(from->viewport(), Qt::LeftButton, {}, place.center());
            to->dropped(from, words[4] == "end" ? -1 : std::stoi(words[4]) - 1);
            QTest::mouseRelease(w_.lst_asat->viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
        } else if (c == "sat-move") {
            const QRect place =
                w_.lst_asat->visualItemRect(w_.lst_asat->item(std::stoi(words[1]) - 1));
            QTest::mousePress(w_.lst_asat->viewport(), Qt::LeftButton, {}, place.center());
            w_.lst_asat->dropped(w_.lst_asat, words[2] == "end" ? -1 : std::stoi(words[2]) - 1);
        } else if (c == "tp-new" || c == "tp-delete") {
            right_press(w_.lst_dtr);
            trigger(c == "tp-new" ? w_.popup_dtr_new : w_.popup_dtr_del);
        } else if (c == "delete-all" || c == "sat-add" || c == "sat-del") {
            right_press(w_.lst_asat);
            QAction* item = c == "delete-all" ? w_.popup_delallch
                            : words[1] == "analog"
                                ? (c == "sat-add" ? w_.popup_addanalog : w_.popup_delanalog)
                                : (c == "sat-add" ? w_.popup_adddigital : w_.popup_deldigital);
            trigger(item);
        } else if (c == "undo" || c == "redo") {
            trigger(c == "undo" ? w_.menu_undo : w_.menu_redo);
        } else if (c == "click" || c == "type" || c == "choose") {
            return value_line(words, line, error);
        } else {
            error = QString("the window player does not know \"%1\"").arg(q(line));
            return false;
        }
        return true;
    }

  private:
    /// Opens the control's page as its panel or button does, uses the
    /// control while the page is shown, and leaves it with "Exit".
    bool value_line(const std::vector<std::string>& words, const std::string& line,
                    QString& error) {
        const QString name = q(words[1]);
        for (ValuePage page :
             {ValuePage::satellite, ValuePage::general, ValuePage::analog_channel,
              ValuePage::transponder, ValuePage::digital_channel, ValuePage::configuration}) {
            if (!w_.form_change->page(page)->findChild<QWidget*>(name)) continue;
            const std::string command = words[0];
            const std::string rest = line.substr(line.find(words[1]) + words[1].size());
            h_.while_open << [=](Tform_change& editor) {
                QWidget* control = editor.page(page)->findChild<QWidget*>(name);
                QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(name));
                if (command == "click") {
                    Qt::KeyboardModifiers modifiers;
                    if (rest.find("shift") != std::string::npos) modifiers |= Qt::ShiftModifier;
                    if (rest.find("ctrl") != std::string::npos) modifiers |= Qt::ControlModifier;
                    const bool right = rest.find("right") != std::string::npos;
                    QTest::mouseClick(control, right ? Qt::RightButton : Qt::LeftButton, modifiers,
                                      control->rect().center());
                } else if (command == "type") {
                    auto* edit = qobject_cast<QLineEdit*>(control);
                    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
                    edit->selectAll();
                    QTest::keyClicks(edit, q(rest.substr(1)));
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    qobject_cast<QComboBox*>(control)->setCurrentIndex(std::stoi(rest));
                }
            };
            const std::map<ValuePage, PanelText*> panels = {
                {ValuePage::satellite, w_.txt_satdata},
                {ValuePage::general, w_.txt_general},
                {ValuePage::analog_channel, w_.lbl_ach_data},
                {ValuePage::transponder, w_.lbl_dtr_data},
                {ValuePage::digital_channel, w_.lbl_dch_data}};
            if (const auto panel = panels.find(page); panel != panels.end())
                QTest::mouseClick(panel->second, Qt::LeftButton);
            else
                w_.cmd_config->click();
            if (!h_.while_open.isEmpty()) {
                error = QString("the page of %1 did not open").arg(name);
                return false;
            }
            return true;
        }
        error = QString("no page of the value editor holds %1").arg(name);
        return false;
    }

    RecordList* list_of(const std::string& name) const {
        const std::map<std::string, RecordList*> lists = {{"atv", w_.lst_ach},
                                                          {"aradio", w_.lst_achr},
                                                          {"dtv", w_.lst_dtv},
                                                          {"dradio", w_.lst_dra},
                                                          {"tp", w_.lst_dtr}};
        return lists.at(name);
    }

    /// A right press prepares the list's menu (and, on a channel list, makes
    /// it the current one) without changing the selection.
    static void right_press(RecordList* list) {
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    }

    static void trigger(QAction* item) {
        QVERIFY2(item->isVisible() && item->isEnabled(), qPrintable(item->objectName()));
        item->trigger();
    }

    void channel_menu(const std::string& command) {
        const bool analog = w_.model.state.sat_view == SatView::analog;
        RecordList* list = w_.list_widget(current_list(w_.model.state).value_or(ListId::dtv));
        right_press(list);
        const std::map<std::string, QAction*> items =
            analog ? std::map<std::string, QAction*>{{"cut", w_.popup_acut},
                                                     {"copy", w_.popup_acopy},
                                                     {"paste", w_.popup_apaste},
                                                     {"duplicate", w_.popup_adupl}}
                   : std::map<std::string, QAction*>{{"cut", w_.popup_dcut},
                                                     {"copy", w_.popup_dcopy},
                                                     {"paste", w_.popup_dpaste},
                                                     {"duplicate", w_.popup_ddupl},
                                                     {"select-scrambled", w_.popup_dselscrambled}};
        trigger(items.at(command));
    }

    Harness& h_;
    TForm1& w_;
};

struct Case {
    const char* name;
    const char* image;
    int receiver_type;
    const char* script;
};

const Case cases[] = {
    {"analog lists of an AD image", "demo-ad.bin", 3,
     "view analog\n"
     "sat 0\n"
     "select atv 2\n"
     "cut\n"
     "select aradio 1\n"
     "paste\n"
     "select atv 3\n"
     "duplicate\n"
     "move atv 1 aradio end\n"
     "move aradio 2 aradio 1\n"
     "select aradio 3\n"
     "copy\n"
     "sat 3\n"
     "select atv none\n"
     "paste\n"
     "sat-move 1 2\n"
     "sat 5\n"
     "delete-all\n"},
    {"digital lists of an AD image", "demo-ad.bin", 3,
     "view digital\n"
     "sat 0\n"
     "select dtv 2,4\n"
     "cut\n"
     "sat 1\n"
     "select dtv 3\n"
     "paste\n"
     "paste\n"
     "select dradio 1\n"
     "duplicate\n"
     "move dtv 1 dradio 2\n"
     "move dradio 1 dtv end\n"
     "select dtv 1,2\n"
     "move dtv 2 dtv 5\n"
     "tp-new\n"
     "select-scrambled\n"
     "display hex\n"
     "sat-move 1 3\n"
     "sat 4\n"
     "select dradio 2\n"
     "copy\n"
     "sat 0\n"
     "select dradio 1\n"
     "paste\n"
     "view all\n"
     "sat 7\n"
     "sat-add digital\n"
     "sat-add analog\n"},
    // A CI image stores the channel chosen last with each satellite, so
    // every selection the edits make counts.
    {"a CI image", "demo-ci.bin", 3,
     "select dtv 3\n"
     "cut\n"
     "select dradio 2\n"
     "paste\n"
     "sat 2\n"
     "select dtv 1-3\n"
     "copy\n"
     "sat 0\n"
     "select dtv 4\n"
     "paste\n"
     "move dtv 1 dradio 1\n"
     "move dradio 3 dtv 2\n"
     "select tp 2\n"
     "tp-new\n"
     "select tp 9\n"
     "tp-delete\n"
     "sat 3\n"
     "select dradio 1\n"
     "duplicate\n"
     "delete-all\n"
     "sat 4\n"
     "select dradio 2\n"
     "sat-del digital\n"},
    {"the value editor on an AD image, in every view", "demo-ad.bin", 3,
     "view analog\n"
     "sat 0\n"
     "click lbl_longitude shift\n"
     "click lbl_lofhigh right\n"
     "click lbl_diseqc\n"
     "type txt_asatname Astra Neu\n"
     "view digital\n"
     "sat 1\n"
     "click lbl_skewhor shift ctrl\n"
     "click lbl_22khz\n"
     "click lbl_freqband\n"
     "click lbl_pos right\n"
     "view all\n"
     "sat 3\n"
     "click lbl_lofhigh\n"
     "click lbl_polcontrol right\n"
     "click lbl_input\n"
     "type txt_pin 4711\n"
     "choose cmb_timeoffset 65\n"
     "click lbl_limiteast\n"
     "click lbl_limitwest right shift\n"
     "click lbl_gmt\n"
     "click lbl_loop\n"
     "type txt_position 1200\n"
     "choose cmb_banner 2\n"
     "choose cmb_receiver 0\n"},
    // Receiver type 2 shows the general page of a digital receiver without positioner.
    // The channel pages edit the row the lists show selected; a transponder
    // page closes by selecting the transponder's channels again.
    {"the analog channel page", "demo-ad.bin", 3,
     "view analog\n"
     "sat 0\n"
     "select atv 2\n"
     "click lbl_achlt right\n"
     "click lbl_achdec right\n"
     "click lbl_achaudiobw\n"
     "click lbl_achvlev\n"
     "click lbl_achpol right\n"
     "click lbl_achcku\n"
     "click lbl_achvbw\n"
     "click lbl_achlock\n"
     "type txt_achname Kanal Zehn\n"
     "type txt_afreq 20000\n"
     "choose cmb_audio_def 11\n"
     "choose cmb_audio_left 30\n"
     "select aradio 3\n"
     "click lbl_achfav\n"
     "click lbl_achaudiomode\n"
     "choose cmb_audio_right 400\n"
     "type txt_afreq 1100\n"
     "click lbl_achaudiodeemp right\n"
     "sat 3\n"
     "click lbl_achdec\n"
     "choose cmb_audio_def 0\n"},
    {"the transponder and digital channel pages", "demo-ad.bin", 3,
     "view digital\n"
     "sat 0\n"
     "select tp 2\n"
     "type txt_dfreq 10750\n"
     "click lbl_dpol\n"
     "type txt_dsymbolrate 27500\n"
     "type txt_dsymbolrate 45001\n"
     "click lbl_dfec right\n"
     "type txt_dfreq 12751\n"
     "select dtv 3\n"
     "type txt_dchname A name of twenty-five chars\n"
     "type txt_dsid 4711\n"
     "type txt_dvpid 70000\n"
     "click lbl_dfav\n"
     "click lbl_dlocked right\n"
     "click lbl_dscrambled\n"
     "click lbl_dtransponder shift\n"
     "click lbl_dtransponder right\n"
     "display hex\n"
     "type txt_dapid 1ff\n"
     "type txt_dpcr 1FFFF\n"
     "type txt_dtext abc\n"
     "select dradio 2\n"
     "type txt_dchname Drei\n"
     "click lbl_dtransponder\n"
     "type txt_dsid 2A\n"},
    {"the value editor on a CI image", "demo-ci.bin", 2,
     "click lbl_longitude\n"
     "click lbl_12v\n"
     "click lbl_loflow right\n"
     "select dradio 2\n"
     "type txt_asatname Radiosat\n"
     "click lbl_diseqc right\n"
     "sat 2\n"
     "click lbl_polcontrol\n"
     "choose cmb_timezone 7\n"
     "choose cmb_menulanguage 2\n"
     "choose cmb_mainaudio 4\n"
     "click lbl_tvmode\n"
     "click lbl_aspect\n"
     "type txt_pin 12345\n"
     "select tp 1\n"
     "click lbl_dfec\n"
     "type txt_dfreq 11000\n"
     "select dradio 1\n"
     "click lbl_dtransponder right shift\n"
     "click lbl_dscrambled\n"},
    // Undo and redo through the Edit menu: each window edit must be one step
    // exactly where the script's line is one, and an undo must put back the
    // bytes and the place the next lines act on.
    {"undo and redo on the analog lists", "demo-ad.bin", 3,
     "view analog\n"
     "sat 0\n"
     "select atv 2\n"
     "cut\n"
     "select aradio 1\n"
     "paste\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "move atv 1 aradio end\n"
     "undo\n"
     "duplicate\n"
     "sat-move 1 2\n"
     "sat 3\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "select atv 1\n"
     "delete-all\n"
     "undo\n"
     "cut\n"},
    {"undo and redo on a CI image", "demo-ci.bin", 3,
     "select dtv 3\n"
     "cut\n"
     "select dradio 2\n"
     "paste\n"
     "undo\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "sat 2\n"
     "select dtv 1-3\n"
     "copy\n"
     "sat 0\n"
     "select dtv 4\n"
     "paste\n"
     "move dtv 1 dradio 1\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "select tp 2\n"
     "tp-new\n"
     "undo\n"
     "sat 4\n"
     "select dradio 2\n"
     "sat-del digital\n"
     "undo\n"
     "duplicate\n"},
    {"undo and redo of the value editor", "demo-ad.bin", 3,
     "view analog\n"
     "sat 0\n"
     "click lbl_longitude shift\n"
     "type txt_asatname Astra Neu\n"
     "undo\n"
     "select atv 2\n"
     "type txt_achname Kanal Zehn\n"
     "click lbl_achpol right\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "click lbl_achcku\n"
     "view digital\n"
     "sat 1\n"
     "select dtv 3\n"
     "type txt_dchname Drei\n"
     "click lbl_dfav\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "select tp 2\n"
     "type txt_dfreq 10750\n"
     "undo\n"
     "click lbl_gmt\n"
     "choose cmb_timeoffset 65\n"
     "undo\n"
     "view all\n"
     "sat 3\n"
     "click lbl_input\n"
     "undo\n"
     "redo\n"},
    // A box shows what was typed or written into it last, not always what
    // the record holds: a clamped PIN, an ignored position, the transponder
    // page after the channel's transponder changed. Committing it unchanged
    // must store the same in both.
    {"boxes committed unchanged", "demo-ad.bin", 3,
     "type txt_pin 732422\n"
     "type txt_pin \n"
     "type txt_position 3348\n"
     "click lbl_limiteast\n"
     "type txt_position \n"
     "view digital\n"
     "sat 1\n"
     "select dtv 3\n"
     "click lbl_dtransponder\n"
     "type txt_dsymbolrate \n"
     "type txt_dfreq \n"
     "select tp 1\n"
     "type txt_dfreq 20000\n"
     "type txt_dfreq \n"
     "type txt_pin 99\n"
     "undo\n"
     "type txt_pin \n"},
};

} // namespace

class EditScriptWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void a_script_saves_what_the_same_edits_in_the_window_save() {
        for (const Case& c : cases) {
            const QString image = QString(SENDOLIN_SOURCE_DIR "/examples/") + c.image;
            QVERIFY2(QFile::exists(image), qPrintable(image));

            Harness h(QByteArray("receiver=") + QByteArray::number(c.receiver_type) + "\r\n");
            TForm1& w = *h.w;
            h.prompts.open_answers << image;
            w.cmd_load->click();
            WindowPlayer player(h);
            std::istringstream lines(c.script);
            for (std::string line; std::getline(lines, line);) {
                QString error;
                QVERIFY2(player.play(line, error), qPrintable(error));
                QVERIFY2(h.prompts.messages.isEmpty(),
                         qPrintable(QString("%1: %2: %3")
                                        .arg(c.name, q(line), h.prompts.messages.join(" / "))));
            }
            h.prompts.save_answers << h.path("window.bin");
            w.cmd_save->click();
            const QByteArray saved = file_bytes(h.path("window.bin"));
            QVERIFY2(!saved.isEmpty(), c.name);

            Model model;
            model.state.receiver_type = c.receiver_type;
            QVERIFY(!read_image_file(model.rx, image.toStdString()));
            decode_image(model.rx);
            EditSession session(model);
            const auto stop = run_script(session, c.script);
            QVERIFY2(!stop, stop ? qPrintable(QString("%1: line %2: %3")
                                                  .arg(c.name)
                                                  .arg(stop->line)
                                                  .arg(q(stop->reason.en)))
                                 : "");
            QCOMPARE(model.state.receiver_type, w.model.state.receiver_type);
            QVERIFY(!rebuild(model.rx, model.state.receiver_type));
            QVERIFY(!write_image_file(model.rx, h.path("script.bin").toStdString()));
            const QByteArray scripted = file_bytes(h.path("script.bin"));

            QCOMPARE(saved.size(), scripted.size());
            for (qsizetype i = 0; i < saved.size(); ++i)
                if (saved[i] != scripted[i])
                    QFAIL(qPrintable(QString("%1: the window and the script differ first at byte "
                                             "0x%2 (window %3, script %4)")
                                         .arg(c.name)
                                         .arg(i, 0, 16)
                                         .arg(static_cast<unsigned char>(saved[i]))
                                         .arg(static_cast<unsigned char>(scripted[i]))));
            // The edits changed something: a script that did nothing would pass too.
            QVERIFY2(saved != file_bytes(image), c.name);
        }
    }
};

QTEST_MAIN(EditScriptWindowTest)
#include "edit_script_window_test.moc"
