#include "image/codecs.h"

#include <algorithm>

namespace sendolin {

Bytes get_field(std::string_view image, std::size_t offset, std::size_t width) {
    if (offset >= image.size()) return {};
    return Bytes(image.substr(offset, width));
}

Bytes get_string(std::string_view image, std::size_t offset) {
    return rec_text(get_field(image, offset, 16), 0);
}

unsigned rec_u24(std::string_view record, std::size_t p) {
    unsigned value = 0;
    for (std::size_t i = p; i < p + 3; ++i)
        value = value * 256u + (i < record.size() ? byte_at(record, i) : 0u);
    return value;
}

Bytes rec_text(std::string_view record, std::size_t p) {
    if (p >= record.size()) return {};
    const std::size_t end = record.find('\0', p);
    return Bytes(
        record.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
}

Bytes word_str(long long v) {
    const long long clamped = std::clamp(v, 0LL, 65535LL);
    Bytes out(2, '\0');
    set_byte(out, 0, static_cast<unsigned>(clamped >> 8));
    set_byte(out, 1, static_cast<unsigned>(clamped));
    return out;
}

Bytes u24_str(long long v) {
    Bytes out(3, '\0');
    set_byte(out, 0, static_cast<unsigned>(v >> 16));
    set_byte(out, 1, static_cast<unsigned>(v >> 8));
    set_byte(out, 2, static_cast<unsigned>(v));
    return out;
}

Bytes left_bytes(std::string_view s, std::size_t n) {
    return Bytes(s.substr(0, n));
}

Bytes drop_bytes(std::string_view s, std::size_t n) {
    return n >= s.size() ? Bytes{} : Bytes(s.substr(n));
}

std::size_t find_byte(std::string_view s, std::uint8_t v) {
    const std::size_t at = s.find(static_cast<char>(v));
    return at == std::string_view::npos ? 0 : at + 1;
}

namespace {
constexpr char hex_digits[] = "0123456789ABCDEF";
}

std::string hex_word(long long v) {
    const auto u = static_cast<unsigned long long>(v);
    std::string out(4, '0');
    for (int i = 0; i < 4; ++i)
        out[3 - i] = hex_digits[(u >> (4 * i)) & 0xF];
    return out;
}

long long hex_to_int(const std::string& text) {
    unsigned long long value = 0;
    for (char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        unsigned digit;
        if (lower >= '0' && lower <= '9')
            digit = static_cast<unsigned>(lower - '0');
        else if (lower >= 'a' && lower <= 'f')
            digit = static_cast<unsigned>(lower - 'a' + 10);
        else
            return 0;
        value = (value << 4) | digit;
    }
    return static_cast<long long>(value & 0xFFFFFFFFull);
}

std::string hex_dump(const Bytes& s) {
    std::string out;
    out.reserve(s.size() * 4);
    for (char c : s) {
        const auto b = static_cast<std::uint8_t>(c);
        out += hex_digits[b >> 4];
        out += hex_digits[b & 0xF];
        out += ' ';
    }
    for (char c : s)
        if (static_cast<std::uint8_t>(c) > 31) out += c;
    return out;
}

} // namespace sendolin
