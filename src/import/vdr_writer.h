#pragma once

#include "import/list_export.h"

namespace sendolin {

/// VDR channels.conf of the digital channels of `slots`: per satellite a
/// group delimiter with its name, then its TV and its radio channels, one
/// line each, UTF-8, that the VDR reader reads back to the same values.
/// A DVB-S line as VDR writes one: polarisation, FEC, QPSK, system 0; the
/// source from the satellite's orbital position; the network and transport
/// stream ids 0, which VDR reads as "unknown" and then tells the channels
/// apart by frequency. Scrambled channels get the CA id FFFF, which names
/// no CA system in particular. Channels without a usable transponder are
/// left out and counted.
ExportResult export_vdr(const EditTables& tables, bool ci_flag, const std::vector<int>& slots);

} // namespace sendolin
