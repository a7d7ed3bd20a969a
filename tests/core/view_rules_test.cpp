#include "model/view_rules.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sendolin {
namespace {

Bytes order_of(std::vector<int> slots) {
    Bytes order;
    for (int s : slots)
        order += static_cast<char>(s);
    order.resize(layout::order_size, '\xFF');
    return order;
}

std::vector<int> slots_of(const Bytes& order) {
    std::vector<int> slots;
    for (char c : order) {
        if (static_cast<unsigned char>(c) == 0xFF) break;
        slots.push_back(static_cast<unsigned char>(c));
    }
    return slots;
}

std::unique_ptr<Receiver> receiver(bool ci = false) {
    auto rx = std::make_unique<Receiver>();
    rx->ci_flag = ci;
    return rx;
}

TEST(ViewRows, SlotOfRowAndRowOfSlotAreInverse) {
    auto rx = receiver();
    EditTables& t = rx->tables;
    t.a_satdisp = order_of({5, 0xFE, 9, 2});
    t.a_satdisp2 = order_of({9, 5});
    t.d_satdisp = order_of({30, 49});
    const struct {
        SatView view;
        int receiver_type;
        std::vector<int> slots; // of rows 0, 1, ...
    } cases[] = {
        {SatView::analog, 0, {5, 9, 2}},
        {SatView::analog, 7, {9, 5}},
        {SatView::digital, 7, {30, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view) * 10 + c.receiver_type);
        const int rows = static_cast<int>(c.slots.size());
        for (int row = 0; row < rows; ++row) {
            const int slot = c.slots[static_cast<std::size_t>(row)];
            EXPECT_EQ(slot_of_row(*rx, c.view, c.receiver_type, row), slot);
            EXPECT_EQ(row_of_slot(*rx, c.view, c.receiver_type, slot), row);
        }
        EXPECT_EQ(slot_of_row(*rx, c.view, c.receiver_type, rows), -1);
        EXPECT_EQ(slot_of_row(*rx, c.view, c.receiver_type, -1), -1);
        EXPECT_EQ(row_of_slot(*rx, c.view, c.receiver_type, 0), -1); // listed in no order
        EXPECT_EQ(row_of_slot(*rx, c.view, c.receiver_type, 0xFE), -1);
    }
    // The view of all satellites: row r is slot r.
    EXPECT_EQ(slot_of_row(*rx, SatView::all, 0, 49), 49);
    EXPECT_EQ(slot_of_row(*rx, SatView::all, 0, 50), -1);
    EXPECT_EQ(row_of_slot(*rx, SatView::all, 0, 17), 17);
    EXPECT_EQ(row_of_slot(*rx, SatView::all, 0, 50), -1);
}

TEST(ViewCaption, LoadCaptionIsSpelledUnlikeTheViewCaption) {
    auto rx = receiver();
    set_byte(rx->image, layout::satellite_count, 12);
    EXPECT_EQ(load_caption(*rx), "12 Satellites");
    EXPECT_EQ(view_caption(*rx, SatView::all, 50, Language::german), "12 Sattelites");
}

TEST(ViewRows, RowsFollowTheViewOrder) {
    auto rx = receiver();
    EditTables& t = rx->tables;
    t.a_satdisp = order_of({5, 0xFE, 9, 2});
    t.a_satdisp2 = order_of({9});
    t.d_satdisp = order_of({});

    const std::vector<int> all = view_rows(*rx, SatView::all, 0);
    ASSERT_EQ(all.size(), 50u);
    for (int r = 0; r < 50; ++r)
        EXPECT_EQ(all[static_cast<std::size_t>(r)], r);
    // The empty marker is no satellite and gets no row.
    EXPECT_EQ(view_rows(*rx, SatView::analog, 0), (std::vector<int>{5, 9, 2}));
    EXPECT_EQ(view_rows(*rx, SatView::analog, 7), (std::vector<int>{9}));
    EXPECT_TRUE(view_rows(*rx, SatView::digital, 0).empty());

    // A full order has no 0xFF and still stops at 50 rows.
    Bytes full;
    for (int s = 49; s >= 0; --s)
        full += static_cast<char>(s);
    t.d_satdisp = full;
    const auto rows = view_rows(*rx, SatView::digital, 0);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front(), 49);
    EXPECT_EQ(rows.back(), 0);
}

TEST(ViewRows, CaptionsAndRowTexts) {
    auto rx = receiver();
    set_byte(rx->image, layout::satellite_count, 42);
    EXPECT_EQ(view_caption(*rx, SatView::all, 50, Language::english), "42 Sattelites");
    EXPECT_EQ(view_caption(*rx, SatView::all, 50, Language::german), "42 Sattelites");
    EXPECT_EQ(view_caption(*rx, SatView::analog, 0, Language::english), "0 analog Sats");
    EXPECT_EQ(view_caption(*rx, SatView::analog, 50, Language::german), "50 analoge Satelliten");
    EXPECT_EQ(view_caption(*rx, SatView::digital, 3, Language::english), "3 digital Sats");
    EXPECT_EQ(view_caption(*rx, SatView::digital, 3, Language::german), "3 digitale Satelliten");

    EXPECT_EQ(satellite_row_text(0, "Astra"), "1 Astra");
    EXPECT_EQ(satellite_row_text(49, Bytes("Hot\0xx", 6)), "50 Hot");
    EXPECT_EQ(satellite_row_text(2, "T\xFCrksat"), "3 Türksat");

    Bytes analog(16, '\0');
    put_field(analog, 9, "ZDFinfo"); // seven characters, no NUL
    EXPECT_EQ(analog_channel_row_text(0, analog), "1 ZDFinfo");
    Bytes digital(40, '\x01');
    put_field(digital, 6, Bytes(20, 'x')); // twenty characters, then the lock byte
    EXPECT_EQ(digital_channel_row_text(599, digital), "600 " + std::string(20, 'x'));

    Bytes tp(12, '\0');
    put_u24(tp, 5, 10714400);
    EXPECT_EQ(transponder_row_text(tp), "10714 V");
    put_u24(tp, 5, 10714600);
    set_byte(tp, 8, 2);
    EXPECT_EQ(transponder_row_text(tp), "10715 H");

    EXPECT_EQ(analog_tv_caption(3, Language::english), "TV ch: 3");
    EXPECT_EQ(analog_tv_caption(3, Language::german), "TV Kanäle: 3");
    EXPECT_EQ(analog_radio_caption(4, Language::english), "radio ch: 4");
    EXPECT_EQ(analog_radio_caption(4, Language::english, true), "Radio ch: 4");
    EXPECT_EQ(analog_radio_caption(4, Language::german), "Radio Kanäle: 4");
    EXPECT_EQ(digital_tv_caption(0, Language::english), "0 TV channels");
    EXPECT_EQ(digital_radio_caption(0, Language::german), "0 Radio Kanäle");

    const ChannelRowParts parts = split_channel_row("12 Das Erste HD");
    EXPECT_TRUE(parts.has_number);
    EXPECT_EQ(parts.number, "12");
    EXPECT_EQ(parts.name, "Das Erste HD");
    EXPECT_FALSE(split_channel_row("nameonly").has_number);
    EXPECT_EQ(split_channel_row("nameonly").name, "nameonly");
}

TEST(ReorderByDrop, DraggedSatelliteLandsBeforeTheTarget) {
    struct Case {
        int s, t;
        std::vector<int> order;
        int row;
    };
    const Case cases[] = {
        {1, 3, {2, 1, 3, 4}, 2},
        {4, 2, {1, 4, 2, 3}, 2},
        {3, 1, {3, 1, 2, 4}, 1},
        {2, 4, {1, 3, 2, 4}, 3},
        {2, 2, {1, 2, 3, 4}, 2},
        // Below the last row: to the end.
        {1, 0, {2, 3, 4, 1}, 4},
        {2, 5, {1, 3, 4, 2}, 4},
        {4, 0, {1, 2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + " onto " + std::to_string(c.t));
        for (SatView view : {SatView::analog, SatView::digital}) {
            EditTables t;
            Bytes& order = view == SatView::analog ? t.a_satdisp : t.d_satdisp;
            order = order_of({1, 2, 3, 4});
            EXPECT_EQ(reorder_by_drop(t, view, 0, c.s, c.t), c.row);
            EXPECT_EQ(slots_of(order), c.order);
            EXPECT_EQ(order.size(), layout::order_size);
        }
    }
}

TEST(ReorderByDrop, RefusedMovesChangeNothing) {
    EditTables t;
    t.d_satdisp = order_of({1, 2, 3});
    const Bytes before = t.d_satdisp;
    EXPECT_EQ(reorder_by_drop(t, SatView::digital, 0, 0, 2), 0);
    EXPECT_EQ(reorder_by_drop(t, SatView::digital, 0, 4, 1), 0);
    EXPECT_EQ(reorder_by_drop(t, SatView::all, 0, 1, 3), 0);
    EXPECT_EQ(t.d_satdisp, before);
}

TEST(ReorderByDrop, EmptyMarkersStayOutOfTheRows) {
    EditTables t;
    t.a_satdisp = order_of({1, 0xFE, 2, 3});
    // Rows are 1, 2, 3; drag row 3 (slot 3) onto row 2 (slot 2).
    EXPECT_EQ(reorder_by_drop(t, SatView::analog, 0, 3, 2), 2);
    EXPECT_EQ(slots_of(t.a_satdisp), (std::vector<int>{1, 0xFE, 3, 2}));
    // Row 1 onto row 3 passes the marker.
    EXPECT_EQ(reorder_by_drop(t, SatView::analog, 0, 1, 3), 2);
    EXPECT_EQ(slots_of(t.a_satdisp), (std::vector<int>{0xFE, 3, 1, 2}));
}

TEST(ReorderByDrop, FilteredOrderIsCarriedIntoTheStoredOrder) {
    EditTables t;
    t.a_satdisp = order_of({3, 9, 7, 5});
    set_byte(t.a_satinfo2[9], a_satinfo2_field::switching, inactive_marker);
    t.a_satdisp2 = derive_a_satdisp2(t);
    ASSERT_EQ(slots_of(t.a_satdisp2), (std::vector<int>{3, 7, 5}));

    EXPECT_EQ(reorder_by_drop(t, SatView::analog, 7, 3, 1), 1);
    EXPECT_EQ(slots_of(t.a_satdisp2), (std::vector<int>{5, 3, 7}));
    // The inactive slot keeps its place; the others take the new order.
    EXPECT_EQ(slots_of(t.a_satdisp), (std::vector<int>{5, 9, 3, 7}));
    EXPECT_EQ(derive_a_satdisp2(t), t.a_satdisp2);
}

TEST(Activation, DelRemovesAndCloses) {
    EditTables t;
    t.d_satdisp = order_of({4, 8, 4, 6});
    del_digital(t, 4);
    EXPECT_EQ(slots_of(t.d_satdisp), (std::vector<int>{8, 6}));
    EXPECT_EQ(t.d_satdisp.size(), layout::order_size);
    del_digital(t, 30); // not in the order
    EXPECT_EQ(slots_of(t.d_satdisp), (std::vector<int>{8, 6}));

    t.a_satdisp = order_of({1, 2});
    t.a_satdisp2 = order_of({2});
    del_analog(t, 2);
    EXPECT_EQ(slots_of(t.a_satdisp), (std::vector<int>{1}));
    EXPECT_EQ(slots_of(t.a_satdisp2), (std::vector<int>{}));

    // Row to select after removing a row.
    const std::tuple<int, int, int> cases[] = {{0, 2, 0}, {2, 2, 1}, {1, 2, 1}, {0, 0, -1}};
    for (auto [removed, left, row] : cases)
        EXPECT_EQ(row_after_removal(removed, left), row);
}

TEST(Activation, AddAppendsOnceAndMarksAnalogActive) {
    EditTables t;
    t.a_satdisp = order_of({1, 7});
    t.a_satdisp2 = order_of({1});
    set_byte(t.a_satinfo[7], a_satinfo_field::band_control, inactive_marker);
    add_analog(t, 7);
    EXPECT_EQ(slots_of(t.a_satdisp), (std::vector<int>{1, 7}));
    EXPECT_EQ(slots_of(t.a_satdisp2), (std::vector<int>{1, 7}));
    EXPECT_EQ(byte_at(t.a_satinfo[7], a_satinfo_field::band_control), active_marker);
    EXPECT_EQ(byte_at(t.a_satinfo2[7], a_satinfo2_field::switching), active_marker);
    EXPECT_EQ(derive_a_satdisp2(t), t.a_satdisp2);

    add_digital(t, 3);
    add_digital(t, 3);
    EXPECT_EQ(slots_of(t.d_satdisp), (std::vector<int>{3}));

    // A full order has no free entry; it stays as it was.
    Bytes full;
    for (int s = 0; s < 50; ++s)
        full += static_cast<char>(s == 20 ? 0xFE : s);
    t.d_satdisp = full;
    add_digital(t, 20);
    EXPECT_EQ(t.d_satdisp, full);
}

TEST(Activation, MenuPerViewAndVariant) {
    struct Case {
        SatView view;
        bool ci, in_analog, in_digital;
        ActivationMenu menu; // add_analog, del_analog, add_digital, del_digital, delete_all
    };
    const Case cases[] = {
        {SatView::all, false, false, false, {true, false, true, false, false}},
        {SatView::all, false, true, true, {false, true, false, true, false}},
        {SatView::all, true, false, false, {false, false, true, false, false}},
        {SatView::all, true, true, true, {false, false, false, true, false}},
        {SatView::analog, false, true, false, {false, true, false, false, true}},
        {SatView::analog, true, true, false, {false, false, false, false, true}},
        {SatView::digital, false, true, true, {false, false, false, true, true}},
        {SatView::digital, true, false, true, {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.view)) + (c.ci ? " CI" : " AD") +
                     (c.in_analog ? " a" : "") + (c.in_digital ? " d" : ""));
        auto rx = receiver(c.ci);
        rx->tables.a_satdisp = order_of(c.in_analog ? std::vector<int>{6} : std::vector<int>{});
        rx->tables.d_satdisp = order_of(c.in_digital ? std::vector<int>{6} : std::vector<int>{});
        const ActivationMenu m = activation_menu(*rx, c.view, 6);
        EXPECT_EQ(m.add_analog, c.menu.add_analog);
        EXPECT_EQ(m.del_analog, c.menu.del_analog);
        EXPECT_EQ(m.add_digital, c.menu.add_digital);
        EXPECT_EQ(m.del_digital, c.menu.del_digital);
        EXPECT_EQ(m.delete_all_channels, c.menu.delete_all_channels);
    }
    EXPECT_STREQ(activation_captions(Language::german).del_digital, "digital deaktivieren");
    EXPECT_STREQ(activation_captions(Language::german).delete_all_channels, "delete all channels");
}

} // namespace
} // namespace sendolin
