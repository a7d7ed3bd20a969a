#pragma once

#include "image/message.h"

#include <optional>
#include <string>

namespace sendolin {

/// The mouse button of a press on a click-to-cycle or click-to-toggle field.
enum class MouseButton { left, right, middle };

/// A press on a value field: the button and the modifier keys held.
struct Click {
    MouseButton button = MouseButton::left;
    bool shift = false;
    bool ctrl = false;
};

/// The text a field shows after a click or an entry; empty when the click or
/// the entry was ignored, so that the field keeps what it showed.
using FieldText = std::optional<std::string>;

/// The left button steps forward, every other button backward.
bool steps_forward(const Click& click);
/// Step of a numeric range: 1, 10 with Shift, 100 with Shift and Ctrl;
/// Ctrl alone does not enlarge the step.
int range_step(const Click& click);
/// Step of the skew fields: 10 with Shift (Ctrl makes no difference), else 1.
int skew_step(const Click& click);
/// Click-to-toggle fields react to the left button only.
bool toggles(const Click& click);

/// Next or previous code of a value set 0..`highest`: forward, a code below
/// `highest` steps up and any other becomes 0; backward, a code above 0
/// steps down and 0 becomes `highest`. Codes beyond the set (a byte read from
/// an image may hold any value) therefore come back into it going forward.
unsigned cycle_code(unsigned code, unsigned highest, bool forward);

/// Which keys an edit box lets through to its text.
enum class KeyFilter {
    any,        // names and the PIN
    digits,     // number boxes: 0-9 and Backspace
    hex_digits, // PID boxes in hexadecimal display: 0-9, A-F, a-f and Backspace
};
constexpr char backspace_key = '\b';
constexpr char enter_key = '\r';
/// The PID boxes take hexadecimal digits unless decimal display is active.
KeyFilter pid_key_filter(bool decimal_display);
/// True when `key` reaches the box. Enter never does: it commits the entry
/// and is consumed.
bool key_passes(KeyFilter filter, char32_t key);
/// `typed` with the characters the box would discard dropped.
std::string filter_typed(KeyFilter filter, const std::string& typed);

/// A typed number read as a decimal integer: an optional sign and at least
/// one digit, nothing else, within the range of a 32-bit integer.
std::optional<long long> parse_integer(const std::string& text);
/// The message shown when a commit finds no valid integer in the box.
Message invalid_integer_message(const std::string& text);

/// A commit of a typed entry: the field's text afterwards, or the message
/// that ended the commit without writing.
struct EntryResult {
    FieldText text;
    std::optional<Message> error;
};

} // namespace sendolin
