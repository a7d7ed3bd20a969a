#include "model/view_rules.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/receiver_type.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

namespace sendolin {

namespace {

constexpr char free_entry = static_cast<char>(layout::free_order_entry);

bool is_slot(char entry) {
    return static_cast<unsigned char>(entry) < layout::satellite_slots;
}

/// Writes `slot` into the first free entry; a full order stays as it is.
void append_slot(Bytes& order, int slot) {
    if (in_order(order, slot)) return;
    const auto free = order.find(free_entry);
    if (free != Bytes::npos) order[free] = static_cast<char>(slot);
}

/// Removes every occurrence of `slot`; later entries move up and free
/// entries fill the end, so the order keeps its length.
void remove_slot(Bytes& order, int slot) {
    const std::size_t size = order.size();
    Bytes kept;
    for (char entry : order)
        if (static_cast<unsigned char>(entry) != static_cast<unsigned>(slot)) kept += entry;
    kept.resize(size, free_entry);
    order = kept;
}

/// Positions (0-based) in `order` of the entries that get a row.
std::vector<std::size_t> row_positions(const Bytes& order) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < order.size() && positions.size() < layout::order_size; ++i) {
        if (order[i] == free_entry) break;
        if (is_slot(order[i])) positions.push_back(i);
    }
    return positions;
}

/// Moves the entry at `from` so that it lands just before the entry now at
/// `before` (order.size() = to the end of the filled entries).
void move_entry(Bytes& order, std::size_t from, std::size_t before) {
    const char entry = order[from];
    order.erase(from, 1);
    if (before > from) --before;
    order.insert(before, 1, entry);
}

/// Refills the places `a_satdisp` gives to the slots of the reordered
/// filtered order with those slots in their new order.
void carry_filtered_order(Bytes& a_satdisp, const Bytes& a_satdisp2) {
    std::vector<std::size_t> places;
    Bytes moved;
    for (std::size_t i = 0; i < a_satdisp.size(); ++i)
        if (is_slot(a_satdisp[i]) && in_order(a_satdisp2, static_cast<unsigned char>(a_satdisp[i])))
            places.push_back(i);
    for (char entry : a_satdisp2) {
        if (entry == free_entry) break;
        if (is_slot(entry) && in_order(a_satdisp, static_cast<unsigned char>(entry)))
            moved += entry;
    }
    if (moved.size() != places.size()) return; // duplicates: leave the stored order alone
    for (std::size_t k = 0; k < places.size(); ++k)
        a_satdisp[places[k]] = moved[k];
}

} // namespace

Bytes view_order(const Receiver& rx, SatView view, int receiver_type) {
    switch (view) {
    case SatView::analog:
        return uses_filtered_analog_order(receiver_type) ? rx.tables.a_satdisp2
                                                         : rx.tables.a_satdisp;
    case SatView::digital:
        return rx.tables.d_satdisp;
    case SatView::all:
        break;
    }
    Bytes all;
    for (int s = 0; s < layout::satellite_slots; ++s)
        all += static_cast<char>(s);
    return all;
}

std::vector<int> view_rows(const Receiver& rx, SatView view, int receiver_type) {
    const Bytes order = view_order(rx, view, receiver_type);
    std::vector<int> rows;
    for (std::size_t p : row_positions(order))
        rows.push_back(static_cast<unsigned char>(order[p]));
    return rows;
}

int slot_of_row(const Receiver& rx, SatView view, int receiver_type, int row) {
    if (row < 0) return -1;
    if (view == SatView::all) return row < layout::satellite_slots ? row : -1;
    const std::vector<int> rows = view_rows(rx, view, receiver_type);
    return row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : -1;
}

int row_of_slot(const Receiver& rx, SatView view, int receiver_type, int slot) {
    if (!layout::valid_slot(slot)) return -1;
    if (view == SatView::all) return slot;
    const std::vector<int> rows = view_rows(rx, view, receiver_type);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r] == slot) return static_cast<int>(r);
    return -1;
}

std::string satellite_row_text(int row, const Bytes& name) {
    return std::to_string(row + 1) + " " + name_text(name);
}

std::string view_caption(const Receiver& rx, SatView view, int rows, Language language) {
    switch (view) {
    case SatView::analog:
        return std::to_string(rows) + pick(language, " analog Sats", " analoge Satelliten");
    case SatView::digital:
        return std::to_string(rows) + pick(language, " digital Sats", " digitale Satelliten");
    case SatView::all:
        break;
    }
    return std::to_string(byte_at(rx.image, layout::satellite_count)) + " Sattelites";
}

std::string load_caption(const Receiver& rx) {
    return std::to_string(byte_at(rx.image, layout::satellite_count)) + " Satellites";
}

ActivationMenu activation_menu(const Receiver& rx, SatView view, int current_sat) {
    const EditTables& t = rx.tables;
    const bool analog = in_order(t.a_satdisp, current_sat);
    const bool digital = in_order(t.d_satdisp, current_sat);
    ActivationMenu menu;
    menu.delete_all_channels = view != SatView::all;
    switch (view) {
    case SatView::all:
        menu.add_analog = !analog && !rx.ci_flag;
        menu.del_analog = analog && !rx.ci_flag;
        menu.add_digital = !digital;
        menu.del_digital = digital;
        break;
    case SatView::analog:
        menu.del_analog = !rx.ci_flag;
        break;
    case SatView::digital:
        menu.del_digital = true;
        break;
    }
    return menu;
}

ActivationCaptions activation_captions(Language language) {
    return {pick(language, "add analog", "analog aktivieren"),
            pick(language, "del analog", "analog deaktivieren"),
            pick(language, "add digital", "digital aktivieren"),
            pick(language, "del digital", "digital deaktivieren"), "delete all channels"};
}

void add_analog(EditTables& t, int slot) {
    if (!layout::valid_slot(slot)) return;
    append_slot(t.a_satdisp, slot);
    append_slot(t.a_satdisp2, slot);
    set_byte(t.a_satinfo[slot], a_satinfo_field::band_control, active_marker);
    set_byte(t.a_satinfo2[slot], a_satinfo2_field::switching, active_marker);
}

void del_analog(EditTables& t, int slot) {
    if (!layout::valid_slot(slot)) return;
    remove_slot(t.a_satdisp, slot);
    remove_slot(t.a_satdisp2, slot);
}

void add_digital(EditTables& t, int slot) {
    if (layout::valid_slot(slot)) append_slot(t.d_satdisp, slot);
}

void del_digital(EditTables& t, int slot) {
    if (layout::valid_slot(slot)) remove_slot(t.d_satdisp, slot);
}

int row_after_removal(int removed_row, int rows_left) {
    if (rows_left <= 0) return -1;
    if (removed_row < 0) return 0;
    return removed_row < rows_left ? removed_row : rows_left - 1;
}

int drop_satellite(EditTables& t, SatView view, int receiver_type, int row, int drop_row,
                   int rows) {
    const int target = drop_row < 0 || drop_row >= rows ? rows + 1 : drop_row + 1;
    return reorder_by_drop(t, view, receiver_type, row + 1, target) - 1;
}

int reorder_by_drop(EditTables& t, SatView view, int receiver_type, int dragged_row, int drop_row) {
    if (view == SatView::all) return 0;
    const bool filtered = view == SatView::analog && uses_filtered_analog_order(receiver_type);
    Bytes& order = view == SatView::digital ? t.d_satdisp : filtered ? t.a_satdisp2 : t.a_satdisp;
    const std::vector<std::size_t> positions = row_positions(order);
    const int rows = static_cast<int>(positions.size());
    if (dragged_row < 1 || dragged_row > rows) return 0;
    if (dragged_row == drop_row) return dragged_row;

    const std::size_t from = positions[static_cast<std::size_t>(dragged_row - 1)];
    // Below the last row: after the last satellite, before any free entry.
    const std::size_t before = (drop_row < 1 || drop_row > rows)
                                   ? positions.back() + 1
                                   : positions[static_cast<std::size_t>(drop_row - 1)];
    const char dragged = order[from];
    move_entry(order, from, before);
    if (filtered) carry_filtered_order(t.a_satdisp, t.a_satdisp2);

    const std::vector<std::size_t> now = row_positions(order);
    for (std::size_t r = 0; r < now.size(); ++r)
        if (order[now[r]] == dragged) return static_cast<int>(r) + 1;
    return 0;
}

std::string channel_row_text(int position, const Bytes& name) {
    return std::to_string(position + 1) + " " + name_text(name);
}

std::string analog_channel_row_text(int position, std::string_view record) {
    return channel_row_text(position, rec_text(record, analog_channel::name));
}

std::string digital_channel_row_text(int position, std::string_view record) {
    return channel_row_text(position, digital_name(record));
}

std::string transponder_row_text(std::string_view transponder) {
    const bool horizontal = transponder.size() > transponder::polarity &&
                            byte_at(transponder, transponder::polarity) != 0;
    return std::to_string(transponder_mhz(rec_u24(transponder, transponder::frequency))) +
           (horizontal ? " H" : " V");
}

ChannelRowParts split_channel_row(const std::string& text) {
    const auto blank = text.find(' ');
    if (blank == std::string::npos) return {false, {}, text};
    return {true, text.substr(0, blank), text.substr(blank + 1)};
}

std::string analog_tv_caption(int n, Language language) {
    return pick(language, "TV ch: ", "TV Kanäle: ") + std::to_string(n);
}

std::string analog_radio_caption(int n, Language language, bool after_edit) {
    return pick(language, after_edit ? "Radio ch: " : "radio ch: ", "Radio Kanäle: ") +
           std::to_string(n);
}

std::string digital_tv_caption(int n, Language language) {
    return std::to_string(n) + pick(language, " TV channels", " TV Kanäle");
}

std::string digital_radio_caption(int n, Language language) {
    return std::to_string(n) + pick(language, " Radio channels", " Radio Kanäle");
}

} // namespace sendolin
