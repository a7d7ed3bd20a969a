#pragma once

#include "ui/main/recent_files.h"

#include <functional>

class QMenu;
class QPushButton;
class QString;
class QWidget;

namespace sendolin {

struct Model;
class ModelEvents;
class Prompts;
class UnsavedChanges;
class WindowHistory;

/// Which button asked for the load: "load" runs the file step first, "read"
/// decodes the image just received from the receiver.
enum class LoadSource { load_button, read_button };

/// What the load and save commands work with: the model and the window's
/// collaborators, and the two buttons they own.
struct LoadSaveParts {
    Model& model;
    Prompts& prompts;
    /// The parent of the file dialogs and messages.
    QWidget* window;
    WindowHistory& history;
    UnsavedChanges& unsaved_changes;
    /// `loaded` after every decoding; the views show the image from it.
    ModelEvents& events;
    QPushButton* cmd_load;
    QPushButton* cmd_save;
    /// The value editor's caption follows the language at every file command.
    std::function<void()> set_value_editor_caption;
    /// The folder of the examples, offered while the user's own holds no image.
    QString examples_dir;
};

/// The "load" and "save" commands of the main window, and File → "open
/// received copy..." and "recover last session".
class LoadSaveCommands {
  public:
    explicit LoadSaveCommands(LoadSaveParts parts);

    void cmd_loadClick(LoadSource source);
    /// What "load" does once a file is chosen: for the file named on the
    /// command line, a file dropped on the window and File → "recent files".
    /// False when the file was not read.
    bool open_file(const QString& file);
    /// File → "recent files": `menu` lists the images loaded last.
    void show_recent_files_in(QMenu* menu);
    const RecentFiles& recent_files() const { return recent_; }
    /// File → "open received copy...": a file dialog in the received folder,
    /// then the file loads as "load" loads it; the image folder stays.
    void open_received_copy();
    /// File → "recover last session": loads the recovery file; its edits
    /// count as unsaved until a save.
    void recover_last_session();
    /// Rebuilds the image, then writes it to the file the user chooses.
    /// Returns true when a file was written.
    bool cmd_saveClick();

  private:
    /// The file step after the dialog, then the decoding. False when the
    /// file was not read.
    bool load_file(const QString& file);
    /// Decodes the image, starts a new history and tells the views.
    void decode_and_show();

    /// The folder the load dialog opens in: the image folder, except that
    /// the examples are offered while the user's own folder holds no image.
    QString load_dialog_folder() const;

    LoadSaveParts p_;
    RecentFiles recent_;
    /// True while the model holds the recovered edits, until they are saved.
    bool recovery_in_model_ = false;
};

} // namespace sendolin
