#include "model/channel_find.h"

#include "image/records.h"
#include "image/text_encoding.h"
#include "model/view_rules.h"

#include <algorithm>
#include <array>

namespace sendolin {

namespace {

/// The folded form of each Windows-1252 byte: at most two bytes, the second
/// 0 when there is one.
struct FoldTable {
    std::array<std::array<char, 2>, 256> to{};

    FoldTable() {
        for (int b = 0; b < 256; ++b)
            to[b] = {static_cast<char>(b), '\0'};
        for (int b = 'A'; b <= 'Z'; ++b)
            to[b][0] = static_cast<char>(b - 'A' + 'a');
        const auto set = [&](unsigned char first, unsigned char last, const char* folded) {
            for (int b = first; b <= last; ++b)
                to[b] = {folded[0], folded[1]};
        };
        set(0x83, 0x83, "f");
        set(0x8A, 0x8A, "s");
        set(0x8C, 0x8C, "oe");
        set(0x8E, 0x8E, "z");
        set(0x9A, 0x9A, "s");
        set(0x9C, 0x9C, "oe");
        set(0x9E, 0x9E, "z");
        set(0x9F, 0x9F, "y");
        set(0xC0, 0xC5, "a");
        set(0xC6, 0xC6, "ae");
        set(0xC7, 0xC7, "c");
        set(0xC8, 0xCB, "e");
        set(0xCC, 0xCF, "i");
        set(0xD0, 0xD0, "d");
        set(0xD1, 0xD1, "n");
        set(0xD2, 0xD6, "o");
        set(0xD8, 0xD8, "o");
        set(0xD9, 0xDC, "u");
        set(0xDD, 0xDD, "y");
        set(0xDE, 0xDE, "th");
        set(0xDF, 0xDF, "ss");
        set(0xE0, 0xE5, "a");
        set(0xE6, 0xE6, "ae");
        set(0xE7, 0xE7, "c");
        set(0xE8, 0xEB, "e");
        set(0xEC, 0xEF, "i");
        set(0xF0, 0xF0, "d");
        set(0xF1, 0xF1, "n");
        set(0xF2, 0xF6, "o");
        set(0xF8, 0xF8, "o");
        set(0xF9, 0xFC, "u");
        set(0xFD, 0xFD, "y");
        set(0xFE, 0xFE, "th");
        set(0xFF, 0xFF, "y");
    }
};

const FoldTable fold_table;

/// Folds `field` up to its NUL into `out`, which holds twice its size.
std::size_t fold_into(std::string_view field, char* out) {
    std::size_t n = 0;
    for (char ch : field) {
        if (ch == '\0') break;
        const auto& f = fold_table.to[static_cast<unsigned char>(ch)];
        out[n++] = f[0];
        if (f[1] != '\0') out[n++] = f[1];
    }
    return n;
}

constexpr std::size_t longest_name =
    std::max(analog_channel::name_size, digital_channel::name_size);

} // namespace

Bytes fold_for_find(std::string_view cp1252) {
    Bytes folded(cp1252.size() * 2, '\0');
    folded.resize(fold_into(cp1252, folded.data()));
    return folded;
}

bool name_holds(std::string_view name_field, std::string_view folded) {
    std::array<char, 2 * longest_name> buffer;
    const std::string_view field = name_field.substr(0, longest_name);
    const std::size_t n = fold_into(field, buffer.data());
    return std::string_view(buffer.data(), n).find(folded) != std::string_view::npos;
}

namespace {

/// The record of `hit` and where its name stands in it; nothing when the
/// lists do not hold the row.
const Record* hit_record(const EditTables& t, const ChannelHit& hit) {
    if (!layout::valid_slot(hit.slot) || hit.row < 0) return nullptr;
    if (is_analog(hit.list)) {
        const int l = hit.list == ListId::aradio ? analog_radio : analog_tv;
        if (hit.row >= analog_list_length(t, hit.slot, l)) return nullptr;
        return &t.a_ch[l][hit.slot][static_cast<std::size_t>(hit.row)];
    }
    const bool radio = hit.list == ListId::dradio;
    if (hit.row >= digital_list_length(t, hit.slot, radio)) return nullptr;
    return &t.d_ch[hit.slot][static_cast<std::size_t>(digital_element(hit.row, radio))];
}

std::string_view name_field(std::string_view record, ListId list) {
    const std::size_t at = is_analog(list) ? analog_channel::name : digital_channel::name;
    const std::size_t size =
        is_analog(list) ? analog_channel::name_size : digital_channel::name_size;
    if (record.size() < at) return {};
    return std::string_view(record).substr(at, size);
}

} // namespace

std::vector<ChannelHit> find_channel_hits(const Receiver& rx, int receiver_type,
                                          std::string_view text) {
    std::vector<ChannelHit> found;
    const std::string wanted(text);
    const Bytes bytes = utf8_to_cp1252(wanted);
    // A character Windows-1252 cannot hold came back as '?'.
    if (cp1252_to_utf8(bytes) != wanted) return found;
    const Bytes folded = fold_for_find(bytes);

    const std::vector<int> analog_slots =
        rx.ci_flag ? std::vector<int>{} : view_rows(rx, SatView::analog, receiver_type);
    const std::vector<int> digital_slots = view_rows(rx, SatView::digital, receiver_type);
    const auto listed = [](const std::vector<int>& slots, int slot) {
        return std::find(slots.begin(), slots.end(), slot) != slots.end();
    };
    const EditTables& t = rx.tables;
    const auto look = [&](int slot, ListId list, std::string_view record, int row) {
        if (record.size() < (is_analog(list) ? analog_channel::name : digital_channel::name))
            return;
        if (name_holds(name_field(record, list), folded)) found.push_back({slot, list, row});
    };
    for (int slot = 0; slot < layout::satellite_slots; ++slot) {
        if (listed(analog_slots, slot)) {
            for (int l : {analog_tv, analog_radio}) {
                const ListId list = analog_list(l);
                const int n = analog_list_length(t, slot, l);
                for (int k = 0; k < n; ++k)
                    look(slot, list, t.a_ch[l][slot][static_cast<std::size_t>(k)], k);
            }
        }
        if (listed(digital_slots, slot)) {
            for (bool radio : {false, true}) {
                const ListId list = digital_list(radio);
                const int n = digital_list_length(t, slot, radio);
                for (int k = 0; k < n; ++k)
                    look(slot, list,
                         t.d_ch[slot][static_cast<std::size_t>(digital_element(k, radio))], k);
            }
        }
    }
    return found;
}

std::string hit_name(const Receiver& rx, const ChannelHit& hit) {
    const Record* record = hit_record(rx.tables, hit);
    if (!record) return {};
    return name_text(Bytes(name_field(*record, hit.list)));
}

std::vector<FoundChannel> find_channels(const Receiver& rx, int receiver_type,
                                        std::string_view text) {
    std::vector<FoundChannel> found;
    for (const ChannelHit& hit : find_channel_hits(rx, receiver_type, text))
        found.push_back({hit, hit_name(rx, hit)});
    return found;
}

} // namespace sendolin
