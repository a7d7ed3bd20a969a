#include "model/selection_rules.h"

#include "image_builder.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

using testing::digital_record;
using testing::transponder_record;

EditTables satellite_with_channels() {
    EditTables t;
    for (int k = 0; k < 3; ++k)
        t.d_tp[4][k] = transponder_record(11000000 + 1000 * k, 4);
    t.set_tp_count(4, 3);
    const unsigned tv_tp[] = {2, 0, 2, 1};
    for (int k = 0; k < 4; ++k)
        t.d_ch[4][k] = digital_record("tv", tv_tp[k]);
    t.set_tv_count(4, 4);
    t.d_ch[4][capacity::radio_offset] = digital_record("radio", 2);
    t.d_ch[4][capacity::radio_offset + 1] = digital_record("radio", 7); // no such transponder
    t.set_radio_count(4, 2);
    // Records past the counts are not channels.
    t.d_ch[4][4] = digital_record("stale", 2);
    return t;
}

TEST(SelectionRules, ChannelsOfATransponderInBothLists) {
    const EditTables t = satellite_with_channels();
    EXPECT_EQ(rows_on_transponder(t, 4, 2, false), (std::vector<int>{0, 2}));
    EXPECT_EQ(rows_on_transponder(t, 4, 2, true), (std::vector<int>{0}));
    EXPECT_EQ(rows_on_transponder(t, 4, 1, false), (std::vector<int>{3}));
    EXPECT_TRUE(rows_on_transponder(t, 4, 0, true).empty());
    EXPECT_TRUE(rows_on_transponder(t, 5, 0, false).empty());
}

TEST(SelectionRules, TransponderRowOfAChannel) {
    const EditTables t = satellite_with_channels();
    EXPECT_EQ(transponder_row_of(t, 4, 3), 1);
    EXPECT_EQ(transponder_row_of(t, 4, capacity::radio_offset), 2);
    EXPECT_EQ(transponder_row_of(t, 4, capacity::radio_offset + 1), -1);
    EXPECT_EQ(transponder_row_of(t, 4, capacity::digital_channels), -1);
}

TEST(SelectionRules, SelectionMemoryKeepsTheOtherSwitchingBits) {
    EditTables t;
    Bytes& info = t.a_satinfo2[7];
    set_byte(info, a_satinfo2_field::switching, 0xF7);
    remember_digital_selection(t, 7, 300, true);
    EXPECT_EQ(rec_word(info, a_satinfo2_field::last_channel), 300u);
    EXPECT_EQ(rec_word(info, a_satinfo2_field::last_tv_channel), 0u);
    EXPECT_EQ(byte_at(info, a_satinfo2_field::switching), 0xFFu);
    remember_digital_selection(t, 7, 5, false);
    EXPECT_EQ(rec_word(info, a_satinfo2_field::last_channel), 5u);
    EXPECT_EQ(rec_word(info, a_satinfo2_field::last_tv_channel), 5u);
    EXPECT_EQ(byte_at(info, a_satinfo2_field::switching), 0xF7u);
}

} // namespace
} // namespace sendolin
