#include "ui/files/load_save_commands.h"

#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "settings/session_recovery.h"
#include "ui/main/window_history.h"
#include "editing/values/general_values.h"
#include "ui/editor/value_editor.h"
#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "image/size_warning.h"
#include "serial/received_copies.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/record_list.h"
#include "ui/lists/satellite_views.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

namespace sendolin {

namespace {

std::string folder_of(const QString& file) {
    return file_name_of(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

} // namespace

LoadSaveCommands::LoadSaveCommands(TForm1& window) : w_(window) {}

void LoadSaveCommands::cmd_loadClick(LoadSource source) {
    Model& model = w_.model;
    AppState& state = model.state;
    w_.set_value_editor_caption();
    const Language l = state.language;

    if (source == LoadSource::load_button) {
        const QString file = w_.prompts.open_file(&w_, file_name_text(state.filepath), image_open_filter);
        if (file.isEmpty()) return;
        state.filepath = folder_of(file);
        if (!QFileInfo::exists(file)) {
            w_.prompts.message(&w_, pick(l, "File not found", "Datei nicht gefunden"));
            return;
        }
        load_file(file);
        return;
    }
    state.loaded_file_size = 0;
    decode_and_show();
}

bool LoadSaveCommands::load_file(const QString& file) {
    Model& model = w_.model;
    const Language l = model.state.language;
    w_.prompts.busy(true);
    const auto error = read_image_file(model.rx, file_name_of(file));
    w_.prompts.busy(false);
    if (error) {
        w_.prompts.message(&w_, text_of(error->in(l)));
        return false;
    }
    model.state.loaded_file_size = static_cast<std::uint64_t>(QFileInfo(file).size());
    w_.recovery_in_model = false;
    decode_and_show();
    if (const auto warning = unusual_size_warning(model.state.loaded_file_size))
        w_.prompts.message(&w_, text_of(warning->in(l)));
    return true;
}

void LoadSaveCommands::decode_and_show() {
    Model& model = w_.model;
    const Language l = model.state.language;
    w_.prompts.busy(true);
    const DecodeReport report = decode_image(model.rx);
    model.state.limits = limits_from_image(model.rx.image);
    // A load, a read and a recovery all decode here: each starts a new history.
    w_.history->clear();
    window_update();
    w_.prompts.busy(false);
    w_.unsaved_changes.mark_kept(model.rx, model.state.receiver_type);
    // Told after the window shows the image, so the user sees what was kept.
    if (!report.clean()) w_.prompts.message(&w_, text_of(report.describe().in(l)));
}

void LoadSaveCommands::open_received_copy() {
    const AppState& state = w_.model.state;
    w_.set_value_editor_caption();
    const QString folder = file_name_text(received_folder(state.start_dir));
    QDir().mkpath(folder);
    const QString file = w_.prompts.open_file(&w_, folder, image_open_filter);
    if (file.isEmpty()) return;
    if (!QFileInfo::exists(file)) {
        w_.prompts.message(&w_, pick(state.language, "File not found", "Datei nicht gefunden"));
        return;
    }
    load_file(file);
}

void LoadSaveCommands::recover_last_session() {
    const AppState& state = w_.model.state;
    w_.set_value_editor_caption();
    const QString file = file_name_text(recovery_path(state.start_dir));
    if (!QFileInfo(file).isFile()) {
        w_.prompts.message(&w_, pick(state.language, "File not found", "Datei nicht gefunden"));
        return;
    }
    if (!load_file(file)) return;
    w_.unsaved_changes.mark_unsaved();
    w_.recovery_in_model = true;
}

void LoadSaveCommands::window_update() {
    TForm1& w = w_;
    const Receiver& rx = w.model.rx;
    const bool ci = rx.ci_flag;
    w.views->leave_enlarged_layout();
    w.cmd_analogsat->setVisible(!ci);
    w.lists->show_general_panel();
    if (w.form_change) w.form_change->general_loaded();

    for (QWidget* widget : std::initializer_list<QWidget*>{
             w.cmd_allsat, w.cmd_analogsat, w.cmd_digitalsat, w.cmd_save, w.cmd_write,
             w.txt_satdata, w.txt_general, w.lst_asat})
        widget->setEnabled(true);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{w.lst_ach, w.frm_ach, w.frm_achr, w.frm_ach_data})
        widget->setVisible(false);
    // Each view fills the list, selects the first satellite and shows it.
    if (ci) {
        w.views->cmd_digitalsatClick();
    } else {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{w.frm_dtr, w.frm_dtr_data, w.frm_dch_data,
                                             w.frm_dch_tv, w.frm_dch_radio, w.cmd_dec, w.cmd_hex})
            widget->setVisible(false);
        w.views->show_loaded_list();
    }
}

bool LoadSaveCommands::cmd_saveClick() {
    Model& model = w_.model;
    AppState& state = model.state;
    const Language l = state.language;
    if (const auto refusal = rebuild(model.rx, state.receiver_type)) {
        w_.prompts.message(&w_, text_of(refusal->in(l)));
        return false;
    }
    const QString file =
        w_.prompts.save_file(&w_, file_name_text(state.filepath), image_save_filter, "bin");
    if (file.isEmpty()) return false;
    state.filepath = folder_of(file);
    // Asked before "File exist": a folder or a device is never replaced.
    const KeepBak keep_bak = state.keep_bak ? KeepBak::yes : KeepBak::no;
    if (const auto refusal = check_save_target(file_name_of(file), keep_bak)) {
        w_.prompts.message(&w_, text_of(refusal->in(l)));
        return false;
    }
    if (!may_overwrite(w_.prompts, &w_, file, l)) return false;
    w_.prompts.busy(true);
    const std::string target = file_name_of(file);
    const auto error = write_image_file(model.rx, target, keep_bak);
    w_.prompts.busy(false);
    if (error) {
        w_.prompts.message(&w_, text_of(error->in(l)));
        return false;
    }
    w_.unsaved_changes.mark_kept(model.rx, state.receiver_type);
    // The recovered edits are in a file of the user's now.
    if (w_.recovery_in_model) {
        QFile::remove(file_name_text(recovery_path(state.start_dir)));
        w_.recovery_in_model = false;
    }
    return true;
}

} // namespace sendolin
