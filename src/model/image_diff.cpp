/*
 * Works out how two decoded receiver images differ and words the result in English and German.
 * compare_images appends to one list of differences in a fixed order: the variant, each satellite
 * slot, the general settings, and last the bytes nothing else names. For a slot, compare_satellite
 * turns the lists of both images into entries, compare_lists pairs these up, and a Collector words
 * the outcome, while the row records go to a second list. The text functions at the end read that
 * result; summary_lines merges neighbouring differences of the same area and slot, so it depends
 * on the order in which they were appended.
 */
#include "model/image_diff.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

#include <algorithm>
#include <map>
#include <set>

namespace sendolin {
namespace {

using Area = ImageDifference::Area;

/// "1 digital TV channel differs" / "2 digital TV channels differ".
Message counted(std::size_t n, const char* one_en, const char* many_en, const char* one_de,
                const char* many_de) {
    // The verb is added here, so callers pass bare noun phrases. Zero would take the plural, but
    // the callers return or skip before they get here with nothing to count.
    const bool one = n == 1;
    return {number(n) + " " + (one ? one_en : many_en) + (one ? " differs" : " differ"),
            number(n) + " " + (one ? one_de : many_de) +
                (one ? " unterscheidet sich" : " unterscheiden sich")};
}

/// Names in quotes, at most ten of them.
std::string name_list(const std::vector<std::string>& names, Language l) {
    // Twelve names give ten quoted ones and then " and 2 more". The language changes just these
    // closing words, not the names.
    constexpr std::size_t shown = 10;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i)
        text += (i ? ", \"" : "\"") + names[i] + "\"";
    if (names.size() > shown)
        text +=
            pick(l, " and ", " und ") + number(names.size() - shown) + pick(l, " more", " weitere");
    return text;
}

// The plural comes before the singular here, while counted() takes the singular first, so
// Collector::list has to reorder them when it passes them on.
struct ListKind {
    const char* en;     // "digital TV channels"
    const char* de;     // "digitale TV-Kanäle"
    const char* one_en; // "digital TV channel"
    const char* one_de;
};
constexpr ListKind analog_tv_kind{"analog TV channels", "analoge TV-Kanäle", "analog TV channel",
                                  "analoger TV-Kanal"};
constexpr ListKind analog_radio_kind{"analog radio channels", "analoge Radiokanäle",
                                     "analog radio channel", "analoger Radiokanal"};
constexpr ListKind digital_tv_kind{"digital TV channels", "digitale TV-Kanäle",
                                   "digital TV channel", "digitaler TV-Kanal"};
constexpr ListKind digital_radio_kind{"digital radio channels", "digitale Radiokanäle",
                                      "digital radio channel", "digitaler Radiokanal"};
constexpr ListKind transponder_kind{"transponders", "Transponder", "transponder", "Transponder"};

/// A field of an entry as the user reads it.
struct FieldValue {
    // field_changes pairs the fields of two entries by position and takes the label from the
    // first, so a function that builds entries must give them the same fields in the same order
    // each time.
    const char* en;
    const char* de;
    std::string value;
};

/// A list entry: the name it is known by, the bytes that make it up, its
/// fields by name, and what makes it the same channel under another name
/// (empty: a rename is only seen at the same row).
struct Entry {
    std::string name;
    // Decides whether two matched entries differ. Bytes that may differ without the entry having
    // changed must be cleared before they are put here.
    Bytes content;
    std::vector<FieldValue> fields;
    std::string identity;
    /// `content` without the bytes its name is made of.
    Bytes unnamed;
};

/// An entry in both images whose content differs: its name in the second.
struct ChangedEntry {
    std::string name;
    std::vector<FieldChange> fields;
};

/// What happened to a list between the two images, matched by name: the
/// k-th entry of a name in one list is the k-th of that name in the other.
struct ListChanges {
    // An entry that both moved and changed stands in both lists.
    std::vector<std::string> added, removed, moved;
    std::vector<ChangedEntry> changed;
    /// Entries under a new name: their fields begin with the name.
    std::vector<ChangedEntry> renamed;
    /// The same, entry by entry with their rows; `slot`, `list` and the
    /// fields are the caller's to fill.
    std::vector<RowDifference> rows;
    // Moved and changed names go through one set, so an entry that did both counts once: moved {A,
    // B} and changed {B} add 2, not 3. Renamed entries are in neither list and are added by
    // themselves.
    std::size_t count() const {
        std::set<std::string> touched(moved.begin(), moved.end());
        for (const ChangedEntry& c : changed)
            touched.insert(c.name);
        return added.size() + removed.size() + renamed.size() + touched.size();
    }
};

/// The fields that differ, by name; "other bytes" when only unnamed bytes do.
std::vector<FieldChange> field_changes(const Entry& a, const Entry& b) {
    std::vector<FieldChange> out;
    // The name goes first and leaves `named` false: a renamed entry whose hidden bytes also differ
    // gets both the name and the "other bytes" line.
    if (a.name != b.name) out.push_back({"name", "Name", a.name, b.name});
    bool named = false;
    for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i)
        if (a.fields[i].value != b.fields[i].value) {
            out.push_back({a.fields[i].en, a.fields[i].de, a.fields[i].value, b.fields[i].value});
            named = true;
        }
    // Bytes no field names (flags the window does not show, say) still count.
    if (!named && a.unnamed != b.unnamed) out.push_back({"other bytes", "andere Bytes", "", ""});
    return out;
}

/// Positions in `b` that the longest common subsequence of the two index
/// sequences leaves out: the entries that changed their place.
std::vector<bool> out_of_order(const std::vector<int>& a, const std::vector<int>& b) {
    // lcs[i][j] is the length of the longest common subsequence of a from i on and b from j on,
    // filled from the end, with a border of zeros for the empty tails. For a = {0,1,2,3} and b =
    // {3,0,1,2} the common part is 0,1,2, so just position 0 of b is left marked as moved.
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<unsigned short>> lcs(n + 1, std::vector<unsigned short>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? static_cast<unsigned short>(lcs[i + 1][j + 1] + 1)
                                     : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    // Each position starts as moved and is cleared when the walk matches it, so positions of b
    // that are left when a runs out stay marked.
    std::vector<bool> moved(m, true);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i] == b[j]) {
            moved[j] = false;
            ++i;
            ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            // On a tie the walk gives up the entry of a. For a swap, a = {0,1} and b = {1,0}, it
            // skips 0, matches 1 at position 0 of b and reports position 1 as moved: one entry,
            // not two.
            ++i;
        } else {
            ++j;
        }
    }
    return moved;
}

/// A field of the records a list holds, for the compare window's rows.
struct RecordField {
    const char* en;
    const char* de;
    // Counted from the start of the entry's content, not of the image.
    std::size_t offset;
    int width; // bytes; 3 a 24-bit kHz value shown in MHz, 2 a word, 1 a byte
};

/// The digital record is compared with its transponder appended.
constexpr std::size_t appended_transponder = layout::digital_channel_size;

constexpr RecordField digital_fields[] = {
    {"service id", "Service-ID", digital_channel::service_id, 2},
    {"video PID", "Video-PID", digital_channel::video_pid, 2},
    {"audio PID", "Audio-PID", digital_channel::audio_pid, 2},
    {"PCR PID", "PCR-PID", digital_channel::pcr_pid, 2},
    {"teletext PID", "Videotext-PID", digital_channel::teletext_pid, 2},
    {"scrambled", "verschlüsselt", digital_channel::scrambled, 1},
    {"FAV", "FAV", digital_channel::fav, 1},
    {"locked", "gesperrt", digital_channel::locked, 1},
    {"frequency", "Frequenz", appended_transponder + transponder::frequency, 3},
    {"polarisation", "Polarisation", appended_transponder + transponder::polarity, 1},
    {"symbol rate", "Symbolrate", appended_transponder + transponder::symbol_rate, 2},
    {"FEC", "FEC", appended_transponder + transponder::fec, 1},
};
constexpr RecordField analog_fields[] = {
    {"frequency (1/4 MHz)", "Frequenz (1/4 MHz)", analog_channel::frequency, 2},
    {"audio left", "Audio links", analog_channel::audio_left, 2},
    {"audio right", "Audio rechts", analog_channel::audio_right, 2},
    {"decoder", "Decoder", analog_channel::decoder, 1},
    {"video flags", "Videobits", analog_channel::video_flags, 1},
    {"audio flags", "Audiobits", analog_channel::audio_flags, 1},
};
constexpr RecordField transponder_fields[] = {
    {"frequency", "Frequenz", transponder::frequency, 3},
    {"polarisation", "Polarisation", transponder::polarity, 1},
    {"symbol rate", "Symbolrate", transponder::symbol_rate, 2},
    {"FEC", "FEC", transponder::fec, 1},
};

std::string field_text(std::string_view record, const RecordField& f) {
    // A record that ends before the field does gives "-" instead of being read past its end, so a
    // field present on one side alone still shows as a difference.
    if (record.size() < f.offset + static_cast<std::size_t>(f.width)) return "-";
    if (f.width == 1) return number(byte_at(record, f.offset));
    if (f.width == 2) return number(rec_word(record, f.offset));
    // 11953500 gives 11953 and a remainder of 500, shown as "11953.5 MHz".
    const unsigned khz = rec_u24(record, f.offset);
    std::string text = number(khz / 1000);
    if (khz % 1000 != 0) {
        // Adding 1000 and cutting the first digit keeps the leading zeros: 50 becomes 1050, then
        // "050", then "05". Without it 50 kHz would read as .5 MHz.
        std::string fraction = number(khz % 1000 + 1000).substr(1);
        // Ends before the text is empty, as the remainder is not zero here and so has another
        // digit.
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " MHz";
}

// Compares two contents by the field table of their list and returns the fields whose texts
// differ. The result is empty when the difference lies in bytes the table does not name; the row
// is then still reported, but without fields.
std::vector<RowDifference::Field> field_differences(ListId list, const Bytes& a, const Bytes& b) {
    std::vector<RowDifference::Field> out;
    // Generic because the tables are arrays of different lengths.
    const auto compare = [&](const auto& fields) {
        for (const RecordField& f : fields) {
            const std::string va = field_text(a, f), vb = field_text(b, f);
            if (va != vb) out.push_back({{f.en, f.de}, va, vb});
        }
    };
    switch (list) {
    case ListId::atv:
    case ListId::aradio:
        compare(analog_fields);
        break;
    case ListId::dtv:
    case ListId::dradio:
        compare(digital_fields);
        break;
    case ListId::tp:
        compare(transponder_fields);
        break;
    }
    return out;
}

// Pairs the entries in steps: first by name and occurrence, then the left-over ones as renames;
// what still has no partner was removed or added. The pairs that kept their name are then checked
// for content and for order. Texts and row records are gathered side by side, so a new kind of
// change has to be put into both.
ListChanges compare_lists(const std::vector<Entry>& a, const std::vector<Entry>& b, ListId list) {
    ListChanges changes;
    // Key of an entry: its name and which occurrence of that name it is.
    auto keys = [](const std::vector<Entry>& entries) {
        // Numbers equal names from 0 in list order: "A", "B", "A" gives (A,0), (B,0), (A,1). This
        // makes the keys unique within a list, so the maps below lose no row.
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, int>> out;
        for (const Entry& e : entries)
            out.emplace_back(e.name, seen[e.name]++);
        return out;
    };
    const auto keys_a = keys(a), keys_b = keys(b);
    std::map<std::pair<std::string, int>, std::size_t> where_a;
    for (std::size_t i = 0; i < a.size(); ++i)
        where_a[keys_a[i]] = i;
    std::map<std::pair<std::string, int>, std::size_t> where_b;
    for (std::size_t j = 0; j < b.size(); ++j)
        where_b[keys_b[j]] = j;

    // An unmatched entry is renamed when an unmatched one of the other image
    // is the same channel (same identity), or, for entries without one,
    // faces it on the same row.
    std::map<std::size_t, std::size_t> renamed_to; // a row -> b row
    // Rows of b that already have a partner; without it two rows of a could claim the same renamed
    // entry.
    std::set<std::size_t> renamed_from_b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (where_b.count(keys_a[i])) continue;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (where_a.count(keys_b[j]) || renamed_from_b.count(j)) continue;
            // Entries without an identity pair up just on the same row. A transponder retuned in
            // row 2 is seen as renamed, but if a new one was inserted above it, the two names no
            // longer face each other and are not paired.
            const bool same = a[i].identity.empty() ? i == j : a[i].identity == b[j].identity;
            if (!same) continue;
            renamed_to[i] = j;
            renamed_from_b.insert(j);
            break;
        }
    }
    // Builds one row record. An index beyond the end of its list means the entry is missing on
    // that side and becomes -1. The name is the one in the first image if the entry was there,
    // otherwise the one in the second.
    const auto row = [&](RowDifference::Change change, std::size_t i, std::size_t j) {
        RowDifference r;
        r.change = change;
        r.row = i < a.size() ? static_cast<int>(i) : -1;
        r.other_row = j < b.size() ? static_cast<int>(j) : -1;
        r.name = r.row >= 0 ? a[i].name : b[j].name;
        r.list = list;
        // b[j] may be read here because a rename has a row on both sides; for a removed entry j is
        // beyond the end.
        if (change == RowDifference::Change::renamed) r.other_name = b[j].name;
        // Added and removed rows have one side only and so get no fields.
        if (r.row >= 0 && r.other_row >= 0)
            r.fields = field_differences(list, a[i].content, b[j].content);
        changes.rows.push_back(std::move(r));
    };
    // The largest std::size_t, so the comparisons with the list sizes in `row` fail for it and
    // give -1.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (where_b.count(keys_a[i])) continue;
        if (const auto to = renamed_to.find(i); to != renamed_to.end()) {
            changes.renamed.push_back({b[to->second].name, field_changes(a[i], b[to->second])});
            row(RowDifference::Change::renamed, i, to->second);
        } else {
            changes.removed.push_back(a[i].name);
            row(RowDifference::Change::removed, i, none);
        }
    }
    // Both sequences hold rows of a for the entries found in both lists: order_a ascending,
    // order_b as they follow each other in b. With a = A,B,C and b = C,A,X,B they are {0,1,2} and
    // {2,0,1}, and common_b, the rows of b, is {0,1,3}. Working with common entries keeps an
    // insertion or a removal from looking like a move of all that follows.
    std::vector<int> order_a, order_b;
    std::vector<std::size_t> common_b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (where_b.count(keys_a[i])) order_a.push_back(static_cast<int>(i));
    for (std::size_t j = 0; j < b.size(); ++j) {
        const auto found = where_a.find(keys_b[j]);
        if (found == where_a.end()) {
            if (!renamed_from_b.count(j)) {
                changes.added.push_back(b[j].name);
                row(RowDifference::Change::added, none, j);
            }
            continue;
        }
        order_b.push_back(static_cast<int>(found->second));
        common_b.push_back(j);
        // Recorded for moved entries too, so the text lines tell both the move and the new values.
        if (a[found->second].content != b[j].content)
            changes.changed.push_back({b[j].name, field_changes(a[found->second], b[j])});
    }
    // With equal orders nothing moved, and the table of (n+1) times (m+1) cells in out_of_order is
    // not built. The vector made instead is all false but just as long, as the loop below runs
    // over it to find changed entries.
    const std::vector<bool> moved =
        order_a != order_b ? out_of_order(order_a, order_b) : std::vector<bool>(order_b.size());
    for (std::size_t k = 0; k < moved.size(); ++k) {
        const std::size_t j = common_b[k];
        const std::size_t i = static_cast<std::size_t>(order_b[k]);
        if (moved[k]) changes.moved.push_back(b[j].name);
        // An entry gets one row record: if it moved and changed it is listed as moved, and its
        // fields carry the changed values.
        if (moved[k])
            row(RowDifference::Change::moved, i, j);
        else if (a[i].content != b[j].content)
            row(RowDifference::Change::changed, i, j);
    }
    // Row by row, the added ones where they stand in the second list.
    std::stable_sort(changes.rows.begin(), changes.rows.end(),
                     [](const RowDifference& x, const RowDifference& y) {
                         // Rows of both lists are compared as plain numbers. When they are equal
                         // the order of insertion stays: renamed and removed rows first, then
                         // added ones, then moved and changed ones.
                         return (x.row >= 0 ? x.row : x.other_row) <
                                (y.row >= 0 ? y.row : y.other_row);
                     });
    return changes;
}

// Takes any non-zero value as on, so callers can pass a masked bit such as `audio & 0x10` as it
// is.
const char* on_off(unsigned value) {
    return value != 0 ? "on" : "off";
}

std::string trimmed(std::string text) {
    // For a text of nothing but spaces the search gives npos, and the erase then empties the text.
    text.erase(0, text.find_first_not_of(' '));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Entries without a name all share this one and are therefore matched by occurrence: the first
// nameless entry of one list with the first of the other.
std::string unnamed_if_empty(std::string name) {
    return name.empty() ? "(no name)" : name;
}

// The content is the whole record and the identity stays empty, so a renamed analog channel is
// recognised just on its old row.
std::vector<Entry> analog_entries(const Receiver& rx, int slot, int list) {
    std::vector<Entry> out;
    const EditTables& t = rx.tables;
    for (int k = 0; k < analog_list_length(t, slot, list); ++k) {
        const Record& r = t.a_ch[list][slot][k];
        // The bits of both flag bytes that no mask below picks out have no field here. A change in
        // them alone gives "other bytes" in the text line, while the row record names the byte
        // through analog_fields.
        const unsigned video = byte_at(r, analog_channel::video_flags);
        const unsigned audio = byte_at(r, analog_channel::audio_flags);
        std::vector<FieldValue> fields{
            {"frequency", "Frequenz",
             analog_frequency_text(rec_word(r, analog_channel::frequency))},
            {"polarisation", "Polarisation", (video & 0x40) != 0 ? "hor" : "vert"},
            {"fav", "FAV", on_off(audio & 0x10)},
            {"locked", "gesperrt", on_off(audio & 0x20)},
            {"audio mode", "Audiomodus", (audio & 0x08) != 0 ? "mono" : "stereo"},
        };
        // Overwrites the name with as many zero bytes, which keeps the other offsets in place.
        // With the name left in, each rename would also be reported as "other bytes".
        Bytes unnamed(r);
        unnamed.replace(analog_channel::name, analog_channel::name_size, analog_channel::name_size,
                        '\0');
        out.push_back({unnamed_if_empty(name_text(
                           get_field(r, analog_channel::name, analog_channel::name_size))),
                       r.str(),
                       std::move(fields),
                       {},
                       std::move(unnamed)});
    }
    return out;
}

/// A transponder without its owner byte, which names the slot it is filed under.
Bytes transponder_content(std::string_view record) {
    // Works on a copy, so the model keeps its owner byte. A record too short to have that byte is
    // left as it is.
    Bytes r(record);
    if (r.size() > transponder::sat_index) r[transponder::sat_index] = 0;
    return r;
}

// Serves as the name of a transponder entry and as the way a digital channel refers to its
// transponder. Polarity 0 reads as V, any other value as H.
std::string transponder_text(std::string_view r) {
    const unsigned mhz = transponder_mhz(rec_u24(r, transponder::frequency));
    const bool vertical = byte_at(r, transponder::polarity) == 0;
    return number(mhz) + " MHz " + (vertical ? "V" : "H");
}

// Builds the TV or the radio entries of a slot; digital_element turns the position in that list
// into the element of the shared channel table. The identity joins the service id and the
// transponder, such as "5000 11836 MHz H", so a renamed channel is found again even on another
// row.
std::vector<Entry> digital_entries(const Receiver& rx, int slot, bool radio) {
    std::vector<Entry> out;
    const EditTables& t = rx.tables;
    for (int k = 0; k < digital_list_length(t, slot, radio); ++k) {
        // A copy, as the lines below clear parts of it before it becomes the content.
        Bytes r(t.d_ch[slot][digital_element(k, radio)]);
        const std::string name = unnamed_if_empty(name_text(digital_name(r)));
        // The save writes the owner byte, and a transponder row number moves
        // when another transponder goes: the transponder itself is compared.
        const int tp_row = static_cast<int>(rec_word(r, digital_channel::tp_index));
        if (r.size() > digital_channel::sat_index) r[digital_channel::sat_index] = 0;
        // Must come after the row number has been read above, or each channel would seem to point
        // at row 0.
        put_word(r, digital_channel::tp_index, 0);
        std::string transponder = "none";
        // A row number outside the slot's transponders leaves "none" instead of reading past the
        // table.
        if (tp_row >= 0 && tp_row < t.tp_count(slot)) {
            // The transponder by its frequency and polarity: a change of its
            // own values is the transponder's, told once in its list.
            transponder = transponder_text(t.d_tp[slot][static_cast<std::size_t>(tp_row)]);
            r += transponder;
        }
        const auto word = [&](std::size_t at) { return number(rec_word(r, at)); };
        std::vector<FieldValue> fields{
            {"service id", "Service ID", word(digital_channel::service_id)},
            {"transponder", "Transponder", transponder},
            {"video PID", "Video-PID", word(digital_channel::video_pid)},
            {"audio PID", "Audio-PID", word(digital_channel::audio_pid)},
            {"PCR PID", "PCR-PID", word(digital_channel::pcr_pid)},
            {"teletext PID", "Videotext-PID", word(digital_channel::teletext_pid)},
            {"fav", "FAV", on_off(byte_at(r, digital_channel::fav))},
            {"locked", "gesperrt", on_off(byte_at(r, digital_channel::locked))},
            {"scrambled", "verschlüsselt", on_off(byte_at(r, digital_channel::scrambled))},
        };
        // The same service on the same transponder is the same channel, renamed.
        std::string identity = word(digital_channel::service_id) + " " + transponder;
        Bytes unnamed = r;
        unnamed.replace(digital_channel::name, digital_channel::name_size,
                        digital_channel::name_size, '\0');
        out.push_back({name, r, std::move(fields), std::move(identity), std::move(unnamed)});
    }
    return out;
}

// A transponder stores no name, so one is made from its values: a retuned transponder no longer
// matches by name and is paired as a rename if it kept its row.
std::vector<Entry> transponder_entries(const Receiver& rx, int slot) {
    std::vector<Entry> out;
    const EditTables& t = rx.tables;
    for (int k = 0; k < t.tp_count(slot); ++k) {
        const Record& r = t.d_tp[slot][static_cast<std::size_t>(k)];
        std::vector<FieldValue> fields{
            {"symbol rate", "Symbolrate", number(rec_word(r, transponder::symbol_rate))},
            {"FEC", "FEC", trimmed(fec_text(byte_at(r, transponder::fec)))},
        };
        // Its name is its frequency and polarity, which a rename cannot keep.
        const Bytes content = transponder_content(r);
        // There are no name bytes to blank, so the content also serves as the unnamed bytes. A
        // frequency change too small to alter the name thus shows as "other bytes" in the text
        // line, since the fields here do not hold the frequency.
        out.push_back({transponder_text(r), content, std::move(fields), {}, content});
    }
    return out;
}

// Stamps area, slot and satellite name on each difference it appends. `out` refers to the caller's
// list, which must outlive the collector.
struct Collector {
    std::vector<ImageDifference>& out;
    Area area;
    int slot;
    std::string name;

    void add(Message detail, Message summary, std::string item = {},
             std::vector<FieldChange> fields = {}) {
        out.push_back({area, slot, name, std::move(detail), std::move(summary), std::move(item),
                       std::move(fields)});
    }

    /// "fav: off → on, name: ARD → Das Erste"
    static Message field_list(const std::vector<FieldChange>& fields) {
        Message m;
        // A field with both values empty, as "other bytes" is, prints its label alone. The
        // separator is chosen by the English text and used for both languages, which grow
        // together.
        for (const FieldChange& f : fields) {
            const std::string sep = m.en.empty() ? "" : ", ";
            const std::string values = f.old_value.empty() && f.new_value.empty()
                                           ? std::string()
                                           : ": " + f.old_value + " \u2192 " + f.new_value;
            m.en += sep + f.en + values;
            m.de += sep + f.de + values;
        }
        return m;
    }

    // Turns the changes of one list into text lines. Each line carries the same summary with the
    // total count, which summary_lines then tells once: one added and two changed channels make
    // three lines but a single "3 digital TV channels differ".
    void list(const ListKind& kind, const ListChanges& c) {
        if (c.count() == 0) return;
        const Message summary = counted(c.count(), kind.one_en, kind.en, kind.one_de, kind.de);
        // All names of one kind go into a single line, which name_list cuts at ten.
        auto line = [&](const std::vector<std::string>& names, const char* en, const char* de) {
            if (names.empty()) return;
            add({std::string(kind.en) + " " + en + ": " + name_list(names, Language::english),
                 std::string(kind.de) + " " + de + ": " + name_list(names, Language::german)},
                summary);
        };
        line(c.added, "added", "hinzugefügt");
        line(c.removed, "removed", "entfernt");
        line(c.moved, "moved", "verschoben");
        // One line per changed entry, each field with its old and new value.
        for (const ChangedEntry& e : c.changed) {
            const Message fields = field_list(e.fields);
            add({std::string(kind.one_en) + " \"" + e.name + "\" changed: " + fields.en,
                 std::string(kind.one_de) + " \"" + e.name + "\" geändert: " + fields.de},
                summary, e.name, e.fields);
        }
        // The new name is not quoted in front, as the fields begin with the old and the new name.
        for (const ChangedEntry& e : c.renamed) {
            const Message fields = field_list(e.fields);
            add({std::string(kind.one_en) + " renamed: " + fields.en,
                 std::string(kind.one_de) + " umbenannt: " + fields.de},
                summary, e.name, e.fields);
        }
    }
};

// The order of the table below is the order of the lines within each side. `lnb` picks the summary
// under which a difference is told.
struct PropertyName {
    SatProperty property;
    const char* en;
    const char* de;
    bool lnb; // false: the longitude or the positioner position
};
constexpr PropertyName properties[] = {
    {SatProperty::longitude, "longitude", "Längengrad", false},
    {SatProperty::position, "positioner position", "Positionerstellung", false},
    {SatProperty::lof_low, "LOF low", "LOF low", true},
    {SatProperty::lof_high, "LOF high", "LOF high", true},
    {SatProperty::skew_hor, "skew hor", "Skew hor", true},
    {SatProperty::skew_vert, "skew vert", "Skew vert", true},
    {SatProperty::diseqc, "DiSEqC", "DiSEqC", true},
    {SatProperty::v12, "12V", "12V", true},
    {SatProperty::khz22, "22 kHz", "22 kHz", true},
    {SatProperty::band_control, "frequency band", "Frequenzband", true},
    {SatProperty::pol_control, "polarisation control", "Polarisationssteuerung", true},
};

// Returns the place counted from 1, or -1 when the slot is not in the order. The first byte that
// is no valid slot ends the order: with 4, 0 and then such a byte, slot 0 has place 2 and slot 7
// has none, whatever follows.
int order_place(const Bytes& order, int slot) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        const unsigned v = byte_at(order, i);
        if (!layout::valid_slot(static_cast<int>(v))) return -1;
        if (static_cast<int>(v) == slot) return static_cast<int>(i) + 1;
    }
    return -1;
}

void compare_satellite(const Receiver& a, const Receiver& b, int s,
                       std::vector<ImageDifference>& out, std::vector<RowDifference>& rows) {
    // compare_lists does not know the slot, so it is filled in here on the way to the result. The
    // rows are moved out and cleared, and the rest is handed back for the collector to word.
    const auto kept = [&](ListChanges changes) {
        for (RowDifference& r : changes.rows) {
            r.slot = s;
            rows.push_back(std::move(r));
        }
        changes.rows.clear();
        return changes;
    };
    const EditTables& ta = a.tables;
    const EditTables& tb = b.tables;
    const std::string name_a = name_text(ta.a_satname[s]);
    const std::string name_b = name_text(tb.a_satname[s]);
    // Uses the name from the first image and falls back to the second, so a newly named satellite
    // is still labelled.
    Collector c{out, Area::satellite, s, name_a.empty() ? name_b : name_a};
    // Analog order, values and lists are compared just when neither image is a CI one.
    const bool analog = !a.ci_flag && !b.ci_flag;

    if (ta.a_satname[s] != tb.a_satname[s])
        c.add({"name \"" + name_a + "\" -> \"" + name_b + "\"",
               "Name \"" + name_a + "\" -> \"" + name_b + "\""},
              {"name differs", "Name unterscheidet sich"});

    auto activity = [&](const Bytes& order_a, const Bytes& order_b, const char* en,
                        const char* de) {
        const int place_a = order_place(order_a, s), place_b = order_place(order_b, s);
        // A place above 0 means active. From -1 to 2 reads "now active", from 2 to 3 is a change
        // of place, and absent on both sides gives no line.
        if ((place_a > 0) != (place_b > 0)) {
            c.add({std::string(place_b > 0 ? "now " : "no longer ") + en + "-active",
                   std::string(place_b > 0 ? "jetzt " : "nicht mehr ") + de + " aktiv"},
                  {"activity differs", "Aktivität unterscheidet sich"});
        } else if (place_a != place_b) {
            // The German text adds "en" to the word passed in, which makes "analogen" of "analog",
            // so callers pass the bare form.
            c.add({std::string("place in the ") + en + " order " + number(place_a) + " -> " +
                       number(place_b),
                   std::string("Platz in der ") + de + "en Reihenfolge " + number(place_a) +
                       " -> " + number(place_b)},
                  {"order differs", "Reihenfolge unterscheidet sich"});
        }
    };
    if (analog) activity(ta.a_satdisp, tb.a_satdisp, "analog", "analog");
    activity(ta.d_satdisp, tb.d_satdisp, "digital", "digital");

    // The longitude and LNB values as the panel shows them, each side on its own.
    for (const SatView view : {SatView::digital, SatView::analog}) {
        if (view == SatView::analog && !analog) continue;
        const char* side_en = view == SatView::digital ? "digital " : "analog ";
        const char* side_de = view == SatView::digital ? "digital " : "analog ";
        for (const PropertyName& p : properties) {
            // The contexts differ in nothing but the CI flag of their image, so different texts
            // come from the data or the variant. Language and decimal sign are fixed, as the same
            // value text goes into both the English and the German line.
            PanelContext ctx_a{view, a.ci_flag, 3, Language::english, '.'};
            PanelContext ctx_b{view, b.ci_flag, 3, Language::english, '.'};
            // The shown texts are compared, not the bytes: a stored difference that the panel
            // shows alike gives no line here.
            const std::string va = trimmed(satellite_value(a, s, p.property, ctx_a).text);
            const std::string vb = trimmed(satellite_value(b, s, p.property, ctx_b).text);
            if (va == vb) continue;
            c.add({std::string(side_en) + p.en + " " + va + " -> " + vb,
                   std::string(side_de) + p.de + " " + va + " -> " + vb},
                  p.lnb ? Message{"LNB values differ", "LNB-Werte unterscheiden sich"}
                        : Message{"position differs", "Position unterscheidet sich"});
        }
    }

    if (analog) {
        c.list(analog_tv_kind, kept(compare_lists(analog_entries(a, s, analog_tv),
                                                  analog_entries(b, s, analog_tv), ListId::atv)));
        c.list(analog_radio_kind,
               kept(compare_lists(analog_entries(a, s, analog_radio),
                                  analog_entries(b, s, analog_radio), ListId::aradio)));
    }
    // The digital lists of a satellite that is not digital-active are not
    // stored; its activity line says what changed.
    if (in_order(ta.d_satdisp, s) && in_order(tb.d_satdisp, s)) {
        c.list(digital_tv_kind, kept(compare_lists(digital_entries(a, s, false),
                                                   digital_entries(b, s, false), ListId::dtv)));
        c.list(digital_radio_kind,
               kept(compare_lists(digital_entries(a, s, true), digital_entries(b, s, true),
                                  ListId::dradio)));
    }
    // Compared for each slot, whatever the variant and whether or not the satellite is active.
    c.list(transponder_kind,
           kept(compare_lists(transponder_entries(a, s), transponder_entries(b, s), ListId::tp)));
}

struct GeneralSetting {
    std::size_t offset;
    std::size_t width;
    const char* en;
    const char* de;
};
// Settings are reported in this order and as plain numbers. A width has to be 1 or 2, as
// field_value knows no other.
constexpr GeneralSetting general_settings[] = {
    {layout::pin, 2, "PIN", "PIN"},
    {layout::aspect, 1, "aspect ratio", "Bildformat"},
    {layout::menu_language, 1, "menu language", "Menüsprache"},
    {layout::time_zone, 1, "time zone", "Zeitzone"},
    {layout::summer_time, 1, "summer time", "Sommerzeit"},
    {layout::banner_time, 1, "banner time", "Einblendzeit"},
    {layout::satellite_count, 1, "satellite count", "Satellitenanzahl"},
    {layout::lnb_power, 1, "LNB power", "LNB-Versorgung"},
    {layout::time_offset, 1, "time offset", "Zeitversatz"},
    {layout::gmt, 1, "GMT", "GMT"},
    {layout::tv_standard, 1, "TV standard", "TV-Norm"},
    {layout::main_audio_language, 1, "first audio language", "erste Audiosprache"},
    {layout::second_audio_language, 1, "second audio language", "zweite Audiosprache"},
    {layout::east_limit, 2, "east limit", "Ost-Limit"},
    {layout::west_limit, 2, "west limit", "West-Limit"},
    {layout::positioner_position, 2, "positioner position", "Positionerstellung"},
    {layout::loop_through, 1, "loop through", "Durchschleifen"},
};

// Any width other than 2 reads a single byte.
unsigned field_value(const Bytes& image, std::size_t offset, std::size_t width) {
    return width == 2 ? get_word(image, offset) : byte_at(image, offset);
}

bool in_header(std::size_t offset) {
    for (const std::size_t header :
         {layout::segment1_header, layout::segment2_header, layout::segment3_header})
        if (offset >= header && offset < header + layout::segment_header_size) return true;
    return false;
}

} // namespace

// Slots count from 0 but are shown from 1: slot 0 is "satellite 1", followed by the name in
// brackets if there is one.
Message ImageComparison::area_label(const ImageDifference& d) {
    switch (d.area) {
    case Area::satellite: {
        const std::string n = number(static_cast<std::size_t>(d.slot + 1));
        const std::string name = d.satellite_name.empty() ? "" : " (" + d.satellite_name + ")";
        return {"satellite " + n + name, "Satellit " + n + name};
    }
    case Area::general:
        return {"general settings", "allgemeine Einstellungen"};
    case Area::image:
        break;
    }
    return {"image", "Image"};
}

// One line per difference, without merging. Unlike summary_lines it returns nothing at all when
// there are no differences.
std::vector<Message> ImageComparison::detail_lines() const {
    std::vector<Message> lines;
    for (const ImageDifference& d : differences) {
        const Message label = area_label(d);
        lines.push_back({label.en + ": " + d.detail.en, label.de + ": " + d.detail.de});
    }
    return lines;
}

// Gives one line per run of differences that share area and slot. Within a run, equal summaries
// are told once, so four LNB differences read "LNB values differ" a single time.
std::vector<Message> ImageComparison::summary_lines() const {
    if (differences.empty()) return {{"identical", "identisch"}};
    std::vector<Message> lines;
    for (std::size_t i = 0; i < differences.size();) {
        const ImageDifference& first = differences[i];
        Message line = area_label(first);
        std::vector<std::string> told;
        std::string sep = ": ";
        // This loop moves the outer index on. Its first difference belongs to its own run, so it
        // advances by at least one and the outer loop ends.
        for (; i < differences.size() && differences[i].area == first.area &&
               differences[i].slot == first.slot;
             ++i) {
            const Message& s = differences[i].summary;
            if (std::find(told.begin(), told.end(), s.en) != told.end()) continue;
            told.push_back(s.en);
            line.en += sep + s.en;
            line.de += sep + s.de;
            sep = ", ";
        }
        lines.push_back(line);
    }
    return lines;
}

// Neither receiver is changed. Both `image` buffers must hold at least the smaller of the two
// variants' sizes, as the byte loop below indexes them directly. The options affect just the bytes
// of the segment headers.
ImageComparison compare_images(const Receiver& a, const Receiver& b, CompareOptions options) {
    ImageComparison result;
    std::vector<ImageDifference>& out = result.differences;
    if (a.ci_flag != b.ci_flag) {
        const auto variant = [](bool ci) { return ci ? std::string("CI") : std::string("AD"); };
        out.push_back({Area::image,
                       -1,
                       {},
                       {"variant " + variant(a.ci_flag) + " -> " + variant(b.ci_flag),
                        "Variante " + variant(a.ci_flag) + " -> " + variant(b.ci_flag)},
                       {"the variant differs", "die Variante unterscheidet sich"},
                       {},
                       {}});
    }
    for (int s = 0; s < layout::satellite_slots; ++s)
        compare_satellite(a, b, s, out, result.rows);

    // With two variants of different size, just the length both have is compared.
    const std::size_t length =
        std::min(layout::image_size(a.ci_flag), layout::image_size(b.ci_flag));
    for (const GeneralSetting& g : general_settings) {
        // Skips a setting that does not lie wholly within the common length, before either image
        // is read there.
        if (g.offset + g.width > length) continue;
        const unsigned va = field_value(a.image, g.offset, g.width);
        const unsigned vb = field_value(b.image, g.offset, g.width);
        if (va == vb) continue;
        out.push_back({Area::general,
                       -1,
                       {},
                       {std::string(g.en) + " " + number(va) + " -> " + number(vb),
                        std::string(g.de) + " " + number(va) + " -> " + number(vb)},
                       {std::string(g.en) + " differs", std::string(g.de) + " unterscheidet sich"},
                       {},
                       {}});
    }

    // Bytes no comparison above names: segment headers, and parts the
    // decoding does not read (space past the lists, unused regions).
    std::size_t header_bytes = 0, other_bytes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (a.image[i] == b.image[i]) continue;
        // Header bytes are kept apart even when they are not to be compared; otherwise they would
        // be counted among the other bytes.
        if (in_header(i)) {
            if (options.compare_headers) ++header_bytes;
        } else {
            ++other_bytes;
        }
    }
    // Taken before the header line is added, so differing headers alone do not hide the line about
    // other bytes.
    const bool named = !out.empty();
    if (header_bytes > 0) {
        const Message m =
            counted(header_bytes, "byte of the segment headers", "bytes of the segment headers",
                    "Byte der Segmentköpfe", "Bytes der Segmentköpfe");
        out.push_back({Area::image, -1, {}, m, m, {}, {}});
    }
    // A difference named above also sits in these bytes: a changed PIN has already been counted
    // here as one or two of them. The count is therefore told just when nothing was named.
    if (!named && other_bytes > 0) {
        const Message m = counted(other_bytes, "byte outside the lists and settings",
                                  "bytes outside the lists and settings",
                                  "Byte außerhalb der Listen und Einstellungen",
                                  "Bytes außerhalb der Listen und Einstellungen");
        out.push_back({Area::image, -1, {}, m, m, {}, {}});
    }
    return result;
}

Message RowDifference::list_name(ListId list) {
    switch (list) {
    case ListId::atv:
        return {"analog TV", "analog TV"};
    case ListId::aradio:
        return {"analog radio", "analog Radio"};
    case ListId::dtv:
        return {"digital TV", "digital TV"};
    case ListId::dradio:
        return {"digital radio", "digital Radio"};
    case ListId::tp:
        break;
    }
    return {"transponders", "Transponder"};
}

Message RowDifference::text() const {
    // Rows are shown from 1. An entry that went from row index 3 to 0 reads "4 -> 1", one that
    // stayed shows a single number, and an added one, which has no row in the first image, shows
    // its row in the second.
    const std::string rows = row >= 0 && other_row >= 0 && row != other_row
                                 ? number(static_cast<std::size_t>(row + 1)) + " -> " +
                                       number(static_cast<std::size_t>(other_row + 1))
                             : row >= 0 ? number(static_cast<std::size_t>(row + 1))
                                        : number(static_cast<std::size_t>(other_row + 1));
    Message m{"\"" + name + "\" row " + rows + ": ", "\"" + name + "\" Zeile " + rows + ": "};
    switch (change) {
    case Change::added:
        m.en += "added";
        m.de += "hinzugefügt";
        break;
    case Change::removed:
        m.en += "removed";
        m.de += "entfernt";
        break;
    case Change::moved:
        m.en += "moved";
        m.de += "verschoben";
        break;
    case Change::renamed:
        m.en += "renamed \"" + other_name + "\"";
        m.de += "umbenannt in \"" + other_name + "\"";
        break;
    case Change::changed:
        m.en += "changed";
        m.de += "geändert";
        break;
    }
    // Runs for each kind of change, so a moved or renamed row also tells its changed values; added
    // and removed rows have no fields from the comparison.
    for (const Field& f : fields) {
        m.en += "; " + f.name.en + " " + f.before + " -> " + f.after;
        m.de += "; " + f.name.de + " " + f.before + " -> " + f.after;
    }
    return m;
}

} // namespace sendolin
