// The value editor's controls driven from the edit session: all six pages,
// through the same core rules the pages call.

#include "editing/value_edits.h"

#include "editing/edit_session.h"
#include "image/codecs.h"
#include "image/layout.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace sendolin {

using namespace value_edits;

namespace {

struct KindNames {
    const char* en;
    const char* de;
};

KindNames kind_name(ControlKind kind) {
    switch (kind) {
    case ControlKind::click:
        return {"a click field", "ein Klickfeld"};
    case ControlKind::edit:
        return {"an edit box", "ein Eingabefeld"};
    case ControlKind::combo:
        break;
    }
    return {"a combo box", "eine Auswahlliste"};
}

/// "click takes a click field (lbl_ or chk_), and txt_pin is an edit box".
Message wrong_kind(const char* command, ControlKind wanted, std::string_view control,
                   ControlKind given) {
    static const char* const prefixes[] = {"lbl_ or chk_", "txt_", "cmb_"};
    const char* prefix = prefixes[static_cast<int>(wanted)];
    const std::string name(control);
    return refusal(std::string(command) + " takes " + kind_name(wanted).en + " (" + prefix +
                       "), and " + name + " is " + kind_name(given).en,
                   std::string(command) + " nimmt " + kind_name(wanted).de + " (" + prefix + "), " +
                       name + " ist " + kind_name(given).de);
}

constexpr std::array<NamedConfigControl, 16> config_controls{{
    {"lbl_con_scr", ConfigControl::colour},
    {"lbl_con_ana", ConfigControl::colour},
    {"lbl_con_dig", ConfigControl::colour},
    {"lbl_con_bot", ConfigControl::colour},
    {"lbl_con_horlow", ConfigControl::colour},
    {"lbl_con_horhigh", ConfigControl::colour},
    {"lbl_con_vertlow", ConfigControl::colour},
    {"lbl_con_verthigh", ConfigControl::colour},
    {"lbl_con_chor", ConfigControl::colour},
    {"lbl_con_cvert", ConfigControl::colour},
    {"cmb_receiver", ConfigControl::receiver},
    {"chk_flush", ConfigControl::flush},
    {"chk_toggle", ConfigControl::toggle},
    {"txt_sleep", ConfigControl::number, SerialNumber::sleep},
    {"txt_inputtimeout", ConfigControl::number, SerialNumber::inputtimeout},
    {"txt_poldel", ConfigControl::number, SerialNumber::poldel},
}};

Message unknown_control(std::string_view name) {
    const std::string n(name);
    return refusal("\"" + n + "\" is no control of the value editor",
                   "\"" + n + "\" ist kein Feld des Werteditors");
}

Message not_on_page(std::string_view control, const char* page_en, const char* page_de, bool ci,
                    int receiver_type) {
    const std::string name(control);
    const std::string type = std::to_string(receiver_type);
    const std::string en = ci ? "a CI image with receiver type " + type : "an AD image";
    const std::string de = ci ? "eines CI-Images mit Receivertyp " + type : "eines AD-Images";
    return refusal(name + " is not on the " + page_en + " of " + en,
                   name + " ist nicht auf der " + page_de + " " + de);
}

std::optional<Message> control_character(const std::string& text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) continue;
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", c);
        return refusal(std::string("the text holds the control character ") + code +
                           "; type types printable characters only",
                       std::string("der Text enthält das Steuerzeichen ") + code +
                           "; type tippt nur druckbare Zeichen");
    }
    return std::nullopt;
}

} // namespace

namespace value_edits {

std::optional<ControlKind> kind_of(std::string_view name) {
    if (name.starts_with("lbl_") || name.starts_with("chk_")) return ControlKind::click;
    if (name.starts_with("txt_")) return ControlKind::edit;
    if (name.starts_with("cmb_")) return ControlKind::combo;
    return std::nullopt;
}

const NamedConfigControl* config_control_of(std::string_view name) {
    for (const NamedConfigControl& c : config_controls)
        if (name == c.name) return &c;
    return nullptr;
}

std::optional<Located> locate(std::string_view name) {
    const auto kind = kind_of(name);
    if (!kind) return std::nullopt;
    Located found{satellite_field_of(name),
                  general_control_of(name),
                  config_control_of(name),
                  analog_field_of(name),
                  transponder_field_of(name),
                  digital_field_of(name),
                  *kind};
    if (!found.satellite && !found.general && !found.config && !found.analog &&
        !found.transponder && !found.digital)
        return std::nullopt;
    return found;
}

Bytes after_typing(const Bytes& shown, KeyFilter filter, const Bytes& typed) {
    const std::string kept = filter_typed(filter, typed);
    return kept.empty() ? shown : kept;
}

} // namespace value_edits

void EditSession::fill_general_boxes() {
    const Model& model = model_;
    const Language l = model.state.language;
    position_box_ = general_field_text(GeneralControl::position, model.rx.image, l);
    pin_box_ = general_field_text(GeneralControl::pin, model.rx.image, l);
}

std::optional<Message> EditSession::open_page(Panel panel) const {
    const AppState& state = model_.state;
    const auto selected = [](const ListSelection& s) {
        return s.current >= 0 &&
               std::find(s.selected.begin(), s.selected.end(), s.current) != s.selected.end();
    };
    switch (panel) {
    case Panel::satellite:
        if (satellite_shown_) return std::nullopt;
        return refusal("the satellite data panel is disabled: no satellite is selected",
                       "das Satellitendatenfeld ist gesperrt: kein Satellit ist gewählt");
    case Panel::general:
        return std::nullopt;
    case Panel::analog_channel: {
        const ListId list = analog_list(state.current_analog_list);
        const ListSelection& s = selection(list);
        if (state.sat_view == SatView::analog && lists_filled_ && selected(s) &&
            s.current < rows(list) && panels_[static_cast<int>(Panel::analog_channel)].enabled)
            return std::nullopt;
        return refusal("the analog channel data panel is disabled: no analog channel is "
                       "selected",
                       "das Analogkanaldatenfeld ist gesperrt: kein Analogkanal ist gewählt");
    }
    case Panel::transponder: {
        const ListSelection& s = selection(ListId::tp);
        // A channel's new transponder is selected in the list while the panel
        // stays disabled.
        if (state.sat_view == SatView::digital && lists_filled_ && selected(s) &&
            s.current < rows(ListId::tp) && panels_[static_cast<int>(Panel::transponder)].enabled)
            return std::nullopt;
        return refusal("the transponder data panel is disabled: no transponder is selected",
                       "das Transponderdatenfeld ist gesperrt: kein Transponder ist gewählt");
    }
    case Panel::digital_channel:
        break;
    }
    const ListId list = digital_list(current_digital(state) == ListId::dradio);
    const ListSelection& s = selection(list);
    if (state.sat_view == SatView::digital && lists_filled_ && digital_panel_ && selected(s) &&
        s.current < rows(list))
        return std::nullopt;
    return refusal("the digital channel data panel is disabled: select one digital "
                   "channel in its list",
                   "das Digitalkanaldatenfeld ist gesperrt: einen Digitalkanal in seiner "
                   "Liste wählen");
}

EditSession::PageRecord EditSession::analog_page_record() {
    if (auto closed = open_page(Panel::analog_channel)) return {nullptr, -1, false, closed};
    const AppState& state = model_.state;
    const int row = selection(analog_list(state.current_analog_list)).current;
    cover_analog(state.current_analog_list);
    auto& records = model_.rx.tables.a_ch[state.current_analog_list][state.current_sat];
    return {&records[static_cast<std::size_t>(row)], row, false, std::nullopt};
}

EditSession::PageRecord EditSession::transponder_page_record() {
    if (auto closed = open_page(Panel::transponder)) return {nullptr, -1, false, closed};
    const int row = selection(ListId::tp).current;
    cover(StepList::transponder_list);
    auto& records = model_.rx.tables.d_tp[model_.state.current_sat];
    return {&records[static_cast<std::size_t>(row)], row, false, std::nullopt};
}

EditSession::PageRecord EditSession::digital_page_record() {
    if (auto closed = open_page(Panel::digital_channel)) return {nullptr, -1, false, closed};
    const bool radio = current_digital(model_.state) == ListId::dradio;
    const int row = selection(digital_list(radio)).current;
    cover(StepList::channel_list);
    auto& records = model_.rx.tables.d_ch[model_.state.current_sat];
    return {&records[static_cast<std::size_t>(digital_element(row, radio))], row, radio,
            std::nullopt};
}

std::optional<Message> EditSession::click_control_on_page(std::string_view control,
                                                          const Click& click) {
    const auto found = locate(control);
    if (!found) return unknown_control(control);
    if (found->kind != ControlKind::click)
        return wrong_kind("click", ControlKind::click, control, found->kind);
    AppState& state = model_.state;

    if (found->satellite) {
        if (auto refused = satellite_page_click(*found->satellite, click, '.').refusal)
            return refused;
        close_page(Panel::satellite);
        return std::nullopt;
    }
    if (found->general) {
        if (auto refused = general_page_click(*found->general, click).refusal) return refused;
        close_page(Panel::general);
        return std::nullopt;
    }
    if (found->analog) {
        if (auto refused = analog_page_click(*found->analog, click).refusal) return refused;
        close_page(Panel::analog_channel);
        return std::nullopt;
    }
    if (found->transponder) {
        if (auto refused =
                transponder_page_click(*found->transponder, click, decimal_separator_).refusal)
            return refused;
        close_page(Panel::transponder);
        return std::nullopt;
    }
    if (found->digital) {
        if (auto refused = digital_page_click(*found->digital, click).refusal) return refused;
        // The number display's refresh follows every edit but the transponder's.
        if (*found->digital != DigitalField::transponder) show_digital_channel_panel();
        return std::nullopt;
    }
    switch (found->config->control) {
    case ConfigControl::colour:
        return refusal(std::string(control) +
                           " opens the colour chooser, which a script cannot answer (the list "
                           "colours do not reach the image)",
                       std::string(control) +
                           " öffnet die Farbauswahl, die ein Skript nicht beantworten kann (die "
                           "Listenfarben gelangen nicht ins Image)");
    case ConfigControl::flush:
        // A check box changes on the left button only.
        if (toggles(click)) state.serial.com_flush = !state.serial.com_flush;
        break;
    case ConfigControl::toggle:
        if (toggles(click)) state.serial.com_toggle = !state.serial.com_toggle;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Message> EditSession::type_into_on_page(std::string_view control,
                                                      const std::string& text) {
    const auto found = locate(control);
    if (!found) return unknown_control(control);
    if (found->kind != ControlKind::edit)
        return wrong_kind("type", ControlKind::edit, control, found->kind);
    if (auto refused = control_character(text)) return refused;
    Receiver& rx = model_.rx;
    AppState& state = model_.state;
    // The window's boxes hold characters of Windows-1252, one byte each.
    const Bytes typed = utf8_to_cp1252(text);

    if (found->satellite) {
        if (auto closed = open_page(Panel::satellite)) return closed;
        // The selection filled the name box; the refresh after every line keeps it so.
        const Bytes& name = rx.tables.a_satname[static_cast<std::size_t>(state.current_sat)];
        const Bytes shown = name.substr(0, name.find('\0'));
        satellite_page_name(after_typing(shown, KeyFilter::any, typed));
        close_page(Panel::satellite);
        return std::nullopt;
    }
    if (found->analog) {
        const PageRecord page = analog_page_record();
        if (page.refusal) return page.refusal;
        // The selection's refresh after every line shows the record in the boxes.
        const bool name = *found->analog == AnalogField::name;
        const Bytes shown =
            name ? rec_text(*page.record, analog_channel::name)
                 : analog_frequency_text(rec_word(*page.record, analog_channel::frequency));
        const PageShown entry = analog_page_entry(
            *found->analog, after_typing(shown, name ? KeyFilter::any : KeyFilter::digits, typed),
            '.');
        if (entry.error) return entry.error;
        close_page(Panel::analog_channel);
        return std::nullopt;
    }
    if (found->transponder) {
        const PageRecord page = transponder_page_record();
        if (page.refusal) return page.refusal;
        const TransponderField box = *found->transponder;
        // The page opens with the focus in the box typed into last, the
        // frequency box at first; other pages shown meanwhile keep it.
        // The focus leaves the box that had it, which commits what that box
        // shows: the frequency rounds to the MHz it shows.
        const TransponderField focused = transponder_focus_.value_or(TransponderField::frequency);
        if (focused != box)
            transponder_page_entry(focused, transponder_field_text(*page.record, focused));
        transponder_focus_ = box;
        const std::string entered =
            after_typing(transponder_field_text(*page.record, box), KeyFilter::digits, typed);
        if (auto error = transponder_page_entry(box, entered).error) return error;
        close_page(Panel::transponder);
        return std::nullopt;
    }
    if (found->digital) {
        const PageRecord page = digital_page_record();
        if (page.refusal) return page.refusal;
        const DigitalField box = *found->digital;
        // The number display's refresh after every edit shows the stored numbers.
        const Bytes entered = box == DigitalField::name
                                  ? after_typing(digital_name(*page.record), KeyFilter::any, typed)
                                  : after_typing(digital_field_text(*page.record, box, page_hex_),
                                                 pid_key_filter(!page_hex_), typed);
        if (auto error = digital_page_entry(box, entered).error) return error;
        show_digital_channel_panel();
        return std::nullopt;
    }
    if (found->general) {
        const GeneralControl box = *found->general;
        const bool position = box == GeneralControl::position;
        const std::string entered =
            after_typing(position ? position_box_ : pin_box_,
                         position ? KeyFilter::digits : KeyFilter::any, typed);
        const PageShown entry = general_page_entry(box, entered);
        if (entry.refusal) return entry.refusal;
        if (entry.error) return entry.error;
        close_page(Panel::general);
        return std::nullopt;
    }
    // The number boxes of the configuration page commit every change of their
    // text, so each key typed sets the setting; the click does not select
    // their text, but the script replaces it as if it had.
    const std::string digits = filter_typed(KeyFilter::digits, typed);
    SerialSettings changed = state.serial;
    for (std::size_t n = 1; n <= digits.size(); ++n)
        if (auto invalid =
                change_serial_number(changed, found->config->number, digits.substr(0, n)))
            return invalid;
    state.serial = changed;
    return std::nullopt;
}

std::optional<Message> EditSession::choose_item_on_page(std::string_view control, int index) {
    const auto found = locate(control);
    if (!found) return unknown_control(control);
    if (found->kind != ControlKind::combo)
        return wrong_kind("choose", ControlKind::combo, control, found->kind);
    AppState& state = model_.state;
    const std::string name(control);
    const auto no_item = [&](std::size_t items) {
        const std::string last = std::to_string(items - 1);
        return refusal(
            name + " has no item " + std::to_string(index) + " (items 0 to " + last + ")",
            name + " hat kein Element " + std::to_string(index) + " (Elemente 0 bis " + last + ")");
    };
    // Choosing the item the combo shows writes what is there already, as the
    // window's combo, which sends no change, leaves it.
    if (found->general) {
        const GeneralControl combo = *found->general;
        if (auto hidden = general_hidden(combo)) return hidden;
        const std::size_t items = general_combo_items(combo).size();
        if (index < 0 || static_cast<std::size_t>(index) >= items) return no_item(items);
        general_page_choose(combo, index);
        close_page(Panel::general);
        return std::nullopt;
    }
    if (found->analog) {
        if (auto refused = analog_page_record().refusal) return refused;
        const AnalogField combo = *found->analog;
        const std::size_t items =
            combo == AnalogField::audio_preset ? audio_presets_count : subcarrier_items_count;
        if (index < 0 || static_cast<std::size_t>(index) >= items) return no_item(items);
        std::optional<PresetTexts> texts;
        if (combo == AnalogField::audio_preset)
            analog_page_preset(index, '.', texts);
        else
            analog_page_subcarrier(combo == AnalogField::audio_right, index);
        close_page(Panel::analog_channel);
        return std::nullopt;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= receiver_items)
        return no_item(receiver_items);
    state.receiver_type = receiver_type_of_item(index);
    return std::nullopt;
}

void EditSession::close_page(Panel panel) {
    switch (panel) {
    case Panel::analog_channel:
        show_analog_channel();
        return;
    case Panel::transponder:
        show_transponder();
        return;
    case Panel::general:
        show_general_settings();
        return;
    case Panel::satellite:
        satellite_selection();
        return;
    case Panel::digital_channel:
        // Each edit of the digital channel page refreshed the panel already.
        break;
    }
}

EditSession::PageShown EditSession::satellite_page_click(SatelliteField field, const Click& click,
                                                         char decimal_separator) {
    if (auto closed = open_page(Panel::satellite)) return {closed, std::nullopt, std::nullopt};
    Receiver& rx = model_.rx;
    AppState& state = model_.state;
    const std::string control = satellite_control_name(field);
    if (!satellite_field_shown(field, rx.ci_flag, state.receiver_type))
        return {not_on_page(control, "satellite page", "Satellitenseite", rx.ci_flag,
                            state.receiver_type),
                std::nullopt, std::nullopt};
    if (field == SatelliteField::input && !satellite_input_enabled(rx.ci_flag, state.sat_view))
        return {refusal(control + " is disabled in the digital view of an AD image",
                        control + " ist in der digitalen Ansicht eines AD-Images gesperrt"),
                std::nullopt, std::nullopt};
    const SatelliteContext ctx{state.sat_view, rx.ci_flag, state.receiver_type, decimal_separator};
    return {std::nullopt,
            click_satellite_field(field, rx.tables, state.current_sat, ctx, state.limits, click),
            std::nullopt};
}

EditSession::PageShown EditSession::satellite_page_name(const Bytes& text) {
    if (auto closed = open_page(Panel::satellite)) return {closed, std::nullopt, std::nullopt};
    return {std::nullopt, enter_satellite_name(model_.rx.tables, model_.state.current_sat, text),
            std::nullopt, true};
}

std::optional<Message> EditSession::general_hidden(GeneralControl control) const {
    const bool ci = model_.rx.ci_flag;
    const int receiver_type = model_.state.receiver_type;
    if (general_control_shown(control, ci, receiver_type)) return std::nullopt;
    return not_on_page(general_control_name(control), "general settings page",
                       "Seite der allgemeinen Einstellungen", ci, receiver_type);
}

EditSession::PageShown EditSession::general_page_click(GeneralControl control, const Click& click) {
    if (auto hidden = general_hidden(control)) return {hidden, std::nullopt, std::nullopt};
    history_.cover_image(model_);
    return {std::nullopt, click_general_field(control, model_.rx.image, model_.state.limits, click),
            std::nullopt};
}

std::optional<Message> EditSession::general_page_choose(GeneralControl control, int index) {
    if (auto hidden = general_hidden(control)) return hidden;
    history_.cover_image(model_);
    choose_general_item(control, model_.rx.image, index);
    return std::nullopt;
}

EditSession::PageShown EditSession::general_page_entry(GeneralControl box,
                                                       const std::string& text) {
    if (auto hidden = general_hidden(box)) return {hidden, std::nullopt, std::nullopt};
    const bool position = box == GeneralControl::position;
    history_.cover_image(model_);
    const EntryResult entry = position ? enter_position(model_.rx.image, model_.state.limits, text)
                                       : enter_pin(model_.rx.image, text);
    // An entry out of range is ignored and stays in the box.
    (position ? position_box_ : pin_box_) = entry.text ? *entry.text : text;
    return {std::nullopt, entry.text, entry.error};
}

EditSession::PageShown EditSession::analog_page_click(AnalogField field, const Click& click) {
    const PageRecord page = analog_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    return {std::nullopt, click_analog_field(field, *page.record, click), std::nullopt};
}

EditSession::PageShown EditSession::analog_page_entry(AnalogField box, const Bytes& text,
                                                      char decimal_separator) {
    const PageRecord page = analog_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    if (box == AnalogField::name) {
        // The box keeps what was typed; the list row shows the stored name.
        enter_analog_name(*page.record, text);
        return {std::nullopt, std::nullopt, std::nullopt, true};
    }
    const EntryResult entry = enter_analog_frequency(*page.record, text, decimal_separator);
    return {std::nullopt, entry.text, entry.error};
}

EditSession::PageShown EditSession::transponder_page_click(TransponderField field,
                                                           const Click& click,
                                                           char decimal_separator) {
    const PageRecord page = transponder_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    const TransponderClick result =
        click_transponder_field(field, *page.record, click, decimal_separator);
    // The row shows what the page wrote into it, when it wrote one.
    if (result.row) transponder_rows_[static_cast<std::size_t>(page.row)] = *result.row;
    return {std::nullopt, result.text, std::nullopt, result.row.has_value()};
}

EditSession::PageShown EditSession::transponder_page_entry(TransponderField box,
                                                           const std::string& text) {
    const PageRecord page = transponder_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    if (box == TransponderField::symbol_rate) {
        const EntryResult entry = enter_symbol_rate(*page.record, text);
        return {std::nullopt, entry.text, entry.error};
    }
    const TransponderEntry entry = enter_transponder_frequency(*page.record, text);
    if (entry.row) transponder_rows_[static_cast<std::size_t>(page.row)] = *entry.row;
    return {std::nullopt, entry.text, entry.error, entry.row.has_value()};
}

EditSession::PageShown EditSession::digital_page_click(DigitalField field, const Click& click) {
    const PageRecord page = digital_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    if (field != DigitalField::transponder)
        return {std::nullopt, toggle_digital_flag(field, *page.record), std::nullopt};
    const TransponderChoice choice = choose_transponder(*page.record, rows(ListId::tp), click);
    move_transponder_selection(choice.from, choice.to);
    return {std::nullopt, choice.text, std::nullopt};
}

EditSession::PageShown EditSession::digital_page_entry(DigitalField box, const Bytes& text) {
    const PageRecord page = digital_page_record();
    if (page.refusal) return {page.refusal, std::nullopt, std::nullopt};
    if (box == DigitalField::name) {
        enter_digital_name(*page.record, text);
        return {std::nullopt, std::nullopt, std::nullopt, true};
    }
    const EntryResult entry = enter_digital_number(box, *page.record, text, page_hex_);
    return {std::nullopt, std::nullopt, entry.error};
}

std::optional<Message> EditSession::analog_page_subcarrier(bool right, int index) {
    const PageRecord page = analog_page_record();
    if (page.refusal) return page.refusal;
    choose_subcarrier(*page.record, right, index);
    return std::nullopt;
}

std::optional<Message> EditSession::analog_page_preset(int index, char decimal_separator,
                                                       std::optional<PresetTexts>& texts) {
    const PageRecord page = analog_page_record();
    if (page.refusal) return page.refusal;
    texts = apply_audio_preset(*page.record, index, decimal_separator);
    return std::nullopt;
}

// A refused line opened no page and moves no focus.
std::optional<Message> EditSession::click_control(std::string_view control, const Click& click) {
    const auto focus = transponder_focus_;
    auto refused = click_control_on_page(control, click);
    if (refused) transponder_focus_ = focus;
    return refused;
}

std::optional<Message> EditSession::type_into(std::string_view control, const std::string& text) {
    const auto focus = transponder_focus_;
    auto refused = type_into_on_page(control, text);
    if (refused) transponder_focus_ = focus;
    return refused;
}

std::optional<Message> EditSession::choose_item(std::string_view control, int index) {
    const auto focus = transponder_focus_;
    auto refused = choose_item_on_page(control, index);
    if (refused) transponder_focus_ = focus;
    return refused;
}

} // namespace sendolin
