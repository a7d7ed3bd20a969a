#pragma once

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
    /// Rebuilds the image, then writes it to the file the user chooses.
    /// Returns true when a file was written.
    bool cmd_saveClick();

    /// The window after a decoding: views, panels, enabled controls.
    void window_update();

  private:
    TForm1& w_;
};

} // namespace sendolin
