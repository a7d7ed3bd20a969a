#include "import/import_table.h"

#include "image/codecs.h"
#include "image/image_file.h"
#include "import/dvb2000_reader.h"
#include "import/lamedb_reader.h"
#include "import/satcodx_reader.h"
#include "import/sdx_reader.h"
#include "import/vdr_reader.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace sendolin {
namespace {

/// No channel list comes near this; larger files are refused before reading.
constexpr std::size_t largest_list_file = 64u * 1024u * 1024u;

Message plain(const std::string& text) {
    return {text, text};
}

} // namespace

void EntrySink::add(Bytes entry, bool heading, std::optional<int> position) {
    if (!full && (table.import_count == import_limits::entries ||
                  (heading && headings == import_limits::headings)))
        full = true;
    if (full) {
        ++left_out;
        return;
    }
    if (heading) {
        ++headings;
        if (position) table.group_positions[static_cast<std::size_t>(headings + 1)] = *position;
    }
    table.import_entries.push_back(std::move(entry));
    ++table.import_count;
}

ListFileKind list_file_kind(const std::string& path) {
    if (path.find(".shtml") != std::string::npos) return ListFileKind::satcodx_web_page;
    if (path.find(".txt") != std::string::npos) return ListFileKind::satcodx_text;
    if (path.find(".sdx") != std::string::npos) return ListFileKind::satcodx_sdx;
    return ListFileKind::dvb2000;
}

ListFileKind list_file_kind(const std::string& path, const Bytes& content) {
    const ListFileKind by_name = list_file_kind(path);
    if (by_name != ListFileKind::dvb2000 || path.find(".dvb") != std::string::npos) return by_name;
    if (content.starts_with(sdx_record::signature)) return ListFileKind::satcodx_sdx;
    if (content.starts_with(lamedb_signature)) return ListFileKind::lamedb;
    if (path.ends_with(".conf")) return ListFileKind::vdr;
    return ListFileKind::dvb2000;
}

int SkippedRecords::total() const {
    int n = 0;
    for (int c : counts)
        n += c;
    return n;
}

Message skip_reason_text(SkipReason reason) {
    switch (reason) {
    case SkipReason::no_signature:
        return {"without the SATCODX signature", "ohne die Kennung SATCODX"};
    case SkipReason::too_short:
        return {"too short", "zu kurz"};
    case SkipReason::bad_number:
        return {"with an unreadable number", "mit einer unlesbaren Zahl"};
    case SkipReason::not_mpeg2_tv:
        return {"TV not in MPEG-2 (the receiver decodes MPEG-2 only)",
                "TV nicht in MPEG-2 (der Receiver dekodiert nur MPEG-2)"};
    case SkipReason::not_tv_or_radio:
        return {"neither TV nor radio", "weder TV noch Radio"};
    case SkipReason::other_view:
        return {"not for this view (analog or digital)",
                "nicht für diese Ansicht (analog oder digital)"};
    case SkipReason::dvb_s2:
        return {"on a DVB-S2 transponder (the receiver tunes DVB-S only)",
                "auf einem DVB-S2-Transponder (der Receiver empfängt nur DVB-S)"};
    case SkipReason::not_satellite:
        return {"not from a satellite (cable, terrestrial)",
                "nicht von einem Satelliten (Kabel, terrestrisch)"};
    case SkipReason::group_separator:
        return {"group separators", "Gruppentrenner"};
    case SkipReason::malformed:
        return {"malformed", "fehlerhaft"};
    }
    return {};
}

bool ImportTable::web_page() const {
    return list_file_kind(file) == ListFileKind::satcodx_web_page;
}

Message LoadResult::skipped_notice() const {
    if (skipped.total() == 0) return {};
    Message m{"Records not imported:", "Nicht übernommene Einträge:"};
    const char* separator = " ";
    for (int r = 0; r < skip_reason_count; ++r) {
        const int n = skipped.counts[static_cast<std::size_t>(r)];
        if (n == 0) continue;
        const Message reason = skip_reason_text(static_cast<SkipReason>(r));
        m.en += separator + std::to_string(n) + " " + reason.en;
        m.de += separator + std::to_string(n) + " " + reason.de;
        separator = ", ";
    }
    m.en += ".";
    m.de += ".";
    return m;
}

Message LoadResult::notice() const {
    const Message a = left_out_notice();
    const Message b = skipped_notice();
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {a.en + "\n" + b.en, a.de + "\n" + b.de};
}

Message LoadResult::left_out_notice() const {
    if (entries_left_out == 0) return {};
    const std::string n = std::to_string(entries_left_out);
    return {"The file holds more than the import table takes (" +
                std::to_string(import_limits::entries) + " entries, " +
                std::to_string(import_limits::headings) + " satellites): " + n +
                " entries were left out.",
            "Die Datei enthält mehr, als die Importtabelle aufnimmt (" +
                std::to_string(import_limits::entries) + " Einträge, " +
                std::to_string(import_limits::headings) + " Satelliten): " + n +
                " Einträge wurden ausgelassen."};
}

LoadResult load_import_bytes(ImportTable& table, const Bytes& bytes, const std::string& path,
                             SatView view) {
    const ListFileKind kind = list_file_kind(path, bytes);
    // The analog view takes only SatcoDX lists; DVB2000 records have no analog form.
    if (kind == ListFileKind::dvb2000 && view == SatView::analog)
        return {plain("Wrong file format"), 0};

    ImportTable read;
    read.file = path;
    read.view = view;
    LoadResult result;
    if (kind == ListFileKind::dvb2000) {
        const ReadOutcome outcome = read_dvb2000(bytes, read);
        if (outcome.refusal) return {outcome.refusal, 0};
        result.entries_left_out = outcome.entries_left_out;
    } else if (kind == ListFileKind::satcodx_sdx) {
        result.entries_left_out = read_sdx(bytes, view, read, result.skipped);
    } else if (kind == ListFileKind::vdr || kind == ListFileKind::lamedb) {
        // Both hold digital channels only.
        if (view == SatView::analog) return {plain("Wrong file format"), 0};
        result.entries_left_out = kind == ListFileKind::vdr
                                      ? read_vdr(bytes, read, result.skipped)
                                      : read_lamedb(bytes, read, result.skipped);
    } else {
        result.entries_left_out =
            read_satcodx(bytes, kind == ListFileKind::satcodx_web_page, view, read);
    }
    // The group in front of the first heading shares the first position found.
    for (std::size_t s = 2; s <= 10; ++s) {
        if (read.group_positions[s] != 0) {
            read.group_positions[1] = read.group_positions[s];
            break;
        }
    }
    table = std::move(read);
    return result;
}

LoadResult load_import_file(ImportTable& table, const std::string& path, SatView view) {
    FileRead file = read_regular_file(path, largest_list_file);
    if (file.status == ReadStatus::not_found) return {plain("File not found"), 0};
    if (file.status == ReadStatus::too_large)
        return {Message{path + " is larger than " + std::to_string(largest_list_file) +
                            " bytes; no channel list is that large.",
                        path + " ist größer als " + std::to_string(largest_list_file) +
                            " Bytes; so groß ist keine Kanalliste."},
                0};
    if (file.error) return {file.error, 0};
    return load_import_bytes(table, file.bytes, path, view);
}

bool is_heading(const Bytes& entry, SatView view) {
    if (view == SatView::analog) return rec_word(entry, 0) == analog_entry::heading_frequency;
    return rec_word(entry, dvb_entry::frequency) == 0;
}

Bytes digital_entry_name(const Bytes& entry) {
    Bytes name = entry.size() > dvb_entry::name
                     ? entry.substr(dvb_entry::name, dvb_entry::name_size)
                     : Bytes{};
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ')
        name.pop_back();
    return rec_text(name, 0);
}

Bytes cleaned_name(const Bytes& entry) {
    Bytes name = digital_entry_name(entry);
    std::erase_if(name, [](char c) { return c == '\x86' || c == '\x87'; });
    return name;
}

Bytes item_name(const Bytes& entry, SatView view) {
    return view == SatView::analog ? rec_text(entry, analog_entry::name) : cleaned_name(entry);
}

Bytes item_text(const ImportTable& table, int e) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d ", e);
    return number + item_name(table.entry(e), table.view);
}

bool is_radio_entry(const Bytes& entry, SatView view) {
    if (view == SatView::analog)
        return entry.size() > 7 && (byte_at(entry, 7) & analog_entry::radio_bit) != 0;
    return entry.size() > dvb_entry::kind &&
           (byte_at(entry, dvb_entry::kind) & 3u) == dvb_entry::kind_radio;
}

bool is_encrypted_entry(const Bytes& entry, SatView view) {
    const std::size_t at = view == SatView::analog ? 6 : dvb_entry::scrambled;
    return entry.size() > at && (byte_at(entry, at) & 1u) != 0;
}

} // namespace sendolin

namespace sendolin {
namespace {
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}
} // namespace

ImportItemColours import_item_colours(const Bytes& entry, SatView view) {
    ImportItemColours c;
    c.scrambled_box = is_encrypted_entry(entry, view);
    const bool radio = is_radio_entry(entry, view);
    if (view == SatView::analog)
        c.name_background = radio ? rgb(51, 153, 153) : rgb(255, 102, 51);
    else
        c.name_background = radio ? rgb(51, 255, 255) : rgb(255, 204, 0);
    return c;
}

} // namespace sendolin
