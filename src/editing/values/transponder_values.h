#pragma once

#include "editing/values/input_rules.h"
#include "image/bytes.h"
#include "image/record.h"

#include <optional>
#include <string>
#include <string_view>

namespace sendolin {

/// The value controls of the transponder page.
enum class TransponderField { frequency, polarity, symbol_rate, fec };
/// The field of that control name (`txt_dfreq`, `lbl_dpol`, `txt_dsymbolrate`, `lbl_dfec`).
std::optional<TransponderField> transponder_field_of(std::string_view name);

/// What a field shows when the transponder is selected: the frequency in
/// whole MHz (rounded), " hor." / " vert.", the symbol rate, the FEC text.
std::string transponder_field_text(std::string_view transponder, TransponderField field);

/// The commit of the frequency box. `text` is what the box shows afterwards
/// and `row` the transponder list's new row text; both empty when the entry
/// was ignored (outside 0..12750 MHz) or no valid integer (`error`).
struct TransponderEntry {
    FieldText text;
    std::optional<std::string> row;
    std::optional<Message> error;
};
/// Stores N MHz as N x 1000 kHz when 0 <= N <= 12750; the row reads N with
/// " H" or " V".
TransponderEntry enter_transponder_frequency(Record& transponder, const std::string& text);
/// Stores N kS/s when 0 <= N <= 45000; the list is not touched.
EntryResult enter_symbol_rate(Record& transponder, const std::string& text);

/// A press on the polarity (any button: inverts bit 0) or the FEC field
/// (left forward, other buttons backward; codes fold into 0..5). `row` is
/// the list's new row text after a polarity press: the stored frequency in
/// MHz with as many decimals as it needs, not rounded.
struct TransponderClick {
    FieldText text;
    std::optional<std::string> row;
};
TransponderClick click_transponder_field(TransponderField field, Record& transponder,
                                         const Click& click, char decimal_separator);

/// kHz as MHz with as few decimals as needed ("10714.4").
std::string khz_as_mhz_text(unsigned khz, char decimal_separator);

} // namespace sendolin
