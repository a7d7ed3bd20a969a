/*
 * Turns lamedb text into digital import entries in one pass over its lines. A section state
 * decides how a line is read: transponder records fill a map keyed by three ids, and a service
 * looks its transponder up there, so transponders have to stand before the services that use them.
 * A service that passes the checks becomes an entry in the group of its orbital position, and the
 * table receives the groups after the last line. A refused record raises a skip count and reading
 * goes on.
 */
#include "import/lamedb_reader.h"

#include "image/codecs.h"
#include "image/text_encoding.h"
#include "import/dvb2000_reader.h"
#include "import/position_groups.h"
#include "import/satcodx_reader.h"
#include "import/sdx_reader.h"
#include "import/vdr_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace sendolin {
namespace {

// Stands in for the PCR PID when none is cached. A PID has 13 bits, so this is also the largest
// value that fits.
constexpr long long undefined_pid = 8191;
constexpr long long highest_pid = 8191;

// The parts are views into `text`, which has to outlive them. There is one part more than there
// are separators: an empty text gives one empty part, and "a:" gives "a" and an empty one.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

/// A number of the whole text in `base` (10 or 16), with a leading '-' where
/// `negative` allows it.
std::optional<long long> number(std::string_view text, int base, bool negative = false) {
    bool minus = false;
    if (negative && text.starts_with('-')) {
        minus = true;
        text.remove_prefix(1);
    }
    // Twelve hexadecimal digits stay below 2^48, so the sum below cannot overflow. A lone "-" is
    // empty by now and is refused.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        value = value * base + d;
    }
    return minus ? -value : value;
}

using TransponderKey = std::tuple<long long, long long, long long>; // namespace, tsid, onid

// The default values describe a transponder that is not on a satellite. Cable and terrestrial
// records are stored that way, so that their services are found and counted under the right
// reason.
struct Transponder {
    bool satellite = false;
    bool dvb_s2 = false;
    long long khz = 0;
    long long symbols_per_second = 0;
    bool horizontal = false;
    unsigned fec_code = 0;
    int position = 0; // tenths of a degree, east negative
};

/// DVB2000 entry code of an Enigma2 FEC value (1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8).
unsigned entry_fec_code(long long fec) {
    // The codes leave out 5, so 5/6 becomes 6 and 7/8 becomes 7.
    switch (fec) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 6;
    case 5:
        return 7;
    default:
        return 0;
    }
}

/// "nnnnnnnn:tttt:oooo", hexadecimal.
std::optional<TransponderKey> transponder_key(std::string_view a, std::string_view b,
                                              std::string_view c) {
    // Comparing the ids as numbers makes leading zeros and letter case irrelevant: "00C00000" and
    // "c00000" give the same key.
    const auto ns = number(a, 16);
    const auto tsid = number(b, 16);
    const auto onid = number(c, 16);
    if (!ns || !tsid || !onid) return std::nullopt;
    return TransponderKey{*ns, *tsid, *onid};
}

/// "s freq:symbol rate:polarisation:fec:orbital position:inversion[:flags[:system:...]]".
std::optional<Transponder> satellite_line(std::string_view values) {
    const std::vector<std::string_view> f = split(values, ':');
    // The inversion field has to be present although its value is not used.
    if (f.size() < 6) return std::nullopt;
    const auto khz = number(f[0], 10);
    const auto rate = number(f[1], 10);
    const auto polarisation = number(f[2], 10);
    const auto fec = number(f[3], 10);
    const auto position = number(f[4], 10, true);
    if (!khz || !rate || !polarisation || !fec || !position || *polarisation > 3 ||
        *position < -1800 || *position >= 3600)
        return std::nullopt;
    Transponder t;
    t.satellite = true;
    t.khz = *khz;
    t.symbols_per_second = *rate;
    // Circular left as horizontal, right as vertical.
    t.horizontal = *polarisation == 0 || *polarisation == 2;
    t.fec_code = entry_fec_code(*fec);
    // East positive, west negative or counted on eastwards past 180 degrees;
    // the headings count east negative.
    const long long p = *position;
    // 192 (19.2 east) gives -192 and -50 gives 50. 3550, which is 5 west counted eastwards, gives
    // 50 as well, so both spellings land in one group.
    t.position = static_cast<int>(p > 1800 ? 3600 - p : -p);
    // Without a system field `dvb_s2` stays false; a system that is not a number refuses the whole
    // line.
    if (f.size() > 7) {
        const auto system = number(f[7], 10);
        if (!system) return std::nullopt;
        t.dvb_s2 = *system == lamedb::system_dvb_s2;
    }
    return t;
}

// What the third line of a service yields. One unreadable PID or CA item clears `readable`, and
// the reader then refuses the whole service.
struct Cached {
    std::map<int, long long> values;
    bool scrambled = false;
    bool readable = true;
};

/// "p:provider,c:TTVVVV,...,C:caid,f:flags".
Cached cached_values(std::string_view line) {
    Cached c;
    for (std::string_view item : split(line, ',')) {
        if (item.starts_with("c:")) {
            const std::string_view v = item.substr(2);
            // Two digits of type and four of value: "c:0000a2" gives type 0 and value 162. Any
            // other length is unreadable.
            const auto type = v.size() == 6 ? number(v.substr(0, 2), 16) : std::nullopt;
            const auto value = v.size() == 6 ? number(v.substr(2), 16) : std::nullopt;
            if (!type || !value) {
                c.readable = false;
                continue;
            }
            // `emplace` keeps the first value when a type occurs twice.
            c.values.emplace(static_cast<int>(*type), *value);
        } else if (item.starts_with("C:")) {
            const auto id = number(item.substr(2), 16);
            if (!id) c.readable = false;
            // A CA id of 0 does not mark the service as scrambled.
            if (id && *id != 0) c.scrambled = true;
        }
    }
    return c;
}

// A cached value above 8191 counts as absent and gives the fallback too.
long long pid_of(const Cached& c, int type, long long fallback) {
    const auto it = c.values.find(type);
    return it == c.values.end() || it->second > highest_pid ? fallback : it->second;
}

} // namespace

// The table is emptied before the first line is read. Lines, names and ids are views into `file`,
// so its bytes must stay unchanged until the loop ends.
int read_lamedb(const Bytes& file, ImportTable& table, SkippedRecords& skipped) {
    table.import_entries.clear();
    table.import_count = 0;
    std::vector<std::string_view> lines = split(file, '\n');
    for (std::string_view& line : lines)
        if (line.ends_with('\r')) line.remove_suffix(1);

    enum class Section { none, transponders, services };
    Section section = Section::none;
    std::map<TransponderKey, Transponder> transponders;
    PositionGroups groups;

    // The body advances `k` as well, because a record spans several lines; the loop's own step
    // then leads to the next record.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (k == 0 && line.starts_with(lamedb_signature)) continue;
        // Blank lines are passed over only where a record may start. An empty service name is
        // fetched by its place after the id line and does not reach this test.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line == "transponders") {
            section = Section::transponders;
            continue;
        }
        if (line == "services") {
            section = Section::services;
            continue;
        }
        if (line == "end") {
            // Enigma2 writes a line of its own after the services; nothing after them counts.
            if (section == Section::services) break;
            section = Section::none;
            continue;
        }
        if (section == Section::transponders) {
            // A key line, its data line (tab first), and "/".
            const std::vector<std::string_view> key = split(line, ':');
            const auto id =
                key.size() == 3 ? transponder_key(key[0], key[1], key[2]) : std::nullopt;
            if (!id || k + 1 >= lines.size()) {
                ++skipped[SkipReason::malformed];
                continue;
            }
            std::string_view data = lines[++k];
            // A data line of blanks makes the search return `npos`; the `min` turns that into the
            // full length, since removing more than the view holds is undefined.
            data.remove_prefix(std::min(data.find_first_not_of(" \t"), data.size()));
            // The closing "/" is optional. It is consumed here, or it would be taken for a key
            // line and counted as malformed.
            if (k + 1 < lines.size() && lines[k + 1] == "/") ++k;
            if (data.size() >= 2 && data[1] == ' ' && data[0] == 's') {
                if (const auto tp = satellite_line(data.substr(2)))
                    transponders[*id] = *tp;
                else
                    ++skipped[SkipReason::malformed];
            } else if (data.size() >= 2 && data[1] == ' ' && (data[0] == 'c' || data[0] == 't')) {
                transponders[*id] = Transponder{};
            } else {
                ++skipped[SkipReason::malformed];
            }
            continue;
        }
        if (section != Section::services) {
            ++skipped[SkipReason::malformed];
            continue;
        }
        // A service is three lines: its ids, its name, its cached values.
        const std::vector<std::string_view> ids = split(line, ':');
        if (ids.size() < 6 || k + 2 >= lines.size()) {
            ++skipped[SkipReason::malformed];
            continue;
        }
        const std::string_view name = lines[k + 1];
        const Cached cached = cached_values(lines[k + 2]);
        // Moving past the name and cached lines before the checks lets each refusal below continue
        // at the next service.
        k += 2;
        const auto sid = number(ids[0], 16);
        const auto key = transponder_key(ids[1], ids[2], ids[3]);
        const auto type = number(ids[4], 10);
        const auto tp = key ? transponders.find(*key) : transponders.end();
        // A service whose transponder line was refused ends here too, as its key is not in the
        // map. The id is held to 16 bits because the entry stores it as a word.
        if (!sid || *sid > 0xFFFF || !type || !cached.readable || tp == transponders.end()) {
            ++skipped[SkipReason::malformed];
            continue;
        }
        const Transponder& t = tp->second;
        if (!t.satellite) {
            ++skipped[SkipReason::not_satellite];
            continue;
        }
        if (t.dvb_s2) {
            ++skipped[SkipReason::dvb_s2];
            continue;
        }
        // Tested before the TV or radio check, so that these types are counted as not MPEG-2
        // instead of as other services.
        const bool h264_or_hevc =
            *type == lamedb::h264_sd || *type == lamedb::h264_hd || *type == lamedb::hevc;
        // A type 1 service without a cached video type passes as MPEG-2.
        const auto video_type = cached.values.find(lamedb::cached_video_type);
        const bool other_video = *type == lamedb::tv && video_type != cached.values.end() &&
                                 video_type->second != lamedb::video_type_mpeg2;
        if (h264_or_hevc || other_video) {
            ++skipped[SkipReason::not_mpeg2_tv];
            continue;
        }
        if (*type != lamedb::tv && *type != lamedb::radio) {
            ++skipped[SkipReason::not_tv_or_radio];
            continue;
        }
        // Rounded to the nearest unit: 12551500 kHz gives 12552 MHz. Anything under 500 kHz would
        // give 0, which marks a satellite heading in the table, so it is refused below.
        const long long mhz = (t.khz + 500) / 1000;
        const long long ks = (t.symbols_per_second + 500) / 1000;
        if (mhz < 1 || mhz > 65535 || ks > 65535) {
            ++skipped[SkipReason::bad_number];
            continue;
        }
        const bool radio = *type == lamedb::radio;
        DigitalEntryValues v;
        v.kind = (radio ? kind_flags::radio : kind_flags::tv) |
                 (cached.scrambled ? kind_flags::encrypted : 0u);
        v.frequency = mhz;
        v.polarisation = t.horizontal ? 0 : 1;
        v.symbol_rate = ks;
        v.fec_digit = t.fec_code;
        v.video_pid = radio ? 0 : pid_of(cached, lamedb::cached_video_pid, 0);
        // MPEG audio is preferred, AC-3 is the second choice, and 0 means neither is cached.
        v.audio_pid = pid_of(cached, lamedb::cached_mpeg_audio_pid,
                             pid_of(cached, lamedb::cached_ac3_pid, 0));
        v.pcr_pid = pid_of(cached, lamedb::cached_pcr_pid, undefined_pid);
        v.service_id = *sid;
        // Names are UTF-8; the rare file of another page keeps its bytes.
        const bool utf8 = [&] {
            for (std::size_t i = 0; i < name.size();) {
                const std::size_t n = next_utf8(name.substr(i)).length;
                if (n == 0) return false;
                i += n;
            }
            return true;
        }();
        v.name = sdx_name_in_cp1252(name, utf8 ? SdxCodePage::utf8 : SdxCodePage::windows_1252);
        Bytes entry = make_digital_entry(v);
        // The teletext PID is written into the finished entry, before the entry is moved into its
        // group.
        put_word(entry, dvb_entry::teletext_pid, pid_of(cached, lamedb::cached_teletext_pid, 0));

        groups.add(t.position, std::move(entry));
    }

    return groups.put_into(table);
}

} // namespace sendolin
