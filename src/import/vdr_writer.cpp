/*
 * Turns the digital channels of the given slots into the text of a channels.conf. export_vdr walks
 * the slots in the order given, writes a group line per slot, then TV before radio, and joins each
 * channel record with the transponder record its index names. channel_line formats the pair, with
 * the orbital source worked out once per slot. A channel whose transponder cannot be used is
 * counted instead of written.
 */
#include "import/vdr_writer.h"

#include "image/codecs.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"
#include "import/vdr_reader.h"

#include <string>

namespace sendolin {
namespace {

// The 13-bit maximum, 0x1FFF; a radio channel with this PCR PID, or with 0, gets no "+PCR" part.
constexpr unsigned undefined_pid = 8191;

/// VDR's FEC value of a transponder's FEC index; 999 is automatic.
const char* vdr_fec(unsigned index) {
    static const char* const values[] = {"12", "23", "34", "56", "78"};
    return index < 5 ? values[index] : "999";
}

/// A name as a field: UTF-8, with the ':' that would end the field as '|'.
std::string name_field(const Bytes& name) {
    // The field is cut at its NUL before the conversion; a name that fills the field has none and
    // is taken whole.
    std::string text = cp1252_to_utf8(name.substr(0, name.find('\0')));
    for (char& c : text)
        if (c == ':') c = '|';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string channel_line(std::string_view ch, std::string_view tp, const std::string& source,
                         bool radio) {
    const unsigned video = rec_word(ch, digital_channel::video_pid);
    const unsigned pcr = rec_word(ch, digital_channel::pcr_pid);
    std::string video_field;
    if (radio) {
        // A radio channel keeps its audio PID where TV keeps the video PID.
        video_field = "0";
        if (pcr != 0 && pcr != undefined_pid) video_field += "+" + std::to_string(pcr);
    } else {
        video_field = std::to_string(video);
        // The PCR part appears only where it differs: video 512 with PCR 8190 gives "512+8190=2",
        // with PCR 512 just "512=2".
        if (pcr != video) video_field += "+" + std::to_string(pcr);
        video_field += "=" + std::to_string(vdr_stream_type::mpeg2);
    }
    const bool horizontal = byte_at(tp, transponder::polarity) != 0;
    const unsigned khz = rec_u24(tp, transponder::frequency);
    const bool scrambled = byte_at(ch, digital_channel::scrambled) != 0;
    std::string line =
        name_field(Bytes(ch.substr(digital_channel::name, digital_channel::name_size)));
    // Rounds kHz to the nearest MHz: 11836500 gives 11837, 11836499 gives 11836.
    line += ":" + std::to_string((khz + 500) / 1000);
    line += std::string(":") + (horizontal ? "H" : "V") + "C" +
            vdr_fec(byte_at(tp, transponder::fec)) + "M2S0";
    line += ":" + source;
    line += ":" + std::to_string(rec_word(tp, transponder::symbol_rate));
    line += ":" + video_field;
    line += ":" + std::to_string(rec_word(ch, digital_channel::audio_pid));
    line += ":" + std::to_string(rec_word(ch, digital_channel::teletext_pid));
    line += std::string(":") + (scrambled ? "FFFF" : "0");
    line += ":" + std::to_string(rec_word(ch, digital_channel::service_id));
    line += ":0:0:0\n";
    return line;
}

} // namespace

ExportResult export_vdr(const EditTables& t, bool ci_flag, const std::vector<int>& slots) {
    ExportResult result;
    for (int s : slots) {
        const std::string source = vdr_source(slot_position(t, ci_flag, s));
        result.bytes += ":" + name_field(t.a_satname[s]) + "\n";
        for (bool radio : {false, true}) {
            const int n = digital_list_length(t, s, radio);
            for (int k = 0; k < n; ++k) {
                // TV and radio share one array per slot, so the list position k must go through
                // digital_element.
                const Record& ch = t.d_ch[s][digital_element(k, radio)];
                const int row = static_cast<int>(rec_word(ch, digital_channel::tp_index));
                // The row is checked first, since d_tp may only be indexed with a row in use.
                if (row >= t.tp_count(s) || row >= capacity::transponders ||
                    rec_u24(t.d_tp[s][row], transponder::frequency) < 1000) {
                    ++result.left_out;
                    continue;
                }
                result.bytes += channel_line(ch, t.d_tp[s][row], source, radio);
                ++result.channels;
            }
        }
    }
    return result;
}

} // namespace sendolin
