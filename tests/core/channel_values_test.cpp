// The rules of the analog channel, transponder and digital channel pages:
// each click or entry as a table of stored bytes before and after, with the
// text the field shows, and the bits outside the field kept.

#include "editing/values/analog_channel_values.h"
#include "editing/values/digital_channel_values.h"
#include "editing/values/transponder_values.h"

#include "image/codecs.h"
#include "image/records.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

namespace C = analog_channel;
namespace T = transponder;
namespace D = digital_channel;

constexpr Click left{};
constexpr Click right{MouseButton::right};
constexpr Click middle{MouseButton::middle};
constexpr Click shift{MouseButton::left, true, false};
constexpr Click right_shift{MouseButton::right, true, false};
constexpr Click shift_ctrl{MouseButton::left, true, true};

unsigned byte_of(std::string_view r, std::size_t i) {
    return byte_at(r, i);
}

Bytes analog(unsigned decoder, unsigned video, unsigned audio) {
    Bytes r(16, '\0');
    set_byte(r, C::decoder, decoder);
    set_byte(r, C::video_flags, video);
    set_byte(r, C::audio_flags, audio);
    r.replace(C::name, 7, "Channel");
    return r;
}

/// The byte a click field's bits lie in.
std::size_t byte_of_field(AnalogField field) {
    switch (field) {
    case AnalogField::decoder:
    case AnalogField::lt_level:
        return C::decoder;
    case AnalogField::audio_mode:
    case AnalogField::audio_bandwidth:
    case AnalogField::fav:
    case AnalogField::lock:
        return C::audio_flags;
    default:
        return C::video_flags;
    }
}

TEST(AnalogChannelValues, ClicksChangeOnlyTheirBits) {
    struct Case {
        const char* control;
        unsigned before; // the field's byte
        Click click;
        unsigned after;
        const char* text;
    };
    // The uninterpreted bits (video flags bit 7, audio flags bits 6-7) are
    // set where they can show a write that touches them.
    const Case cases[] = {
        {"lbl_achpol", 0x80, middle, 0xC0, "hor"},
        {"lbl_achpol", 0xFF, right, 0xBF, "vert"},
        {"lbl_achcku", 0x80, left, 0xA0, "Ku-Band"},
        {"lbl_achcku", 0xA0, right, 0x80, "C-Band"},
        {"lbl_achvbw", 0x00, left, 0x10, " 27 MHz"},
        {"lbl_achvbw", 0x10, middle, 0x00, " 18 MHz"},
        {"lbl_achaudiomode", 0xC0, right, 0xC8, " Mono"},
        {"lbl_achaudiomode", 0x08, left, 0x00, " Stereo"},
        {"lbl_achfav", 0xC0, left, 0xD0, " yes"},
        {"lbl_achfav", 0xFF, right, 0xEF, " no"},
        {"lbl_achlock", 0x00, left, 0x20, "locked"},
        {"lbl_achlock", 0x20, right, 0x00, " free"},
        {"lbl_achvlev", 0x83, left, 0x80, " 1"},
        {"lbl_achvlev", 0x80, right, 0x83, " 4"},
        {"lbl_achvlev", 0x7D, shift, 0x7E, " 3"}, // Shift has no effect
        {"lbl_achlt", 0xE0, right, 0xFF, " 31"},
        {"lbl_achlt", 0x7F, left, 0x60, " 0"},
        {"lbl_achlt", 0x05, shift_ctrl, 0x06, " 6"},
        {"lbl_achaudiodeemp", 0xCC, left, 0xC0, " 50 us"},
        {"lbl_achaudiodeemp", 0x03, right, 0x0F, " Adapt."},
        {"lbl_achaudiodeemp", 0x04, left, 0x08, " J17"},
        // Decoder mode and audio bandwidth leave 0..4 only by a step: the
        // unnamed codes 5..7 come back to 0, backward from 5 to 4.
        {"lbl_achdec", 0x9F, left, 0x1F, " Off"},
        {"lbl_achdec", 0x1F, right, 0x9F, " Clamped"},
        {"lbl_achdec", 0xA3, left, 0x03, " Off"},
        {"lbl_achdec", 0xA3, right, 0x83, " Clamped"},
        {"lbl_achdec", 0xC3, right, 0x03, " Off"},
        {"lbl_achdec", 0xE3, right, 0x03, " Off"},
        {"lbl_achdec", 0x43, right, 0x23, " MAC"},
        {"lbl_achaudiobw", 0xC4, left, 0xC0, " 130"},
        {"lbl_achaudiobw", 0xF8, right, 0xFC, " 500"},
        {"lbl_achaudiobw", 0x05, right, 0x04, " 500"},
        {"lbl_achaudiobw", 0x06, right, 0x00, " 130"},
        {"lbl_achaudiobw", 0x07, left, 0x00, " 130"},
        {"lbl_achaudiobw", 0x02, left, 0x03, " 280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " gives" + c.text);
        const AnalogField field = *analog_field_of(c.control);
        const std::size_t at = byte_of_field(field);
        Record r = analog(0x5A, 0x5A, 0x5A);
        put_word(r, C::frequency, 0x1234);
        set_byte(r, at, c.before);
        Bytes expected(r);
        set_byte(expected, at, c.after);
        EXPECT_EQ(click_analog_field(field, r, c.click), std::string(c.text));
        EXPECT_EQ(r, expected);
    }
    Record r = analog(1, 2, 3);
    EXPECT_FALSE(click_analog_field(AnalogField::frequency, r, left));
    EXPECT_EQ(r, analog(1, 2, 3));
}

TEST(AnalogChannelValues, TextsOfTheSelection) {
    Record r = analog(0x7F, 0x7D, 0x3D);
    put_word(r, C::frequency, 4402);
    const auto text = [&](const char* control) {
        return analog_field_text(r, *analog_field_of(control), ',');
    };
    EXPECT_EQ(text("txt_achname"), "Channel");
    EXPECT_EQ(text("txt_afreq"), "1100,5");
    EXPECT_EQ(text("lbl_achpol"), "hor");
    EXPECT_EQ(text("lbl_achcku"), "Ku-Band");
    EXPECT_EQ(text("lbl_achvbw"), " 27 MHz");
    EXPECT_EQ(text("lbl_achvlev"), " 2");
    EXPECT_EQ(text("lbl_achaudiodeemp"), " Adapt.");
    EXPECT_EQ(text("lbl_achdec"), " Unclamped");
    EXPECT_EQ(text("lbl_achlt"), " 31");
    EXPECT_EQ(text("lbl_achaudiomode"), " Mono");
    EXPECT_EQ(text("lbl_achaudiobw"), " (5)");
    EXPECT_EQ(text("lbl_achfav"), " yes");
    EXPECT_EQ(text("lbl_achlock"), " locked"); // the panel's word, with its blank
}

TEST(AnalogChannelValues, NameAndFrequencyEntries) {
    Record r = analog(0x12, 0x34, 0x56);
    const Bytes head = r.substr(0, C::name);
    EXPECT_EQ(enter_analog_name(r, "Ten chars!"), "Ten cha");
    EXPECT_EQ(r.substr(C::name), "Ten cha");
    EXPECT_EQ(enter_analog_name(r, "ZDF"), "ZDF");
    EXPECT_EQ(r.substr(C::name), Bytes("ZDF") + Bytes(4, '\0'));
    EXPECT_EQ(r.substr(0, C::name), head);

    struct Case {
        const char* text;
        unsigned stored;
        const char* shown;
    };
    const Case cases[] = {
        {"1100", 4400, "1100"},
        {"16383", 65532, "16383"},
        {"16384", 65535, "16383,75"},
        {"99999", 65535, "16383,75"},
        {"0", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EntryResult result = enter_analog_frequency(r, c.text, ',');
        EXPECT_FALSE(result.error);
        EXPECT_EQ(rec_word(r, C::frequency), c.stored);
        EXPECT_EQ(result.text, std::string(c.shown));
    }
    put_word(r, C::frequency, 4400);
    const Bytes before(r);
    const EntryResult empty = enter_analog_frequency(r, "", '.');
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->en, "'' is not a valid integer value.");
    EXPECT_FALSE(empty.text);
    EXPECT_EQ(r, before);
}

TEST(AnalogChannelValues, SubcarriersKeepTheHighBits) {
    const auto& items = subcarrier_items();
    EXPECT_STREQ(items[0], "5,00");
    EXPECT_STREQ(items[150], "6,50");
    EXPECT_STREQ(items[400], "9,00");
    Record r = analog(0, 0, 0);
    put_word(r, C::audio_left, 0xFE00);
    put_word(r, C::audio_right, 0x0190);
    EXPECT_TRUE(choose_subcarrier(r, false, 30));
    EXPECT_EQ(rec_word(r, C::audio_left), 0xFE1Eu);
    EXPECT_EQ(subcarrier_item_of(r, false), 30);
    EXPECT_EQ(subcarrier_item_of(r, true), 400);
    EXPECT_FALSE(choose_subcarrier(r, true, -1)); // typed text selects no item
    EXPECT_FALSE(choose_subcarrier(r, true, 401));
    EXPECT_EQ(rec_word(r, C::audio_right), 0x0190u);
    put_word(r, C::audio_right, 0x01FF); // an index past the items selects none
    EXPECT_EQ(subcarrier_item_of(r, true), -1);
}

TEST(AnalogChannelValues, AudioPresets) {
    ASSERT_EQ(audio_presets().size(), 15u);
    EXPECT_STREQ(audio_presets()[0].text, "5.80 5.80 Mono   J17     280 kHz");
    EXPECT_STREQ(audio_presets()[4].text, "6.80 6.80 Mono   50 \xC2\xB5sec 280 kHz");
    EXPECT_STREQ(audio_presets()[14].text, "8.10 8.28 Stereo adapt.  150 kHz");
    struct Case {
        int index;
        unsigned left, right, video, audio;
        const char* deemphasis;
        const char* mode;
        const char* bandwidth;
        const char* left_text;
        const char* right_text;
    };
    // Before: video flags 0xF3 (de-emphasis 0), audio flags 0xF8 (mono, 130 kHz).
    const Case cases[] = {
        {11, 202, 220, 0xFF, 0xF1, " Adapt.", " Stereo", " 150", "7.02", "7.20"},
        {2, 160, 160, 0xF3, 0xFB, " 50 us", " Mono", " 280", "6.60", "6.60"},
        {0, 80, 80, 0xFB, 0xFB, " J17", " Mono", " 280", "5.80", "5.80"},
        {14, 310, 328, 0xFF, 0xF1, " Adapt.", " Stereo", " 150", "8.10", "8.28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Record r = analog(0x55, 0xF3, 0xF8);
        put_word(r, C::audio_left, 0xAA00);
        put_word(r, C::audio_right, 0x5400);
        const auto texts = apply_audio_preset(r, c.index, '.');
        ASSERT_TRUE(texts);
        EXPECT_EQ(rec_word(r, C::audio_left), 0xAA00u | c.left);
        EXPECT_EQ(rec_word(r, C::audio_right), 0x5400u | c.right);
        EXPECT_EQ(byte_of(r, C::video_flags), c.video);
        EXPECT_EQ(byte_of(r, C::audio_flags), c.audio);
        EXPECT_EQ(byte_of(r, C::decoder), 0x55u);
        EXPECT_EQ(texts->deemphasis, c.deemphasis);
        EXPECT_EQ(texts->audio_mode, c.mode);
        EXPECT_EQ(texts->audio_bandwidth, c.bandwidth);
        EXPECT_EQ(texts->left, c.left_text);
        EXPECT_EQ(texts->right, c.right_text);
    }
    Record r = analog(1, 2, 3);
    const Bytes before(r);
    EXPECT_FALSE(apply_audio_preset(r, -1, '.'));
    EXPECT_FALSE(apply_audio_preset(r, 15, '.'));
    EXPECT_EQ(r, before);
    EXPECT_EQ(subcarrier_text(202, ','), "7,02");
}

Bytes transponder_of(unsigned khz, unsigned polarity, unsigned fec) {
    Bytes r(12, '\x5A'); // the bytes the page never writes keep this
    put_u24(r, T::frequency, khz);
    set_byte(r, T::polarity, polarity);
    set_byte(r, T::fec, fec);
    put_word(r, T::symbol_rate, 27500);
    return r;
}

TEST(TransponderValues, FrequencyAndSymbolRateWindows) {
    struct Case {
        const char* text;
        unsigned polarity;
        unsigned stored_khz; // 0: unchanged
        const char* row;     // nullptr: no row rewritten
    };
    const Case cases[] = {
        {"10750", 1, 10750000, "10750 H"}, {"10750", 0, 10750000, "10750 V"},
        {"12750", 2, 12750000, "12750 H"}, {"0", 0, 0, "0 V"},
        {"12751", 1, 11111111, nullptr},   {"99999999", 1, 11111111, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record r = transponder_of(11111111, c.polarity, 0);
        Bytes expected(r);
        put_u24(expected, T::frequency, c.row ? c.stored_khz : 11111111);
        const TransponderEntry entry = enter_transponder_frequency(r, c.text);
        EXPECT_EQ(r, expected);
        EXPECT_FALSE(entry.error);
        EXPECT_EQ(entry.row.has_value(), c.row != nullptr);
        if (c.row) {
            EXPECT_EQ(*entry.row, c.row);
        }
    }
    Record r = transponder_of(11111111, 0, 0);
    EXPECT_EQ(enter_transponder_frequency(r, "").error->en, "'' is not a valid integer value.");

    const Bytes before(r);
    EXPECT_EQ(enter_symbol_rate(r, "45000").text, std::string("45000"));
    EXPECT_EQ(rec_word(r, T::symbol_rate), 45000u);
    EXPECT_FALSE(enter_symbol_rate(r, "45001").text);
    EXPECT_EQ(rec_word(r, T::symbol_rate), 45000u);
    EXPECT_EQ(enter_symbol_rate(r, "0").text, std::string("0"));
    put_word(r, T::symbol_rate, 27500);
    EXPECT_EQ(r, before);
}

TEST(TransponderValues, PolarityAndFecClicks) {
    struct Case {
        unsigned polarity, fec;
        const char* control;
        Click click;
        unsigned polarity_after, fec_after;
        const char* text;
        const char* row; // nullptr: none
    };
    const Case cases[] = {
        {0, 0, "lbl_dpol", right, 1, 0, " hor.", "10714.4 H"},
        {1, 0, "lbl_dpol", left, 0, 0, " vert.", "10714.4 V"},
        {2, 0, "lbl_dpol", middle, 3, 0, " hor.", "10714.4 H"}, // bit 0 only
        {0, 5, "lbl_dfec", left, 0, 0, " 1/2", nullptr},
        {0, 0, "lbl_dfec", right, 0, 5, " auto", nullptr},
        {0, 7, "lbl_dfec", left, 0, 0, " 1/2", nullptr},
        {0, 7, "lbl_dfec", right, 0, 0, " 1/2", nullptr},
        {0, 6, "lbl_dfec", right, 0, 5, " auto", nullptr},
        {0, 255, "lbl_dfec", left, 0, 0, " 1/2", nullptr},
        {0, 3, "lbl_dfec", shift, 0, 4, " 7/8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + c.text);
        Record r = transponder_of(10714400, c.polarity, c.fec);
        Bytes expected(r);
        set_byte(expected, T::polarity, c.polarity_after);
        set_byte(expected, T::fec, c.fec_after);
        const TransponderClick result =
            click_transponder_field(*transponder_field_of(c.control), r, c.click, '.');
        EXPECT_EQ(r, expected);
        EXPECT_EQ(result.text, std::string(c.text));
        EXPECT_EQ(result.row.has_value(), c.row != nullptr);
        if (c.row) {
            EXPECT_EQ(*result.row, c.row);
        }
    }
    EXPECT_EQ(khz_as_mhz_text(10714400, ','), "10714,4");
    EXPECT_EQ(khz_as_mhz_text(11000050, '.'), "11000.05");
    EXPECT_EQ(khz_as_mhz_text(10000, '.'), "10");
    EXPECT_EQ(transponder_field_text(transponder_of(10714600, 0, 9), TransponderField::frequency),
              "10715");
}

Bytes channel() {
    Bytes r(40, '\x77');
    put_word(r, D::tp_index, 5);
    return r;
}

TEST(DigitalChannelValues, NumbersInEitherDisplay) {
    struct Case {
        const char* control;
        const char* text;
        bool hex;
        unsigned stored;
        const char* shown;
    };
    const Case cases[] = {
        {"txt_dvpid", "1ff", true, 0x01FF, "01FF"},   {"txt_dvpid", "1FF", true, 0x01FF, "01FF"},
        {"txt_dapid", "1g", true, 0, "0000"},         {"txt_dpcr", "", true, 0, "0000"},
        {"txt_dtext", "2ABCD", true, 0xABCD, "ABCD"}, {"txt_dsid", "70000", false, 4464, "4464"},
        {"txt_dsid", "65535", false, 65535, "65535"}, {"txt_dpcr", "512", false, 512, "512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        const DigitalField field = *digital_field_of(c.control);
        ASSERT_TRUE(is_number_field(field));
        Record r = channel();
        const EntryResult entry = enter_digital_number(field, r, c.text, c.hex);
        EXPECT_FALSE(entry.error);
        EXPECT_EQ(entry.text, std::string(c.shown));
        Bytes expected = channel();
        const std::size_t p = field == DigitalField::service_id     ? D::service_id
                              : field == DigitalField::pcr_pid      ? D::pcr_pid
                              : field == DigitalField::teletext_pid ? D::teletext_pid
                              : field == DigitalField::video_pid    ? D::video_pid
                                                                    : D::audio_pid;
        put_word(expected, p, c.stored);
        EXPECT_EQ(r, expected);
    }
    Record r = channel();
    EXPECT_EQ(enter_digital_number(DigitalField::video_pid, r, "1ff", false).error->en,
              "'1ff' is not a valid integer value.");
    EXPECT_EQ(r, channel());
}

TEST(DigitalChannelValues, NameFlagsAndTexts) {
    Record r = channel();
    EXPECT_EQ(enter_digital_name(r, "A name of twenty-five chr"), "A name of twenty-fiv");
    EXPECT_EQ(r.substr(D::name, D::name_size), "A name of twenty-fiv");
    EXPECT_EQ(digital_field_text(r, DigitalField::name, false), "A name of twenty-fiv");
    EXPECT_EQ(enter_digital_name(r, "ARD"), "ARD");
    EXPECT_EQ(r.substr(D::name, D::name_size), Bytes("ARD") + Bytes(17, '\0'));
    EXPECT_EQ(r.substr(0, D::name) + r.substr(D::name + D::name_size),
              channel().substr(0, D::name) + channel().substr(D::name + D::name_size));

    struct Case {
        const char* control;
        unsigned before, after;
        const char* text;
    };
    const Case cases[] = {
        {"lbl_dfav", 0, 1, " yes"},
        {"lbl_dfav", 0x77, 0, " no"},
        {"lbl_dlocked", 0, 1, " yes"},
        {"lbl_dlocked", 1, 0, " no"},
        {"lbl_dscrambled", 0, 1, "scrambled"},
        {"lbl_dscrambled", 2, 0, "FTA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + c.text);
        const DigitalField field = *digital_field_of(c.control);
        const std::size_t p = field == DigitalField::fav      ? D::fav
                              : field == DigitalField::locked ? D::locked
                                                              : D::scrambled;
        Record flagged = channel();
        set_byte(flagged, p, c.before);
        Bytes expected(flagged);
        set_byte(expected, p, c.after);
        EXPECT_EQ(toggle_digital_flag(field, flagged), std::string(c.text));
        EXPECT_EQ(flagged, expected);
    }
    EXPECT_EQ(digital_field_text(channel(), DigitalField::transponder, false), "6");
    EXPECT_EQ(digital_field_text(channel(), DigitalField::service_id, true), "7777");
}

TEST(DigitalChannelValues, TransponderChoiceSteps) {
    struct Case {
        unsigned from;
        int rows;
        Click click;
        int to;
        unsigned stored;
        const char* text;
    };
    const Case cases[] = {
        {5, 8, shift, 0, 0, "1"},
        {5, 8, right_shift, 7, 7, "8"},
        {5, 8, left, 6, 6, "7"},
        {7, 8, left, 0, 0, "1"},
        {0, 8, right, 7, 7, "8"},
        {5, 8, shift_ctrl, 6, 6, "7"},
        {2, 8, Click{MouseButton::right, true, true}, 1, 1, "2"},
        {300, 8, right, 299, 299, "300"}, // backward checks only the lower end
        {0, 0, right, -1, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Record r = channel();
        put_word(r, D::tp_index, c.from);
        Bytes expected(r);
        put_word(expected, D::tp_index, c.stored);
        const TransponderChoice choice = choose_transponder(r, c.rows, c.click);
        EXPECT_EQ(choice.from, static_cast<int>(c.from));
        EXPECT_EQ(choice.to, c.to);
        EXPECT_EQ(choice.text, c.text);
        EXPECT_EQ(r, expected);
    }
}

} // namespace
} // namespace sendolin
