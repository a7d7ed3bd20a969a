#include "ui/lists/satellite_views.h"

#include "editing/edit_session.h"
#include "image/layout.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_delegates.h"
#include "ui/lists/list_menu.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

namespace sendolin {

SatelliteViews::SatelliteViews(TForm1& window) : w_(window) {
    w_.lst_asat->setItemDelegate(new SatelliteRowDelegate(w_.model, w_.lst_asat));
    w_.lst_asat->drag_allowed = [this] { return drag_allowed(); };
    w_.lst_asat->drop_accepted = [this](QObject* source) { return source == w_.lst_asat; };
    w_.lst_asat->dropped = [this](QObject* source, int row) { lst_asatDragDrop(source, row); };
    w_.lst_asat->popup_allowed = [this] { return w_.lst_asat->currentRow() >= 0; };
    QObject::connect(w_.lst_asat, &RecordList::mouse_pressed, w_.lst_asat,
                     [this](Qt::MouseButton button, Qt::KeyboardModifiers) {
                         lst_asatmousedown(button == Qt::RightButton);
                     });
    QObject::connect(w_.lst_asat, &RecordList::user_clicked, w_.lst_asat, [this] {
        w_.history->session_step(step_name::select_satellite(),
                                 [this] { w_.lists->lst_asatClick(); });
    });
    QObject::connect(w_.cmd_allsat, &QToolButton::clicked, w_.cmd_allsat, [this] {
        w_.history->session_step(step_name::change_view(), [this] { cmd_allsatClick(); });
    });
    QObject::connect(w_.cmd_analogsat, &QToolButton::clicked, w_.cmd_analogsat, [this] {
        w_.history->session_step(step_name::change_view(), [this] { cmd_analogsatClick(); });
    });
    QObject::connect(w_.cmd_digitalsat, &QToolButton::clicked, w_.cmd_digitalsat, [this] {
        w_.history->session_step(step_name::change_view(), [this] { cmd_digitalsatClick(); });
    });
    build_menu();
}

void SatelliteViews::build_menu() {
    PopupMenu1 = new QMenu(&w_);
    PopupMenu1->setObjectName("PopupMenu1");
    popup_addanalog = add_menu_item(*PopupMenu1, "popup_addanalog", "add analog");
    popup_delanalog = add_menu_item(*PopupMenu1, "popup_delanalog", "del analog");
    popup_adddigital = add_menu_item(*PopupMenu1, "popup_adddigital", "add digital");
    popup_deldigital = add_menu_item(*PopupMenu1, "popup_deldigital", "del digital");
    popup_delallch = add_menu_item(*PopupMenu1, "popup_delallch", "delete all channels");
    w_.lst_asat->popup = PopupMenu1;
    for (QAction* item : {popup_addanalog, popup_delanalog, popup_adddigital, popup_deldigital})
        QObject::connect(item, &QAction::triggered, item, [this, item] { popup_asat(item); });
    QObject::connect(popup_delallch, &QAction::triggered, popup_delallch,
                     [this] { popup_delallchClick(); });
}

void SatelliteViews::popup_delallchClick() {
    w_.history->session_step(step_name::delete_all_channels(), [&] {
        EditSession* session = w_.session.get();
        if (!session || session->delete_all_channels()) return;
        w_.lists->show_session_lists();
    });
}

void SatelliteViews::show_view_frames(bool analog, bool digital) {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{w_.lst_ach, w_.frm_ach, w_.frm_achr, w_.frm_ach_data})
        widget->setVisible(analog);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{w_.frm_dtr, w_.frm_dtr_data, w_.frm_dch_data,
                                         w_.frm_dch_tv, w_.frm_dch_radio, w_.cmd_dec, w_.cmd_hex})
        widget->setVisible(digital);
}

void SatelliteViews::select_row(int row) {
    if (row >= 0 && row < w_.lst_asat->count())
        w_.lst_asat->setCurrentRow(row);
    else
        w_.lst_asat->setCurrentRow(-1);
}

QToolButton* SatelliteViews::view_button(SatView view) const {
    switch (view) {
    case SatView::analog:
        return w_.cmd_analogsat;
    case SatView::digital:
        return w_.cmd_digitalsat;
    case SatView::all:
        break;
    }
    return w_.cmd_allsat;
}

void SatelliteViews::switch_view(SatView view, bool after_load) {
    EditSession* session = w_.session.get();
    if (!session) return;
    // A load's session has shown the loaded view already.
    if (!after_load) {
        if (session->show_view(view)) return;
    }
    // After a load the window update has set the frames already.
    show_view(!after_load);
}

void SatelliteViews::show_session_view() {
    show_view(true);
}

void SatelliteViews::show_view(bool with_frames) {
    const SatView view = w_.model.state.sat_view;
    view_button(view)->setChecked(true);
    w_.cmd_zoom->setVisible(view == SatView::digital);
    show_rows(true);
    if (with_frames) show_view_frames(view == SatView::analog, view == SatView::digital);
    w_.lists->show_satellite_selection();
}

void SatelliteViews::cmd_allsatClick() {
    switch_view(SatView::all);
}

void SatelliteViews::cmd_analogsatClick() {
    switch_view(SatView::analog);
}

void SatelliteViews::cmd_digitalsatClick() {
    switch_view(SatView::digital);
}

void SatelliteViews::show_rows(bool with_caption) {
    const SessionView v = w_.session->shown_state();
    if (auto* delegate = qobject_cast<SatelliteRowDelegate*>(w_.lst_asat->itemDelegate()))
        delegate->owner_drawn = w_.model.state.sat_view == SatView::all;
    w_.lst_asat->clear();
    for (const std::string& row : v.satellite_rows)
        w_.lst_asat->addItem(text_of(row));
    if (with_caption) w_.frm_sat->setTitle(text_of(v.satellite_caption));
    select_row(v.satellite_row);
}

void SatelliteViews::show_loaded_list() {
    switch_view(SatView::all, true);
}

void SatelliteViews::leave_enlarged_layout() {
    if (enlarged_) cmd_zoomClick();
}

void SatelliteViews::lst_asatmousedown(bool right_button) {
    if (!w_.session) return;
    const AppState& state = w_.model.state;
    const ActivationMenu menu = w_.session->shown_state().activation;
    popup_delallch->setVisible(menu.delete_all_channels);
    if (!right_button) return;
    const ActivationCaptions captions = activation_captions(state.language);
    popup_addanalog->setText(captions.add_analog);
    popup_delanalog->setText(captions.del_analog);
    popup_adddigital->setText(captions.add_digital);
    popup_deldigital->setText(captions.del_digital);
    popup_delallch->setText(captions.delete_all_channels);
    popup_addanalog->setVisible(menu.add_analog);
    popup_delanalog->setVisible(menu.del_analog);
    popup_adddigital->setVisible(menu.add_digital);
    popup_deldigital->setVisible(menu.del_digital);
}

void SatelliteViews::popup_asat(QAction* item) {
    EditSession* session = w_.session.get();
    if (!session) return;
    const Activation activation = item == popup_addanalog    ? Activation::add_analog
                                  : item == popup_delanalog  ? Activation::del_analog
                                  : item == popup_adddigital ? Activation::add_digital
                                                             : Activation::del_digital;
    w_.history->session_step(
        step_name::activation(item == popup_addanalog || item == popup_adddigital,
                              item == popup_adddigital || item == popup_deldigital),
        [&] {
            const std::vector<int> rows = session->satellite_rows();
            if (session->activate(activation)) return;
            // A removal from the view shown rebuilds it and selects a row again.
            if (session->satellite_rows() != rows) {
                show_rows(true);
                w_.lists->show_satellite_selection();
            }
            // The view of all satellites keeps its rows; their colours follow the orders.
            w_.lst_asat->viewport()->update();
        });
}

bool SatelliteViews::drag_allowed() const {
    const SatView view = w_.model.state.sat_view;
    return view != SatView::all && w_.lst_asat->count() >= 2;
}

void SatelliteViews::lst_asatDragDrop(QObject* source, int drop_row) {
    w_.history->session_step(step_name::move_satellite(), [&] {
        EditSession* session = w_.session.get();
        if (source != w_.lst_asat || !session) return;
        int landed = -1;
        if (session->move_satellite(w_.lst_asat->currentRow(), drop_row, &landed) || landed < 0)
            return;
        // The caption keeps its count; only the rows are rebuilt.
        show_rows(false);
        w_.lists->show_satellite_selection();
    });
}

void SatelliteViews::cmd_zoomClick() {
    TForm1& w = w_;
    const int tv_row = w.lst_dtv->currentRow();
    const int radio_row = w.lst_dra->currentRow();
    const bool enlarge = !w.frm_sat->isHidden();
    enlarged_ = enlarge;
    const bool digital = w.model.state.sat_view == SatView::digital;
    const Language l = w.model.state.language;
    const std::initializer_list<QWidget*> hidden_when_enlarged = {
        w.frm_sat,    w.cmd_load,        w.cmd_save,       w.cmd_read,      w.cmd_write,
        w.cmd_backup, w.cmd_allsat,      w.cmd_digitalsat, w.cmd_analogsat, w.cmd_hex,
        w.cmd_dec,    w.frm_generaldata, w.frm_satdata,    w.cmd_help};
    const int left = enlarge ? 8 : 416;
    const int frame_width = enlarge ? 550 : 145;
    const int list_width = enlarge ? 534 : 129;
    const int columns = enlarge ? 5 : 1;
    w.cmd_zoom->setText(enlarge ? QString("normal") : QString(pick(l, "channels", "Kanäle")));
    for (QGroupBox* frame : {w.frm_dch_tv, w.frm_dch_radio})
        frame->setGeometry(left, frame->y(), frame_width, frame->height());
    for (RecordList* list : {w.lst_dtv, w.lst_dra}) {
        list->setGeometry(list->x(), list->y(), list_width, list->height());
        if (auto* delegate = qobject_cast<ChannelRowDelegate*>(list->itemDelegate()))
            delegate->column_width = columns > 1 ? list_width / columns : 0;
        list->set_columns(columns);
    }
    for (QWidget* widget : hidden_when_enlarged)
        widget->setVisible(!enlarge);
    if (digital)
        for (QWidget* widget :
             std::initializer_list<QWidget*>{w.frm_dtr_data, w.frm_dtr, w.frm_dch_data})
            widget->setVisible(!enlarge);
    if (!enlarge) w.cmd_analogsat->setVisible(!w.model.rx.ci_flag);
    if (tv_row >= 0 && tv_row < w.lst_dtv->count())
        w.lst_dtv->setCurrentRow(tv_row, QItemSelectionModel::Current);
    if (radio_row >= 0 && radio_row < w.lst_dra->count())
        w.lst_dra->setCurrentRow(radio_row, QItemSelectionModel::Current);
}

} // namespace sendolin
