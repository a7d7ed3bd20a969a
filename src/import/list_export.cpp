#include "import/list_export.h"

#include "image/codecs.h"
#include "image/image_file.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"
#include "import/dvb2000_reader.h"
#include "import/import_table.h"

#include <cstdio>

namespace sendolin {
namespace {

/// DVB2000 FEC code of a transponder's FEC index (the inverse of `fec_index`).
unsigned fec_code(unsigned index) {
    static const unsigned codes[] = {2, 3, 4, 6, 7};
    return index < 5 ? codes[index] : 0;
}

std::string fec_name(unsigned index) {
    static const char* const names[] = {"1/2", "2/3", "3/4", "5/6", "7/8"};
    return index < 5 ? names[index] : "auto";
}

Bytes up_to_nul(const Bytes& b) {
    return b.substr(0, b.find('\0'));
}

/// The transponder a channel uses, or nothing when its row does not exist.
const Record* transponder_of(const EditTables& t, int slot, std::string_view channel) {
    const int row = static_cast<int>(rec_word(channel, digital_channel::tp_index));
    if (row >= t.tp_count(slot) || row >= capacity::transponders) return nullptr;
    return &t.d_tp[slot][row];
}

Bytes dvb_channel_record(std::string_view channel, std::string_view tp, bool radio) {
    Bytes r(dvb_entry::size, '\0');
    put_word(r, dvb_entry::service_id, rec_word(channel, digital_channel::service_id));
    put_word(r, dvb_entry::frequency, rec_u24(tp, transponder::frequency) / 1000);
    put_word(r, dvb_entry::symbol_rate, rec_word(tp, transponder::symbol_rate));
    set_byte(r, dvb_entry::fec, fec_code(byte_at(tp, transponder::fec)));
    // The transponder says 0 for vertical; the DVB2000 record sets bit 0 for it.
    set_byte(r, dvb_entry::polarisation, byte_at(tp, transponder::polarity) == 0 ? 1u : 0u);
    put_word(r, dvb_entry::video_pid, rec_word(channel, digital_channel::video_pid));
    put_word(r, dvb_entry::audio_pid, rec_word(channel, digital_channel::audio_pid));
    put_word(r, dvb_entry::pcr_pid, rec_word(channel, digital_channel::pcr_pid));
    set_byte(r, dvb_entry::scrambled, byte_at(channel, digital_channel::scrambled) != 0 ? 1u : 0u);
    set_byte(r, dvb_entry::kind, radio ? dvb_entry::kind_radio : 1u);
    put_word(r, dvb_entry::teletext_pid, rec_word(channel, digital_channel::teletext_pid));
    put_field(r, dvb_entry::name, digital_name(channel));
    return r;
}

std::string decimal(unsigned value, unsigned divisor, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%0*u", value / divisor, places, value % divisor);
    return text;
}

constexpr const char* csv_header[] = {
    "sat",       "satellite",    "list",        "number",       "name",
    "frequency", "polarisation", "symbol rate", "FEC",          "service id",
    "video PID", "audio PID",    "PCR PID",     "teletext PID", "scrambled",
    "FAV",       "locked",       "audio left",  "audio right",  "decoder",
};
constexpr std::size_t csv_columns = std::size(csv_header);

void add_row(Bytes& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += csv_field(fields[i]);
    }
    out += "\r\n";
}

} // namespace

std::vector<int> export_slots(const EditTables& t, std::optional<int> slot) {
    if (slot) return {*slot};
    std::vector<int> slots;
    for (char c : t.d_satdisp) {
        const auto s = static_cast<unsigned char>(c);
        if (s < layout::satellite_slots) slots.push_back(s);
    }
    return slots;
}

Message ExportResult::notice() const {
    if (left_out == 0) return {};
    const std::string n = std::to_string(left_out);
    return {n + " channels were left out: their transponder is missing or below 1 MHz.",
            n + " Kanäle wurden ausgelassen: ihr Transponder fehlt oder liegt unter 1 MHz."};
}

ExportResult export_dvb2000(const EditTables& t, bool ci_flag, const std::vector<int>& slots) {
    ExportResult result;
    for (int s : slots) {
        Bytes heading(dvb_entry::size, '\0');
        put_word(heading, dvb_entry::pcr_pid, heading_word(slot_position(t, ci_flag, s)));
        put_field(heading, dvb_entry::name,
                  up_to_nul(t.a_satname[s]).substr(0, dvb_entry::name_size));
        result.bytes += heading;
        for (bool radio : {false, true}) {
            const int n = digital_list_length(t, s, radio);
            for (int k = 0; k < n; ++k) {
                const Record& channel = t.d_ch[s][digital_element(k, radio)];
                const Record* tp = transponder_of(t, s, channel);
                if (!tp || rec_u24(*tp, transponder::frequency) < 1000) {
                    ++result.left_out;
                    continue;
                }
                result.bytes += dvb_channel_record(channel, *tp, radio);
                ++result.channels;
            }
        }
    }
    return result;
}

std::string csv_field(const std::string& text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

ExportResult export_csv(const EditTables& t, bool ci_flag, std::optional<int> only,
                        const Bytes& analog_order) {
    std::vector<int> slots = export_slots(t, only);
    if (!only && !ci_flag)
        for (char c : analog_order) {
            const auto s = static_cast<unsigned char>(c);
            if (s < layout::satellite_slots && !in_order(t.d_satdisp, s)) slots.push_back(s);
        }
    ExportResult result;
    result.bytes = "\xEF\xBB\xBF";
    add_row(result.bytes, std::vector<std::string>(std::begin(csv_header), std::end(csv_header)));
    for (int s : slots) {
        const std::string sat = std::to_string(s + 1);
        const std::string satellite = cp1252_to_utf8(up_to_nul(t.a_satname[s]));
        const bool digital = only || in_order(t.d_satdisp, s);
        for (bool radio : {false, true}) {
            const int n = digital ? digital_list_length(t, s, radio) : 0;
            for (int k = 0; k < n; ++k) {
                const Record& ch = t.d_ch[s][digital_element(k, radio)];
                std::vector<std::string> row = {sat, satellite, radio ? "radio" : "TV",
                                                std::to_string(k + 1),
                                                cp1252_to_utf8(digital_name(ch))};
                if (const Record* tp = transponder_of(t, s, ch)) {
                    row.push_back(decimal(rec_u24(*tp, transponder::frequency), 1000, 3));
                    row.push_back(byte_at(*tp, transponder::polarity) != 0 ? "H" : "V");
                    row.push_back(std::to_string(rec_word(*tp, transponder::symbol_rate)));
                    row.push_back(fec_name(byte_at(*tp, transponder::fec)));
                } else {
                    row.insert(row.end(), 4, "");
                }
                for (std::size_t field : {digital_channel::service_id, digital_channel::video_pid,
                                          digital_channel::audio_pid, digital_channel::pcr_pid,
                                          digital_channel::teletext_pid})
                    row.push_back(std::to_string(rec_word(ch, field)));
                for (std::size_t field :
                     {digital_channel::scrambled, digital_channel::fav, digital_channel::locked})
                    row.push_back(byte_at(ch, field) != 0 ? "1" : "0");
                row.resize(csv_columns);
                add_row(result.bytes, row);
                ++result.channels;
            }
        }
        if (ci_flag || (!only && !in_order(analog_order, s))) continue;
        for (int list : {analog_tv, analog_radio}) {
            const int n = analog_list_length(t, s, list);
            for (int k = 0; k < n; ++k) {
                const Record& ch = t.a_ch[list][s][k];
                const unsigned audio = byte_at(ch, analog_channel::audio_flags);
                const auto carrier = [&](std::size_t at) {
                    return decimal((rec_word(ch, at) & analog_channel::audio_index_mask) + 500, 100,
                                   2);
                };
                std::vector<std::string> row = {
                    sat,
                    satellite,
                    list == analog_radio ? "analog radio" : "analog TV",
                    std::to_string(k + 1),
                    cp1252_to_utf8(
                        up_to_nul(ch.substr(analog_channel::name, analog_channel::name_size))),
                    decimal(rec_word(ch, analog_channel::frequency) * 25, 100, 2),
                    (byte_at(ch, analog_channel::video_flags) & 0x40) != 0 ? "H" : "V",
                };
                row.resize(14);
                row.push_back("");
                row.push_back((audio & 0x10) != 0 ? "1" : "0");
                row.push_back((audio & 0x20) != 0 ? "1" : "0");
                row.push_back(carrier(analog_channel::audio_left));
                row.push_back(carrier(analog_channel::audio_right));
                row.push_back(std::to_string(byte_at(ch, analog_channel::decoder)));
                add_row(result.bytes, row);
                ++result.channels;
            }
        }
    }
    return result;
}

std::optional<Message> write_export(const std::string& path, const ExportResult& result) {
    return write_file_atomically(path, result.bytes);
}

ExportFormat export_format_of(const std::string& path) {
    if (path.ends_with(".conf")) return ExportFormat::vdr;
    return path.ends_with(".csv") || path.ends_with(".CSV") ? ExportFormat::csv
                                                            : ExportFormat::dvb2000;
}

} // namespace sendolin
