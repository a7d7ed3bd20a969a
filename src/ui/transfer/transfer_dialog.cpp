/*
 * Carries images between the receiver and the model or a file over a serial port. TransferFlows
 * handles the main window's buttons: it prepares the image, opens TForm3 in a mode and acts on the
 * outcome. TForm3 is modal, and a press on a Com button runs the whole transfer inside the click
 * handler, with DialogProgress showing reports and keeping Cancel alive. Backup and restore use
 * the model's image buffer, so the working image is parked in saved_image_ and put back
 * afterwards. A completed write is remembered in last_written_, against which verify compares a
 * fresh read.
 */
#include "ui/transfer/transfer_dialog.h"

#include "ui/main/qt_convert.h"
#include "image/image_file.h"
#include "image/decode.h"
#include "model/image_diff.h"
#include "image/rebuild.h"
#include "image/size_warning.h"
#include "serial/received_copies.h"
#include "port/qt_serial_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace sendolin {

/// Shows the transfer's reports in the dialog at once.
class DialogProgress : public TransferObserver {
  public:
    DialogProgress(TForm3& dialog, TransferMode mode, std::string word)
        : dialog_(dialog), mode_(mode), word_(std::move(word)) {}

    void waiting(int seconds_left) override {
        const Language l = dialog_.model_.state.language;
        show(pick(l, "waiting for data ", "Warte auf Daten ") + std::to_string(seconds_left));
    }
    void block(int blocks, int block, std::size_t assembled) override {
        dialog_.progress->setValue(blocks_done_before(blocks, block));
        // repaint() draws at once; an ordinary update would wait for the event loop, which gets no
        // turn while run_transfer holds this thread except through pump().
        dialog_.progress->repaint();
        show(block_progress_text(word_, mode_, blocks, block, assembled));
    }
    // Without this the click on Cancel would not be delivered during a transfer, since
    // run_transfer is called from a click handler on the same thread. It also means other events
    // are handled in the middle of a transfer.
    void pump() override { QCoreApplication::processEvents(); }
    bool cancelled() override { return dialog_.cancel_requested_; }

  private:
    void show(const std::string& text) {
        dialog_.Label1->setText(text_of(text));
        dialog_.Label1->repaint();
    }
    TForm3& dialog_;
    TransferMode mode_;
    std::string word_;
};

TForm3::TForm3(Model& model, Prompts& prompts, QWidget* parent)
    : QDialog(parent), model_(model), prompts_(prompts) {
    setObjectName("TForm3");
    build_controls();
    FormCreate();
}

void TForm3::build_controls() {
    setWindowTitle("Sendolin");
    // A fixed border without title-bar buttons: the dialog ends through
    // Cancel or the end of a transfer only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(266, 137);
    setModal(true);

    for (int i = 0; i < com_buttons; ++i) {
        auto* button = new QPushButton(QString("Com %1").arg(i + 1), this);
        button->setObjectName(QString("cmd_%1").arg(i + 1));
        button->setGeometry(8, 8 + 24 * i, 65, 21);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd_1Click(i + 1); });
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, i, button](const QPoint& at) {
                    show_device_menu(i + 1, button->mapToGlobal(at));
                });
        com_button[i] = button;
    }
    cmd_cancel = new QPushButton("Cancel", this);
    cmd_cancel->setObjectName("cmd_cancel");
    cmd_cancel->setGeometry(8, 108, 65, 21);
    connect(cmd_cancel, &QPushButton::clicked, this, &TForm3::cmd_cancelClick);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(80, 2, 178, 131);
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 16, 162, 86);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progress = new QProgressBar(GroupBox1);
    progress->setObjectName("progress");
    progress->setGeometry(8, 106, 162, 17);
    progress->setTextVisible(true);
    progress->setFormat("%v / %m");
    progress->hide();
}

void TForm3::showEvent(QShowEvent* event) {
    // Back to the starting state: the last transfer hid the Com buttons, and mode or language may
    // have changed since.
    FormCreate();
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Blocks until the dialog closes. With `into` the transfer works on that Receiver instead of the
// model's; the pointer is dropped afterwards because the caller may own it for just this call, as
// cmd_verifyClick does.
FlowOutcome TForm3::run(FlowMode mode, Receiver* into) {
    tag_ = static_cast<int>(mode);
    // The answer when the dialog closes without passing through finish().
    outcome_ = FlowOutcome::cancelled;
    into_ = into;
    exec();
    into_ = nullptr;
    return outcome_;
}

void TForm3::FormCreate() {
    const Language l = model_.state.language;
    Label1->setText(
        pick(l, "Please turn off ird, choose com port and turn on ird again",
             "Bitte schalten Sie den Receiver aus, wählen die Schnittstelle und schalten den "
             "Receiver wieder ein"));
    for (QPushButton* button : com_button)
        button->show();
    cmd_cancel->show();
    progress->hide();
    const char* title = "";
    switch (mode()) {
    case FlowMode::read:
        title = pick(l, "Serial reading", "Seriell lesen");
        break;
    case FlowMode::backup:
        title = pick(l, "Serial backup", "Serielles Backup");
        break;
    case FlowMode::write:
        title = pick(l, "Serial writing", "Seriell schreiben");
        break;
    case FlowMode::restore:
        title = pick(l, "restoring backup ", "Backup zurückschreiben");
        break;
    }
    GroupBox1->setTitle(title);
    update_device_hints();
}

QString TForm3::mode_word() const {
    const Language l = model_.state.language;
    switch (mode()) {
    case FlowMode::read:
        return pick(l, "loading ", "lade ");
    case FlowMode::backup:
        return pick(l, "saving ", "sichern ");
    case FlowMode::write:
        return pick(l, "writing ", "schreibe ");
    case FlowMode::restore:
        return pick(l, "writing ", "schreiben ");
    }
    return {};
}

// Com numbers are 1-based, the stored list 0-based. An empty entry stands for the default device,
// so device_of() is the way to get a usable name.
std::string TForm3::device_of(int com) const {
    const std::string& chosen = model_.state.serial.com_device[static_cast<std::size_t>(com - 1)];
    return chosen.empty() ? default_com_device(com) : chosen;
}

void TForm3::update_device_hints() {
    const Language l = model_.state.language;
    for (int i = 0; i < com_buttons; ++i) {
        const QString device = text_of(device_of(i + 1));
        com_button[i]->setToolTip(QString("Com %1: %2\n").arg(i + 1).arg(device) +
                                  pick(l, "Right-click to choose another device",
                                       "Rechtsklick wählt eine andere Schnittstelle"));
        com_button[i]->setAccessibleDescription(device);
    }
}

void TForm3::show_device_menu(int com, const QPoint& where) {
    QMenu menu(this);
    fill_device_menu(com, menu);
    menu.exec(where);
}

// Builds the menu without opening it, as show_device_menu's exec() blocks until the menu closes.
// The actions keep a reference into model_.state.serial, so a choice writes straight to the
// settings, and the model must outlive the menu.
void TForm3::fill_device_menu(int com, QMenu& menu) {
    const Language l = model_.state.language;
    std::string& chosen = model_.state.serial.com_device[static_cast<std::size_t>(com - 1)];
    menu.setObjectName("device_menu");
    menu.setTitle(QString("Com %1").arg(com));
    auto add = [&](const QString& label, const std::string& device) {
        QAction* action = menu.addAction(label);
        action->setCheckable(true);
        // Compares the devices in effect, not the stored strings: with an empty entry device_of()
        // gives the default, so the default line is ticked.
        action->setChecked(device_of(com) == (device.empty() ? default_com_device(com) : device));
        connect(action, &QAction::triggered, this, [this, &chosen, device] {
            chosen = device;
            update_device_hints();
        });
    };
    add(text_of(default_com_device(com)) + pick(l, " (default)", " (Standard)"), {});
    for (const std::string& device : available_serial_devices())
        if (device != default_com_device(com)) add(text_of(device), device);
    menu.addSeparator();
    QAction* other = menu.addAction(pick(l, "other...", "andere..."));
    other->setObjectName("other_device");
    connect(other, &QAction::triggered, this, [this, com, l, &chosen] {
        const QString device = prompts_.text_input(
            this, "Sendolin",
            QString(pick(l, "Device for Com %1:", "Schnittstelle für Com %1:")).arg(com),
            text_of(device_of(com)));
        if (device.isNull() || device.trimmed().isEmpty()) return;
        chosen = device.trimmed().toStdString();
        // A typed default is stored as empty, like the default line of the menu, so the same
        // choice has one stored form.
        if (chosen == default_com_device(com)) chosen.clear();
        update_device_hints();
    });
}

void TForm3::cmd_cancelClick() {
    // During a transfer the press ends the transfer's wait; the transfer
    // then ends the dialog.
    if (transferring_) {
        cancel_requested_ = true;
        return;
    }
    finish(FlowOutcome::cancelled);
}

void TForm3::finish(FlowOutcome outcome) {
    // run() hands out outcome_, not the dialog code; a failed transfer also closes as Accepted, so
    // the code alone does not tell success.
    outcome_ = outcome;
    done(outcome == FlowOutcome::cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TForm3::cmd_1Click(int com) {
    // Hidden first: pump() handles events during the transfer, and a second press would start
    // another one inside it.
    for (QPushButton* button : com_button)
        button->hide();
    const Language l = model_.state.language;
    const bool read = mode() == FlowMode::read || mode() == FlowMode::backup;
    const TransferMode direction = read ? TransferMode::read : TransferMode::write;
    Receiver& target = into_ ? *into_ : model_.rx;
    // The block count comes from the target's ci_flag, so a caller that passes its own Receiver
    // must set the flag before run().
    progress->setRange(0, total_blocks(target.ci_flag));
    progress->setValue(0);
    progress->show();

    TransferRequest request;
    request.mode = direction;
    request.mode_word = mode_word().toStdString();
    request.settings = model_.state.serial;
    request.device = device_of(com);
    // port_factory_ and clock_ can replace the real port and clock. The port stays alive past
    // run_transfer because its error text is read below.
    std::unique_ptr<SerialPort> port =
        port_factory_ ? port_factory_() : std::make_unique<QtSerialPort>();
    DialogProgress observer(*this, direction, request.mode_word);
    // Turns Cancel from closing the dialog into a request to the transfer. The request flag is
    // cleared as well, or a press left from an earlier transfer would end this one at once.
    transferring_ = true;
    cancel_requested_ = false;
    const TransferResult result =
        run_transfer(request, target, *port, clock_ ? *clock_ : system_clock_, observer);
    transferring_ = false;

    const std::string& start_dir = model_.state.start_dir;
    const QString log_path = file_name_text(error_log_path(start_dir));
    // Called for completed, failed and cancelled transfers; the other two outcomes leave no log.
    // Failing to save is reported but does not change the outcome.
    auto save_log = [&] {
        if (const auto error = save_transfer_log(start_dir, result.transfer_log))
            prompts_.message(this, text_of(error->in(l)));
    };
    switch (result.outcome) {
    case TransferOutcome::completed:
        progress->setValue(progress->maximum());
        save_log();
        finish(FlowOutcome::completed);
        return;
    case TransferOutcome::failed:
        prompts_.message(this, l == Language::german
                                   ? "Keine Daten\nBitte senden Sie die Datei " + log_path +
                                         "\nan mich falls dieser Fehler mehrmals auftritt"
                                   : "Timeout \nPlease send the file " + log_path +
                                         "\nto me if you get this error often.");
        save_log();
        finish(FlowOutcome::failed);
        return;
    case TransferOutcome::port_not_opened: {
        QString text = pick(l, " Couldn't open port", "Konnte Com Port nicht öffnen");
        // Which device and why, for users who chose an adapter.
        const std::string reason = port->error_text();
        text += "\n" + (reason.empty() ? text_of(request.device) : text_of(reason));
        prompts_.message(this, text);
        finish(FlowOutcome::failed);
        return;
    }
    // Counts as completed for the caller, so the flow goes on as after a full transfer, though no
    // log is saved and the bar is not filled.
    case TransferOutcome::variant_detected:
        finish(FlowOutcome::completed);
        return;
    case TransferOutcome::cancelled:
        save_log();
        finish(FlowOutcome::cancelled);
        return;
    }
}

TransferFlows::TransferFlows(Model& model, Prompts& prompts, TForm3& dialog, QWidget* main_window,
                             std::function<void()> after_read,
                             std::function<void()> set_editor_caption)
    : model_(model), prompts_(prompts), dialog_(dialog), main_window_(main_window),
      after_read_(std::move(after_read)), set_editor_caption_(std::move(set_editor_caption)) {}

void TransferFlows::connect_buttons(const TransferButtons& b) {
    // main_window_ as the context ends the connections with the window. The lambdas hold `this`,
    // so this object must live as long as clicks can arrive.
    QObject::connect(b.cmd_read, &QAbstractButton::clicked, main_window_,
                     [this] { cmd_readClick(false); });
    QObject::connect(b.cmd_backup, &QAbstractButton::clicked, main_window_,
                     [this] { cmd_readClick(true); });
    QObject::connect(b.cmd_write, &QAbstractButton::clicked, main_window_,
                     [this] { cmd_writeClick(false); });
    QObject::connect(b.cmd_restore, &QAbstractButton::clicked, main_window_,
                     [this] { cmd_writeClick(true); });
}

void TransferFlows::show(const Message& message) {
    prompts_.message(main_window_, text_of(message.in(model_.state.language)));
}

// Keeps the folder, not the file: /sat/new.bin leaves /sat, where the next file dialog starts.
void TransferFlows::remember_folder(const QString& path) {
    model_.state.filepath = file_name_of(QFileInfo(path).absolutePath());
}

namespace {
/// Marks a flow as running for as long as it is in scope.
struct RunningFlow {
    bool& running;
    // A scope guard because the flows return from many places; the flag drops at whichever return
    // is taken.
    explicit RunningFlow(bool& flag) : running(flag) { running = true; }
    ~RunningFlow() { running = false; }
};
} // namespace

void TransferFlows::cmd_readClick(bool backup) {
    const RunningFlow flow(running_);
    const Language l = model_.state.language;
    if (set_editor_caption_) set_editor_caption_();
    dialog_.cmd_cancel->setText(pick(l, "cancel", "Abbruch"));
    if (!backup) {
        if (dialog_.run(FlowMode::read) != FlowOutcome::completed) return;
        // The copy is taken before after_read_ can touch the model, so it holds the image as it
        // was received.
        keep_copy(model_.rx);
        if (after_read_) after_read_();
        return;
    }
    const QString path = prompts_.save_file(main_window_, file_name_text(model_.state.filepath),
                                            image_save_filter, "bin");
    if (path.isEmpty()) return;
    remember_folder(path);
    // Refused before the transfer, not after it: nothing can be saved there.
    if (const auto refusal = check_save_target(file_name_of(path), keep_bak())) {
        show(*refusal);
        return;
    }
    if (may_overwrite(prompts_, main_window_, path, l)) backup_to(path);
}

// The transfer target is model_.rx, so the bytes received overwrite the working image. It is set
// aside here and put back below, whether or not the transfer and the file write succeeded.
void TransferFlows::backup_to(const QString& path) {
    saved_image_ = model_.rx.image;
    if (dialog_.run(FlowMode::backup) == FlowOutcome::completed) {
        // Kept before the file is written, so a failed write can still name a place where the
        // image is.
        const std::string copy = keep_copy(model_.rx);
        const std::string target = file_name_of(path);
        if (auto error = write_image_file(model_.rx, target, keep_bak())) {
            // The image is not lost if the copy was kept: say where it is.
            if (!copy.empty()) {
                error->en += "\nThe received image is kept in " + copy + ".";
                error->de += "\nDas empfangene Image ist in " + copy + " aufbewahrt.";
            }
            show(*error);
        }
    }
    model_.rx.image = saved_image_;
    saved_image_.clear();
}

void TransferFlows::cmd_writeClick(bool restore) {
    const RunningFlow flow(running_);
    if (!restore) {
        // The same rebuild as "save"; a refusal sends nothing.
        if (const auto refusal = rebuild(model_.rx, model_.state.receiver_type)) {
            show(*refusal);
            return;
        }
        if (!may_send(model_.state.loaded_file_size)) return;
        written(dialog_.run(FlowMode::write));
        return;
    }
    const Language l = model_.state.language;
    saved_image_ = model_.rx.image;
    const QString path =
        prompts_.open_file(main_window_, file_name_text(model_.state.filepath), image_open_filter);
    if (path.isEmpty()) return;
    remember_folder(path);
    if (!QFileInfo::exists(path)) {
        prompts_.message(main_window_, pick(l, "File not found", "Datei nicht gefunden"));
        return;
    }
    restore_from(path);
}

// Relies on the caller having put the working image in saved_image_, since both ways out copy that
// back into the model. The file is read into model_.rx, which is what the dialog sends; ci_flag is
// remembered because reading may change it.
void TransferFlows::restore_from(const QString& path) {
    const bool remembered_ci_flag = model_.rx.ci_flag;
    prompts_.busy(true);
    // Messages show the name as typed.
    const auto error = read_restore_file(model_.rx, file_name_of(path), path.toStdString());
    prompts_.busy(false);
    // The size question comes up only if the file could be read. A declined question is undone
    // just like a read error, but without a message.
    if (error || !may_send(static_cast<std::uint64_t>(QFileInfo(path).size()))) {
        if (error) show(*error);
        model_.rx.ci_flag = remembered_ci_flag;
        model_.rx.image = saved_image_;
        saved_image_.clear();
        return;
    }
    // Before the lines below put the working image back: written() copies model_.rx, and verify
    // must compare with the file that was sent.
    written(dialog_.run(FlowMode::restore));
    model_.rx.ci_flag = remembered_ci_flag;
    model_.rx.image = saved_image_;
    saved_image_.clear();
}

// True means go ahead. A size of 0 or one that draws no warning passes without a question.
bool TransferFlows::may_send(std::uint64_t file_size) {
    if (file_size == 0) return true; // read from the receiver
    const auto warning = unusual_size_warning(file_size);
    if (!warning) return true;
    const Language l = model_.state.language;
    // Cancel is the default answer, so sending an image of unusual size takes a deliberate choice.
    return prompts_.ok_cancel(main_window_,
                              text_of(warning->in(l)) +
                                  pick(l, "\nSend it to the receiver all the same?",
                                       "\nTrotzdem an den Receiver senden?"),
                              pick(l, "Notice", "Hinweis"), DefaultAnswer::cancel);
}

std::string TransferFlows::keep_copy(const Receiver& received) {
    // The buffer may be longer than the image; the part beyond the size for this ci_flag is cut
    // off. A shorter buffer is kept whole, since substr stops at the end.
    const Bytes image = received.image.substr(0, layout::image_size(received.ci_flag));
    const ReceivedCopy copy = keep_received_copy(model_.state.start_dir, image, local_time_now());
    // A copy that cannot be kept is reported but stops nothing. backup_to uses the returned path
    // to tell where the image is; the other callers ignore it.
    if (copy.error) {
        const Language l = model_.state.language;
        prompts_.message(main_window_, pick(l, "The received image could not be kept as a copy: ",
                                            "Das empfangene Image konnte nicht als Kopie "
                                            "aufbewahrt werden: ") +
                                           text_of(copy.error->in(l)));
    }
    return copy.path;
}

void TransferFlows::written(FlowOutcome outcome) {
    if (outcome != FlowOutcome::completed) return;
    // A copy, as the model may be edited further or get its old image back. The image and ci_flag
    // are enough, because cmd_verifyClick decodes the rest from them.
    Receiver sent;
    sent.ci_flag = model_.rx.ci_flag;
    sent.image = model_.rx.image;
    last_written_ = std::move(sent);
    prompts_.message(main_window_,
                     pick(model_.state.language,
                          "Receiver → verify reads the receiver back and compares it with what "
                          "was written.",
                          "Receiver → prüfen liest den Receiver zurück und vergleicht ihn mit dem "
                          "Geschriebenen."));
}

void TransferFlows::cmd_verifyClick() {
    const RunningFlow flow(running_);
    const Language l = model_.state.language;
    if (!last_written_) {
        prompts_.message(main_window_, pick(l,
                                            "Nothing was written to the receiver in this run, so "
                                            "there is nothing to verify.",
                                            "In dieser Sitzung wurde nichts in den Receiver "
                                            "geschrieben; es gibt nichts zu prüfen."));
        return;
    }
    if (set_editor_caption_) set_editor_caption_();
    dialog_.cmd_cancel->setText(pick(l, "cancel", "Abbruch"));
    // Reads into a Receiver of its own, so the model and its unsaved edits stay as they are.
    // ci_flag is set first because the dialog takes its block count from it.
    auto read_back = std::make_unique<Receiver>();
    read_back->ci_flag = last_written_->ci_flag;
    if (dialog_.run(FlowMode::read, read_back.get()) != FlowOutcome::completed) return;
    keep_copy(*read_back);
    // Decoding works on a copy, so last_written_ stays as sent and can be verified again. Both
    // sides are decoded the same way before the comparison.
    auto sent = std::make_unique<Receiver>(*last_written_);
    decode_image(*sent);
    decode_image(*read_back);
    CompareOptions options;
    options.compare_headers = false;
    const ImageComparison comparison = compare_images(*sent, *read_back, options);
    QStringList lines;
    for (const Message& line : comparison.summary_lines())
        lines << text_of(line.in(l));
    prompts_.message(main_window_, lines.join('\n'));
}

} // namespace sendolin
