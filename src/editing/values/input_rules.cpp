#include "editing/values/input_rules.h"

#include <climits>

namespace sendolin {

bool steps_forward(const Click& click) {
    return click.button == MouseButton::left;
}

int range_step(const Click& click) {
    if (!click.shift) return 1;
    return click.ctrl ? 100 : 10;
}

int skew_step(const Click& click) {
    return click.shift ? 10 : 1;
}

bool toggles(const Click& click) {
    return click.button == MouseButton::left;
}

unsigned cycle_code(unsigned code, unsigned highest, bool forward) {
    if (forward) return code < highest ? code + 1 : 0;
    return code > 0 ? code - 1 : highest;
}

KeyFilter pid_key_filter(bool decimal_display) {
    return decimal_display ? KeyFilter::digits : KeyFilter::hex_digits;
}

bool key_passes(KeyFilter filter, char32_t key) {
    if (key == static_cast<char32_t>(enter_key)) return false;
    if (filter == KeyFilter::any) return true;
    if (key == static_cast<char32_t>(backspace_key)) return true;
    if (key >= '0' && key <= '9') return true;
    return filter == KeyFilter::hex_digits &&
           ((key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f'));
}

std::string filter_typed(KeyFilter filter, const std::string& typed) {
    std::string kept;
    for (char ch : typed) {
        // The bytes of a multi-byte character are never digits, so only the
        // unfiltered boxes keep them, as they keep the character itself.
        if (key_passes(filter, static_cast<unsigned char>(ch))) kept += ch;
    }
    return kept;
}

std::optional<long long> parse_integer(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        // Past the 32-bit range the text is no integer; stop before overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return value;
}

Message invalid_integer_message(const std::string& text) {
    return {"'" + text + "' is not a valid integer value.",
            "'" + text + "' ist kein gültiger Integerwert."};
}

} // namespace sendolin
