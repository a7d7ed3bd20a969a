#pragma once

#include "import/import_table.h"

#include <vector>

namespace sendolin {

/// The entries of a list that names each channel's orbital position but has
/// no headings (VDR's channels.conf, Enigma2's lamedb), grouped by position in
/// the order the positions first appear.
class PositionGroups {
  public:
    void add(int position, Bytes entry);
    /// Puts the groups into `table`, each after a heading that names its
    /// position as VDR does ("19.2E") and carries it; returns how many entries
    /// were left out once the table was full.
    int put_into(ImportTable& table);

  private:
    struct Group {
        int position;
        std::vector<Bytes> entries;
    };
    std::vector<Group> groups_;
};

} // namespace sendolin
