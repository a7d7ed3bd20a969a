#pragma once

#include "import/channel_insertion.h"
#include "import/import_table.h"
#include "model/app_state.h"
#include "model/edit_history.h"
#include "ui/main/prompts.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;

namespace sendolin {

/// The non-modal import dialog. `refresh_main_window` runs the main
/// window's satellite selection after channels were inserted; after
/// "repl. all" `current_sat` names the satellite to select first.
/// Showing the dialog runs `FormActivate`, which reloads the list when the
/// main window's view changed or nothing is loaded.
class Tform_import : public QDialog {
    Q_OBJECT
  public:
    Tform_import(Model& model, Prompts& prompts, std::function<void()> refresh_main_window,
                 QWidget* parent = nullptr);

    /// The installed examples, offered while the user's folder holds no list.
    QString examples_dir;

    /// The activation rules; also run when the dialog becomes the active window.
    void FormActivate();

    /// After analog channels were added, the main window rebuilds only the
    /// analog list that grew (0 TV, 1 radio) instead of the whole satellite.
    void set_analog_list_refresh(std::function<void(int list)> refresh) {
        refresh_analog_list_ = std::move(refresh);
    }

    /// Runs an insertion or a replace all, with the refresh that follows it,
    /// as one step of the main window's history over `scope`.
    using StepRunner = std::function<void(const Message& name, const StepScope& scope,
                                          const std::function<void()>& edit)>;
    void set_step_runner(StepRunner runner) { run_step_ = std::move(runner); }

    // Handlers, named after their controls.
    void cmd_loadClick();
    void lst_satClick();
    void lst_satDblClick();
    void sel_tvClick(SelectRule rule);
    void cmd_addtvClick(TargetList list);
    void cmd_replaceClick();

    const ImportTable& table() const { return table_; }
    int group_start() const { return group_start_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void build_controls();
    void list_entries();
    void fill_channels(const std::vector<int>& entries);
    std::vector<int> selected_entries() const;
    DigitalOptions digital_options() const;
    void show_notice(const Message& notice);
    void as_step(const Message& name, const StepScope& scope, const std::function<void()>& edit);

    Model& model_;
    Prompts& prompts_;
    std::function<void()> refresh_main_window_;
    std::function<void(int list)> refresh_analog_list_;
    StepRunner run_step_;
    ImportTable table_;
    int group_start_ = 1;
    bool activating_ = false;
    bool prompt_open_ = false;
    bool reactivated_by_own_prompt_ = false;
    bool activation_after_show_pending_ = false;

    QPushButton* cmd_load = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* frm_sat = nullptr;
    QListWidget* lst_sat = nullptr;
    QGroupBox* frm_ch = nullptr;
    QListWidget* lst_ch = nullptr;
    QMenu* popup_ch = nullptr;
    QAction* sel_tv = nullptr;
    QAction* sel_tvfta = nullptr;
    QAction* sel_rad = nullptr;
    QAction* sel_radfta = nullptr;
    QPushButton* cmd_addtv = nullptr;
    QPushButton* cmd_addradio = nullptr;
    QPushButton* cmd_replace = nullptr;
    QCheckBox* chk_sid = nullptr;
    QCheckBox* chk_pcr = nullptr;
    QCheckBox* chk_pcrv = nullptr;
};

} // namespace sendolin
