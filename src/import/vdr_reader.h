#pragma once

#include "import/import_table.h"

#include <optional>
#include <string_view>

namespace sendolin {

/// Fields (0-based) of a channel line of VDR's channels.conf, separated by
/// ':'. VDR, w_scan2 and dvbv5-scan write the same thirteen fields.
namespace vdr_field {
constexpr std::size_t name = 0;               // "name[,short name][;provider]", ':' written as '|'
constexpr std::size_t frequency = 1;          // MHz for satellites
constexpr std::size_t parameters = 2;         // "h" or "HC34M2S0": letters with their values
constexpr std::size_t source = 3;             // "S19.2E", "S30W"; "C" cable, "T" terrestrial
constexpr std::size_t symbol_rate = 4;        // kS/s
constexpr std::size_t video = 5;              // "PID[+PCR][=stream type]"; 0 for radio
constexpr std::size_t audio = 6;              // "PID[=lang][@type],...[;Dolby PIDs]"
constexpr std::size_t teletext = 7;           // "PID[;subtitle PIDs]"
constexpr std::size_t conditional_access = 8; // hex CA ids, "0" free-to-air
constexpr std::size_t service_id = 9;
constexpr std::size_t network_id = 10;
constexpr std::size_t transport_stream_id = 11;
constexpr std::size_t radio_id = 12;
constexpr std::size_t count = 13;
} // namespace vdr_field

/// Video stream types of the video field after '='; none given means MPEG-2.
namespace vdr_stream_type {
constexpr int mpeg2 = 2;
constexpr int h264 = 27;
constexpr int hevc = 36;
} // namespace vdr_stream_type

/// The orbital position of a VDR satellite source ("S19.2E" east, "S30W"
/// west) in the sign convention of DVB2000 headings: tenths of a degree,
/// east negative. Nothing for a source that is no satellite or unreadable.
std::optional<int> vdr_satellite_position(std::string_view source);

/// The source VDR writes for an orbital position of that convention.
std::string vdr_source(int position);

/// Reads a channels.conf into the entries, the count and the group positions
/// of `table`: satellite channels only, one group per source in the order the
/// sources first occur, each channel in file order. Radio where the video PID
/// is 0; scrambled where the CA field is not 0. Skipped and counted: lines
/// of another source, DVB-S2 transponders, video other than MPEG-2, lines
/// without video and audio PID, group delimiters and lines of the wrong
/// shape. Names are UTF-8 (Windows-1252 where the file is not
/// well-formed UTF-8) and become Windows-1252. Returns the entries left out.
int read_vdr(const Bytes& file, ImportTable& table, SkippedRecords& skipped);

} // namespace sendolin
