#pragma once

#include "image/message.h"
#include "model/lists.h"
#include "model/panel_texts.h"

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QPushButton;
class QToolButton;
class QWidget;

namespace sendolin {

class EditSession;
class PanelText;
class Prompts;
class RecordList;
struct SessionView;
class Tform_change;
class WindowHistory;
struct Model;

/// The controls and collaborators of the channel and transponder lists.
struct ChannelListsParts {
    Model& model;
    /// The window's session, made anew by every load.
    const std::unique_ptr<EditSession>& session;
    WindowHistory& history;
    Prompts& prompts;
    /// The window the messages belong to.
    QWidget* window;
    /// The value editor, once the window has made it.
    Tform_change* const& form_change;
    RecordList* lst_asat;
    RecordList* lst_ach;
    RecordList* lst_achr;
    RecordList* lst_dtv;
    RecordList* lst_dra;
    RecordList* lst_dtr;
    QGroupBox* frm_ach;
    QGroupBox* frm_achr;
    QGroupBox* frm_dch_tv;
    QGroupBox* frm_dch_radio;
    PanelText* txt_satdata;
    PanelText* txt_general;
    PanelText* lbl_ach_data;
    PanelText* lbl_dtr_data;
    PanelText* lbl_dch_data;
    QPushButton* cmd_import;
    QToolButton* cmd_dec;
    QToolButton* cmd_hex;
};

/// Satellite selection and the channel and transponder lists of the current
/// satellite, with the data panels they fill. Every click runs on the
/// window's session; the lists and panels then show what it holds.
class ChannelLists {
  public:
    explicit ChannelLists(ChannelListsParts parts);

    /// Makes the selected satellite row the current satellite and fills the
    /// lists of the active view.
    void lst_asatClick();
    /// Shows what the session's satellite selection left: the channel and
    /// transponder lists, their captions and panels, the satellite panel and
    /// "import"; the value editor's pages follow.
    void show_satellite_selection();
    /// Shows the session's lists of the view filled anew, their captions and
    /// the channel panels, as an edit of the current satellite's lists leaves them.
    void show_session_lists();
    /// Shows the session's general panel.
    void show_session_general_panel();
    /// A click on a row of the analog TV (`list` 0) or radio (`list` 1) list.
    void lst_achClick(int list);
    /// A click on a row of the transponder list.
    void lst_dtrClick();
    void lst_dtvClick();
    void lst_draClick();
    void cmd_decClick();
    void cmd_hexClick();
    /// The texts' context: view, variant, receiver type, language.
    PanelContext panel_context() const;

    /// Channels were appended to an analog list (`list` 0 TV, 1 radio)
    /// outside the lists: its rows and caption are rebuilt and no row stays
    /// selected (the selection lies past the end).
    void analog_list_grown(int list);

    /// One analog list (`list` 0 TV, 1 radio) or digital list filled again
    /// from the model, for the order commands, which edit it themselves.
    void fill_analog_list(int list);
    void fill_digital_list(bool radio);

    /// Shows what an edit by a session method left in the lists of the view:
    /// a list filled anew is rebuilt (the digital channel lists keep their
    /// scroll position, and so does the transponder list after
    /// `transponder_deletion`), the others show their rewritten rows and
    /// selections; after a channel edit the value editor's pages follow the
    /// selection.
    void show_edit(bool transponder_deletion = false);
    /// Runs `change` on the window's session, as step `step` when it names
    /// one, and shows what it left as `show_edit` does; a refusal is shown
    /// as a message.
    void edit(const std::optional<Message>& step,
              const std::function<std::optional<Message>(EditSession&)>& change);
    /// Shows the session's selections, rows rewritten and panels, as a click
    /// or a page of the value editor leaves them.
    void show_selections();

    /// The value editor's refreshes when its satellite, analog channel,
    /// transponder or general page closes: the session's, then shown.
    void satellite_page_closed();
    void analog_page_closed();
    void transponder_page_closed();
    void general_page_closed();

  private:
    void list_clicked(ListId list);
    void display_clicked(bool hex);
    void show_view_lists(const SessionView& v, bool analog, bool digital);
    /// Shows the lists of the view; `rebuild_all` rebuilds each of them,
    /// else only those filled anew since they were shown.
    void show_lists(const SessionView& v, bool rebuild_all, bool keep_transponder_scroll);
    void show_panels(const SessionView& v, bool analog, bool digital);
    /// The value editor's pages follow the selection of `list`.
    void follow_in_editor(const SessionView& v, ListId list);
    /// The value editor, given the lists' hooks the first time it is asked for.
    Tform_change* value_editor();
    void attach_value_editor(Tform_change& editor);

    RecordList* list_widget(ListId list) const;

    ChannelListsParts p_;
    Tform_change* attached_editor_ = nullptr;
    /// The session's fillings each list shows.
    int shown_fillings_[5] = {};
};

} // namespace sendolin
