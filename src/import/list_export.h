#pragma once

#include "image/edit_tables.h"
#include "image/message.h"

#include <optional>
#include <string>
#include <vector>

namespace sendolin {

enum class ExportFormat { dvb2000, csv, vdr };

/// The satellites an export covers: `slot` alone when given (active or
/// not), else the digitally active ones in `d_satdisp` order.
std::vector<int> export_slots(const EditTables& tables, std::optional<int> slot);

struct ExportResult {
    Bytes bytes;
    int channels = 0;
    /// Channels with no usable transponder (its row missing, or below 1 MHz,
    /// which a DVB2000 file could not tell from a satellite heading).
    int left_out = 0;

    /// Says what was left out; empty when nothing was.
    Message notice() const;
};

/// DVB2000 channel file of the digital channels of `slots`: per satellite a
/// heading record (its name, its orbital position in bytes 20-21), then its
/// TV and its radio channels, each a 64-byte record that the DVB2000 reader
/// and the insertion read back to the same values.
ExportResult export_dvb2000(const EditTables& tables, bool ci_flag, const std::vector<int>& slots);

/// CSV (RFC 4180, UTF-8 with a byte order mark for spreadsheets, CRLF line
/// ends) with a header row and one row per channel of every list: the digital
/// TV and radio lists of the digitally active satellites, and on AD images the
/// analog TV and radio lists of the satellites `analog_order` holds; with
/// `slot`, every list of that satellite alone.
ExportResult export_csv(const EditTables& tables, bool ci_flag, std::optional<int> slot,
                        const Bytes& analog_order);

/// One CSV field, quoted when it holds a comma, a quote, a line break or
/// leading or trailing blanks.
std::string csv_field(const std::string& text);

/// Writes the export of `format` to `path`, whole or not at all.
std::optional<Message> write_export(const std::string& path, const ExportResult& result);

/// The format a file name asks for: ".csv" at its end makes CSV, ".conf" a
/// VDR channels.conf, anything else DVB2000.
ExportFormat export_format_of(const std::string& path);

} // namespace sendolin
