#include "model/list_colours.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace sendolin {
namespace {

// Distinct values, so that a wrong pick cannot pass by coincidence.
Colours distinct_colours() {
    Colours c;
    c.col_scr = 0x000001;
    c.col_ana = 0x000002;
    c.col_dig = 0x000003;
    c.col_bot = 0x000004;
    c.col_horlow = 0x000005;
    c.col_horhigh = 0x000006;
    c.col_vertlow = 0x000007;
    c.col_verthigh = 0x000008;
    c.col_chor = 0x000009;
    c.col_cvert = 0x00000A;
    return c;
}

TEST(BandColour, LimitsBelongToTheBandAbove) {
    const Colours c = distinct_colours();
    struct Case {
        bool horizontal;
        unsigned khz;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {true, 11700000, c.col_horhigh},
        {true, 11699999, c.col_horlow},
        {true, 6000000, c.col_horlow},
        {true, 5999999, c.col_chor},
        {true, 0, c.col_chor},
        {true, 0xFFFFFF, c.col_horhigh},
        {false, 11700000, c.col_verthigh},
        {false, 11699999, c.col_vertlow},
        {false, 6000000, c.col_vertlow},
        {false, 5999999, c.col_cvert},
    };
    for (const Case& k : cases)
        EXPECT_EQ(band_colour(k.horizontal, k.khz, c), k.colour) << k.horizontal << " " << k.khz;
}

Bytes order_of(std::initializer_list<int> slots) {
    Bytes order;
    for (int s : slots)
        order += static_cast<char>(s);
    order.resize(layout::order_size, '\xFF');
    return order;
}

TEST(SatelliteRowColour, ActivityDecidesTheBackground) {
    const Colours c = distinct_colours();
    auto rx = std::make_unique<Receiver>();
    EditTables& t = rx->tables;
    t.a_satdisp = order_of({1, 2});
    t.a_satdisp2 = order_of({1, 5});
    t.d_satdisp = order_of({2, 3, 5});

    EXPECT_EQ(satellite_row_colour(*rx, 1, 0, c), c.col_ana);
    EXPECT_EQ(satellite_row_colour(*rx, 2, 0, c), c.col_bot);
    EXPECT_EQ(satellite_row_colour(*rx, 3, 0, c), c.col_dig);
    EXPECT_EQ(satellite_row_colour(*rx, 4, 0, c), std::nullopt);
    EXPECT_EQ(satellite_row_colour(*rx, 5, 0, c), c.col_dig);
    // Receiver type 7 uses the filtered analog order.
    EXPECT_EQ(satellite_row_colour(*rx, 2, 7, c), c.col_dig);
    EXPECT_EQ(satellite_row_colour(*rx, 5, 7, c), c.col_bot);
    EXPECT_EQ(satellite_row_colour(*rx, 50, 0, c), std::nullopt);
}

TEST(SatelliteRowColour, CiImageNeverUsesAnalogColours) {
    const Colours c = distinct_colours();
    auto rx = std::make_unique<Receiver>();
    rx->ci_flag = true;
    EditTables& t = rx->tables;
    // Analog orders that a CI image carries anyway, and a digital order with
    // an entry that is no slot (55) in front of slot 4.
    t.a_satdisp = order_of({0, 1, 2});
    t.a_satdisp2 = order_of({1, 3});
    t.d_satdisp = order_of({2, 3, 55, 4});
    const struct {
        int slot;
        std::optional<std::uint32_t> colour;
    } cases[] = {
        {0, std::nullopt}, {1, std::nullopt}, {2, c.col_dig},     {3, c.col_dig},
        {4, c.col_dig},    {5, std::nullopt}, {49, std::nullopt},
    };
    for (int type : {0, 3, 7})
        for (const auto& k : cases)
            EXPECT_EQ(satellite_row_colour(*rx, k.slot, type, c), k.colour)
                << "slot " << k.slot << ", receiver type " << type;
}

struct DigitalRows : ::testing::Test {
    Colours c = distinct_colours();
    EditTables t;
    static constexpr int slot = 8;

    void SetUp() override {
        Bytes high(12, '\0');
        put_u24(high, transponder::frequency, 11700000);
        set_byte(high, transponder::polarity, 1);
        Bytes low(12, '\0');
        put_u24(low, transponder::frequency, 5999999);
        t.d_tp[slot][0] = high;
        t.d_tp[slot][1] = low;
        t.d_tp[slot][2] = Bytes(); // counted but never filled
        t.set_tp_count(slot, 3);
    }

    Bytes channel(unsigned tp_index, bool scrambled) {
        Bytes record(40, '\0');
        put_word(record, digital_channel::tp_index, tp_index);
        set_byte(record, digital_channel::scrambled, scrambled ? 1 : 0);
        return record;
    }
};

TEST_F(DigitalRows, CellFromTransponderAndNameFromScrambled) {
    t.d_ch[slot][0] = channel(0, true);
    t.d_ch[slot][600 + 3] = channel(1, false); // radio channel 3
    const ChannelRowColours tv = digital_row_colours(t, slot, 0, c);
    EXPECT_TRUE(tv.draw);
    EXPECT_EQ(tv.cell, c.col_horhigh);
    EXPECT_EQ(tv.name, c.col_scr);
    const ChannelRowColours radio = digital_row_colours(t, slot, 603, c);
    EXPECT_TRUE(radio.draw);
    EXPECT_EQ(radio.cell, c.col_cvert);
    EXPECT_EQ(radio.name, std::nullopt);
}

TEST_F(DigitalRows, NothingDrawnWithoutAUsableTransponder) {
    struct Case {
        const char* what;
        Bytes record;
    };
    const Case cases[] = {
        {"tp_index equals tp_count", channel(3, false)},
        {"tp_index far out", channel(0xFFFF, false)},
        {"transponder never filled", channel(2, false)},
        {"record shorter than 40 bytes", channel(0, false).substr(0, 39)},
        {"no record", Bytes()},
    };
    for (const Case& k : cases) {
        t.d_ch[slot][5] = k.record;
        EXPECT_FALSE(digital_row_colours(t, slot, 5, c).draw) << k.what;
    }
    EXPECT_FALSE(digital_row_colours(t, slot, 1200, c).draw);
    EXPECT_FALSE(digital_row_colours(t, 50, 0, c).draw);
}

TEST(AnalogRows, BandFromFrequencyAndPolarityBit) {
    const Colours c = distinct_colours();
    struct Case {
        unsigned quarters;
        unsigned video_flags;
        std::uint32_t cell;
    };
    const Case cases[] = {
        {4000, 0x00, c.col_cvert},    // 1000 MHz vertical
        {24000, 0x40, c.col_horlow},  // 6000 MHz horizontal
        {46800, 0x40, c.col_horhigh}, // 11700 MHz
        {46799, 0xBF, c.col_vertlow}, // every bit but the polarity
    };
    for (const Case& k : cases) {
        Bytes record(16, '\0');
        put_word(record, analog_channel::frequency, k.quarters);
        set_byte(record, analog_channel::video_flags, k.video_flags);
        const ChannelRowColours row = analog_row_colours(record, c);
        EXPECT_TRUE(row.draw);
        EXPECT_EQ(row.cell, k.cell) << k.quarters;
        EXPECT_EQ(row.name, std::nullopt);
    }
    EXPECT_FALSE(analog_row_colours(Bytes(7, '\0'), c).draw);
    EXPECT_TRUE(analog_row_colours(Bytes(8, '\0'), c).draw);
}

} // namespace
} // namespace sendolin
