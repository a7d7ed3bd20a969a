/*
 * Puts the digital channel lists of an image in the order of a channel list file.
 * is_channel_list_file tells such a file from an image; read_reference_list parses a CSV directly
 * and other kinds through an ImportTable, and both ways end in a ReferenceList. order_like_list
 * then pairs the digitally active satellites with groups of that list, has order_after_reference
 * work out the new rows and rewrites the records of `t` in place. Reading comes first and touches
 * no image table, so a refused file changes nothing. The result holds slots, not satellite names,
 * so summary needs the tables again.
 */
#include "import/list_reference_order.h"

#include "image/codecs.h"
#include "image/image_file.h"
#include "image/layout.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"
#include "import/reference_order.h"

#include <algorithm>
#include <cstdlib>

namespace sendolin {
namespace {

// Compared with a strict "<", so differences of 0 to 4 MHz match: 11836 pairs with 11840 but not
// with 11841. The slack also absorbs csv_mhz rounding up where digital_keys cuts the fraction off.
constexpr long long frequency_tolerance = 5; // MHz, as "order like another image" matches
constexpr unsigned undefined_service_id = 8191;
/// No channel list file comes near this; larger files are refused before reading.
constexpr std::size_t largest_list_file = 64u * 1024u * 1024u;

/// The fields of each CSV record (RFC 4180: quoted fields may hold commas,
/// quotes doubled and line breaks).
std::vector<std::vector<std::string>> csv_records(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    // Set once the current line has begun a field, which the text in `field` cannot always show: a
    // line of just two quotes, or one ending in a comma, leaves `field` empty and still is a
    // record. Blank lines leave it false and are dropped.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or the first of the pair
            // would end the field. Inside quotes, b"" followed by a third quote gives b" and then
            // closes.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string is valid but its content is unspecified, so it is cleared before
            // reuse; the same goes for `fields` at the end of a line.
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) {
                fields.push_back(std::move(field));
                records.push_back(std::move(fields));
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last line may end without a line break, so what has been collected is stored here.
    if (any || !field.empty()) {
        fields.push_back(std::move(field));
        records.push_back(std::move(fields));
    }
    return records;
}

std::optional<long long> whole(const std::string& text) {
    // Nine digits keep the value at 999999999 or less, so the later casts to int and unsigned lose
    // nothing. An empty text, a sign or a blank gives nullopt instead of passing for 0.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

/// "11836.500" to whole MHz, rounded.
std::optional<long long> csv_mhz(const std::string& text) {
    const std::size_t dot = text.find('.');
    const auto mhz = whole(text.substr(0, dot));
    if (!mhz) return std::nullopt;
    // Only the first decimal decides: "11836.500" gives 11837, "11836.499" gives 11836. Without a
    // dot, find returns npos, substr takes the whole text and nothing is rounded.
    const bool round_up = dot != std::string::npos && dot + 1 < text.size() && text[dot + 1] >= '5';
    return *mhz + (round_up ? 1 : 0);
}

/// The group standing for `slot`, or -1.
int matching_group(const EditTables& t, bool ci_flag, int slot, const ReferenceList& list,
                   bool csv) {
    if (list.one_group_for_all) return list.groups.empty() ? -1 : 0;
    const int position = slot_position(t, ci_flag, slot);
    const Bytes name = trimmed_name(t.a_satname[slot]);
    int first_at_position = -1;
    int same_name = -1;
    int same_slot = -1;
    // One pass ranks the groups: position and name together win at once, then the first at the
    // position, then the first of the same name elsewhere. If group 0 has only the position, group
    // 1 only the name and group 2 both, the answer is 2; without group 2 it is 0.
    for (int g = 0; g < static_cast<int>(list.groups.size()); ++g) {
        const ReferenceGroup& group = list.groups[g];
        // Two empty names do not count as equal, or a nameless satellite would pair with the first
        // nameless group.
        const bool named = !name.empty() && trimmed_name(group.name) == name;
        if (group.position && *group.position == position) {
            if (named) return g;
            if (first_at_position < 0) first_at_position = g;
        } else if (named && same_name < 0) {
            same_name = g;
        }
        if (group.slot && *group.slot == slot && same_slot < 0) same_slot = g;
    }
    if (first_at_position >= 0) return first_at_position;
    if (same_name >= 0) return same_name;
    // Groups from a CSV carry no position, so for them only the name and then the slot can decide;
    // the slot still finds a satellite that was renamed since the export.
    return csv ? same_slot : -1;
}

} // namespace

// Collects channels in `current` and stores it when the next heading or the end of the table
// comes. Channels ahead of the first heading form a group without name, position or slot, which
// matching_group cannot pick once a heading follows. With no heading at all, that one group serves
// every satellite.
ReferenceList reference_from_table(const ImportTable& table) {
    ReferenceList list;
    ReferenceGroup current;
    bool any_heading = false;
    int headings = 0;
    for (int e = 1; e <= table.import_count; ++e) {
        const Bytes& entry = table.entry(e);
        if (is_heading(entry, SatView::digital)) {
            // A heading without channels still becomes a group; only the untouched `current`
            // before a first heading is skipped.
            if (any_heading || !current.channels.empty()) list.groups.push_back(current);
            any_heading = true;
            ++headings;
            current = ReferenceGroup{};
            // The name as the import dialog lists the group.
            const std::vector<Bytes> names = group_names(table);
            // `headings` is already counted up here, so the first heading reads names[1] and
            // group_positions[2]. Past the end of either array the name stays empty or the
            // position unset.
            if (static_cast<std::size_t>(headings) < names.size())
                current.name = trimmed_name(names[static_cast<std::size_t>(headings)]);
            const int position = headings + 1 <= import_limits::group_positions
                                     ? table.group_positions[static_cast<std::size_t>(headings + 1)]
                                     : 0;
            // 0 is what a heading without a position reads as.
            if (position != 0) current.position = position;
            continue;
        }
        ReferenceChannel ch;
        ch.name = trimmed_name(cleaned_name(entry));
        const unsigned sid = rec_word(entry, dvb_entry::service_id);
        if (sid != undefined_service_id) ch.service_id = sid;
        const unsigned mhz = rec_word(entry, dvb_entry::frequency);
        // Without a frequency the channel can match by name only, since the stronger rule in
        // order_like_list needs both frequency and service id.
        if (mhz != 0) ch.mhz = mhz;
        // In an entry a clear bit 0 means horizontal, while digital_keys takes a non-zero polarity
        // byte of the transponder record as horizontal. Both have to end in the same meaning,
        // because order_like_list compares the two flags.
        ch.horizontal = (byte_at(entry, dvb_entry::polarisation) & 1u) == 0;
        ch.radio = is_radio_entry(entry, SatView::digital);
        current.channels.push_back(std::move(ch));
    }
    if (any_heading || !current.channels.empty()) list.groups.push_back(std::move(current));
    list.one_group_for_all = !any_heading;
    return list;
}

std::optional<ReferenceList> reference_from_csv(const Bytes& csv, Message& refusal) {
    std::string_view text(csv);
    // The export starts with a UTF-8 byte order mark; left in place it would become part of the
    // first header field, which then would not equal "sat".
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto records = csv_records(text);
    // The export numbers satellites from 1 under "sat"; earlier versions wrote
    // the slot, from 0, under "slot".
    const std::vector<std::string> header_rest = {"satellite",   "list",      "number",
                                                  "name",        "frequency", "polarisation",
                                                  "symbol rate", "FEC",       "service id"};
    const bool numbered_from_one =
        !records.empty() && !records[0].empty() && records[0][0] == "sat";
    const bool numbered_from_zero =
        !records.empty() && !records[0].empty() && records[0][0] == "slot";
    // The fields are read by index below, so the header names must stand in exactly this order.
    // Further columns after "service id" are accepted and ignored.
    if ((!numbered_from_one && !numbered_from_zero) || records[0].size() < header_rest.size() + 1 ||
        !std::equal(header_rest.begin(), header_rest.end(), records[0].begin() + 1)) {
        refusal = {"The file is no channel list of Sendolin: its first line is not the header "
                   "\"sat,satellite,list,...\" that the CSV export writes.",
                   "Die Datei ist keine Kanalliste von Sendolin: ihre erste Zeile ist nicht die "
                   "Kopfzeile \"sat,satellite,list,...\", die der CSV-Export schreibt."};
        return std::nullopt;
    }
    const std::size_t columns = header_rest.size() + 1;
    ReferenceList list;
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::vector<std::string> f = records[r];
        // Pads a short row with empty fields so that f[9] exists. An absent service id then reads
        // as empty, `whole` returns nullopt and the channel is left to the match by name.
        f.resize(columns);
        if (f[2] != "TV" && f[2] != "radio") continue; // the analog lists
        auto slot = whole(f[0]);
        // A "sat" of 1 is slot 0; under the "slot" header the number is taken as it stands.
        if (slot && numbered_from_one) slot = *slot - 1;
        const Bytes satellite = trimmed_name(utf8_to_cp1252(f[1]));
        // Only the last group is compared, so the rows of a satellite must stand together; rows
        // that return after another satellite start a second group. TV and radio rows share a
        // group and are told apart by ch.radio.
        if (list.groups.empty() || list.groups.back().name != satellite ||
            list.groups.back().slot != (slot ? std::optional<int>(*slot) : std::nullopt)) {
            ReferenceGroup g;
            g.name = satellite;
            if (slot) g.slot = static_cast<int>(*slot);
            list.groups.push_back(std::move(g));
        }
        ReferenceChannel ch;
        ch.name = trimmed_name(utf8_to_cp1252(f[4]));
        ch.mhz = csv_mhz(f[5]);
        ch.horizontal = f[6] == "H";
        if (const auto sid = whole(f[9])) ch.service_id = static_cast<unsigned>(*sid);
        ch.radio = f[2] == "radio";
        list.groups.back().channels.push_back(std::move(ch));
    }
    return list;
}

bool is_channel_list_file(const std::string& path) {
    // The name decides before the file is opened, so a missing "x.csv" still counts as a channel
    // list and read_reference_list gets to report it.
    for (const char* ending : {".dvb", ".txt", ".shtml", ".sdx", ".conf", ".csv", ".CSV"})
        if (path.ends_with(ending)) return true;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "lamedb") return true;
    FileRead file = read_regular_file(path, largest_list_file);
    // A file that cannot be read, or is over the size limit, does not count as a channel list.
    if (file.status != ReadStatus::ok) return false;
    if (list_file_kind(path, file.bytes) != ListFileKind::dvb2000) return true;
    // Images have one of two sizes; a DVB2000 list is a multiple of its records.
    return file.bytes.size() != layout::ad_image_size && file.bytes.size() != layout::ci_image_size;
}

std::optional<ReferenceList> read_reference_list(const std::string& path, Message& refusal) {
    if (path.ends_with(".csv") || path.ends_with(".CSV")) {
        FileRead file = read_regular_file(path, largest_list_file);
        if (file.status == ReadStatus::not_found) {
            refusal = {"File not found", "File not found"};
            return std::nullopt;
        }
        if (file.error) {
            refusal = *file.error;
            return std::nullopt;
        }
        return reference_from_csv(file.bytes, refusal);
    }
    // Loaded in the digital view because reference_from_table decodes entries at the dvb_entry
    // offsets and tests headings for that view.
    ImportTable table;
    const LoadResult result = load_import_file(table, path, SatView::digital);
    if (result.refusal) {
        refusal = *result.refusal;
        return std::nullopt;
    }
    return reference_from_table(table);
}

ListReorderResult order_like_list(EditTables& t, bool ci_flag, const ReferenceList& list) {
    ListReorderResult result;
    // Only reference_from_csv sets a slot, so a single one shows that the list came from a CSV.
    const bool csv = std::any_of(list.groups.begin(), list.groups.end(),
                                 [](const ReferenceGroup& g) { return g.slot.has_value(); });
    for (int s = 0; s < layout::satellite_slots; ++s) {
        if (!in_order(t.d_satdisp, s)) continue;
        // Groups are not used up: two slots of the image may be ordered after the same group.
        const int g = matching_group(t, ci_flag, s, list, csv);
        if (g < 0) continue;
        const ReferenceGroup& group = list.groups[static_cast<std::size_t>(g)];
        ListReorder sat;
        sat.slot = s;
        sat.group = group.name;
        for (bool radio : {false, true}) {
            const std::vector<DigitalKey> mine = digital_keys(t, s, radio);
            std::vector<const ReferenceChannel*> theirs;
            for (const ReferenceChannel& ch : group.channels)
                if (ch.radio == radio) theirs.push_back(&ch);
            const ListOrder order = order_after_reference(
                static_cast<int>(mine.size()), static_cast<int>(theirs.size()),
                [&](int i, int j) {
                    // `i` is a row of the image's list, `j` an index into `theirs`, which holds
                    // only TV or only radio channels. The optionals are tested before they are
                    // dereferenced.
                    const ReferenceChannel& r = *theirs[j];
                    return mine[i].mhz >= 0 && r.mhz && r.service_id &&
                           mine[i].service_id == *r.service_id &&
                           mine[i].horizontal == r.horizontal &&
                           std::llabs(mine[i].mhz - *r.mhz) < frequency_tolerance;
                },
                [&](int i, int j) {
                    return !mine[i].name.empty() && mine[i].name == theirs[j]->name;
                });
            const int base = digital_element(0, radio);
            ListRecords ordered;
            for (int k = 0; k < static_cast<int>(order.rows.size()); ++k) {
                // Counts changed row numbers, not matches: the order {2, 0, 1} counts three moved
                // although one channel went to the top, and a matched channel already in its row
                // counts none.
                if (order.rows[k] != k) ++sat.moved;
                ordered.push_back(t.d_ch[s][static_cast<std::size_t>(base + order.rows[k])]);
            }
            // The whole list is gathered in `ordered` first, since writing row by row would
            // overwrite records still to be read. order.rows names every row of the list once, so
            // no record is lost or doubled, and elements beyond the list stay as they are.
            std::move(ordered.begin(), ordered.end(), t.d_ch[s].begin() + base);
            sat.matched += order.placed;
            sat.left += static_cast<int>(mine.size()) - order.placed;
        }
        // Added even when no channel matched, so the summary shows the satellite with 0 matched.
        result.satellites.push_back(std::move(sat));
    }
    return result;
}

Message ListReorderResult::summary(const EditTables& t) const {
    if (satellites.empty())
        return {"No satellite of the image is in the channel list.",
                "Kein Satellit des Bildes ist in der Kanalliste."};
    Message m;
    // Only a count of 1 takes the singular: "1 channel matched" but "0 channels matched".
    const auto channels = [](int n, const char* en, const char* de) {
        const std::string count = std::to_string(n);
        return Message{count + (n == 1 ? " channel " : " channels ") + en,
                       count + (n == 1 ? " Kanal " : " Kanäle ") + de};
    };
    for (const ListReorder& s : satellites) {
        const std::string name = name_text(t.a_satname[s.slot]);
        const std::string number = std::to_string(s.slot + 1);
        // The group has no name when the list came without headings, so the text then speaks of
        // the list itself.
        const Message after = s.group.empty() ? Message{"after the list", "nach der Liste"}
                                              : Message{"after \"" + cp1252_to_utf8(s.group) + "\"",
                                                        "nach \"" + cp1252_to_utf8(s.group) + "\""};
        const Message matched = channels(s.matched, "matched", "gefunden");
        m.en += "Satellite " + number + " " + name + " " + after.en + ": " + matched.en + ", " +
                std::to_string(s.moved) + " moved, " + std::to_string(s.left) +
                " left in their order.\n";
        m.de += "Satellit " + number + " " + name + " " + after.de + ": " + matched.de + ", " +
                std::to_string(s.moved) + " verschoben, " + std::to_string(s.left) +
                " in ihrer Reihenfolge belassen.\n";
    }
    return m;
}

} // namespace sendolin
