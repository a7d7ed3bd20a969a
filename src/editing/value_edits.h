#pragma once

// The value editor's controls by their names, as the edit session drives
// them (the session's click_control, type_into and choose_item, in
// value_edits.cpp): what kind a control is and which page and field it is.

#include "editing/values/analog_channel_values.h"
#include "editing/values/config_values.h"
#include "editing/values/digital_channel_values.h"
#include "editing/values/general_values.h"
#include "editing/values/input_rules.h"
#include "editing/values/satellite_values.h"
#include "editing/values/transponder_values.h"
#include "image/bytes.h"

#include <optional>
#include <string_view>

namespace sendolin::value_edits {

/// The kind of a control, told by the prefix of its name.
enum class ControlKind { click, edit, combo };

/// `lbl_` and `chk_` are click fields, `txt_` edit boxes, `cmb_` combo boxes.
std::optional<ControlKind> kind_of(std::string_view name);

/// The controls of the configuration page. The colour labels need the
/// colour chooser's answer, which a script has no way to give.
enum class ConfigControl { colour, receiver, flush, toggle, number };

struct NamedConfigControl {
    const char* name;
    ConfigControl control;
    SerialNumber number = SerialNumber::sleep;
};

/// The configuration page's control of that name, or null.
const NamedConfigControl* config_control_of(std::string_view name);

/// Where a control name leads: its page and its field there.
struct Located {
    std::optional<SatelliteField> satellite;
    std::optional<GeneralControl> general;
    const NamedConfigControl* config = nullptr;
    std::optional<AnalogField> analog;
    std::optional<TransponderField> transponder;
    std::optional<DigitalField> digital;
    ControlKind kind = ControlKind::click;
};

/// The control of that name; nothing when no page holds it.
std::optional<Located> locate(std::string_view name);

/// The text a box holds after a click selected it all and `typed` was typed:
/// the first key that passes replaces the selection; when none passes, the
/// box keeps what it showed.
Bytes after_typing(const Bytes& shown, KeyFilter filter, const Bytes& typed);

} // namespace sendolin::value_edits
