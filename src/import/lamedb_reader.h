#pragma once

#include "import/import_table.h"

#include <string_view>

namespace sendolin {

/// The first line of an Enigma2 lamedb; format 4 follows it as "4/".
constexpr std::string_view lamedb_signature = "eDVB services /";

/// Values of Enigma2's lamedb (format 4) that the reader interprets.
namespace lamedb {
/// Service types of a service's first line.
constexpr int tv = 1;
constexpr int radio = 2;
constexpr int h264_sd = 22;
constexpr int h264_hd = 25;
constexpr int hevc = 31;
/// Cached values "c:TTVVVV": type TT, value VVVV, both hexadecimal.
constexpr int cached_video_pid = 0x00;
constexpr int cached_mpeg_audio_pid = 0x01;
constexpr int cached_teletext_pid = 0x02;
constexpr int cached_pcr_pid = 0x03;
constexpr int cached_ac3_pid = 0x04;
constexpr int cached_video_type = 0x05; // 0 MPEG-2
constexpr int video_type_mpeg2 = 0;
/// The system field of a satellite transponder line; absent means DVB-S.
constexpr int system_dvb_s2 = 1;
} // namespace lamedb

/// Reads a lamedb into the entries, the count and the group positions of
/// `table`: one group per orbital position in the order the positions first
/// occur among the services, each service in file order. MPEG-2 TV (type 1)
/// and radio (type 2) services of DVB-S transponders, with the transponder's
/// frequency, symbol rate, polarisation and FEC and the PIDs of the cached
/// values; scrambled where a CA id is cached. Skipped and counted: H.264 and
/// HEVC services and type-1 services whose cached video type is not MPEG-2,
/// DVB-S2 transponders, cable and terrestrial ones, other service types, and
/// lines of the wrong shape. Returns the entries left out.
int read_lamedb(const Bytes& file, ImportTable& table, SkippedRecords& skipped);

} // namespace sendolin
