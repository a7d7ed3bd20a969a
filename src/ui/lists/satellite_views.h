#pragma once

#include "model/app_state.h"

#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QObject;
class QPushButton;
class QToolButton;
class QWidget;

namespace sendolin {

class ChannelLists;
class EditSession;
class RecordList;
class WindowHistory;

/// The controls and collaborators of the satellite list and its views.
struct SatelliteViewsParts {
    Model& model;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    WindowHistory& history;
    /// The channel lists, which show what a satellite selection left; made after the views.
    const std::unique_ptr<ChannelLists>& lists;
    /// The window the menu belongs to.
    QWidget* window;
    RecordList* lst_asat;
    QGroupBox* frm_sat;
    QToolButton* cmd_allsat;
    QToolButton* cmd_analogsat;
    QToolButton* cmd_digitalsat;
    QToolButton* cmd_dec;
    QToolButton* cmd_hex;
    QPushButton* cmd_zoom;
    // The lists and frames each view shows.
    RecordList* lst_ach;
    QGroupBox* frm_ach;
    QGroupBox* frm_achr;
    QGroupBox* frm_ach_data;
    QGroupBox* frm_dtr;
    QGroupBox* frm_dtr_data;
    QGroupBox* frm_dch_data;
    QGroupBox* frm_dch_tv;
    QGroupBox* frm_dch_radio;
    RecordList* lst_dtv;
    RecordList* lst_dra;
    /// What the enlarged digital lists hide, in the order they hide it.
    std::vector<QWidget*> hidden_when_enlarged;
};

/// The satellite list: its three views, its menu `PopupMenu1` (activation and
/// "delete all channels") and reordering by drag and drop; also the enlarged
/// layout of the digital lists.
class SatelliteViews {
  public:
    explicit SatelliteViews(SatelliteViewsParts parts);

    void cmd_allsatClick();
    void cmd_analogsatClick();
    void cmd_digitalsatClick();
    /// Every mouse press in the list: prepares the menu for the current view.
    void lst_asatmousedown(bool right_button);
    /// The four activation items of the menu.
    void popup_asat(QAction* item);
    void popup_delallchClick();
    /// True when the list may start a drag (analog or digital view, 2 rows or more).
    bool drag_allowed() const;
    /// A drop of the list on itself; `drop_row` is the 0-based row under the
    /// point, -1 below the last row.
    void lst_asatDragDrop(QObject* source, int drop_row);
    void cmd_zoomClick();
    bool enlarged() const { return enlarged_; }
    /// Shows the session's view: its button, rows, caption and frames, and
    /// what its satellite selection left in the lists.
    void show_session_view();
    void leave_enlarged_layout();
    /// Rewrites the rows whose text the session now reads differently, as a
    /// rename leaves them.
    void show_row_texts();
    /// The list as a load leaves it: every slot, owner-drawn, the caption
    /// with the image's satellite count, the first satellite selected.
    void show_loaded_list();

  private:
    /// Every view switch: rows, caption, the first row selected and shown,
    /// the view's frames. `after_load` gives the caption a load shows and
    /// leaves the frames to the window update.
    void switch_view(SatView view, bool after_load = false);
    QToolButton* view_button(SatView view) const;
    /// The session's rows of the satellite list and its current row; the
    /// caption too unless a drop keeps it.
    void show_rows(bool with_caption);
    void show_view_frames(bool analog, bool digital);
    void show_view(bool with_frames);
    void select_row(int row);

    void build_menu();

    SatelliteViewsParts p_;
    bool enlarged_ = false;
    QMenu* PopupMenu1 = nullptr;
    QAction* popup_addanalog = nullptr;
    QAction* popup_delanalog = nullptr;
    QAction* popup_adddigital = nullptr;
    QAction* popup_deldigital = nullptr;
    QAction* popup_delallch = nullptr;
};

} // namespace sendolin
