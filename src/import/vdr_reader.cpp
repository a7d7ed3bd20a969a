#include "import/vdr_reader.h"

#include "image/codecs.h"
#include "image/text_encoding.h"
#include "import/dvb2000_reader.h"
#include "import/position_groups.h"
#include "import/satcodx_reader.h"
#include "import/sdx_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace sendolin {
namespace {

constexpr long long highest_pid = 8191;
constexpr long long undefined_pid = 8191; // as the other readers default a missing PCR PID
constexpr long long highest_word = 65535;
/// A satellite frequency this large is in kHz: some tools write it so.
constexpr long long khz_from = 100'000;

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

/// A decimal number of the whole text; nothing for anything else, or past
/// `highest`.
std::optional<long long> decimal(std::string_view text, long long highest) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > highest) return std::nullopt;
    return value;
}

/// The leading number of a PID list element ("104=deu@3" gives 104), 0 for
/// an empty element.
std::optional<long long> leading_pid(std::string_view element) {
    std::size_t n = 0;
    while (n < element.size() && digit(element[n]))
        ++n;
    if (n == 0) return element.empty() ? std::optional<long long>(0) : std::nullopt;
    return decimal(element.substr(0, n), highest_pid);
}

struct VideoField {
    long long pid = 0;
    long long pcr = 0;
    int stream_type = vdr_stream_type::mpeg2;
};

/// "PID[+PCR][=stream type]".
std::optional<VideoField> video_field(std::string_view text) {
    VideoField v;
    std::string_view type;
    if (const std::size_t eq = text.find('='); eq != std::string_view::npos) {
        type = text.substr(eq + 1);
        text = text.substr(0, eq);
        const auto t = decimal(type, 255);
        if (!t) return std::nullopt;
        v.stream_type = static_cast<int>(*t);
    }
    std::string_view pcr;
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        pcr = text.substr(plus + 1);
        text = text.substr(0, plus);
    }
    const auto pid = decimal(text, highest_pid);
    if (!pid) return std::nullopt;
    v.pid = *pid;
    v.pcr = v.pid;
    if (!pcr.empty()) {
        const auto p = decimal(pcr, highest_pid);
        if (!p) return std::nullopt;
        v.pcr = *p;
    }
    return v;
}

/// The first audio PID: of the MPEG audio list, else of the Dolby list after ';'.
std::optional<long long> audio_field(std::string_view text) {
    long long found = 0;
    for (std::string_view list : split(text, ';'))
        for (std::string_view element : split(list, ',')) {
            const auto pid = leading_pid(element);
            if (!pid) return std::nullopt;
            if (found == 0) found = *pid;
        }
    return found;
}

/// True when any CA id of the comma-separated hex list is not 0.
std::optional<bool> scrambled_field(std::string_view text) {
    bool scrambled = false;
    for (std::string_view id : split(text, ',')) {
        if (id.empty() || id.size() > 8) return std::nullopt;
        for (char c : id) {
            const bool hex = digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) return std::nullopt;
            if (c != '0') scrambled = true;
        }
    }
    return scrambled;
}

struct Parameters {
    bool horizontal = false;
    bool polarisation_given = false;
    unsigned fec_code = 0; // DVB2000 entry code, 0 automatic
    bool dvb_s2 = false;
};

/// DVB2000 entry code of VDR's FEC value (12 is 1/2, 34 is 3/4 ...).
unsigned entry_fec_code(long long value) {
    switch (value) {
    case 12:
        return 2;
    case 23:
        return 3;
    case 34:
        return 4;
    case 56:
        return 6;
    case 78:
        return 7;
    default:
        return 0;
    }
}

/// Letters, each followed by its value where it takes one ("HC34M2S1").
std::optional<Parameters> parameters_field(std::string_view text) {
    Parameters p;
    std::size_t at = 0;
    while (at < text.size()) {
        const char letter = text[at++];
        std::size_t end = at;
        while (end < text.size() && digit(text[end]))
            ++end;
        const std::string_view digits = text.substr(at, end - at);
        at = end;
        const auto value = digits.empty() ? std::optional<long long>(0) : decimal(digits, 99999);
        if (!value) return std::nullopt;
        switch (letter) {
        case 'H':
        case 'h':
        case 'L': // circular: left as horizontal, right as vertical
        case 'l':
            p.horizontal = true;
            p.polarisation_given = true;
            break;
        case 'V':
        case 'v':
        case 'R':
        case 'r':
            p.horizontal = false;
            p.polarisation_given = true;
            break;
        case 'C':
        case 'c':
            p.fec_code = entry_fec_code(*value);
            break;
        case 'S':
        case 's':
            p.dvb_s2 = *value == 1;
            break;
        default:
            if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
                return std::nullopt;
        }
    }
    return p;
}

bool well_formed_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = next_utf8(text.substr(i)).length;
        if (n == 0) return false;
        i += n;
    }
    return true;
}

/// The channel's name: before the short name and the provider, with the
/// '|' that stands for ':' put back.
Bytes channel_name(std::string_view field, SdxCodePage page) {
    field = field.substr(0, field.find(';'));
    field = field.substr(0, field.find(','));
    std::string name(field);
    for (char& c : name)
        if (c == '|') c = ':';
    return sdx_name_in_cp1252(name, page);
}

/// A satellite's channels as the file lists them.
} // namespace

std::optional<int> vdr_satellite_position(std::string_view source) {
    if (source.size() < 3 || source[0] != 'S') return std::nullopt;
    const char side = source.back();
    if (side != 'E' && side != 'W') return std::nullopt;
    const std::string_view number = source.substr(1, source.size() - 2);
    const std::size_t dot = number.find('.');
    const auto whole = decimal(number.substr(0, dot), 180);
    long long tenths = 0;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = number.substr(dot + 1);
        if (fraction.size() != 1 || !digit(fraction[0])) return std::nullopt;
        tenths = fraction[0] - '0';
    }
    if (!whole || *whole * 10 + tenths > 1800) return std::nullopt;
    const int p = static_cast<int>(*whole * 10 + tenths);
    return side == 'E' ? -p : p;
}

std::string vdr_source(int position) {
    const int magnitude = position < 0 ? -position : position;
    char text[16];
    std::snprintf(text, sizeof text, "S%d.%d%c", magnitude / 10, magnitude % 10,
                  position < 0 ? 'E' : 'W');
    return text;
}

int read_vdr(const Bytes& file, ImportTable& table, SkippedRecords& skipped) {
    table.import_entries.clear();
    table.import_count = 0;
    std::string_view text(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const SdxCodePage page = well_formed_utf8(text) ? SdxCodePage::utf8 : SdxCodePage::windows_1252;
    PositionGroups groups;

    for (std::string_view line : split(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.front() == ':') {
            ++skipped[SkipReason::group_separator];
            continue;
        }
        const std::vector<std::string_view> f = split(line, ':');
        if (f.size() != vdr_field::count) {
            ++skipped[SkipReason::malformed];
            continue;
        }
        const std::string_view source = f[vdr_field::source];
        const std::optional<int> position = vdr_satellite_position(source);
        if (!position) {
            const bool other_source = source.size() >= 1 && source[0] != 'S';
            ++skipped[other_source ? SkipReason::not_satellite : SkipReason::malformed];
            continue;
        }
        const auto parameters = parameters_field(f[vdr_field::parameters]);
        if (!parameters || !parameters->polarisation_given) {
            ++skipped[SkipReason::malformed];
            continue;
        }
        auto frequency = decimal(f[vdr_field::frequency], 99'999'999);
        if (frequency && *frequency >= khz_from) *frequency = (*frequency + 500) / 1000;
        const auto symbol_rate = decimal(f[vdr_field::symbol_rate], highest_word);
        const auto video = video_field(f[vdr_field::video]);
        const auto audio = audio_field(f[vdr_field::audio]);
        const auto teletext = leading_pid(split(f[vdr_field::teletext], ';').front());
        const auto scrambled = scrambled_field(f[vdr_field::conditional_access]);
        const auto service = decimal(f[vdr_field::service_id], highest_word);
        const bool ids_readable = decimal(f[vdr_field::network_id], highest_word) &&
                                  decimal(f[vdr_field::transport_stream_id], highest_word) &&
                                  decimal(f[vdr_field::radio_id], highest_word);
        if (!frequency || *frequency < 1 || *frequency > highest_word || !symbol_rate ||
            *symbol_rate == 0 || !video || !audio || !teletext || !scrambled || !service ||
            !ids_readable) {
            ++skipped[SkipReason::bad_number];
            continue;
        }
        if (parameters->dvb_s2) {
            ++skipped[SkipReason::dvb_s2];
            continue;
        }
        const bool radio = video->pid == 0;
        if (radio && *audio == 0) {
            ++skipped[SkipReason::not_tv_or_radio];
            continue;
        }
        if (!radio && video->stream_type != vdr_stream_type::mpeg2) {
            ++skipped[SkipReason::not_mpeg2_tv];
            continue;
        }

        DigitalEntryValues v;
        v.kind = (radio ? kind_flags::radio : kind_flags::tv) |
                 (*scrambled ? kind_flags::encrypted : 0u);
        v.frequency = *frequency;
        v.polarisation = parameters->horizontal ? 0 : 1;
        v.symbol_rate = *symbol_rate;
        v.fec_digit = parameters->fec_code;
        v.video_pid = video->pid;
        v.audio_pid = *audio;
        // A radio line gives its PCR as "0+PCR" if at all.
        v.pcr_pid = video->pcr != 0 ? video->pcr : radio ? undefined_pid : 0;
        v.service_id = *service;
        v.name = channel_name(f[vdr_field::name], page);
        Bytes entry = make_digital_entry(v);
        put_word(entry, dvb_entry::teletext_pid, *teletext);

        groups.add(*position, std::move(entry));
    }

    return groups.put_into(table);
}

} // namespace sendolin
