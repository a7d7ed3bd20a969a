/*
 * Reads and changes the fields of one digital channel record. A single table links each control
 * name to its field and to the field's place in the record, and both display and entry look the
 * place up there. The entry functions write into the record first and, for numbers and flags,
 * build the returned text by reading it back, so the page shows what was stored.
 */
#include "editing/values/digital_channel_values.h"

#include "image/codecs.h"
#include "image/records.h"
#include "image/text_encoding.h"

#include <array>

namespace sendolin {

namespace {

namespace D = digital_channel;

constexpr long long low_16_bits = 0xFFFF;
constexpr int large_transponder_step = 10;

struct NamedField {
    const char* name;
    DigitalField field;
    std::size_t position; // of the byte or word
};

// The array size must match the rows: a row too few would leave an entry with a null name, which
// the comparison in `digital_field_of` cannot take.
constexpr std::array<NamedField, 10> fields{{
    {"txt_dchname", DigitalField::name, D::name},
    {"txt_dsid", DigitalField::service_id, D::service_id},
    {"txt_dpcr", DigitalField::pcr_pid, D::pcr_pid},
    {"txt_dtext", DigitalField::teletext_pid, D::teletext_pid},
    {"txt_dvpid", DigitalField::video_pid, D::video_pid},
    {"txt_dapid", DigitalField::audio_pid, D::audio_pid},
    {"lbl_dfav", DigitalField::fav, D::fav},
    {"lbl_dlocked", DigitalField::locked, D::locked},
    {"lbl_dtransponder", DigitalField::transponder, D::tp_index},
    {"lbl_dscrambled", DigitalField::scrambled, D::scrambled},
}};

std::size_t position_of(DigitalField field) {
    for (const NamedField& f : fields)
        if (f.field == field) return f.position;
    return 0;
}

// A record too short for the byte reads as 0, so its flags show as " no" or "FTA".
unsigned byte_of(std::string_view record, std::size_t i) {
    return i < record.size() ? byte_at(record, i) : 0;
}

} // namespace

std::optional<DigitalField> digital_field_of(std::string_view name) {
    for (const NamedField& f : fields)
        if (name == f.name) return f.field;
    return std::nullopt;
}

bool is_number_field(DigitalField field) {
    switch (field) {
    case DigitalField::service_id:
    case DigitalField::pcr_pid:
    case DigitalField::teletext_pid:
    case DigitalField::video_pid:
    case DigitalField::audio_pid:
        return true;
    default:
        return false;
    }
}

std::string digital_field_text(std::string_view record, DigitalField field, bool hex) {
    const std::size_t p = position_of(field);
    if (is_number_field(field)) {
        const unsigned v = rec_word(record, p);
        return hex ? hex_word(v) : std::to_string(v);
    }
    switch (field) {
    case DigitalField::name:
        return name_text(rec_text(left_bytes(drop_bytes(record, D::name), D::name_size), 0));
    case DigitalField::fav:
    case DigitalField::locked:
        return byte_of(record, p) != 0 ? " yes" : " no";
    case DigitalField::scrambled:
        return byte_of(record, p) != 0 ? "scrambled" : "FTA";
    case DigitalField::transponder:
        // Rows are stored from 0 and shown from 1: a stored 0 reads "1".
        return std::to_string(rec_word(record, p) + 1);
    default:
        return {};
    }
}

Bytes enter_digital_name(Record& record, const Bytes& text) {
    Bytes field = text.substr(0, D::name_size);
    // Padding overwrites the rest of a longer old name: "ABC" is stored as 3 characters and 17
    // NULs. With all 20 places used there is no NUL to find, and the whole field is returned.
    field.resize(D::name_size, '\0');
    put_field(record, D::name, field);
    return field.substr(0, field.find('\0'));
}

EntryResult enter_digital_number(DigitalField field, Record& record, const std::string& text,
                                 bool hex) {
    if (!is_number_field(field)) return {};
    long long n = 0;
    // Only the decimal branch can refuse a text; the hexadecimal one goes on to store whatever
    // number it gets.
    if (hex) {
        n = hex_to_int(text);
    } else {
        const auto decimal = parse_integer(text);
        if (!decimal) return {std::nullopt, invalid_integer_message(text)};
        n = *decimal;
    }
    // Masking wraps instead of clamping: 65537 is stored as 1, and -1 as 65535.
    put_word(record, position_of(field), n & low_16_bits);
    return {digital_field_text(record, field, hex), std::nullopt};
}

FieldText toggle_digital_flag(DigitalField field, Record& record) {
    if (field != DigitalField::fav && field != DigitalField::locked &&
        field != DigitalField::scrambled)
        return std::nullopt;
    const std::size_t p = position_of(field);
    // Needed before the write, because `byte_of` would report a missing byte as 0 and the toggle
    // would then set it.
    if (p >= record.size()) return std::nullopt;
    set_byte(record, p, byte_of(record, p) == 0 ? 1 : 0);
    return digital_field_text(record, field, false);
}

// Wrapping does not carry the remainder over. With 25 rows and a step of 10, row 20 goes forward
// to 0 rather than 5, and row 3 goes back to 24.
TransponderChoice choose_transponder(Record& record, int transponder_rows, const Click& click) {
    const int from = static_cast<int>(rec_word(record, D::tp_index));
    const int step = click.shift && !click.ctrl ? large_transponder_step : 1;
    int to = 0;
    if (steps_forward(click)) {
        to = from + step;
        if (to >= transponder_rows) to = 0;
    } else {
        to = from - step;
        if (to < 0) to = transponder_rows - 1;
    }
    // With no transponder at all the step back gives -1, stored as 0 but
    // shown as the number it computed.
    put_word(record, D::tp_index, to);
    return {from, to, std::to_string(to + 1)};
}

} // namespace sendolin
