#pragma once

#include "app/app_state.h"

#include <QDialog>

class QPushButton;
class QStackedWidget;

namespace sendolin {

/// The pages of the value editor, in the order of its page stack.
enum class ValuePage {
    satellite,
    general,
    analog_channel,
    transponder,
    digital_channel,
    configuration
};

/// The value editor: one modal dialog with six pages. Every value control
/// writes into the model at once; "Exit" only closes it.
class Tform_change : public QDialog {
    Q_OBJECT
  public:
    Tform_change(Model& model, QWidget* parent = nullptr);

    /// Shows the page, places "Exit" and sizes the form for it.
    void show_page(ValuePage page);
    ValuePage current_page() const { return page_; }
    /// The container of a page's group boxes.
    QWidget* page(ValuePage page) const;

    // The main window's selections preload the pages' controls through these.
    void satellite_selected();
    void general_loaded();
    void analog_channel_selected();
    void transponder_selected();
    void digital_channel_selected(bool hex);

    void cmd_exitClick();

    QStackedWidget* pages = nullptr;
    QPushButton* cmd_exit = nullptr;

  private:
    Model& model_;
    ValuePage page_ = ValuePage::satellite;
};

} // namespace sendolin
