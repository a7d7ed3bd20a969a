#pragma once

#include "image/edit_tables.h"
#include "image/message.h"
#include "model/app_state.h"

#include <optional>
#include <string>
#include <vector>

namespace sendolin {

/// The editing operations on the channel and transponder lists of one
/// satellite. Each changes only the edit tables (and the clipboards), and
/// says what the window must do next. Rows are 0-based list positions; a
/// list's length is what `analog_list_length` and `digital_list_length` give.
///
/// No operation ever lets a list hold more than `edit_limit::channels` records or a
/// satellite more than `edit_limit::transponders` transponders: an operation that
/// would pass a limit changes nothing and returns a refusal.

namespace edit_limit {
constexpr int channels = 600;     // per list and satellite, analog and digital
constexpr int transponders = 255; // per satellite
} // namespace edit_limit

/// What an analog operation asks of the window.
struct AnalogEdit {
    /// Set when nothing changed because a limit would be passed.
    std::optional<Message> refusal;
    bool changed = false;
    /// Lists whose rows are rebuilt.
    bool tv_rebuilt = false;
    bool radio_rebuilt = false;
    /// The rebuilt lists' captions are set ("TV ch: n", "Radio ch: n"); a
    /// move inside one list keeps them as they were.
    bool captions = true;
    /// The list whose row is selected afterwards (`analog_tv` or `analog_radio`).
    int list = analog_tv;
    /// Row to select, then run the channel selection; -1: the list is empty,
    /// clear and disable the channel panel.
    int row = -1;
};

/// Copy: the clipboard takes record `row`. The list does not change.
void analog_copy(const EditTables& t, AnalogClipboard& clipboard, int slot, int list, int row);
/// Cut: the clipboard takes record `row`, the records after it move up.
/// Selects min(row, n - 1) of the shorter list, or none when it is empty.
AnalogEdit analog_cut(EditTables& t, AnalogClipboard& clipboard, int slot, int list, int row);
/// Paste before `selected_row` (-1: no row selected, paste at the top).
/// Selects the pasted channel. Nothing when the clipboard is not filled.
AnalogEdit analog_paste(EditTables& t, const AnalogClipboard& clipboard, int slot, int list,
                        int selected_row);
/// Duplicate: record `row` stands at `row` and `row + 1`; selects `row`.
AnalogEdit analog_duplicate(EditTables& t, int slot, int list, int row);
/// Drag of row `from_row` of `from_list` dropped on row `drop_row` of
/// `to_list` (-1: below the last row). The channel lands just before the one
/// it was dropped on, or at the end. Selects it in `to_list`.
AnalogEdit analog_move(EditTables& t, int slot, int from_list, int from_row, int to_list,
                       int drop_row);

/// What a digital operation asks of the window. The scroll positions of both
/// digital lists always stay as they were.
struct DigitalEdit {
    std::optional<Message> refusal;
    bool changed = false;
    bool tv_rebuilt = false;
    bool radio_rebuilt = false;
    /// `lst_dtr` is rebuilt (rounded MHz rows) and the transponder panel
    /// cleared and disabled (paste).
    bool transponders_rebuilt = false;
    /// Duplicate and drag and drop write their captions in English in both
    /// languages; cut and paste by language.
    bool english_captions = false;
    /// The list whose row is selected afterwards.
    bool radio = false;
    /// Row to select, then run the channel selection; -1: the list is empty,
    /// clear and disable the channel panel.
    int row = -1;
};

/// Copy: the clipboard is replaced by the records of `rows` (top to bottom),
/// each with a copy of its transponder.
void digital_copy(const EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                  const std::vector<int>& rows);
/// Cut: as copy, then the other rows close up. Selects min(n - 1, first cut
/// row). With no row given nothing changes, the clipboard included.
DigitalEdit digital_cut(EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                        const std::vector<int>& rows);
/// Paste the clipboard before `current_row` (0 for an empty list): each
/// entry is linked to the last transponder of `slot` whose bytes 0..9 equal
/// its transponder copy, or its copy is appended as a new transponder. The
/// clipboard entries keep their new `tp_index` and `sat_index`. Selects the
/// first pasted channel. Refused whole when the list or the transponders
/// would not fit.
DigitalEdit digital_paste(EditTables& t, DigitalClipboard& clipboard, int slot, bool radio,
                          int current_row);
/// Duplicate: record `row` is copied to `row + 1`; selects the copy.
DigitalEdit digital_duplicate(EditTables& t, int slot, bool radio, int row);
/// Drag of row `from_row` of one list dropped on row `drop_row` of the same
/// or the other list (-1: below the last row). Selects it in the target.
DigitalEdit digital_move(EditTables& t, int slot, bool from_radio, int from_row, bool to_radio,
                         int drop_row);

/// Rows whose record is scrambled, top to bottom.
std::vector<int> scrambled_rows(const EditTables& t, int slot, bool radio);
/// The groups "find duplicates" selects, in the order it shows them: each
/// starts with a row and holds every later row with the same `tp_index`,
/// `video_pid` and `audio_pid`; a row already in a group starts none.
std::vector<std::vector<int>> duplicate_groups(const EditTables& t, int slot, bool radio);
/// The rows "find duplicates" leaves selected when the user has confirmed
/// every group of the `rows` of the list: the search walks on to the last
/// row that is in no earlier group, and ends with that row selected (and its
/// group, when it starts one). None when every row lies in a later place of
/// a group.
std::vector<int> rows_after_duplicate_search(const std::vector<std::vector<int>>& groups, int rows);

/// Appends a transponder of 12 zero bytes owned by `slot`. Refused at 255.
std::optional<Message> transponder_new(EditTables& t, int slot);
/// Number of TV and radio channels of `slot` on transponder `row`.
int channels_using_transponder(const EditTables& t, int slot, int row);
/// True when transponder `row` exists, is not the first, and no channel uses it.
bool transponder_deletable(const EditTables& t, int slot, int row);
/// Deletes transponder `row` and renumbers the channels' `tp_index` so that
/// every reference names the same transponder as before. False (nothing
/// changed) when the transponder is not deletable.
bool transponder_delete(EditTables& t, int slot, int row);
/// The row `lst_dtr` shows right after a deletion: the MHz as a plain decimal
/// number without rounding ("10714.4 H", "11700 V").
std::string transponder_row_text_unrounded(std::string_view transponder);
/// Every row of the transponder list of `slot` as a deletion refills it.
std::vector<std::string> transponder_rows_after_deletion(const EditTables& t, int slot);

/// "delete all channels": in the digital view the TV, radio and transponder
/// counts of `slot` become 0; in the analog view both analog counts.
void delete_all_digital(EditTables& t, int slot);
void delete_all_analog(EditTables& t, int slot);

/// The enabled items of the analog lists' menu.
struct AnalogMenuState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool duplicate = false;
};
AnalogMenuState analog_menu_state(bool row_selected, const AnalogClipboard& clipboard);

/// The enabled items of the digital lists' menu (select all scrambled and
/// find duplicates are always enabled).
struct DigitalMenuState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool duplicate = false;
};
DigitalMenuState digital_menu_state(int selected_rows, const DigitalClipboard& clipboard);

/// Menu captions by language.
struct ChannelMenuCaptions {
    const char* cut;
    const char* copy;
    const char* paste;
    const char* duplicate;
};
ChannelMenuCaptions channel_menu_captions(Language language);
struct DigitalExtraCaptions {
    const char* select_scrambled;
    const char* find_duplicates;
};
DigitalExtraCaptions digital_extra_captions(Language language);
struct TransponderMenuCaptions {
    const char* new_transponder;
    const char* delete_transponder;
};
TransponderMenuCaptions transponder_menu_captions(Language language);

/// The find-duplicates box: "Found duplicates." / "Duplicates" (German
/// "Duplikate gefunden. " / "Duplikate").
Message duplicates_found_text();
Message duplicates_found_title();

} // namespace sendolin
