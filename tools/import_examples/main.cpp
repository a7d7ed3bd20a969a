// Writes the example channel lists under examples/: a DVB2000 file, a
// SatcoDX text list and a SatcoDX web page with the same three satellites.
//   sendolin-import-examples DIR

#include "image/codecs.h"
#include "image/image_file.h"
#include "import/import_table.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace sendolin;

struct Channel {
    const char* name;
    unsigned frequency; // MHz
    bool horizontal;
    unsigned symbol_rate;
    const char* fec;
    unsigned video, audio, pcr, teletext, service;
    bool radio;
    bool encrypted;
};

struct Satellite {
    const char* name;      // as the list names it
    const char* position;  // as the web page writes it
    unsigned heading_word; // DVB2000 heading bytes 20-21: east tenths, or 1800 + west tenths
    std::vector<Channel> channels;
};

const std::vector<Satellite> satellites = {
    {"Astra 1",
     "19.2E",
     192,
     {{"Das Erste", 11836, true, 27500, "3/4", 101, 102, 101, 104, 28106, false, false},
      {"ZDF", 11954, true, 27500, "3/4", 110, 120, 110, 130, 28006, false, false},
      {"Sky Cinema", 11797, true, 27500, "3/4", 255, 256, 255, 0, 10, false, true},
      {"Bayern 3", 11836, true, 27500, "3/4", 0, 611, 611, 0, 28203, true, false},
      {"Klassik Radio", 12266, true, 27500, "3/4", 0, 503, 503, 0, 12603, true, true}}},
    {"Hot Bird 13",
     "13.0E",
     130,
     {{"Rai 1", 10992, false, 27500, "2/3", 512, 650, 512, 576, 3401, false, false},
      {"Canal Plus", 11013, true, 29900, "5/6", 160, 80, 160, 0, 8011, false, true},
      {"Radio Maria", 11034, false, 27500, "7/8", 0, 1001, 1001, 0, 9041, true, false}}},
    {"Thor",
     "0.8W",
     1800 + 8,
     {{"NRK1", 11229, false, 24500, "7/8", 512, 650, 8190, 0, 1001, false, true},
      {"NRK P1", 11229, false, 24500, "7/8", 0, 660, 8190, 0, 1901, true, false}}},
};

struct AnalogChannel {
    const char* name;
    const char* frequency;
    bool horizontal;
    const char* audio;
    bool radio, encrypted;
};

const std::vector<AnalogChannel> analog_channels = {
    {"RTL", "11.214", true, "7.02&7.20", false, false},
    {"Premiere", "11.494", true, "6.50", false, true},
    {"Radio 21", "11.258", false, "7.38&7.56", true, false},
};

unsigned fec_code(const std::string& fec) {
    if (fec == "1/2") return 2;
    if (fec == "2/3") return 3;
    if (fec == "3/4") return 4;
    if (fec == "5/6") return 6;
    if (fec == "7/8") return 7;
    return 0;
}

Bytes dvb_heading(const Satellite& s) {
    Bytes e(dvb_entry::size, '\0');
    put_field(e, 0, "DVSO");
    put_word(e, dvb_entry::pcr_pid, s.heading_word);
    put_field(e, dvb_entry::name, std::string("-") + s.name);
    return e;
}

Bytes dvb_channel(const Channel& c) {
    Bytes e(dvb_entry::size, '\0');
    put_field(e, 0, "DVSO");
    put_word(e, dvb_entry::service_id, c.service);
    put_word(e, dvb_entry::frequency, c.frequency);
    put_word(e, dvb_entry::symbol_rate, c.symbol_rate);
    set_byte(e, dvb_entry::fec, fec_code(c.fec));
    set_byte(e, dvb_entry::polarisation, c.horizontal ? 0u : 1u);
    put_word(e, dvb_entry::video_pid, c.video);
    put_word(e, dvb_entry::audio_pid, c.audio);
    put_word(e, dvb_entry::pcr_pid, c.pcr);
    set_byte(e, dvb_entry::scrambled, c.encrypted ? 1u : 0u);
    set_byte(e, dvb_entry::kind, c.radio ? 2u : 1u);
    put_word(e, dvb_entry::teletext_pid, c.teletext);
    put_field(e, dvb_entry::name, c.name);
    return e;
}

std::string type_of(const char* base, bool radio, bool encrypted) {
    return std::string(base) + (radio ? "R-" : "") + (encrypted ? "-CRYPT" : "");
}

std::string fields(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i)
        line += (i ? "\t" : "") + values[i];
    return line + "\r\n";
}

std::string satcodx_line(const Satellite& s, const Channel& c) {
    const std::string mhz = std::to_string(c.frequency / 1000) + "." +
                            std::to_string(c.frequency % 1000 + 1000).substr(1);
    return fields({type_of("DIG-", c.radio, c.encrypted), s.name, mhz, c.horizontal ? "H" : "V",
                   c.name, s.position, "MPG2", "DVB-S", "", std::to_string(c.symbol_rate), c.fec,
                   std::to_string(c.video), std::to_string(c.audio), std::to_string(c.pcr),
                   std::to_string(c.service), "1", "2"});
}

std::string analog_line(const AnalogChannel& a) {
    return fields({type_of("ANA-", a.radio, a.encrypted), "Astra 1", a.frequency,
                   a.horizontal ? "H" : "V", a.name, "19.2E", "PAL", "", a.audio, "", "", "", "",
                   "", "", ""});
}

bool write(const std::string& path, const Bytes& bytes) {
    if (const auto refusal = write_file_atomically(path, bytes)) {
        std::cerr << refusal->en << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: sendolin-import-examples DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    Bytes dvb;
    std::string text;
    std::string page = "<html><head><title>Channel list</title></head><body>\r\n";
    for (const Satellite& s : satellites) {
        dvb += dvb_heading(s);
        page += std::string("<h3>SAT:  ") + s.name + " at " + s.position + "</h3>\r\n<pre>\r\n";
        for (const Channel& c : s.channels) {
            dvb += dvb_channel(c);
            text += satcodx_line(s, c);
            page += satcodx_line(s, c);
        }
        // The analog channels of the example belong to the first satellite.
        if (&s == &satellites.front())
            for (const AnalogChannel& a : analog_channels)
                page += analog_line(a);
        page += "</pre>\r\n";
    }
    for (const AnalogChannel& a : analog_channels)
        text += analog_line(a);
    page += "</body></html>\r\n";
    const bool ok = write(dir + "/channels.dvb", dvb) && write(dir + "/channels.txt", text) &&
                    write(dir + "/channels.shtml", page);
    return ok ? 0 : 1;
}
