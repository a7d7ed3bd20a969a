#pragma once

#include "image/bytes.h"

#include <cstdint>

namespace sendolin {

/// The receiver's block checksum: polynomial 0x04C11DB7, most significant bit
/// first, register starting at 0, no reflection and no final XOR.
std::uint32_t crc32_value(const Bytes& data);

/// The same checksum as the four bytes sent after a write block, most
/// significant first.
Bytes crc32(const Bytes& data);

} // namespace sendolin
