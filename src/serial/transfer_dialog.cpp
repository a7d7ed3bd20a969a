#include "serial/transfer_dialog.h"

namespace sendolin {

TForm3::TForm3(Model& model, Prompts& prompts, QWidget* parent)
    : QDialog(parent), model_(model), prompts_(prompts) {
    setObjectName("TForm3");
}

TransferFlows::TransferFlows(Model& model, Prompts& prompts, TForm3& dialog, QWidget* main_window,
                             std::function<void()> after_read)
    : model_(model), prompts_(prompts), dialog_(dialog), main_window_(main_window),
      after_read_(std::move(after_read)) {}

void TransferFlows::cmd_readClick(bool) {}
void TransferFlows::cmd_writeClick(bool) {}

} // namespace sendolin
