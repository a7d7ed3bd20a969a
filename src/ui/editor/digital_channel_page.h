#pragma once

#include "editing/values/digital_channel_values.h"

#include <QGroupBox>

#include <map>

namespace sendolin {

class ValuePageHost;
class ValueEdit;
class ValueField;

/// The digital channel page: the record of the selected row of the current
/// digital list, edited through the main window's session. Every edit but the transponder choice
/// ends with the number-display refresh, which shows the stored values again.
class DigitalChannelPage {
  public:
    DigitalChannelPage(ValuePageHost& host, QWidget* container);

    /// A digital channel was selected or the number display refreshed: the
    /// controls show the record's values, the numbers in hexadecimal with
    /// `hex`; the name box only with `with_name`.
    void channel_selected(bool hex, bool with_name);
    /// The launcher's captions.
    void opened();

    void txt_dchnameKeyPress();
    void txt_dchnameEnter();
    void number_KeyPress(DigitalField field);
    void flag_MouseDown(DigitalField field);
    void lbl_dtransponderMouseDown(const Click& click);

    QGroupBox* box(DigitalField which) const { return boxes_.at(which); }
    ValueEdit* edit(DigitalField which) const { return edits_.at(which); }
    ValueField* field(DigitalField which) const { return fields_.at(which); }

  private:
    /// The record the page shows, with its list and row; none without a selected row.
    struct Target {
        const Record* record = nullptr;
        bool radio = false;
        int row = -1;
    };
    Target target() const;
    void refresh();

    ValuePageHost& host_;
    bool hex_ = false;
    std::map<DigitalField, QGroupBox*> boxes_;
    std::map<DigitalField, ValueEdit*> edits_;
    std::map<DigitalField, ValueField*> fields_;
};

} // namespace sendolin
