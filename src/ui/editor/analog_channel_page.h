#pragma once

#include "editing/values/analog_channel_values.h"

#include <QComboBox>
#include <QGroupBox>

#include <map>

namespace sendolin {

class ValuePageHost;
class ValueEdit;
class ValueField;

/// The analog channel page: the record of the selected row of the current
/// analog list, which each control edits through the main window's session.
class AnalogChannelPage {
  public:
    AnalogChannelPage(ValuePageHost& host, QWidget* container);

    /// An analog channel was selected: every control shows its value.
    void channel_selected();
    /// The launcher's captions.
    void opened();
    /// Runs every time the dialog becomes active: the presets, none chosen.
    void FormActivate();

    void txt_achnameKeyPress();
    void txt_afreqCommit();
    void field_pressed(AnalogField field, const Click& click);
    void cmb_audio_subcarrierChange(bool right, int index);
    void cmb_audio_defChange(int index);

    QGroupBox* box(AnalogField which) const { return boxes_.at(which); }
    ValueField* field(AnalogField which) const { return fields_.at(which); }

    ValueEdit* txt_achname = nullptr;
    ValueEdit* txt_afreq = nullptr;
    QComboBox* cmb_audio_def = nullptr;
    QComboBox* cmb_audio_left = nullptr;
    QComboBox* cmb_audio_right = nullptr;

  private:
    /// The record the page shows, or none when the list has no selected row.
    const Record* record() const;
    char decimal_separator() const;

    ValuePageHost& host_;
    std::map<AnalogField, QGroupBox*> boxes_;
    std::map<AnalogField, ValueField*> fields_;
};

} // namespace sendolin
