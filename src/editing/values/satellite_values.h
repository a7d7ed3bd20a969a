#pragma once

#include "editing/values/general_values.h"
#include "editing/values/input_rules.h"
#include "image/edit_tables.h"
#include "model/app_state.h"
#include "model/panel_texts.h"

#include <optional>
#include <string_view>

namespace sendolin {

/// What the satellite page's rules depend on besides the records.
struct SatelliteContext {
    SatView view = SatView::all;
    bool ci_flag = false;
    int receiver_type = 0;
    char decimal_separator = '.';
};

/// The value fields of the satellite page.
enum class SatelliteField {
    name,
    longitude,
    position,
    input,
    skew_hor,
    skew_vert,
    lof_low,
    lof_high,
    diseqc,
    v12,
    khz22,
    freqband,
    polcontrol,
};
/// The field of that control name (`txt_asatname`, `lbl_longitude`, ...).
std::optional<SatelliteField> satellite_field_of(std::string_view name);
/// The control name of a field.
std::string satellite_control_name(SatelliteField field);
/// The panel line a field's page text stands for; the name and the input
/// have none of their own.
std::optional<SatProperty> satellite_property_of(SatelliteField field);
/// The position field is on the page only for a positioner (AD image, or
/// receiver type 3); every other field always is.
bool satellite_field_shown(SatelliteField field, bool ci_flag, int receiver_type);
/// The analog input cannot be edited in the digital view of an AD image.
bool satellite_input_enabled(bool ci_flag, SatView view);

/// The records a click on the field writes: the analog record `a_satinfo`
/// and the digital record `a_satinfo2`. The name is in neither.
struct SatelliteTargets {
    bool analog = false;
    bool digital = false;
    bool operator==(const SatelliteTargets&) const = default;
};
SatelliteTargets satellite_targets(SatelliteField field, SatView view, bool ci_flag);
/// Whether the field's current value is read from the digital record.
bool satellite_reads_digital(SatelliteField field, SatView view, bool ci_flag);

/// What the field shows when the satellite is selected: the value of the
/// side the view reads, "different A/D!" where the all view finds the analog
/// and digital records unequal, the name (UTF-8) for the name box.
std::string satellite_field_text(const Receiver& rx, int slot, SatelliteField field,
                                 const PanelContext& ctx);
/// The frequency band and polarisation control as the page writes them after
/// a click: the AD texts have no blank before the unit V, unlike the panel's.
std::string band_page_text(unsigned code);
std::string pol_control_page_text(unsigned code, bool ci);

/// Stores the name typed into the name box: its first 15 characters, so that
/// a saved name always ends with a NUL. Returns the name stored.
Bytes enter_satellite_name(EditTables& t, int slot, const Bytes& text);

/// A press on one of the satellite page's click fields for satellite `slot`:
/// steps or toggles the field's value, writes the records of the view and
/// returns the field's text. Ignored (nothing written) for a slot out of
/// range, a field the page does not show, and a button other than the left
/// one on the toggles (input, 12 V, 22 kHz). `limits` bound the position.
FieldText click_satellite_field(SatelliteField field, EditTables& t, int slot,
                                const SatelliteContext& ctx, const PositionerLimits& limits,
                                const Click& click);

} // namespace sendolin
