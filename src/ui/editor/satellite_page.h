#pragma once

#include "editing/values/satellite_values.h"

#include <QGroupBox>

#include <map>

namespace sendolin {

class ValuePageHost;
class ValueEdit;
class ValueField;

/// The satellite page: the current satellite's name and the values of its
/// analog and digital records, written into the records of the view.
class SatellitePage {
  public:
    SatellitePage(ValuePageHost& host, QWidget* container);

    /// The satellite list chose a satellite: every field shows its value.
    void satellite_selected();
    /// The launcher's variant rule and captions.
    void opened();

    void txt_asatnameKeyPress();
    /// A press on a click field (mouse down or click, as the field takes it).
    void field_pressed(SatelliteField field, const Click& click);

    ValueField* field(SatelliteField which) const { return fields_.at(which); }
    QGroupBox* box(SatelliteField which) const { return boxes_.at(which); }

    ValueEdit* txt_asatname = nullptr;
    QGroupBox* frm_satname = nullptr;
    QGroupBox* frm_satinput = nullptr;
    QGroupBox* frm_satposition = nullptr;
    QGroupBox* frm_satpolcontrol = nullptr;

  private:
    ValuePageHost& host_;
    std::map<SatelliteField, ValueField*> fields_;
    std::map<SatelliteField, QGroupBox*> boxes_;
};

} // namespace sendolin
