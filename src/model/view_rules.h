#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "model/app_state.h"

#include <string>
#include <vector>

namespace sendolin {

/// The display order a view shows: all = slots 0..49; analog = `a_satdisp2`
/// for a receiver type that uses the filtered order, else `a_satdisp`; digital = `d_satdisp`.
Bytes view_order(const Receiver& rx, SatView view, int receiver_type);

/// Slot of each row of the satellite list. The rows stop at the first 0xFF
/// (at most 50); entries that are no slot (0xFE empty markers) get no row.
std::vector<int> view_rows(const Receiver& rx, SatView view, int receiver_type);

/// The slot that 0-based `row` of the satellite list shows in `view`, -1 when
/// the view has no such row.
int slot_of_row(const Receiver& rx, SatView view, int receiver_type, int row);
/// The row that shows `slot` in `view`, -1 when the view does not list it.
int row_of_slot(const Receiver& rx, SatView view, int receiver_type, int slot);

/// "N name" for 0-based `row` (row 0 -> "1 ..."), the name cut at its NUL.
std::string satellite_row_text(int row, const Bytes& name);
/// Caption of `frm_sat`: the image's satellite count + " Sattelites" in the
/// view of all satellites, else `rows` + " analog Sats" / " digital Sats".
std::string view_caption(const Receiver& rx, SatView view, int rows, Language language);
/// Caption of `frm_sat` right after a load: the image's satellite count +
/// " Satellites", spelled unlike the caption of the view of all satellites.
std::string load_caption(const Receiver& rx);

/// Which activation items the context menu shows for `current_sat`.
struct ActivationMenu {
    bool add_analog = false;
    bool del_analog = false;
    bool add_digital = false;
    bool del_digital = false;
    bool delete_all_channels = false;
};
ActivationMenu activation_menu(const Receiver& rx, SatView view, int current_sat);

struct ActivationCaptions {
    const char* add_analog;
    const char* del_analog;
    const char* add_digital;
    const char* del_digital;
    const char* delete_all_channels;
};
ActivationCaptions activation_captions(Language language);

/// "add analog": appends the slot to `a_satdisp` and `a_satdisp2` where it is
/// missing, and marks it active in `a_satinfo` byte 14 and `a_satinfo2` byte 5.
void add_analog(EditTables& t, int slot);
/// Removes the slot from `a_satdisp` and `a_satdisp2` (later entries move up).
void del_analog(EditTables& t, int slot);
void add_digital(EditTables& t, int slot);
void del_digital(EditTables& t, int slot);

/// Row to select after a row was removed: the same 0-based position, or the
/// one before when the removed row was the last; -1 when no row is left.
int row_after_removal(int removed_row, int rows_left);

/// Drags row `dragged_row` onto row `drop_row` (both 1-based) in the analog
/// or digital view; the dragged satellite lands just before the one it was
/// dropped on. `drop_row` outside the rows (a drop below the last row) moves
/// it to the end. Returns the dragged satellite's new row (1-based), 0 when
/// nothing moved because the view cannot be reordered or `dragged_row` is no
/// row.
/// With the filtered analog order the analog view reorders `a_satdisp2`, and the same
/// new order is carried into `a_satdisp` (so that it is saved): the places
/// that those slots hold in `a_satdisp` are refilled in the new order, and
/// every other entry stays where it was.
int reorder_by_drop(EditTables& t, SatView view, int receiver_type, int dragged_row, int drop_row);
/// The satellite list's drop, in the list's 0-based rows: row `row` of the
/// `rows` shown dropped on `drop_row` (-1, or a row past the last: below the
/// last row). Returns the row the satellite landed on, -1 when nothing moved.
int drop_satellite(EditTables& t, SatView view, int receiver_type, int row, int drop_row, int rows);

/// "k name" for 0-based list `position` (position 0 -> "1 ..."), UTF-8.
std::string channel_row_text(int position, const Bytes& name);
std::string analog_channel_row_text(int position, std::string_view record);
std::string digital_channel_row_text(int position, std::string_view record);
/// "10714 H": rounded MHz, " H" for a non-zero polarity, else " V".
std::string transponder_row_text(std::string_view transponder);

/// A channel row split at its first blank; `has_number` false when there is
/// no blank (the whole text is the name).
struct ChannelRowParts {
    bool has_number = false;
    std::string number;
    std::string name;
};
ChannelRowParts split_channel_row(const std::string& text);

// Frame captions with counts.
std::string analog_tv_caption(int n, Language language); // "TV ch: n"
/// "radio ch: n" on satellite selection, "Radio ch: n" after an edit.
std::string analog_radio_caption(int n, Language language, bool after_edit = false);
std::string digital_tv_caption(int n, Language language);    // "n TV channels"
std::string digital_radio_caption(int n, Language language); // "n Radio channels"

} // namespace sendolin
