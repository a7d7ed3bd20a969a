#pragma once

// Shared body of the list-reader fuzz targets: read the bytes, then list,
// select and insert everything, and check that nothing leaves its bounds.

#include "import/channel_insertion.h"
#include "import/lamedb_reader.h"

#include <cstdint>
#include <cstdlib>

namespace sendolin::fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

inline void exercise(const Bytes& bytes, const char* path, SatView view) {
    ImportTable table;
    const LoadResult result = load_import_bytes(table, bytes, path, view);
    if (!result.ok()) {
        check(table.import_count == 0);
        return;
    }
    check(table.import_count >= 0 && table.import_count <= import_limits::entries);
    check(static_cast<int>(table.import_entries.size()) == table.import_count);

    // Building the tables costs more than a run; one set, emptied each time, serves all.
    static EditTables tables;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        tables.d_sat1[s] = Bytes(layout::d_sat1_size, '\0');
        tables.a_chnumber[analog_tv][s] = tables.a_chnumber[analog_radio][s] = 0;
    }
    tables.d_satdisp[0] = 0;
    tables.d_satdisp[1] = 1;
    const std::vector<Bytes> groups = group_names(table);
    check(groups.size() <= static_cast<std::size_t>(import_limits::headings + 1));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const GroupSelection selection = select_group(table, static_cast<int>(g));
        for (int e : selection.entries) {
            check(e >= 1 && e <= table.import_count);
            (void)item_text(table, e);
            (void)import_item_colours(table.entry(e), table.view);
        }
        const std::vector<int> tv = select_entries(table, selection.entries, SelectRule::tv_fta);
        if (view == SatView::analog) {
            add_analog_channels(tables, 0, table, selection.entries, TargetList::radio);
        } else {
            add_digital_channels(tables, 0, table, tv, TargetList::tv, {true, PcrRule::video});
            add_digital_channels(tables, 1, table, selection.entries, TargetList::radio, {});
        }
    }
    if (view == SatView::digital) replace_all(tables, false, table, {});
    for (int s = 0; s < layout::satellite_slots; ++s) {
        check(tables.tv_count(s) <= capacity::digital_list &&
              tables.radio_count(s) <= capacity::digital_list);
        check(tables.tp_count(s) <= capacity::transponders);
        check(tables.a_chnumber[analog_tv][s] <= capacity::analog_list);
        check(tables.a_chnumber[analog_radio][s] <= capacity::analog_list);
        check(tables.d_ch[s].size() == static_cast<std::size_t>(capacity::digital_channels));
        check(tables.d_tp[s].size() == static_cast<std::size_t>(capacity::transponders));
        for (int t = 0; t < tables.tp_count(s); ++t)
            check(tables.d_tp[s][t].size() == layout::transponder_size);
    }
}

} // namespace sendolin::fuzz
