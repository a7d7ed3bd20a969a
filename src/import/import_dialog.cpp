#include "import/import_dialog.h"

namespace sendolin {

Tform_import::Tform_import(Model& model, Prompts& prompts, std::function<void()> refresh_main_window,
                           QWidget* parent)
    : QDialog(parent), model_(model), prompts_(prompts),
      refresh_main_window_(std::move(refresh_main_window)) {
    setObjectName("Tform_import");
}

} // namespace sendolin
