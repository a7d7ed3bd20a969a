#pragma once

#include "image/file_access.h"
#include "model/app_state.h"
#include "ui/main/prompts.h"
#include "serial/clock.h"
#include "serial/serial_port.h"
#include "serial/transfer.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QAbstractButton;
class QMenu;
class QProgressBar;
class QPushButton;

namespace sendolin {

/// The dialog's mode, kept as its `Tag`.
enum class FlowMode : int { read = 1, write = 2, backup = 3, restore = 4 };

/// What the main window's flow goes on with.
enum class FlowOutcome { completed, failed, cancelled };

/// The serial transfer dialog: the COM buttons, progress and cancel. Each
/// COM button's context menu chooses the device it opens.
class TForm3 : public QDialog {
    Q_OBJECT
  public:
    TForm3(Model& model, Prompts& prompts, QWidget* parent = nullptr);

    /// Shows the dialog modally in `mode` and returns how it ended. A read
    /// goes into `into` when given (verify's buffer of its own), else into `image`.
    FlowOutcome run(FlowMode mode, Receiver* into = nullptr);

    /// Runs when the dialog is shown: instruction, buttons, title of the mode.
    void FormCreate();
    /// "Com n" pressed: runs the transfer on that button's device.
    void cmd_1Click(int com);
    void cmd_cancelClick();
    /// The device menu of "Com n" at `where` (global position).
    void show_device_menu(int com, const QPoint& where);
    /// The entries of that menu: the default device, the system's serial
    /// ports, and "other..." for any path.
    void fill_device_menu(int com, QMenu& menu);
    /// The device "Com n" opens: the chosen one or the platform's default.
    std::string device_of(int com) const;

    /// Tests put a fake receiver and a virtual clock here.
    using PortFactory = std::function<std::unique_ptr<SerialPort>()>;
    void set_port_factory(PortFactory factory) { port_factory_ = std::move(factory); }
    void set_clock(Clock* clock) { clock_ = clock; }

    FlowMode mode() const { return static_cast<FlowMode>(tag_); }
    FlowOutcome outcome() const { return outcome_; }

    QPushButton* cmd_cancel = nullptr;
    std::array<QPushButton*, com_buttons> com_button{};
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* progress = nullptr;

  public slots:
    /// Closing is only through Cancel or the end of a transfer.
    void reject() override {}

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    friend class DialogProgress;
    void build_controls();
    void update_device_hints();
    void finish(FlowOutcome outcome);
    QString mode_word() const;

    Model& model_;
    Prompts& prompts_;
    int tag_ = static_cast<int>(FlowMode::read);
    FlowOutcome outcome_ = FlowOutcome::cancelled;
    Receiver* into_ = nullptr;
    PortFactory port_factory_;
    Clock* clock_ = nullptr;
    SystemClock system_clock_;
    bool transferring_ = false;
    bool cancel_requested_ = false;
};

/// The main window's buttons that start the transfer flows.
struct TransferButtons {
    QAbstractButton* cmd_read = nullptr;
    QAbstractButton* cmd_write = nullptr;
    QAbstractButton* cmd_backup = nullptr;
    QAbstractButton* cmd_restore = nullptr;
};

/// The four transfer flows of the main window. `after_read` runs the
/// decoding and window update of the load command for an image received
/// from the receiver ("read"); `set_editor_caption` sets the value editor's
/// caption for the current language, as "read" and "backup" do first.
class TransferFlows {
  public:
    TransferFlows(Model& model, Prompts& prompts, TForm3& dialog, QWidget* main_window,
                  std::function<void()> after_read, std::function<void()> set_editor_caption);

    /// Runs the flows from the window's buttons.
    void connect_buttons(const TransferButtons& buttons);

    /// "read" (backup = false) and "backup" (backup = true).
    void cmd_readClick(bool backup);
    /// "write" (restore = false) and "restore" (restore = true).
    void cmd_writeClick(bool restore);
    /// Receiver → "verify": reads the receiver back as "read" does, into a
    /// buffer of its own, and tells how it differs from the image last
    /// written in this run. Neither `image` nor the edit tables change.
    void cmd_verifyClick();

    /// True while a flow runs: the model may then hold a received image or a
    /// file's that is not the user's edit.
    bool running() const { return running_; }

    /// The image the last completed write or restore sent, with its variant.
    const std::optional<Receiver>& last_written() const { return last_written_; }

  private:
    /// Keeps a received image in the received folder before anything else
    /// uses it; a failure is reported and the flow goes on. Returns the
    /// copy's path, empty when none was kept.
    std::string keep_copy(const Receiver& received);
    /// After a write or restore: keeps what was sent for verify and offers it.
    void written(FlowOutcome outcome);
    /// Asks before sending an image that is probably none; false for Cancel.
    bool may_send(std::uint64_t file_size);
    void backup_to(const QString& path);
    void restore_from(const QString& path);
    void show(const Message& message);
    /// Folder of a chosen file, kept as the next file dialogs' start.
    void remember_folder(const QString& path);

    Model& model_;
    Prompts& prompts_;
    TForm3& dialog_;
    QWidget* main_window_;
    std::function<void()> after_read_;
    std::function<void()> set_editor_caption_;
    KeepBak keep_bak() const { return model_.state.keep_bak ? KeepBak::yes : KeepBak::no; }

    Bytes saved_image_;
    std::optional<Receiver> last_written_;
    bool running_ = false;
};

} // namespace sendolin
