#include "image/decode.h"

#include "image/codecs.h"
#include "image/records.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace sendolin {
namespace {

/// Copies a record of `width` bytes from the image into `into`. The image
/// comes as a view taken once per list: read through the string, its place
/// and size would be read again after every copy into a record.
template <std::size_t width>
void read_record(Record& into, std::string_view image, std::size_t at) {
    if (at + width <= image.size())
        into.assign(image.data() + at, width);
    else
        into.assign(image.substr(std::min(at, image.size()), width));
}

/// `get_word` on such a view.
unsigned word_at(std::string_view image, std::size_t offset) {
    if (offset + 2 > image.size()) return 0;
    return static_cast<std::uint8_t>(image[offset]) * 256u +
           static_cast<std::uint8_t>(image[offset + 1]);
}

const char* list_name(DecodeCut::List list, Language language) {
    using L = DecodeCut::List;
    const bool de = language == Language::german;
    switch (list) {
    case L::analog_tv_list:
        return de ? "analoge TV-Kanäle" : "analog TV channels";
    case L::analog_radio_list:
        return de ? "analoge Radiokanäle" : "analog radio channels";
    case L::transponders:
        return de ? "Transponder" : "transponders";
    case L::digital_tv:
        return de ? "digitale TV-Kanäle" : "digital TV channels";
    case L::digital_radio:
        return de ? "digitale Radiokanäle" : "digital radio channels";
    }
    return "";
}

/// Number of records of `record_size` from `first` on that lie wholly inside
/// the buffer, at most `wanted`.
int records_inside_buffer(std::size_t first, std::size_t record_size, int wanted) {
    if (first >= layout::image_buffer_size) return 0;
    const std::size_t fit = (layout::image_buffer_size - first) / record_size;
    return static_cast<int>(std::min<std::size_t>(fit, static_cast<std::size_t>(wanted)));
}

void read_analog_list(Receiver& rx, int s, int list, unsigned start, DecodeReport& report) {
    EditTables& t = rx.tables;
    const int claimed = t.a_chnumber[list][s];
    // The list is a run of index entries; entries past the index table are not read.
    const int inside_index = std::max(0, layout::analog_index_entries - static_cast<int>(start));
    const int count = std::min({claimed, inside_index, capacity::analog_list});
    if (count < claimed) {
        report.cuts.push_back({s,
                               list == analog_tv ? DecodeCut::List::analog_tv_list
                                                 : DecodeCut::List::analog_radio_list,
                               claimed, count});
        t.a_chnumber[list][s] = count;
    }
    const std::string_view image = rx.image;
    Record* records = t.a_ch[list][s].data();
    for (int k = 0; k < count; ++k) {
        const unsigned e =
            word_at(image, layout::analog_index_table + 2 * (start + static_cast<unsigned>(k)));
        const std::size_t at = layout::analog_channel_area + layout::analog_channel_size * e;
        if (e == layout::analog_index_empty) {
            records[k] = invalid_analog_record();
        } else if (at + layout::analog_channel_size > layout::image_buffer_size) {
            records[k] = invalid_analog_record();
            ++report.analog_entries_past_buffer;
        } else {
            read_record<layout::analog_channel_size>(records[k], image, at);
        }
    }
}

void read_digital_list(Receiver& rx, int s, bool radio, DecodeReport& report) {
    EditTables& t = rx.tables;
    const std::size_t header = layout::d_sat1_area + layout::d_sat1_size * s;
    const unsigned start =
        get_word(rx.image, header + (radio ? d_sat1_field::radio_start : d_sat1_field::tv_start));
    const int claimed = static_cast<int>(
        get_word(rx.image, header + (radio ? d_sat1_field::radio_count : d_sat1_field::tv_count)));
    const std::size_t base = radio ? layout::radio_area(rx.ci_flag) : layout::tv_area;
    const std::size_t first = base + layout::digital_channel_size * start;
    const int count = records_inside_buffer(first, layout::digital_channel_size,
                                            std::min(claimed, capacity::digital_list));
    if (count < claimed) {
        report.cuts.push_back({s,
                               radio ? DecodeCut::List::digital_radio : DecodeCut::List::digital_tv,
                               claimed, count});
        if (radio)
            t.set_radio_count(s, count);
        else
            t.set_tv_count(s, count);
    }
    Record* records = t.d_ch[s].data() + digital_element(0, radio);
    const std::string_view image = rx.image;
    for (int k = 0; k < count; ++k)
        read_record<layout::digital_channel_size>(records[k], image,
                                                  first + layout::digital_channel_size * k);
}

/// `get_field` into a record that keeps its storage from load to load. A
/// field of the width it had is overwritten in place: a load reads a few
/// hundred of these, and a call to the string's own copy each would cost as
/// much as all its channels.
void read_field(Bytes& into, const Bytes& image, std::size_t offset, std::size_t width) {
    if (offset >= image.size())
        into.clear();
    else if (into.size() == width && offset + width <= image.size())
        std::memcpy(into.data(), image.data() + offset, width);
    else
        into.assign(image, offset, width);
}

/// `get_string`, in place: the field up to its first zero byte.
void read_name(Bytes& into, const Bytes& image, std::size_t offset) {
    if (offset >= image.size()) {
        into.clear();
        return;
    }
    const std::string_view field = std::string_view(image).substr(offset, layout::satname_size);
    const std::size_t end = std::min(field.find('\0'), field.size());
    if (into.size() == end)
        std::memcpy(into.data(), field.data(), end);
    else
        into.assign(field.data(), end);
}

} // namespace

DecodeReport decode_image(Receiver& rx) {
    DecodeReport report;
    EditTables& t = rx.tables;
    const Bytes& image = rx.image;

    for (int s = 0; s < layout::satellite_slots; ++s) {
        read_name(t.a_satname[s], image, layout::satname_area + layout::satname_size * s);
        const std::size_t analog = layout::a_satinfo_area + layout::sat_record_size * s;
        t.a_chnumber[analog_tv][s] = byte_at(image, analog + a_satinfo_field::tv_count);
        t.a_chnumber[analog_radio][s] = byte_at(image, analog + a_satinfo_field::radio_count);
        read_field(t.a_satinfo[s], image, analog, layout::sat_record_size);
        read_field(t.a_satinfo2[s], image, layout::a_satinfo2_area + layout::sat_record_size * s,
                   layout::sat_record_size);
        if (rx.ci_flag) {
            t.a_satinfo[s] = t.a_satinfo2[s];
        } else {
            read_analog_list(rx, s, analog_tv,
                             rec_word(t.a_satinfo[s], a_satinfo_field::tv_start) &
                                 a_satinfo_field::tv_start_mask,
                             report);
            read_analog_list(rx, s, analog_radio,
                             rec_word(t.a_satinfo[s], a_satinfo_field::radio_start) &
                                 a_satinfo_field::radio_start_mask,
                             report);
        }
        read_field(t.d_sat1[s], image, layout::d_sat1_area + layout::d_sat1_size * s,
                   layout::d_sat1_size);
        t.set_tp_count(s, 0);
    }

    std::array<int, layout::satellite_slots> claimed_transponders{};
    std::array<int, layout::satellite_slots> transponders{};
    // A slot's transponders stand together: its counts stay in registers
    // for the run instead of being read back from memory for every record.
    unsigned run_slot = layout::free_order_entry;
    int run_claimed = 0;
    int run_count = 0;
    ListRecords* run_records = nullptr;
    const std::string_view image_view = image;
    for (int n = 0; n < layout::transponder_slots_read; ++n) {
        const std::size_t at = layout::transponder_area + layout::transponder_size * n;
        const unsigned s = byte_at(image, at + transponder::sat_index);
        if (s >= layout::satellite_slots) continue;
        if (s != run_slot) {
            if (run_records) {
                claimed_transponders[run_slot] = run_claimed;
                transponders[run_slot] = run_count;
            }
            run_slot = s;
            run_claimed = claimed_transponders[s];
            run_count = transponders[s];
            run_records = &t.d_tp[s];
        }
        ++run_claimed;
        if (run_count >= capacity::transponders) continue;
        read_record<layout::transponder_size>((*run_records)[static_cast<std::size_t>(run_count)],
                                              image_view, at);
        ++run_count;
    }
    if (run_records) {
        claimed_transponders[run_slot] = run_claimed;
        transponders[run_slot] = run_count;
    }
    for (int s = 0; s < layout::satellite_slots; ++s)
        t.set_tp_count(s, transponders[s]);
    for (int s = 0; s < layout::satellite_slots; ++s)
        if (claimed_transponders[s] > capacity::transponders)
            report.cuts.push_back({s, DecodeCut::List::transponders, claimed_transponders[s],
                                   capacity::transponders});

    for (int s = 0; s < layout::satellite_slots; ++s)
        read_digital_list(rx, s, false, report);
    for (int s = 0; s < layout::satellite_slots; ++s)
        read_digital_list(rx, s, true, report);

    if (!rx.ci_flag) {
        read_field(t.a_satdisp, image, layout::a_satdisp_area, layout::order_size);
        t.a_satdisp2 = derive_a_satdisp2(t);
    }
    read_field(t.d_satdisp, image, layout::d_satdisp_area(rx.ci_flag), layout::order_size);
    return report;
}

Message DecodeReport::describe() const {
    Message m;
    for (const DecodeCut& cut : cuts) {
        const std::string left_out = std::to_string(cut.claimed - cut.kept);
        m.en += "Satellite " + std::to_string(cut.slot + 1) + ": " + std::to_string(cut.claimed) +
                " " + list_name(cut.list, Language::english) + " in the image, " +
                std::to_string(cut.kept) + " read, " + left_out + " left out.\n";
        m.de += "Satellit " + std::to_string(cut.slot + 1) + ": " + std::to_string(cut.claimed) +
                " " + list_name(cut.list, Language::german) + " im Image, " +
                std::to_string(cut.kept) + " gelesen, " + left_out + " ausgelassen.\n";
    }
    if (analog_entries_past_buffer > 0) {
        m.en += std::to_string(analog_entries_past_buffer) +
                " analog list entries pointed past the end of the image and were read as "
                "\"invalid\".\n";
        m.de += std::to_string(analog_entries_past_buffer) +
                " analoge Listeneinträge zeigten hinter das Ende des Images und wurden als "
                "\"invalid\" gelesen.\n";
    }
    return m;
}

} // namespace sendolin
