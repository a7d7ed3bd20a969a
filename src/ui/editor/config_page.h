#pragma once

#include "editing/values/config_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <map>

namespace sendolin {

class ValuePageHost;
class ValueEdit;

/// The configuration page: the list colours, the receiver type and the
/// serial link's settings, changed in memory at once and written to the
/// settings file when the program ends.
class ConfigPage {
  public:
    ConfigPage(ValuePageHost& host, QWidget* container);

    /// The launcher: captions, and every control loaded from the settings.
    void opened();

    void lbl_con_scrClick(ConfigColour label);
    void cmb_receiverChange(int index);
    void number_changed(SerialNumber box, ValueEdit* edit);

    QComboBox* cmb_receiver = nullptr;
    QCheckBox* chk_flush = nullptr;
    QCheckBox* chk_toggle = nullptr;
    ValueEdit* txt_sleep = nullptr;
    ValueEdit* txt_inputtimeout = nullptr;
    ValueEdit* txt_poldel = nullptr;

  private:
    void show_colour(ConfigColour label);

    ValuePageHost& host_;
    std::map<ConfigColour, QLabel*> labels_;
    std::map<ConfigColour, QGroupBox*> boxes_;
};

} // namespace sendolin
