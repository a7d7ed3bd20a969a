/*
 * Moves images between files and the model for the load, read, save, received-copy and recovery
 * commands. Each way in ends in decode_and_show, which decodes the raw image, clears the history,
 * tells the views and marks the result as kept. open_file wraps load_file with the remembered
 * folder and the recent list, while received copies and recovery call load_file directly and leave
 * both alone. Saving runs the other way: rebuild the image, choose a target, check it, then write.
 */
#include "ui/files/load_save_commands.h"

#include "editing/values/general_values.h"
#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "image/size_warning.h"
#include "serial/received_copies.h"
#include "settings/session_recovery.h"
#include "ui/files/examples_offer.h"
#include "ui/main/model_events.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace sendolin {

namespace {

// A relative name is resolved against the current directory first, so "x.bin" gives the full path
// of that directory, without the file name.
std::string folder_of(const QString& file) {
    return file_name_of(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

} // namespace

// recent_ has to read the start folder through p_, since parts is already moved from. This works
// because p_ is declared before recent_ in the class.
LoadSaveCommands::LoadSaveCommands(LoadSaveParts parts)
    : p_(std::move(parts)), recent_(file_name_text(p_.model.state.start_dir)) {
    // The buttons are the contexts of these connections, so this object must live as long as they
    // can still send signals.
    QObject::connect(p_.cmd_load, &QPushButton::clicked, p_.cmd_load,
                     [this] { cmd_loadClick(LoadSource::load_button); });
    QObject::connect(p_.cmd_save, &QPushButton::clicked, p_.cmd_save, [this] { cmd_saveClick(); });
    QObject::connect(&p_.events, &ModelEvents::loaded, p_.cmd_save,
                     [this] { p_.cmd_save->setEnabled(true); });
}

QString LoadSaveCommands::load_dialog_folder() const {
    const AppState& state = p_.model.state;
    return folder_to_offer(file_name_text(state.filepath), file_name_text(state.start_dir),
                           p_.examples_dir, {"*.bin", "*.BIN"});
}

bool LoadSaveCommands::open_file(const QString& file) {
    AppState& state = p_.model.state;
    // Set before the file is looked for, so even a missing file changes the folder the next dialog
    // starts from.
    state.filepath = folder_of(file);
    if (!QFileInfo::exists(file)) {
        p_.prompts.message(p_.window, pick(state.language, "File not found", "Datei nicht gefunden"));
        return false;
    }
    // A file that could not be read is not added to the recent list.
    if (!load_file(file)) return false;
    recent_.add(file);
    return true;
}

void LoadSaveCommands::show_recent_files_in(QMenu* menu) {
    const auto fill = [this, menu] {
        recent_.fill(menu, p_.model.state.language, [this](const QString& file) {
            p_.set_value_editor_caption();
            open_file(file);
        });
    };
    // Filled again as it opens, so that it shows the list and the language of now.
    QObject::connect(menu, &QMenu::aboutToShow, menu, fill);
    fill();
}

void LoadSaveCommands::cmd_loadClick(LoadSource source) {
    p_.set_value_editor_caption();
    if (source == LoadSource::load_button) {
        const QString file = p_.prompts.open_file(p_.window, load_dialog_folder(), image_open_filter);
        if (file.isEmpty()) return;
        open_file(file);
        return;
    }
    // The image came from the receiver, so there is no file size to remember.
    p_.model.state.loaded_file_size = 0;
    decode_and_show();
}

bool LoadSaveCommands::load_file(const QString& file) {
    Model& model = p_.model;
    const Language l = model.state.language;
    p_.prompts.busy(true);
    const auto error = read_image_file(model.rx, file_name_of(file));
    p_.prompts.busy(false);
    if (error) {
        p_.prompts.message(p_.window, text_of(error->in(l)));
        return false;
    }
    model.state.loaded_file_size = static_cast<std::uint64_t>(QFileInfo(file).size());
    // The new image replaces any recovered edits. If the flag stayed set, the next save would
    // delete the recovery file although its edits were not in what was saved.
    recovery_in_model_ = false;
    decode_and_show();
    // The warning only informs: the image stays loaded and the result is still true.
    if (const auto warning = unusual_size_warning(model.state.loaded_file_size))
        p_.prompts.message(p_.window, text_of(warning->in(l)));
    return true;
}

void LoadSaveCommands::decode_and_show() {
    Model& model = p_.model;
    const Language l = model.state.language;
    p_.prompts.busy(true);
    const DecodeReport report = decode_image(model.rx);
    model.state.limits = limits_from_image(model.rx.image);
    // A load, a read and a recovery all decode here: each starts a new history.
    p_.history.clear();
    p_.events.loaded();
    p_.prompts.busy(false);
    // Follows the decoding and the views' update, so the image just shown counts as unchanged.
    p_.unsaved_changes.mark_kept(model.rx, model.state.receiver_type);
    // Told after the window shows the image, so the user sees what was kept.
    if (!report.clean()) p_.prompts.message(p_.window, text_of(report.describe().in(l)));
}

void LoadSaveCommands::open_received_copy() {
    const AppState& state = p_.model.state;
    p_.set_value_editor_caption();
    const QString folder = file_name_text(received_folder(state.start_dir));
    // Creates the folder with its parents when needed, so the dialog has a place to open in before
    // anything was received.
    QDir().mkpath(folder);
    const QString file = p_.prompts.open_file(p_.window, folder, image_open_filter);
    if (file.isEmpty()) return;
    if (!QFileInfo::exists(file)) {
        p_.prompts.message(p_.window,
                           pick(state.language, "File not found", "Datei nicht gefunden"));
        return;
    }
    load_file(file);
}

void LoadSaveCommands::recover_last_session() {
    const AppState& state = p_.model.state;
    p_.set_value_editor_caption();
    const QString file = file_name_text(recovery_path(state.start_dir));
    if (!QFileInfo(file).isFile()) {
        p_.prompts.message(p_.window,
                           pick(state.language, "File not found", "Datei nicht gefunden"));
        return;
    }
    if (!load_file(file)) return;
    // Both steps must follow load_file, which marks the image as kept and clears
    // recovery_in_model_ on its way.
    p_.unsaved_changes.mark_unsaved();
    recovery_in_model_ = true;
}

bool LoadSaveCommands::cmd_saveClick() {
    Model& model = p_.model;
    AppState& state = model.state;
    const Language l = state.language;
    // Comes before the dialog, so an image that cannot be rebuilt is refused before the user has
    // to choose a name.
    if (const auto refusal = rebuild(model.rx, state.receiver_type)) {
        p_.prompts.message(p_.window, text_of(refusal->in(l)));
        return false;
    }
    const QString file =
        p_.prompts.save_file(p_.window, file_name_text(state.filepath), image_save_filter, "bin");
    if (file.isEmpty()) return false;
    // The folder is remembered even when the save is refused or declined further down.
    state.filepath = folder_of(file);
    // Asked before "File exist": a folder or a device is never replaced.
    const KeepBak keep_bak = state.keep_bak ? KeepBak::yes : KeepBak::no;
    if (const auto refusal = check_save_target(file_name_of(file), keep_bak)) {
        p_.prompts.message(p_.window, text_of(refusal->in(l)));
        return false;
    }
    if (!may_overwrite(p_.prompts, p_.window, file, l)) return false;
    p_.prompts.busy(true);
    const std::string target = file_name_of(file);
    const auto error = write_image_file(model.rx, target, keep_bak);
    p_.prompts.busy(false);
    if (error) {
        p_.prompts.message(p_.window, text_of(error->in(l)));
        return false;
    }
    // Reached only after a successful write. Each earlier return leaves the unsaved mark and the
    // recovery file as they were.
    p_.unsaved_changes.mark_kept(model.rx, state.receiver_type);
    // The recovered edits are in a file of the user's now.
    if (recovery_in_model_) {
        QFile::remove(file_name_text(recovery_path(state.start_dir)));
        recovery_in_model_ = false;
    }
    return true;
}

} // namespace sendolin
