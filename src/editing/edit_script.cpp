#include "editing/edit_script.h"

#include "editing/list_order.h"
#include "editing/values/analog_channel_values.h"
#include "editing/values/digital_channel_values.h"
#include "editing/values/general_values.h"
#include "editing/values/satellite_values.h"
#include "editing/values/transponder_values.h"
#include "model/step_names.h"

#include <algorithm>
#include <charconv>

namespace sendolin {

namespace {

using Words = std::vector<std::string>;

/// Row numbers past any list; keeps a range from growing without bound.
constexpr int highest_row_number = 9999;

std::optional<int> whole_number(std::string_view text, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > highest)
        return std::nullopt;
    return value;
}

Message not_a_choice(const std::string& word, const char* choices) {
    return refusal("\"" + word + "\" is not one of " + choices,
                   "\"" + word + "\" ist nicht eines von " + choices);
}

/// A 1-based row number as a 0-based row; `end` gives -1 where allowed.
std::optional<int> row_word(const std::string& word, bool end_allowed) {
    if (end_allowed && word == "end") return -1;
    const auto n = whole_number(word, highest_row_number);
    if (!n || *n == 0) return std::nullopt;
    return *n - 1;
}

Message not_a_row(const std::string& word, bool end_allowed) {
    return refusal("\"" + word + "\" is no row number (rows count from 1" +
                       (end_allowed ? "; end drops below the last row)" : ")"),
                   "\"" + word + "\" ist keine Zeilennummer (Zeilen zählen ab 1" +
                       (end_allowed ? "; end legt unter der letzten Zeile ab)" : ")"));
}

std::optional<ListId> list_word(const std::string& word) {
    if (word == "atv") return ListId::atv;
    if (word == "aradio") return ListId::aradio;
    if (word == "dtv") return ListId::dtv;
    if (word == "dradio") return ListId::dradio;
    if (word == "tp") return ListId::tp;
    return std::nullopt;
}

constexpr const char* list_choices = "atv, aradio, dtv, dradio, tp";

std::optional<Message> run_sat(EditSession& session, const Words& w) {
    const auto number = whole_number(w[0], layout::satellite_slots);
    if (!number || *number == 0)
        return refusal("\"" + w[0] + "\" is no satellite number (1 to 50)",
                       "\"" + w[0] + "\" ist keine Satellitennummer (1 bis 50)");
    return session.select_satellite(*number - 1);
}

std::optional<Message> run_activation(EditSession& session, const Words& w, bool add) {
    if (w[0] == "analog")
        return session.activate(add ? Activation::add_analog : Activation::del_analog);
    if (w[0] == "digital")
        return session.activate(add ? Activation::add_digital : Activation::del_digital);
    return not_a_choice(w[0], "analog, digital");
}

std::optional<Message> run_sat_move(EditSession& session, const Words& w) {
    const auto from = row_word(w[0], false);
    if (!from) return not_a_row(w[0], false);
    const auto to = row_word(w[1], true);
    if (!to) return not_a_row(w[1], true);
    return session.move_satellite(*from, *to);
}

std::optional<Message> run_view(EditSession& session, const Words& w) {
    if (w[0] == "all") return session.show_view(SatView::all);
    if (w[0] == "analog") return session.show_view(SatView::analog);
    if (w[0] == "digital") return session.show_view(SatView::digital);
    return not_a_choice(w[0], "all, analog, digital");
}

std::optional<Message> run_display(EditSession& session, const Words& w) {
    if (w[0] == "dec") return session.set_display(false);
    if (w[0] == "hex") return session.set_display(true);
    return not_a_choice(w[0], "dec, hex");
}

std::optional<Message> run_select(EditSession& session, const Words& w) {
    const auto list = list_word(w[0]);
    if (!list) return not_a_choice(w[0], list_choices);
    const auto rows = parse_rows(w[1]);
    if (!rows)
        return refusal("\"" + w[1] + "\" is no row list (3, 2,4, 1-3,7 or none)",
                       "\"" + w[1] + "\" ist keine Zeilenliste (3, 2,4, 1-3,7 oder none)");
    if (auto refused = session.check_rows(*list, *rows)) return refused;
    if (rows->empty()) return session.select_rows(*list, *rows);
    // Each row is a click of its own (the first plain, the others with Ctrl)
    // that runs the selection, as in the window: the transponder list follows
    // the first row, and a CI image remembers each. The window's step begins
    // after the press has changed the list's selection, so its place shows
    // the row clicked.
    session.cancel_step();
    return session.click_rows_in_turn(*list, *rows, step_name::select_channels());
}

std::optional<Message> run_move(EditSession& session, const Words& w) {
    const auto from = list_word(w[0]);
    if (!from) return not_a_choice(w[0], list_choices);
    const auto row = row_word(w[1], false);
    if (!row) return not_a_row(w[1], false);
    const auto to = list_word(w[2]);
    if (!to) return not_a_choice(w[2], list_choices);
    const auto drop = row_word(w[3], true);
    if (!drop) return not_a_row(w[3], true);
    return session.move_channel(*from, *row, *to, *drop);
}

std::optional<Message> run_click(EditSession& session, const Words& w) {
    Click click;
    bool right = false;
    for (std::size_t k = 1; k < w.size(); ++k) {
        if (w[k] != "right" && w[k] != "shift" && w[k] != "ctrl")
            return not_a_choice(w[k], "right, shift, ctrl");
        bool& flag = w[k] == "right" ? right : w[k] == "shift" ? click.shift : click.ctrl;
        if (flag)
            return refusal("\"" + w[k] + "\" is given twice", "\"" + w[k] + "\" steht zweimal da");
        flag = true;
    }
    click.button = right ? MouseButton::right : MouseButton::left;
    return session.click_control(w[0], click);
}

std::optional<Message> run_choose(EditSession& session, const Words& w) {
    const auto index = whole_number(w[1], highest_row_number);
    if (!index)
        return refusal("\"" + w[1] + "\" is no item number (items count from 0)",
                       "\"" + w[1] + "\" ist keine Elementnummer (Elemente zählen ab 0)");
    return session.choose_item(w[0], *index);
}

// ---- the names of the steps the lines make ----

/// The channel list the channel menus act on, as the session stands.
ListId menu_list_of(const EditSession& session) {
    return current_list(session.model().state).value_or(ListId::dtv);
}

bool in_analog_view(const EditSession& session) {
    return session.view() == SatView::analog;
}

Message cut_name(const EditSession& session, const Words&) {
    const int n = in_analog_view(session)
                      ? 1
                      : static_cast<int>(session.selection(menu_list_of(session)).selected.size());
    return step_name::cut(n);
}

Message paste_name(const EditSession& session, const Words&) {
    const int n = in_analog_view(session)
                      ? 1
                      : static_cast<int>(session.model().state.digital_clipboard.entries.size());
    return step_name::paste(n);
}

Message value_name(const EditSession&, const Words& w) {
    if (satellite_field_of(w[0])) return step_name::satellite_data();
    if (general_control_of(w[0])) return step_name::general_settings();
    if (analog_field_of(w[0]) || digital_field_of(w[0])) return step_name::channel_data();
    if (transponder_field_of(w[0])) return step_name::transponder_data();
    return step_name::configuration();
}

template <Message (*name)()> Message named(const EditSession&, const Words&) {
    return name();
}

template <bool add> Message activation_name(const EditSession&, const Words& w) {
    return step_name::activation(add, w[0] == "digital");
}

std::optional<Message> run_sort(EditSession& session, const Words& w) {
    const auto key = sort_key_of(w[0]);
    if (!key) return not_a_choice(w[0], sort_key_words);
    return session.sort_list(*key);
}

Message sort_name(const EditSession&, const Words& w) {
    return sort_step_name(sort_key_of(w[0]).value_or(SortKey::name));
}

std::optional<Message> run_move_to(EditSession& session, const Words& w) {
    if (w[0] == "end") {
        const int n = session.rows(menu_list_of(session));
        return session.move_selection_to(std::max(0, n - 1));
    }
    const auto row = row_word(w[0], false);
    if (!row) return not_a_row(w[0], false);
    return session.move_selection_to(*row);
}

Message move_to_name(const EditSession& session, const Words&) {
    return move_to_step_name(
        static_cast<int>(session.selection(menu_list_of(session)).selected.size()));
}

const std::vector<ScriptCommand> commands = {
    {"sat", "N", 1,
     "Clicks the satellite list's row of satellite N (1 to 50, as the view of\n"
     "all satellites numbers them): it becomes the current satellite and its\n"
     "lists are filled, with the rows a click selects.",
     "sat 3", run_sat, 0, false, named<step_name::select_satellite>},
    {"sat-add", "analog|digital", 1,
     "The menu item \"add analog\" or \"add digital\" on the current satellite,\n"
     "where the satellite list's menu shows it.",
     "sat-add digital", [](EditSession& s, const Words& w) { return run_activation(s, w, true); },
     0, false, activation_name<true>},
    {"sat-del", "analog|digital", 1,
     "The menu item \"del analog\" or \"del digital\" on the current satellite;\n"
     "in its own view the list is rebuilt and the next row selected.",
     "sat-del analog", [](EditSession& s, const Words& w) { return run_activation(s, w, false); },
     0, false, activation_name<false>},
    {"sat-move", "ROW ROW|end", 2,
     "Drags row ROW of the satellite list (from 1, analog or digital view)\n"
     "onto row ROW: it lands just before that satellite; end drops it below\n"
     "the last row. A list of one row starts no drag.",
     "sat-move 4 2", run_sat_move, 0, false, named<step_name::move_satellite>},
    {"view", "all|analog|digital", 1,
     "The view buttons \"all\", \"analog\" and \"dig\" (a CI image has no\n"
     "analog view).",
     "view digital", run_view, 0, false, named<step_name::change_view>},
    {"display", "dec|hex", 1,
     "The \"dec\" and \"hex\" buttons of the digital view; dec at the start.", "display hex",
     run_display},
    {"select", "LIST ROWS", 2,
     "Selects rows of LIST (atv, aradio, dtv, dradio or tp) as clicks do. ROWS\n"
     "count from 1: 3, 2,4, 1-3,7, or none. The analog lists and tp take one\n"
     "row. The last row named becomes current and its selection runs: a tp\n"
     "row selects its channels in both digital lists, a dtv row deselects\n"
     "dradio. none deselects the list, makes row 1 current and runs nothing.",
     "select dtv 1-3,7", run_select, 0, false, named<step_name::select_channels>},
    {"cut", "", 0,
     "The menu item \"cut\" on the current analog list (analog view) or the\n"
     "current digital list (digital view).",
     "cut", [](EditSession& s, const Words&) { return s.cut(); }, 0, false, cut_name},
    {"copy", "", 0, "The menu item \"copy\", as cut.", "copy",
     [](EditSession& s, const Words&) { return s.copy(); }},
    {"paste", "", 0,
     "The menu item \"paste\": before the selected analog row (at the top when\n"
     "none is selected), or before the digital list's current row.",
     "paste", [](EditSession& s, const Words&) { return s.paste(); }, 0, false, paste_name},
    {"duplicate", "", 0, "The menu item \"duplicate\", as cut.", "duplicate",
     [](EditSession& s, const Words&) { return s.duplicate(); }, 0, false,
     named<step_name::duplicate>},
    {"move", "LIST ROW LIST ROW|end", 4,
     "Drags row ROW of the first list onto row ROW of the second, a list of\n"
     "the same kind (atv and aradio, or dtv and dradio); end drops below the\n"
     "last row. The dragged row is selected first, as the press does; a\n"
     "digital list starts a drag only with exactly one selected row.",
     "move atv 2 aradio end", run_move, 0, false, named<step_name::move_channel>},
    {"select-scrambled", "", 0,
     "The menu item \"select all scrambled\" on the current digital list.", "select-scrambled",
     [](EditSession& s, const Words&) { return s.select_scrambled(); }},
    {"tp-new", "", 0, "The transponder menu's \"new\": appends a transponder 0 V.", "tp-new",
     [](EditSession& s, const Words&) { return s.new_transponder(); }, 0, false,
     named<step_name::new_transponder>},
    {"tp-delete", "", 0,
     "The transponder menu's \"del\" on the selected transponder (never the\n"
     "first, never one a channel uses).",
     "tp-delete", [](EditSession& s, const Words&) { return s.delete_transponder(); }, 0, false,
     named<step_name::delete_transponder>},
    {"delete-all", "", 0,
     "The satellite list's \"delete all channels\": the current satellite's\n"
     "analog lists (analog view), or its digital lists and transponders\n"
     "(digital view).",
     "delete-all", [](EditSession& s, const Words&) { return s.delete_all_channels(); }, 0, false,
     named<step_name::delete_all_channels>},
    {"click", "CONTROL [right] [shift] [ctrl]", 1,
     "A mouse press on a click field of the value editor: the left button,\n"
     "or the right one with right, with Shift and Ctrl held as named (a\n"
     "range steps 1, 10 with shift, 100 with shift ctrl). A field that takes\n"
     "the left button only does nothing on right. Like type and choose, the\n"
     "line opens the control's page as its panel or button does and closes\n"
     "it with \"Exit\", after which the satellite page re-runs the satellite\n"
     "selection and the transponder page the transponder selection (which\n"
     "selects the transponder's channels). Satellite page (the current\n"
     "satellite, in the records of the view; refused while no satellite is\n"
     "shown): lbl_longitude lbl_pos lbl_input lbl_skewhor lbl_skewvert\n"
     "lbl_loflow lbl_lofhigh lbl_diseqc lbl_12v lbl_22khz lbl_freqband\n"
     "lbl_polcontrol. General settings page (the image): lbl_limiteast\n"
     "lbl_limitwest lbl_loop lbl_lnbpower lbl_gmt lbl_summertime lbl_aspect\n"
     "lbl_tvmode. Analog channel page (the selected row of the current\n"
     "analog list, analog view): lbl_achpol lbl_achcku lbl_achvbw\n"
     "lbl_achaudiomode lbl_achfav lbl_achlock (toggled by any button)\n"
     "lbl_achvlev lbl_achdec lbl_achlt lbl_achaudiobw lbl_achaudiodeemp.\n"
     "Transponder page (the selected transponder, digital view): lbl_dpol\n"
     "lbl_dfec. Digital channel page (the one selected channel of the\n"
     "current digital list, digital view): lbl_dfav lbl_dlocked\n"
     "lbl_dscrambled, and lbl_dtransponder, which steps 10 with shift alone\n"
     "and moves the transponder list's selection along. Configuration page:\n"
     "chk_flush chk_toggle. The colour labels lbl_con_... are refused: a\n"
     "script cannot answer their colour chooser. A control the page does\n"
     "not show for the image and receiver type (lbl_pos on a CI image unless\n"
     "the type is 3, lbl_tvmode on an AD image) stops the script, as does a\n"
     "page whose panel is disabled.",
     "click lbl_longitude right shift", run_click, 3, false, value_name},
    {"type", "CONTROL TEXT", 1,
     "Clicks into the edit box CONTROL, which selects its text, types TEXT\n"
     "over it and presses Enter. TEXT is the rest of the line after one\n"
     "blank: it may be empty and may hold blanks and #. Keys the box does\n"
     "not take are dropped; when none is left the box keeps its text. A\n"
     "number box whose text is no integer stops the script. Satellite page:\n"
     "txt_asatname (the first 15 characters are kept). General settings\n"
     "page: txt_position (stored only within the east and west limits),\n"
     "txt_pin. Analog channel page: txt_achname (7 characters), txt_afreq\n"
     "(whole MHz). Transponder page: txt_dfreq (MHz, 0 to 12750, else\n"
     "ignored), txt_dsymbolrate (kS/s, 0 to 45000, else ignored). Digital\n"
     "channel page: txt_dchname (20 characters), txt_dsid txt_dpcr\n"
     "txt_dtext txt_dvpid txt_dapid (hexadecimal after display hex, where\n"
     "any other character reads as 0; the low 16 bits are stored).\n"
     "Configuration page: txt_sleep txt_inputtimeout txt_poldel.",
     "type txt_asatname Astra 19.2E",
     [](EditSession& s, const Words& w) { return s.type_into(w[0], w[1]); }, 0, true, value_name},
    {"choose", "CONTROL INDEX", 2,
     "Selects item INDEX (from 0) of the combo box CONTROL. General settings\n"
     "page: cmb_timeoffset (item 0 is -60) cmb_banner; on a CI image with a\n"
     "receiver type other than 3 cmb_timezone cmb_menulanguage cmb_mainaudio\n"
     "cmb_2ndaudio, else cmb_timezone_adp cmb_menulanguage_adp. Analog\n"
     "channel page: cmb_audio_def (the 15 audio presets), cmb_audio_left\n"
     "cmb_audio_right (item N is 5.00 MHz + N x 10 kHz, N up to 400).\n"
     "Configuration page: cmb_receiver, whose item N is receiver\n"
     "type N+1 (7, the empty item, is type 8), for the lines after it and\n"
     "the save; vorlak.reg is not written.",
     "choose cmb_banner 3", run_choose, 0, false, value_name},
    {"undo", "", 0,
     "Undoes the last line that changed the image or its lists, and shows\n"
     "the view, the satellite and the rows selected before it, as clicks\n"
     "would. Lines that only select or copy are undone like the rest when\n"
     "they wrote into the image (a CI image remembers the selected channel).\n"
     "Stops the script when there is nothing to undo.",
     "undo", [](EditSession& s, const Words&) { return s.undo(); }},
    {"redo", "", 0,
     "Does again the last line undone, and shows the view, the satellite\n"
     "and the rows selected after it. A line that changes the image after an\n"
     "undo drops what was left to redo. Stops the script when there is\n"
     "nothing to redo.",
     "redo", [](EditSession& s, const Words&) { return s.redo(); }},
    {"sort", "name|frequency|sid|fta", 1,
     "Edit -> sort, on the current analog list (analog view) or the current\n"
     "digital list (digital view): by name (case, accents and blanks in\n"
     "front of a name ignored, as find compares), by frequency (the\n"
     "transponder's for a digital channel) and then name, by service id, or\n"
     "the free-to-air channels first. Channels that tie keep their order; the\n"
     "selected channels stay selected. The analog lists take name and\n"
     "frequency only.",
     "sort name", run_sort, 0, false, sort_name},
    {"move-to", "ROW|end", 1,
     "Edit -> move to position: the selected rows of the current channel list\n"
     "move as one block, in their order, so that the first stands at row ROW\n"
     "(from 1; end, or a row where the block does not fit, puts it at the\n"
     "end). A row past the end of the list stops the script.",
     "move-to 1", run_move_to, 0, false, move_to_name},
    {"order-like", "FILE", 0,
     "Edit -> order like a channel list: FILE (the rest of the line) is a\n"
     "DVB2000, SatcoDX, VDR channels.conf, Enigma2 lamedb or Sendolin CSV\n"
     "list; the digital lists of each satellite it has are put in its order,\n"
     "the channels it does not name after the others. The line is one step\n"
     "over every satellite; the current satellite is shown again after it.",
     "order-like lists/channels.conf",
     [](EditSession& s, const Words& w) { return s.order_like_list_file(w[0]); }, 0, true},
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// The first `count` words of `line` and, as one more word, the text after
/// them and one blank (a CR that ends the line is not part of it). Nothing
/// when the line has fewer words.
std::optional<Words> words_and_text(std::string_view line, int count) {
    Words words;
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) return std::nullopt;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    std::string_view text = at < line.size() ? line.substr(at + 1) : std::string_view{};
    if (text.ends_with('\r')) text.remove_suffix(1);
    words.emplace_back(text);
    return words;
}

std::optional<Message> run_line(EditSession& session, Words words, std::string_view line) {
    for (const ScriptCommand& command : commands) {
        if (words[0] != command.name) continue;
        if (command.takes_text) {
            // The name and the words before the text, read again without a comment.
            if (auto with_text = words_and_text(line, command.argument_words + 1))
                words = std::move(*with_text);
            else
                words.resize(1);
        }
        const int given = static_cast<int>(words.size()) - 1 - (command.takes_text ? 1 : 0);
        if (given < command.argument_words ||
            given > command.argument_words + command.optional_words) {
            const std::string usage = std::string(command.name) +
                                      (command.argument_words > 0 ? " " : "") + command.arguments;
            return refusal(std::string(command.name) + " takes " +
                               (command.argument_words == 0 ? "no words" : command.arguments) +
                               ": " + usage,
                           std::string(command.name) + " nimmt " +
                               (command.argument_words == 0 ? "keine Wörter" : command.arguments) +
                               ": " + usage);
        }
        const Words arguments(words.begin() + 1, words.end());
        if (!command.step_name) return command.run(session, arguments);
        session.begin_own_step(command.step_name(session, arguments));
        auto refused = command.run(session, arguments);
        if (refused)
            session.cancel_step();
        else
            session.end_step();
        return refused;
    }
    return refusal("unknown command \"" + words[0] + "\"",
                   "unbekannter Befehl \"" + words[0] + "\"");
}

} // namespace

const std::vector<ScriptCommand>& script_commands() {
    return commands;
}

std::vector<std::string> script_words(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<std::vector<int>> parse_rows(std::string_view text) {
    if (text == "none") return std::vector<int>{};
    std::vector<int> rows;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const std::size_t dash = part.find('-');
        const auto first = whole_number(part.substr(0, dash), highest_row_number);
        const auto last = dash == std::string_view::npos
                              ? first
                              : whole_number(part.substr(dash + 1), highest_row_number);
        if (!first || !last || *first == 0 || *last < *first) return std::nullopt;
        for (int row = *first; row <= *last; ++row)
            rows.push_back(row - 1);
        if (comma == std::string_view::npos) return rows;
        text.remove_prefix(comma + 1);
    }
}

std::optional<ScriptStop> run_script(EditSession& session, std::string_view script) {
    int number = 0;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++number;
        const std::vector<std::string> words = script_words(line);
        if (words.empty()) continue;
        if (auto reason = run_line(session, words, line))
            return ScriptStop{number, std::string(trimmed(line)), *reason};
    }
    return std::nullopt;
}

} // namespace sendolin
