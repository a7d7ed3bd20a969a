/*
 * Reorders one channel list of a satellite in place, either by a stable sort or by moving the
 * selected rows as one block. Both ways only work out a permutation, in which entry k is the old
 * row that lands at row k, and leave it to one shared step to move the records and carry the
 * selection along. Refusals return before any record is touched. The remaining functions pick the
 * list that the current view acts on and supply step names in English and German.
 */
#include "editing/list_order.h"

#include "image/codecs.h"
#include "image/records.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

namespace sendolin {

namespace {

int list_length(const EditTables& t, int slot, ListId list) {
    if (is_analog(list))
        return analog_list_length(t, slot, is_radio(list) ? analog_radio : analog_tv);
    return digital_list_length(t, slot, is_radio(list));
}

/// The first record of the list inside its table.
ListRecords::iterator list_begin(EditTables& t, int slot, ListId list) {
    // Analog TV and radio lists have a table each; the two digital lists share one table per
    // satellite, and digital_element gives where the wanted one starts. Callers index from here by
    // row, so the records of a list must lie side by side.
    if (is_analog(list)) return t.a_ch[is_radio(list) ? analog_radio : analog_tv][slot].begin();
    return t.d_ch[slot].begin() + digital_element(0, is_radio(list));
}

/// Puts the records of the list in `order` and carries the selection along.
/// Nothing changes when the order is the one the list has.
OrderEdit apply_order(EditTables& t, int slot, ListId list, std::vector<int> order,
                      const RowSelection& selection) {
    OrderEdit edit;
    const int n = static_cast<int>(order.size());
    // The inverse of order, needed to carry selected rows along: for order {2, 0, 1} it is {1, 2,
    // 0}, so a selection on old row 2 ends on row 0. This needs order to hold each row from 0 to n
    // - 1 exactly once.
    std::vector<int> new_row(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        new_row[order[k]] = k;
    for (int row : selection.selected)
        if (row >= 0 && row < n) edit.selection.selected.push_back(new_row[row]);
    // The new rows were collected in the order of the old ones, so they are sorted again to keep
    // the selection ascending.
    std::sort(edit.selection.selected.begin(), edit.selection.selected.end());
    edit.selection.current =
        selection.current >= 0 && selection.current < n ? new_row[selection.current] : -1;
    edit.changed = !std::is_sorted(order.begin(), order.end());
    if (edit.changed) {
        const auto first = list_begin(t, slot, list);
        // The records go out to a temporary list first, since moving them straight within the
        // table would overwrite ones not yet read.
        ListRecords records;
        records.reserve(order.size());
        for (int row : order)
            records.push_back(std::move(first[row]));
        std::move(records.begin(), records.end(), first);
    }
    edit.order = std::move(order);
    return edit;
}

/// The name as find compares it: folded, with the emphasis marks of
/// broadcast names and the padding left out.
Bytes sort_name(std::string_view record, bool analog) {
    const std::size_t at = analog ? analog_channel::name : digital_channel::name;
    const std::size_t size = analog ? analog_channel::name_size : digital_channel::name_size;
    // A record too short to reach the name field gives an empty name; asking substr for a start
    // past the end would throw.
    Bytes name = record.size() > at ? Bytes(record.substr(at, size)) : Bytes{};
    name = name.substr(0, name.find('\0'));
    std::erase_if(name, [](char c) { return c == '\x86' || c == '\x87'; });
    Bytes folded = fold_for_find(name);
    const auto first = folded.find_first_not_of(' ');
    return first == Bytes::npos ? Bytes{} : folded.substr(first);
}

/// Compares bytes as unsigned, so that letters above 0x7F sort after ASCII.
bool name_less(const Bytes& a, const Bytes& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, byte 0xE4 is -28 and would sort before 'A' (65); as unsigned it is
        // 228.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

/// The frequency a digital channel is tuned on: its transponder's, in kHz.
/// A reference to no transponder of the satellite sorts last.
unsigned long tuned_khz(const EditTables& t, int slot, std::string_view record) {
    const int tp = static_cast<int>(rec_word(record, digital_channel::tp_index));
    // The index is held against both the satellite's count and the size of its table, so the
    // lookup below stays inside the table even if the two differ.
    if (tp >= std::min(t.tp_count(slot), static_cast<int>(t.d_tp[slot].size())))
        return std::numeric_limits<unsigned long>::max();
    return rec_u24(t.d_tp[slot][tp], transponder::frequency);
}

bool scrambled(std::string_view record) {
    return record.size() > digital_channel::scrambled &&
           byte_at(record, digital_channel::scrambled) != 0;
}

} // namespace

std::optional<SortKey> sort_key_of(std::string_view word) {
    if (word == "name") return SortKey::name;
    if (word == "frequency") return SortKey::frequency;
    if (word == "sid") return SortKey::service_id;
    if (word == "fta") return SortKey::free_to_air;
    return std::nullopt;
}

OrderEdit sort_channels(EditTables& t, int slot, ListId list, SortKey key,
                        const RowSelection& selection) {
    const bool analog = is_analog(list);
    if (analog && (key == SortKey::service_id || key == SortKey::free_to_air)) {
        const Message name = list_name(list);
        // A refusal carries an empty order and no current row, so callers must keep the selection
        // they had.
        OrderEdit refused;
        refused.refusal =
            key == SortKey::service_id
                ? Message{"The " + name.en +
                              " cannot be sorted by service id: analog channels have none.",
                          "Die " + name.de +
                              " lässt sich nicht nach Service-ID sortieren: analoge Kanäle "
                              "haben keine."}
                : Message{"The " + name.en +
                              " cannot be sorted free-to-air first: analog channels are not "
                              "marked scrambled.",
                          "Die " + name.de +
                              " lässt sich nicht nach unverschlüsselt zuerst sortieren: "
                              "analoge Kanäle sind nicht als verschlüsselt markiert."};
        return refused;
    }
    const int n = list_length(t, slot, list);
    const auto first = list_begin(t, slot, list);

    // Keys are computed once per row, then the rows sorted stably by them.
    struct RowKey {
        // A key that is not used stays at its default: sorting by name leaves every number 0, so
        // the names decide, and sorting by service id leaves every name empty, so ties keep their
        // order.
        unsigned long number = 0;
        Bytes name;
    };
    std::vector<RowKey> keys(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::string_view record = first[k];
        RowKey& rk = keys[k];
        switch (key) {
        case SortKey::name:
            rk.name = sort_name(record, analog);
            break;
        case SortKey::frequency:
            rk.number =
                analog ? rec_word(record, analog_channel::frequency) : tuned_khz(t, slot, record);
            rk.name = sort_name(record, analog);
            break;
        case SortKey::service_id:
            rk.number = rec_word(record, digital_channel::service_id);
            break;
        case SortKey::free_to_air:
            rk.number = scrambled(record) ? 1 : 0;
            break;
        }
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // With numbers 5, 3, 5 and equal names the result is {1, 0, 2}: the stable sort keeps row 0
    // ahead of row 2.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (keys[a].number != keys[b].number) return keys[a].number < keys[b].number;
        return name_less(keys[a].name, keys[b].name);
    });
    return apply_order(t, slot, list, std::move(order), selection);
}

OrderEdit move_rows_to(EditTables& t, int slot, ListId list, const RowSelection& selection,
                       int target) {
    const int n = list_length(t, slot, list);
    const Message name = list_name(list);
    std::vector<int> block;
    for (int row : selection.selected)
        if (row >= 0 && row < n) block.push_back(row);
    std::sort(block.begin(), block.end());
    // A row given twice would stand twice in the new order and break the permutation. unique drops
    // only neighbours, so the sort has to come first.
    block.erase(std::unique(block.begin(), block.end()), block.end());
    OrderEdit refused;
    if (block.empty()) {
        refused.refusal =
            Message{"No row of the " + name.en + " is selected; nothing was moved.",
                    "Keine Zeile der " + name.de + " ist gewählt; es wurde nichts verschoben."};
        return refused;
    }
    // The block is not empty here, so n is at least 1 and the range in the message is never "1 to
    // 0". Rows are shown counted from 1.
    if (target < 0 || target >= n) {
        const std::string rows = n == 1 ? "row 1" : "rows 1 to " + std::to_string(n);
        const std::string zeilen = n == 1 ? "Zeile 1" : "Zeilen 1 bis " + std::to_string(n);
        refused.refusal =
            Message{"The " + name.en + " has no row " + std::to_string(target + 1) + "; it has " +
                        rows + ". Nothing was moved.",
                    "Die " + name.de + " hat keine Zeile " + std::to_string(target + 1) +
                        "; sie hat " + zeilen + ". Es wurde nichts verschoben."};
        return refused;
    }
    const int size = static_cast<int>(block.size());
    // A block of 3 in a list of 10 sent to row 9 starts at row 7 and ends at the last. The limit n
    // - size is also the length of rest, so the split below stays within it.
    const int start = std::min(target, n - size);
    std::vector<int> rest;
    for (int k = 0; k < n; ++k)
        if (!std::binary_search(block.begin(), block.end(), k)) rest.push_back(k);
    // With 5 rows, rows 1 and 3 selected and target 2, rest is {0, 2, 4} and the order becomes {0,
    // 2, 1, 3, 4}.
    std::vector<int> order(rest.begin(), rest.begin() + start);
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + start, rest.end());
    return apply_order(t, slot, list, std::move(order), selection);
}

OrderTarget order_target(const AppState& state, bool satellite_shown) {
    // When a refusal is set, list still holds its default, so the refusal has to be tested first.
    OrderTarget target;
    if (state.sat_view == SatView::all) {
        target.refusal =
            Message{"The channel lists are not shown in the view of all satellites.",
                    "Die Kanallisten werden in der Ansicht aller Satelliten nicht gezeigt."};
    } else if (!satellite_shown) {
        target.refusal = Message{"No satellite is selected, so the channel lists are empty.",
                                 "Kein Satellit ist gewählt, die Kanallisten sind leer."};
    } else if (state.sat_view == SatView::analog) {
        target.list = state.current_analog_list == analog_radio ? ListId::aradio : ListId::atv;
    } else if (state.current_digital_list == 1 || state.current_digital_list == 2) {
        target.list = state.current_digital_list == 2 ? ListId::dradio : ListId::dtv;
    } else {
        target.refusal = Message{"No digital list is current yet; select a channel first.",
                                 "Noch keine digitale Liste ist aktuell; zuerst einen Kanal "
                                 "wählen."};
    }
    return target;
}

Message sort_step_name(SortKey key) {
    switch (key) {
    case SortKey::name:
        return {"sort by name", "nach Namen sortieren"};
    case SortKey::frequency:
        return {"sort by frequency", "nach Frequenz sortieren"};
    case SortKey::service_id:
        return {"sort by service id", "nach Service-ID sortieren"};
    case SortKey::free_to_air:
        break;
    }
    return {"sort free-to-air first", "unverschlüsselt zuerst sortieren"};
}

Message order_like_list_step_name() {
    return {"order like a channel list", "wie eine Kanalliste ordnen"};
}

Message move_to_step_name(int channels) {
    const std::string count = std::to_string(channels);
    return {"move " + count + (channels == 1 ? " channel" : " channels") + " to position",
            count + (channels == 1 ? " Kanal" : " Kanäle") + " an Position verschieben"};
}

} // namespace sendolin
