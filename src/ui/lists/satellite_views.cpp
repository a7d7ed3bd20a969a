/*
 * Runs the satellite list: its three views, its context menu, moving a satellite by drag and drop,
 * and the enlarged channel layout. User actions that change the session run inside a step of
 * p_.history. Within it the session makes the change first, then the rows are rebuilt from its
 * shown_state, and the channel lists follow last through p_.lists. The session can be absent and
 * is replaced by loads, so handlers fetch it from p_ each time instead of keeping a pointer.
 */
#include "ui/lists/satellite_views.h"

#include "editing/edit_session.h"
#include "image/layout.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_delegates.h"
#include "ui/lists/list_menu.h"
#include "ui/lists/record_list.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace sendolin {

// The handlers capture this while the connections belong to the widgets, so this object must stay
// at its address for as long as the controls can signal.
SatelliteViews::SatelliteViews(SatelliteViewsParts parts) : p_(std::move(parts)) {
    p_.lst_asat->setItemDelegate(new SatelliteRowDelegate(p_.model, p_.lst_asat));
    p_.lst_asat->drag_allowed = [this] { return drag_allowed(); };
    // Only drags that began in this same list are taken; rows of the channel lists are refused.
    p_.lst_asat->drop_accepted = [this](QObject* source) { return source == p_.lst_asat; };
    p_.lst_asat->dropped = [this](QObject* source, int row) { lst_asatDragDrop(source, row); };
    p_.lst_asat->popup_allowed = [this] { return p_.lst_asat->currentRow() >= 0; };
    QObject::connect(p_.lst_asat, &RecordList::mouse_pressed, p_.lst_asat,
                     [this](Qt::MouseButton button, Qt::KeyboardModifiers) {
                         lst_asatmousedown(button == Qt::RightButton);
                     });
    QObject::connect(p_.lst_asat, &RecordList::user_clicked, p_.lst_asat, [this] {
        p_.history.session_step(step_name::select_satellite(),
                                [this] { p_.lists->lst_asatClick(); });
    });
    QObject::connect(p_.cmd_allsat, &QToolButton::clicked, p_.cmd_allsat, [this] {
        p_.history.session_step(step_name::change_view(), [this] { cmd_allsatClick(); });
    });
    QObject::connect(p_.cmd_analogsat, &QToolButton::clicked, p_.cmd_analogsat, [this] {
        p_.history.session_step(step_name::change_view(), [this] { cmd_analogsatClick(); });
    });
    QObject::connect(p_.cmd_digitalsat, &QToolButton::clicked, p_.cmd_digitalsat, [this] {
        p_.history.session_step(step_name::change_view(), [this] { cmd_digitalsatClick(); });
    });
    build_menu();
}

void SatelliteViews::build_menu() {
    PopupMenu1 = new QMenu(p_.window);
    PopupMenu1->setObjectName("PopupMenu1");
    popup_addanalog = add_menu_item(*PopupMenu1, "popup_addanalog", "add analog");
    popup_delanalog = add_menu_item(*PopupMenu1, "popup_delanalog", "del analog");
    popup_adddigital = add_menu_item(*PopupMenu1, "popup_adddigital", "add digital");
    popup_deldigital = add_menu_item(*PopupMenu1, "popup_deldigital", "del digital");
    popup_delallch = add_menu_item(*PopupMenu1, "popup_delallch", "delete all channels");
    p_.lst_asat->popup = PopupMenu1;
    // These four share one handler, which tells them apart by the action's pointer.
    for (QAction* item : {popup_addanalog, popup_delanalog, popup_adddigital, popup_deldigital})
        QObject::connect(item, &QAction::triggered, item, [this, item] { popup_asat(item); });
    QObject::connect(popup_delallch, &QAction::triggered, popup_delallch,
                     [this] { popup_delallchClick(); });
}

void SatelliteViews::popup_delallchClick() {
    p_.history.session_step(step_name::delete_all_channels(), [&] {
        EditSession* session = p_.session.get();
        // A true result ends the step here, with the lists left as they are shown.
        if (!session || session->delete_all_channels()) return;
        p_.lists->show_session_lists();
    });
}

void SatelliteViews::show_view_frames(bool analog, bool digital) {
    // In the view of all satellites both flags are false, so both groups are hidden.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{p_.lst_ach, p_.frm_ach, p_.frm_achr, p_.frm_ach_data})
        widget->setVisible(analog);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{p_.frm_dtr, p_.frm_dtr_data, p_.frm_dch_data,
                                         p_.frm_dch_tv, p_.frm_dch_radio, p_.cmd_dec, p_.cmd_hex})
        widget->setVisible(digital);
}

void SatelliteViews::select_row(int row) {
    if (row >= 0 && row < p_.lst_asat->count())
        p_.lst_asat->setCurrentRow(row);
    else
        p_.lst_asat->setCurrentRow(-1);
}

QToolButton* SatelliteViews::view_button(SatView view) const {
    switch (view) {
    case SatView::analog:
        return p_.cmd_analogsat;
    case SatView::digital:
        return p_.cmd_digitalsat;
    case SatView::all:
        break;
    }
    return p_.cmd_allsat;
}

void SatelliteViews::switch_view(SatView view, bool after_load) {
    EditSession* session = p_.session.get();
    if (!session) return;
    // A load's session has shown the loaded view already.
    if (!after_load) {
        // A true result means there is no new view to show, so the button, rows and frames are
        // left alone.
        if (session->show_view(view)) return;
    }
    // After a load the window update has set the frames already.
    show_view(!after_load);
}

void SatelliteViews::show_session_view() {
    show_view(true);
}

void SatelliteViews::show_view(bool with_frames) {
    const SatView view = p_.model.state.sat_view;
    // setChecked does not emit clicked, so showing a view cannot start another view step.
    view_button(view)->setChecked(true);
    p_.cmd_zoom->setVisible(view == SatView::digital);
    // The rows come before show_satellite_selection, so that it finds the new current row in
    // place.
    show_rows(true);
    if (with_frames) show_view_frames(view == SatView::analog, view == SatView::digital);
    p_.lists->show_satellite_selection();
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
    // Needs an existing session. The state is copied before the list is cleared, so nothing that
    // clearing sets off can alter the rows being added.
    const SessionView v = p_.session->shown_state();
    if (auto* delegate = qobject_cast<SatelliteRowDelegate*>(p_.lst_asat->itemDelegate()))
        delegate->owner_drawn = p_.model.state.sat_view == SatView::all;
    p_.lst_asat->clear();
    for (const std::string& row : v.satellite_rows)
        p_.lst_asat->addItem(text_of(row));
    if (with_caption) p_.frm_sat->setTitle(text_of(v.satellite_caption));
    // Setting the row from code does not emit user_clicked, so a rebuild records no satellite
    // selection step.
    select_row(v.satellite_row);
}

// Changes texts in place, so selection and scroll position survive, unlike in show_rows.
void SatelliteViews::show_row_texts() {
    const EditSession* session = p_.session.get();
    if (!session) return;
    const SessionView v = session->shown_state();
    // If list and session differ in length, only the rows both have are updated: with 5 shown and
    // 4 in the session, the first 4.
    const int n = std::min(p_.lst_asat->count(), static_cast<int>(v.satellite_rows.size()));
    for (int row = 0; row < n; ++row) {
        const QString text = text_of(v.satellite_rows[static_cast<std::size_t>(row)]);
        if (p_.lst_asat->item(row)->text() != text) p_.lst_asat->item(row)->setText(text);
    }
}

void SatelliteViews::show_loaded_list() {
    // With after_load set the view passed here is not applied; show_view takes the one to show
    // from the model.
    switch_view(SatView::all, true);
}

void SatelliteViews::leave_enlarged_layout() {
    // cmd_zoomClick toggles, so calling it in the normal layout would enlarge instead.
    if (enlarged_) cmd_zoomClick();
}

void SatelliteViews::lst_asatmousedown(bool right_button) {
    if (!p_.session) return;
    const AppState& state = p_.model.state;
    const ActivationMenu menu = p_.session->shown_state().activation;
    // The list emits mouse_pressed before it handles the press, so the menu's items are set before
    // the menu can open.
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
    EditSession* session = p_.session.get();
    if (!session) return;
    // Whatever is not one of the first three counts as del_digital, so a further item connected to
    // this handler needs its own case here.
    const Activation activation = item == popup_addanalog    ? Activation::add_analog
                                  : item == popup_delanalog  ? Activation::del_analog
                                  : item == popup_adddigital ? Activation::add_digital
                                                             : Activation::del_digital;
    p_.history.session_step(
        step_name::activation(item == popup_addanalog || item == popup_adddigital,
                              item == popup_adddigital || item == popup_deldigital),
        [&] {
            // Taken before the activation; comparing it with the rows afterwards tells whether the
            // list has to be rebuilt or just repainted.
            const std::vector<int> rows = session->satellite_rows();
            if (session->activate(activation)) return;
            // A removal from the view shown rebuilds it and selects a row again.
            if (session->satellite_rows() != rows) {
                show_rows(true);
                p_.lists->show_satellite_selection();
            }
            // The view of all satellites keeps its rows; their colours follow the orders.
            p_.lst_asat->viewport()->update();
        });
}

bool SatelliteViews::drag_allowed() const {
    const SatView view = p_.model.state.sat_view;
    // Satellites can be moved only in the analog or digital view, and only when there is a second
    // row to move past.
    return view != SatView::all && p_.lst_asat->count() >= 2;
}

void SatelliteViews::lst_asatDragDrop(QObject* source, int drop_row) {
    p_.history.session_step(step_name::move_satellite(), [&] {
        EditSession* session = p_.session.get();
        if (source != p_.lst_asat || !session) return;
        // Stays -1 unless the session reports where the satellite landed, so a move without a
        // landing place redraws nothing. A drop below the last row passes drop_row as -1.
        int landed = -1;
        if (session->move_satellite(p_.lst_asat->currentRow(), drop_row, &landed) || landed < 0)
            return;
        // The caption keeps its count; only the rows are rebuilt.
        show_rows(false);
        p_.lists->show_satellite_selection();
    });
}

void SatelliteViews::cmd_zoomClick() {
    const int tv_row = p_.lst_dtv->currentRow();
    const int radio_row = p_.lst_dra->currentRow();
    // The direction follows from whether frm_sat was hidden explicitly, not from enlarged_. Below,
    // it gets hidden only through hidden_when_enlarged, so the way back depends on that list.
    const bool enlarge = !p_.frm_sat->isHidden();
    enlarged_ = enlarge;
    const bool digital = p_.model.state.sat_view == SatView::digital;
    const Language l = p_.model.state.language;
    const int left = enlarge ? 8 : 416;
    const int frame_width = enlarge ? 550 : 145;
    // The list stays 16 pixels narrower than its frame in both layouts: 550 and 534, 145 and 129.
    const int list_width = enlarge ? 534 : 129;
    const int columns = enlarge ? 5 : 1;
    p_.cmd_zoom->setText(enlarge ? QString("normal") : QString(pick(l, "channels", "Kanäle")));
    for (QGroupBox* frame : {p_.frm_dch_tv, p_.frm_dch_radio})
        frame->setGeometry(left, frame->y(), frame_width, frame->height());
    for (RecordList* list : {p_.lst_dtv, p_.lst_dra}) {
        list->setGeometry(list->x(), list->y(), list_width, list->height());
        // Set before set_columns, whose new layout asks the delegate for its size. Five columns in
        // 534 pixels give 106 each, with 4 left over; 0 stands for the list's full width.
        if (auto* delegate = qobject_cast<ChannelRowDelegate*>(list->itemDelegate()))
            delegate->column_width = columns > 1 ? list_width / columns : 0;
        list->set_columns(columns);
    }
    for (QWidget* widget : p_.hidden_when_enlarged)
        widget->setVisible(!enlarge);
    // In the other views these frames are hidden already, and returning to the normal layout must
    // not bring them up.
    if (digital)
        for (QWidget* widget :
             std::initializer_list<QWidget*>{p_.frm_dtr_data, p_.frm_dtr, p_.frm_dch_data})
            widget->setVisible(!enlarge);
    // Comes after the loop over hidden_when_enlarged, so that its result for the analog button
    // holds: hidden for a CI image.
    if (!enlarge) p_.cmd_analogsat->setVisible(!p_.model.rx.ci_flag);
    // The new layout may lose the current rows, so those noted at the start are set again. Current
    // without a select flag leaves the selection as it is.
    if (tv_row >= 0 && tv_row < p_.lst_dtv->count())
        p_.lst_dtv->setCurrentRow(tv_row, QItemSelectionModel::Current);
    if (radio_row >= 0 && radio_row < p_.lst_dra->count())
        p_.lst_dra->setCurrentRow(radio_row, QItemSelectionModel::Current);
}

} // namespace sendolin
