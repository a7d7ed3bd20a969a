#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sendolin {

/// Raw bytes: records, fields and the image itself. Texts in the image are
/// single Windows-1252 bytes and stay bytes in the core.
using Bytes = std::string;

inline std::uint8_t byte_at(std::string_view s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}
/// `s` is a string or a list's `Record`: both are written in place.
template <class B> void set_byte(B& s, std::size_t i, unsigned value) {
    s.data()[i] = static_cast<char>(value & 0xFF);
}

} // namespace sendolin
