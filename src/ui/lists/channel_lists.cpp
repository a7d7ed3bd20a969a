/*
 * Shows the current satellite's channel and transponder lists with their panels, and passes clicks
 * on to the window's `EditSession`. A click hands the widget's selection to the session; the
 * lists, captions and panels are then drawn from the snapshot `shown_state()` returns, and the
 * value editor's pages follow last. `shown_fillings_` remembers which filling each list shows: a
 * different number rebuilds the list, the same number rewrites its rows in place. The session is
 * replaced by every load and may be null, so methods fetch it from `p_.session` at each call
 * instead of keeping the pointer.
 */
#include "ui/lists/channel_lists.h"

#include "editing/edit_session.h"
#include "image/codecs.h"
#include "image/records.h"
#include "model/lists.h"
#include "model/selection_rules.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/editor/value_editor.h"
#include "ui/lists/list_delegates.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/panel_text.h"
#include "ui/lists/record_list.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace sendolin {

// Each delegate has its list as parent, so Qt deletes it with the list. The connections end with
// their widget too, but their lambdas capture `this`, so this object has to live as long as the
// widgets can still emit.
ChannelLists::ChannelLists(ChannelListsParts parts) : p_(parts) {
    Model& model = p_.model;
    p_.lst_ach->setItemDelegate(new ChannelRowDelegate(model, ListId::atv, p_.lst_ach));
    p_.lst_achr->setItemDelegate(new ChannelRowDelegate(model, ListId::aradio, p_.lst_achr));
    p_.lst_dtv->setItemDelegate(new ChannelRowDelegate(model, ListId::dtv, p_.lst_dtv));
    p_.lst_dra->setItemDelegate(new ChannelRowDelegate(model, ListId::dradio, p_.lst_dra));
    p_.lst_dtr->setItemDelegate(new PlainRowDelegate(p_.lst_dtr));

    // All five lists share one handler; the captured `list` tells the session which of them was
    // clicked.
    for (ListId list : all_lists) {
        RecordList* widget = list_widget(list);
        QObject::connect(widget, &RecordList::user_clicked, widget, [this, list, widget] {
            // The step begins after the press has changed the list's selection,
            // so that its place shows the row clicked.
            if (EditSession* s = p_.session.get())
                s->press_list(list, false, shown_selection(*widget));
            // The click itself runs in the callback given to the history, after `press_list` has
            // told the session about the new selection. Exchanging the two would begin the step
            // with the selection from before the click.
            p_.history.session_step(step_name::select_channels(),
                                    [this, list] { list_clicked(list); });
        });
    }
    QObject::connect(p_.cmd_dec, &QToolButton::clicked, p_.cmd_dec, [this] { cmd_decClick(); });
    QObject::connect(p_.cmd_hex, &QToolButton::clicked, p_.cmd_hex, [this] { cmd_hexClick(); });
}

PanelContext ChannelLists::panel_context() const {
    return panel_context_of(p_.model, locale_decimal_separator());
}

// Reads the rows straight from the edit tables and not from a session snapshot. `shown_fillings_`
// stays as it was, so the next `show_lists` still compares against the last filling taken from the
// session. Any `list` other than `analog_tv` means radio.
void ChannelLists::fill_analog_list(int list) {
    const EditTables& t = p_.model.rx.tables;
    const int slot = p_.model.state.current_sat;
    RecordList* widget = list == analog_tv ? p_.lst_ach : p_.lst_achr;
    widget->clear();
    const auto& records = t.a_ch[list][slot];
    const int n = analog_list_length(t, slot, list);
    for (int k = 0; k < n; ++k)
        widget->addItem(text_of(analog_channel_row_text(k, records[k])));
}

void ChannelLists::fill_digital_list(bool radio) {
    const EditTables& t = p_.model.rx.tables;
    const int slot = p_.model.state.current_sat;
    RecordList* widget = radio ? p_.lst_dra : p_.lst_dtv;
    widget->clear();
    // TV and radio channels of a satellite share the array `d_ch[slot]`. `k` is the position
    // within one kind, and `digital_element` turns it into the index in the shared array; indexing
    // with `k` directly would mix the two kinds.
    const int n = digital_list_length(t, slot, radio);
    for (int k = 0; k < n; ++k)
        widget->addItem(
            text_of(digital_channel_row_text(k, t.d_ch[slot][digital_element(k, radio)])));
}

void ChannelLists::lst_asatClick() {
    EditSession* s = p_.session.get();
    if (!s) return;
    // With no current row Qt reports -1, which is passed on unchanged. The session has to change
    // first, because `show_satellite_selection` draws what it holds afterwards.
    s->select_satellite_row_clicked(p_.lst_asat->currentRow());
    show_satellite_selection();
}

namespace {

/// Rebuilds `list` with `rows` and shows `shown` selected, as a click that
/// selects them leaves it.
void show_rows(RecordList& list, const std::vector<std::string>& rows, const ListSelection& shown) {
    list.clear();
    for (const std::string& row : rows)
        list.addItem(text_of(row));
    // A current row past the end counts as none: 12 in a list of 10 rows becomes -1. This happens
    // after channels were appended outside the lists, when the session's selection lies past the
    // end.
    const int current = shown.current >= 0 && shown.current < list.count() ? shown.current : -1;
    // `clear()` has already dropped the old selection, so there is nothing left to undo.
    if (current < 0 && shown.selected.empty()) return;
    // When the one selected row is also the current row, a single call sets both.
    if (shown.selected == std::vector<int>{current}) {
        list.setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // `NoUpdate` moves the current row without touching the selection, so the current row may lie
    // outside the selected ones. `select_only` then sets the selection itself, for example rows 2,
    // 4 and 5 with 4 current.
    list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
    select_only(list, shown.selected);
}

/// Rewrites the rows of `list` that read differently and appends the new
/// ones, keeping its scroll position and selection.
void rewrite_rows(RecordList& list, const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    // `takeItem` hands the item over to the caller, so it must be deleted here. Working from the
    // end keeps the indexes of the remaining rows: going from 5 rows to 3 removes row 4, then row
    // 3.
    while (list.count() > n)
        delete list.takeItem(list.count() - 1);
    // Rows are compared before they are written, so unchanged items are left alone. With 3 items
    // and 5 new rows, `k` 0 to 2 are compared and 3 and 4 are appended.
    for (int k = 0; k < n; ++k) {
        const QString text = text_of(rows[static_cast<std::size_t>(k)]);
        if (k >= list.count())
            list.addItem(text);
        else if (list.item(k)->text() != text)
            list.item(k)->setText(text);
    }
}

/// Shows `shown` selected in `list` when it shows another selection.
void show_selection(RecordList& list, const ListSelection& shown) {
    const int current = shown.current >= 0 && shown.current < list.count() ? shown.current : -1;
    // Leaves the widget untouched when it already agrees, because setting the current row can
    // scroll the list. The row numbers are compared as vectors, so their order counts as well.
    if (list.currentRow() == current && selected_rows(list) == shown.selected) return;
    if (current >= 0 && shown.selected == std::vector<int>{current}) {
        list.setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        return;
    }
    list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
    select_only(list, shown.selected);
}

// The enabled flag is set even for an empty text. `show_satellite_selection` later reads it back
// from the widget to decide which editor pages to refresh.
void show_panel(PanelText& panel, const PanelShown& shown) {
    if (shown.text.empty())
        panel.clear();
    else
        panel.set_panel_text(shown.text);
    panel.setEnabled(shown.enabled);
}

// The current row need not be selected: current 3 with rows 1 and 2 selected gives false, and so
// does a current row of -1. The editor is not sent to a row the user has deselected.
bool current_selected(const ListSelection& s) {
    return s.current >= 0 &&
           std::find(s.selected.begin(), s.selected.end(), s.current) != s.selected.end();
}

} // namespace

void ChannelLists::show_session_general_panel() {
    if (const EditSession* s = p_.session.get())
        show_panel(*p_.txt_general, s->shown_state().panels[static_cast<int>(Panel::general)]);
}

void ChannelLists::show_satellite_selection() {
    const EditSession* s = p_.session.get();
    if (!s) return;
    const SessionView v = s->shown_state();
    const SatView view = p_.model.state.sat_view;
    // The enabled satellite panel serves as the sign that a satellite is chosen. Without one, both
    // conditions below become true and the lists of both views are redrawn.
    const bool satellite = v.panels[static_cast<int>(Panel::satellite)].enabled;
    p_.frm_ach->setTitle(text_of(v.captions[0]));
    p_.frm_achr->setTitle(text_of(v.captions[1]));
    show_panel(*p_.txt_satdata, v.panels[static_cast<int>(Panel::satellite)]);
    p_.cmd_import->setEnabled(v.import_enabled);
    // The lists and panels of the view shown; the hidden ones keep what they
    // showed, except that no satellite empties them all.
    show_view_lists(v, view == SatView::analog || !satellite,
                    view == SatView::digital || !satellite);
    if (!satellite) return;
    // The value editor's pages follow the records now selected.
    Tform_change* editor = value_editor();
    if (!editor) return;
    editor->satellite_selected();
    // The panels' enabled state is read from the widgets, so this must come after
    // `show_view_lists`, which has just set it. Before that call it would still describe the
    // previous satellite.
    if (view == SatView::analog && p_.lbl_ach_data->isEnabled()) editor->analog_channel_selected();
    if (view == SatView::digital) {
        // The transponder's page is refreshed before the channel's, the same order as in
        // `follow_in_editor`.
        if (p_.lbl_dtr_data->isEnabled()) editor->transponder_selected();
        if (p_.lbl_dch_data->isEnabled()) editor->digital_channel_selected(v.hex, true);
    }
}

void ChannelLists::show_session_lists() {
    if (const EditSession* s = p_.session.get()) {
        const SatView view = p_.model.state.sat_view;
        show_view_lists(s->shown_state(), view == SatView::analog, view == SatView::digital);
    }
}

// Rebuilds the chosen lists whatever their filling number is, and records that number so that the
// next `show_lists` does not rebuild them again.
void ChannelLists::show_view_lists(const SessionView& v, bool analog, bool digital) {
    for (ListId list : all_lists) {
        // An analog list is skipped unless `analog` is set, any other list unless `digital` is
        // set. The transponder list belongs to the digital view.
        if (is_analog(list) ? !analog : !digital) continue;
        const int k = static_cast<int>(list);
        show_rows(*list_widget(list), v.rows[k], v.selections[k]);
        shown_fillings_[k] = v.fillings[k];
    }
    show_panels(v, analog, digital);
}

// Captions 0 and 1 are analog TV and radio, 2 and 3 digital TV and radio. The panels of a view
// that is not asked for keep their text.
void ChannelLists::show_panels(const SessionView& v, bool analog, bool digital) {
    if (analog) {
        p_.frm_ach->setTitle(text_of(v.captions[0]));
        p_.frm_achr->setTitle(text_of(v.captions[1]));
        show_panel(*p_.lbl_ach_data, v.panels[static_cast<int>(Panel::analog_channel)]);
    }
    if (digital) {
        p_.frm_dch_tv->setTitle(text_of(v.captions[2]));
        p_.frm_dch_radio->setTitle(text_of(v.captions[3]));
        show_panel(*p_.lbl_dtr_data, v.panels[static_cast<int>(Panel::transponder)]);
        show_panel(*p_.lbl_dch_data, v.panels[static_cast<int>(Panel::digital_channel)]);
    }
}

void ChannelLists::show_lists(const SessionView& v, bool rebuild_all,
                              bool keep_transponder_scroll) {
    const SatView view = p_.model.state.sat_view;
    for (ListId list : all_lists) {
        // A list of the other view is skipped together with its filling number, so the difference
        // is still there when that view is shown.
        if (is_analog(list) ? view != SatView::analog : view != SatView::digital) continue;
        const int k = static_cast<int>(list);
        RecordList& widget = *list_widget(list);
        // If the widget shows filling 4 and the session is at 5, the list is rebuilt. If both are
        // 5, only differing rows are rewritten, which keeps the scroll position. The number must
        // be compared before the next line overwrites it.
        const bool refilled = rebuild_all || v.fillings[k] != shown_fillings_[k];
        shown_fillings_[k] = v.fillings[k];
        if (!refilled) {
            rewrite_rows(widget, v.rows[k]);
            show_selection(widget, v.selections[k]);
            continue;
        }
        // The digital lists (and the transponder list after a deletion) stay
        // where they were scrolled, even past the row the edit selected.
        const bool keep_scroll =
            !rebuild_all && (is_digital(list) || (list == ListId::tp && keep_transponder_scroll));
        // Taken before `show_rows`, which clears the list and with it the position. It is restored
        // afterwards because setting the current row may scroll as well.
        const ScrollPosition scroll(widget);
        show_rows(widget, v.rows[k], v.selections[k]);
        if (keep_scroll) scroll.restore(widget);
    }
}

// Rebuilds a list here too if its filling has changed. The value editor is not moved; callers that
// want that call `follow_in_editor` or the editor afterwards.
void ChannelLists::show_selections() {
    const EditSession* s = p_.session.get();
    if (!s) return;
    const SessionView v = s->shown_state();
    const SatView view = p_.model.state.sat_view;
    show_lists(v, false, false);
    show_panels(v, view == SatView::analog, view == SatView::digital);
}

void ChannelLists::show_edit(bool transponder_deletion) {
    const EditSession* s = p_.session.get();
    if (!s) return;
    const SessionView v = s->shown_state();
    const SatView view = p_.model.state.sat_view;
    // Has to be found out before `show_lists`, which stores the new numbers and would make every
    // list it draws look unchanged.
    bool refilled = false;
    for (ListId list : all_lists) {
        const int k = static_cast<int>(list);
        if (v.fillings[k] != shown_fillings_[k]) refilled = true;
    }
    show_lists(v, false, transponder_deletion);
    show_panels(v, view == SatView::analog, view == SatView::digital);
    // An edit that changed a channel list selects the row it names, and the
    // value editor's pages follow as after a click on it.
    if (!refilled || transponder_deletion) return;
    // The TV list stands for both digital channel lists here: for either of them
    // `follow_in_editor` looks at the panels and the session, not at the list's own selection.
    if (view == SatView::analog)
        follow_in_editor(v, analog_list(p_.model.state.current_analog_list));
    else if (view == SatView::digital)
        follow_in_editor(v, ListId::dtv);
}

void ChannelLists::edit(const std::optional<Message>& step,
                        const std::function<std::optional<Message>(EditSession&)>& change) {
    // Without a session nothing happens, and no history step is begun.
    EditSession* session = p_.session.get();
    if (!session) return;
    // `run` captures the locals by reference, so it must be called before `edit` returns. After a
    // refusal the message is shown and `show_edit` is skipped, leaving the lists as they are.
    const auto run = [&] {
        if (const auto refused = change(*session)) {
            p_.prompts.message(p_.window, text_of(refused->in(p_.model.state.language)));
            return;
        }
        show_edit();
    };
    // An edit without a step, such as a copy, runs directly and goes past the history.
    if (step)
        p_.history.session_step(*step, run);
    else
        run();
}

// `v` must come from the current session, which is used below without a null check. A missing
// editor simply ends the call.
void ChannelLists::follow_in_editor(const SessionView& v, ListId list) {
    Tform_change* editor = value_editor();
    if (!editor) return;
    const ListSelection& shown = v.selections[static_cast<int>(list)];
    if (is_analog(list)) {
        if (current_selected(shown)) editor->analog_channel_selected();
        return;
    }
    if (list == ListId::tp) {
        if (current_selected(shown)) editor->transponder_selected();
        return;
    }
    // One channel chosen: its transponder's page and its own follow.
    if (!v.panels[static_cast<int>(Panel::digital_channel)].enabled) return;
    // The transponder's page may be refreshed without the channel's, since each has its own
    // condition. The second argument `true` includes the name box, which a hexadecimal refresh in
    // `display_clicked` leaves out.
    if (v.panels[static_cast<int>(Panel::transponder)].enabled) editor->transponder_selected();
    if (p_.session->digital_channel_shown()) editor->digital_channel_selected(v.hex, true);
}

void ChannelLists::analog_list_grown(int list) {
    EditSession* s = p_.session.get();
    if (!s) return;
    // The session has to learn of the new rows before the snapshot is taken. The caption is set
    // separately below, because `show_lists` does not write captions.
    s->analog_list_grown(list);
    const SessionView v = s->shown_state();
    show_lists(v, false, false);
    if (list == analog_tv)
        p_.frm_ach->setTitle(text_of(v.captions[0]));
    else
        p_.frm_achr->setTitle(text_of(v.captions[1]));
}

void ChannelLists::list_clicked(ListId list) {
    EditSession* s = p_.session.get();
    if (!s) return;
    const RecordList& widget = *list_widget(list);
    // The selection is read from the widget, which Qt has already updated. A true result ends the
    // click here: neither the lists nor the editor are touched.
    if (s->click_rows(list, {selected_rows(widget), widget.currentRow()})) return;
    show_selections();
    follow_in_editor(s->shown_state(), list);
}

// This and the three methods below run the click directly, without the `press_list` call and the
// history step that a user's click gets in the constructor.
void ChannelLists::lst_achClick(int list) {
    list_clicked(analog_list(list));
}

void ChannelLists::lst_dtrClick() {
    list_clicked(ListId::tp);
}

void ChannelLists::lst_dtvClick() {
    list_clicked(ListId::dtv);
}

void ChannelLists::lst_draClick() {
    list_clicked(ListId::dradio);
}

void ChannelLists::satellite_page_closed() {
    EditSession* s = p_.session.get();
    if (!s) return;
    s->close_page(Panel::satellite);
    show_satellite_selection();
}

// The page is closed in the session first, then the lists are drawn, then the editor follows the
// analog list that is current in the model.
void ChannelLists::analog_page_closed() {
    EditSession* s = p_.session.get();
    if (!s) return;
    s->close_page(Panel::analog_channel);
    show_selections();
    follow_in_editor(s->shown_state(), analog_list(p_.model.state.current_analog_list));
}

void ChannelLists::transponder_page_closed() {
    EditSession* s = p_.session.get();
    if (!s) return;
    s->close_page(Panel::transponder);
    show_selections();
    follow_in_editor(s->shown_state(), ListId::tp);
}

void ChannelLists::general_page_closed() {
    EditSession* s = p_.session.get();
    if (!s) return;
    s->close_page(Panel::general);
    show_session_general_panel();
}

void ChannelLists::display_clicked(bool hex) {
    EditSession* s = p_.session.get();
    // The buttons are shown in the digital view only, which needs an image.
    if (!s || s->set_display(hex)) return;
    const SessionView v = s->shown_state();
    // Both buttons are set from the session, so exactly one is checked. `setChecked` does not emit
    // `clicked`, so this does not call the method again.
    p_.cmd_hex->setChecked(v.hex);
    p_.cmd_dec->setChecked(!v.hex);
    const PanelShown& panel = v.panels[static_cast<int>(Panel::digital_channel)];
    show_panel(*p_.lbl_dch_data, panel);
    // The hexadecimal refresh leaves the page's name box as it is.
    if (s->digital_channel_shown())
        if (Tform_change* editor = value_editor()) editor->digital_channel_selected(v.hex, !v.hex);
}

void ChannelLists::cmd_decClick() {
    display_clicked(false);
}

void ChannelLists::cmd_hexClick() {
    display_clicked(true);
}

RecordList* ChannelLists::list_widget(ListId list) const {
    switch (list) {
    case ListId::atv:
        return p_.lst_ach;
    case ListId::aradio:
        return p_.lst_achr;
    case ListId::dtv:
        return p_.lst_dtv;
    case ListId::dradio:
        return p_.lst_dra;
    case ListId::tp:
        break;
    }
    return p_.lst_dtr;
}

// `form_change` is a reference to the window's pointer, so an editor made later is seen here.
// Hooks are set once per editor object; a different pointer gets them anew.
Tform_change* ChannelLists::value_editor() {
    Tform_change* editor = p_.form_change;
    // The value editor is created after the lists. It learns their hooks at
    // the first selection, which comes before any record page can open.
    if (editor && editor != attached_editor_) {
        attach_value_editor(*editor);
        attached_editor_ = editor;
    }
    return editor;
}

void ChannelLists::attach_value_editor(Tform_change& editor) {
    ChannelListHooks hooks;
    // The editor gets -1 both without a session and when the current row is not among the selected
    // ones.
    hooks.selected_row = [this](ListId which) {
        const EditSession* s = p_.session.get();
        if (!s) return -1;
        const ListSelection& shown = s->selection(which);
        return current_selected(shown) ? shown.current : -1;
    };
    hooks.rows_written = [this] { show_selections(); };
    // Takes the path of the two display buttons with the mode already in force, so the refresh
    // does not switch between decimal and hexadecimal.
    hooks.digital_refresh = [this] {
        if (const EditSession* s = p_.session.get()) display_clicked(s->hex_display());
    };
    hooks.transponder_moved = [this] {
        show_selections();
        // The transponder page edits the row now selected: it must not keep
        // the values of the one before, or a commit of an unchanged box would
        // write them into this one.
        if (Tform_change* form = value_editor()) form->transponder_selected();
    };
    editor.set_list_hooks(std::move(hooks));
}

} // namespace sendolin
