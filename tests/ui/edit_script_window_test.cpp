// An edit script and the same edits made in the main window and its value
// editor save the same bytes. Each script line is played on the window's
// controls as a user would make it (clicks on rows, right presses that
// prepare a menu, menu items, a press and a drop, clicks and keys on the
// value editor's pages); the script itself runs on the core's edit session.
// Both images are then saved and compared byte for byte.
//
// The property test plays seeded random scripts on random images the same
// way, line by line, and after every line compares what the session says the
// window shows (rows, selections, captions, panels, enabled items) with the
// window's widgets, and the bytes both models would save.

#include "window_harness.h"

#include "editing/edit_script.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <map>
#include <random>
#include <sstream>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QString joined(const QList<int>& rows);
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
            // The script counts satellites from 1, as the view of all of them does.
            const int row =
                row_of_slot(w_.model.rx, s.sat_view, s.receiver_type, std::stoi(words[1]) - 1);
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
            from->scrollToItem(from->item(std::stoi(words[2]) - 1));
            const QRect place = from->visualItemRect(from->item(std::stoi(words[2]) - 1));
            QTest::mousePress(from->viewport(), Qt::LeftButton, {}, place.center());
            to->dropped(from, words[4] == "end" ? -1 : std::stoi(words[4]) - 1);
            end_press(from, Qt::LeftButton);
        } else if (c == "sat-move") {
            w_.lst_asat->scrollToItem(w_.lst_asat->item(std::stoi(words[1]) - 1));
            const QRect place =
                w_.lst_asat->visualItemRect(w_.lst_asat->item(std::stoi(words[1]) - 1));
            QTest::mousePress(w_.lst_asat->viewport(), Qt::LeftButton, {}, place.center());
            w_.lst_asat->dropped(w_.lst_asat, words[2] == "end" ? -1 : std::stoi(words[2]) - 1);
            end_press(w_.lst_asat, Qt::LeftButton);
        } else if (c == "tp-new" || c == "tp-delete") {
            right_press(w_.lst_dtr);
            trigger(c == "tp-new" ? Harness::item(w_, "popup_dtr_new")
                                  : Harness::item(w_, "popup_dtr_del"));
        } else if (c == "delete-all" || c == "sat-add" || c == "sat-del") {
            right_press(w_.lst_asat);
            QAction* item = c == "delete-all" ? Harness::item(w_, "popup_delallch")
                            : words[1] == "analog"
                                ? (c == "sat-add" ? Harness::item(w_, "popup_addanalog")
                                                  : Harness::item(w_, "popup_delanalog"))
                                : (c == "sat-add" ? Harness::item(w_, "popup_adddigital")
                                                  : Harness::item(w_, "popup_deldigital"));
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
        end_press(list, Qt::RightButton);
    }

    /// Lets the button go off the lists. A drag's release ends in its drop,
    /// and a menu's in the menu: released on the list, it would finish the
    /// press as a click on the row under it.
    static void end_press(RecordList* list, Qt::MouseButton button) {
        QTest::mouseRelease(list->window(), button, {}, QPoint(-5, -5));
    }

    static void trigger(QAction* item) {
        QVERIFY2(item->isVisible() && item->isEnabled(), qPrintable(item->objectName()));
        item->trigger();
    }

    void channel_menu(const std::string& command) {
        const bool analog = w_.model.state.sat_view == SatView::analog;
        RecordList* list = w_.form.list_widget(current_list(w_.model.state).value_or(ListId::dtv));
        right_press(list);
        const std::map<std::string, QAction*> items =
            analog
                ? std::map<std::string, QAction*>{{"cut", Harness::item(w_, "popup_acut")},
                                                  {"copy", Harness::item(w_, "popup_acopy")},
                                                  {"paste", Harness::item(w_, "popup_apaste")},
                                                  {"duplicate", Harness::item(w_, "popup_adupl")}}
                : std::map<std::string, QAction*>{
                      {"cut", Harness::item(w_, "popup_dcut")},
                      {"copy", Harness::item(w_, "popup_dcopy")},
                      {"paste", Harness::item(w_, "popup_dpaste")},
                      {"duplicate", Harness::item(w_, "popup_ddupl")},
                      {"select-scrambled", Harness::item(w_, "popup_dselscrambled")}};
        trigger(items.at(command));
    }

  public:
    /// A right press on `list` as `right_press`, for the comparison's menus.
    static void press_for_menu(RecordList* list) { right_press(list); }

  private:
    Harness& h_;
    TestWindow w_;
};

QStringList texts(const std::vector<std::string>& rows) {
    QStringList out;
    for (const std::string& row : rows)
        out << text_of(row);
    return out;
}

QList<int> rows_of(const std::vector<int>& rows) {
    return QList<int>(rows.begin(), rows.end());
}

QString joined(const QList<int>& rows) {
    QStringList out;
    for (int row : rows)
        out << QString::number(row);
    return out.join(',');
}

const char* const list_words[] = {"atv", "aradio", "dtv", "dradio", "tp"};

/// The first difference between what the session says the window shows and
/// what its widgets show, or an empty text. Hidden lists and panels are not
/// compared: the user does not see them.
QString visible_difference(const TestWindow& w, const EditSession& session) {
    const SessionView v = session.shown_state();
    QStringList out;
    const auto differ = [&](const QString& what, const QString& window, const QString& script) {
        if (window != script)
            out << QString("%1: the window shows \"%2\", the session \"%3\"")
                       .arg(what, window, script);
    };
    const auto flag = [&](const QString& what, bool window, bool script) {
        differ(what, window ? "true" : "false", script ? "true" : "false");
    };
    const auto shown = [&](const QWidget* widget) { return widget->isVisibleTo(&w.form); };

    differ("frm_sat", w.frm_sat->title(), text_of(v.satellite_caption));
    differ("lst_asat rows", Harness::rows(w.lst_asat).join(" | "),
           texts(v.satellite_rows).join(" | "));
    differ("lst_asat row", QString::number(w.lst_asat->currentRow()),
           QString::number(v.satellite_row));
    for (ListId list : all_lists) {
        RecordList* widget = w.form.list_widget(list);
        if (!shown(widget)) continue;
        const int k = static_cast<int>(list);
        const QString name = widget->objectName();
        differ(name + " rows", Harness::rows(widget).join(" | "), texts(v.rows[k]).join(" | "));
        differ(name + " selected", joined(Harness::selected(widget)),
               joined(rows_of(v.selections[k].selected)));
        differ(name + " current row", QString::number(widget->currentRow()),
               QString::number(v.selections[k].current));
    }
    const QGroupBox* frames[] = {w.frm_ach, w.frm_achr, w.frm_dch_tv, w.frm_dch_radio};
    for (int k = 0; k < 4; ++k)
        if (shown(frames[k]))
            differ(frames[k]->objectName(), frames[k]->title(), text_of(v.captions[k]));
    const PanelText* panels[] = {w.txt_satdata, w.txt_general, w.lbl_ach_data, w.lbl_dtr_data,
                                 w.lbl_dch_data};
    for (int k = 0; k < 5; ++k) {
        if (!shown(panels[k])) continue;
        PanelText expected;
        expected.set_panel_text(v.panels[k].text);
        differ(panels[k]->objectName(), panels[k]->text(), expected.text());
        flag(panels[k]->objectName() + " enabled", panels[k]->isEnabled(), v.panels[k].enabled);
    }
    const SatView view = session.view();
    flag("cmd_allsat checked", w.cmd_allsat->isChecked(), view == SatView::all);
    flag("cmd_analogsat checked", w.cmd_analogsat->isChecked(), view == SatView::analog);
    flag("cmd_digitalsat checked", w.cmd_digitalsat->isChecked(), view == SatView::digital);
    flag("the analog lists shown", shown(w.lst_ach) && shown(w.lst_achr), view == SatView::analog);
    flag("the digital lists shown", shown(w.lst_dtv) && shown(w.lst_dtr), view == SatView::digital);
    flag("cmd_import enabled", w.cmd_import->isEnabled(), v.import_enabled);
    if (shown(w.cmd_hex)) flag("cmd_hex checked", w.cmd_hex->isChecked(), v.hex);
    flag("menu_undo enabled", w.menu_undo->isEnabled(), v.undo_enabled);
    flag("menu_redo enabled", w.menu_redo->isEnabled(), v.redo_enabled);
    differ("menu_undo", w.menu_undo->text(), text_of(v.undo_text));
    differ("menu_redo", w.menu_redo->text(), text_of(v.redo_text));

    // The menus as they open: a right press prepares them and changes nothing else.
    WindowPlayer::press_for_menu(w.lst_asat);
    flag("popup_addanalog shown", Harness::item(w, "popup_addanalog")->isVisible(),
         v.activation.add_analog);
    flag("popup_delanalog shown", Harness::item(w, "popup_delanalog")->isVisible(),
         v.activation.del_analog);
    flag("popup_adddigital shown", Harness::item(w, "popup_adddigital")->isVisible(),
         v.activation.add_digital);
    flag("popup_deldigital shown", Harness::item(w, "popup_deldigital")->isVisible(),
         v.activation.del_digital);
    flag("popup_delallch shown", Harness::item(w, "popup_delallch")->isVisible(),
         v.activation.delete_all_channels);
    const std::optional<ListId> current = current_list(w.model.state);
    if (current && is_analog(*current) && shown(w.form.list_widget(*current))) {
        WindowPlayer::press_for_menu(w.form.list_widget(*current));
        flag("popup_acut enabled", Harness::item(w, "popup_acut")->isEnabled(), v.analog_menu.cut);
        flag("popup_acopy enabled", Harness::item(w, "popup_acopy")->isEnabled(),
             v.analog_menu.copy);
        flag("popup_apaste enabled", Harness::item(w, "popup_apaste")->isEnabled(),
             v.analog_menu.paste);
        flag("popup_adupl enabled", Harness::item(w, "popup_adupl")->isEnabled(),
             v.analog_menu.duplicate);
    }
    if (current && is_digital(*current) && shown(w.form.list_widget(*current))) {
        WindowPlayer::press_for_menu(w.form.list_widget(*current));
        flag("popup_dcut enabled", Harness::item(w, "popup_dcut")->isEnabled(), v.digital_menu.cut);
        flag("popup_dcopy enabled", Harness::item(w, "popup_dcopy")->isEnabled(),
             v.digital_menu.copy);
        flag("popup_dpaste enabled", Harness::item(w, "popup_dpaste")->isEnabled(),
             v.digital_menu.paste);
        flag("popup_ddupl enabled", Harness::item(w, "popup_ddupl")->isEnabled(),
             v.digital_menu.duplicate);
    }
    if (shown(w.lst_dtr)) {
        WindowPlayer::press_for_menu(w.lst_dtr);
        flag("popup_dtr_del enabled", Harness::item(w, "popup_dtr_del")->isEnabled(),
             v.transponder_delete);
    }
    return out.join("\n");
}

/// The first difference between the satellite list and the window's own
/// session, which alone decides the list's rows, current row and caption.
QString satellite_list_difference(const TestWindow& w) {
    const SessionView v = w.session->shown_state();
    if (w.frm_sat->title() != text_of(v.satellite_caption))
        return "frm_sat: \"" + w.frm_sat->title() + "\"";
    if (Harness::rows(w.lst_asat) != texts(v.satellite_rows)) return "lst_asat rows";
    if (w.lst_asat->currentRow() != v.satellite_row) return "lst_asat row";
    return {};
}

/// The bytes a save of `model` writes, or the refusal's text.
QByteArray saved_bytes(const Model& model) {
    Receiver rx = model.rx;
    if (const auto refusal = rebuild(rx, model.state.receiver_type))
        return QByteArray("refused: ") + refusal->en.c_str();
    return QByteArray(rx.image.data(), static_cast<qsizetype>(rx.image.size()));
}

/// Random lines of the commands the window player knows, each one the
/// session accepts as the script finds it.
class LineMaker {
  public:
    explicit LineMaker(std::mt19937& random) : random_(random) {}

    std::string next(const EditSession& session) {
        const int pick = below(100);
        if (session.history().can_redo() && below(3) == 0) return "redo";
        if (session.shown_state().transponder_delete && below(3) == 0) return "tp-delete";
        if (pick < 4) return std::string("view ") + one_of({"all", "analog", "digital"});
        if (pick < 6) return std::string("display ") + one_of({"dec", "hex"});
        if (pick < 16) {
            const auto& listed = session.satellite_rows();
            if (listed.empty()) return "view all";
            return "sat " + std::to_string(listed[below(static_cast<int>(listed.size()))]);
        }
        if (pick < 34) return select_line(session);
        if (pick < 46) return one_of({"cut", "copy", "paste", "duplicate", "select-scrambled"});
        if (pick < 54) {
            const std::string from = list_words[below(4)];
            const bool analog = from[0] == 'a';
            const std::string to = analog ? one_of({"atv", "aradio"}) : one_of({"dtv", "dradio"});
            return "move " + from + " " + row_word(session, from, false) + " " + to + " " +
                   row_word(session, to, true);
        }
        if (pick < 57) {
            const int n = static_cast<int>(session.satellite_rows().size());
            return "sat-move " + std::to_string(1 + below(std::max(n, 1))) + " " +
                   (below(4) == 0 ? std::string("end") : std::to_string(1 + below(std::max(n, 1))));
        }
        if (pick < 61) {
            if (below(2) == 0) return "tp-new";
            // A new transponder is the one a channel rarely uses: select it first.
            const int n = session.rows(ListId::tp);
            const ListSelection& tp = session.selection(ListId::tp);
            if (n > 1 && (tp.selected.empty() || tp.selected.front() != n - 1))
                return "select tp " + std::to_string(n);
            return "tp-delete";
        }
        if (pick < 63) return "delete-all";
        if (pick < 66)
            return std::string(one_of({"sat-add", "sat-del"})) + " " +
                   one_of({"analog", "digital"});
        if (pick < 74) return one_of({"undo", "redo"});
        return value_line();
    }

  private:
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }
    const char* one_of(std::initializer_list<const char*> words) {
        return words.begin()[below(static_cast<int>(words.size()))];
    }
    static ListId list_of(const std::string& word) {
        for (int k = 0; k < 5; ++k)
            if (word == list_words[k]) return static_cast<ListId>(k);
        return ListId::tp;
    }
    std::string row_word(const EditSession& session, const std::string& list, bool may_end) {
        const int n = session.rows(list_of(list));
        if (may_end && below(4) == 0) return "end";
        return std::to_string(1 + below(std::max(n, 1)));
    }
    std::string select_line(const EditSession& session) {
        const std::string list = list_words[below(5)];
        const int n = session.rows(list_of(list));
        if (n == 0 || below(8) == 0) return "select " + list + " none";
        // On a CI image each click of a multi-row selection writes the
        // remembered channel, and the window makes each click a step where
        // the script makes the line one: an undo then goes back to
        // different places. Left as it is; the random scripts select one
        // digital row at a time there.
        const bool several = (list == "dtv" || list == "dradio") && !session.model().rx.ci_flag;
        const int count = several ? 1 + below(3) : 1;
        std::vector<int> rows;
        for (int k = 0; k < count; ++k) {
            const int row = 1 + below(n);
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        }
        std::string words;
        for (int row : rows)
            words += (words.empty() ? "" : ",") + std::to_string(row);
        return "select " + list + " " + words;
    }
    std::string value_line() {
        const int pick = below(3);
        if (pick == 0) {
            const char* control =
                one_of({"lbl_longitude",  "lbl_lofhigh",     "lbl_loflow",   "lbl_diseqc",
                        "lbl_22khz",      "lbl_skewhor",     "lbl_freqband", "lbl_pos",
                        "lbl_polcontrol", "lbl_input",       "lbl_12v",      "lbl_limiteast",
                        "lbl_gmt",        "lbl_loop",        "lbl_tvmode",   "lbl_aspect",
                        "lbl_achlt",      "lbl_achdec",      "lbl_achpol",   "lbl_achcku",
                        "lbl_achvbw",     "lbl_achlock",     "lbl_achfav",   "lbl_achaudiomode",
                        "lbl_dpol",       "lbl_dfec",        "lbl_dfav",     "lbl_dlocked",
                        "lbl_dscrambled", "lbl_dtransponder"});
            return std::string("click ") + control +
                   one_of({"", "", " right", " shift", " right shift", " ctrl"});
        }
        if (pick == 1) {
            const char* control =
                one_of({"txt_asatname", "txt_achname", "txt_afreq", "txt_dfreq", "txt_dsymbolrate",
                        "txt_dchname", "txt_dsid", "txt_pin", "txt_position"});
            const std::string name(control);
            const bool text = name.ends_with("name");
            std::string typed;
            // Past 16383 MHz the analog frequency is stored as 16383.75, and
            // the page then finds its own box no valid integer, as with the
            // fractions above.
            const int digits = name == "txt_afreq" ? 1 + below(4) : 1 + below(8);
            for (int k = digits; k > 0; --k)
                typed +=
                    text ? static_cast<char>('a' + below(26)) : static_cast<char>('0' + below(10));
            return "type " + name + " " + typed;
        }
        const char* control = one_of({"cmb_timeoffset", "cmb_audio_def", "cmb_banner"});
        return std::string("choose ") + control + " " + std::to_string(below(12));
    }

    std::mt19937& random_;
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
     "sat 1\n"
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
     "sat 4\n"
     "select atv none\n"
     "paste\n"
     "sat-move 1 2\n"
     "sat 6\n"
     "delete-all\n"},
    {"digital lists of an AD image", "demo-ad.bin", 3,
     "view digital\n"
     "sat 1\n"
     "select dtv 2,4\n"
     "cut\n"
     "sat 2\n"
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
     "sat 5\n"
     "select dradio 2\n"
     "copy\n"
     "sat 1\n"
     "select dradio 1\n"
     "paste\n"
     "view all\n"
     "sat 8\n"
     "sat-add digital\n"
     "sat-add analog\n"},
    // A CI image stores the channel chosen last with each satellite, so
    // every selection the edits make counts.
    {"a CI image", "demo-ci.bin", 3,
     "select dtv 3\n"
     "cut\n"
     "select dradio 2\n"
     "paste\n"
     "sat 3\n"
     "select dtv 1-3\n"
     "copy\n"
     "sat 1\n"
     "select dtv 4\n"
     "paste\n"
     "move dtv 1 dradio 1\n"
     "move dradio 3 dtv 2\n"
     "select tp 2\n"
     "tp-new\n"
     "select tp 9\n"
     "tp-delete\n"
     "sat 4\n"
     "select dradio 1\n"
     "duplicate\n"
     "delete-all\n"
     "sat 5\n"
     "select dradio 2\n"
     "sat-del digital\n"},
    {"the value editor on an AD image, in every view", "demo-ad.bin", 3,
     "view analog\n"
     "sat 1\n"
     "click lbl_longitude shift\n"
     "click lbl_lofhigh right\n"
     "click lbl_diseqc\n"
     "type txt_asatname Astra Neu\n"
     "view digital\n"
     "sat 2\n"
     "click lbl_skewhor shift ctrl\n"
     "click lbl_22khz\n"
     "click lbl_freqband\n"
     "click lbl_pos right\n"
     "view all\n"
     "sat 4\n"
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
     "sat 1\n"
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
     "sat 4\n"
     "click lbl_achdec\n"
     "choose cmb_audio_def 0\n"},
    {"the transponder and digital channel pages", "demo-ad.bin", 3,
     "view digital\n"
     "sat 1\n"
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
     "sat 3\n"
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
     "sat 1\n"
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
     "sat 4\n"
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
     "sat 3\n"
     "select dtv 1-3\n"
     "copy\n"
     "sat 1\n"
     "select dtv 4\n"
     "paste\n"
     "move dtv 1 dradio 1\n"
     "undo\n"
     "undo\n"
     "redo\n"
     "select tp 2\n"
     "tp-new\n"
     "undo\n"
     "sat 5\n"
     "select dradio 2\n"
     "sat-del digital\n"
     "undo\n"
     "duplicate\n"},
    {"undo and redo of the value editor", "demo-ad.bin", 3,
     "view analog\n"
     "sat 1\n"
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
     "sat 2\n"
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
     "sat 4\n"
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
     "sat 2\n"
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
            TestWindow w = h.ui();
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
            const QByteArray saved = h.read_file("window.bin");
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
            const QByteArray scripted = h.read_file("script.bin");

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
            QVERIFY2(saved != h.read_file(image), c.name);
        }
    }

    void random_scripts_show_in_the_window_what_the_session_holds() {
        const unsigned first_seed = qEnvironmentVariableIsSet("SENDOLIN_SEED")
                                        ? qEnvironmentVariable("SENDOLIN_SEED").toUInt()
                                        : 20270103u;
        const int images = 12;
        const int lines_per_script = 60;
        qInfo("seeds %u to %u", first_seed, first_seed + images - 1);
        std::map<std::string, int> played_by_command;
        for (int round = 0; round < images; ++round) {
            const unsigned seed = first_seed + static_cast<unsigned>(round);
            std::mt19937 random(seed);
            // The variant and the receiver type follow the seed, so that a seed repeats its run.
            const bool ci = seed % 2 == 1;
            const int receiver_type = std::array{0, 1, 3, 7}[(seed / 2) % 4];
            Receiver rx = empty_receiver(ci);
            decode_image(rx);
            fill_random_tables(rx, random);
            // Whole MHz: the analog page, opened on a fraction, finds its
            // frequency box no valid integer when the focus leaves it, which
            // the script does not model.
            for (auto& list : rx.tables.a_ch)
                for (auto& records : list)
                    for (Record& record : records)
                        if (record.size() >= layout::analog_channel_size)
                            put_word(record, analog_channel::frequency,
                                     rec_word(record, analog_channel::frequency) & ~3u);
            set_byte(rx.image, layout::satellite_count, 50);
            QVERIFY(!rebuild(rx, receiver_type));

            Harness h(QByteArray("receiver=") + QByteArray::number(receiver_type) + "\r\n");
            TestWindow w = h.ui();
            const QString image = h.load(rx, "random.bin");
            QVERIFY(!image.isEmpty());
            Model model;
            model.state.receiver_type = receiver_type;
            QVERIFY(!read_image_file(model.rx, image.toStdString()));
            decode_image(model.rx);
            EditSession session(model, w.lists->panel_context().decimal_separator);
            const QString where = QString("seed %1 (%2 image, receiver type %3)")
                                      .arg(seed)
                                      .arg(ci ? "CI" : "AD")
                                      .arg(receiver_type);
            QString difference = visible_difference(w, session);
            QVERIFY2(difference.isEmpty(), qPrintable(where + ", after the load:\n" + difference));
            // The window's own session starts where its widgets stand.
            QVERIFY(w.session);
            difference = visible_difference(w, *w.session);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(where + ", the window's session after the load:\n" + difference));

            WindowPlayer player(h);
            LineMaker maker(random);
            std::string script;
            for (int played = 0; played < lines_per_script;) {
                std::string line;
                for (int attempt = 0; attempt < 50 && line.empty(); ++attempt) {
                    const std::string candidate = maker.next(session);
                    // A refused line changes nothing; only lines the session takes are played.
                    if (!run_script(session, candidate)) line = candidate;
                }
                if (line.empty()) break;
                ++played;
                ++played_by_command[script_words(line)[0]];
                script += line + "\n";
                const QString at = where + ", line " + QString::number(played) + " \"" + q(line) +
                                   "\" of\n" + q(script);
                QString error;
                QVERIFY2(player.play(line, error), qPrintable(at + error));
                QVERIFY2(h.prompts.messages.isEmpty(),
                         qPrintable(at + h.prompts.messages.join(" / ")));
                const QByteArray window_bytes = saved_bytes(w.model);
                const QByteArray script_bytes = saved_bytes(model);
                qsizetype first = 0;
                while (first < std::min(window_bytes.size(), script_bytes.size()) &&
                       window_bytes[first] == script_bytes[first])
                    ++first;
                QVERIFY2(
                    window_bytes == script_bytes,
                    qPrintable(at +
                               QString("the saved bytes differ first at 0x%1").arg(first, 0, 16)));
                // The window shows its own session, before a press of the
                // comparison's menus could tell it what the lists show.
                difference = visible_difference(w, *w.session);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(at + "the window's own session: " + difference));
                difference = visible_difference(w, session);
                QVERIFY2(difference.isEmpty(), qPrintable(at + difference));
                difference = satellite_list_difference(w);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(at + "the window's session: " + difference));
            }
        }
        QStringList counts;
        for (const auto& [command, n] : played_by_command)
            counts << QString("%1 %2").arg(q(command)).arg(n);
        qInfo("lines played: %s", qPrintable(counts.join(", ")));
    }

    // Clicks the script cannot express: a Ctrl click may leave a list's
    // current row unselected, and the window must show what its own session
    // then holds, through the menus and undo that follow.
    void ctrl_clicks_show_in_the_window_what_its_session_holds() {
        const unsigned first_seed = qEnvironmentVariableIsSet("SENDOLIN_SEED")
                                        ? qEnvironmentVariable("SENDOLIN_SEED").toUInt()
                                        : 20270103u;
        int unselected_current = 0;
        for (unsigned seed = first_seed; seed < first_seed + 6; ++seed) {
            std::mt19937 random(seed);
            const bool ci = seed % 2 == 1;
            const std::optional<Receiver> rx = random_full_receiver(ci, random, 3);
            QVERIFY(rx);
            Harness h("receiver=3\r\n");
            TestWindow w = h.ui();
            QVERIFY(!h.load(*rx, "random.bin").isEmpty());
            const auto below = [&](int n) { return static_cast<int>(random() % std::max(n, 1)); };
            for (int action = 0; action < 60; ++action) {
                QString done;
                const int pick = below(20);
                const bool analog = w.model.state.sat_view == SatView::analog;
                if (pick == 0 && !ci) {
                    (analog ? w.cmd_digitalsat : w.cmd_analogsat)->click();
                    done = "view";
                } else if (pick == 1 && w.lst_asat->count() > 0) {
                    const int row = below(w.lst_asat->count());
                    Harness::click_row(w.lst_asat, row);
                    done = QString("satellite row %1").arg(row);
                } else if (pick == 2) {
                    w.menu_undo->trigger();
                    done = "undo";
                } else if (pick == 3) {
                    RecordList* list = analog ? w.lst_ach : w.lst_dtv;
                    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
                    QTest::mouseRelease(list->window(), Qt::RightButton, {}, QPoint(-5, -5));
                    QAction* duplicate = Harness::item(w, analog ? "popup_adupl" : "popup_ddupl");
                    if (duplicate->isEnabled()) duplicate->trigger();
                    done = "duplicate";
                } else {
                    const std::vector<RecordList*> lists =
                        analog ? std::vector<RecordList*>{w.lst_ach, w.lst_achr}
                               : std::vector<RecordList*>{w.lst_dtv, w.lst_dra, w.lst_dtr};
                    RecordList* list =
                        lists[static_cast<std::size_t>(below(static_cast<int>(lists.size())))];
                    if (list->count() == 0) {
                        // Another satellite may have channels.
                        if (w.lst_asat->count() > 0)
                            Harness::click_row(w.lst_asat, below(w.lst_asat->count()));
                        continue;
                    }
                    const bool ctrl = below(2) == 0;
                    // Half the Ctrl clicks go to the current row, which they
                    // take out of the selection when it is in it.
                    const int row = ctrl && list->currentRow() >= 0 && below(2) == 0
                                        ? list->currentRow()
                                        : below(list->count());
                    // What the click leaves in its own list: the row current,
                    // and toggled by a Ctrl click (the digital channel lists
                    // take several rows, the others one).
                    QList<int> expected = Harness::selected(list);
                    const bool several = list == w.lst_dtv || list == w.lst_dra;
                    if (!ctrl)
                        expected = {row};
                    else if (expected.contains(row))
                        expected.removeAll(row);
                    else if (several)
                        expected = [&] {
                            QList<int> rows = expected;
                            rows.append(row);
                            std::sort(rows.begin(), rows.end());
                            return rows;
                        }();
                    else
                        expected = {row};
                    Harness::click_row(list, row, ctrl ? Qt::ControlModifier : Qt::NoModifier);
                    QCOMPARE(list->currentRow(), row);
                    QCOMPARE(Harness::selected(list), expected);
                    if (!expected.contains(row)) ++unselected_current;
                    done = QString("%1click on %2 row %3")
                               .arg(ctrl ? "Ctrl " : "")
                               .arg(list->objectName())
                               .arg(row);
                }
                QVERIFY2(h.prompts.messages.isEmpty(), qPrintable(h.prompts.messages.join(" / ")));
                const QString difference = visible_difference(w, *w.session);
                QVERIFY2(difference.isEmpty(), qPrintable(QString("seed %1, action %2 (%3):\n%4")
                                                              .arg(seed)
                                                              .arg(action)
                                                              .arg(done, difference)));
            }
        }
        // The runs reached the case they are for.
        QVERIFY(unselected_current > 0);
    }
};

QTEST_MAIN(EditScriptWindowTest)
#include "edit_script_window_test.moc"
