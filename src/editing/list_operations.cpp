#include "editing/list_operations.h"

#include "image/codecs.h"
#include "image/records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace sendolin {

namespace {

/// Bytes of a transponder that identify it when pasted channels look for
/// their transponder: symbol rate, three uninterpreted bytes, frequency,
/// polarity and FEC.
constexpr std::size_t transponder_key_size = 10;

/// Row `k` of the TV or radio list of `slot`.
Record& channel(EditTables& t, int slot, bool radio, int k) {
    return t.d_ch[slot][static_cast<std::size_t>(digital_element(k, radio))];
}
const Record& channel(const EditTables& t, int slot, bool radio, int k) {
    return t.d_ch[slot][static_cast<std::size_t>(digital_element(k, radio))];
}

ListRecords& analog_table(EditTables& t, int slot, int list) {
    return t.a_ch[list == analog_radio ? analog_radio : analog_tv][slot];
}

void set_digital_length(EditTables& t, int slot, bool radio, int n) {
    if (radio)
        t.set_radio_count(slot, n);
    else
        t.set_tv_count(slot, n);
}

/// Inserts `records` at `at` among the first `n` records starting at `base`
/// of a fixed-size table; the rest of the list moves down. The table keeps
/// its size: the caller has checked that the list has room.
void insert_records(ListRecords& table, int base, int n, int at, const ListRecords& records) {
    const auto first = table.begin() + base + at;
    const auto end = table.begin() + base + n;
    const auto grown = end + static_cast<std::ptrdiff_t>(records.size());
    // The records are plain bytes: the list moves down in one copy.
    std::move_backward(first, end, grown);
    std::copy(records.begin(), records.end(), first);
}

/// Takes record `at` out of the first `n` records; the ones after it move up
/// and it stays behind them, past the list's end.
Record remove_record(ListRecords& table, int base, int n, int at) {
    const auto first = table.begin() + base + at;
    const auto end = table.begin() + base + n;
    const Record record = *first;
    std::move(first + 1, end, first);
    *(end - 1) = record;
    return record;
}

/// The bytes that make two transponders the same one, zero-filled past a
/// short record.
using TransponderKey = std::array<char, transponder_key_size>;

TransponderKey transponder_key(std::string_view transponder) {
    TransponderKey key{};
    std::memcpy(key.data(), transponder.data(), std::min(transponder.size(), key.size()));
    return key;
}

/// Transponder rows by key, the last row of each key: sorted once, so that
/// a paste of hundreds of channels finds each link by a binary search
/// instead of a hash table built per paste.
class TransponderKeys {
  public:
    TransponderKeys(const ListRecords& transponders, int count) {
        keys_.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            keys_.push_back({transponder_key(transponders[static_cast<std::size_t>(k)]), k});
        // Of equal keys the last row stays, as later rows win.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
        std::vector<Entry> last;
        last.reserve(keys_.size());
        for (const Entry& e : keys_) {
            if (!last.empty() && last.back().key == e.key)
                last.back() = e;
            else
                last.push_back(e);
        }
        keys_ = std::move(last);
    }

    /// The row with `transponder`'s key, or `row` added for it (then fresh).
    std::pair<int, bool> find_or_add(std::string_view transponder, int row) {
        const TransponderKey key = transponder_key(transponder);
        const auto at =
            std::lower_bound(keys_.begin(), keys_.end(), key,
                             [](const Entry& e, const TransponderKey& k) { return e.key < k; });
        if (at != keys_.end() && at->key == key) return {at->row, false};
        keys_.insert(at, {key, row});
        return {row, true};
    }

  private:
    struct Entry {
        TransponderKey key;
        int row;
    };
    std::vector<Entry> keys_;
};

/// The transponder a channel refers to, as the clipboard keeps it; a
/// reference to no transponder of the satellite gives a zero transponder, so
/// that a paste links the channel to a real one.
Record transponder_copy(const EditTables& t, int slot, std::string_view record) {
    const int tp = static_cast<int>(rec_word(record, digital_channel::tp_index));
    Record copy = tp < t.tp_count(slot) && tp < static_cast<int>(t.d_tp[slot].size())
                      ? t.d_tp[slot][tp]
                      : Record{};
    copy.resize(layout::transponder_size, '\0');
    return copy;
}

Message list_full(int n, const char* what_en, const char* what_de) {
    return {"The list already holds " + std::to_string(n) + " of at most " +
                std::to_string(edit_limit::channels) + " channels; nothing was " + what_en + ".",
            "Die Liste enthält bereits " + std::to_string(n) + " von höchstens " +
                std::to_string(edit_limit::channels) + " Kanälen; es wurde nichts " + what_de +
                "."};
}

/// Rows of a list that exist, sorted, each once.
std::vector<int> existing_rows(std::vector<int> rows, int n) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }),
               rows.end());
    return rows;
}

/// Only a whole analog record goes to the clipboard: the analog lists of an
/// image without analog part count records that were never read, and one of
/// those pasted into another image would be a channel of no bytes.
bool is_analog_record(std::string_view record) {
    return record.size() == layout::analog_channel_size;
}

} // namespace

void analog_copy(const EditTables& t, AnalogClipboard& clipboard, int slot, int list, int row) {
    if (row < 0 || row >= analog_list_length(t, slot, list)) return;
    const Record& record = t.a_ch[list == analog_radio ? analog_radio : analog_tv][slot][row];
    if (!is_analog_record(record)) return;
    clipboard.record = record;
    clipboard.filled = true;
}

AnalogEdit analog_cut(EditTables& t, AnalogClipboard& clipboard, int slot, int list, int row) {
    AnalogEdit edit;
    const int n = analog_list_length(t, slot, list);
    if (row < 0 || row >= n) return edit;
    const int l = list == analog_radio ? analog_radio : analog_tv;
    clipboard.record = remove_record(analog_table(t, slot, l), 0, n, row);
    clipboard.filled = is_analog_record(clipboard.record);
    t.a_chnumber[l][slot] = n - 1;
    edit.changed = true;
    (l == analog_tv ? edit.tv_rebuilt : edit.radio_rebuilt) = true;
    edit.list = l;
    edit.row = n - 1 == 0 ? -1 : std::min(row, n - 2);
    return edit;
}

AnalogEdit analog_paste(EditTables& t, const AnalogClipboard& clipboard, int slot, int list,
                        int selected_row) {
    AnalogEdit edit;
    if (!clipboard.filled || !is_analog_record(clipboard.record) || !layout::valid_slot(slot))
        return edit;
    const int l = list == analog_radio ? analog_radio : analog_tv;
    const int n = analog_list_length(t, slot, l);
    if (n >= edit_limit::channels) {
        edit.refusal = list_full(n, "pasted", "eingefügt");
        return edit;
    }
    const int p = selected_row >= 0 && selected_row < n ? selected_row : 0;
    insert_records(analog_table(t, slot, l), 0, n, p, {clipboard.record});
    t.a_chnumber[l][slot] = n + 1;
    edit.changed = true;
    (l == analog_tv ? edit.tv_rebuilt : edit.radio_rebuilt) = true;
    edit.list = l;
    edit.row = p;
    return edit;
}

AnalogEdit analog_duplicate(EditTables& t, int slot, int list, int row) {
    AnalogEdit edit;
    const int l = list == analog_radio ? analog_radio : analog_tv;
    const int n = analog_list_length(t, slot, l);
    if (row < 0 || row >= n) return edit;
    if (n >= edit_limit::channels) {
        edit.refusal = list_full(n, "duplicated", "dupliziert");
        return edit;
    }
    ListRecords& table = analog_table(t, slot, l);
    insert_records(table, 0, n, row + 1, {table[row]});
    t.a_chnumber[l][slot] = n + 1;
    edit.changed = true;
    (l == analog_tv ? edit.tv_rebuilt : edit.radio_rebuilt) = true;
    edit.list = l;
    edit.row = row;
    return edit;
}

AnalogEdit analog_move(EditTables& t, int slot, int from_list, int from_row, int to_list,
                       int drop_row) {
    AnalogEdit edit;
    const int source = from_list == analog_radio ? analog_radio : analog_tv;
    const int target = to_list == analog_radio ? analog_radio : analog_tv;
    const bool same = source == target;
    const int n_source = analog_list_length(t, slot, source);
    const int n_target = analog_list_length(t, slot, target);
    if (from_row < 0 || from_row >= n_source) return edit;
    if (!same && n_target >= edit_limit::channels) {
        edit.refusal = list_full(n_target, "moved", "verschoben");
        return edit;
    }
    // 1-based rows; 0 stands for a drop below the last row.
    const int s = from_row + 1;
    int to = drop_row >= 0 && drop_row < n_target ? drop_row + 1 : 0;
    if (same && s < to) --to;
    if (to == 0) to = same ? n_target : n_target + 1;
    if (n_target == 0) to = 1;

    Record record = remove_record(analog_table(t, slot, source), 0, n_source, from_row);
    const int n_after = same ? n_source - 1 : n_target;
    insert_records(analog_table(t, slot, target), 0, n_after, to - 1, {record});
    if (!same) {
        t.a_chnumber[source][slot] = n_source - 1;
        t.a_chnumber[target][slot] = n_target + 1;
    }
    edit.changed = true;
    edit.tv_rebuilt = true;
    edit.radio_rebuilt = true;
    edit.captions = !same;
    edit.list = target;
    edit.row = to - 1;
    return edit;
}

void digital_copy(const EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                  const std::vector<int>& rows) {
    const std::vector<int> copied = existing_rows(rows, digital_list_length(t, slot, radio));
    clipboard.entries.clear();
    for (int row : copied) {
        Record record = channel(t, slot, radio, row);
        record.resize(layout::digital_channel_size, '\0');
        clipboard.entries.push_back({record, transponder_copy(t, slot, record)});
    }
}

DigitalEdit digital_cut(EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                        const std::vector<int>& rows) {
    DigitalEdit edit;
    const int n = digital_list_length(t, slot, radio);
    const std::vector<int> cut = existing_rows(rows, n);
    if (cut.empty()) return edit;
    digital_copy(t, clipboard, slot, radio, cut);

    ListRecords& table = t.d_ch[slot];
    const int base = digital_element(0, radio);
    // Kept rows close up in order; the cut ones end up behind them, unseen.
    ListRecords kept;
    ListRecords removed;
    for (int k = 0; k < n; ++k) {
        Record& record = channel(t, slot, radio, k);
        (std::binary_search(cut.begin(), cut.end(), k) ? removed : kept)
            .push_back(std::move(record));
    }
    std::move(removed.begin(), removed.end(), std::back_inserter(kept));
    std::move(kept.begin(), kept.end(), table.begin() + base);
    const int left = n - static_cast<int>(cut.size());
    set_digital_length(t, slot, radio, left);
    edit.changed = true;
    (radio ? edit.radio_rebuilt : edit.tv_rebuilt) = true;
    edit.radio = radio;
    edit.row = left == 0 ? -1 : std::min(left - 1, cut.front());
    return edit;
}

DigitalEdit digital_paste(EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                          int current_row) {
    DigitalEdit edit;
    if (clipboard.empty() || !layout::valid_slot(slot)) return edit;
    const int n = digital_list_length(t, slot, radio);
    const int m = static_cast<int>(clipboard.entries.size());
    if (n + m > edit_limit::channels) {
        const std::string limit = std::to_string(edit_limit::channels);
        edit.refusal = {"Pasting " + std::to_string(m) + (m == 1 ? " channel" : " channels") +
                            " would pass the limit of " + limit + " channels in a list (it holds " +
                            std::to_string(n) + "). Nothing was pasted.",
                        std::to_string(m) + (m == 1 ? " Kanal" : " Kanäle") +
                            " einzufügen überschritte die Grenze von " + limit +
                            " Kanälen einer Liste (sie enthält " + std::to_string(n) +
                            "). Es wurde nichts eingefügt."};
        return edit;
    }

    // Link every entry first, on the keys alone, so that a paste that needs
    // more transponders than fit changes nothing.
    const int tp_count = std::min(t.tp_count(slot), static_cast<int>(t.d_tp[slot].size()));
    // The last transponder with each key: a paste of many channels looks
    // each one up, not along every transponder.
    TransponderKeys last_with_key(t.d_tp[slot], tp_count);
    int new_count = tp_count;
    std::vector<int> links;
    std::vector<int> added; // entries whose copy becomes a new transponder
    for (int e = 0; e < m; ++e) {
        const auto [link, fresh] =
            last_with_key.find_or_add(clipboard.entries[e].transponder, new_count);
        links.push_back(link);
        if (fresh) {
            ++new_count;
            added.push_back(e);
        }
    }
    if (new_count > edit_limit::transponders) {
        const int needed = new_count - tp_count;
        const std::string limit = std::to_string(edit_limit::transponders);
        edit.refusal = {"The pasted channels need " + std::to_string(needed) +
                            (needed == 1 ? " new transponder" : " new transponders") +
                            ", but the satellite has " + std::to_string(tp_count) + " of at most " +
                            limit + ". Nothing was pasted.",
                        "Die eingefügten Kanäle brauchen " + std::to_string(needed) +
                            (needed == 1 ? " neuen Transponder" : " neue Transponder") +
                            ", aber der Satellit hat bereits " + std::to_string(tp_count) +
                            " von höchstens " + limit + ". Es wurde nichts eingefügt."};
        return edit;
    }

    for (int e : added) {
        Record transponder = clipboard.entries[e].transponder;
        transponder.resize(layout::transponder_size, '\0');
        set_byte(transponder, transponder::sat_index, static_cast<unsigned>(slot));
        t.d_tp[slot][links[e]] = transponder;
    }
    t.set_tp_count(slot, new_count);

    ListRecords records;
    for (int e = 0; e < m; ++e) {
        Record& record = clipboard.entries[e].record;
        record.resize(layout::digital_channel_size, '\0');
        put_word(record, digital_channel::tp_index, links[e]);
        set_byte(record, digital_channel::sat_index, static_cast<unsigned>(slot));
        records.push_back(record);
    }
    const int p = current_row >= 0 && current_row <= n ? current_row : 0;
    insert_records(t.d_ch[slot], digital_element(0, radio), n, p, records);
    set_digital_length(t, slot, radio, n + m);

    edit.changed = true;
    (radio ? edit.radio_rebuilt : edit.tv_rebuilt) = true;
    edit.transponders_rebuilt = true;
    edit.radio = radio;
    edit.row = p;
    return edit;
}

DigitalEdit digital_duplicate(EditTables& t, int slot, bool radio, int row) {
    DigitalEdit edit;
    const int n = digital_list_length(t, slot, radio);
    if (row < 0 || row >= n) return edit;
    if (n >= edit_limit::channels) {
        edit.refusal = list_full(n, "duplicated", "dupliziert");
        return edit;
    }
    ListRecords& table = t.d_ch[slot];
    const int base = digital_element(0, radio);
    insert_records(table, base, n, row + 1, {channel(t, slot, radio, row)});
    set_digital_length(t, slot, radio, n + 1);
    edit.changed = true;
    (radio ? edit.radio_rebuilt : edit.tv_rebuilt) = true;
    edit.english_captions = true;
    edit.radio = radio;
    edit.row = row + 1;
    return edit;
}

DigitalEdit digital_move(EditTables& t, int slot, bool from_radio, int from_row, bool to_radio,
                         int drop_row) {
    DigitalEdit edit;
    const bool same = from_radio == to_radio;
    const int n_source = digital_list_length(t, slot, from_radio);
    const int n_target = digital_list_length(t, slot, to_radio);
    if (from_row < 0 || from_row >= n_source) return edit;
    if (!same && n_target >= edit_limit::channels) {
        edit.refusal = list_full(n_target, "moved", "verschoben");
        return edit;
    }
    const int s = from_row + 1;
    int to = drop_row >= 0 && drop_row < n_target ? drop_row + 1 : n_target + 1;
    if (same && s < to) --to;

    Record record = remove_record(t.d_ch[slot], digital_element(0, from_radio), n_source, from_row);
    set_digital_length(t, slot, from_radio, n_source - 1);
    const int n_after = same ? n_source - 1 : n_target;
    insert_records(t.d_ch[slot], digital_element(0, to_radio), n_after, to - 1, {record});
    set_digital_length(t, slot, to_radio, n_after + 1);

    edit.changed = true;
    edit.tv_rebuilt = true;
    edit.radio_rebuilt = true;
    edit.english_captions = true;
    edit.radio = to_radio;
    edit.row = to - 1;
    return edit;
}

std::vector<int> scrambled_rows(const EditTables& t, int slot, bool radio) {
    std::vector<int> rows;
    const int n = digital_list_length(t, slot, radio);
    for (int k = 0; k < n; ++k) {
        std::string_view record = channel(t, slot, radio, k);
        if (record.size() > digital_channel::scrambled &&
            byte_at(record, digital_channel::scrambled) != 0)
            rows.push_back(k);
    }
    return rows;
}

std::vector<std::vector<int>> duplicate_groups(const EditTables& t, int slot, bool radio) {
    const int n = digital_list_length(t, slot, radio);
    struct Key {
        unsigned tp, video, audio;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    for (int k = 0; k < n; ++k) {
        const Record& r = channel(t, slot, radio, k);
        keys.push_back({rec_word(r, digital_channel::tp_index),
                        rec_word(r, digital_channel::video_pid),
                        rec_word(r, digital_channel::audio_pid)});
    }
    std::vector<std::vector<int>> groups;
    std::vector<bool> marked(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        if (marked[i]) continue;
        std::vector<int> group{i};
        for (int j = i + 1; j < n; ++j)
            if (keys[j] == keys[i]) {
                marked[j] = true;
                group.push_back(j);
            }
        if (group.size() > 1) groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<Message> transponder_new(EditTables& t, int slot) {
    if (!layout::valid_slot(slot)) return std::nullopt;
    const int n = t.tp_count(slot);
    if (n >= edit_limit::transponders || n >= static_cast<int>(t.d_tp[slot].size()))
        return Message{"The satellite already has " + std::to_string(n) +
                           " transponders, as many as fit; no transponder was added.",
                       "Der Satellit hat bereits " + std::to_string(n) +
                           " Transponder, so viele wie passen; es wurde kein Transponder "
                           "angelegt."};
    Bytes transponder(layout::transponder_size, '\0');
    set_byte(transponder, transponder::sat_index, static_cast<unsigned>(slot));
    t.d_tp[slot][n] = transponder;
    t.set_tp_count(slot, n + 1);
    return std::nullopt;
}

int channels_using_transponder(const EditTables& t, int slot, int row) {
    return count_on_transponder(t, slot, row, false) + count_on_transponder(t, slot, row, true);
}

bool transponder_deletable(const EditTables& t, int slot, int row) {
    if (!layout::valid_slot(slot)) return false;
    return row >= 1 && row < t.tp_count(slot) && channels_using_transponder(t, slot, row) == 0;
}

bool transponder_delete(EditTables& t, int slot, int row) {
    if (!transponder_deletable(t, slot, row)) return false;
    for (bool radio : {true, false}) {
        const int n = digital_list_length(t, slot, radio);
        for (int k = 0; k < n; ++k) {
            Record& record = channel(t, slot, radio, k);
            const unsigned tp = rec_word(record, digital_channel::tp_index);
            if (static_cast<int>(tp) > row) put_word(record, digital_channel::tp_index, tp - 1);
        }
    }
    const int n = t.tp_count(slot);
    remove_record(t.d_tp[slot], 0, n, row);
    t.set_tp_count(slot, n - 1);
    return true;
}

std::vector<std::string> transponder_rows_after_deletion(const EditTables& t, int slot) {
    std::vector<std::string> rows;
    for (int k = 0; k < t.tp_count(slot); ++k)
        rows.push_back(transponder_row_text_unrounded(t.d_tp[slot][k]));
    return rows;
}

std::vector<int> rows_after_duplicate_search(const std::vector<std::vector<int>>& groups,
                                             int rows) {
    std::vector<bool> later_member(static_cast<std::size_t>(std::max(rows, 0)), false);
    for (const std::vector<int>& group : groups)
        for (std::size_t k = 1; k < group.size(); ++k)
            if (group[k] >= 0 && group[k] < rows) later_member[group[k]] = true;
    int last = rows - 1;
    while (last >= 0 && later_member[last])
        --last;
    if (last < 0) return {};
    const auto own = std::find_if(groups.begin(), groups.end(), [last](const auto& group) {
        return !group.empty() && group.front() == last;
    });
    return own != groups.end() ? *own : std::vector<int>{last};
}

std::string transponder_row_text_unrounded(std::string_view transponder) {
    const unsigned khz = rec_u24(transponder, transponder::frequency);
    std::string text = std::to_string(khz / 1000);
    if (unsigned fraction = khz % 1000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 3 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    const bool horizontal = transponder.size() > transponder::polarity &&
                            byte_at(transponder, transponder::polarity) != 0;
    return text + (horizontal ? " H" : " V");
}

void delete_all_digital(EditTables& t, int slot) {
    if (!layout::valid_slot(slot)) return;
    t.set_tv_count(slot, 0);
    t.set_radio_count(slot, 0);
    t.set_tp_count(slot, 0);
}

void delete_all_analog(EditTables& t, int slot) {
    if (!layout::valid_slot(slot)) return;
    t.a_chnumber[analog_tv][slot] = 0;
    t.a_chnumber[analog_radio][slot] = 0;
}

AnalogMenuState analog_menu_state(bool row_selected, const AnalogClipboard& clipboard) {
    return {row_selected, row_selected, clipboard.filled, row_selected};
}

DigitalMenuState digital_menu_state(int selected_rows, const DigitalClipboard& clipboard) {
    return {selected_rows >= 1, selected_rows >= 1, selected_rows <= 1 && !clipboard.empty(),
            selected_rows == 1};
}

ChannelMenuCaptions channel_menu_captions(Language language) {
    return {pick(language, "cut [Del]", "ausschneiden [Entf.]"),
            pick(language, "copy [Ctrl c]", "kopieren [Strg c]"),
            pick(language, "paste [Ins.]", "einfügen [Einfg]"),
            pick(language, "duplicate [Ctrl d]", "duplizieren [Strg d]")};
}

DigitalExtraCaptions digital_extra_captions(Language language) {
    return {pick(language, "select all scrambled", "alle verschl. Programme selektieren"),
            pick(language, "find duplicates", "Duplikate suchen")};
}

TransponderMenuCaptions transponder_menu_captions(Language language) {
    return {pick(language, "new", "Neu"), pick(language, "del", "Löschen")};
}

Message duplicates_found_text() {
    return {"Found duplicates.", "Duplikate gefunden. "};
}

Message duplicates_found_title() {
    return {"Duplicates", "Duplikate"};
}

} // namespace sendolin
