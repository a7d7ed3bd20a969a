#include "image/text_encoding.h"

#include <array>
#include <string_view>

namespace sendolin {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252_code_point(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return high_controls[byte - 0x80];
    return byte;
}

std::string cp1252_to_utf8(const Bytes& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        append_utf8(out, cp1252_code_point(static_cast<unsigned char>(c)));
    return out;
}

Utf8Sequence next_utf8(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || length > text.size()) return {};
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    // An overlong form would smuggle in a NUL or a control character, and a
    // surrogate is no character at all.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

char cp1252_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t b = 0; b < high_controls.size(); ++b)
        if (high_controls[b] == cp) return static_cast<char>(0x80 + b);
    return '?';
}

char cp1252_byte_or_base_letter(char32_t cp) {
    // '?' itself falls through to the end and comes back as '?'.
    if (const char strict = cp1252_byte(cp); strict != '?') return strict;
    // U+0100 to U+017F, Latin Extended-A, in code point order.
    static constexpr std::string_view extended_a =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRr"
        "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    if (cp >= 0x100 && cp < 0x100 + extended_a.size()) return extended_a[cp - 0x100];
    switch (cp) {
    case U'Ș': // the comma-below letters of Romanian
        return 'S';
    case U'ș':
        return 's';
    case U'Ț':
        return 'T';
    case U'ț':
        return 't';
    default:
        return '?';
    }
}

Bytes utf8_to_cp1252(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence next = next_utf8(std::string_view(text).substr(i));
        if (next.length == 0) {
            // One byte at a time, so that what follows a bad byte is kept.
            out += '?';
            ++i;
            continue;
        }
        out += cp1252_byte(next.code_point);
        i += next.length;
    }
    return out;
}

std::string name_text(const Bytes& field) {
    const auto end = field.find('\0');
    return cp1252_to_utf8(end == Bytes::npos ? field : field.substr(0, end));
}

} // namespace sendolin
