#pragma once

#include "editing/values/input_rules.h"
#include "image/bytes.h"
#include "image/record.h"

#include <optional>
#include <string>
#include <string_view>

namespace sendolin {

/// The value controls of the digital channel page.
enum class DigitalField {
    name,
    service_id,
    pcr_pid,
    teletext_pid,
    video_pid,
    audio_pid,
    fav,
    locked,
    transponder,
    scrambled,
};
/// The field of that control name (`txt_dchname`, `txt_dvpid`, `lbl_dtransponder`, ...).
std::optional<DigitalField> digital_field_of(std::string_view name);
/// The service id and the four PIDs: typed in the number display's base.
bool is_number_field(DigitalField field);

/// What a field shows for the record: the numbers as `hex_word` or in
/// decimal, " yes" / " no", "scrambled" / "FTA", the transponder `tp_index` + 1.
std::string digital_field_text(std::string_view record, DigitalField field, bool hex);

/// Stores the name typed into the name box: its first 20 characters,
/// padded with NUL to the field. Returns the name as the list row shows it.
Bytes enter_digital_name(Record& record, const Bytes& text);

/// Commits a number box: with `hex` the text is read by `hex_to_int` (any
/// character that is no hexadecimal digit gives 0), else as a decimal
/// integer; the low 16 bits are stored.
EntryResult enter_digital_number(DigitalField field, Record& record, const std::string& text,
                                 bool hex);

/// A press on FAV, parental lock or status, any button: the byte becomes 1
/// when it was 0, else 0. Ignored for other fields.
FieldText toggle_digital_flag(DigitalField field, Record& record);

/// The transponder choice: the row the channel used and the one it uses now
/// (in the transponder list of `transponder_rows` rows), with the field's text.
struct TransponderChoice {
    int from = 0;
    int to = 0;
    std::string text;
};
/// Steps `tp_index` by 10 with Shift (without Ctrl), else by 1: forward past
/// the last row to 0, backward below 0 to the last row.
TransponderChoice choose_transponder(Record& record, int transponder_rows, const Click& click);

} // namespace sendolin
