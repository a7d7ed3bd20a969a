#pragma once

// Small DVB2000 records and SatcoDX lines built in code for the import tests.

#include "image/codecs.h"
#include "import/import_table.h"

#include <string>
#include <vector>

namespace sendolin::testing {

struct DvbRecord {
    unsigned frequency = 11000;
    unsigned symbol_rate = 27500;
    unsigned fec = 4;
    bool vertical = false;
    unsigned video = 101, audio = 102, pcr = 103, teletext = 104, service = 105;
    bool encrypted = false;
    bool radio = false;
    std::string name = "Channel";
};

inline Bytes dvb_record(const DvbRecord& r) {
    Bytes e(dvb_entry::size, '\0');
    put_field(e, 0, "DVSO");
    put_word(e, dvb_entry::service_id, r.service);
    put_word(e, dvb_entry::frequency, r.frequency);
    put_word(e, dvb_entry::symbol_rate, r.symbol_rate);
    set_byte(e, dvb_entry::fec, r.fec);
    set_byte(e, dvb_entry::polarisation, r.vertical ? 1u : 0u);
    put_word(e, dvb_entry::video_pid, r.video);
    put_word(e, dvb_entry::audio_pid, r.audio);
    put_word(e, dvb_entry::pcr_pid, r.pcr);
    set_byte(e, dvb_entry::scrambled, r.encrypted ? 1u : 0u);
    set_byte(e, dvb_entry::kind, r.radio ? 2u : 1u);
    put_word(e, dvb_entry::teletext_pid, r.teletext);
    put_field(e, dvb_entry::name, r.name.substr(0, dvb_entry::name_size));
    return e;
}

/// A heading record: frequency 0, positions in bytes 20-21 and 18-19.
inline Bytes dvb_heading(const std::string& name, unsigned p20, unsigned p18 = 0) {
    Bytes e(dvb_entry::size, '\0');
    put_word(e, dvb_entry::pcr_pid, p20);
    put_word(e, dvb_entry::audio_pid, p18);
    put_field(e, dvb_entry::name, name.substr(0, dvb_entry::name_size));
    return e;
}

inline Bytes joined(const std::vector<Bytes>& records) {
    Bytes out;
    for (const Bytes& r : records)
        out += r;
    return out;
}

/// A tab-separated SatcoDX line from fields 1..n.
inline std::string sdx_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

/// A digital SatcoDX line with 17 fields.
inline std::string sdx_digital(const std::string& type, const std::string& freq,
                               const std::string& pol, const std::string& name,
                               const std::string& fec = "3/4", const std::string& system = "MPG2") {
    return sdx_line({type, "x", freq, pol, name, "x", system, "x", "x", "27500", fec, "160", "80",
                     "8190", "28106", "5", "6"});
}

inline std::string sdx_analog(const std::string& type, const std::string& freq,
                              const std::string& pol, const std::string& name,
                              const std::string& audio) {
    return sdx_line(
        {type, "x", freq, pol, name, "x", "PAL", "x", audio, "x", "x", "x", "x", "x", "x", "x"});
}

inline ImportTable loaded(const Bytes& bytes, const std::string& path, SatView view) {
    ImportTable table;
    const LoadResult result = load_import_bytes(table, bytes, path, view);
    if (result.refusal) table.import_count = -1;
    return table;
}

} // namespace sendolin::testing
