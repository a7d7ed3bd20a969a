#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "model/lists.h"

#include <string>
#include <vector>

namespace sendolin {

/// A field of a channel or transponder that has another value in the second
/// image, by its name: "fav", "off", "on".
struct FieldChange {
    std::string en;
    std::string de;
    std::string old_value;
    std::string new_value;
};

/// One thing that differs between two images, in the user's terms.
struct ImageDifference {
    /// `satellite`: `slot` and `satellite_name` say which; `general`: the
    /// general settings; `image`: the variant, headers or unused bytes.
    enum class Area { satellite, general, image };
    Area area = Area::image;
    int slot = -1;
    std::string satellite_name; // UTF-8, of the first image (the second when it has none)
    /// What changed, with the values or names ("digital TV channels added: ZDF").
    Message detail;
    /// The short form verify shows ("2 digital TV channels differ"). Entries
    /// of one area with the same `summary` are told once.
    Message summary;
    /// A changed or renamed channel or transponder: its name in the second
    /// image and the fields that changed (the name first, for a rename).
    std::string item;
    std::vector<FieldChange> fields;
};

/// One channel or transponder that differs, found by the same matching as
/// the list lines of `ImageDifference` (by name; the k-th of a name is the
/// k-th of that name in the other list): what the compare window lists.
struct RowDifference {
    enum class Change { added, removed, moved, renamed, changed };
    struct Field {
        Message name;
        std::string before, after;
    };
    int slot = -1;
    ListId list = ListId::dtv;
    Change change = Change::changed;
    std::string name;       // UTF-8, in the first image (the second's for an added one)
    std::string other_name; // renamed: the name in the second image
    int row = -1;           // 0-based in the first image; -1 when added
    int other_row = -1;     // in the second image; -1 when removed
    /// Each field whose value differs, with both values.
    std::vector<Field> fields;

    /// "\"ZDF\" row 3 -> 5: moved; video PID 110 -> 111".
    Message text() const;
    /// "digital TV" / "digitales TV", and so on.
    static Message list_name(ListId list);
};

struct ImageComparison {
    std::vector<ImageDifference> differences;
    /// The channels and transponders behind the list lines, satellite by
    /// satellite and list by list.
    std::vector<RowDifference> rows;
    bool identical() const { return differences.empty(); }

    /// The label of a difference's area: "satellite 3 (Astra)", "general settings".
    static Message area_label(const ImageDifference& d);
    /// One line per difference: label, ": ", detail.
    std::vector<Message> detail_lines() const;
    /// One line per area, its summaries joined with ", "; "identical" when none.
    std::vector<Message> summary_lines() const;
};

struct CompareOptions {
    /// The segment headers of a read are built by the host, so a read-back
    /// cannot be compared there; two files can.
    bool compare_headers = true;
};

/// Compares two decoded images: satellites slot by slot (name, activity,
/// longitude and LNB values, channels by name, transponders), the general
/// settings by name, and every other byte. The images are identical exactly
/// when no byte of the compared length differs.
ImageComparison compare_images(const Receiver& a, const Receiver& b, CompareOptions options = {});

} // namespace sendolin
