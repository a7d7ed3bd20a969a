/*
 * Turns clicks, combo choices and typed numbers of the general settings page into bytes of the
 * image, and reads those bytes back as the text or item a control shows. Combos share one lookup
 * for their list and their byte, so choosing and showing an item use the same place. The
 * positioner limits exist twice, in the image and as a working pair the caller passes in: a click
 * compares with the working pair and then updates both. `limits_from_image` therefore has to fill
 * that pair before a limit is clicked or a position is entered.
 */
#include "editing/values/general_values.h"

#include "image/codecs.h"
#include "image/receiver_type.h"
#include "model/panel_texts.h"

#include <array>
#include <cstdio>

namespace sendolin {

namespace {

struct NamedControl {
    const char* name;
    GeneralControl control;
};

// The array size must match the rows: a missing row would leave a null name, which the lookup by
// name cannot compare.
constexpr std::array<NamedControl, 18> control_names{{
    {"lbl_limiteast", GeneralControl::limiteast},
    {"lbl_limitwest", GeneralControl::limitwest},
    {"lbl_loop", GeneralControl::loop},
    {"cmb_mainaudio", GeneralControl::mainaudio},
    {"cmb_2ndaudio", GeneralControl::secondaudio},
    {"lbl_lnbpower", GeneralControl::lnbpower},
    {"txt_position", GeneralControl::position},
    {"cmb_timezone", GeneralControl::timezone},
    {"cmb_timezone_adp", GeneralControl::timezone_adp},
    {"lbl_gmt", GeneralControl::gmt},
    {"lbl_summertime", GeneralControl::summertime},
    {"cmb_timeoffset", GeneralControl::timeoffset},
    {"cmb_menulanguage", GeneralControl::menulanguage},
    {"cmb_menulanguage_adp", GeneralControl::menulanguage_adp},
    {"cmb_banner", GeneralControl::banner},
    {"lbl_aspect", GeneralControl::aspect},
    {"lbl_tvmode", GeneralControl::tvmode},
    {"txt_pin", GeneralControl::pin},
}};

// `width` counts the bytes of the setting: in an image of 10 bytes, offset 9 holds a single byte
// but no 2-byte word.
bool in_image(const Bytes& image, std::size_t offset, std::size_t width = 1) {
    return offset + width <= image.size();
}

/// Inverts bit 0 of the setting's byte; returns whether the bit is then set.
std::optional<bool> toggle_setting(Bytes& image, std::size_t offset) {
    // No value means the byte lies outside the image. That differs from false, which reports a
    // toggle that was made and left the bit clear.
    if (!in_image(image, offset)) return std::nullopt;
    const unsigned value = byte_at(image, offset) ^ layout::setting_bit;
    set_byte(image, offset, value);
    return (value & layout::setting_bit) != 0;
}

FieldText toggle_text(Bytes& image, std::size_t offset, const char* set, const char* clear) {
    const auto on = toggle_setting(image, offset);
    // Asks whether the toggle took place; the new state of the bit is `*on`. Testing the state
    // here would drop the text for every switch to off.
    if (!on) return std::nullopt;
    return *on ? set : clear;
}

FieldText click_lnb_power(Bytes& image) {
    if (!toggle_setting(image, layout::lnb_power)) return std::nullopt;
    // The sense is inverted, zero being on, and the whole byte counts although the click flips one
    // bit. `general_field_text` judges the byte the same way, so a click and a reload show the
    // same text.
    return byte_at(image, layout::lnb_power) == 0 ? " on" : " off";
}

FieldText click_loop(Bytes& image) {
    if (!in_image(image, layout::loop_through)) return std::nullopt;
    static const char* const texts[] = {" off", " A", " B"};
    const unsigned byte = byte_at(image, layout::loop_through);
    const unsigned loop = byte & layout::loop_mask;
    // 3 means B as well; a click leaves it for off, as it leaves B.
    const unsigned next = loop >= 2 ? 0 : loop + 1;
    // Replaces the loop bits and keeps the others of the byte. Clicks run from off to A to B and
    // back to off.
    set_byte(image, layout::loop_through, (byte & ~layout::loop_mask) | next);
    return texts[next];
}

void store_limit(Bytes& image, std::size_t offset, long long value) {
    put_field(image, offset, word_str(value));
}

// Steps the east limit through the range from `lowest_limit` up to the working west limit, with
// "No limits" (5000) as one more stop between the two ends.
FieldText click_east_limit(Bytes& image, PositionerLimits& limits, const Click& click) {
    if (!in_image(image, layout::east_limit, 2)) return std::nullopt;
    const long long step = range_step(click);
    const long long west = limits.west;
    // Signed and wide, so a step back below zero becomes negative and is caught by the comparison
    // instead of wrapping to a huge number.
    long long v = get_word(image, layout::east_limit);
    if (steps_forward(click)) {
        v += step;
        // This test must come before the one against west. With west at 300, a step of 1 from 5000
        // gives 5001 and wraps to the lowest limit; in the other order 5001 would turn into 5000
        // again and the limit would never leave "No limits".
        if (v > layout::no_limit) v = layout::lowest_limit;
        if (v > west) v = layout::no_limit;
    } else {
        v -= step;
        // Brings a step back from "No limits" into the range: with west at 300, 5000 - 1 = 4999
        // becomes 300.
        if (v > west) v = west;
        if (v < layout::lowest_limit) v = layout::no_limit;
    }
    store_limit(image, layout::east_limit, v);
    // Read back from the image, so the working limit equals the stored word.
    limits.east = get_word(image, layout::east_limit);
    return limit_text(limits.east);
}

// Counterpart of the east limit: the range runs from the working east limit to 5000, which is
// itself "No limits", so it needs no separate stop.
FieldText click_west_limit(Bytes& image, PositionerLimits& limits, const Click& click) {
    if (!in_image(image, layout::west_limit, 2)) return std::nullopt;
    const long long step = range_step(click);
    const long long east = limits.east;
    long long v = get_word(image, layout::west_limit);
    if (steps_forward(click)) {
        v += step;
        // Past the top the limit starts again at east: with east at 100, a step of 1 from 5000
        // gives 100.
        if (v > layout::no_limit) v = east;
    } else {
        v -= step;
        // Below east it wraps to the top: with east at 100, a step of 1 back from 100 gives 99,
        // which becomes 5000.
        if (v < east) v = layout::no_limit;
    }
    store_limit(image, layout::west_limit, v);
    limits.west = get_word(image, layout::west_limit);
    return limit_text(limits.west);
}

// `items` is a view that owns nothing, so the list behind it has to outlive this value.
struct ComboSetting {
    std::span<const char* const> items;
    std::size_t offset;
};

// The two time zone combos write the same byte, and so do the two menu language combos, but with
// different lists. A stored index therefore means something only together with the list of the
// combo that is shown. The two audio combos are the opposite case: one list, two bytes.
std::optional<ComboSetting> combo_setting(GeneralControl control) {
    switch (control) {
    case GeneralControl::timezone:
        return ComboSetting{cities_ci, layout::time_zone};
    case GeneralControl::timezone_adp:
        return ComboSetting{cities_ad, layout::time_zone};
    case GeneralControl::menulanguage:
        return ComboSetting{menu_languages_ci, layout::menu_language};
    case GeneralControl::menulanguage_adp:
        return ComboSetting{menu_languages_ad, layout::menu_language};
    case GeneralControl::mainaudio:
        return ComboSetting{audio_languages, layout::main_audio_language};
    case GeneralControl::secondaudio:
        return ComboSetting{audio_languages, layout::second_audio_language};
    case GeneralControl::timeoffset:
        return ComboSetting{time_offsets, layout::time_offset};
    case GeneralControl::banner:
        return ComboSetting{banner_times, layout::banner_time};
    default:
        return std::nullopt;
    }
}

} // namespace

PositionerLimits limits_from_image(const Bytes& image) {
    return {get_word(image, layout::east_limit), get_word(image, layout::west_limit)};
}

bool digital_only_settings(bool ci_flag, int receiver_type) {
    return !has_positioner(ci_flag, receiver_type);
}

std::optional<GeneralControl> general_control_of(std::string_view name) {
    for (const NamedControl& c : control_names)
        if (name == c.name) return c.control;
    return std::nullopt;
}

std::string general_control_name(GeneralControl control) {
    for (const NamedControl& c : control_names)
        if (control == c.control) return c.name;
    return {};
}

// Of the two time zone combos exactly one is shown, and likewise of the two menu language combos,
// which keeps the bytes they share under a single control. Controls without a case belong to both
// layouts.
bool general_control_shown(GeneralControl control, bool ci_flag, int receiver_type) {
    const bool v = digital_only_settings(ci_flag, receiver_type);
    switch (control) {
    case GeneralControl::limiteast:
    case GeneralControl::limitwest:
    case GeneralControl::loop:
    case GeneralControl::position:
    case GeneralControl::timezone_adp:
    case GeneralControl::menulanguage_adp:
        return !v;
    case GeneralControl::mainaudio:
    case GeneralControl::secondaudio:
    case GeneralControl::timezone:
    case GeneralControl::menulanguage:
    case GeneralControl::tvmode:
        return v;
    default:
        return true;
    }
}

FieldText click_general_field(GeneralControl control, Bytes& image, PositionerLimits& limits,
                              const Click& click) {
    switch (control) {
    // The limits are handled before the `toggles` test because they also accept the clicks that
    // step backward, which that test would discard.
    case GeneralControl::limiteast:
        return click_east_limit(image, limits, click);
    case GeneralControl::limitwest:
        return click_west_limit(image, limits, click);
    default:
        break;
    }
    if (!toggles(click)) return std::nullopt;
    switch (control) {
    case GeneralControl::loop:
        return click_loop(image);
    case GeneralControl::gmt:
        return toggle_text(image, layout::gmt, "on", "off");
    case GeneralControl::summertime:
        return toggle_text(image, layout::summer_time, "on", "off");
    case GeneralControl::aspect:
        return toggle_text(image, layout::aspect, "16:9", "4:3");
    case GeneralControl::tvmode:
        return toggle_text(image, layout::tv_standard, "SECAM", "PAL");
    case GeneralControl::lnbpower:
        return click_lnb_power(image);
    default:
        return std::nullopt;
    }
}

std::span<const char* const> general_combo_items(GeneralControl control) {
    const auto setting = combo_setting(control);
    return setting ? setting->items : std::span<const char* const>{};
}

bool choose_general_item(GeneralControl control, Bytes& image, int index) {
    const auto setting = combo_setting(control);
    // The order matters: `setting` has to be known to hold a value before the later conditions
    // look into it.
    if (!setting || index < 0 || static_cast<std::size_t>(index) >= setting->items.size() ||
        !in_image(image, setting->offset))
        return false;
    set_byte(image, setting->offset, static_cast<unsigned>(index));
    return true;
}

std::string general_field_text(GeneralControl control, const Bytes& image, Language language) {
    // A byte outside the image counts as a clear bit, so the field then reads "off", "4:3" or
    // "Pal".
    auto bit = [&](std::size_t offset) {
        return in_image(image, offset) && (byte_at(image, offset) & layout::setting_bit) != 0;
    };
    // Separate from `limit_text`, which the clicks use and which knows the English wording only.
    auto loaded_limit = [&](std::size_t offset) {
        const unsigned limit = get_word(image, offset);
        if (limit == layout::no_limit)
            return std::string(pick(language, "No limits", "keine Limits"));
        return std::to_string(limit);
    };
    switch (control) {
    case GeneralControl::limiteast:
        return loaded_limit(layout::east_limit);
    case GeneralControl::limitwest:
        return loaded_limit(layout::west_limit);
    case GeneralControl::position:
        return std::to_string(get_word(image, layout::positioner_position));
    case GeneralControl::loop: {
        const unsigned loop =
            in_image(image, layout::loop_through) ? byte_at(image, layout::loop_through) : 0;
        // The mask drops the other bits of the byte, which `click_loop` preserves and which would
        // otherwise give a wrong index.
        return std::string(" ") + loop_text(loop & layout::loop_mask);
    }
    case GeneralControl::lnbpower:
        return in_image(image, layout::lnb_power) && byte_at(image, layout::lnb_power) != 0 ? " off"
                                                                                            : " on";
    case GeneralControl::gmt:
        return bit(layout::gmt) ? "on" : "off";
    case GeneralControl::summertime:
        return bit(layout::summer_time) ? "on" : "off";
    case GeneralControl::aspect:
        return bit(layout::aspect) ? "16:9" : "4:3";
    case GeneralControl::tvmode:
        return bit(layout::tv_standard) ? "Secam" : "Pal";
    case GeneralControl::pin:
        return pin_text(static_cast<long long>(get_word(image, layout::pin)));
    default:
        return {};
    }
}

int general_item_of(GeneralControl control, const Bytes& image) {
    const auto setting = combo_setting(control);
    if (!setting || !in_image(image, setting->offset)) return -1;
    const unsigned index = byte_at(image, setting->offset);
    // The byte comes from the image and can exceed the list: with 5 items, 4 is the last one
    // selected and 5 gives -1.
    return index < setting->items.size() ? static_cast<int>(index) : -1;
}

std::string limit_text(unsigned limit) {
    return limit == layout::no_limit ? "No limits" : std::to_string(limit);
}

// Checks against the working limits rather than the words in the image, so a limit just clicked
// applies at once.
EntryResult enter_position(Bytes& image, const PositionerLimits& limits, const std::string& text) {
    const auto n = parse_integer(text);
    if (!n) return {std::nullopt, invalid_integer_message(text)};
    // Both ends are allowed. With limits of 100 and 300, "300" is stored, while "301" returns
    // neither a text nor a message.
    if (*n < limits.east || *n > limits.west || !in_image(image, layout::positioner_position, 2))
        return {};
    put_field(image, layout::positioner_position, word_str(*n));
    return {std::to_string(*n), std::nullopt};
}

EntryResult enter_pin(Bytes& image, const std::string& text) {
    const auto n = parse_integer(text);
    if (!n) return {std::nullopt, invalid_integer_message(text)};
    // Checked before the write because the PIN takes two bytes; an image without room for both
    // stays unchanged and no message is given.
    if (!in_image(image, layout::pin, 2)) return {};
    put_field(image, layout::pin, word_str(*n));
    return {pin_text(*n), std::nullopt};
}

} // namespace sendolin
