/*
 * Collects entries under their orbital position and then writes them to an ImportTable, a heading
 * before each group; put_into moves the entries out, so it is meant to run once, after the last
 * add.
 */
#include "import/position_groups.h"

#include "import/dvb2000_reader.h"
#include "import/satcodx_reader.h"
#include "import/vdr_reader.h"

#include <algorithm>

namespace sendolin {

void PositionGroups::add(int position, Bytes entry) {
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& g) { return g.position == position; });
    if (group == groups_.end()) {
        groups_.push_back({position, {}});
        // push_back may reallocate and invalidate `group`, so the iterator is taken anew.
        group = groups_.end() - 1;
    }
    group->entries.push_back(std::move(entry));
}

int PositionGroups::put_into(ImportTable& table) {
    EntrySink sink{table};
    for (Group& g : groups_) {
        DigitalEntryValues heading;
        heading.name = vdr_source(g.position).substr(1);
        heading.pcr_pid = heading_word(g.position);
        sink.add(make_digital_entry(heading), true, g.position);
        for (Bytes& e : g.entries)
            sink.add(std::move(e), false);
    }
    return sink.left_out;
}

} // namespace sendolin
