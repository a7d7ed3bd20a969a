#pragma once

// A DVB2000 channel list for the import benchmarks.

#include "image/codecs.h"
#include "image/records.h"
#include "import/import_table.h"

#include <string>

namespace sendolin::bench {

/// `satellites` headings, heading s at 0.5 * (s + 1) degrees east, each
/// followed by `channels` channels on 20 transponders (every fifth a radio
/// channel).
inline Bytes dvb2000_list(int satellites, int channels) {
    const auto entry = [](unsigned frequency, unsigned word20, int n) {
        Bytes e(dvb_entry::size, '\0');
        put_field(e, 0, "DVSO");
        put_word(e, dvb_entry::frequency, frequency);
        put_word(e, dvb_entry::symbol_rate, 27500);
        set_byte(e, dvb_entry::fec, 4);
        put_word(e, dvb_entry::pcr_pid, word20);
        set_byte(e, dvb_entry::kind, n % 5 == 0 ? 2u : 1u);
        put_field(e, dvb_entry::name, "Channel " + std::to_string(n));
        return e;
    };
    Bytes file;
    for (int s = 0; s < satellites; ++s) {
        file += entry(0, static_cast<unsigned>(5 * (s + 1)), s);
        for (int c = 0; c < channels; ++c)
            file += entry(static_cast<unsigned>(10700 + 10 * (c % 20)), 100, c);
    }
    return file;
}

} // namespace sendolin::bench
