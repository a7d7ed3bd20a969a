#include "image/codecs.h"
#include "image/records.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

Bytes b(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

TEST(Codecs, NumbersFromRecords) {
    struct Case {
        Bytes record;
        std::size_t p;
        unsigned word;
        unsigned u24;
    };
    const Case cases[] = {
        {b({0x12, 0x34, 0x56}), 0, 0x1234, 0x123456},
        {b({0x12, 0x34, 0x56}), 1, 0x3456, 0x345600}, // bytes past the end count as 0
        {b({0x12, 0x34, 0x56}), 2, 0, 0x560000},      // too short for a word
        {b({0x00, 0x27, 0x10}), 0, 0x0027, 10000},
        {Bytes{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex_dump(c.record) + " at " + std::to_string(c.p));
        EXPECT_EQ(rec_word(c.record, c.p), c.word);
        EXPECT_EQ(rec_u24(c.record, c.p), c.u24);
    }
}

TEST(Codecs, WordAndU24Bytes) {
    EXPECT_EQ(word_str(600), b({0x02, 0x58}));
    EXPECT_EQ(word_str(65536), b({0xFF, 0xFF}));
    EXPECT_EQ(word_str(-5), b({0x00, 0x00}));
    EXPECT_EQ(u24_str(10000), b({0x00, 0x27, 0x10}));
    EXPECT_EQ(u24_str(0x1234567), b({0x23, 0x45, 0x67}));
    for (int v = 0; v < 65536; v += 257)
        EXPECT_EQ(rec_word(word_str(v), 0), static_cast<unsigned>(v));
}

TEST(Codecs, TextsStopAtTheFirstNul) {
    const Bytes analog = Bytes(9, 'x') + "ABCDEFG";
    EXPECT_EQ(rec_text(analog, 9), "ABCDEFG");
    Bytes cut = analog;
    cut[9] = '\0';
    EXPECT_EQ(rec_text(cut, 9), "");
    EXPECT_EQ(rec_text(analog, 16), "");
    Bytes image(64, '\0');
    image.replace(16, 16, "0123456789ABCDEF");
    image.replace(32, 4, "next");
    EXPECT_EQ(get_string(image, 16), "0123456789ABCDEF");
    EXPECT_EQ(get_word(image, 16), 0x3031u);
    EXPECT_EQ(get_field(image, 60, 8), Bytes(4, '\0')); // cut at the end of the buffer
}

TEST(Codecs, DigitalNameOfWholeAndShortRecords) {
    // Bytes 6..25 hold the name; byte 26 (the lock flag) is no part of it.
    const Bytes whole = Bytes(6, '\x01') + "ZDF" + Bytes(17, '\0') + "\x01" + Bytes(13, '\x02');
    const Bytes full = Bytes(6, '\x01') + "ABCDEFGHIJKLMNOPQRST" + "\x01" + Bytes(13, '\x02');
    const struct {
        const char* label;
        Bytes record;
        Bytes name;
    } cases[] = {
        {"up to the NUL", whole, "ZDF"},
        {"all 20 bytes, no NUL", full, "ABCDEFGHIJKLMNOPQRST"},
        {"NUL first", Bytes(40, '\0'), ""},
        {"cut inside the name", full.substr(0, 10), "ABCD"},
        {"cut before the name", full.substr(0, 6), ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(digital_name(c.record), c.name);
    }
}

TEST(Codecs, ByteStringOperations) {
    EXPECT_EQ(find_byte(b({3, 7, 0xFF}), 7), 2u);
    EXPECT_EQ(find_byte(b({3, 7, 0xFF}), 9), 0u);
    EXPECT_EQ(left_bytes("ABCDE", 2), "AB");
    EXPECT_EQ(left_bytes("ABCDE", 9), "ABCDE");
    EXPECT_EQ(drop_bytes("ABCDE", 2), "CDE");
    EXPECT_EQ(drop_bytes("ABCDE", 5), "");
}

TEST(Codecs, NumberTexts) {
    EXPECT_EQ(hex_word(0x1A2B), "1A2B");
    EXPECT_EQ(hex_word(0x12345), "2345");
    EXPECT_EQ(hex_word(5), "0005");
    EXPECT_EQ(hex_to_int("1FF"), 511);
    EXPECT_EQ(hex_to_int("1ff"), 511);
    EXPECT_EQ(hex_to_int("12G"), 0);
    EXPECT_EQ(hex_to_int(""), 0);
    EXPECT_EQ(hex_dump(b({0x41, 0x00, 0x42})), "41 00 42 AB");
}

} // namespace
} // namespace sendolin
