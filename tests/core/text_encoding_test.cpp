#include "image/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace sendolin {
namespace {

TEST(TextEncoding, Utf8ToCp1252) {
    struct Case {
        const char* label;
        std::string utf8;
        Bytes cp1252;
    };
    const Case cases[] = {
        {"ASCII", "ARD 1", "ARD 1"},
        {"Latin-1 letters", "K\xC3\xB6ln \xC3\x9F", "K\xF6ln \xDF"},
        {"the code page's own 0x80..0x9F", "\xE2\x82\xAC \xC5\xA0\xE2\x80\x9E", "\x80 \x8A\x84"},
        {"a letter the code page lacks",
         "\xC5\x9E"
         "ahin",
         "?ahin"},
        {"outside the basic plane", "\xF0\x9F\x93\xBA TV", "? TV"},
        // Malformed input: each bad byte is one '?', and what follows it stays.
        {"lead byte before a letter", "\xC5ng", "?ng"},
        {"lone continuation byte", "a\x80z", "a?z"},
        {"cut off at the end", "ab\xE2\x82", "ab??"},
        {"overlong NUL", std::string("x\xC0\x80y"), "x??y"},
        {"overlong slash", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"not a lead byte", "\xFF\xFE", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252);
    }
}

TEST(TextEncoding, BaseLetterFallbackKeepsWhatTheStrictOneMaps) {
    struct Case {
        char32_t code_point;
        char strict;
        char base_letter;
    };
    const Case cases[] = {
        {U'A', 'A', 'A'},
        {U'?', '?', '?'},
        {U'\u00F6', '\xF6', '\xF6'}, // o with diaeresis: Latin-1
        {U'\u20AC', '\x80', '\x80'}, // euro sign
        {U'\u0160', '\x8A', '\x8A'}, // S with caron: in 0x80..0x9F, not a fallback
        {U'\u0081', '\x81', '\x81'}, // a byte the code page leaves undefined
        {U'\u0141', '?', 'L'},       // L with stroke (Polish)
        {U'\u0148', '?', 'n'},       // n with caron (Czech)
        {U'\u0131', '?', 'i'},       // dotless i (Turkish)
        {U'\u015E', '?', 'S'},       // S with cedilla (Turkish)
        {U'\u0218', '?', 'S'},       // S with comma below (Romanian)
        {U'\u021B', '?', 't'},       // t with comma below
        {U'\u0152', '\x8C', '\x8C'}, // OE ligature: the code page holds it
        {U'\u0430', '?', '?'},       // Cyrillic a
        {U'\U0001F4FA', '?', '?'},   // outside the basic plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code_point));
        EXPECT_EQ(cp1252_byte(c.code_point), c.strict);
        EXPECT_EQ(cp1252_byte_or_base_letter(c.code_point), c.base_letter);
    }
}

TEST(TextEncoding, EveryByteComesBack) {
    Bytes all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

} // namespace
} // namespace sendolin
