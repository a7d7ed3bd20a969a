#pragma once

#include "import/import_table.h"

#include <string_view>

namespace sendolin {

/// Values of one digital list line, as Make digital entry takes them.
struct DigitalEntryValues {
    long long frequency = 0;    // MHz
    long long polarisation = 0; // 0 horizontal, 1 vertical
    long long symbol_rate = 0;
    unsigned fec_digit = 0;
    long long video_pid = 0;
    long long audio_pid = 0;
    long long pcr_pid = 0;
    long long service_id = 0;
    long long carried_first = 0;  // into bytes 30-31
    long long carried_second = 0; // into bytes 62-63
    unsigned kind = 0;            // kind flags
    Bytes name;
};

struct AnalogEntryValues {
    long long frequency = 0; // MHz
    bool horizontal = false;
    long long first_audio = 0; // 10 kHz units, 660 = 6.60 MHz
    long long second_audio = 0;
    unsigned kind = 0;
    Bytes name;
};

Bytes make_digital_entry(const DigitalEntryValues& v);
Bytes make_analog_entry(const AnalogEntryValues& v);

/// All decimal digits of `field` joined and read as a number; `fallback`
/// when there are none. Very long digit runs saturate instead of wrapping.
long long digits_of(std::string_view field, long long fallback);

/// Reads a SatcoDX list (tab-separated text, or the web page form with its
/// "SAT:" headings) for `view` into the entries and the count of `table`.
/// Returns the number of entries that did not fit and were left out.
int read_satcodx(const Bytes& text, bool web_page, SatView view, ImportTable& table);

} // namespace sendolin
