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
#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace sendolin {

ChannelLists::ChannelLists(TForm1& window) : w_(window) {
    Model& model = w_.model;
    w_.lst_ach->setItemDelegate(new ChannelRowDelegate(model, ListId::atv, w_.lst_ach));
    w_.lst_achr->setItemDelegate(new ChannelRowDelegate(model, ListId::aradio, w_.lst_achr));
    w_.lst_dtv->setItemDelegate(new ChannelRowDelegate(model, ListId::dtv, w_.lst_dtv));
    w_.lst_dra->setItemDelegate(new ChannelRowDelegate(model, ListId::dradio, w_.lst_dra));
    w_.lst_dtr->setItemDelegate(new PlainRowDelegate(w_.lst_dtr));

    QObject::connect(w_.lst_ach, &RecordList::user_clicked, w_.lst_ach, [this] {
        w_.history->step(step_name::select_channels(), [this] { lst_achClick(0); });
    });
    QObject::connect(w_.lst_achr, &RecordList::user_clicked, w_.lst_achr, [this] {
        w_.history->step(step_name::select_channels(), [this] { lst_achClick(1); });
    });
    QObject::connect(w_.lst_dtr, &RecordList::user_clicked, w_.lst_dtr, [this] {
        w_.history->step(step_name::select_channels(), [this] { lst_dtrClick(true); });
    });
    QObject::connect(w_.lst_dtv, &RecordList::user_clicked, w_.lst_dtv, [this] {
        w_.history->step(step_name::select_channels(), [this] { lst_dtvClick(); });
    });
    QObject::connect(w_.lst_dra, &RecordList::user_clicked, w_.lst_dra, [this] {
        w_.history->step(step_name::select_channels(), [this] { lst_draClick(); });
    });
    QObject::connect(w_.cmd_dec, &QToolButton::clicked, w_.cmd_dec, [this] { cmd_decClick(); });
    QObject::connect(w_.cmd_hex, &QToolButton::clicked, w_.cmd_hex, [this] { cmd_hexClick(); });
}

PanelContext ChannelLists::panel_context() const {
    PanelContext ctx;
    ctx.view = w_.model.state.sat_view;
    ctx.ci_flag = w_.model.rx.ci_flag;
    ctx.receiver_type = w_.model.state.receiver_type;
    ctx.language = w_.model.state.language;
    const QString separator = QLocale().decimalPoint();
    ctx.decimal_separator = separator.size() == 1 && separator[0].unicode() < 0x80
                                ? static_cast<char>(separator[0].unicode())
                                : '.';
    return ctx;
}

void ChannelLists::show_general_panel() {
    w_.txt_general->set_panel_text(general_panel_text(w_.model.rx, panel_context()));
}

void ChannelLists::fill_analog_list(int list) {
    const EditTables& t = w_.model.rx.tables;
    const int slot = w_.model.state.current_sat;
    RecordList* widget = list == analog_tv ? w_.lst_ach : w_.lst_achr;
    widget->clear();
    const auto& records = t.a_ch[list][slot];
    const int n = analog_list_length(t, slot, list);
    for (int k = 0; k < n; ++k)
        widget->addItem(text_of(analog_channel_row_text(k, records[k])));
}

void ChannelLists::fill_transponder_list() {
    const EditTables& t = w_.model.rx.tables;
    const int slot = w_.model.state.current_sat;
    w_.lst_dtr->clear();
    const auto& records = t.d_tp[slot];
    const int n = std::min(t.tp_count(slot), static_cast<int>(records.size()));
    for (int k = 0; k < n; ++k)
        w_.lst_dtr->addItem(text_of(transponder_row_text(records[k])));
}

void ChannelLists::fill_digital_list(bool radio) {
    const EditTables& t = w_.model.rx.tables;
    const int slot = w_.model.state.current_sat;
    RecordList* widget = radio ? w_.lst_dra : w_.lst_dtv;
    widget->clear();
    const int n = digital_list_length(t, slot, radio);
    for (int k = 0; k < n; ++k)
        widget->addItem(
            text_of(digital_channel_row_text(k, t.d_ch[slot][digital_element(k, radio)])));
}

EditSession* ChannelLists::session() {
    EditSession* session = w_.session.get();
    if (session) session->follow_display(w_.cmd_hex->isChecked());
    return session;
}

void ChannelLists::lst_asatClick() {
    EditSession* s = session();
    if (!s) return;
    s->select_satellite_row_clicked(w_.lst_asat->currentRow());
    show_satellite_selection();
}

namespace {

/// Rebuilds `list` with `rows` and shows `shown` selected, as a click that
/// selects them leaves it.
void show_rows(RecordList& list, const std::vector<std::string>& rows, const ListSelection& shown) {
    list.clear();
    for (const std::string& row : rows)
        list.addItem(text_of(row));
    const int current = shown.current >= 0 && shown.current < list.count() ? shown.current : -1;
    if (current < 0 && shown.selected.empty()) return;
    if (shown.selected == std::vector<int>{current}) {
        list.setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        return;
    }
    list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
    select_only(list, shown.selected);
}

void show_panel(PanelText& panel, const PanelShown& shown) {
    if (shown.text.empty())
        panel.clear();
    else
        panel.set_panel_text(shown.text);
    panel.setEnabled(shown.enabled);
}

} // namespace

void ChannelLists::show_session_general_panel() {
    if (const EditSession* s = w_.session.get())
        show_panel(*w_.txt_general, s->shown_state().panels[static_cast<int>(Panel::general)]);
}

void ChannelLists::show_satellite_selection() {
    const EditSession* s = w_.session.get();
    if (!s) return;
    const SessionView v = s->shown_state();
    const SatView view = w_.model.state.sat_view;
    const bool satellite = v.panels[static_cast<int>(Panel::satellite)].enabled;
    w_.frm_ach->setTitle(text_of(v.captions[0]));
    w_.frm_achr->setTitle(text_of(v.captions[1]));
    show_panel(*w_.txt_satdata, v.panels[static_cast<int>(Panel::satellite)]);
    w_.cmd_import->setEnabled(v.import_enabled);
    // The lists and panels of the view shown; the hidden ones keep what they
    // showed, except that no satellite empties them all.
    show_view_lists(v, view == SatView::analog || !satellite,
                    view == SatView::digital || !satellite);
    if (!satellite) return;
    // The value editor's pages follow the records now selected.
    Tform_change* editor = value_editor();
    if (!editor) return;
    editor->satellite_selected();
    if (view == SatView::analog && w_.lbl_ach_data->isEnabled()) editor->analog_channel_selected();
    if (view == SatView::digital) {
        if (w_.lbl_dtr_data->isEnabled()) editor->transponder_selected();
        if (w_.lbl_dch_data->isEnabled()) editor->digital_channel_selected(v.hex, true);
    }
}

void ChannelLists::show_session_lists() {
    if (const EditSession* s = w_.session.get()) {
        const SatView view = w_.model.state.sat_view;
        show_view_lists(s->shown_state(), view == SatView::analog, view == SatView::digital);
    }
}

void ChannelLists::show_view_lists(const SessionView& v, bool analog, bool digital) {
    for (ListId list : all_lists) {
        if (is_analog(list) ? !analog : !digital) continue;
        const int k = static_cast<int>(list);
        show_rows(*w_.list_widget(list), v.rows[k], v.selections[k]);
    }
    if (analog) {
        w_.frm_ach->setTitle(text_of(v.captions[0]));
        w_.frm_achr->setTitle(text_of(v.captions[1]));
        show_panel(*w_.lbl_ach_data, v.panels[static_cast<int>(Panel::analog_channel)]);
    }
    if (digital) {
        w_.frm_dch_tv->setTitle(text_of(v.captions[2]));
        w_.frm_dch_radio->setTitle(text_of(v.captions[3]));
        show_panel(*w_.lbl_dtr_data, v.panels[static_cast<int>(Panel::transponder)]);
        show_panel(*w_.lbl_dch_data, v.panels[static_cast<int>(Panel::digital_channel)]);
    }
}

void ChannelLists::analog_list_grown(int list) {
    const EditTables& t = w_.model.rx.tables;
    const int slot = w_.model.state.current_sat;
    const int n = t.a_chnumber[list][slot];
    RecordList* widget = list == analog_tv ? w_.lst_ach : w_.lst_achr;
    fill_analog_list(list);
    const Language l = w_.model.state.language;
    if (list == analog_tv)
        w_.frm_ach->setTitle(text_of(analog_tv_caption(n, l)));
    else
        w_.frm_achr->setTitle(text_of(analog_radio_caption(n, l, true)));
    widget->setCurrentRow(-1);
    lst_achClick(list);
}

void ChannelLists::lst_achClick(int list) {
    RecordList* widget = list == analog_tv ? w_.lst_ach : w_.lst_achr;
    const int row = widget->currentRow();
    if (row < 0 || !widget->item(row)->isSelected()) return;
    AppState& state = w_.model.state;
    state.current_analog_list = list;
    const auto& records = w_.model.rx.tables.a_ch[list][state.current_sat];
    if (row >= static_cast<int>(records.size())) return;
    w_.lbl_ach_data->setEnabled(true);
    w_.lbl_ach_data->set_panel_text(analog_channel_panel_text(records[row], panel_context()));
    if (Tform_change* editor = value_editor()) editor->analog_channel_selected();
}

void ChannelLists::lst_dtrClick(bool by_user) {
    const int row = w_.lst_dtr->currentRow();
    // A Ctrl click can leave the current row unselected.
    if (row < 0 || !w_.lst_dtr->item(row)->isSelected()) return;
    const AppState& state = w_.model.state;
    const int slot = state.current_sat;
    const EditTables& t = w_.model.rx.tables;
    w_.lbl_dtr_data->setEnabled(true);
    w_.lbl_dtr_data->set_panel_text(
        transponder_panel_text(w_.model.rx, slot, row, panel_context()));
    if (by_user) {
        for (bool radio : {false, true}) {
            RecordList* list = radio ? w_.lst_dra : w_.lst_dtv;
            list->clearSelection();
            for (int k : rows_on_transponder(t, slot, row, radio))
                if (k < list->count()) list->item(k)->setSelected(true);
        }
    }
    if (Tform_change* editor = value_editor()) editor->transponder_selected();
    w_.lbl_dch_data->clear();
    w_.lbl_dch_data->setEnabled(false);
}

void ChannelLists::lst_dtvClick() {
    digital_channel_selected(false);
}
void ChannelLists::lst_draClick() {
    digital_channel_selected(true);
}

void ChannelLists::digital_channel_selected(bool radio) {
    RecordList* list = radio ? w_.lst_dra : w_.lst_dtv;
    RecordList* other = radio ? w_.lst_dtv : w_.lst_dra;
    other->clearSelection();
    w_.lbl_dch_data->setEnabled(false);
    const std::vector<int> rows = selected_rows(*list);
    const DigitalClickShown shown =
        digital_channel_click(w_.model, radio, rows, list->currentRow(), w_.lst_dtr->count());
    if (shown.one_channel) {
        if (const int tp = shown.transponder_row; tp >= 0) {
            w_.lst_dtr->setCurrentRow(tp);
            lst_dtrClick(false);
        } else {
            // A channel on no transponder of the satellite: neither the list
            // nor the panel may go on showing the one chosen before.
            w_.lst_dtr->setCurrentRow(-1);
            w_.lbl_dtr_data->clear();
            w_.lbl_dtr_data->setEnabled(false);
        }
        w_.lbl_dch_data->setEnabled(true);
    }
    show_digital_channel_panel(true);
    if (rows.size() > 1) w_.lbl_dch_data->clear();
}

void ChannelLists::show_digital_channel_panel(bool by_selection) {
    if (!w_.lbl_dch_data->isEnabled()) return;
    const AppState& state = w_.model.state;
    const int slot = state.current_sat;
    const auto& records = w_.model.rx.tables.d_ch[slot];
    // The single selected radio row, else the single selected TV row.
    int element = -1;
    if (const auto radio_rows = selected_rows(*w_.lst_dra); radio_rows.size() == 1)
        element = digital_element(radio_rows.front(), true);
    else if (const auto tv_rows = selected_rows(*w_.lst_dtv); tv_rows.size() == 1)
        element = tv_rows.front();
    if (element < 0 || element >= static_cast<int>(records.size())) return;
    const bool hex = w_.cmd_hex->isChecked();
    w_.lbl_dch_data->set_panel_text(
        digital_channel_panel_text(records[element], hex, panel_context()));
    if (Tform_change* editor = value_editor())
        editor->digital_channel_selected(hex, by_selection || !hex);
}

Tform_change* ChannelLists::value_editor() {
    Tform_change* editor = w_.form_change;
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
    hooks.selected_row = [this](ListId which) {
        RecordList* list = w_.list_widget(which);
        const int row = list->currentRow();
        return row >= 0 && list->item(row)->isSelected() ? row : -1;
    };
    hooks.transponder_rows = [this] { return w_.lst_dtr->count(); };
    hooks.analog_row_changed = [this](int list, int row) {
        RecordList* widget = list == analog_tv ? w_.lst_ach : w_.lst_achr;
        const auto& records = w_.model.rx.tables.a_ch[list][w_.model.state.current_sat];
        if (row >= 0 && row < widget->count() && row < static_cast<int>(records.size()))
            widget->item(row)->setText(text_of(analog_channel_row_text(row, records[row])));
    };
    hooks.transponder_row_changed = [this](int row, const std::string& text) {
        if (row >= 0 && row < w_.lst_dtr->count()) w_.lst_dtr->item(row)->setText(text_of(text));
    };
    hooks.digital_row_changed = [this](bool radio, int row) {
        RecordList* widget = radio ? w_.lst_dra : w_.lst_dtv;
        const auto& records = w_.model.rx.tables.d_ch[w_.model.state.current_sat];
        const int element = digital_element(row, radio);
        if (row < 0 || row >= widget->count() || element >= static_cast<int>(records.size()))
            return;
        widget->item(row)->setText(text_of(digital_channel_row_text(row, records[element])));
        widget->item(row)->setSelected(true);
    };
    hooks.digital_refresh = [this] {
        if (w_.cmd_hex->isChecked())
            cmd_hexClick();
        else
            cmd_decClick();
    };
    hooks.transponder_moved = [this](int from, int to) {
        RecordList* list = w_.lst_dtr;
        const int n = list->count();
        // The list takes one selected row; for the move it takes several.
        const auto mode = list->selectionMode();
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        if (from >= 0 && from < n) list->item(from)->setSelected(false);
        if (to >= 0 && to < n) {
            list->setCurrentRow(to, QItemSelectionModel::NoUpdate);
            list->item(to)->setSelected(true);
        }
        list->setSelectionMode(mode);
        w_.lbl_dtr_data->clear();
        // The transponder page edits the row now selected: it must not keep
        // the values of the one before, or a commit of an unchanged box would
        // write them into this one.
        if (Tform_change* form = value_editor()) form->transponder_selected();
    };
    editor.set_list_hooks(std::move(hooks));
}

void ChannelLists::cmd_decClick() {
    w_.cmd_dec->setChecked(true);
    show_digital_channel_panel();
}

void ChannelLists::cmd_hexClick() {
    w_.cmd_hex->setChecked(true);
    show_digital_channel_panel();
}

} // namespace sendolin
