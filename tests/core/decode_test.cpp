#include "image/decode.h"

#include "image_builder.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

using testing::bytes_of;
using testing::empty_receiver;

std::size_t analog_info(int s) {
    return layout::a_satinfo_area + layout::sat_record_size * s;
}
std::size_t header(int s) {
    return layout::d_sat1_area + layout::d_sat1_size * s;
}

TEST(Decode, AnalogListsFollowTheIndexTableAndShowPlaceholders) {
    Receiver rx = empty_receiver(false);
    // Slot 2: TV list of 3 from index entry 10, radio list of 1 from entry 20.
    rx.image.replace(analog_info(2) + a_satinfo_field::tv_start, 2,
                     word_str(0xF00A)); // high bits ignored
    rx.image.replace(analog_info(2) + a_satinfo_field::radio_start, 2, word_str(0x3014));
    set_byte(rx.image, analog_info(2) + a_satinfo_field::tv_count, 3);
    set_byte(rx.image, analog_info(2) + a_satinfo_field::radio_count, 1);
    rx.image.replace(layout::analog_index_table + 2 * 10, 6,
                     bytes_of({0x00, 0x05, 0xFF, 0xFF, 0x00, 0x01}));
    rx.image.replace(layout::analog_index_table + 2 * 20, 2, word_str(7));
    for (unsigned r : {1u, 5u, 7u})
        rx.image.replace(layout::analog_channel_area + 16 * r, 16,
                         testing::analog_record("rec" + std::to_string(r), r));

    EXPECT_TRUE(decode_image(rx).clean());
    const EditTables& t = rx.tables;
    EXPECT_EQ(t.a_chnumber[analog_tv][2], 3);
    EXPECT_EQ(rec_text(t.a_ch[analog_tv][2][0], analog_channel::name), "rec5");
    EXPECT_EQ(t.a_ch[analog_tv][2][1], invalid_analog_record());
    EXPECT_EQ(t.a_ch[analog_tv][2][1], Bytes(8, ' ') + '\0' + "invalid");
    EXPECT_EQ(rec_text(t.a_ch[analog_tv][2][2], analog_channel::name), "rec1");
    EXPECT_EQ(rec_text(t.a_ch[analog_radio][2][0], analog_channel::name), "rec7");
}

TEST(Decode, TranspondersBelongToTheSlotInByte11InAreaOrder) {
    Receiver rx = empty_receiver(false);
    auto put = [&](int n, Bytes record) {
        rx.image.replace(layout::transponder_area + 12 * n, 12, record);
    };
    put(3, testing::transponder_record(11000, 4));
    put(10, testing::transponder_record(12000, 4));
    put(5, testing::transponder_record(13000, 49));
    put(6, testing::transponder_record(14000, 0x32)); // free slot
    put(997, testing::transponder_record(15000, 0));  // last slot read
    put(998, testing::transponder_record(16000, 0));  // beyond the slots read

    decode_image(rx);
    const EditTables& t = rx.tables;
    ASSERT_EQ(t.tp_count(4), 2);
    EXPECT_EQ(rec_u24(t.d_tp[4][0], transponder::frequency), 11000u);
    EXPECT_EQ(rec_u24(t.d_tp[4][1], transponder::frequency), 12000u);
    ASSERT_EQ(t.tp_count(49), 1);
    EXPECT_EQ(rec_u24(t.d_tp[49][0], transponder::frequency), 13000u);
    ASSERT_EQ(t.tp_count(0), 1);
    EXPECT_EQ(rec_u24(t.d_tp[0][0], transponder::frequency), 15000u);
    int total = 0;
    for (int s = 0; s < 50; ++s)
        total += t.tp_count(s);
    EXPECT_EQ(total, 4);
}

TEST(Decode, DigitalListsUseTheRadioBaseOfTheVariant) {
    for (bool ci : {false, true}) {
        SCOPED_TRACE(ci ? "CI" : "AD");
        Receiver rx = empty_receiver(ci);
        rx.image.replace(header(6), 8, bytes_of({0, 2, 0, 1, 0, 2, 0, 1}));
        for (int n = 0; n < 4; ++n)
            rx.image.replace(layout::tv_area + 40 * n, 40,
                             testing::digital_record("tv" + std::to_string(n), 0));
        rx.image.replace(layout::radio_area(ci) + 40, 40, testing::digital_record("radio1", 0));
        decode_image(rx);
        const EditTables& t = rx.tables;
        ASSERT_EQ(t.tv_count(6), 2);
        EXPECT_EQ(rec_text(t.d_ch[6][0], digital_channel::name), "tv2");
        EXPECT_EQ(rec_text(t.d_ch[6][1], digital_channel::name), "tv3");
        ASSERT_EQ(t.radio_count(6), 1);
        EXPECT_EQ(rec_text(t.d_ch[6][600], digital_channel::name), "radio1");
        EXPECT_EQ(t.d_satdisp, Bytes(50, '\xFF'));
    }
}

TEST(Decode, CiVariantMirrorsTheDigitalSatelliteRecordAndReadsNoAnalogLists) {
    Receiver rx = empty_receiver(true);
    rx.image.replace(layout::a_satinfo2_area + 16 * 3, 16, Bytes(16, '\x21'));
    set_byte(rx.image, analog_info(3) + a_satinfo_field::tv_count, 5); // lies beyond the CI file
    rx.image.replace(layout::d_satdisp_ci, 3, bytes_of({3, 1, 0xFF}));
    decode_image(rx);
    EXPECT_EQ(rx.tables.a_satinfo[3], Bytes(16, '\x21'));
    EXPECT_EQ(rx.tables.a_satinfo2[3], Bytes(16, '\x21'));
    EXPECT_EQ(rx.tables.d_satdisp.substr(0, 3), bytes_of({3, 1, 0xFF}));
}

TEST(Decode, FilteredAnalogOrderDropsMarkersAndInactiveSatellites) {
    Receiver rx = empty_receiver(false);
    rx.image.replace(layout::a_satdisp_area, 3, bytes_of({3, 0xFE, 7}));
    set_byte(rx.image, layout::a_satinfo2_area + 16 * 7 + a_satinfo2_field::switching, 0x40);
    decode_image(rx);
    EXPECT_EQ(rx.tables.a_satdisp.substr(0, 4), bytes_of({3, 0xFE, 7, 0xFF}));
    EXPECT_EQ(rx.tables.a_satdisp2, bytes_of({3}) + Bytes(49, '\xFF'));

    set_byte(rx.image, layout::a_satinfo2_area + 16 * 7 + a_satinfo2_field::switching, 0x41);
    set_byte(rx.image, analog_info(3) + a_satinfo_field::band_control, 0x40);
    decode_image(rx);
    EXPECT_EQ(rx.tables.a_satdisp2, bytes_of({7}) + Bytes(49, '\xFF'));
}

TEST(Decode, NamesAreCutAtTheFirstNulOrAfter16Bytes) {
    Receiver rx = empty_receiver(false);
    rx.image.replace(layout::satname_area, 16, "ABCDEFGHIJKLMNOP");
    rx.image.replace(layout::satname_area + 16, 5, Bytes("Astra\0", 5));
    decode_image(rx);
    EXPECT_EQ(rx.tables.a_satname[0], "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rx.tables.a_satname[1], "Astra");
}

TEST(Decode, ListsLongerThanTheTablesAreCutAndReported) {
    Receiver rx = empty_receiver(false);
    // Slot 1 claims 650 TV channels; slot 2 claims radio channels past the buffer.
    rx.image.replace(header(1) + d_sat1_field::tv_count, 2, word_str(650));
    rx.image.replace(header(2) + d_sat1_field::radio_start, 2, word_str(3150));
    rx.image.replace(header(2) + d_sat1_field::radio_count, 2, word_str(20));
    // Slot 3: 260 transponders, in runs that ten of slot 7 break; each
    // transponder's frequency is its place among its slot's.
    for (int n = 0, of_3 = 0, of_7 = 0; n < 270; ++n) {
        const bool seven = n % 27 == 26;
        Bytes tp = testing::transponder_record(10000 + (seven ? of_7++ : of_3++), seven ? 7 : 3);
        rx.image.replace(layout::transponder_area + 12 * n, 12, tp);
    }
    // Slot 4: analog TV list starting at index entry 700 with 10 entries.
    rx.image.replace(analog_info(4) + a_satinfo_field::tv_start, 2, word_str(700));
    set_byte(rx.image, analog_info(4) + a_satinfo_field::tv_count, 10);
    // Slot 5: an index entry naming a record past the buffer's end.
    set_byte(rx.image, analog_info(5) + a_satinfo_field::radio_count, 1);
    rx.image.replace(analog_info(5) + a_satinfo_field::radio_start, 2, word_str(0));
    rx.image.replace(layout::analog_index_table, 2, word_str(0xFFFE));

    const DecodeReport report = decode_image(rx);
    const EditTables& t = rx.tables;
    EXPECT_EQ(t.tv_count(1), 600);
    EXPECT_EQ(t.radio_count(2), 15);
    EXPECT_EQ(t.tp_count(3), 255);
    EXPECT_EQ(t.tp_count(7), 10);
    EXPECT_EQ(rec_u24(t.d_tp[3][254], transponder::frequency), 10254u);
    EXPECT_EQ(rec_u24(t.d_tp[7][9], transponder::frequency), 10009u);
    EXPECT_EQ(t.a_chnumber[analog_tv][4], 4);
    EXPECT_EQ(t.a_ch[analog_radio][5][0], invalid_analog_record());
    ASSERT_EQ(report.cuts.size(), 4u);
    EXPECT_EQ(report.analog_entries_past_buffer, 1);
    const Message m = report.describe();
    EXPECT_NE(
        m.en.find("Satellite 2: 650 digital TV channels in the image, 600 read, 50 left out."),
        std::string::npos)
        << m.en;
    EXPECT_NE(m.en.find("Satellite 4: 260 transponders in the image, 255 read, 5 left out."),
              std::string::npos)
        << m.en;
    EXPECT_NE(m.en.find("Satellite 5: 10 analog TV channels in the image, 4 read, 6 left out."),
              std::string::npos)
        << m.en;
    EXPECT_NE(
        m.de.find("Satellit 2: 650 digitale TV-Kanäle im Image, 600 gelesen, 50 ausgelassen."),
        std::string::npos)
        << m.de;
}

TEST(Decode, DecodingNeverWritesIntoTheImage) {
    std::mt19937 random(7);
    for (bool ci : {false, true}) {
        Receiver rx;
        rx.ci_flag = ci;
        for (char& c : rx.image)
            c = static_cast<char>(random());
        const Bytes before = rx.image;
        decode_image(rx);
        EXPECT_EQ(rx.image, before);
        for (int s = 0; s < 50; ++s) {
            ASSERT_LE(rx.tables.tv_count(s), 600);
            ASSERT_LE(rx.tables.radio_count(s), 600);
        }
    }
}

} // namespace
} // namespace sendolin
