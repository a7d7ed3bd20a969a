#pragma once

#include "model/panel_texts.h"

namespace sendolin {

class EditSession;
struct SessionView;
class TForm1;
class Tform_change;

/// Satellite selection and the channel and transponder lists of the current
/// satellite, with the data panels they fill.
class ChannelLists {
  public:
    explicit ChannelLists(TForm1& window);

    /// Makes the selected satellite row the current satellite and fills the
    /// lists of the active view.
    void lst_asatClick();
    /// Shows what the session's satellite selection left: the channel and
    /// transponder lists, their captions and panels, the satellite panel and
    /// "import"; the value editor's pages follow.
    void show_satellite_selection();
    /// Shows the session's lists of the view, their captions and the
    /// channel panels, as an edit of the current satellite's lists leaves them.
    void show_session_lists();
    /// Shows the session's general panel.
    void show_session_general_panel();
    /// A row of the analog TV (`list` 0) or radio (`list` 1) list was chosen.
    void lst_achClick(int list);
    /// Channels were appended to an analog list: its rows and caption are
    /// rebuilt and no row stays selected (the selection lies past the end).
    void analog_list_grown(int list);
    /// A transponder row was chosen. `by_user` false: shown for a selected
    /// channel, whose selection stays as it is.
    void lst_dtrClick(bool by_user = true);
    void lst_dtvClick();
    void lst_draClick();
    void cmd_decClick();
    void cmd_hexClick();
    /// The general panel after a load or an edit of the general settings.
    void show_general_panel();
    /// The texts' context: view, variant, receiver type, language.
    PanelContext panel_context() const;

    /// One analog list (`list` 0 TV, 1 radio), for an edit that changed it.
    void fill_analog_list(int list);
    void fill_transponder_list();
    void fill_digital_list(bool radio);

  private:
    void show_view_lists(const SessionView& v, bool analog, bool digital);
    /// The window's session, told the number display; none before a load.
    EditSession* session();
    void digital_channel_selected(bool radio);
    /// `by_selection`: a channel was chosen, so the value editor's name box
    /// is filled whatever the number display; its refresh fills it in decimal only.
    void show_digital_channel_panel(bool by_selection = false);
    /// The value editor, given the lists' hooks the first time it is asked for.
    Tform_change* value_editor();
    void attach_value_editor(Tform_change& editor);

    TForm1& w_;
    Tform_change* attached_editor_ = nullptr;
};

} // namespace sendolin
