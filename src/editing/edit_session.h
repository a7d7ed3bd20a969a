#pragma once

#include "editing/list_operations.h"
#include "editing/values/analog_channel_values.h"
#include "editing/values/digital_channel_values.h"
#include "editing/values/general_values.h"
#include "editing/values/input_rules.h"
#include "editing/values/satellite_values.h"
#include "editing/values/transponder_values.h"
#include "image/message.h"
#include "model/app_state.h"
#include "model/edit_history.h"
#include "model/lists.h"
#include "model/panel_texts.h"
#include "model/view_rules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sendolin {

struct AnalogEdit;
struct DigitalEdit;
struct OrderEdit;
enum class SortKey;

/// What a list shows selected: its selected rows (0-based, ascending) and its
/// current row (-1: none).
struct ListSelection {
    std::vector<int> selected;
    int current = -1;
};

/// The four activation items of the satellite list's menu.
enum class Activation { add_analog, del_analog, add_digital, del_digital };

/// The editing keys of the channel lists: Del, Ins, Ctrl+C and Ctrl+D.
enum class ChannelKey { del, ins, copy, duplicate };

/// The data panels of the main window.
enum class Panel { satellite, general, analog_channel, transponder, digital_channel };

/// A panel's text (lines joined with CR, UTF-8) and whether it takes clicks.
/// A disabled panel may still show the text of the record it showed last.
struct PanelShown {
    std::string text;
    bool enabled = false;
};

/// Everything the main window shows of the session, in the window's words:
/// texts are UTF-8, rows 0-based. A list or panel that its view hides keeps
/// what it showed last; the window does not show it.
struct SessionView {
    std::string satellite_caption;
    std::vector<std::string> satellite_rows;
    int satellite_row = -1;
    /// By `ListId`.
    std::vector<std::string> rows[5];
    ListSelection selections[5];
    /// How often each list was filled anew; a list whose count stays the same
    /// only had rows rewritten or appended.
    int fillings[5] = {};
    /// The frames of the channel lists: analog TV, analog radio, digital TV, digital radio.
    std::string captions[4];
    /// By `Panel`.
    PanelShown panels[5];
    bool import_enabled = false;
    bool hex = false;
    /// The menus' items as they open on the current lists.
    ActivationMenu activation;
    AnalogMenuState analog_menu;
    DigitalMenuState digital_menu;
    bool transponder_delete = false;
    bool undo_enabled = false;
    bool redo_enabled = false;
    std::string undo_text;
    std::string redo_text;
};

/// The main window's list state without its widgets, driven as the window's
/// controls drive it: each method changes the model exactly as the matching
/// control does, through the same core functions, and refuses (changing
/// nothing) what the window would not offer: a hidden or disabled item, a
/// satellite or row the lists do not show, a limit of the tables. Rows are
/// 0-based here.
class EditSession {
  public:
    /// Starts as a load leaves the window: the view of all satellites with
    /// slot 0 selected (AD image), the digital view (CI image).
    /// `decimal_separator`: the one the window's locale writes numbers of
    /// the panels with.
    explicit EditSession(Model& model, char decimal_separator = '.');

    /// A click on the satellite list's row of `slot`.
    std::optional<Message> select_satellite(int slot);
    /// A click on row `row` of the satellite list; -1: the list has no
    /// current row, as an empty view leaves it, and no satellite is shown.
    void select_satellite_row_clicked(int row);
    /// The number display a new session of a window starts with: the
    /// window's "dec" and "hex" buttons keep their state over a load.
    void follow_display(bool hex) { hex_ = hex; }
    /// An activation item of the satellite list's menu, on `current_sat`.
    std::optional<Message> activate(Activation item);
    /// A drag of satellite row `row` dropped on row `drop_row` (-1: below
    /// the last row). `landed`, when given, is set to the row the satellite
    /// landed on, -1 when it stayed.
    std::optional<Message> move_satellite(int row, int drop_row, int* landed = nullptr);
    /// The "all", "analog" and "dig" buttons.
    std::optional<Message> show_view(SatView view);
    /// The "dec" and "hex" buttons.
    std::optional<Message> set_display(bool hex);

    /// Selects `rows` of `list` (empty: deselects all), the last of them
    /// becoming the current row, and runs that row's selection as a click.
    std::optional<Message> select_rows(ListId list, const std::vector<int>& rows);
    /// The press of such a click: the rows become the list's selection and a
    /// press on an analog list makes it current; the selection itself runs
    /// in `select_rows`. A window step begins between the two.
    void press_rows(ListId list, const std::vector<int>& rows);
    /// A script's select line: a click on each of `rows` in turn, the first
    /// plain and the others with Ctrl, each pressing and then running the
    /// selection as `press_rows` and `select_rows` do with the rows clicked so
    /// far. Step `step` begins after the first press, as the window's does.
    std::optional<Message> click_rows_in_turn(ListId list, const std::vector<int>& rows,
                                              const Message& step);
    /// Why `select_rows` would refuse `rows`, or nothing.
    std::optional<Message> check_rows(ListId list, const std::vector<int>& rows) const;
    /// A click on a channel list or the transponder list as the list reports
    /// it: its selected rows and its current row, which a Ctrl click can
    /// leave unselected. The current row's selection runs when it is selected.
    std::optional<Message> click_rows(ListId list, const ListSelection& shown);

    /// Channels were appended to analog list `list` (0 TV, 1 radio) outside
    /// the lists: its caption counts them and no row stays selected.
    void analog_list_grown(int list);

    // The channel menus, on the current analog list (analog view) or the
    // current digital list (digital view).
    std::optional<Message> cut();
    std::optional<Message> copy();
    std::optional<Message> paste();
    std::optional<Message> duplicate();
    std::optional<Message> select_scrambled();
    /// "find duplicates": each group of channels that share their keys is
    /// selected in turn and `ask` is asked about it; false stops the search
    /// with that group selected. At the end the rows it found stay selected.
    std::optional<Message>
    find_duplicates(const std::function<bool(const std::vector<int>& group)>& ask);
    /// An editing key on `list`: an analog list becomes the current one, a
    /// digital key acts on the list it reached. A key whose edit the list's
    /// state does not allow does nothing.
    std::optional<Message> channel_key(ListId list, ChannelKey key);
    /// A press on `list`, before the list reacts to it: `shown` is what the
    /// list shows selected then (what the last click left). An analog list
    /// becomes the current one, and a right press on a digital list names
    /// the list its menu acts on.
    void press_list(ListId list, bool right_button, const ListSelection& shown);
    /// A drag of row `row` of `from` dropped on row `drop_row` of `to`, a list
    /// of the same kind (-1: below the last row).
    std::optional<Message> move_channel(ListId from, int row, ListId to, int drop_row);

    /// The transponder menu; delete acts on the selected transponder.
    std::optional<Message> new_transponder();
    std::optional<Message> delete_transponder();
    /// "delete all channels" of the satellite list's menu.
    std::optional<Message> delete_all_channels();

    // The value editor. Each call opens the page that holds `control` as its
    // launcher does (the satellite, general, analog channel, transponder or
    // digital channel panel, the "config" button), uses the control, closes
    // the dialog with "Exit" and runs the launcher's refresh: the satellite
    // page re-runs the satellite selection, the transponder page the
    // transponder selection. The record pages edit the selected row of the
    // current analog list, of the transponder list or of the current digital
    // list. Refused: a control of no page or of another kind, a page whose
    // panel is disabled (no satellite shown, no row of its kind selected), a
    // control the variant rules hide or the window disables, and the colour
    // labels, whose chooser a script cannot answer.

    /// A press on a click field (`lbl_`, and the check boxes `chk_`).
    std::optional<Message> click_control(std::string_view control, const Click& click);
    /// A click into the edit box (`txt_`), `text` typed (UTF-8, printable
    /// characters) and Enter. The invalid-integer message is a refusal; the
    /// entry then wrote nothing.
    std::optional<Message> type_into(std::string_view control, const std::string& text);
    /// Item `index` (0-based) of the combo box (`cmb_`); `cmb_receiver`
    /// sets `receiver_type`.
    std::optional<Message> choose_item(std::string_view control, int index);

    // The value editor's pages while the window's dialog stays open: each
    // call uses one control of the open page, without the opening, "Exit"
    // and refresh around it, and says what the control shows then. A page
    // whose panel is disabled takes nothing: the call refuses.

    /// What a control of an open page shows after its use.
    struct PageShown {
        /// The page's panel is disabled: nothing was written.
        std::optional<Message> refusal;
        /// The control's text now; none: it keeps what it shows.
        FieldText text;
        /// The invalid-integer message of an entry, which then wrote nothing.
        std::optional<Message> error;
        /// The record's row in its list reads anew.
        bool row_written = false;
    };
    /// The click on `panel` that opens its page: why a disabled panel opens
    /// no page, or nothing when it opens.
    std::optional<Message> open_page(Panel panel) const;
    /// "Exit" on the page of `panel`: the refresh its launcher runs.
    void close_page(Panel panel);
    /// A press on a click field of the satellite page, or the click of one
    /// that takes clicks; refused for a field the variant hides or disables.
    PageShown satellite_page_click(SatelliteField field, const Click& click,
                                   char decimal_separator);
    /// The name box commits `text` (Windows-1252); `text` of the result is
    /// the name as the satellite list's row shows it.
    PageShown satellite_page_name(const Bytes& text);
    /// A press on a click field of the general settings page, or the click
    /// of one that takes clicks; refused for a control the variant hides.
    PageShown general_page_click(GeneralControl control, const Click& click);
    /// A combo of the general settings page changed to item `index` (-1:
    /// text was typed).
    std::optional<Message> general_page_choose(GeneralControl control, int index);
    /// The position or PIN box commits `text`; the box keeps it unless the
    /// entry wrote another.
    PageShown general_page_entry(GeneralControl box, const std::string& text);
    /// A press on a click field of the analog channel page.
    PageShown analog_page_click(AnalogField field, const Click& click);
    /// The name or frequency box commits `text` (Windows-1252, as the box
    /// holds it). `decimal_separator`: the one the page writes numbers with,
    /// which follows the locale while the session keeps the one it began with.
    PageShown analog_page_entry(AnalogField box, const Bytes& text, char decimal_separator);
    /// A press on the polarity or FEC field of the transponder page;
    /// `decimal_separator` as for `analog_page_entry`.
    PageShown transponder_page_click(TransponderField field, const Click& click,
                                     char decimal_separator);
    /// The frequency or symbol rate box commits `text`.
    PageShown transponder_page_entry(TransponderField box, const std::string& text);
    /// A press on a flag or the transponder field of the digital channel
    /// page; the transponder's moves the transponder list's selection.
    PageShown digital_page_click(DigitalField field, const Click& click);
    /// The name box or a number box commits `text` (Windows-1252), the
    /// numbers in the display the page shows them in.
    PageShown digital_page_entry(DigitalField box, const Bytes& text);
    /// The left or right subcarrier combo changed to item `index` (-1: text
    /// was typed, which writes nothing).
    std::optional<Message> analog_page_subcarrier(bool right, int index);
    /// Audio preset `index` chosen; `texts` is set to what the page's fields
    /// and combos show then (none: no preset, nothing written).
    std::optional<Message> analog_page_preset(int index, char decimal_separator,
                                              std::optional<PresetTexts>& texts);

    // The edit history. `run_script` makes every line that changes the model
    // one step; an undo or a redo shows the step's place as clicks on the
    // satellite and the rows would, then takes back what that refresh wrote.

    /// Starts a step over the lists of the current satellite (and what every
    /// step covers), at the place the session stands.
    void begin_step(Message name);
    /// The same over `scope`: for a step whose changes others make too, as
    /// the window's value editor and import do.
    void begin_step(Message name, const StepScope& scope);
    /// The same for a step whose every change is made by this session's own
    /// methods, as a script line's: a list is kept only when one of them is
    /// about to change it, not each list of the satellite from the start.
    void begin_own_step(Message name);
    /// Keeps the step begun when it changed the model; false when it did not.
    bool end_step();
    void cancel_step();
    /// The window begins a step after the press that starts it (a drag's
    /// press selects the row): begins the open step again at the place the
    /// press left.
    void begin_after_press();
    /// Runs `edit` on the model as one step over `scope`: the changes made
    /// outside the lists' controls, as an import's insertion or replace all.
    /// The session then shows the current satellite again, as the import
    /// dialog's close does. False when the edit changed nothing.
    bool record_step(Message name, const StepScope& scope, const std::function<void(Model&)>& edit);
    /// Refused when there is nothing to undo or redo.
    std::optional<Message> undo();
    std::optional<Message> redo();
    const EditHistory& history() const { return history_; }
    /// Shows the place of a step undone or redone by another history (the
    /// window's) as `undo` and `redo` show their own.
    void show_step_place(const StepPlace& place) { show_place(place); }
    /// The view, the satellite shown and the selected rows of the current
    /// channel list (a `ListId` as its number).
    StepPlace place() const;

    const Model& model() const { return model_; }
    SatView view() const { return model_.state.sat_view; }
    /// Slot of each row of the satellite list, and its current row (-1: none).
    const std::vector<int>& satellite_rows() const { return sat_rows_; }
    int satellite_row() const { return sat_row_; }
    const ListSelection& selection(ListId list) const;
    /// Rows the list shows (0 while it is hidden or no satellite is selected).
    int rows(ListId list) const;
    bool hex_display() const { return hex_; }
    /// True while the digital channel panel shows one channel, whose values
    /// the digital channel page then shows in the number display.
    bool digital_channel_shown() const { return digital_panel_element() >= 0; }
    /// What the window shows now.
    SessionView shown_state() const;

  private:
    /// The digital channel page moved the channel from transponder row
    /// `from` to row `to` (-1: none): the transponder list's selection
    /// follows it and the transponder panel's text is cleared.
    void move_transponder_selection(int from, int to);
    /// The general page's and the analog channel page's refreshes.
    void show_general_settings();
    void show_analog_channel();
    /// The transponder page's refresh: the transponder's selection again.
    void show_transponder();
    PanelContext panel_context() const;
    void show_panel(Panel panel, std::string text);
    void clear_panel(Panel panel);
    void fill_transponder_rows();
    void show_general_panel();
    void show_digital_channel_panel();
    /// The element the enabled digital channel panel shows, else -1.
    int digital_panel_element() const;
    /// The satellite list's caption as a view switch sets it.
    void set_view_caption();

    ListSelection& sel(ListId list);
    /// Tells a step begun by `begin_own_step` that `list` of the current
    /// satellite is about to change.
    void cover(StepList list);
    void cover_analog(int list);
    void cover_satellite_lists();
    bool shown(ListId list) const;
    std::optional<Message> check_shown(ListId list) const;
    std::optional<Message> check_channel_menu() const;
    /// The list a channel menu item acts on, or why there is none.
    struct MenuTarget {
        ListId list;
        std::optional<Message> refusal;
    };
    MenuTarget menu_list() const;
    /// Takes the rows `list` shows selected and its current row; false while
    /// the view hides the list.
    bool shown_rows_taken(ListId list, const ListSelection& reported);
    /// The channel menu's items enabled on `list`.
    struct ChannelItems {
        bool cut, copy, paste, duplicate;
    };
    ChannelItems channel_items(ListId list) const;
    /// The current row of `list` when it is selected, else -1.
    int selected_current(ListId list) const;
    // The channel menus' edits on `list`, once their item or key allowed them.
    std::optional<Message> cut_in(ListId list);
    void copy_in(ListId list);
    std::optional<Message> paste_in(ListId list);
    std::optional<Message> duplicate_in(ListId list);

    void fill_satellite_rows();
    void select_satellite_row(int row);
    void satellite_selection();
    void show_no_satellite();
    void select_only(ListId list, int row);
    void clear_list(ListId list);
    /// The list is filled anew: no row is selected or current.
    void refill(ListId list);
    void analog_channel_selection(int list);
    void digital_channel_selection(bool radio);
    void transponder_selection_by_user();
    /// The selection of `list`'s current row, as a click on it runs it.
    void run_selection(ListId list);

    /// Shows `place` as the clicks that reach it would: the view, the
    /// satellite's row (none when the view does not list it) and the rows.
    void show_place(const StepPlace& place);
    // The records the channel pages edit, or why their panel is disabled.
    struct PageRecord {
        Record* record = nullptr;
        int row = -1;
        bool radio = false;
        std::optional<Message> refusal;
    };
    PageRecord analog_page_record();
    PageRecord transponder_page_record();
    PageRecord digital_page_record();

    std::optional<Message> analog_outcome(const AnalogEdit& edit);
    std::optional<Message> digital_outcome(const DigitalEdit& edit);

    Model& model_;
    std::vector<int> sat_rows_;
    int sat_row_ = -1;
    /// False while the channel lists are cleared because no satellite is shown.
    bool lists_filled_ = false;
    /// False while the satellite panel is cleared and disabled.
    bool satellite_shown_ = false;
    ListSelection lists_[5];
    int fillings_[5] = {};
    bool hex_ = false;
    /// The number display of the digital channel page's boxes: it follows
    /// "dec" and "hex" only when the panel shows one channel, which tells the
    /// page.
    bool page_hex_ = false;
    /// The transponder page's box typed into last, where the page opens
    /// with the focus; none: the frequency box.
    std::optional<TransponderField> transponder_focus_;
    std::optional<Message> click_control_on_page(std::string_view control, const Click& click);
    std::optional<Message> type_into_on_page(std::string_view control, const std::string& text);
    std::optional<Message> choose_item_on_page(std::string_view control, int index);
    EditHistory history_;
    /// The name of the step begun and not yet ended.
    std::optional<Message> open_step_;
    /// The step begun covers the lists as the session names them, not from the start.
    bool open_step_covers_on_request_ = false;
    /// True while the digital channel panel is enabled: one channel selected
    /// by a click on its list, not by a transponder's.
    bool digital_panel_ = false;
    /// What the general page's two edit boxes show. Unlike the other pages'
    /// boxes, no refresh after a line refills them: a load or an undo does,
    /// and a commit leaves the text typed or the one it wrote.
    std::string position_box_;
    std::string pin_box_;
    void fill_general_boxes();
    /// Why the general settings page does not show `control`, or nothing.
    std::optional<Message> general_hidden(GeneralControl control) const;

    // What the window shows beyond the selections: the panels, the captions
    // of the lists' frames and the satellite list's, the transponder rows
    // (a deletion shows them unrounded until the list is filled again), and
    // whether "import" is enabled.
    PanelShown panels_[5];
    std::string captions_[4];
    std::string satellite_caption_;
    std::vector<std::string> transponder_rows_;
    bool import_enabled_ = false;
    char decimal_separator_ = '.';

  public:
    /// Edit -> sort: the list the channel menus act on, sorted by `key`; the
    /// selection follows its channels. Refused as the channel menus are.
    std::optional<Message> sort_list(SortKey key);
    /// Edit -> move to position: the selected rows of that list as one block
    /// to row `row` (0-based), as a drag moves one.
    std::optional<Message> move_selection_to(int row);

    /// Reads the channel list at `path` and puts the digital lists of
    /// `tables` in its order, or says why it cannot. The program that runs
    /// the session sets it: the list readers live beside this layer.
    using ListOrderer = std::function<std::optional<Message>(EditTables& tables, bool ci_flag,
                                                             const std::string& path)>;
    void set_list_orderer(ListOrderer orderer) { list_orderer_ = std::move(orderer); }
    /// Edit -> order like a channel list: one step over every satellite,
    /// after which the current satellite is shown again.
    std::optional<Message> order_like_list_file(const std::string& path);

  private:
    /// Names the list a sort or a move-to changes to the step.
    void cover_order_target(ListId list);
    std::optional<Message> order_outcome(ListId list, const OrderEdit& edit);
    ListOrderer list_orderer_;
};

} // namespace sendolin
