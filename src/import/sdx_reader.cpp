#include "import/sdx_reader.h"

#include "image/text_encoding.h"
#include "import/dvb2000_reader.h"
#include "import/satcodx_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace sendolin {
namespace {

constexpr unsigned char dvb_table_iso_8859_9 = 0x05;
constexpr unsigned char dvb_table_utf8 = 0x15;
/// A transponder keeps its frequency in 24 bits of kHz, whole MHz: 16777 MHz at most.
constexpr long long highest_khz = 16'777'499;
/// An analog channel keeps it in 16 bits of quarter MHz: 16383 MHz at most.
constexpr long long highest_analog_khz = 16'383'499;
constexpr long long highest_pid = 8191;
constexpr long long undefined_pid = 8191;      // as the text reader defaults a missing PCR PID
constexpr long long default_first_audio = 660; // 6.60 MHz: the lists carry no audio carriers

std::string_view column(std::string_view record, std::size_t at, std::size_t size) {
    return at < record.size() ? record.substr(at, size) : std::string_view{};
}

bool blank_line(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

/// A number column: digits, padded with blanks; all '_' or blank means not
/// given. Nothing when it holds anything else.
struct NumberField {
    bool readable = true;
    std::optional<long long> value;
};

NumberField number_field(std::string_view text) {
    NumberField f;
    bool underscores = false;
    long long value = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ' ') continue;
        if (c == '_') {
            underscores = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            value = value * 10 + (c - '0');
        } else {
            f.readable = false;
        }
    }
    if (digits && underscores) f.readable = false;
    if (f.readable && digits) f.value = value;
    return f;
}

/// DVB FEC digit of a record to the DVB2000 entry code (2 = 1/2 ... 7 = 7/8).
unsigned entry_fec_code(char digit) {
    switch (digit) {
    case '1':
        return 2;
    case '2':
        return 3;
    case '3':
        return 4;
    case '5':
        return 6;
    case '7':
        return 7;
    default:
        return 0;
    }
}

bool horizontal(char polarisation) {
    return polarisation == '1' || polarisation == '3';
}

bool analog_system(std::string_view system) {
    return system.starts_with("PAL") || system.starts_with("SECA") || system.starts_with("NTSC");
}

bool scrambled(std::string_view crypto) {
    for (char c : crypto)
        if (c != '_' && c != ' ') return true;
    return false;
}

/// Orbital position of a record in the sign convention of DVB2000 headings
/// (east negative): the column holds tenths of a degree, east unless the
/// satellite's name ends in a west position ("Galaxy 19 (97.0W)", "Sat 30W");
/// past 180 degrees it counts on eastwards round the earth (3592 is 0.8W).
int record_position(std::string_view satellite, long long tenths) {
    while (!satellite.empty() && (satellite.back() == ' ' || satellite.back() == ')'))
        satellite.remove_suffix(1);
    const std::size_t n = satellite.size();
    bool west = n >= 2 && (satellite[n - 1] == 'W' || satellite[n - 1] == 'w') &&
                satellite[n - 2] >= '0' && satellite[n - 2] <= '9';
    if (tenths > 1800 && tenths <= 3600) {
        tenths = 3600 - tenths;
        west = true;
    }
    const int p = static_cast<int>(std::min<long long>(tenths, 1800));
    return west ? p : -p;
}

/// Where the next record starts inside `line` without a line end before it:
/// a signature with its version, past the fixed fields of the record the
/// line starts with (a name may hold the word), or anywhere after junk.
std::size_t next_record_start(std::string_view line) {
    std::size_t from = line.starts_with(sdx_record::signature) ? sdx_record::min_size : 1;
    for (;;) {
        const std::size_t at = line.find(sdx_record::signature, from);
        if (at == std::string_view::npos) return at;
        const std::string_view version =
            line.substr(at + sdx_record::signature.size(), sdx_record::version_size);
        if (version.size() == sdx_record::version_size &&
            std::all_of(version.begin(), version.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return at;
        from = at + 1;
    }
}

/// Splits the file into records: at line ends, and where a record follows
/// another without one.
template <class Each> void for_each_line(std::string_view text, Each each) {
    // An editor may have saved the file with a UTF-8 byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t line_end = text.find('\n');
        std::string_view line = text.substr(0, line_end);
        const std::size_t next_record = next_record_start(line);
        if (next_record != std::string_view::npos) {
            each(line.substr(0, next_record));
            text.remove_prefix(next_record);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line);
        if (line_end == std::string_view::npos) break;
        text.remove_prefix(line_end + 1);
    }
}

bool valid_utf8(std::string_view s, bool& multibyte) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = next_utf8(s.substr(i)).length;
        if (n == 0) return false;
        if (n > 1) multibyte = true;
        i += n;
    }
    return true;
}

char32_t iso_8859_9_code_point(unsigned char b) {
    switch (b) {
    case 0xD0:
        return U'Ğ';
    case 0xDD:
        return U'İ';
    case 0xDE:
        return U'Ş';
    case 0xF0:
        return U'ğ';
    case 0xFD:
        return U'ı';
    case 0xFE:
        return U'ş';
    default:
        return b;
    }
}

bool control(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

std::vector<char32_t> code_points(std::string_view raw, SdxCodePage page) {
    std::vector<char32_t> out;
    if (page != SdxCodePage::utf8) {
        for (char c : raw) {
            const auto b = static_cast<unsigned char>(c);
            out.push_back(page == SdxCodePage::iso_8859_9 ? iso_8859_9_code_point(b)
                          : b >= 0x80 && b < 0xA0         ? cp1252_code_point(b)
                                                          : char32_t{b});
        }
        return out;
    }
    for (std::size_t i = 0; i < raw.size();) {
        const Utf8Sequence next = next_utf8(raw.substr(i));
        // A stray byte of a mostly UTF-8 file stands for itself in Windows-1252.
        if (next.length == 0) {
            const auto c = static_cast<unsigned char>(raw[i]);
            out.push_back(c >= 0x80 && c < 0xA0 ? cp1252_code_point(c) : char32_t{c});
            ++i;
            continue;
        }
        out.push_back(next.code_point);
        i += next.length;
    }
    return out;
}

} // namespace

Bytes sdx_raw_name(std::string_view record) {
    const bool v105 = column(record, sdx_record::version, sdx_record::version_size) == "105";
    Bytes name(column(record, sdx_record::name, sdx_record::name_size));
    name += column(record, sdx_record::name_rest,
                   v105 ? sdx_record::name_rest_size_105 : sdx_record::name_rest_size_103);
    return name.substr(0, name.find('\0'));
}

SdxCodePage sdx_code_page(const Bytes& file) {
    bool utf8 = true;
    bool multibyte = false;
    bool table_byte = false;
    for_each_line(file, [&](std::string_view line) {
        if (!line.starts_with(sdx_record::signature)) return;
        const Bytes name = sdx_raw_name(line);
        if (!name.empty() && static_cast<unsigned char>(name[0]) == dvb_table_iso_8859_9)
            table_byte = true;
        if (utf8 && !valid_utf8(name, multibyte)) utf8 = false;
    });
    if (table_byte) return SdxCodePage::iso_8859_9;
    return utf8 && multibyte ? SdxCodePage::utf8 : SdxCodePage::windows_1252;
}

Bytes sdx_name_in_cp1252(std::string_view raw, SdxCodePage page) {
    // A name copied from the broadcast may say itself that it is UTF-8 (the
    // DVB character table byte 0x15), whatever the rest of the file is.
    if (!raw.empty() && static_cast<unsigned char>(raw[0]) == dvb_table_utf8) {
        raw.remove_prefix(1);
        page = SdxCodePage::utf8;
    }
    Bytes out;
    for (char32_t cp : code_points(raw, page))
        if (!control(cp)) out += cp1252_byte_or_base_letter(cp);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

int read_sdx(const Bytes& file, SatView view, ImportTable& table, SkippedRecords& skipped) {
    table.import_entries.clear();
    table.import_count = 0;
    const SdxCodePage page = sdx_code_page(file);
    const bool analog_view = view == SatView::analog;
    EntrySink sink{table};
    std::optional<std::pair<Bytes, int>> satellite; // of the last heading

    for_each_line(file, [&](std::string_view record) {
        if (blank_line(record)) return;
        if (!record.starts_with(sdx_record::signature)) {
            ++skipped[SkipReason::no_signature];
            return;
        }
        if (record.size() < sdx_record::min_size) {
            ++skipped[SkipReason::too_short];
            return;
        }
        const char type = record[sdx_record::type];
        const std::string_view system = column(record, sdx_record::system, sdx_record::system_size);
        const bool analog = analog_system(system);
        if (type != 'T' && type != 'R') {
            ++skipped[SkipReason::not_tv_or_radio];
            return;
        }
        if (analog != analog_view) {
            ++skipped[SkipReason::other_view];
            return;
        }
        if (!analog && type == 'T' && system != "MPG2") {
            ++skipped[SkipReason::not_mpeg2_tv];
            return;
        }
        const NumberField frequency =
            number_field(column(record, sdx_record::frequency, sdx_record::frequency_size));
        const NumberField symbol_rate =
            number_field(column(record, sdx_record::symbol_rate, sdx_record::symbol_rate_size));
        const NumberField position =
            number_field(column(record, sdx_record::position, sdx_record::position_size));
        const NumberField video =
            number_field(column(record, sdx_record::video_pid, sdx_record::pid_size));
        const NumberField audio =
            number_field(column(record, sdx_record::audio_pid, sdx_record::pid_size));
        const NumberField pcr =
            number_field(column(record, sdx_record::pcr_pid, sdx_record::pid_size));
        const NumberField service =
            number_field(column(record, sdx_record::service_id, sdx_record::service_id_size));
        const bool fields_readable = frequency.readable && symbol_rate.readable &&
                                     position.readable && video.readable && audio.readable &&
                                     pcr.readable && service.readable;
        // Below 1 MHz a digital entry would read as a satellite heading; the
        // other bounds are what the receiver's records can hold, so that no
        // number is cut or wrapped on the way in.
        const auto above = [](const NumberField& f, long long highest) {
            return f.value && *f.value > highest;
        };
        if (!fields_readable || !frequency.value || *frequency.value < 500 ||
            above(frequency, analog ? highest_analog_khz : highest_khz) ||
            (!analog && !symbol_rate.value) || above(symbol_rate, 65535) ||
            above(video, highest_pid) || above(audio, highest_pid) || above(pcr, highest_pid) ||
            above(service, 65535)) {
            ++skipped[SkipReason::bad_number];
            return;
        }

        unsigned kind = type == 'R' ? kind_flags::radio : kind_flags::tv;
        if (scrambled(column(record, sdx_record::crypto, sdx_record::crypto_size)))
            kind += kind_flags::encrypted;
        const long long mhz = (*frequency.value + 500) / 1000;
        const Bytes name = sdx_name_in_cp1252(sdx_raw_name(record), page);

        if (analog) {
            AnalogEntryValues v;
            v.frequency = mhz;
            v.horizontal = horizontal(record[sdx_record::polarisation]);
            v.first_audio = default_first_audio;
            v.kind = kind;
            v.name = name;
            sink.add(make_analog_entry(v), false);
            return;
        }

        const std::string_view satellite_column =
            column(record, sdx_record::satellite, sdx_record::satellite_size);
        const Bytes satellite_name = sdx_name_in_cp1252(satellite_column, page);
        const int orbit = record_position(satellite_column, position.value.value_or(0));
        if (!satellite || satellite->first != satellite_name || satellite->second != orbit) {
            satellite.emplace(satellite_name, orbit);
            DigitalEntryValues h;
            h.name = satellite_name;
            h.pcr_pid = heading_word(orbit);
            sink.add(make_digital_entry(h), true, orbit);
        }
        DigitalEntryValues v;
        v.kind = kind;
        v.frequency = mhz;
        v.polarisation = horizontal(record[sdx_record::polarisation]) ? 0 : 1;
        v.symbol_rate = *symbol_rate.value;
        v.fec_digit = entry_fec_code(record[sdx_record::fec]);
        v.video_pid = video.value.value_or(0);
        v.audio_pid = audio.value.value_or(0);
        v.pcr_pid = pcr.value.value_or(undefined_pid);
        v.service_id = service.value.value_or(undefined_pid);
        v.name = name;
        sink.add(make_digital_entry(v), false);
    });
    return sink.left_out;
}

} // namespace sendolin
