#pragma once

#include "app/app_state.h"
#include "app/prompts.h"

#include <QDialog>

#include <functional>

namespace sendolin {

/// The non-modal import dialog. `refresh_main_window` runs the main
/// window's satellite selection after channels were inserted.
class Tform_import : public QDialog {
    Q_OBJECT
public:
    Tform_import(Model& model, Prompts& prompts, std::function<void()> refresh_main_window,
                 QWidget* parent = nullptr);

private:
    Model& model_;
    Prompts& prompts_;
    std::function<void()> refresh_main_window_;
};

} // namespace sendolin
