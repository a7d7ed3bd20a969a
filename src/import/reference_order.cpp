#include "import/reference_order.h"

#include "image/codecs.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"

#include <algorithm>
#include <cstdlib>

namespace sendolin {

Bytes trimmed_name(const Bytes& field) {
    Bytes name = field.substr(0, field.find('\0'));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::vector<DigitalKey> digital_keys(const EditTables& t, int slot, bool radio) {
    std::vector<DigitalKey> keys;
    const int n = digital_list_length(t, slot, radio);
    for (int k = 0; k < n; ++k) {
        const Record& ch = t.d_ch[slot][digital_element(k, radio)];
        DigitalKey key;
        key.service_id = rec_word(ch, digital_channel::service_id);
        key.name = trimmed_name(digital_name(ch));
        const int tp = static_cast<int>(rec_word(ch, digital_channel::tp_index));
        if (tp < t.tp_count(slot) && tp < capacity::transponders) {
            key.mhz = rec_u24(t.d_tp[slot][tp], transponder::frequency) / 1000;
            key.horizontal = byte_at(t.d_tp[slot][tp], transponder::polarity) != 0;
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

namespace {

constexpr long long frequency_tolerance = 5; // MHz, as the insertion finds transponders

bool active(const EditTables& t, bool ci_flag, int slot) {
    return in_order(t.d_satdisp, slot) || (!ci_flag && in_order(t.a_satdisp, slot));
}

struct AnalogKey {
    unsigned frequency = 0;
    bool horizontal = false;
    Bytes name;
};

std::vector<AnalogKey> analog_keys(const EditTables& t, int slot, int list) {
    std::vector<AnalogKey> keys;
    const int n = analog_list_length(t, slot, list);
    for (int k = 0; k < n; ++k) {
        const Record& ch = t.a_ch[list][slot][k];
        keys.push_back({rec_word(ch, analog_channel::frequency),
                        (byte_at(ch, analog_channel::video_flags) & 0x40) != 0,
                        trimmed_name(ch.substr(analog_channel::name, analog_channel::name_size))});
    }
    return keys;
}

/// A list's records in their new order, waiting to be written.
struct PendingList {
    ListRecords* records;
    int offset;
    ListRecords ordered;
};

PendingList reordered(ListRecords& records, int offset, const ListOrder& order) {
    PendingList p{&records, offset, {}};
    for (int row : order.rows)
        p.ordered.push_back(records[static_cast<std::size_t>(offset + row)]);
    return p;
}

} // namespace

ListOrder order_after_reference(int count, int reference_count,
                                const std::function<bool(int, int)>& same,
                                const std::function<bool(int, int)>& similar) {
    std::vector<int> match(static_cast<std::size_t>(count), -1);
    std::vector<bool> taken(static_cast<std::size_t>(reference_count), false);
    for (const auto* rule : {&same, &similar}) {
        for (int i = 0; i < count; ++i) {
            if (match[i] >= 0) continue;
            for (int j = 0; j < reference_count; ++j) {
                if (taken[j] || !(*rule)(i, j)) continue;
                match[i] = j;
                taken[j] = true;
                break;
            }
        }
    }
    ListOrder order;
    for (int i = 0; i < count; ++i)
        if (match[i] >= 0) order.rows.push_back(i);
    std::stable_sort(order.rows.begin(), order.rows.end(),
                     [&](int a, int b) { return match[a] < match[b]; });
    order.placed = static_cast<int>(order.rows.size());
    for (int i = 0; i < count; ++i)
        if (match[i] < 0) order.rows.push_back(i);
    return order;
}

int reference_satellite(const EditTables& t, bool ci_flag, int slot, const EditTables& reference,
                        bool reference_ci) {
    const int position = slot_position(t, ci_flag, slot);
    const Bytes name = trimmed_name(t.a_satname[slot]);
    int first_at_position = -1;
    int same_name = -1;
    for (int r = 0; r < layout::satellite_slots; ++r) {
        if (!active(reference, reference_ci, r)) continue;
        const bool named = !name.empty() && trimmed_name(reference.a_satname[r]) == name;
        if (slot_position(reference, reference_ci, r) == position) {
            if (named) return r;
            if (first_at_position < 0) first_at_position = r;
        } else if (named && same_name < 0) {
            same_name = r;
        }
    }
    return first_at_position >= 0 ? first_at_position : same_name;
}

ReorderResult order_like_reference(EditTables& t, bool ci_flag, const EditTables& reference,
                                   bool reference_ci) {
    ReorderResult result;
    std::vector<PendingList> pending;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        if (!active(t, ci_flag, s)) continue;
        const int r = reference_satellite(t, ci_flag, s, reference, reference_ci);
        if (r < 0) continue;
        SatelliteReorder sat{s, r, 0, 0};
        if (in_order(t.d_satdisp, s) && in_order(reference.d_satdisp, r)) {
            for (bool radio : {false, true}) {
                const std::vector<DigitalKey> mine = digital_keys(t, s, radio);
                const std::vector<DigitalKey> theirs = digital_keys(reference, r, radio);
                const ListOrder order = order_after_reference(
                    static_cast<int>(mine.size()), static_cast<int>(theirs.size()),
                    [&](int i, int j) {
                        return mine[i].mhz >= 0 && theirs[j].mhz >= 0 &&
                               mine[i].service_id == theirs[j].service_id &&
                               mine[i].horizontal == theirs[j].horizontal &&
                               std::llabs(mine[i].mhz - theirs[j].mhz) < frequency_tolerance;
                    },
                    [&](int i, int j) {
                        return !mine[i].name.empty() && mine[i].name == theirs[j].name;
                    });
                pending.push_back(reordered(t.d_ch[s], digital_element(0, radio), order));
                sat.placed += order.placed;
                sat.channels += static_cast<int>(mine.size());
            }
        }
        if (!ci_flag && !reference_ci && in_order(t.a_satdisp, s) &&
            in_order(reference.a_satdisp, r)) {
            for (int list : {analog_tv, analog_radio}) {
                const std::vector<AnalogKey> mine = analog_keys(t, s, list);
                const std::vector<AnalogKey> theirs = analog_keys(reference, r, list);
                const ListOrder order = order_after_reference(
                    static_cast<int>(mine.size()), static_cast<int>(theirs.size()),
                    [&](int i, int j) {
                        return mine[i].frequency == theirs[j].frequency &&
                               mine[i].horizontal == theirs[j].horizontal;
                    },
                    [&](int i, int j) {
                        return !mine[i].name.empty() && mine[i].name == theirs[j].name;
                    });
                pending.push_back(reordered(t.a_ch[list][s], 0, order));
                sat.placed += order.placed;
                sat.channels += static_cast<int>(mine.size());
            }
        }
        result.satellites.push_back(sat);
    }
    // Every order was worked out from the lists as they were; now all change at once.
    for (PendingList& p : pending)
        for (std::size_t k = 0; k < p.ordered.size(); ++k)
            (*p.records)[static_cast<std::size_t>(p.offset) + k] = std::move(p.ordered[k]);
    return result;
}

Message ReorderResult::summary(const EditTables& t) const {
    if (satellites.empty())
        return {"No satellite of the image is in the reference image.",
                "Kein Satellit des Bildes ist im Vorlagebild."};
    Message m;
    for (const SatelliteReorder& s : satellites) {
        const std::string name = name_text(t.a_satname[s.slot]);
        const std::string placed = std::to_string(s.placed);
        const std::string of = std::to_string(s.channels);
        const std::string sat = std::to_string(s.slot + 1);
        const std::string ref = std::to_string(s.reference_slot + 1);
        m.en += "Satellite " + sat + " " + name + ": " + placed + " of " + of +
                " channels placed in the order of reference satellite " + ref + ".\n";
        m.de += "Satellit " + sat + " " + name + ": " + placed + " von " + of +
                " Kanälen in der Reihenfolge von Vorlagesatellit " + ref + " eingereiht.\n";
    }
    return m;
}

} // namespace sendolin
