#pragma once

#include "model/app_state.h"
#include "ui/main/prompts.h"
#include "settings/session_recovery.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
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

/// A read-only text panel of the main window; a click opens the value editor.
/// Disabled panels receive no clicks.
class PanelText : public QLabel {
    Q_OBJECT
  public:
    explicit PanelText(QWidget* parent = nullptr);
    /// Shows a text whose lines are joined with CR, as the panel builders make them.
    void set_panel_text(const std::string& utf8_text);

    /// Panel lines are 13 pixels apart whatever the font, as the layout expects.
    static constexpr int line_height = 13;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/// How the window is started. Tests set the start folder and the screen
/// height instead of relying on the real working folder and screen.
struct StartOptions {
    QString start_dir;      // empty: the working folder
    int screen_height = -1; // negative: the primary screen's height
    QStringList arguments;  // program arguments without the program name
    QString data_dir;       // installed help file, used when start_dir has none
};

/// The main window: it builds the controls, owns the model and connects the
/// controls to the classes of the subsystems that carry the handlers.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int design_width = 571;
    static constexpr int design_height = 545;
    static constexpr int compact_height = 480;
    static constexpr int compact_below_screen_height = 572;

    explicit TForm1(Prompts& prompts, StartOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    /// Creates the transfer dialog, the value editor and the import dialog, in
    /// that order, after the main window exists.
    void create_other_windows();
    /// Selects the row of `current_sat` and runs the satellite selection.
    void show_current_satellite();

    Model model;
    Prompts& prompts;
    /// Whether a close has edits to keep in the recovery file.
    UnsavedChanges unsaved_changes;
    /// True while the model holds the recovered edits, until they are saved.
    bool recovery_in_model = false;

    // The menu bar above the specified client area, which holds every control below.
    QMenuBar* menu_bar = nullptr;
    QWidget* client_area = nullptr;
    MainMenu* main_menu = nullptr;
    QAction* menu_recover = nullptr;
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
    QButtonGroup* view_buttons = nullptr;
    QButtonGroup* base_buttons = nullptr;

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

    // Context menus: satellite list, analog lists, digital lists, transponder list.
    QMenu* PopupMenu1 = nullptr;
    QAction* popup_addanalog = nullptr;
    QAction* popup_delanalog = nullptr;
    QAction* popup_adddigital = nullptr;
    QAction* popup_deldigital = nullptr;
    QAction* popup_delallch = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* popup_acut = nullptr;
    QAction* popup_acopy = nullptr;
    QAction* popup_apaste = nullptr;
    QAction* popup_adupl = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* popup_dcut = nullptr;
    QAction* popup_dcopy = nullptr;
    QAction* popup_dpaste = nullptr;
    QAction* popup_ddupl = nullptr;
    QAction* qq = nullptr;
    QAction* popup_dselscrambled = nullptr;
    QAction* popup_fdupl = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QAction* popup_dtr_new = nullptr;
    QAction* popup_dtr_del = nullptr;

    // The other windows (after create_other_windows) and the handler classes.
    TForm3* form3 = nullptr;
    Tform_change* form_change = nullptr;
    Tform_import* form_import = nullptr;
    std::unique_ptr<TransferFlows> transfer;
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
    HelpViewer* help_viewer = nullptr;

    /// Shows a dialog modally. Tests replace it so that nothing blocks.
    std::function<void(QDialog&)> show_modal;

    /// True when the compact layout for small screens is in place.
    bool compact() const { return compact_; }
    /// The help file the help button opens: the start folder's, else the installed one.
    QString help_file() const;

    /// For screenshots: the first activation neither asks nor opens anything.
    void skip_first_activation() { activated_ = true; }

    // Handlers of this window.
    void FormActivate();
    void cmd_sprClick();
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

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_controls();
    void build_menus();
    void build_main_menu();
    void place_client_area(int client_height);
    void apply_compact_layout();
    /// Keeps the unsaved edits in the recovery file; a failure is reported.
    void keep_unsaved_edits();
    void report_unkept_edits(const Message& error);
    void set_initial_state();
    void read_settings();
    void connect_controls();
    void connect_list_editing();

    StartOptions options_;
    bool compact_ = false;
    bool activated_ = false;
};

} // namespace sendolin
