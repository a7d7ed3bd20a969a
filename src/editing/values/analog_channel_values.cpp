/*
 * Turns the packed bytes of an analog channel record into the texts a value page shows, and turns
 * clicks, typed entries and list choices back into bits of the record. The record is the only
 * state: a change reads the old bits, works out a code, writes it under a mask so that
 * neighbouring settings in the same byte survive, and returns the text to show. Control names are
 * resolved to a field first, and that field then selects the case for reading or clicking. The
 * constant tables are indexed by the stored codes, so their order is part of the record format.
 */
#include "editing/values/analog_channel_values.h"

#include "image/codecs.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

#include <cstdio>

namespace sendolin {

namespace {

namespace C = analog_channel;

// Bits of `video_flags`.
constexpr unsigned horizontal_bit = 0x40;
constexpr unsigned ku_band_bit = 0x20;
constexpr unsigned wide_video_bit = 0x10;
constexpr unsigned deemphasis_mask = 0x0C;
constexpr unsigned deemphasis_shift = 2;
// The masks of `video_flags` must not overlap, since each setting is written alone. Together they
// cover 0x7F; the bit 0x80 belongs to none of them and is carried through every write here.
constexpr unsigned video_level_mask = 0x03;
// Bits of `decoder`.
constexpr unsigned decoder_mode_mask = 0xE0;
constexpr unsigned decoder_mode_shift = 5;
constexpr unsigned lt_level_mask = 0x1F;
// Bits of `audio_flags`.
constexpr unsigned locked_bit = 0x20;
constexpr unsigned fav_bit = 0x10;
constexpr unsigned mono_bit = 0x08;
// The masks of `audio_flags` cover 0x3F, so the top two bits stay as they were found.
constexpr unsigned audio_bandwidth_mask = 0x07;

constexpr unsigned video_level_highest = 3;
constexpr unsigned lt_level_highest = 31;
constexpr unsigned deemphasis_highest = 3;
// Three bits can hold 0..7, but only 0..4 have a text in the `decoders` and `bandwidths` tables; a
// text added there needs this limit raised too.
constexpr int named_code_highest = 4; // decoder mode and audio bandwidth
// The frequency word counts quarters of a MHz, so an entry of 1000 is handed on as 4000.
constexpr long long quarters_per_mhz = 4;

struct NamedField {
    const char* name;
    AnalogField field;
};

// The count must match the entries: a missing one would leave a null name, which the comparison in
// `analog_field_of` cannot take.
constexpr std::array<NamedField, 16> field_names{{
    {"txt_achname", AnalogField::name},
    {"txt_afreq", AnalogField::frequency},
    {"lbl_achpol", AnalogField::polarity},
    {"lbl_achcku", AnalogField::band},
    {"lbl_achvbw", AnalogField::video_bandwidth},
    {"lbl_achvlev", AnalogField::video_level},
    {"lbl_achdec", AnalogField::decoder},
    {"lbl_achlt", AnalogField::lt_level},
    {"lbl_achaudiomode", AnalogField::audio_mode},
    {"cmb_audio_def", AnalogField::audio_preset},
    {"cmb_audio_left", AnalogField::audio_left},
    {"lbl_achaudiobw", AnalogField::audio_bandwidth},
    {"lbl_achaudiodeemp", AnalogField::deemphasis},
    {"lbl_achfav", AnalogField::fav},
    {"lbl_achlock", AnalogField::lock},
    {"cmb_audio_right", AnalogField::audio_right},
}};

// After the label come the left and right subcarrier as hundredths of a MHz above 5.00, the mono
// flag, the deemphasis code and the bandwidth code. In the first row 80 means 5.80 MHz, 2 picks "
// J17" and 3 picks " 280". The label is separate text, so a changed number needs its label changed
// by hand.
constexpr std::array<AudioPreset, audio_presets_count> presets{{
    {"5.80 5.80 Mono   J17     280 kHz", 80, 80, true, 2, 3},
    {"6.50 6.50 Mono   50 \xC2\xB5sec 280 kHz", 150, 150, true, 0, 3},
    {"6.60 6.60 Mono   50 \xC2\xB5sec 280 kHz", 160, 160, true, 0, 3},
    {"6.65 6.65 Mono   50 \xC2\xB5sec 280 kHz", 165, 165, true, 0, 3},
    {"6.80 6.80 Mono   50 \xC2\xB5sec 280 kHz", 180, 180, true, 0, 3},
    {"7.02 7.02 Mono   adapt.  150 kHz", 202, 202, true, 3, 1},
    {"7.20 7.20 Mono   adapt.  150 kHz", 220, 220, true, 3, 1},
    {"7.38 7.38 Mono   adapt.  150 kHz", 238, 238, true, 3, 1},
    {"7.56 7.56 Mono   adapt.  150 kHz", 256, 256, true, 3, 1},
    {"7.74 7.74 Mono   adapt.  150 kHz", 274, 274, true, 3, 1},
    {"7.92 7.92 Mono   adapt.  150 kHz", 292, 292, true, 3, 1},
    {"7.02 7.20 Stereo adapt.  150 kHz", 202, 220, false, 3, 1},
    {"7.38 7.56 Stereo adapt.  150 kHz", 238, 256, false, 3, 1},
    {"7.74 7.92 Stereo adapt.  150 kHz", 274, 292, false, 3, 1},
    {"8.10 8.28 Stereo adapt.  150 kHz", 310, 328, false, 3, 1},
}};

// A byte beyond the end of a short record reads as 0, so its flags count as clear.
unsigned byte_of(std::string_view record, std::size_t i) {
    return i < record.size() ? byte_at(record, i) : 0;
}

// Replaces only the bits under `mask` and drops bits of `value` outside it. `value` must already
// be shifted into place. A position beyond the record is ignored, so the record never grows.
void write_bits(Record& record, std::size_t i, unsigned mask, unsigned value) {
    if (i < record.size()) set_byte(record, i, (byte_at(record, i) & ~mask) | (value & mask));
}

/// Inverts `bit` of byte `i` and tells whether it is set now.
bool toggle_bit(Record& record, std::size_t i, unsigned bit) {
    // The full complement may be passed because `write_bits` keeps just the one bit: with byte
    // 0x60 and bit 0x20, the complement has that bit clear and the byte becomes 0x40.
    write_bits(record, i, bit, ~byte_of(record, i));
    // Read back from the record, not computed, so a byte that isn't there reports the bit as
    // clear.
    return (byte_of(record, i) & bit) != 0;
}

/// Decoder mode and audio bandwidth step by one and fold back into 0..4
/// only where they leave it, so that the unnamed codes 5..7 come back to 0
/// in either direction (backward from 5 lands on 4).
unsigned step_named_code(unsigned code, bool forward) {
    // Signed, so that stepping back from 0 gives -1 and reaches the second test instead of
    // wrapping to a huge value.
    const int next = static_cast<int>(code) + (forward ? 1 : -1);
    if (next > named_code_highest) return 0;
    if (next < 0) return named_code_highest;
    return static_cast<unsigned>(next);
}

// A code without a text is shown as its number in brackets, such as " (6)", so an unusual record
// can still be displayed without reading past the table.
std::string code_text(unsigned code, std::size_t count, const char* const* texts) {
    return code < count ? texts[code] : " (" + std::to_string(code) + ")";
}

// The position in each of these tables is the stored code; for the levels the text is one higher
// than the code, so code 0 shows " 1".
constexpr const char* levels[] = {" 1", " 2", " 3", " 4"};
constexpr const char* decoders[] = {" Off", " MAC", " Unfiltered", " Unclamped", " Clamped"};
constexpr const char* bandwidths[] = {" 130", " 150", " 230", " 280", " 500"};
constexpr const char* deemphases[] = {" 50 us", " 75 us", " J17", " Adapt."};

std::string level_text(unsigned code) {
    return code_text(code, std::size(levels), levels);
}
std::string decoder_text(unsigned code) {
    return code_text(code, std::size(decoders), decoders);
}
std::string bandwidth_text(unsigned code) {
    return code_text(code, std::size(bandwidths), bandwidths);
}
std::string deemphasis_text(unsigned code) {
    return code_text(code, std::size(deemphases), deemphases);
}
std::string lt_text(unsigned level) {
    return " " + std::to_string(level);
}

std::array<const char*, subcarrier_items_count> make_subcarrier_items() {
    // Static because the returned pointers lead into this buffer and must outlive the call. Five
    // bytes hold a text like "5,80" and its end mark, which suits values up to 9,99 and so at most
    // 500 items.
    static char texts[subcarrier_items_count][5];
    std::array<const char*, subcarrier_items_count> items{};
    for (std::size_t i = 0; i < subcarrier_items_count; ++i) {
        const unsigned hundredths = 500 + static_cast<unsigned>(i);
        std::snprintf(texts[i], sizeof texts[i], "%u,%02u", hundredths / 100, hundredths % 100);
        items[i] = texts[i];
    }
    return items;
}

std::size_t subcarrier_position(bool right) {
    return right ? C::audio_right : C::audio_left;
}

// Only the index part of the word is replaced; the bits outside `audio_index_mask` are read first
// and put back unchanged.
void write_subcarrier(Record& record, bool right, unsigned index) {
    const std::size_t p = subcarrier_position(right);
    const unsigned word = rec_word(record, p);
    put_word(record, p, (word & ~C::audio_index_mask) | (index & C::audio_index_mask));
}

} // namespace

std::optional<AnalogField> analog_field_of(std::string_view name) {
    for (const NamedField& f : field_names)
        if (name == f.name) return f.field;
    return std::nullopt;
}

const std::array<AudioPreset, audio_presets_count>& audio_presets() {
    return presets;
}

const std::array<const char*, subcarrier_items_count>& subcarrier_items() {
    // Built on the first call and kept, so the pointers stay valid for later callers.
    static const auto items = make_subcarrier_items();
    return items;
}

// Changes nothing in the record. The flag bytes are fetched up front through `byte_of`, so a
// record too short for them shows the texts for zero, such as "vert" and "C-Band".
std::string analog_field_text(std::string_view record, AnalogField field, char decimal_separator) {
    const unsigned video = byte_of(record, C::video_flags);
    const unsigned decoder = byte_of(record, C::decoder);
    const unsigned audio = byte_of(record, C::audio_flags);
    switch (field) {
    case AnalogField::name:
        return name_text(rec_text(record, C::name));
    case AnalogField::frequency:
        return analog_frequency_text(rec_word(record, C::frequency), decimal_separator);
    case AnalogField::polarity:
        return video & horizontal_bit ? "hor" : "vert";
    case AnalogField::band:
        return video & ku_band_bit ? "Ku-Band" : "C-Band";
    case AnalogField::video_bandwidth:
        return video & wide_video_bit ? " 27 MHz" : " 18 MHz";
    case AnalogField::video_level:
        return level_text(video & video_level_mask);
    case AnalogField::decoder:
        // The mode fills the top three bits of the byte, so the shift alone isolates it and no
        // mask is needed.
        return decoder_text(decoder >> decoder_mode_shift);
    case AnalogField::lt_level:
        return lt_text(decoder & lt_level_mask);
    case AnalogField::audio_mode:
        return audio & mono_bit ? " Mono" : " Stereo";
    case AnalogField::audio_bandwidth:
        return bandwidth_text(audio & audio_bandwidth_mask);
    case AnalogField::deemphasis:
        return deemphasis_text((video & deemphasis_mask) >> deemphasis_shift);
    case AnalogField::fav:
        return audio & fav_bit ? " yes" : " no";
    case AnalogField::lock:
        return audio & locked_bit ? " locked" : " free";
    // The combo boxes get an empty text here; for the two subcarriers the selected item comes from
    // `subcarrier_item_of`.
    case AnalogField::audio_preset:
    case AnalogField::audio_left:
    case AnalogField::audio_right:
        break;
    }
    return {};
}

// Changes the record at once and returns the new text. Flags are inverted whatever the direction
// of the click; numbered settings step forward or backward. Fields that are typed or chosen from a
// list return nothing and leave the record alone.
FieldText click_analog_field(AnalogField field, Record& record, const Click& click) {
    const bool forward = steps_forward(click);
    switch (field) {
    case AnalogField::polarity:
        return toggle_bit(record, C::video_flags, horizontal_bit) ? "hor" : "vert";
    case AnalogField::band:
        return toggle_bit(record, C::video_flags, ku_band_bit) ? "Ku-Band" : "C-Band";
    case AnalogField::video_bandwidth:
        return toggle_bit(record, C::video_flags, wide_video_bit) ? " 27 MHz" : " 18 MHz";
    case AnalogField::audio_mode:
        return toggle_bit(record, C::audio_flags, mono_bit) ? " Mono" : " Stereo";
    case AnalogField::fav:
        return toggle_bit(record, C::audio_flags, fav_bit) ? " yes" : " no";
    case AnalogField::lock:
        return toggle_bit(record, C::audio_flags, locked_bit) ? "locked" : " free";
    case AnalogField::video_level: {
        const unsigned code = cycle_code(byte_of(record, C::video_flags) & video_level_mask,
                                         video_level_highest, forward);
        write_bits(record, C::video_flags, video_level_mask, code);
        return level_text(code);
    }
    case AnalogField::deemphasis: {
        const unsigned code =
            cycle_code((byte_of(record, C::video_flags) & deemphasis_mask) >> deemphasis_shift,
                       deemphasis_highest, forward);
        // The code was shifted down for stepping and must go back up before the write: code 3 is
        // stored as 0x0C.
        write_bits(record, C::video_flags, deemphasis_mask, code << deemphasis_shift);
        return deemphasis_text(code);
    }
    case AnalogField::lt_level: {
        const unsigned code =
            cycle_code(byte_of(record, C::decoder) & lt_level_mask, lt_level_highest, forward);
        write_bits(record, C::decoder, lt_level_mask, code);
        return lt_text(code);
    }
    case AnalogField::decoder: {
        const unsigned code =
            step_named_code(byte_of(record, C::decoder) >> decoder_mode_shift, forward);
        // With the byte at 0x9F the mode is 4 and the level 31. A forward step folds the mode to 0
        // and the byte becomes 0x1F, the level untouched.
        write_bits(record, C::decoder, decoder_mode_mask, code << decoder_mode_shift);
        return decoder_text(code);
    }
    case AnalogField::audio_bandwidth: {
        const unsigned code =
            step_named_code(byte_of(record, C::audio_flags) & audio_bandwidth_mask, forward);
        write_bits(record, C::audio_flags, audio_bandwidth_mask, code);
        return bandwidth_text(code);
    }
    case AnalogField::name:
    case AnalogField::frequency:
    case AnalogField::audio_preset:
    case AnalogField::audio_left:
    case AnalogField::audio_right:
        break;
    }
    return std::nullopt;
}

// Returns the name as read back from the record, so the caller sees what was kept of a text that
// was too long.
Bytes enter_analog_name(Record& record, const Bytes& text) {
    Bytes field = text.substr(0, C::name_size);
    // Padding with zeros clears the tail of a longer earlier name. A text that fills the field
    // leaves no zero at its end.
    field.resize(C::name_size, '\0');
    put_field(record, C::name, field);
    return rec_text(record, C::name);
}

EntryResult enter_analog_frequency(Record& record, const std::string& text,
                                   char decimal_separator) {
    const auto n = parse_integer(text);
    // Text that does not parse returns the message and leaves the stored frequency as it was.
    if (!n) return {std::nullopt, invalid_integer_message(text)};
    put_word(record, C::frequency, *n * quarters_per_mhz);
    // The text is made from the stored word, not from the typed one, so the box shows what the
    // record now holds.
    return {analog_frequency_text(rec_word(record, C::frequency), decimal_separator), std::nullopt};
}

// Gives -1 when the stored index lies beyond the list, so no item stands for it.
int subcarrier_item_of(std::string_view record, bool right) {
    const unsigned index = rec_word(record, subcarrier_position(right)) & C::audio_index_mask;
    return index < subcarrier_items_count ? static_cast<int>(index) : -1;
}

bool choose_subcarrier(Record& record, bool right, int index) {
    // The sign is tested first, because a negative index cast to an unsigned type would become a
    // large number.
    if (index < 0 || static_cast<std::size_t>(index) >= subcarrier_items_count) return false;
    write_subcarrier(record, right, static_cast<unsigned>(index));
    return true;
}

// The index counts hundredths of a MHz from 5.00: 202 gives 702 and, with a comma as separator,
// "7,02".
std::string subcarrier_text(unsigned index, char decimal_separator) {
    const unsigned hundredths = 500 + index;
    char text[16];
    std::snprintf(text, sizeof text, "%u%c%02u", hundredths / 100, decimal_separator,
                  hundredths % 100);
    return text;
}

// The index is checked before the first write, so a rejected choice leaves the record whole.
// Otherwise all five settings are written and their texts returned together, since one choice
// changes several fields on the page.
std::optional<PresetTexts> apply_audio_preset(Record& record, int index, char decimal_separator) {
    if (index < 0 || static_cast<std::size_t>(index) >= audio_presets_count) return std::nullopt;
    const AudioPreset& p = presets[static_cast<std::size_t>(index)];
    PresetTexts texts;
    write_bits(record, C::video_flags, deemphasis_mask, p.deemphasis << deemphasis_shift);
    texts.deemphasis = deemphasis_text(p.deemphasis);
    // For the first preset the mono bit 0x08 and bandwidth code 3 make the low four bits of the
    // byte 0x0B, while the favourite and lock bits keep their state.
    write_bits(record, C::audio_flags, mono_bit, p.mono ? mono_bit : 0);
    texts.audio_mode = p.mono ? " Mono" : " Stereo";
    write_bits(record, C::audio_flags, audio_bandwidth_mask, p.bandwidth);
    texts.audio_bandwidth = bandwidth_text(p.bandwidth);
    write_subcarrier(record, false, p.left);
    texts.left = subcarrier_text(p.left, decimal_separator);
    write_subcarrier(record, true, p.right);
    texts.right = subcarrier_text(p.right, decimal_separator);
    return texts;
}

} // namespace sendolin
