#pragma once

#include "image/bytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sendolin {

/// The one Windows-1252 conversion of the program. Every byte maps to a
/// character and back (the five bytes 1252 leaves undefined map to the C1
/// controls of the same value), so an unedited name returns byte for byte.
std::string cp1252_to_utf8(const Bytes& bytes);

/// The UTF-8 sequence at the start of `text`: its code point and its length
/// in bytes. The length is 0 where no well-formed sequence starts (a stray or
/// cut-off byte, an overlong form, a surrogate, past U+10FFFF).
struct Utf8Sequence {
    char32_t code_point = 0;
    std::size_t length = 0;
};
Utf8Sequence next_utf8(std::string_view text);

/// The inverse; a character that Windows-1252 cannot hold becomes '?', and
/// so does each byte that is not part of well-formed UTF-8.
Bytes utf8_to_cp1252(const std::string& text);

/// The Windows-1252 byte of one code point, strict: '?' where it has none.
char cp1252_byte(char32_t cp);
/// The same for the names of channel lists from other editors: a Latin
/// letter that Windows-1252 lacks (Polish, Czech, Turkish, Romanian, ...)
/// becomes its base letter ("Ł" gives 'L'); anything else it lacks, '?'.
char cp1252_byte_or_base_letter(char32_t cp);

/// A name field as shown: up to its first NUL, converted to UTF-8.
std::string name_text(const Bytes& field);

/// The Unicode code point of one Windows-1252 byte.
char32_t cp1252_code_point(unsigned char byte);

} // namespace sendolin
