#pragma once

#include "model/app_state.h"
#include "model/lists.h"
#include "settings/session_recovery.h"
#include "ui/lists/list_jump.h"
#include "ui/lists/panel_text.h"
#include "ui/main/model_events.h"
#include "ui/main/prompts.h"

#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace sendolin {

class AnalogEditing;
class ChannelLists;
class DigitalEditing;
class EditSession;
class FindWindow;
class HelpViewer;
class LoadSaveCommands;
class MainMenu;
class RecordList;
class RecoveryAutosave;
class SatelliteViews;
class TForm3;
class Tform_change;
class Tform_import;
class TransferFlows;
enum class ValuePage;
class TransponderEditing;
class WindowHistory;

/// How the window is started. Tests set the start folder and the screen
/// height instead of relying on the real working folder and screen.
struct StartOptions {
    QString start_dir;             // empty: the working folder
    int screen_height = -1;        // negative: the primary screen's available height
    int frame_height = -1;         // title bar and borders; negative: assumed_frame_height
    QStringList arguments;         // program arguments without the program name
    QString data_dir;              // installed help file, used when start_dir has none
    QLocale locale = QLocale::c(); // decides the language while none is stored
};

/// The main window: it builds the controls, owns the model and connects the
/// controls to the classes of the subsystems that carry the handlers, each
/// handed the controls it drives and the collaborators it calls. Code that
/// drives the window from outside finds a control by its object name; the
/// part objects are reached only through `WindowInternals`.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int design_width = 571;
    static constexpr int design_height = 545;
    /// The whole window of the compact layout, title bar and menu bar included.
    static constexpr int compact_height = 480;
    /// What a desktop's title bar and borders take, while the window cannot
    /// know it before it is shown.
    static constexpr int assumed_frame_height = 27;

    explicit TForm1(Prompts& prompts, StartOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    /// Creates the transfer dialog, the value editor and the import dialog, in
    /// that order, after the main window exists.
    void create_other_windows();
    /// The widget that shows `list`.
    RecordList* list_widget(ListId list) const;
    /// The controls the find and compare windows click to show a row.
    ListJumpControls jump_controls() const;

    /// True when the compact layout for small screens is in place.
    bool compact() const { return compact_; }
    /// The help file the help button opens: the start folder's, else the installed one.
    QString help_file() const;
    /// The installed examples; empty when not running from an installed tree.
    QString examples_dir() const;

    /// For screenshots: the first activation neither asks nor opens anything.
    void skip_first_activation() { activated_ = true; }

  private:
    friend struct WindowInternals;

    Model model;
    Prompts& prompts;
    /// Whether a close has edits to keep in the recovery file.
    UnsavedChanges unsaved_changes;
    /// `loaded` after every decoding, `changed` after every step, undo and redo.
    ModelEvents events;

    // The menu bar above the fixed client area, which holds every control below.
    QMenuBar* menu_bar = nullptr;
    QWidget* client_area = nullptr;
    QAction* menu_undo = nullptr;
    QAction* menu_redo = nullptr;
    QAction* menu_find = nullptr;

    // Buttons of the top rows.
    QPushButton* cmd_load = nullptr;
    QPushButton* cmd_save = nullptr;
    QPushButton* cmd_read = nullptr;
    QPushButton* cmd_write = nullptr;
    QPushButton* cmd_backup = nullptr;
    QPushButton* cmd_restore = nullptr;
    QPushButton* cmd_config = nullptr;
    QPushButton* cmd_import = nullptr;
    QPushButton* cmd_spr = nullptr;
    QToolButton* cmd_allsat = nullptr;
    QToolButton* cmd_analogsat = nullptr;
    QToolButton* cmd_digitalsat = nullptr;
    QToolButton* cmd_dec = nullptr;
    QToolButton* cmd_hex = nullptr;
    QPushButton* cmd_zoom = nullptr;
    QPushButton* cmd_exit = nullptr;
    QPushButton* cmd_help = nullptr;

    // Frames with their lists and panels.
    QGroupBox* frm_sat = nullptr;
    RecordList* lst_asat = nullptr;
    QGroupBox* frm_generaldata = nullptr;
    PanelText* txt_general = nullptr;
    QGroupBox* frm_satdata = nullptr;
    PanelText* txt_satdata = nullptr;
    QGroupBox* frm_ach_data = nullptr;
    PanelText* lbl_ach_data = nullptr;
    QGroupBox* frm_dtr_data = nullptr;
    PanelText* lbl_dtr_data = nullptr;
    QGroupBox* frm_ach = nullptr;
    RecordList* lst_ach = nullptr;
    QGroupBox* frm_achr = nullptr;
    RecordList* lst_achr = nullptr;
    QGroupBox* frm_dch_data = nullptr;
    PanelText* lbl_dch_data = nullptr;
    QGroupBox* frm_dtr = nullptr;
    RecordList* lst_dtr = nullptr;
    QGroupBox* frm_dch_tv = nullptr;
    RecordList* lst_dtv = nullptr;
    QGroupBox* frm_dch_radio = nullptr;
    RecordList* lst_dra = nullptr;

    // The other windows (after create_other_windows) and the handler classes.
    TForm3* form3 = nullptr;
    Tform_change* form_change = nullptr;
    Tform_import* form_import = nullptr;
    /// Every edit the window makes is one of its steps.
    std::unique_ptr<WindowHistory> history;
    /// Edit → "find channel...", made at its first opening.
    FindWindow* find_window = nullptr;
    std::unique_ptr<SatelliteViews> views;
    std::unique_ptr<ChannelLists> lists;
    std::unique_ptr<AnalogEditing> analog_editing;
    std::unique_ptr<DigitalEditing> digital_editing;
    std::unique_ptr<TransponderEditing> transponder_editing;
    std::unique_ptr<LoadSaveCommands> load_save;
    /// Keeps the recovery file current while the user edits.
    std::unique_ptr<RecoveryAutosave> recovery_autosave;
    /// The editing state the window shows, on `model`: made anew by every
    /// load, read and recovery, as an edit script starts one on its image.
    /// None before the first image.
    std::unique_ptr<EditSession> session;
    HelpViewer* help_viewer = nullptr;

    /// Shows a dialog modally. Tests replace it so that nothing blocks.
    std::function<void(QDialog&)> show_modal;

    void FormActivate();
    void cmd_sprClick();

    /// Selects the row of `current_sat` and runs the satellite selection:
    /// what an edit of every satellite's lists shows afterwards.
    void show_current_satellite();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_controls();
    void build_main_menu();
    void place_client_area(int client_height);
    /// The compact layout in a client area `shrink` pixels lower than the
    /// fixed client area: the lists and frames that reach the bottom give it up.
    void apply_compact_layout(int shrink);
    /// Keeps the unsaved edits in the recovery file; a failure is reported.
    void keep_unsaved_edits();
    void report_unkept_edits(const Message& error);
    void set_initial_state();
    void read_settings();
    void connect_controls();
    /// Connects the parts of the window to `events`.
    void follow_model();
    /// The satellite views' part of a load: the view buttons and the list
    /// enabled, the channel frames hidden, the loaded list shown.
    void show_loaded_satellites();
    // Handlers of this window.
    void cmd_helpClick();
    void cmd_exitClick();
    void cmd_zoomClick();
    void cmd_configClick();
    void cmd_importClick();
    void find_channelClick();
    void aboutClick();
    void txt_satdataClick();
    void txt_generalClick();
    void lbl_ach_dataClick();
    void lbl_dtr_dataClick();
    void lbl_dch_dataClick();
    /// Opens the value editor on `page` and, once it has closed, runs `refresh`.
    void open_value_page(ValuePage page, const std::function<void()>& refresh);
    /// Writes the settings file; a failure is reported and the window still closes.
    void FormCloseQuery();

    /// Sets the captions that the language switch changes, for `model.state.language`.
    void apply_language_captions();
    /// Sets the value editor's caption for the current language.
    void set_value_editor_caption();

    MainMenu* main_menu_ = nullptr;
    std::unique_ptr<TransferFlows> transfer_;

    StartOptions options_;
    bool compact_ = false;
    bool activated_ = false;
};

/// The window's model and part objects for the code that drives the window
/// from outside as no user can: the screenshot run and the window tests and
/// benchmarks. The program's own windows get parts structs instead; the
/// controls are found by their object names.
struct WindowInternals {
    explicit WindowInternals(TForm1& w)
        : model(w.model), prompts(w.prompts), unsaved_changes(w.unsaved_changes), events(w.events),
          show_modal(w.show_modal), form3(w.form3), form_change(w.form_change),
          form_import(w.form_import), history(w.history), find_window(w.find_window),
          views(w.views), lists(w.lists), analog_editing(w.analog_editing),
          digital_editing(w.digital_editing), transponder_editing(w.transponder_editing),
          load_save(w.load_save), recovery_autosave(w.recovery_autosave), session(w.session),
          help_viewer(w.help_viewer), window_(w) {}

    Model& model;
    Prompts& prompts;
    UnsavedChanges& unsaved_changes;
    ModelEvents& events;
    std::function<void(QDialog&)>& show_modal;
    // References to the window's own pointers: the other windows come with
    // create_other_windows, the find window and the help viewer at their first
    // opening, and every load makes a new session.
    TForm3*& form3;
    Tform_change*& form_change;
    Tform_import*& form_import;
    std::unique_ptr<WindowHistory>& history;
    FindWindow*& find_window;
    std::unique_ptr<SatelliteViews>& views;
    std::unique_ptr<ChannelLists>& lists;
    std::unique_ptr<AnalogEditing>& analog_editing;
    std::unique_ptr<DigitalEditing>& digital_editing;
    std::unique_ptr<TransponderEditing>& transponder_editing;
    std::unique_ptr<LoadSaveCommands>& load_save;
    std::unique_ptr<RecoveryAutosave>& recovery_autosave;
    std::unique_ptr<EditSession>& session;
    HelpViewer*& help_viewer;

    void FormActivate() const { window_.FormActivate(); }
    void cmd_sprClick() const { window_.cmd_sprClick(); }
    void show_current_satellite() const { window_.show_current_satellite(); }

  private:
    TForm1& window_;
};

} // namespace sendolin
