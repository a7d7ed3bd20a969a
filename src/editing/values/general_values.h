#pragma once

#include "editing/values/input_rules.h"
#include "image/bytes.h"
#include "image/layout.h"
#include "image/message.h"
#include "model/app_state.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sendolin {

/// The working limits as loading takes them from the image.
PositionerLimits limits_from_image(const Bytes& image);

/// True for a digital receiver without positioner (a CI image and a receiver
/// type other than 3): the page shows the audio languages and the TV
/// standard instead of the limits, the position and the loop.
bool digital_only_settings(bool ci_flag, int receiver_type);

/// The value controls of the general settings page.
enum class GeneralControl {
    limiteast,
    limitwest,
    loop,
    mainaudio,
    secondaudio,
    lnbpower,
    position,
    timezone,
    timezone_adp,
    gmt,
    summertime,
    timeoffset,
    menulanguage,
    menulanguage_adp,
    banner,
    aspect,
    tvmode,
    pin,
};
/// The control of that name (`lbl_limiteast`, `cmb_2ndaudio`, `txt_pin`, ...).
std::optional<GeneralControl> general_control_of(std::string_view name);
/// The control name of a control.
std::string general_control_name(GeneralControl control);
/// Whether the page shows the control in the layout of the variant.
bool general_control_shown(GeneralControl control, bool ci_flag, int receiver_type);

/// A press on one of the click fields (the limits, the loop and the five
/// toggles): writes its setting into `image` and, for a limit, the working
/// limit. The toggles and the loop react to the left button only; a control
/// that is no click field is ignored.
FieldText click_general_field(GeneralControl control, Bytes& image, PositionerLimits& limits,
                              const Click& click);

/// The item list of a combo; empty for a control that is no combo.
std::span<const char* const> general_combo_items(GeneralControl control);
/// Stores item `index` of the combo as its setting's index. An index that
/// selects no item (-1 when text was typed into the combo) changes nothing;
/// returns whether the setting was written.
bool choose_general_item(GeneralControl control, Bytes& image, int index);

/// What a click field or an edit box shows when an image is loaded (the load
/// has texts of its own: "Pal" and "Secam", and "keine Limits" in German);
/// empty for the combos.
std::string general_field_text(GeneralControl control, const Bytes& image, Language language);
/// The item a combo shows when an image is loaded: the stored index, or -1
/// (no item) when the byte holds none of the list's indexes.
int general_item_of(GeneralControl control, const Bytes& image);

/// "No limits" for 5000, otherwise the decimal number.
std::string limit_text(unsigned limit);
/// Commits the position box: stored only inside the working limits
/// (east <= N <= west); outside them nothing happens and the box keeps the
/// typed text.
EntryResult enter_position(Bytes& image, const PositionerLimits& limits, const std::string& text);
/// Commits the PIN box: the number is stored clamped to 0..65535 and the box
/// shows it as `pin_text`.
EntryResult enter_pin(Bytes& image, const std::string& text);

} // namespace sendolin
