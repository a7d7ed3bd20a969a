/*
 * Turns raw record bytes into the CR-joined texts of the main window's panels. The panel functions
 * extract bit fields from a record, pass the codes to small text functions and append the results
 * line by line; view, variant, language and separator arrive in a PanelContext. Satellite values
 * take one more step: satellite_value builds the text of the digital side, the analog side or
 * both, and decides from the view which is shown or that they differ.
 */
#include "model/panel_texts.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/receiver_type.h"
#include "image/records.h"
#include "image/text_encoding.h"

#include <cstdio>
#include <string>

namespace sendolin {

PanelContext panel_context_of(const Model& model, char decimal_separator) {
    PanelContext ctx;
    ctx.view = model.state.sat_view;
    ctx.ci_flag = model.rx.ci_flag;
    ctx.receiver_type = model.state.receiver_type;
    ctx.language = model.state.language;
    ctx.decimal_separator = decimal_separator;
    return ctx;
}

// The extern declaration in the header gives this const array external linkage. Its size is fixed
// there too: a surplus entry fails to compile, while a missing one leaves a null pointer at the
// end.
const char* const cities_ci[cities_ci_count] = {
    "London",     "Madrid",    "Rom",           "Paris",       "Amsterdam",     "Berlin",
    "Athen",      "Kairo",     "Beirut",        "Istanbul",    "Bagdad",        "Dubai",
    "Karatschi",  "Kalkutta",  "Rangun",        "Bankog",      "Manila",        "Honkong",
    "Peking",     "Seoul",     "Tokio",         "Sydney",      "Melbourne",     "Okhotsk",
    "Wellington", "Midway",    "Samoa",         "Honolulu",    "San Francisco", "Seattle",
    "Denver",     "Phoenix",   "Chicago",       "Mexico City", "New York",      "Miami",
    "Georgetown", "Goose Bay", "Rio De Janeiro"};
// Lacks Amsterdam, Beirut and Istanbul, so an index is only valid with its own variant's table:
// Berlin is 4 here but 5 in cities_ci.
const char* const cities_ad[cities_ad_count] = {
    "London",      "Madrid",        "Rom",     "Paris",      "Berlin",    "Athen",
    "Kairo",       "Bagdad",        "Dubai",   "Karatschi",  "Kalkutta",  "Rangun",
    "Bankog",      "Manila",        "Honkong", "Peking",     "Seoul",     "Tokio",
    "Sydney",      "Melbourne",     "Okhotsk", "Wellington", "Midway",    "Samoa",
    "Honolulu",    "San Francisco", "Seattle", "Denver",     "Phoenix",   "Chicago",
    "Mexico City", "New York",      "Miami",   "Georgetown", "Goose Bay", "Rio De Janeiro"};
const char* const menu_languages_ci[menu_languages_ci_count] = {"English", "Deutsch", "Francais",
                                                                "Italian", "Espanol"};
const char* const menu_languages_ad[menu_languages_ad_count] = {"English", "Deutsch", "Francais",
                                                                "Espanol"};
const char* const audio_languages[audio_languages_count] = {
    "Arabic",     "Chinese",  "Czech",   "Danish",    "Dutch",   "English",   "Finnish",
    "French",     "German",   "Greek",   "Hungarian", "Italian", "Norwegian", "Polish",
    "Portuguese", "Romanian", "Russian", "Slovenian", "Spanish", "Swedish",   "Turkish"};
const char* const banner_times[banner_times_count] = {"2 sec", "3 sec", "4 sec", "5 sec",
                                                      "6 sec", "8 sec", "10 sec"};

// Entry i stands for i - 60, so "-09" is at index 51 and "+00" at 60; inserting or dropping an
// entry shifts this relation.
const char* const time_offsets[time_offsets_count] = {
    "-60", "-59", "-58", "-57", "-56", "-55", "-54", "-53", "-52", "-51", "-50", "-49", "-48",
    "-47", "-46", "-45", "-44", "-43", "-42", "-41", "-40", "-39", "-38", "-37", "-36", "-35",
    "-34", "-33", "-32", "-31", "-30", "-29", "-28", "-27", "-26", "-25", "-24", "-23", "-22",
    "-21", "-20", "-19", "-18", "-17", "-16", "-15", "-14", "-13", "-12", "-11", "-10", "-09",
    "-08", "-07", "-06", "-05", "-04", "-03", "-02", "-01", "+00", "+01", "+02", "+03", "+04",
    "+05", "+06", "+07", "+08", "+09", "+10", "+11", "+12", "+13", "+14", "+15", "+16", "+17",
    "+18", "+19", "+20", "+21", "+22", "+23", "+24", "+25", "+26", "+27", "+28", "+29", "+30",
    "+31", "+32", "+33", "+34", "+35", "+36", "+37", "+38", "+39", "+40", "+41", "+42", "+43",
    "+44", "+45", "+46", "+47", "+48", "+49", "+50", "+51", "+52", "+53", "+54", "+55", "+56",
    "+57", "+58", "+59", "+60"};

namespace {

// Stands in for a byte the record is too short to hold, so a missing byte reads like a stored 0: a
// switch shows off and a skew shows -90.
unsigned byte_or_zero(std::string_view record, std::size_t i) {
    return i < record.size() ? byte_at(record, i) : 0;
}

std::string code_number(unsigned code) {
    return "(" + std::to_string(code) + ")";
}

std::string on_off(bool on) {
    return on ? " on" : " off";
}

/// Tenths as "d.d" right-aligned in `width` characters.
std::string tenths_text(int tenths, char separator, std::size_t width) {
    // The sign is split off first because -5 / 10 is 0 and would lose it: -5 gives "-0.5".
    const bool negative = tenths < 0;
    const int magnitude = negative ? -tenths : tenths;
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10) + separator +
                       std::to_string(magnitude % 10);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string analog_side(const Bytes& a, SatProperty property) {
    using namespace a_satinfo_field;
    // Bits 0-2 are the Diseqc code, bit 4 the 12 V switch and bit 5 the 22 kHz switch;
    // satellite_panel_text reads the analog input from bit 7.
    const unsigned sw = byte_or_zero(a, switching);
    switch (property) {
    case SatProperty::longitude:
        return longitude_text(analog_longitude(a));
    case SatProperty::position:
        return std::to_string(rec_word(a, a_satinfo_field::position));
    case SatProperty::lof_low:
        // Both codes share one byte, low in bits 0-2 and high in bits 4-6: 0x52 gives 2, "9750",
        // and 5, "11475".
        return lof_text(byte_or_zero(a, lof) & 0x07);
    case SatProperty::lof_high:
        return lof_text((byte_or_zero(a, lof) >> 4) & 0x07);
    case SatProperty::skew_hor:
        // Skew is stored with 90 added, so 0 is -90 and 90 is 0. The cast to int must precede the
        // subtraction, or values below 90 would wrap to huge unsigned numbers.
        return std::to_string(static_cast<int>(byte_or_zero(a, a_satinfo_field::skew_hor)) - 90);
    case SatProperty::skew_vert:
        return std::to_string(static_cast<int>(byte_or_zero(a, a_satinfo_field::skew_vert)) - 90);
    case SatProperty::diseqc:
        return diseqc_text(sw & 0x07, false);
    case SatProperty::v12:
        return on_off(sw & 0x10);
    case SatProperty::khz22:
        return on_off(sw & 0x20);
    case SatProperty::band_control:
        return band_control_text((byte_or_zero(a, a_satinfo_field::band_control) >> 5) & 0x03);
    case SatProperty::pol_control:
        return pol_control_text(byte_or_zero(a, a_satinfo_field::band_control) & 0x07, false);
    }
    return {};
}

std::string digital_side(const Bytes& d, SatProperty property, bool ci) {
    using namespace a_satinfo2_field;
    const unsigned sw = byte_or_zero(d, switching);
    switch (property) {
    case SatProperty::longitude:
        return longitude_text(digital_longitude(d, ci));
    case SatProperty::position:
        return std::to_string(rec_word(d, a_satinfo2_field::position));
    case SatProperty::lof_low:
        return lof_text(byte_or_zero(d, a_satinfo2_field::lof_low) & 0x07);
    case SatProperty::lof_high:
        // Unlike the low code, this byte is used unmasked, so 8 and above reach the "not found" of
        // lof_text.
        return lof_text(byte_or_zero(d, a_satinfo2_field::lof_high));
    case SatProperty::skew_hor:
        return std::to_string(static_cast<int>(byte_or_zero(d, a_satinfo2_field::skew_hor)) - 90);
    case SatProperty::skew_vert:
        return std::to_string(static_cast<int>(byte_or_zero(d, a_satinfo2_field::skew_vert)) - 90);
    case SatProperty::diseqc: {
        // Without CI the top four bits of this byte are the high longitude bits, so only bits 0-2
        // are the code: 0x13 gives 3, text "1". A CI record keeps those longitude bits elsewhere
        // and needs the whole byte for the SMATV codes.
        const unsigned code = byte_or_zero(d, a_satinfo2_field::diseqc);
        return diseqc_text(ci ? code : code & 0x07, ci);
    }
    case SatProperty::v12:
        return on_off(sw & 0x01);
    case SatProperty::khz22:
        return on_off(sw & 0x02);
    case SatProperty::band_control:
        return band_control_text((sw >> 5) & 0x03);
    case SatProperty::pol_control:
        return pol_control_text(byte_or_zero(d, pol_control) & 0x07, ci);
    }
    return {};
}

} // namespace

// Values below 1800 are east; from 1800 on they are measured back from 360 degrees as west: 192
// gives " 19.2 e", 3410 gives " 19.0 w" and 1800 gives "180.0 w".
std::string longitude_text(unsigned longitude, char decimal_separator) {
    if (longitude < 1800)
        return tenths_text(static_cast<int>(longitude), decimal_separator, 5) + " e";
    return tenths_text(3600 - static_cast<int>(longitude), decimal_separator, 5) + " w";
}

std::string lof_text(unsigned code) {
    static const char* const texts[] = {"11300", "10750", "9750", "10000",
                                        "10600", "11475", "5150", "Universal"};
    return code < 8 ? texts[code] : "not found";
}

// Codes 0-6 have fixed texts, so code 3 is "1". On CI, 7 to 22 become SMATV 1 to 16; without CI
// they fall through to the number in parentheses.
std::string diseqc_text(unsigned code, bool ci) {
    static const char* const texts[] = {"disabled", "Min A", "Min B", "1", "2", "3", "4"};
    if (code < 7) return texts[code];
    if (ci && code <= 22) return "SMATV " + std::to_string(code - 6);
    return code_number(code);
}

std::string band_control_text(unsigned code) {
    static const char* const texts[] = {"13/18 V", "0/12 V", "22 kHz", "Diseqc"};
    return code < 4 ? texts[code] : code_number(code);
}

// The CI table has "Ferrit" as code 2, which moves the later entries up by one: code 3 is "0/12 V"
// on CI and "22 kHz" otherwise.
std::string pol_control_text(unsigned code, bool ci) {
    static const char* const ad[] = {"13/18 V", "Skew", "0/12 V", "22 kHz", "Diseqc"};
    static const char* const ci_texts[] = {"13/18 V", "Skew",   "Ferrit",
                                           "0/12 V",  "22 kHz", "Diseqc"};
    if (ci) return code < 6 ? ci_texts[code] : code_number(code);
    return code < 5 ? ad[code] : code_number(code);
}

std::string ku_c_text(unsigned code) {
    static const char* const texts[] = {"Deakt", "13/18 V", "0/12 V", "0/22 kHz"};
    return code < 4 ? texts[code] : code_number(code);
}

std::string fec_text(unsigned code) {
    static const char* const texts[] = {" 1/2", " 2/3", " 3/4", " 5/6", " 7/8"};
    return code < 5 ? texts[code] : " auto";
}

unsigned transponder_mhz(unsigned frequency_khz) {
    // Adding half a MHz before the truncating division rounds: 11836499 gives 11836, 11836500
    // gives 11837.
    return (frequency_khz + 500) / 1000;
}

std::string analog_frequency_text(unsigned value, char decimal_separator) {
    static const char* const quarters[] = {"", "25", "5", "75"};
    std::string text = std::to_string(value / 4);
    // The remainder counts quarters of a MHz: 47001 gives "11750.25", 47002 "11750.5", and 47000
    // has no separator at all. The std::string is needed, as adding a char to a pointer would only
    // move the pointer.
    if (value % 4 != 0) text += decimal_separator + std::string(quarters[value % 4]);
    return text;
}

// Builds 12 bits from the upper half of one byte and the whole low byte: 0x10 and 0x1A give 0x11A,
// which is 282 or 28.2 degrees. The lower half of the high byte is ignored.
unsigned analog_longitude(const Bytes& a_satinfo) {
    return ((byte_or_zero(a_satinfo, a_satinfo_field::longitude_high) >> 4) << 8) |
           byte_or_zero(a_satinfo, a_satinfo_field::longitude_low);
}

unsigned digital_longitude(const Bytes& a_satinfo2, bool ci_flag) {
    // The variants keep the upper four bits in different bytes. Without CI they share the Diseqc
    // byte, so writing either value must preserve the other's bits.
    const std::size_t high =
        ci_flag ? a_satinfo2_field::longitude_high_ci : a_satinfo2_field::diseqc;
    return ((byte_or_zero(a_satinfo2, high) >> 4) << 8) |
           byte_or_zero(a_satinfo2, a_satinfo2_field::longitude_low);
}

// An invalid slot gives an empty value that is not marked different. CI and the digital view show
// the digital side, the analog view the analog side, and the view of all satellites one text if
// both agree, else only the `different` flag, leaving the wording to the caller.
SideValue satellite_value(const Receiver& rx, int slot, SatProperty property,
                          const PanelContext& ctx) {
    if (!layout::valid_slot(slot)) return {};
    const EditTables& t = rx.tables;
    std::string digital = digital_side(t.a_satinfo2[slot], property, ctx.ci_flag);
    // The longitude is the one value with a system-dependent separator.
    auto localise = [&](std::string text) {
        // Both sides are built with '.', so the separator is swapped only in the text finally
        // returned and the comparison below is unaffected.
        if (property == SatProperty::longitude && ctx.decimal_separator != '.') {
            const auto dot = text.find('.');
            if (dot != std::string::npos) text[dot] = ctx.decimal_separator;
        }
        return text;
    };
    // The CI variant has no analog side: its mirror of the digital record is not shown.
    if (ctx.ci_flag || ctx.view == SatView::digital) return {localise(digital), false};
    std::string analog = analog_side(t.a_satinfo[slot], property);
    if (ctx.view == SatView::analog) return {localise(analog), false};
    // Compares the finished texts rather than the bytes, because the two records lay out their
    // codes differently; unequal bytes that yield the same text count as equal.
    if (analog == digital) return {localise(digital), false};
    return {{}, true};
}

std::string satellite_panel_text(const Receiver& rx, int slot, const PanelContext& ctx) {
    if (!layout::valid_slot(slot)) return {};
    const EditTables& t = rx.tables;
    const bool analog_active = !ctx.ci_flag && in_order(t.a_satdisp, slot);
    const bool digital_active = in_order(t.d_satdisp, slot);

    std::string text = name_text(t.a_satname[slot]);
    text += '\r';
    if (analog_active && digital_active)
        text += "analog+digital";
    else if (analog_active)
        text += "analog";
    else if (digital_active)
        text += "digital";
    else
        text += pick(ctx.language, "not active", "nich aktiv");

    // Each line puts its CR in front, so the panel text ends without one. `different` is passed in
    // because the wording varies by line.
    auto line = [&](const char* label, SatProperty property, const char* different) {
        const SideValue v = satellite_value(rx, slot, property, ctx);
        text += '\r';
        text += label;
        text += v.different ? different : v.text;
    };
    line("Long: ", SatProperty::longitude, "different A/D!");
    if (has_positioner(ctx.ci_flag, ctx.receiver_type))
        line("Pos: ", SatProperty::position, "different A/D!");
    text += '\r';
    // One line depends on the variant: CI shows bits 4-5 of the digital `pol_control` byte, whose
    // bits 0-2 are the code of the last line; otherwise bit 7 of the analog switching byte tells
    // input B from A.
    if (ctx.ci_flag) {
        text += "Ku/C control: " +
                ku_c_text((byte_or_zero(t.a_satinfo2[slot], a_satinfo2_field::pol_control) >> 4) &
                          0x03);
    } else {
        text += pick(ctx.language, "Analog Input:", "Analog Eingang:");
        text += (byte_or_zero(t.a_satinfo[slot], a_satinfo_field::switching) & 0x80) ? " B" : " A";
    }
    line("LOF low: ", SatProperty::lof_low, "different A/D!");
    line("LOF high: ", SatProperty::lof_high, "diff. A/D!");
    line("Skew hor: ", SatProperty::skew_hor, "diff. A/D!");
    line("Skew vert: ", SatProperty::skew_vert, "diff. A/D!");
    line("Diseqc: ", SatProperty::diseqc, "diff. A/D!");
    line("12V: ", SatProperty::v12, "diff. A/D!");
    line("22 kHz: ", SatProperty::khz22, "diff. A/D!");
    line("Freq. band: ", SatProperty::band_control, "diff. A/D!");
    line("Pol. contr.: ", SatProperty::pol_control, "diff. A/D!");
    return text;
}

std::string pin_text(long long pin) {
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude a
    // signed one cannot hold.
    const unsigned long long magnitude = pin < 0 ? 0ULL - static_cast<unsigned long long>(pin)
                                                 : static_cast<unsigned long long>(pin);
    char digits[8];
    // The remainder keeps the last four digits, so the buffer always suffices: 65535 gives "5535"
    // and 12 gives "0012".
    std::snprintf(digits, sizeof digits, "%04llu", magnitude % 10000);
    return (pin < 0 ? "-" : "") + std::string(digits);
}

const char* loop_text(unsigned loop) {
    return loop == 0 ? "off" : loop == 1 ? "A" : "B";
}

GeneralSettings general_settings_of(const Bytes& image, bool ci_flag) {
    GeneralSettings g;
    g.east_limit = get_word(image, layout::east_limit);
    g.west_limit = get_word(image, layout::west_limit);
    g.positioner_position = get_word(image, layout::positioner_position);
    g.loop = byte_or_zero(image, layout::loop_through) & 0x03;
    // Without CI this stays false whatever the byte holds, so the panel then says On.
    g.lnb_power_off = ci_flag && byte_or_zero(image, layout::lnb_power) != 0;
    g.pin = pin_text(get_word(image, layout::pin));
    return g;
}

std::string general_panel_text(const Receiver& rx, const PanelContext& ctx) {
    const GeneralSettings g = general_settings_of(rx.image, ctx.ci_flag);
    std::string text;
    if (has_positioner(ctx.ci_flag, ctx.receiver_type)) {
        auto limit = [&](unsigned v) {
            return v == layout::no_limit
                       ? std::string(pick(ctx.language, "No limits", "keine Limits"))
                       : std::to_string(v);
        };
        text += pick(ctx.language, "East limit: ", "Ost Limit: ") + limit(g.east_limit);
        text += std::string("\r") + pick(ctx.language, "West limit: ", "West Limit: ") +
                limit(g.west_limit);
        text += "\rPosition : " + std::to_string(g.positioner_position);
        text += std::string("\rLoop: ") + loop_text(g.loop);
    }
    text += g.lnb_power_off ? "\rLNB Power: Off " : "\rLNB Power: On ";
    text += "\rPIN: " + g.pin;
    return text;
}

std::string analog_channel_panel_text(std::string_view record, const PanelContext& ctx) {
    using namespace analog_channel;
    static const char* const levels[] = {" 1", " 2", " 3", " 4"};
    static const char* const decoders[] = {" Off", " MAC", " Unfiltered", " Unclamped", " Clamped"};
    static const char* const bandwidths[] = {" 130", " 150", " 230", " 280", " 500"};
    static const char* const deemphasis[] = {" 50 us", " 75 us", " J17", " Adapt."};
    // Bits 0-1 are the video level, 2-3 the deemphasis, 4 the bandwidth, 5 the band and 6 the
    // polarity. The two-bit fields cannot exceed their tables of four, so they are used as indexes
    // unchecked.
    const unsigned video = byte_or_zero(record, video_flags);
    const unsigned decoder_byte = byte_or_zero(record, decoder);
    const unsigned audio = byte_or_zero(record, audio_flags);
    // Bits 5-7 hold the mode and bits 0-4 the LT number: 0x63 gives mode 3, " Unclamped", and LT
    // 3. Modes 5 to 7 have no entry and appear as numbers.
    const unsigned mode = decoder_byte >> 5;
    const unsigned bandwidth = audio & 0x07;

    std::string text = name_text(rec_text(record, name));
    text +=
        "\rfrequ = " + analog_frequency_text(rec_word(record, frequency), ctx.decimal_separator);
    text += (video & 0x40) ? "\rPol: hor" : "\rPol: vert";
    text += (video & 0x20) ? "\rKu-Band" : "\rC-Band";
    text += (video & 0x10) ? "\rBandw.: 27 MHz" : "\rBandw.: 18 MHz";
    text += std::string("\rVideo level:") + levels[video & 0x03];
    text += "\rDecoder:" + (mode < 5 ? std::string(decoders[mode]) : " " + code_number(mode));
    text += "\rLT:" + std::to_string(decoder_byte & 0x1F);
    text += (audio & 0x08) ? "\rAudio mode: Mono" : "\rAudio mode: Stereo";
    text += "\rAudio bandw.:" +
            (bandwidth < 5 ? std::string(bandwidths[bandwidth]) : " " + code_number(bandwidth));
    // The masked word counts up from 500: 202 gives "702". The mask keeps the word's other bits
    // out of the number.
    text += "\rleft: " + std::to_string(500 + (rec_word(record, audio_left) & audio_index_mask));
    text += "\rright: " + std::to_string(500 + (rec_word(record, audio_right) & audio_index_mask));
    text += std::string("\rdeemp.: ") + deemphasis[(video >> 2) & 0x03];
    text += (audio & 0x10) ? "\rFAV:  yes" : "\rFAV:  no";
    text += (audio & 0x20) ? "\rCh. lock:  locked" : "\rCh. lock:  free";
    return text;
}

std::string transponder_panel_text(const Receiver& rx, int slot, int row, const PanelContext& ctx) {
    (void)ctx;
    // The slot is tested first because the size is looked up in that slot's table; a negative row
    // is ruled out before the cast to an unsigned type.
    if (!layout::valid_slot(slot) || row < 0 ||
        static_cast<std::size_t>(row) >= rx.tables.d_tp[slot].size())
        return {};
    const Record& tp = rx.tables.d_tp[slot][static_cast<std::size_t>(row)];
    std::string text = "Transponder " + std::to_string(row + 1);
    text += "\rF = " + std::to_string(transponder_mhz(rec_u24(tp, transponder::frequency)));
    text +=
        byte_or_zero(tp, transponder::polarity) != 0 ? "\rPolarity = hor." : "\rPolarity = vert.";
    text += "\rSR = " + std::to_string(rec_word(tp, transponder::symbol_rate));
    // No blank after the equals sign: fec_text brings its own.
    text += "\rFEC =" + fec_text(byte_or_zero(tp, transponder::fec));
    text += "\r";
    text += std::to_string(count_on_transponder(rx.tables, slot, row, false));
    text += " TV channels\r";
    text += std::to_string(count_on_transponder(rx.tables, slot, row, true));
    text += " Radio channels";
    return text;
}

std::string digital_channel_panel_text(std::string_view record, bool hex, const PanelContext& ctx) {
    (void)ctx;
    using namespace digital_channel;
    // Applies `hex` to the five ID lines alone; the flags below are unaffected.
    auto number = [&](std::size_t p) {
        const unsigned v = rec_word(record, p);
        return hex ? hex_word(v) : std::to_string(v);
    };
    std::string text = name_text(digital_name(record));
    text += "\rS ID: " + number(service_id);
    text += "\rPCR ID: " + number(pcr_pid);
    text += "\rText ID: " + number(teletext_pid);
    text += "\rVideo ID: " + number(video_pid);
    text += "\rAudio ID: " + number(audio_pid);
    // For the three flags any nonzero byte counts as set, and a missing one as not set.
    text += byte_or_zero(record, scrambled) != 0 ? "\rStatus: scrambled" : "\rStatus: FTA";
    text += byte_or_zero(record, fav) != 0 ? "\rFAV channel" : "\rno FAV channel";
    text += byte_or_zero(record, locked) != 0 ? "\rlocked" : "\rnot locked";
    return text;
}

} // namespace sendolin
