#include "image/rebuild.h"

#include "image/codecs.h"
#include "image/receiver_type.h"
#include "image/records.h"

#include <algorithm>
#include <cstring>

namespace sendolin {
namespace {

Message over_limit(const std::string& what_en, const std::string& what_de, long count, long limit) {
    return {"The image cannot hold " + std::to_string(count) + " " + what_en + "; at most " +
                std::to_string(limit) + " fit. Nothing was saved.",
            "Das Image kann " + std::to_string(count) + " " + what_de +
                " nicht aufnehmen; höchstens " + std::to_string(limit) +
                " passen. Es wurde nichts gespeichert."};
}

std::string satellite_en(int s) {
    return " of satellite " + std::to_string(s + 1);
}
std::string satellite_de(int s) {
    return " von Satellit " + std::to_string(s + 1);
}

/// Writes `record` at `out`, exactly `width` bytes: a short record is padded
/// with zeros so that no stale byte of the area survives. A whole record is
/// one copy of a known size, without a call. Returns where the next one goes,
/// so that a list is written through a pointer taken once: through the
/// string, its place would be read again after every record.
template <std::size_t width> char* write_record(char* out, std::string_view record) {
    const std::size_t n = record.size() >= width ? width : record.size();
    if (n == width) {
        std::memcpy(out, record.data(), width);
    } else {
        std::memcpy(out, record.data(), n);
        std::memset(out + n, 0, width - n);
    }
    return out + width;
}

/// Writes `count` digital channels from `records` on at `out`, one after
/// another. A channel takes its slot's number as it is written; the table's
/// record keeps it too. A save of thousands of channels is bound by its
/// stores, so the number is written into a record only when it differs
/// (after a move to another satellite), and the image gets it with the copy.
/// The image is written through a pointer taken once, which the writes into
/// the records cannot move.
void write_channels(char* out, Record* records, int count, int slot) {
    const char number = static_cast<char>(slot);
    for (int k = 0; k < count; ++k, out += layout::digital_channel_size) {
        Record& record = records[k];
        record.resize(layout::digital_channel_size, '\0');
        if (record[digital_channel::sat_index] != number)
            record[digital_channel::sat_index] = number;
        std::memcpy(out, record.data(), layout::digital_channel_size);
    }
}

void zero(Bytes& image, std::size_t from, std::size_t to) {
    if (from < to) std::memset(image.data() + from, 0, to - from);
}

/// The digital-active slots in `d_satdisp` order, up to the first entry that
/// is not a slot number.
std::vector<int> digital_order(const EditTables& t) {
    std::vector<int> slots;
    slots.reserve(t.d_satdisp.size());
    for (char c : t.d_satdisp) {
        const unsigned s = static_cast<std::uint8_t>(c);
        if (s >= layout::satellite_slots) break;
        slots.push_back(static_cast<int>(s));
    }
    return slots;
}

} // namespace

std::optional<Message> check_capacity(const Receiver& rx) {
    const EditTables& t = rx.tables;
    if (!rx.ci_flag) {
        long analog_total = 0;
        for (int s = 0; s < layout::satellite_slots; ++s) {
            for (int list : {analog_tv, analog_radio}) {
                const int n = t.a_chnumber[list][s];
                if (n > capacity::analog_list_saved || n < 0)
                    return over_limit(
                        (list == analog_tv ? "analog TV channels" : "analog radio channels") +
                            satellite_en(s),
                        (list == analog_tv ? "analoge TV-Kanäle" : "analoge Radiokanäle") +
                            satellite_de(s),
                        n, capacity::analog_list_saved);
                analog_total += n;
            }
        }
        if (analog_total > layout::analog_records)
            return over_limit("analog channels", "analoge Kanäle", analog_total,
                              layout::analog_records);
    }
    long transponders = 0;
    for (int s = 0; s < layout::satellite_slots; ++s)
        transponders += t.tp_count(s);
    if (transponders > layout::transponder_slots_read)
        return over_limit("transponders", "Transponder", transponders,
                          layout::transponder_slots_read);

    long tv_total = 0;
    long radio_total = 0;
    for (int s : digital_order(t)) {
        const int tv = t.tv_count(s);
        const int radio = t.radio_count(s);
        if (tv > capacity::digital_list)
            return over_limit("digital TV channels" + satellite_en(s),
                              "digitale TV-Kanäle" + satellite_de(s), tv, capacity::digital_list);
        if (radio > capacity::digital_list)
            return over_limit("digital radio channels" + satellite_en(s),
                              "digitale Radiokanäle" + satellite_de(s), radio,
                              capacity::digital_list);
        tv_total += tv;
        radio_total += radio;
    }
    if (tv_total > layout::tv_records(rx.ci_flag))
        return over_limit("digital TV channels", "digitale TV-Kanäle", tv_total,
                          layout::tv_records(rx.ci_flag));
    if (radio_total > layout::radio_records(rx.ci_flag))
        return over_limit("digital radio channels", "digitale Radiokanäle", radio_total,
                          layout::radio_records(rx.ci_flag));
    return std::nullopt;
}

std::optional<Message> rebuild(Receiver& rx, int receiver_type) {
    if (auto refusal = check_capacity(rx)) return refusal;
    EditTables& t = rx.tables;
    Bytes& image = rx.image;

    for (int s = 0; s < layout::satellite_slots; ++s)
        write_record<layout::sat_record_size>(
            image.data() + layout::a_satinfo2_area + layout::sat_record_size * s, t.a_satinfo2[s]);

    if (!rx.ci_flag) {
        unsigned next = 0;
        for (int s = 0; s < layout::satellite_slots; ++s) {
            const auto tv = static_cast<unsigned>(t.a_chnumber[analog_tv][s]);
            const auto radio = static_cast<unsigned>(t.a_chnumber[analog_radio][s]);
            Bytes& info = t.a_satinfo[s];
            info.resize(layout::sat_record_size, '\0');
            set_byte(info, a_satinfo_field::tv_count, tv);
            set_byte(info, a_satinfo_field::radio_count, radio);
            put_word(info, a_satinfo_field::tv_start, next);
            // The longitude's high nibble shares byte 4 with radio_start.
            const unsigned longitude_high = byte_at(info, a_satinfo_field::longitude_high) & 0xF0u;
            put_word(info, a_satinfo_field::radio_start, (longitude_high * 256u) | (next + tv));
            write_record<layout::sat_record_size>(
                image.data() + layout::a_satinfo_area + layout::sat_record_size * s, info);
            char* out =
                image.data() + layout::analog_channel_area + layout::analog_channel_size * next;
            for (int list : {analog_tv, analog_radio}) {
                const Record* records = t.a_ch[list][s].data();
                for (int k = 0; k < t.a_chnumber[list][s]; ++k)
                    out = write_record<layout::analog_channel_size>(out, records[k]);
            }
            next += tv + radio;
        }
        std::fill(image.begin() + layout::analog_index_table,
                  image.begin() + layout::analog_index_table_end, '\xFF');
        // The records stand in index order: entry j names record j.
        char* entry = image.data() + layout::analog_index_table;
        for (unsigned j = 0; j < next; ++j, entry += 2) {
            entry[0] = static_cast<char>(j >> 8);
            entry[1] = static_cast<char>(j & 0xFFu);
        }
    }

    std::fill(image.begin() + layout::satname_area, image.begin() + layout::satname_area_end, '\0');
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const Bytes& name = t.a_satname[s];
        const std::size_t n = std::min(name.size(), layout::satname_size);
        std::copy_n(name.begin(), n,
                    image.begin() + static_cast<std::ptrdiff_t>(layout::satname_area +
                                                                layout::satname_size * s));
    }

    write_record<layout::order_size>(image.data() + layout::d_satdisp_area(rx.ci_flag),
                                     t.d_satdisp);
    if (!rx.ci_flag)
        write_record<layout::order_size>(image.data() + layout::a_satdisp_area, t.a_satdisp);

    // The transponders first, then the free slots after them, then zeros:
    // each byte of the area is written once.
    char* out = image.data() + layout::transponder_area;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const int count = t.tp_count(s);
        const Record* records = t.d_tp[s].data();
        for (int tp = 0; tp < count; ++tp)
            out = write_record<layout::transponder_size>(out, records[tp]);
    }
    const std::size_t next_transponder = static_cast<std::size_t>(out - image.data());
    const std::size_t free_slots_end =
        layout::transponder_area + layout::transponder_size * layout::transponder_slots_written;
    zero(image, next_transponder, layout::transponder_area_end);
    for (std::size_t at = next_transponder; at < free_slots_end; at += layout::transponder_size) {
        set_byte(image, at + transponder::fec, transponder::free_slot_fec);
        set_byte(image, at + transponder::sat_index, transponder::free_slot_owner);
    }

    const std::size_t radio_base = layout::radio_area(rx.ci_flag);
    unsigned tv_next = 0;
    unsigned radio_next = 0;
    for (int s : digital_order(t)) {
        const int tv = t.tv_count(s);
        const int radio = t.radio_count(s);
        put_word(t.d_sat1[s], d_sat1_field::tv_start, tv_next);
        put_word(t.d_sat1[s], d_sat1_field::radio_start, radio_next);
        write_record<layout::d_sat1_size>(
            image.data() + layout::d_sat1_area + layout::d_sat1_size * s, t.d_sat1[s]);
        Record* records = t.d_ch[s].data();
        write_channels(image.data() + layout::tv_area + layout::digital_channel_size * tv_next,
                       records, tv, s);
        write_channels(image.data() + radio_base + layout::digital_channel_size * radio_next,
                       records + digital_element(0, true), radio, s);
        tv_next += static_cast<unsigned>(tv);
        radio_next += static_cast<unsigned>(radio);
    }
    // The channels fill each area from its start; the rest of it is zeros.
    zero(image, layout::tv_area + layout::digital_channel_size * tv_next, radio_base);
    zero(image, radio_base + layout::digital_channel_size * radio_next, layout::digital_area_end);
    put_word(image, layout::digital_tv_total, tv_next);
    put_word(image, layout::digital_radio_total, radio_next);
    std::fill_n(image.begin() + layout::totals_padding, layout::totals_padding_size, '\0');

    if (sets_satellite_count_50(receiver_type))
        set_byte(image, layout::satellite_count, layout::satellite_slots);
    return std::nullopt;
}

} // namespace sendolin
