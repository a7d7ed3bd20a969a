#include "editing/values/transponder_values.h"

#include "image/codecs.h"
#include "image/records.h"
#include "model/panel_texts.h"

namespace sendolin {

namespace {

namespace T = transponder;

constexpr long long highest_frequency_mhz = 12750;
constexpr long long highest_symbol_rate = 45000;
constexpr long long khz_per_mhz = 1000;
constexpr int fec_highest = 5;
constexpr unsigned polarity_toggle_bit = 0x01;

unsigned byte_of(std::string_view record, std::size_t i) {
    return i < record.size() ? byte_at(record, i) : 0;
}

const char* polarity_suffix(std::string_view transponder) {
    return byte_of(transponder, T::polarity) != 0 ? " H" : " V";
}

} // namespace

std::optional<TransponderField> transponder_field_of(std::string_view name) {
    if (name == "txt_dfreq") return TransponderField::frequency;
    if (name == "lbl_dpol") return TransponderField::polarity;
    if (name == "txt_dsymbolrate") return TransponderField::symbol_rate;
    if (name == "lbl_dfec") return TransponderField::fec;
    return std::nullopt;
}

std::string transponder_field_text(std::string_view transponder, TransponderField field) {
    switch (field) {
    case TransponderField::frequency:
        return std::to_string(transponder_mhz(rec_u24(transponder, T::frequency)));
    case TransponderField::polarity:
        return byte_of(transponder, T::polarity) != 0 ? " hor." : " vert.";
    case TransponderField::symbol_rate:
        return std::to_string(rec_word(transponder, T::symbol_rate));
    case TransponderField::fec:
        break;
    }
    return fec_text(byte_of(transponder, T::fec));
}

std::string khz_as_mhz_text(unsigned khz, char decimal_separator) {
    std::string text = std::to_string(khz / khz_per_mhz);
    if (const unsigned rest = khz % khz_per_mhz; rest != 0) {
        std::string decimals = std::to_string(1000 + rest).substr(1);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += decimal_separator + decimals;
    }
    return text;
}

TransponderEntry enter_transponder_frequency(Record& transponder, const std::string& text) {
    const auto n = parse_integer(text);
    if (!n) return {std::nullopt, std::nullopt, invalid_integer_message(text)};
    if (*n < 0 || *n > highest_frequency_mhz) return {};
    put_u24(transponder, T::frequency, *n * khz_per_mhz);
    const std::string mhz = std::to_string(*n);
    return {mhz, mhz + polarity_suffix(transponder), std::nullopt};
}

EntryResult enter_symbol_rate(Record& transponder, const std::string& text) {
    const auto n = parse_integer(text);
    if (!n) return {std::nullopt, invalid_integer_message(text)};
    if (*n < 0 || *n > highest_symbol_rate) return {};
    put_word(transponder, T::symbol_rate, *n);
    return {std::to_string(*n), std::nullopt};
}

TransponderClick click_transponder_field(TransponderField field, Record& transponder,
                                         const Click& click, char decimal_separator) {
    if (field == TransponderField::polarity) {
        if (T::polarity >= transponder.size()) return {};
        set_byte(transponder, T::polarity, byte_of(transponder, T::polarity) ^ polarity_toggle_bit);
        return {transponder_field_text(transponder, field),
                khz_as_mhz_text(rec_u24(transponder, T::frequency), decimal_separator) +
                    polarity_suffix(transponder)};
    }
    if (field != TransponderField::fec || T::fec >= transponder.size()) return {};
    // Stepped by one, folded into 0..5 only where the step leaves it: every
    // code above 5 reads "auto" and comes back to 0 in either direction.
    int code = static_cast<int>(byte_of(transponder, T::fec)) + (steps_forward(click) ? 1 : -1);
    if (code > fec_highest) code = 0;
    if (code < 0) code = fec_highest;
    set_byte(transponder, T::fec, static_cast<unsigned>(code));
    return {fec_text(static_cast<unsigned>(code)), std::nullopt};
}

} // namespace sendolin
