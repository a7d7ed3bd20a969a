#pragma once

#include "image/bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sendolin {

// Reading from `image`. Bytes past the end of the buffer are never read:
// a field that would reach past it is cut there.
Bytes get_field(std::string_view image, std::size_t offset, std::size_t width);
Bytes get_string(std::string_view image, std::size_t offset);
inline unsigned get_word(std::string_view image, std::size_t offset);

// Reading from a record. The words inline: decode and every list edit read
// them by the thousand.
inline unsigned rec_word(std::string_view record, std::size_t p) {
    if (record.size() < p + 2) return 0;
    return byte_at(record, p) * 256u + byte_at(record, p + 1);
}
inline unsigned get_word(std::string_view image, std::size_t offset) {
    return offset < image.size() ? rec_word(image, offset) : 0;
}
unsigned rec_u24(std::string_view record, std::size_t p);
Bytes rec_text(std::string_view record, std::size_t p);

// Building record bytes.
Bytes word_str(long long v);
Bytes u24_str(long long v);

/// Replaces the record's bytes at `p` with `field`, keeping the record's
/// width; bytes that would fall past the end are dropped.
template <class R> void put_field(R& record, std::size_t p, std::string_view field) {
    if (p >= record.size()) return;
    const std::size_t n = std::min(field.size(), record.size() - p);
    std::copy_n(field.data(), n, record.data() + p);
}
/// In place, as `put_field(record, p, word_str(v))`: the bytes past the record's end are dropped.
template <class R> void put_word(R& record, std::size_t p, long long v) {
    const auto word = static_cast<unsigned>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
    if (p < record.size()) set_byte(record, p, word >> 8);
    if (p + 1 < record.size()) set_byte(record, p + 1, word & 0xFFu);
}
template <class R> void put_u24(R& record, std::size_t p, long long v) {
    put_field(record, p, u24_str(v));
}

// Byte-string operations; positions are 1-based as in the display-order rules.
Bytes left_bytes(std::string_view s, std::size_t n);
Bytes drop_bytes(std::string_view s, std::size_t n);
std::size_t find_byte(std::string_view s, std::uint8_t v);

// Number texts.
std::string hex_word(long long v);
long long hex_to_int(const std::string& text);
std::string hex_dump(const Bytes& s);

} // namespace sendolin
