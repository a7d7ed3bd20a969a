#pragma once

#include "app/app_state.h"
#include "app/prompts.h"

#include <QDialog>

#include <functional>

namespace sendolin {

/// The serial transfer dialog: the COM buttons, progress and cancel.
class TForm3 : public QDialog {
    Q_OBJECT
  public:
    TForm3(Model& model, Prompts& prompts, QWidget* parent = nullptr);

  private:
    Model& model_;
    Prompts& prompts_;
};

/// The four transfer flows of the main window. `after_read` runs the
/// decoding and window update of the load command for an image received
/// from the receiver ("read").
class TransferFlows {
  public:
    TransferFlows(Model& model, Prompts& prompts, TForm3& dialog, QWidget* main_window,
                  std::function<void()> after_read);

    /// "read" (backup = false) and "backup" (backup = true).
    void cmd_readClick(bool backup);
    /// "write" (restore = false) and "restore" (restore = true).
    void cmd_writeClick(bool restore);

  private:
    Model& model_;
    Prompts& prompts_;
    TForm3& dialog_;
    QWidget* main_window_;
    std::function<void()> after_read_;
};

} // namespace sendolin
