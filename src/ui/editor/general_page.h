#pragma once

#include "editing/values/general_values.h"

#include <QComboBox>
#include <QGroupBox>

#include <map>

namespace sendolin {

class ValuePageHost;
class ValueEdit;
class ValueField;

/// The general settings page: the receiver's settings, written straight
/// into the image, and the working positioner limits.
class GeneralPage {
  public:
    GeneralPage(ValuePageHost& host, QWidget* container);

    /// An image was loaded or read: every control shows its setting.
    void loaded();
    /// The launcher's layout for the variant and the captions.
    void opened();

    void field_pressed(GeneralControl control, const Click& click);
    void combo_changed(GeneralControl control, int index);
    void txt_positionCommit();
    void txt_pinKeyPress();

    QGroupBox* box(GeneralControl control) const { return boxes_.at(control); }
    ValueField* field(GeneralControl control) const { return fields_.at(control); }
    QComboBox* combo(GeneralControl control) const { return combos_.at(control); }

    ValueEdit* txt_position = nullptr;
    ValueEdit* txt_pin = nullptr;

  private:
    void commit(GeneralControl box, ValueEdit& edit);

    ValuePageHost& host_;
    std::map<GeneralControl, QGroupBox*> boxes_;
    std::map<GeneralControl, ValueField*> fields_;
    std::map<GeneralControl, QComboBox*> combos_;
};

} // namespace sendolin
