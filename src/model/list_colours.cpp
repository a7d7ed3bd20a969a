/*
 * Picks the colours for satellite and channel rows from the receiver's tables and the caller's
 * palette. A satellite row is coloured by which display orders hold its slot. Channel rows take
 * their cell colour from polarisation and frequency through one shared band choice; a digital
 * channel reaches these through its transponder, while an analogue record carries them itself.
 * Nothing is stored between calls, and input that can't be resolved yields an empty or default
 * result.
 */
#include "model/list_colours.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/receiver_type.h"
#include "image/records.h"

namespace sendolin {

std::optional<std::uint32_t> satellite_row_colour(const Receiver& rx, int slot, int receiver_type,
                                                  const Colours& c) {
    if (!layout::valid_slot(slot)) return std::nullopt;
    const EditTables& t = rx.tables;
    const bool digital = in_order(t.d_satdisp, slot);
    // With this flag set the analogue order is not consulted, so a slot listed only there gets no
    // colour.
    if (rx.ci_flag) return digital ? std::optional(c.col_dig) : std::nullopt;
    const bool analog =
        in_order(uses_filtered_analog_order(receiver_type) ? t.a_satdisp2 : t.a_satdisp, slot);
    if (analog && digital) return c.col_bot;
    if (analog) return c.col_ana;
    if (digital) return c.col_dig;
    return std::nullopt;
}

std::uint32_t band_colour(bool horizontal, unsigned frequency_khz, const Colours& c) {
    // Limits are tested from the highest down and are inclusive: a frequency equal to a limit
    // belongs to the band above it.
    if (frequency_khz >= high_band_limit_khz) return horizontal ? c.col_horhigh : c.col_verthigh;
    if (frequency_khz >= c_band_limit_khz) return horizontal ? c.col_horlow : c.col_vertlow;
    return horizontal ? c.col_chor : c.col_cvert;
}

ChannelRowColours digital_row_colours(const EditTables& t, int slot, int element,
                                      const Colours& c) {
    if (!layout::valid_slot(slot) || element < 0) return {};
    const auto& channels = t.d_ch[slot];
    if (static_cast<std::size_t>(element) >= channels.size()) return {};
    std::string_view record = channels[static_cast<std::size_t>(element)];
    if (record.size() < layout::digital_channel_size) return {};
    const unsigned tp_index = rec_word(record, digital_channel::tp_index);
    // The index comes from the record itself, so it must lie below both the slot's count and the
    // vector's real size before it is used.
    if (tp_index >= static_cast<unsigned>(t.tp_count(slot)) || tp_index >= t.d_tp[slot].size())
        return {};
    const Record& tp = t.d_tp[slot][tp_index];
    // A transponder element that never held a record has nothing to colour by.
    if (tp.size() < layout::transponder_size) return {};

    ChannelRowColours colours;
    colours.draw = true;
    colours.cell = band_colour(byte_at(tp, transponder::polarity) != 0,
                               rec_u24(tp, transponder::frequency), c);
    if (byte_at(record, digital_channel::scrambled) != 0) colours.name = c.col_scr;
    return colours;
}

ChannelRowColours analog_row_colours(std::string_view record, const Colours& c) {
    if (record.size() <= analog_channel::video_flags) return {};
    ChannelRowColours colours;
    colours.draw = true;
    // A stored 44000 becomes 11000000 kHz, the unit band_colour compares in.
    const unsigned khz = rec_word(record, analog_channel::frequency) * 250; // 0.25 MHz units
    colours.cell = band_colour((byte_at(record, analog_channel::video_flags) & 0x40) != 0, khz, c);
    return colours;
}

} // namespace sendolin
