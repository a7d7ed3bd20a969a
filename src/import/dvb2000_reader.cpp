#include "import/dvb2000_reader.h"

#include "image/codecs.h"

namespace sendolin {

int heading_position(unsigned v) {
    const int position = v > 1800 ? static_cast<int>(v) - 1800 : -static_cast<int>(v);
    return position > 1800 || position < -1800 ? 0 : position;
}

unsigned heading_word(int position) {
    return position <= 0 ? static_cast<unsigned>(-position)
                         : static_cast<unsigned>(1800 + position);
}

ReadOutcome read_dvb2000(const Bytes& file, ImportTable& table) {
    if (file.size() % dvb_entry::size != 0)
        return {Message{"Wrong file format", "Wrong file format"}, 0};
    const int records = static_cast<int>(file.size() / dvb_entry::size);
    table.import_entries.clear();
    table.import_count = 0;
    int headings = 0;
    for (int r = 0; r < records; ++r) {
        Bytes entry = file.substr(static_cast<std::size_t>(r) * dvb_entry::size, dvb_entry::size);
        const bool heading = rec_word(entry, dvb_entry::frequency) == 0;
        if (table.import_count == import_limits::entries ||
            (heading && headings == import_limits::headings))
            return {std::nullopt, records - r};
        if (heading) {
            ++headings;
            const int p20 = heading_position(rec_word(entry, dvb_entry::pcr_pid));
            const int p18 = heading_position(rec_word(entry, dvb_entry::audio_pid));
            // Bytes 20-21 win over 18-19 when both hold a position.
            int& position = table.group_positions[static_cast<std::size_t>(headings + 1)];
            if (p18 != 0) position = p18;
            if (p20 != 0) position = p20;
        }
        table.import_entries.push_back(std::move(entry));
        ++table.import_count;
    }
    return {};
}

} // namespace sendolin
