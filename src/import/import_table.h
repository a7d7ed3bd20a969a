#pragma once

#include "model/app_state.h"
#include "image/bytes.h"
#include "image/message.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sendolin {

namespace import_limits {
constexpr int entries = 5048;        // room in `import_entries`
constexpr int group_positions = 500; // `group_positions` 1..500
/// Headings that still get a position and a `lst_sat` row; a file with more
/// is read up to the heading that no longer fits.
constexpr int headings = 498;
constexpr int satcodx_fields = 25; // fields kept of one tab-separated piece
} // namespace import_limits

/// Entry layouts of the import table.
namespace dvb_entry {
constexpr std::size_t size = 64;
constexpr std::size_t service_id = 4;
constexpr std::size_t frequency = 8; // 0 marks a satellite heading
constexpr std::size_t symbol_rate = 10;
constexpr std::size_t fec = 12;          // bits 0-2
constexpr std::size_t polarisation = 14; // bit 0 set = vertical
constexpr std::size_t video_pid = 16;
constexpr std::size_t audio_pid = 18; // heading: orbital position, second choice
constexpr std::size_t pcr_pid = 20;   // heading: orbital position, first choice
constexpr std::size_t scrambled = 22; // bit 0
constexpr std::size_t kind = 27;      // bits 0-1: 2 = radio
constexpr std::size_t teletext_pid = 28;
constexpr std::size_t carried_first = 30;
constexpr std::size_t name = 32;
constexpr std::size_t name_size = 23;
constexpr std::size_t carried_second = 62;
constexpr unsigned kind_radio = 2;
} // namespace dvb_entry

namespace analog_entry {
constexpr std::size_t size = 25;
constexpr std::size_t name = 9;
constexpr std::size_t name_size = 16;
constexpr unsigned heading_frequency = 4; // bytes 0-1 of a heading
constexpr unsigned radio_bit = 0x80;      // byte 7
} // namespace analog_entry

/// Kind flags of a list line: 1 TV, 2 radio, plus 8 when encrypted.
namespace kind_flags {
constexpr unsigned tv = 1;
constexpr unsigned radio = 2;
constexpr unsigned encrypted = 8;
} // namespace kind_flags

/// The channel list last read for import: raw entries numbered from 1, the
/// orbital position of each satellite group, the file and the view it was
/// read for. A refused load leaves it as it was.
struct ImportTable {
    std::vector<Bytes> import_entries; // entry e at index e - 1
    int import_count = 0;
    /// Index 1..500; index 0 is unused.
    std::array<int, import_limits::group_positions + 1> group_positions{};
    std::string file;
    SatView view = SatView::all;

    const Bytes& entry(int e) const { return import_entries[static_cast<std::size_t>(e - 1)]; }
    bool has_entry(int e) const { return e >= 1 && e <= import_count; }
    bool web_page() const;
};

/// Where a text reader puts its entries: up to the table's limits, counting
/// those left out once it is full.
struct EntrySink {
    ImportTable& table;
    int headings = 0;
    int left_out = 0;
    bool full = false;

    /// A heading that gives an orbital position keeps it for its group.
    void add(Bytes entry, bool heading, std::optional<int> position = std::nullopt);
};

enum class ListFileKind {
    dvb2000,
    satcodx_text,
    satcodx_web_page,
    satcodx_sdx,
    vdr,    // VDR's channels.conf
    lamedb, // Enigma2's lamedb
};

/// The kind follows the whole path: ".shtml" anywhere makes a web page,
/// ".txt" a text list, ".sdx" a fixed-width SatcoDX list, anything else a
/// DVB2000 file.
ListFileKind list_file_kind(const std::string& path);

/// The same, but where the path names none of the four kinds (no ".shtml",
/// ".txt", ".sdx" or ".dvb" in it) the content decides: a file that begins
/// with the "SATCODX" signature is a fixed-width SatcoDX list, one that
/// begins with "eDVB services /" an Enigma2 lamedb, and a file named
/// channels.conf or *.conf a VDR channel list.
ListFileKind list_file_kind(const std::string& path, const Bytes& content);

/// Why a reader passed over a record of the file.
enum class SkipReason {
    no_signature,    // a non-blank line that is no SatcoDX record
    too_short,       // the record ends before its fixed fields do
    bad_number,      // a number field holds something other than digits
    not_mpeg2_tv,    // a TV record in another system (the receivers decode MPEG-2 only)
    not_tv_or_radio, // a data or other service
    other_view,      // an analog record in the digital view, or the reverse
    dvb_s2,          // on a DVB-S2 transponder (the receivers tune DVB-S only)
    not_satellite,   // cable or terrestrial
    group_separator, // a VDR group delimiter line
    malformed,       // a line of the wrong shape: too few fields, an unknown reference
};
constexpr int skip_reason_count = 10;

struct SkippedRecords {
    std::array<int, skip_reason_count> counts{};

    int& operator[](SkipReason r) { return counts[static_cast<std::size_t>(r)]; }
    int operator[](SkipReason r) const { return counts[static_cast<std::size_t>(r)]; }
    int total() const;
};

/// The text a skip reason is listed with, in both languages.
Message skip_reason_text(SkipReason reason);

/// What a load produced besides the table: a refusal, a notice that the file
/// held more than the table takes, and the records the reader passed over.
struct LoadResult {
    LoadResult() = default;
    LoadResult(std::optional<Message> refusal_, int left_out)
        : refusal(std::move(refusal_)), entries_left_out(left_out) {}

    std::optional<Message> refusal;
    int entries_left_out = 0;
    SkippedRecords skipped;

    bool ok() const { return !refusal; }
    /// The notice for `entries_left_out`, empty when nothing was left out.
    Message left_out_notice() const;
    /// The skipped records counted by reason, empty when none were skipped.
    Message skipped_notice() const;
    /// Both notices, one per line: what the window shows once after loading.
    Message notice() const;
};

/// Reads the list file at `path` for `view` (analog or digital) into `table`.
/// On a refusal ("File not found", "Wrong file format", a read error) the
/// table keeps its old content.
LoadResult load_import_file(ImportTable& table, const std::string& path, SatView view);

/// The same from bytes already in memory; `path` only decides the kind.
LoadResult load_import_bytes(ImportTable& table, const Bytes& bytes, const std::string& path,
                             SatView view);

// Reading entries.
bool is_heading(const Bytes& entry, SatView view);
/// Name of a digital entry: 23 bytes from byte 32, trailing blanks and
/// control characters dropped, cut before the first NUL.
Bytes digital_entry_name(const Bytes& entry);
/// The digital name without the DVB emphasis codes 0x86 and 0x87.
Bytes cleaned_name(const Bytes& entry);
/// The name a `lst_ch` item shows: cleaned (digital) or `rec_text` from 9 (analog).
Bytes item_name(const Bytes& entry, SatView view);
/// "%4d %s" of the entry number and its name.
Bytes item_text(const ImportTable& table, int e);
bool is_radio_entry(const Bytes& entry, SatView view);
bool is_encrypted_entry(const Bytes& entry, SatView view);

} // namespace sendolin

namespace sendolin {

/// Colours of one `lst_ch` item that do not depend on the selection, as
/// colour references (red in the low byte).
struct ImportItemColours {
    bool scrambled_box = false; // the number box takes `col_scr`, else the window colour
    std::uint32_t name_background = 0;
};

ImportItemColours import_item_colours(const Bytes& entry, SatView view);

} // namespace sendolin
