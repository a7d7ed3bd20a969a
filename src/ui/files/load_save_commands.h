#pragma once

#include "ui/main/recent_files.h"

class QMenu;
class QString;

namespace sendolin {

class TForm1;

/// Which button asked for the load: "load" runs the file step first, "read"
/// decodes the image just received from the receiver.
enum class LoadSource { load_button, read_button };

/// The "load" and "save" commands of the main window.
class LoadSaveCommands {
  public:
    explicit LoadSaveCommands(TForm1& window);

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

    /// The window after a decoding: views, panels, enabled controls.
    void window_update();

  private:
    /// The file step after the dialog, then the decoding and window update.
    /// False when the file was not read.
    bool load_file(const QString& file);
    void decode_and_show();

    /// The folder the load dialog opens in: the image folder, except that
    /// the examples are offered while the user's own folder holds no image.
    QString load_dialog_folder() const;

    TForm1& w_;
    RecentFiles recent_;
};

} // namespace sendolin
