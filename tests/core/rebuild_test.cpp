#include "image/rebuild.h"

#include "image/decode.h"
#include "image_builder.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

using testing::bytes_of;
using testing::empty_receiver;

TEST(Rebuild, AnalogListsAreCompactedInSlotOrderWithAnIdentityIndex) {
    Receiver rx = empty_receiver(false);
    decode_image(rx);
    EditTables& t = rx.tables;
    t.a_chnumber[analog_tv][0] = 3;
    t.a_chnumber[analog_radio][0] = 2;
    t.a_chnumber[analog_tv][1] = 1;
    for (int k = 0; k < 3; ++k)
        t.a_ch[analog_tv][0][k] = testing::analog_record("t" + std::to_string(k), 4000);
    for (int k = 0; k < 2; ++k)
        t.a_ch[analog_radio][0][k] = testing::analog_record("r" + std::to_string(k), 4000);
    t.a_ch[analog_tv][1][0] = invalid_analog_record();
    set_byte(t.a_satinfo[1], a_satinfo_field::longitude_high, 0x3C);

    ASSERT_FALSE(rebuild(rx, 0));
    EXPECT_EQ(rec_word(t.a_satinfo[0], a_satinfo_field::tv_start), 0u);
    EXPECT_EQ(rec_word(t.a_satinfo[0], a_satinfo_field::radio_start), 3u);
    EXPECT_EQ(rec_word(t.a_satinfo[1], a_satinfo_field::tv_start), 5u);
    // The longitude's high nibble stays in byte 4: 0x30 | (5 + 1).
    EXPECT_EQ(rec_word(t.a_satinfo[1], a_satinfo_field::radio_start), 0x3006u);
    EXPECT_EQ(byte_at(t.a_satinfo[0], a_satinfo_field::tv_count), 3);
    EXPECT_EQ(byte_at(t.a_satinfo[0], a_satinfo_field::radio_count), 2);
    for (unsigned j = 0; j < 6; ++j)
        EXPECT_EQ(get_word(rx.image, layout::analog_index_table + 2 * j), j);
    for (unsigned j = 6; j < 704; ++j)
        ASSERT_EQ(get_word(rx.image, layout::analog_index_table + 2 * j), 0xFFFFu);
    EXPECT_EQ(get_field(rx.image, layout::a_satinfo_area + 16, 16), t.a_satinfo[1]);
    EXPECT_EQ(rec_text(get_field(rx.image, layout::analog_channel_area + 16 * 3, 16), 9), "r0");
    // The placeholder became a real record, so it no longer reads from an 0xFFFF entry.
    EXPECT_EQ(get_field(rx.image, layout::analog_channel_area + 16 * 5, 16),
              invalid_analog_record());
}

TEST(Rebuild, LongitudeNibbleExampleGivesBytes3012) {
    Receiver rx = empty_receiver(false);
    decode_image(rx);
    // next + tv = 0x12 for slot 1 with 0x10 records before it.
    rx.tables.a_chnumber[analog_tv][0] = 0x10;
    rx.tables.a_chnumber[analog_tv][1] = 2;
    set_byte(rx.tables.a_satinfo[1], a_satinfo_field::longitude_high, 0x3C);
    ASSERT_FALSE(rebuild(rx, 0));
    EXPECT_EQ(rx.tables.a_satinfo[1].substr(4, 2), bytes_of({0x30, 0x12}));
}

TEST(Rebuild, DigitalListsFollowTheDigitalOrderAndInactiveHeadersStay) {
    Receiver rx = empty_receiver(false);
    const Bytes stale_header = bytes_of({0, 9, 0, 8, 0, 7, 0, 6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    rx.image.replace(layout::d_sat1_area + 18 * 5, 18, stale_header);
    decode_image(rx);
    EditTables& t = rx.tables;
    t.d_satdisp = bytes_of({7, 2}) + Bytes(48, '\xFF');
    t.set_tv_count(7, 2);
    t.set_radio_count(7, 1);
    t.set_tv_count(2, 1);
    t.set_radio_count(2, 2);
    t.d_ch[7][0] = testing::digital_record("seven tv0", 0);
    t.d_ch[7][1] = testing::digital_record("seven tv1", 0);
    t.d_ch[7][600] = testing::digital_record("seven r0", 0);
    t.d_ch[2][0] = testing::digital_record("two tv0", 0);
    t.d_ch[2][600] = testing::digital_record("two r0", 0);
    t.d_ch[2][601] = testing::digital_record("two r1", 0);
    t.set_tv_count(5, 3); // slot 5 is not digital-active
    t.d_ch[5][0] = testing::digital_record("five", 0);

    ASSERT_FALSE(rebuild(rx, 0));
    auto tv_name = [&](int n) {
        return rec_text(get_field(rx.image, layout::tv_area + 40 * n, 40), 6).substr(0, 20);
    };
    auto radio_name = [&](int n) {
        return rec_text(get_field(rx.image, layout::radio_area_ad + 40 * n, 40), 6).substr(0, 20);
    };
    EXPECT_EQ(tv_name(0), "seven tv0");
    EXPECT_EQ(tv_name(1), "seven tv1");
    EXPECT_EQ(tv_name(2), "two tv0");
    EXPECT_EQ(tv_name(3), "");
    EXPECT_EQ(radio_name(0), "seven r0");
    EXPECT_EQ(radio_name(1), "two r0");
    EXPECT_EQ(radio_name(2), "two r1");
    EXPECT_EQ(byte_at(rx.image, layout::tv_area + 40 * 2 + digital_channel::sat_index), 2);
    EXPECT_EQ(byte_at(rx.image, layout::tv_area + digital_channel::sat_index), 7);
    EXPECT_EQ(get_field(rx.image, layout::d_sat1_area + 18 * 7, 4), bytes_of({0, 0, 0, 0}));
    EXPECT_EQ(get_field(rx.image, layout::d_sat1_area + 18 * 2, 4), bytes_of({0, 2, 0, 1}));
    EXPECT_EQ(get_field(rx.image, layout::d_sat1_area + 18 * 5, 18), stale_header);
    EXPECT_EQ(get_word(rx.image, layout::digital_tv_total), 3u);
    EXPECT_EQ(get_word(rx.image, layout::digital_radio_total), 3u);
    EXPECT_EQ(get_field(rx.image, layout::d_satdisp_ad, 3), bytes_of({7, 2, 0xFF}));
}

TEST(Rebuild, TranspondersAreGroupedBySlotAndTheRestIsFree) {
    Receiver rx = empty_receiver(false);
    decode_image(rx);
    EditTables& t = rx.tables;
    t.set_tp_count(9, 1);
    t.d_tp[9][0] = testing::transponder_record(12000000, 9);
    t.set_tp_count(3, 2);
    t.d_tp[3][0] = testing::transponder_record(11000000, 3);
    t.d_tp[3][1] = testing::transponder_record(11500000, 3);
    ASSERT_FALSE(rebuild(rx, 0));
    auto tp = [&](int n) { return get_field(rx.image, layout::transponder_area + 12 * n, 12); };
    EXPECT_EQ(tp(0), t.d_tp[3][0]);
    EXPECT_EQ(tp(1), t.d_tp[3][1]);
    EXPECT_EQ(tp(2), t.d_tp[9][0]);
    for (int n = 3; n < 999; ++n)
        ASSERT_EQ(tp(n), Bytes(9, '\0') + bytes_of({5, 0, 0xFF})) << n;
    EXPECT_EQ(get_field(rx.image, layout::transponder_area + 12 * 999, 0x3400 - 0x0500 - 12 * 999),
              Bytes(0x3400 - 0x0500 - 12 * 999, '\0'));
}

// A record of any width is saved as exactly its list's width: a short one
// padded with zeros, a wide one cut, even one wider than the table holds.
TEST(Rebuild, EveryRecordIsSavedAtItsListsWidth) {
    struct Case {
        const char* list;
        std::size_t width;
        std::size_t at;
    };
    const Case lists[] = {{"analog", layout::analog_channel_size, layout::analog_channel_area},
                          {"transponder", layout::transponder_size, layout::transponder_area},
                          {"digital", layout::digital_channel_size, layout::tv_area}};
    for (const Case& c : lists)
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, c.width - 1, c.width, c.width + 1,
                                 Record::capacity + 20}) {
            SCOPED_TRACE(std::string(c.list) + " record of " + std::to_string(size) + " bytes");
            Receiver rx = empty_receiver(false);
            decode_image(rx);
            EditTables& t = rx.tables;
            // Bytes 0x41, 0x42, ... so that a shifted or stale byte shows.
            Bytes record(size, '\0');
            for (std::size_t i = 0; i < size; ++i)
                record[i] = static_cast<char>(0x41 + i % 26);
            // Under what the save writes, bytes a stale area would leave.
            rx.image.replace(c.at, c.width, c.width, '\x5A');
            const std::string list = c.list;
            if (list == "analog") {
                t.a_chnumber[analog_tv][0] = 1;
                t.a_ch[analog_tv][0][0] = record;
            } else if (list == "transponder") {
                t.d_tp[0][0] = record;
                t.set_tp_count(0, 1);
            } else {
                t.d_ch[0][0] = record;
                t.set_tv_count(0, 1);
                t.d_satdisp = bytes_of({0}) + Bytes(49, '\xFF');
            }
            ASSERT_FALSE(rebuild(rx, 0));
            Bytes expected = record.substr(0, c.width);
            expected.resize(c.width, '\0');
            // The save writes a channel's satellite into it.
            if (list == "digital") expected[digital_channel::sat_index] = 0;
            EXPECT_EQ(get_field(rx.image, c.at, c.width), expected);
        }
}

TEST(Rebuild, EmptyImageSavesEmptyAreas) {
    for (bool ci : {false, true}) {
        SCOPED_TRACE(ci ? "CI" : "AD");
        Receiver rx = empty_receiver(ci);
        for (std::size_t i = layout::tv_area; i < layout::digital_area_end; i += 97)
            rx.image[i] = 'x';
        decode_image(rx);
        ASSERT_FALSE(rebuild(rx, 0));
        EXPECT_EQ(get_word(rx.image, layout::digital_tv_total), 0u);
        EXPECT_EQ(get_word(rx.image, layout::digital_radio_total), 0u);
        EXPECT_GE(rx.image.find_first_not_of('\0', layout::tv_area), layout::digital_area_end);
        if (!ci) {
            EXPECT_EQ(get_field(rx.image, layout::analog_index_table, 1408), Bytes(1408, '\xFF'));
        }
    }
}

TEST(Rebuild, ReceiverTypeOneSetsTheSatelliteCount) {
    Receiver rx = empty_receiver(true);
    set_byte(rx.image, layout::satellite_count, 7);
    decode_image(rx);
    ASSERT_FALSE(rebuild(rx, 0));
    EXPECT_EQ(byte_at(rx.image, layout::satellite_count), 7);
    ASSERT_FALSE(rebuild(rx, 1));
    EXPECT_EQ(byte_at(rx.image, layout::satellite_count), 50);
}

TEST(Rebuild, CiVariantWritesItsOrderAfterClearingTheNames) {
    Receiver rx = empty_receiver(true);
    rx.image.replace(layout::satname_area + 16 * 45, 16,
                     Bytes(16, 'N')); // overlaps the CI order area
    decode_image(rx);
    rx.tables.d_satdisp = bytes_of({4, 0}) + Bytes(48, '\xFF');
    rx.tables.a_satname[45] = "Short";
    ASSERT_FALSE(rebuild(rx, 0));
    EXPECT_EQ(get_field(rx.image, layout::d_satdisp_ci, 3), bytes_of({4, 0, 0xFF}));
    EXPECT_EQ(get_field(rx.image, layout::satname_area + 16 * 45, 16),
              Bytes("Short") + Bytes(11, '\0'));
}

TEST(Rebuild, RefusesOverCapacityWithoutTouchingTheImage) {
    struct Case {
        const char* name;
        bool ci;
        void (*fill)(EditTables&);
        const char* message;
    };
    const Case cases[] = {
        {"analog list over 255", false, [](EditTables& t) { t.a_chnumber[analog_radio][4] = 256; },
         "The image cannot hold 256 analog radio channels of satellite 5; at most 255 fit. Nothing "
         "was saved."},
        {"analog total over 700", false,
         [](EditTables& t) {
             for (int s = 0; s < 3; ++s)
                 t.a_chnumber[analog_tv][s] = 234;
         },
         "The image cannot hold 702 analog channels; at most 700 fit. Nothing was saved."},
        {"transponders over 998", true,
         [](EditTables& t) {
             for (int s = 0; s < 4; ++s)
                 t.set_tp_count(s, 250);
         },
         "The image cannot hold 1000 transponders; at most 998 fit. Nothing was saved."},
        {"AD TV area", false,
         [](EditTables& t) {
             t.d_satdisp = bytes_of({0, 1, 2}) + Bytes(47, '\xFF');
             for (int s = 0; s < 3; ++s)
                 t.set_tv_count(s, 501);
         },
         "The image cannot hold 1503 digital TV channels; at most 1502 fit. Nothing was saved."},
        {"CI radio area", true,
         [](EditTables& t) {
             t.d_satdisp = bytes_of({8, 9}) + Bytes(48, '\xFF');
             t.set_radio_count(8, 500);
             t.set_radio_count(9, 443);
         },
         "The image cannot hold 943 digital radio channels; at most 942 fit. Nothing was saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver rx = empty_receiver(c.ci);
        decode_image(rx);
        c.fill(rx.tables);
        const Bytes image_before = rx.image;
        const Bytes info_before = rx.tables.a_satinfo[0];
        const auto refusal = rebuild(rx, 1);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->en, c.message);
        EXPECT_FALSE(refusal->de.empty());
        EXPECT_EQ(rx.image, image_before);
        EXPECT_EQ(rx.tables.a_satinfo[0], info_before);
    }
}

TEST(Rebuild, FullAreasStillFit) {
    Receiver rx = empty_receiver(false);
    decode_image(rx);
    EditTables& t = rx.tables;
    t.d_satdisp = bytes_of({0, 1, 2}) + Bytes(47, '\xFF');
    t.set_tv_count(0, 600);
    t.set_tv_count(1, 600);
    t.set_tv_count(2, 302);
    t.set_radio_count(0, 600);
    t.set_radio_count(1, 600);
    t.set_radio_count(2, 242);
    for (int s = 0; s < 3; ++s)
        t.a_chnumber[analog_tv][s] = s < 2 ? 255 : 190;
    t.set_tp_count(0, 255);
    t.set_tp_count(1, 255);
    t.set_tp_count(2, 255);
    t.set_tp_count(3, 233);
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < t.tp_count(s); ++k) {
            t.d_tp[s][k] = testing::transponder_record(10000, s);
        }
    EXPECT_FALSE(rebuild(rx, 0));
    Receiver again;
    again.image = rx.image;
    decode_image(again);
    EXPECT_EQ(again.tables.tv_count(2), 302);
    EXPECT_EQ(again.tables.radio_count(2), 242);
    EXPECT_EQ(again.tables.tp_count(3), 233);
    EXPECT_EQ(again.tables.a_chnumber[analog_tv][2], 190);
}

/// Tables equal as far as a rebuild and decode must keep them.
void expect_same_tables(const Receiver& saved, const Receiver& loaded) {
    const EditTables& a = saved.tables;
    const EditTables& b = loaded.tables;
    for (int s = 0; s < 50; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        ASSERT_EQ(a.a_satname[s], b.a_satname[s]);
        ASSERT_EQ(a.a_satinfo2[s], b.a_satinfo2[s]);
        if (!saved.ci_flag) {
            ASSERT_EQ(a.a_satinfo[s], b.a_satinfo[s]);
            for (int list : {analog_tv, analog_radio}) {
                ASSERT_EQ(a.a_chnumber[list][s], b.a_chnumber[list][s]);
                for (int k = 0; k < a.a_chnumber[list][s]; ++k)
                    ASSERT_EQ(a.a_ch[list][s][k], b.a_ch[list][s][k]);
            }
        }
        ASSERT_EQ(a.tp_count(s), b.tp_count(s));
        for (int k = 0; k < a.tp_count(s); ++k)
            ASSERT_EQ(a.d_tp[s][k], b.d_tp[s][k]);
        if (in_order(a.d_satdisp, s)) {
            ASSERT_EQ(a.d_sat1[s], b.d_sat1[s]);
            for (int k = 0; k < a.tv_count(s); ++k)
                ASSERT_EQ(a.d_ch[s][k], b.d_ch[s][k]);
            for (int k = 0; k < a.radio_count(s); ++k)
                ASSERT_EQ(a.d_ch[s][600 + k], b.d_ch[s][600 + k]);
        }
    }
    ASSERT_EQ(a.d_satdisp, b.d_satdisp);
    if (!saved.ci_flag) {
        ASSERT_EQ(a.a_satdisp, b.a_satdisp);
    }
}

TEST(Rebuild, RandomTablesSurviveRebuildAndDecode) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 60; ++round) {
        const bool ci = round % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round));
        Receiver rx;
        rx.ci_flag = ci;
        for (char& c : rx.image)
            c = static_cast<char>(random());
        testing::fill_random_tables(rx, random);
        ASSERT_FALSE(rebuild(rx, round % 3 == 0 ? 1 : 0));

        Receiver loaded;
        loaded.ci_flag = ci;
        loaded.image = rx.image;
        // Only the stale headers of digital-inactive slots may claim too much.
        for (const DecodeCut& cut : decode_image(loaded).cuts)
            ASSERT_FALSE(in_order(rx.tables.d_satdisp, cut.slot));
        expect_same_tables(rx, loaded);

        // Saving again without edits gives identical bytes.
        const Bytes first = rx.image.substr(0, layout::image_size(ci));
        ASSERT_FALSE(rebuild(loaded, round % 3 == 0 ? 1 : 0));
        ASSERT_EQ(loaded.image.substr(0, layout::image_size(ci)), first);
    }
}

} // namespace
} // namespace sendolin
