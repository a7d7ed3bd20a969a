#include "import/channel_insertion.h"

#include "image/codecs.h"
#include "image/records.h"
#include "model/panel_texts.h"

#include <cstdlib>

namespace sendolin {
namespace {

constexpr unsigned tolerance = 5; // MHz and kS/s: closer than this is the same transponder

Bytes strip_leading_dashes(const Bytes& name) {
    const std::size_t from = name.find_first_not_of("- ");
    return from == Bytes::npos ? Bytes{} : name.substr(from);
}

bool qualifies(const Bytes& entry, SatView view, SelectRule rule) {
    const bool radio = is_radio_entry(entry, view);
    const bool free = !is_encrypted_entry(entry, view);
    switch (rule) {
    case SelectRule::tv:
        return !radio;
    case SelectRule::tv_fta:
        return !radio && free;
    case SelectRule::radio:
        return radio;
    case SelectRule::radio_fta:
        return radio && free;
    }
    return false;
}

int find_transponder(const EditTables& t, int sat, unsigned f, unsigned r, unsigned polarity,
                     unsigned fec) {
    for (int i = 0; i < t.tp_count(sat); ++i) {
        const Record& tp = t.d_tp[sat][i];
        if (tp.size() < layout::transponder_size) continue;
        const long long mhz = rec_u24(tp, transponder::frequency) / 1000;
        const long long rate = rec_word(tp, transponder::symbol_rate);
        if (std::llabs(mhz - f) < tolerance && std::llabs(rate - r) < tolerance &&
            byte_at(tp, transponder::polarity) == polarity && byte_at(tp, transponder::fec) == fec)
            return i;
    }
    return -1;
}

} // namespace

std::vector<Bytes> group_names(const ImportTable& table) {
    std::vector<Bytes> names;
    if (!table.web_page()) names.push_back("Satellite 1");
    if (lists_all_entries(table)) return names;
    for (int e = 1; e <= table.import_count; ++e) {
        const Bytes& entry = table.entry(e);
        if (!is_heading(entry, table.view)) continue;
        names.push_back(table.view == SatView::analog
                            ? rec_text(entry, analog_entry::name)
                            : strip_leading_dashes(digital_entry_name(entry)));
    }
    return names;
}

bool lists_all_entries(const ImportTable& table) {
    return table.view == SatView::analog && !table.web_page();
}

GroupSelection select_group(const ImportTable& table, int index) {
    GroupSelection selection;
    if (lists_all_entries(table)) {
        for (int e = 1; e <= table.import_count; ++e)
            selection.entries.push_back(e);
        return selection;
    }
    const int target = index + 1;
    int g = table.web_page() ? 0 : 1;
    for (int e = 1; e <= table.import_count; ++e) {
        if (is_heading(table.entry(e), table.view)) {
            selection.group_start = e + 1;
            ++g;
        }
        if (g == target) break;
    }
    for (int e = selection.group_start;
         e <= table.import_count && !is_heading(table.entry(e), table.view); ++e)
        selection.entries.push_back(e);
    return selection;
}

std::vector<int> select_entries(const ImportTable& table, const std::vector<int>& entries,
                                SelectRule rule) {
    std::vector<int> picked;
    for (int e : entries)
        if (table.has_entry(e) && qualifies(table.entry(e), table.view, rule)) picked.push_back(e);
    return picked;
}

void InsertionResult::merge(const InsertionResult& other) {
    added += other.added;
    transponders_created += other.transponders_created;
    not_added += other.not_added;
    list_full = list_full || other.list_full;
    transponders_full = transponders_full || other.transponders_full;
}

Message InsertionResult::notice() const {
    if (not_added == 0) return {};
    const std::string n = std::to_string(not_added);
    Message m{n + " channels were not added:", n + " Kanäle wurden nicht hinzugefügt:"};
    if (list_full) {
        m.en += " a channel list holds at most " + std::to_string(capacity::digital_list) +
                " channels.";
        m.de += " eine Kanalliste fasst höchstens " + std::to_string(capacity::digital_list) +
                " Kanäle.";
    }
    if (transponders_full) {
        m.en += " a satellite holds at most " + std::to_string(capacity::transponders) +
                " transponders.";
        m.de += " ein Satellit fasst höchstens " + std::to_string(capacity::transponders) +
                " Transponder.";
    }
    return m;
}

unsigned fec_index(unsigned code) {
    switch (code & 7u) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 3;
    case 7:
        return 4;
    default:
        return 5;
    }
}

InsertionResult add_digital_channels(EditTables& t, int sat, const ImportTable& table,
                                     const std::vector<int>& entries, TargetList list,
                                     const DigitalOptions& options) {
    InsertionResult result;
    if (!layout::valid_slot(sat)) {
        result.not_added = static_cast<int>(entries.size());
        return result;
    }
    const bool radio = list == TargetList::radio;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!table.has_entry(entries[i])) continue;
        const Bytes& e = table.entry(entries[i]);
        const unsigned f = rec_word(e, dvb_entry::frequency);
        const unsigned r = rec_word(e, dvb_entry::symbol_rate);
        const unsigned fec = fec_index(e.size() > dvb_entry::fec ? byte_at(e, dvb_entry::fec) : 0u);
        const unsigned polarity =
            e.size() > dvb_entry::polarisation && (byte_at(e, dvb_entry::polarisation) & 1u) ? 0u
                                                                                             : 1u;

        const int n = radio ? t.radio_count(sat) : t.tv_count(sat);
        int tp = find_transponder(t, sat, f, r, polarity, fec);
        const bool list_full = n >= capacity::digital_list;
        const bool tp_full = tp < 0 && t.tp_count(sat) >= capacity::transponders;
        if (list_full || tp_full) {
            result.list_full = list_full;
            result.transponders_full = !list_full && tp_full;
            result.not_added = static_cast<int>(entries.size() - i);
            break;
        }
        if (tp < 0) {
            tp = t.tp_count(sat);
            Bytes record(layout::transponder_size, '\0');
            set_byte(record, transponder::sat_index, static_cast<unsigned>(sat));
            put_u24(record, transponder::frequency, static_cast<long long>(f) * 1000);
            set_byte(record, transponder::polarity, polarity);
            set_byte(record, transponder::fec, fec);
            put_word(record, transponder::symbol_rate, r);
            t.d_tp[sat][tp] = record;
            t.set_tp_count(sat, tp + 1);
            ++result.transponders_created;
        }

        Bytes ch(layout::digital_channel_size, '\0');
        put_word(ch, digital_channel::tp_index, tp);
        put_word(ch, digital_channel::import_marker, 0xFFFF);
        set_byte(ch, digital_channel::sat_index, static_cast<unsigned>(sat));
        put_field(ch, digital_channel::name, cleaned_name(e).substr(0, digital_channel::name_size));
        const unsigned audio = rec_word(e, dvb_entry::audio_pid);
        // Radio channels carry their audio PID where the receiver looks for the video PID.
        const unsigned video = radio ? audio : rec_word(e, dvb_entry::video_pid);
        unsigned pcr = rec_word(e, dvb_entry::pcr_pid);
        if (options.pcr == PcrRule::zero) pcr = 0;
        if (options.pcr == PcrRule::video) pcr = video;
        const unsigned service = options.force_sid0 ? 0u : rec_word(e, dvb_entry::service_id);
        put_word(ch, digital_channel::video_pid, video);
        put_word(ch, digital_channel::audio_pid, audio);
        put_word(ch, digital_channel::teletext_pid, rec_word(e, dvb_entry::teletext_pid));
        put_word(ch, digital_channel::pcr_pid, pcr);
        put_word(ch, digital_channel::service_id, service);

        t.d_ch[sat][static_cast<std::size_t>(digital_element(n, radio))] = ch;
        if (radio)
            t.set_radio_count(sat, n + 1);
        else
            t.set_tv_count(sat, n + 1);
        ++result.added;
    }
    return result;
}

InsertionResult add_analog_channels(EditTables& t, int sat, const ImportTable& table,
                                    const std::vector<int>& entries, TargetList list) {
    InsertionResult result;
    if (!layout::valid_slot(sat)) {
        result.not_added = static_cast<int>(entries.size());
        return result;
    }
    const int which = list == TargetList::radio ? analog_radio : analog_tv;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!table.has_entry(entries[i])) continue;
        const int k = t.a_chnumber[which][sat];
        if (k >= capacity::analog_list || k < 0) {
            result.list_full = true;
            result.not_added = static_cast<int>(entries.size() - i);
            break;
        }
        Bytes record = table.entry(entries[i]);
        record.resize(std::max(record.size(), std::size_t{analog_channel::audio_flags + 1}), '\0');
        unsigned flags = byte_at(record, analog_channel::video_flags) & ~analog_entry::radio_bit;
        if (which == analog_radio) flags |= analog_entry::radio_bit;
        set_byte(record, analog_channel::video_flags, flags);
        set_byte(record, analog_channel::decoder, 0);
        t.a_ch[which][sat][static_cast<std::size_t>(k)] = record;
        t.a_chnumber[which][sat] = k + 1;
        ++result.added;
    }
    return result;
}

int slot_position(const EditTables& t, bool ci_flag, int slot) {
    const Bytes& info = t.a_satinfo2[slot];
    if (info.size() < layout::sat_record_size) return 0;
    const int longitude = static_cast<int>(digital_longitude(info, ci_flag));
    if (longitude < 1800) return -longitude;
    if (longitude == 1800) return longitude;
    return 3600 - longitude;
}

ReplaceResult replace_all(EditTables& t, bool ci_flag, const ImportTable& table,
                          const DigitalOptions& options) {
    ReplaceResult result;
    // Analog entries have no transponders and no positions to match.
    if (table.view != SatView::digital) return result;
    std::array<bool, layout::satellite_slots> replaced{};
    const int groups = static_cast<int>(group_names(table).size());
    for (int j = 0; j < groups && j < import_limits::group_positions; ++j) {
        // "Satellite 1" stands for the entries in front of the first heading. When
        // there are none its listing falls through to the last group, whose channels
        // would land on the first group's satellite.
        if (j == 0 && !table.web_page() && table.import_count > 0 &&
            is_heading(table.entry(1), table.view))
            continue;
        const int position = table.group_positions[static_cast<std::size_t>(j + 1)];
        int slot = -1;
        for (int i = 0; i < layout::satellite_slots && slot < 0; ++i)
            if (in_order(t.d_satdisp, i) && slot_position(t, ci_flag, i) == position) slot = i;
        if (slot < 0) continue;
        if (!replaced[slot]) {
            t.set_tv_count(slot, 0);
            t.set_radio_count(slot, 0);
            t.set_tp_count(slot, 0);
            replaced[slot] = true;
            result.slots_replaced.push_back(slot);
        }
        const std::vector<int> items = select_group(table, j).entries;
        result.insertion.merge(add_digital_channels(
            t, slot, table, select_entries(table, items, SelectRule::tv), TargetList::tv, options));
        result.insertion.merge(add_digital_channels(t, slot, table,
                                                    select_entries(table, items, SelectRule::radio),
                                                    TargetList::radio, options));
        ++result.groups_matched;
        result.last_slot = slot;
        result.last_group = j;
    }
    return result;
}

} // namespace sendolin
