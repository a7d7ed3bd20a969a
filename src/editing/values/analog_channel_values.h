#pragma once

#include "editing/values/input_rules.h"
#include "image/bytes.h"
#include "image/record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sendolin {

/// The value controls of the analog channel page.
enum class AnalogField {
    name,
    frequency,
    polarity,
    band,
    video_bandwidth,
    video_level,
    decoder,
    lt_level,
    audio_mode,
    audio_preset,
    audio_left,
    audio_bandwidth,
    deemphasis,
    fav,
    lock,
    audio_right,
};
/// The field of that control name (`txt_achname`, `lbl_achlt`, `cmb_audio_def`, ...).
std::optional<AnalogField> analog_field_of(std::string_view name);

/// What a field shows when the channel is selected, as the panel words it
/// (the lock reads " locked" there, with a blank). Empty for the three combos.
std::string analog_field_text(std::string_view record, AnalogField field, char decimal_separator);

/// A press on one of the click fields: the two-state fields toggle on every
/// button, the stepped ones step forward on the left button and backward on
/// the others. Writes only the field's bits; returns the text of the new
/// value (the lock on reads "locked", without the blank of the selection).
/// Ignored for a field that is no click field.
FieldText click_analog_field(AnalogField field, Record& record, const Click& click);

/// Stores the name typed into the name box: its first 7 characters, padded
/// with NUL. Returns the name as the list row shows it (up to its first NUL).
Bytes enter_analog_name(Record& record, const Bytes& text);

/// Commits the frequency box: N MHz stored as N x 4 quarter-MHz units,
/// clamped to the field; the box then shows what was stored in MHz.
EntryResult enter_analog_frequency(Record& record, const std::string& text, char decimal_separator);

/// The 401 items of the subcarrier combos: "5,00" .. "9,00", with a comma in
/// both languages. Item i is subcarrier index i.
constexpr std::size_t subcarrier_items_count = 401;
const std::array<const char*, subcarrier_items_count>& subcarrier_items();
/// The item a subcarrier combo selects for the record: bits 0-8 of the word,
/// or -1 when they hold no item (401 .. 511).
int subcarrier_item_of(std::string_view record, bool right);
/// Stores item `index` of the left or right combo in bits 0-8 of its word.
/// An index that selects no item changes nothing; returns whether it wrote.
bool choose_subcarrier(Record& record, bool right, int index);
/// A subcarrier index as the preset writes it into a combo's edit text:
/// (500 + index) / 100 with two decimals.
std::string subcarrier_text(unsigned index, char decimal_separator);

/// One row of the audio presets.
struct AudioPreset {
    const char* text;
    unsigned left;
    unsigned right;
    bool mono;
    unsigned deemphasis;
    unsigned bandwidth;
};
constexpr std::size_t audio_presets_count = 15;
const std::array<AudioPreset, audio_presets_count>& audio_presets();

/// What the page shows after a preset was applied.
struct PresetTexts {
    std::string deemphasis;
    std::string audio_mode;
    std::string audio_bandwidth;
    std::string left;
    std::string right;
};
/// Applies preset `index`: de-emphasis, audio mode, audio bandwidth, left
/// and right subcarrier, in that order. An index that selects no preset
/// changes nothing.
std::optional<PresetTexts> apply_audio_preset(Record& record, int index, char decimal_separator);

} // namespace sendolin
