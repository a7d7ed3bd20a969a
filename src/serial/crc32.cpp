#include "serial/crc32.h"

#include <array>

namespace sendolin {
namespace {

constexpr std::uint32_t polynomial = 0x04C11DB7;

constexpr std::array<std::uint32_t, 256> make_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ polynomial : r << 1;
        table[i] = r;
    }
    return table;
}

constexpr auto table = make_table();

} // namespace

std::uint32_t crc32_value(const Bytes& data) {
    std::uint32_t r = 0;
    for (char c : data)
        r = (r << 8) ^ table[((r >> 24) ^ static_cast<std::uint8_t>(c)) & 0xFF];
    return r;
}

Bytes crc32(const Bytes& data) {
    const std::uint32_t r = crc32_value(data);
    Bytes out(4, '\0');
    for (int i = 0; i < 4; ++i)
        set_byte(out, i, r >> (24 - 8 * i));
    return out;
}

} // namespace sendolin
