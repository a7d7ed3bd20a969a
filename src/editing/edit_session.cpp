#include "editing/edit_session.h"

#include "editing/list_operations.h"
#include "editing/list_order.h"
#include "editing/values/general_values.h"
#include "image/layout.h"
#include "model/selection_rules.h"
#include "model/step_names.h"
#include "model/view_rules.h"

#include <algorithm>
#include <functional>
#include <string>

namespace sendolin {

namespace {

struct ListNames {
    const char* en;
    const char* de;
};

/// "in the digital view" / "in der digitalen Ansicht".
ListNames in_view(SatView view) {
    switch (view) {
    case SatView::analog:
        return {"in the analog view", "in der analogen Ansicht"};
    case SatView::digital:
        return {"in the digital view", "in der digitalen Ansicht"};
    case SatView::all:
        break;
    }
    return {"in the view of all satellites", "in der Ansicht aller Satelliten"};
}

const char* item_caption(Activation item) {
    switch (item) {
    case Activation::add_analog:
        return "add analog";
    case Activation::del_analog:
        return "del analog";
    case Activation::add_digital:
        return "add digital";
    case Activation::del_digital:
        break;
    }
    return "del digital";
}

} // namespace

EditSession::EditSession(Model& model, char decimal_separator)
    : model_(model), decimal_separator_(decimal_separator) {
    model_.state.limits = limits_from_image(model_.rx.image);
    // A load shows the digital view for a CI image (which hides "analog"),
    // else every slot with the first one selected.
    model_.state.sat_view = model_.rx.ci_flag ? SatView::digital : SatView::all;
    show_general_panel();
    fill_satellite_rows();
    if (model_.rx.ci_flag)
        set_view_caption();
    else
        satellite_caption_ = load_caption(model_.rx);
    select_satellite_row(0);
    satellite_selection();
    fill_general_boxes();
}

PanelContext EditSession::panel_context() const {
    return panel_context_of(model_, decimal_separator_);
}

void EditSession::show_panel(Panel panel, std::string text) {
    panels_[static_cast<int>(panel)] = {std::move(text), true};
}

void EditSession::clear_panel(Panel panel) {
    panels_[static_cast<int>(panel)] = {};
}

void EditSession::show_general_panel() {
    show_panel(Panel::general, general_panel_text(model_.rx, panel_context()));
}

void EditSession::fill_transponder_rows() {
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    transponder_rows_.clear();
    const auto& records = t.d_tp[slot];
    const int n = std::min(t.tp_count(slot), static_cast<int>(records.size()));
    for (int k = 0; k < n; ++k)
        transponder_rows_.push_back(transponder_row_text(records[k]));
}

void EditSession::set_view_caption() {
    const AppState& state = model_.state;
    satellite_caption_ =
        view_caption(model_.rx, state.sat_view, static_cast<int>(sat_rows_.size()), state.language);
}

SessionView EditSession::shown_state() const {
    SessionView v;
    const Receiver& rx = model_.rx;
    const EditTables& t = rx.tables;
    const AppState& state = model_.state;
    const int slot = state.current_sat;
    v.satellite_caption = satellite_caption_;
    for (std::size_t row = 0; row < sat_rows_.size(); ++row) {
        const int shown = state.sat_view == SatView::all ? sat_rows_[row] : static_cast<int>(row);
        v.satellite_rows.push_back(satellite_row_text(shown, t.a_satname[sat_rows_[row]]));
    }
    v.satellite_row = sat_row_;
    for (ListId list : all_lists) {
        const int n = rows(list);
        std::vector<std::string>& texts = v.rows[static_cast<int>(list)];
        for (int k = 0; k < n; ++k) {
            if (is_analog(list))
                texts.push_back(analog_channel_row_text(k, t.a_ch[analog_index(list)][slot][k]));
            else if (is_digital(list))
                texts.push_back(digital_channel_row_text(
                    k, t.d_ch[slot][digital_element(k, list == ListId::dradio)]));
        }
        if (list == ListId::tp && n > 0) texts = transponder_rows_;
        v.selections[static_cast<int>(list)] = selection(list);
        v.fillings[static_cast<int>(list)] = fillings_[static_cast<int>(list)];
    }
    for (int k = 0; k < 4; ++k)
        v.captions[k] = captions_[k];
    for (int k = 0; k < 5; ++k)
        v.panels[k] = panels_[k];
    v.import_enabled = import_enabled_;
    v.hex = hex_;
    v.activation = activation_menu(rx, state.sat_view, slot);
    const ListSelection& analog = selection(analog_list(state.current_analog_list));
    const bool analog_selected = std::find(analog.selected.begin(), analog.selected.end(),
                                           analog.current) != analog.selected.end();
    v.analog_menu =
        analog_menu_state(analog.current >= 0 && analog_selected, state.analog_clipboard);
    const ListSelection& digital = selection(current_digital(state).value_or(ListId::dtv));
    v.digital_menu =
        digital_menu_state(static_cast<int>(digital.selected.size()), state.digital_clipboard);
    const ListSelection& tp = selection(ListId::tp);
    const bool tp_selected =
        std::find(tp.selected.begin(), tp.selected.end(), tp.current) != tp.selected.end();
    v.transponder_delete =
        transponder_deletable(t, slot, tp.current >= 0 && tp_selected ? tp.current : -1);
    const Language l = state.language;
    const StepInfo* undo = history_.next_undo();
    const StepInfo* redo = history_.next_redo();
    v.undo_enabled = undo != nullptr;
    v.redo_enabled = redo != nullptr;
    v.undo_text = undo ? step_name::undo_item(undo->name).in(l) : pick(l, "undo", "rückgängig");
    v.redo_text =
        redo ? step_name::redo_item(redo->name).in(l) : pick(l, "redo", "wiederherstellen");
    return v;
}

const ListSelection& EditSession::selection(ListId list) const {
    return lists_[static_cast<int>(list)];
}

ListSelection& EditSession::sel(ListId list) {
    return lists_[static_cast<int>(list)];
}

bool EditSession::shown(ListId list) const {
    switch (model_.state.sat_view) {
    case SatView::analog:
        return is_analog(list);
    case SatView::digital:
        return !is_analog(list);
    case SatView::all:
        break;
    }
    return false;
}

int EditSession::rows(ListId list) const {
    if (!lists_filled_ || !shown(list)) return 0;
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    switch (list) {
    case ListId::atv:
    case ListId::aradio:
        return analog_list_length(t, slot, analog_index(list));
    case ListId::dtv:
        return digital_list_length(t, slot, false);
    case ListId::dradio:
        return digital_list_length(t, slot, true);
    case ListId::tp:
        break;
    }
    return std::clamp(t.tp_count(slot), 0, static_cast<int>(t.d_tp[slot].size()));
}

std::optional<Message> EditSession::check_shown(ListId list) const {
    if (shown(list)) return std::nullopt;
    const Message name = list_name(list);
    const ListNames view = in_view(model_.state.sat_view);
    return refusal(std::string("the ") + name.en + " is not shown " + view.en,
                   std::string("die ") + name.de + " wird " + view.de + " nicht gezeigt");
}

std::optional<Message> EditSession::check_channel_menu() const {
    if (model_.state.sat_view == SatView::all)
        return refusal("the channel lists are not shown in the view of all satellites",
                       "die Kanallisten werden in der Ansicht aller Satelliten nicht gezeigt");
    if (!lists_filled_)
        return refusal("no satellite is selected, so the channel lists are empty",
                       "kein Satellit ist gewählt, die Kanallisten sind leer");
    return std::nullopt;
}

// ---- the satellite list ----

void EditSession::fill_satellite_rows() {
    sat_rows_.clear();
    if (model_.state.sat_view == SatView::all) {
        for (int slot = 0; slot < layout::satellite_slots; ++slot)
            sat_rows_.push_back(slot);
    } else {
        sat_rows_ = view_rows(model_.rx, model_.state.sat_view, model_.state.receiver_type);
    }
}

void EditSession::select_satellite_row(int row) {
    sat_row_ = row >= 0 && row < static_cast<int>(sat_rows_.size()) ? row : -1;
}

void EditSession::satellite_selection() {
    AppState& state = model_.state;
    const std::vector<int> order = state.sat_view == SatView::all
                                       ? std::vector<int>{}
                                       : view_rows(model_.rx, state.sat_view, state.receiver_type);
    if (sat_row_ < 0 ||
        (state.sat_view != SatView::all && sat_row_ >= static_cast<int>(order.size()))) {
        show_no_satellite();
        return;
    }
    state.current_sat = state.sat_view == SatView::all ? sat_row_ : order[sat_row_];
    satellite_shown_ = true;
    const EditTables& t = model_.rx.tables;
    const int slot = state.current_sat;
    const Language l = state.language;
    captions_[0] = analog_tv_caption(t.a_chnumber[analog_tv][slot], l);
    captions_[1] = analog_radio_caption(t.a_chnumber[analog_radio][slot], l);
    show_panel(Panel::satellite, satellite_panel_text(model_.rx, slot, panel_context()));
    import_enabled_ = state.sat_view != SatView::all;
    if (state.sat_view == SatView::analog) {
        lists_filled_ = true;
        refill(ListId::atv);
        refill(ListId::aradio);
        clear_panel(Panel::analog_channel);
        if (rows(ListId::atv) > 0) {
            select_only(ListId::atv, 0);
            analog_channel_selection(analog_tv);
        }
    } else if (state.sat_view == SatView::digital) {
        lists_filled_ = true;
        digital_panel_ = false;
        refill(ListId::tp);
        refill(ListId::dtv);
        refill(ListId::dradio);
        fill_transponder_rows();
        clear_panel(Panel::transponder);
        clear_panel(Panel::digital_channel);
        captions_[2] = digital_tv_caption(rows(ListId::dtv), l);
        captions_[3] = digital_radio_caption(rows(ListId::dradio), l);
        if (rows(ListId::dtv) > 0) {
            select_only(ListId::dtv, 0);
            digital_channel_selection(false);
        }
    }
}

void EditSession::show_no_satellite() {
    lists_filled_ = false;
    satellite_shown_ = false;
    digital_panel_ = false;
    for (ListId list : all_lists)
        refill(list);
    transponder_rows_.clear();
    for (Panel panel :
         {Panel::satellite, Panel::analog_channel, Panel::transponder, Panel::digital_channel})
        clear_panel(panel);
    const Language l = model_.state.language;
    captions_[0] = analog_tv_caption(0, l);
    captions_[1] = analog_radio_caption(0, l);
    captions_[2] = digital_tv_caption(0, l);
    captions_[3] = digital_radio_caption(0, l);
    import_enabled_ = false;
}

std::optional<Message> EditSession::select_satellite(int slot) {
    if (slot < 0 || slot >= layout::satellite_slots)
        return refusal("there is no satellite " + number(slot + 1) + "; satellites are 1 to 50",
                       "es gibt keinen Satelliten " + number(slot + 1) +
                           "; die Satelliten sind 1 bis 50");
    const auto row = std::find(sat_rows_.begin(), sat_rows_.end(), slot);
    if (row == sat_rows_.end()) {
        const ListNames view = in_view(model_.state.sat_view);
        return refusal("satellite " + number(slot + 1) + " is not listed " + view.en,
                       "Satellit " + number(slot + 1) + " steht nicht " + view.de);
    }
    select_satellite_row(static_cast<int>(row - sat_rows_.begin()));
    satellite_selection();
    return std::nullopt;
}

void EditSession::select_satellite_row_clicked(int row) {
    select_satellite_row(row);
    satellite_selection();
}

std::optional<Message> EditSession::activate(Activation item) {
    AppState& state = model_.state;
    if (sat_row_ < 0)
        return refusal("no satellite row is selected, so the satellite list's menu does not open",
                       "keine Satellitenzeile ist gewählt, das Menü der Satellitenliste öffnet "
                       "sich nicht");
    const ActivationMenu menu = activation_menu(model_.rx, state.sat_view, state.current_sat);
    const bool visible = item == Activation::add_analog    ? menu.add_analog
                         : item == Activation::del_analog  ? menu.del_analog
                         : item == Activation::add_digital ? menu.add_digital
                                                           : menu.del_digital;
    if (!visible) {
        const ListNames view = in_view(state.sat_view);
        return refusal(std::string("the menu shows no \"") + item_caption(item) +
                           "\" for satellite " + number(state.current_sat + 1) + " " + view.en,
                       std::string("das Menü zeigt kein \"") + item_caption(item) +
                           "\" für Satellit " + number(state.current_sat + 1) + " " + view.de);
    }
    EditTables& t = model_.rx.tables;
    const int slot = state.current_sat;
    cover_satellite_lists();
    switch (item) {
    case Activation::add_analog:
        add_analog(t, slot);
        return std::nullopt;
    case Activation::add_digital:
        add_digital(t, slot);
        return std::nullopt;
    case Activation::del_analog:
        del_analog(t, slot);
        break;
    case Activation::del_digital:
        del_digital(t, slot);
        break;
    }
    const SatView rebuilt = item == Activation::del_digital ? SatView::digital : SatView::analog;
    if (state.sat_view == rebuilt) {
        const int selected = sat_row_;
        fill_satellite_rows();
        set_view_caption();
        select_satellite_row(row_after_removal(selected, static_cast<int>(sat_rows_.size())));
        satellite_selection();
    }
    return std::nullopt;
}

std::optional<Message> EditSession::move_satellite(int row, int drop_row, int* landed_row) {
    if (landed_row) *landed_row = -1;
    AppState& state = model_.state;
    if (state.sat_view == SatView::all)
        return refusal("the view of all satellites cannot be reordered",
                       "die Ansicht aller Satelliten lässt sich nicht umordnen");
    const int count = static_cast<int>(sat_rows_.size());
    const ListNames view = in_view(state.sat_view);
    if (count < 2)
        return refusal("the satellite list holds " + number(count) + " row" +
                           (count == 1 ? "" : "s") + " " + view.en + ", and a drag needs two",
                       std::string("die Satellitenliste hat ") + view.de + " " + number(count) +
                           (count == 1 ? " Zeile" : " Zeilen") + ", ein Ziehen braucht zwei");
    const auto no_row = [&](int r) {
        return refusal("the satellite list has no row " + number(r + 1) + " " + view.en +
                           " (it shows " + number(count) + ")",
                       std::string("die Satellitenliste hat ") + view.de + " keine Zeile " +
                           number(r + 1) + " (sie zeigt " + number(count) + ")");
    };
    if (row < 0 || row >= count) return no_row(row);
    if (drop_row < -1 || drop_row >= count) return no_row(drop_row);
    // The press that starts the drag makes the row current, without a selection.
    sat_row_ = row;
    cover_satellite_lists();
    const int landed =
        drop_satellite(model_.rx.tables, state.sat_view, state.receiver_type, row, drop_row, count);
    if (landed < 0) return std::nullopt;
    if (landed_row) *landed_row = landed;
    fill_satellite_rows();
    select_satellite_row(landed);
    satellite_selection();
    return std::nullopt;
}

std::optional<Message> EditSession::show_view(SatView view) {
    if (view == SatView::analog && model_.rx.ci_flag)
        return refusal(
            "a CI image has no analog view (the \"analog\" button is hidden)",
            "ein CI-Image hat keine analoge Ansicht (der Knopf \"analog\" ist verborgen)");
    model_.state.sat_view = view;
    fill_satellite_rows();
    set_view_caption();
    select_satellite_row(0);
    satellite_selection();
    return std::nullopt;
}

std::optional<Message> EditSession::set_display(bool hex) {
    if (model_.state.sat_view != SatView::digital) {
        const ListNames view = in_view(model_.state.sat_view);
        return refusal(std::string("the \"dec\" and \"hex\" buttons are hidden ") + view.en,
                       std::string("die Knöpfe \"dec\" und \"hex\" sind ") + view.de +
                           " verborgen");
    }
    hex_ = hex;
    show_digital_channel_panel();
    return std::nullopt;
}

// ---- row selections ----

void EditSession::select_only(ListId list, int row) {
    sel(list).selected = {row};
    sel(list).current = row;
}

void EditSession::refill(ListId list) {
    clear_list(list);
    ++fillings_[static_cast<int>(list)];
}

void EditSession::clear_list(ListId list) {
    sel(list).selected.clear();
    sel(list).current = -1;
}

void EditSession::analog_channel_selection(int list) {
    const ListSelection& s = sel(analog_list(list));
    if (s.current < 0 ||
        std::find(s.selected.begin(), s.selected.end(), s.current) == s.selected.end())
        return;
    model_.state.current_analog_list = list;
    const auto& records = model_.rx.tables.a_ch[list][model_.state.current_sat];
    if (s.current >= static_cast<int>(records.size())) return;
    show_panel(Panel::analog_channel,
               analog_channel_panel_text(records[s.current], panel_context()));
}

void EditSession::digital_channel_selection(bool radio) {
    const int slot = model_.state.current_sat;
    const ListSelection& s = sel(digital_list(radio));
    sel(digital_list(!radio)).selected.clear();
    const DigitalClickShown shown =
        digital_channel_click(model_, radio, s.selected, s.current, rows(ListId::tp));
    digital_panel_ = shown.one_channel;
    panels_[static_cast<int>(Panel::digital_channel)].enabled = false;
    if (shown.one_channel) {
        const int tp = shown.transponder_row;
        if (tp >= 0) {
            select_only(ListId::tp, tp);
            show_panel(Panel::transponder,
                       transponder_panel_text(model_.rx, slot, tp, panel_context()));
            clear_panel(Panel::digital_channel);
        } else {
            clear_list(ListId::tp);
            clear_panel(Panel::transponder);
        }
        panels_[static_cast<int>(Panel::digital_channel)].enabled = true;
        show_digital_channel_panel();
    } else if (s.selected.size() > 1) {
        panels_[static_cast<int>(Panel::digital_channel)].text.clear();
    }
}

int EditSession::digital_panel_element() const {
    if (!panels_[static_cast<int>(Panel::digital_channel)].enabled) return -1;
    const auto& records = model_.rx.tables.d_ch[model_.state.current_sat];
    // The single selected radio row, else the single selected TV row.
    int element = -1;
    if (const auto& radio = selection(ListId::dradio).selected; radio.size() == 1)
        element = digital_element(radio.front(), true);
    else if (const auto& tv = selection(ListId::dtv).selected; tv.size() == 1)
        element = tv.front();
    return element < static_cast<int>(records.size()) ? element : -1;
}

void EditSession::show_digital_channel_panel() {
    const int element = digital_panel_element();
    if (element < 0) return;
    const auto& records = model_.rx.tables.d_ch[model_.state.current_sat];
    show_panel(Panel::digital_channel,
               digital_channel_panel_text(records[element], hex_, panel_context()));
    page_hex_ = hex_;
}

void EditSession::transponder_selection_by_user() {
    const ListSelection& s = sel(ListId::tp);
    if (s.current < 0 || s.selected.empty() || s.selected.front() != s.current) return;
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    show_panel(Panel::transponder,
               transponder_panel_text(model_.rx, slot, s.current, panel_context()));
    digital_panel_ = false;
    clear_panel(Panel::digital_channel);
    for (bool radio : {false, true}) {
        const ListId list = digital_list(radio);
        const int n = rows(list);
        std::vector<int>& selected = sel(list).selected;
        selected.clear();
        for (int k : rows_on_transponder(t, slot, s.current, radio))
            if (k < n) selected.push_back(k);
    }
}

namespace {

/// `rows` as a selection: ascending, each once. A script's multi-row select
/// grows its rows one click at a time, already in order, so that case sorts
/// nothing: a select of 300 rows would otherwise sort 300 times.
void take_rows(std::vector<int>& selected, const std::vector<int>& rows) {
    selected = rows;
    if (std::adjacent_find(selected.begin(), selected.end(), std::greater_equal<int>()) ==
        selected.end())
        return;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
}

} // namespace

std::optional<Message> EditSession::check_rows(ListId list, const std::vector<int>& wanted) const {
    if (auto refused = check_shown(list)) return refused;
    const Message name = list_name(list);
    const bool single = list == ListId::atv || list == ListId::aradio || list == ListId::tp;
    if (single && wanted.size() > 1)
        return refusal(std::string("the ") + name.en + " takes one selected row",
                       std::string("die ") + name.de + " nimmt nur eine gewählte Zeile");
    const int n = rows(list);
    for (int row : wanted)
        if (row < 0 || row >= n)
            return refusal(std::string("the ") + name.en + " has no row " + number(row + 1) +
                               " (it shows " + number(n) + ")",
                           std::string("die ") + name.de + " hat keine Zeile " + number(row + 1) +
                               " (sie zeigt " + number(n) + ")");
    return std::nullopt;
}

void EditSession::press_rows(ListId list, const std::vector<int>& wanted) {
    if (wanted.empty() || check_rows(list, wanted)) return;
    if (is_analog(list)) model_.state.current_analog_list = analog_index(list);
    ListSelection& s = sel(list);
    take_rows(s.selected, wanted);
    s.current = wanted.back();
}

std::optional<Message> EditSession::select_rows(ListId list, const std::vector<int>& wanted) {
    if (auto refused = check_rows(list, wanted)) return refused;
    const int n = rows(list);
    AppState& state = model_.state;
    ListSelection& s = sel(list);
    // The press on a list makes it the current one, even when it deselects.
    if (is_analog(list)) state.current_analog_list = analog_index(list);
    if (wanted.empty()) {
        s.selected.clear();
        s.current = n > 0 ? 0 : -1;
        if (is_digital(list)) state.current_digital_list = digital_list_number(list);
        return std::nullopt;
    }
    take_rows(s.selected, wanted);
    s.current = wanted.back();
    run_selection(list);
    return std::nullopt;
}

std::optional<Message> EditSession::click_rows_in_turn(ListId list, const std::vector<int>& rows,
                                                       const Message& step) {
    if (auto refused = check_rows(list, rows)) return refused;
    ListSelection& s = sel(list);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = rows[k];
        if (k == 0) s.selected.clear();
        // The rows clicked so far, ascending; in order they only append.
        const auto at = std::lower_bound(s.selected.begin(), s.selected.end(), row);
        if (at == s.selected.end() || *at != row) s.selected.insert(at, row);
        s.current = row;
        if (is_analog(list)) model_.state.current_analog_list = analog_index(list);
        if (k == 0) begin_own_step(step);
        run_selection(list);
    }
    return std::nullopt;
}

void EditSession::run_selection(ListId list) {
    if (is_analog(list))
        analog_channel_selection(analog_index(list));
    else if (is_digital(list))
        digital_channel_selection(list == ListId::dradio);
    else
        transponder_selection_by_user();
}

bool EditSession::shown_rows_taken(ListId list, const ListSelection& reported) {
    if (!shown(list)) return false;
    const int n = rows(list);
    ListSelection& s = sel(list);
    std::vector<int> rows_shown;
    for (int row : reported.selected)
        if (row >= 0 && row < n) rows_shown.push_back(row);
    take_rows(s.selected, rows_shown);
    s.current = reported.current >= 0 && reported.current < n ? reported.current : -1;
    return true;
}

std::optional<Message> EditSession::click_rows(ListId list, const ListSelection& shown) {
    if (auto refused = check_shown(list)) return refused;
    shown_rows_taken(list, shown);
    run_selection(list);
    return std::nullopt;
}

void EditSession::move_transponder_selection(int from, int to) {
    const int n = rows(ListId::tp);
    ListSelection& tp = sel(ListId::tp);
    std::erase(tp.selected, from);
    if (to >= 0 && to < n) {
        tp.selected = {to};
        tp.current = to;
    }
    panels_[static_cast<int>(Panel::transponder)].text.clear();
}

void EditSession::show_general_settings() {
    show_general_panel();
}

void EditSession::show_analog_channel() {
    analog_channel_selection(model_.state.current_analog_list);
}

void EditSession::show_transponder() {
    transponder_selection_by_user();
}

void EditSession::analog_list_grown(int list) {
    const int slot = model_.state.current_sat;
    const int n = model_.rx.tables.a_chnumber[list][slot];
    const Language l = model_.state.language;
    refill(analog_list(list));
    captions_[list] =
        list == analog_tv ? analog_tv_caption(n, l) : analog_radio_caption(n, l, true);
}

// ---- the channel menus ----

std::optional<Message> EditSession::analog_outcome(const AnalogEdit& edit) {
    if (edit.refusal) return edit.refusal;
    if (!edit.changed) return std::nullopt;
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    const Language l = model_.state.language;
    if (edit.tv_rebuilt) {
        refill(ListId::atv);
        if (edit.captions) captions_[0] = analog_tv_caption(rows(ListId::atv), l);
    }
    if (edit.radio_rebuilt) {
        refill(ListId::aradio);
        if (edit.captions)
            captions_[1] = analog_radio_caption(analog_list_length(t, slot, analog_radio), l, true);
    }
    // An emptied list leaves its panel cleared: nothing to select.
    if (edit.row >= 0) {
        select_only(analog_list(edit.list), edit.row);
        analog_channel_selection(edit.list);
    } else {
        clear_panel(Panel::analog_channel);
    }
    return std::nullopt;
}

std::optional<Message> EditSession::digital_outcome(const DigitalEdit& edit) {
    if (edit.refusal) return edit.refusal;
    if (!edit.changed) return std::nullopt;
    const Language l = edit.english_captions ? Language::english : model_.state.language;
    if (edit.transponders_rebuilt) {
        refill(ListId::tp);
        fill_transponder_rows();
        clear_panel(Panel::transponder);
    }
    if (edit.tv_rebuilt) {
        refill(ListId::dtv);
        captions_[2] = digital_tv_caption(rows(ListId::dtv), l);
    }
    if (edit.radio_rebuilt) {
        refill(ListId::dradio);
        captions_[3] = digital_radio_caption(rows(ListId::dradio), l);
    }
    if (edit.row >= 0) {
        select_only(digital_list(edit.radio), edit.row);
        digital_channel_selection(edit.radio);
    } else {
        digital_panel_ = false;
        clear_panel(Panel::digital_channel);
    }
    return std::nullopt;
}

namespace {

/// The menu item's refusal when its enabled rule says no.
Message disabled(const char* item, ListId list, const char* why_en, const char* why_de) {
    const Message name = list_name(list);
    return refusal(std::string("\"") + item + "\" is disabled for the " + name.en + ": " + why_en,
                   std::string("\"") + item + "\" ist für die " + name.de + " gesperrt: " + why_de);
}

constexpr const char* no_row_en = "no row is selected";
constexpr const char* no_row_de = "keine Zeile ist gewählt";
constexpr const char* empty_clipboard_en = "the clipboard is empty";
constexpr const char* empty_clipboard_de = "die Zwischenablage ist leer";

} // namespace

EditSession::MenuTarget EditSession::menu_list() const {
    if (auto refused = check_channel_menu()) return {ListId::atv, refused};
    const AppState& state = model_.state;
    if (state.sat_view == SatView::analog)
        return {analog_list(state.current_analog_list), std::nullopt};
    // The window's right press names the list; here a selection must have.
    const std::optional<ListId> list = current_digital(state);
    if (!list)
        return {ListId::dtv,
                refusal("no digital list is current yet; select rows of dtv or dradio first",
                        "noch keine digitale Liste ist aktuell; zuerst Zeilen von dtv oder "
                        "dradio wählen")};
    return {*list, std::nullopt};
}

int EditSession::selected_current(ListId list) const {
    const ListSelection& s = selection(list);
    return std::find(s.selected.begin(), s.selected.end(), s.current) != s.selected.end()
               ? s.current
               : -1;
}

EditSession::ChannelItems EditSession::channel_items(ListId list) const {
    const AppState& state = model_.state;
    if (is_analog(list)) {
        const AnalogMenuState m =
            analog_menu_state(selected_current(list) >= 0, state.analog_clipboard);
        return {m.cut, m.copy, m.paste, m.duplicate};
    }
    const DigitalMenuState m = digital_menu_state(static_cast<int>(selection(list).selected.size()),
                                                  state.digital_clipboard);
    return {m.cut, m.copy, m.paste, m.duplicate};
}

std::optional<Message> EditSession::cut() {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    if (!channel_items(target.list).cut) return disabled("cut", target.list, no_row_en, no_row_de);
    return cut_in(target.list);
}

std::optional<Message> EditSession::cut_in(ListId list) {
    EditTables& t = model_.rx.tables;
    AppState& state = model_.state;
    if (is_analog(list)) {
        cover_analog(analog_index(list));
        return analog_outcome(analog_cut(t, state.analog_clipboard, state.current_sat,
                                         analog_index(list), selected_current(list)));
    }
    const std::vector<int> rows = sel(list).selected;
    cover(StepList::channel_list);
    return digital_outcome(
        digital_cut(t, state.digital_clipboard, state.current_sat, list == ListId::dradio, rows));
}

std::optional<Message> EditSession::copy() {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    if (!channel_items(target.list).copy)
        return disabled("copy", target.list, no_row_en, no_row_de);
    copy_in(target.list);
    return std::nullopt;
}

void EditSession::copy_in(ListId list) {
    const EditTables& t = model_.rx.tables;
    AppState& state = model_.state;
    if (is_analog(list))
        analog_copy(t, state.analog_clipboard, state.current_sat, analog_index(list),
                    selected_current(list));
    else
        digital_copy(t, state.digital_clipboard, state.current_sat, list == ListId::dradio,
                     sel(list).selected);
}

std::optional<Message> EditSession::paste() {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    if (channel_items(list).paste) return paste_in(list);
    if (is_digital(list) && sel(list).selected.size() > 1)
        return disabled("paste", list, "more than one row is selected",
                        "mehr als eine Zeile ist gewählt");
    return disabled("paste", list, empty_clipboard_en, empty_clipboard_de);
}

std::optional<Message> EditSession::paste_in(ListId list) {
    EditTables& t = model_.rx.tables;
    AppState& state = model_.state;
    if (is_analog(list)) {
        cover_analog(analog_index(list));
        return analog_outcome(analog_paste(t, state.analog_clipboard, state.current_sat,
                                           analog_index(list), selected_current(list)));
    }
    // A pasted channel may bring its transponder along.
    cover(StepList::channel_list);
    cover(StepList::transponder_list);
    // Before the current row, or at the top when the list has none.
    return digital_outcome(digital_paste(t, state.digital_clipboard, state.current_sat,
                                         list == ListId::dradio, std::max(0, sel(list).current)));
}

std::optional<Message> EditSession::duplicate() {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    if (!channel_items(list).duplicate)
        return is_analog(list) ? disabled("duplicate", list, no_row_en, no_row_de)
                               : disabled("duplicate", list, "it needs exactly one selected row",
                                          "es braucht genau eine gewählte Zeile");
    // The window duplicates the current row, which a transponder click can
    // leave unset while it selects one channel.
    if (is_digital(list) && sel(list).current < 0)
        return disabled("duplicate", list, "the list has no current row",
                        "die Liste hat keine aktuelle Zeile");
    return duplicate_in(list);
}

std::optional<Message> EditSession::duplicate_in(ListId list) {
    EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    if (is_analog(list)) {
        cover_analog(analog_index(list));
        return analog_outcome(
            analog_duplicate(t, slot, analog_index(list), selected_current(list)));
    }
    cover(StepList::channel_list);
    return digital_outcome(digital_duplicate(t, slot, list == ListId::dradio, sel(list).current));
}

std::optional<Message> EditSession::channel_key(ListId list, ChannelKey key) {
    // A key on a list that shows no rows finds nothing to act on.
    if (check_channel_menu() || list == ListId::tp || !shown(list)) return std::nullopt;
    AppState& state = model_.state;
    const ListSelection& s = sel(list);
    if (is_analog(list)) {
        // A key makes its analog list the current one.
        state.current_analog_list = analog_index(list);
        const bool selected = selected_current(list) >= 0;
        switch (key) {
        case ChannelKey::del:
            return selected ? cut_in(list) : std::nullopt;
        case ChannelKey::ins:
            return state.analog_clipboard.filled ? paste_in(list) : std::nullopt;
        case ChannelKey::copy:
            if (selected) copy_in(list);
            return std::nullopt;
        case ChannelKey::duplicate:
            break;
        }
        return selected ? duplicate_in(list) : std::nullopt;
    }
    // The digital keys act on the list they reach, whichever list the menu names.
    const bool current = s.current >= 0;
    const bool one = s.selected.size() == 1;
    switch (key) {
    case ChannelKey::del:
        return current ? cut_in(list) : std::nullopt;
    case ChannelKey::ins:
        return !state.digital_clipboard.empty() && one ? paste_in(list) : std::nullopt;
    case ChannelKey::copy:
        if (current) copy_in(list);
        return std::nullopt;
    case ChannelKey::duplicate:
        break;
    }
    return one ? duplicate_in(list) : std::nullopt;
}

std::optional<Message>
EditSession::find_duplicates(const std::function<bool(const std::vector<int>& group)>& ask) {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    if (is_analog(list))
        return refusal("\"find duplicates\" is in the digital lists' menu only",
                       "\"Duplikate suchen\" gibt es nur im Menü der digitalen Listen");
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    const bool radio = list == ListId::dradio;
    const std::vector<std::vector<int>> groups = duplicate_groups(t, slot, radio);
    // Each group is shown selected while the user is asked about it; a
    // cancel leaves it selected.
    for (const std::vector<int>& group : groups) {
        sel(list).selected = group;
        if (!ask(group)) return std::nullopt;
    }
    const std::vector<int> rows =
        rows_after_duplicate_search(groups, digital_list_length(t, slot, radio));
    if (!rows.empty()) sel(list).selected = rows;
    return std::nullopt;
}

void EditSession::press_list(ListId list, bool right_button, const ListSelection& shown) {
    if (!shown_rows_taken(list, shown)) return;
    AppState& state = model_.state;
    if (is_analog(list))
        state.current_analog_list = analog_index(list);
    else if (is_digital(list) && right_button)
        state.current_digital_list = digital_list_number(list);
}

std::optional<Message> EditSession::select_scrambled() {
    const MenuTarget target = menu_list();
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    if (is_analog(list))
        return refusal("\"select all scrambled\" is in the digital lists' menu only",
                       "\"alle verschl. Programme selektieren\" gibt es nur im Menü der "
                       "digitalen Listen");
    sel(list).selected =
        scrambled_rows(model_.rx.tables, model_.state.current_sat, list == ListId::dradio);
    return std::nullopt;
}

std::optional<Message> EditSession::move_channel(ListId from, int row, ListId to, int drop_row) {
    if (auto refused = check_channel_menu()) return refused;
    if (from == ListId::tp || to == ListId::tp)
        return refusal("transponders are not moved by dragging",
                       "Transponder werden nicht durch Ziehen verschoben");
    // A view shows the lists of one kind only, so both lists shown means a
    // drop on a list of the dragged channel's kind.
    for (ListId list : {from, to})
        if (auto refused = check_shown(list)) return refused;
    const int n_from = rows(from);
    const int n_to = rows(to);
    const Message from_name = list_name(from);
    const Message to_name = list_name(to);
    if (row < 0 || row >= n_from)
        return refusal(std::string("the ") + from_name.en + " has no row " + number(row + 1) +
                           " (it shows " + number(n_from) + ")",
                       std::string("die ") + from_name.de + " hat keine Zeile " + number(row + 1) +
                           " (sie zeigt " + number(n_from) + ")");
    if (drop_row < -1 || drop_row >= n_to)
        return refusal(std::string("the ") + to_name.en + " has no row " + number(drop_row + 1) +
                           " to drop on (it shows " + number(n_to) + "; use end)",
                       std::string("die ") + to_name.de + " hat keine Zeile " +
                           number(drop_row + 1) + " zum Ablegen (sie zeigt " + number(n_to) +
                           "; end nehmen)");
    AppState& state = model_.state;
    EditTables& t = model_.rx.tables;
    const int slot = state.current_sat;
    const ListSelection before = sel(from);
    const int analog_before = state.current_analog_list;
    if (is_analog(from)) {
        // The press that starts the drag makes the list current and selects the row.
        state.current_analog_list = analog_index(from);
        select_only(from, row);
        begin_after_press();
        cover_analog(analog_index(from));
        cover_analog(analog_index(to));
        const AnalogEdit edit =
            analog_move(t, slot, analog_index(from), row, analog_index(to), drop_row);
        if (edit.refusal) {
            sel(from) = before;
            state.current_analog_list = analog_before;
        }
        return analog_outcome(edit);
    }
    // A plain press selects the row alone, so the drag may start; on a row
    // already selected the list keeps its selection until the release,
    // which the drop takes.
    if (std::find(before.selected.begin(), before.selected.end(), row) == before.selected.end())
        select_only(from, row);
    else
        sel(from).current = row;
    begin_after_press();
    cover(StepList::channel_list);
    const DigitalEdit edit =
        digital_move(t, slot, from == ListId::dradio, row, to == ListId::dradio, drop_row);
    if (edit.refusal) sel(from) = before;
    return digital_outcome(edit);
}

// ---- transponders and delete all ----

std::optional<Message> EditSession::new_transponder() {
    if (auto refused = check_shown(ListId::tp)) return refused;
    if (auto refused = check_channel_menu()) return refused;
    // The new row "0 V" is added unselected; the selections stay.
    EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    cover(StepList::transponder_list);
    if (auto refused = transponder_new(t, slot)) return refused;
    transponder_rows_.push_back(transponder_row_text(t.d_tp[slot][t.tp_count(slot) - 1]));
    return std::nullopt;
}

std::optional<Message> EditSession::delete_transponder() {
    if (auto refused = check_shown(ListId::tp)) return refused;
    if (auto refused = check_channel_menu()) return refused;
    ListSelection& s = sel(ListId::tp);
    if (s.selected.empty())
        return refusal("\"del\" is disabled: no transponder is selected",
                       "\"Löschen\" ist gesperrt: kein Transponder ist gewählt");
    EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    const int row = s.selected.front();
    if (!transponder_deletable(t, slot, row)) {
        if (row == 0)
            return refusal("\"del\" is disabled: the first transponder is never deleted",
                           "\"Löschen\" ist gesperrt: der erste Transponder wird nie gelöscht");
        const int users = channels_using_transponder(t, slot, row);
        return refusal("\"del\" is disabled: " + number(users) + " channel" +
                           (users == 1 ? " uses" : "s use") + " transponder " + number(row + 1),
                       "\"Löschen\" ist gesperrt: " + number(users) +
                           (users == 1 ? " Kanal nutzt" : " Kanäle nutzen") + " Transponder " +
                           number(row + 1));
    }
    // The channels' references are renumbered.
    cover(StepList::transponder_list);
    cover(StepList::channel_list);
    transponder_delete(t, slot, row);
    // The list is filled again: no row is selected or current.
    refill(ListId::tp);
    transponder_rows_ = transponder_rows_after_deletion(t, slot);
    return std::nullopt;
}

std::optional<Message> EditSession::delete_all_channels() {
    AppState& state = model_.state;
    if (state.sat_view == SatView::all)
        return refusal("\"delete all channels\" is shown in the analog and digital views only",
                       "\"delete all channels\" gibt es nur in der analogen und der digitalen "
                       "Ansicht");
    if (sat_row_ < 0)
        return refusal("no satellite row is selected, so the satellite list's menu does not open",
                       "keine Satellitenzeile ist gewählt, das Menü der Satellitenliste öffnet "
                       "sich nicht");
    EditTables& t = model_.rx.tables;
    cover_satellite_lists();
    if (state.sat_view == SatView::digital) {
        delete_all_digital(t, state.current_sat);
        for (ListId list : {ListId::dtv, ListId::dradio, ListId::tp})
            refill(list);
        digital_panel_ = false;
        fill_transponder_rows();
        captions_[2] = digital_tv_caption(0, state.language);
        captions_[3] = digital_radio_caption(0, state.language);
        clear_panel(Panel::digital_channel);
        clear_panel(Panel::transponder);
    } else {
        delete_all_analog(t, state.current_sat);
        for (ListId list : {ListId::atv, ListId::aradio})
            refill(list);
        captions_[0] = analog_tv_caption(0, state.language);
        captions_[1] = analog_radio_caption(0, state.language, true);
        clear_panel(Panel::analog_channel);
    }
    return std::nullopt;
}

// ---- the edit history ----

StepPlace EditSession::place() const {
    return step_place(model_.state, satellite_shown_,
                      [this](ListId list) { return selection(list).selected; });
}

void EditSession::show_place(const StepPlace& place) {
    if (!(place.view == SatView::analog && model_.rx.ci_flag)) model_.state.sat_view = place.view;
    // As the window's view button does, then the click on the satellite's row.
    fill_satellite_rows();
    set_view_caption();
    select_satellite_row(0);
    satellite_selection();
    const auto row = std::find(sat_rows_.begin(), sat_rows_.end(), place.slot);
    select_satellite_row(row == sat_rows_.end() ? -1 : static_cast<int>(row - sat_rows_.begin()));
    satellite_selection();
    show_general_panel();
    if (place.list < 0 || place.rows.empty() || !lists_filled_) return;
    const auto list = static_cast<ListId>(place.list);
    const int n = rows(list);
    if (std::all_of(place.rows.begin(), place.rows.end(), [&](int r) { return r < n; }))
        select_rows(list, place.rows);
}

void EditSession::begin_step(Message name) {
    begin_step(std::move(name), StepScope::lists_of(model_.state.current_sat));
}

void EditSession::begin_step(Message name, const StepScope& scope) {
    open_step_ = name;
    open_step_covers_on_request_ = false;
    history_.begin(model_, scope, std::move(name), place());
}

void EditSession::begin_own_step(Message name) {
    open_step_ = name;
    open_step_covers_on_request_ = true;
    history_.begin(model_, StepScope::on_request(), std::move(name), place());
}

void EditSession::cover(StepList list) {
    history_.cover(model_, model_.state.current_sat, list);
}

void EditSession::cover_analog(int list) {
    cover(list == analog_radio ? StepList::analog_radio_list : StepList::analog_tv_list);
}

void EditSession::cover_satellite_lists() {
    for (StepList list : {StepList::analog_tv_list, StepList::analog_radio_list,
                          StepList::transponder_list, StepList::channel_list})
        cover(list);
}

bool EditSession::end_step() {
    open_step_.reset();
    return history_.commit(model_, place());
}

void EditSession::cancel_step() {
    open_step_.reset();
    history_.cancel();
}

void EditSession::begin_after_press() {
    if (!open_step_) return;
    const Message name = *open_step_;
    const bool on_request = open_step_covers_on_request_;
    cancel_step();
    if (on_request)
        begin_own_step(name);
    else
        begin_step(name);
}

bool EditSession::record_step(Message name, const StepScope& scope,
                              const std::function<void(Model&)>& edit) {
    history_.begin(model_, scope, std::move(name), place());
    edit(model_);
    satellite_selection();
    return history_.commit(model_, place());
}

std::optional<Message> EditSession::undo() {
    const StepInfo* step = history_.undo(model_);
    if (!step) return refusal("there is nothing to undo", "es gibt nichts rückgängig zu machen");
    show_place(step->before);
    fill_general_boxes();
    history_.settle(model_);
    return std::nullopt;
}

std::optional<Message> EditSession::redo() {
    const StepInfo* step = history_.redo(model_);
    if (!step) return refusal("there is nothing to redo", "es gibt nichts wiederherzustellen");
    show_place(step->after);
    fill_general_boxes();
    history_.settle(model_);
    return std::nullopt;
}

} // namespace sendolin

// ---- sort and move to position ----

namespace sendolin {

std::optional<Message> EditSession::sort_list(SortKey key) {
    const OrderTarget target = order_target(model_.state, lists_filled_);
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    const ListSelection& s = sel(list);
    cover_order_target(list);
    return order_outcome(list, sort_channels(model_.rx.tables, model_.state.current_sat,
                                             target.list, key, {s.selected, s.current}));
}

std::optional<Message> EditSession::move_selection_to(int row) {
    const OrderTarget target = order_target(model_.state, lists_filled_);
    if (target.refusal) return target.refusal;
    const ListId list = target.list;
    const ListSelection& s = sel(list);
    cover_order_target(list);
    return order_outcome(list, move_rows_to(model_.rx.tables, model_.state.current_sat, target.list,
                                            {s.selected, s.current}, row));
}

void EditSession::cover_order_target(ListId list) {
    if (is_analog(list))
        cover_analog(analog_index(list));
    else
        cover(StepList::channel_list);
}

std::optional<Message> EditSession::order_outcome(ListId list, const OrderEdit& edit) {
    if (edit.refusal) return edit.refusal;
    if (!edit.changed) return std::nullopt;
    ListSelection& s = sel(list);
    s.selected = edit.selection.selected;
    s.current = edit.selection.current;
    // The selection runs again as a click on the current row would, so that
    // the panels show the channels where they now stand.
    if (s.current < 0) return std::nullopt;
    if (is_analog(list))
        analog_channel_selection(analog_index(list));
    else
        digital_channel_selection(list == ListId::dradio);
    return std::nullopt;
}

std::optional<Message> EditSession::order_like_list_file(const std::string& path) {
    if (!list_orderer_)
        return refusal("this program reads no channel lists for a script",
                       "dieses Programm liest für ein Skript keine Kanallisten");
    if (path.empty())
        return refusal("order-like needs the channel list's file name",
                       "order-like braucht den Dateinamen der Kanalliste");
    std::optional<Message> refused;
    // The orders of every satellite may change.
    record_step(order_like_list_step_name(), StepScope::everything(), [&](Model& model) {
        refused = list_orderer_(model.rx.tables, model.rx.ci_flag, path);
    });
    return refused;
}

} // namespace sendolin
