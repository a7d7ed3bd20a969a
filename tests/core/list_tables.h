#pragma once

// Comparing and reading the lists of the edit tables in the list-editing tests.

#include "image/codecs.h"
#include "image/edit_tables.h"
#include "image/records.h"
#include "model/app_state.h"

#include <vector>

namespace sendolin::testing {

/// Every table, elements past the counts included: a refused edit must not
/// touch even those.
inline bool tables_equal(const EditTables& a, const EditTables& b) {
    return a.a_satname == b.a_satname && a.a_satinfo == b.a_satinfo &&
           a.a_satinfo2 == b.a_satinfo2 && a.d_sat1 == b.d_sat1 && a.a_chnumber == b.a_chnumber &&
           a.a_ch == b.a_ch && a.d_tp == b.d_tp && a.d_ch == b.d_ch && a.a_satdisp == b.a_satdisp &&
           a.a_satdisp2 == b.a_satdisp2 && a.d_satdisp == b.d_satdisp;
}

inline bool clipboards_equal(const DigitalClipboard& a, const DigitalClipboard& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].record != b.entries[i].record ||
            a.entries[i].transponder != b.entries[i].transponder)
            return false;
    return true;
}

inline std::vector<Bytes> analog_list(const EditTables& t, int slot, int list) {
    return {t.a_ch[list][slot].begin(), t.a_ch[list][slot].begin() + t.a_chnumber[list][slot]};
}

inline std::vector<Bytes> digital_list(const EditTables& t, int slot, bool radio) {
    const int first = radio ? capacity::radio_offset : 0;
    const int n = radio ? t.radio_count(slot) : t.tv_count(slot);
    return {t.d_ch[slot].begin() + first, t.d_ch[slot].begin() + first + n};
}

inline std::vector<Bytes> transponder_list(const EditTables& t, int slot) {
    return {t.d_tp[slot].begin(), t.d_tp[slot].begin() + t.tp_count(slot)};
}

inline unsigned tp_index_of(std::string_view record) {
    return rec_word(record, digital_channel::tp_index);
}

/// The channel with its transponder reference replaced by the transponder's
/// bytes: equal before and after an edit exactly when the channel still
/// names the same transponder record.
inline Bytes resolved(const EditTables& t, int slot, std::string_view record) {
    const unsigned tp = tp_index_of(record);
    const Bytes transponder =
        tp < static_cast<unsigned>(t.tp_count(slot)) ? t.d_tp[slot][tp].str() : Bytes("?");
    return Bytes(record.substr(2)) + transponder;
}

inline std::vector<Bytes> resolved_list(const EditTables& t, int slot, bool radio) {
    std::vector<Bytes> out;
    for (const Bytes& r : digital_list(t, slot, radio))
        out.push_back(resolved(t, slot, r));
    return out;
}

} // namespace sendolin::testing
