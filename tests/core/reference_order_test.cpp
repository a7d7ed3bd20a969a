#include "image/codecs.h"
#include "image_builder.h"
#include "import/channel_insertion.h"
#include "import/reference_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace sendolin {
namespace {

TEST(ReferenceOrder, ListOrderCases) {
    // Channels are letters; a capital in the reference is a strong match, a
    // lower-case one a weak match (the name) of the same letter.
    struct Case {
        std::string label, list, reference;
        std::string expected;
        int placed;
    };
    const Case cases[] = {
        {"same order already", "ABC", "ABC", "ABC", 3},
        {"reversed", "ABC", "CBA", "CBA", 3},
        {"others keep their order behind", "AXBYC", "CAB", "CABXY", 3},
        {"nothing shared", "XYZ", "ABC", "XYZ", 0},
        {"empty reference", "AB", "", "AB", 0},
        {"empty list", "", "AB", "", 0},
        {"weak match placed too", "ABC", "cAb", "CAB", 3},
        {"strong match wins over a weak one for the same channel", "AB", "aA", "AB", 1},
        {"a later strong match takes the channel an earlier weak one wanted", "Aa", "a", "aA", 1},
        {"each reference channel once", "AAB", "BA", "BAA", 2},
        {"duplicates in both", "ABAB", "BBAA", "BBAA", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto same = [&](int i, int j) { return c.list[i] == c.reference[j]; };
        const auto similar = [&](int i, int j) {
            return std::tolower(c.list[i]) == c.reference[j];
        };
        const ListOrder order = order_after_reference(
            static_cast<int>(c.list.size()), static_cast<int>(c.reference.size()), same, similar);
        std::string got;
        for (int row : order.rows)
            got += c.list[row];
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(order.placed, c.placed);
    }
}

std::unique_ptr<Receiver> blank_receiver() {
    auto rx = std::make_unique<Receiver>();
    EditTables& t = rx->tables;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        t.a_satname[s] = "";
        t.a_satinfo[s] = Bytes(layout::sat_record_size, '\0');
        t.a_satinfo2[s] = Bytes(layout::sat_record_size, '\0');
        t.d_sat1[s] = Bytes(layout::d_sat1_size, '\0');
    }
    t.d_satdisp = t.a_satdisp = t.a_satdisp2 = Bytes(layout::order_size, '\xFF');
    return rx;
}

void add_satellite(EditTables& t, int slot, const std::string& name, unsigned longitude) {
    t.a_satname[slot] = name;
    set_byte(t.a_satinfo2[slot], a_satinfo2_field::longitude_low, longitude & 0xFF);
    set_byte(t.a_satinfo2[slot], a_satinfo2_field::diseqc, (longitude >> 8) << 4);
    t.d_satdisp[t.d_satdisp.find('\xFF')] = static_cast<char>(slot);
    t.a_satdisp[t.a_satdisp.find('\xFF')] = static_cast<char>(slot);
}

/// A channel: name, service id and the MHz and polarity of its own transponder.
struct Ch {
    std::string name;
    unsigned sid;
    unsigned mhz;
    unsigned pol = 1;
};

void set_list(EditTables& t, int slot, bool radio, const std::vector<Ch>& channels) {
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const Ch& c = channels[k];
        int tp = 0;
        while (tp < t.tp_count(slot) &&
               !(rec_u24(t.d_tp[slot][tp], transponder::frequency) == c.mhz * 1000 &&
                 byte_at(t.d_tp[slot][tp], transponder::polarity) == c.pol))
            ++tp;
        if (tp == t.tp_count(slot)) {
            t.d_tp[slot][tp] = testing::transponder_record(c.mhz * 1000, slot, c.pol);
            t.set_tp_count(slot, tp + 1);
        }
        Bytes r = testing::digital_record(c.name, static_cast<unsigned>(tp));
        put_word(r, digital_channel::service_id, c.sid);
        t.d_ch[slot][digital_element(static_cast<int>(k), radio)] = r;
    }
    if (radio)
        t.set_radio_count(slot, static_cast<int>(channels.size()));
    else
        t.set_tv_count(slot, static_cast<int>(channels.size()));
}

std::string names(const EditTables& t, int slot, bool radio) {
    std::string out;
    for (int k = 0; k < digital_list_length(t, slot, radio); ++k) {
        const Record& r = t.d_ch[slot][digital_element(k, radio)];
        out += r.substr(digital_channel::name,
                        r.find('\0', digital_channel::name) - digital_channel::name) +
               " ";
    }
    return out;
}

TEST(ReferenceOrder, DigitalChannelsMatchBySidFrequencyAndPolarisationElseByName) {
    auto rx = blank_receiver();
    auto ref = blank_receiver();
    add_satellite(rx->tables, 2, "Astra", 192);
    add_satellite(ref->tables, 5, "Astra 1KR", 192);
    set_list(rx->tables, 2, false,
             {{"ARD", 28106, 11836},
              {"ZDF", 28006, 11953},
              {"RTL", 12003, 12187},
              {"VOX", 12060, 12187},
              {"Local", 1, 10700},
              {"Renamed", 17500, 12544}});
    // ZDF 3 MHz off is the same transponder; RTL on the other polarisation is
    // not, nor is VOX by a different sid, but both have their names.
    set_list(ref->tables, 5, false,
             {{"SAT.1", 17500, 12545},
              {"VOX", 999, 12187},
              {"zdf", 28006, 11956},
              {"RTL", 12003, 12187, 0},
              {"ARD", 28106, 11836},
              {"Other", 5, 11000}});
    set_list(rx->tables, 2, true, {{"B", 2, 12000}, {"A", 1, 12000}});
    set_list(ref->tables, 5, true, {{"A", 1, 12000}});

    const ReorderResult result = order_like_reference(rx->tables, false, ref->tables, false);
    ASSERT_EQ(result.satellites.size(), 1u);
    EXPECT_EQ(result.satellites[0].slot, 2);
    EXPECT_EQ(result.satellites[0].reference_slot, 5);
    EXPECT_EQ(result.satellites[0].placed, 6);
    EXPECT_EQ(result.satellites[0].channels, 8);
    EXPECT_EQ(names(rx->tables, 2, false), "Renamed VOX ZDF RTL ARD Local ");
    EXPECT_EQ(names(rx->tables, 2, true), "A B ");
    EXPECT_EQ(result.summary(rx->tables).en,
              "Satellite 3 Astra: 6 of 8 channels placed in the order of reference satellite 6.\n");
}

TEST(ReferenceOrder, SatellitesMatchByPositionThenByName) {
    auto rx = blank_receiver();
    auto ref = blank_receiver();
    add_satellite(rx->tables, 0, "Astra", 192);
    add_satellite(rx->tables, 1, "Hot Bird", 130);
    add_satellite(rx->tables, 2, "Thor", 3590);
    add_satellite(rx->tables, 3, "Nowhere", 500);
    add_satellite(ref->tables, 10, "Astra 2", 192);
    add_satellite(ref->tables, 11, "Astra", 192);
    add_satellite(ref->tables, 12, "Hot Bird", 131); // moved a little: found by name
    add_satellite(ref->tables, 13, "Thor 5", 3590);
    const auto match = [&](int slot) {
        return reference_satellite(rx->tables, false, slot, ref->tables, false);
    };
    EXPECT_EQ(match(0), 11); // two at the position: the one of the same name
    EXPECT_EQ(match(1), 12);
    EXPECT_EQ(match(2), 13);
    EXPECT_EQ(match(3), -1);
    // Inactive reference satellites do not count.
    ref->tables.d_satdisp = ref->tables.a_satdisp = Bytes(layout::order_size, '\xFF');
    EXPECT_EQ(match(0), -1);
    EXPECT_EQ(order_like_reference(rx->tables, false, ref->tables, false).summary(rx->tables).en,
              "No satellite of the image is in the reference image.");
}

TEST(ReferenceOrder, AnalogListsByFrequencyElseName) {
    auto rx = blank_receiver();
    auto ref = blank_receiver();
    add_satellite(rx->tables, 4, "Astra", 192);
    add_satellite(ref->tables, 4, "Astra", 192);
    const auto set_analog = [](EditTables& t, int list,
                               const std::vector<std::pair<std::string, unsigned>>& chs) {
        for (std::size_t k = 0; k < chs.size(); ++k)
            t.a_ch[list][4][k] = testing::analog_record(chs[k].first, chs[k].second);
        t.a_chnumber[list][4] = static_cast<int>(chs.size());
    };
    set_analog(rx->tables, analog_tv, {{"RTL", 100}, {"SAT1", 200}, {"PRO7", 300}, {"Arte", 400}});
    set_analog(ref->tables, analog_tv, {{"x", 300}, {"Arte", 999}, {"y", 100}});
    const ReorderResult result = order_like_reference(rx->tables, false, ref->tables, false);
    ASSERT_EQ(result.satellites.size(), 1u);
    EXPECT_EQ(result.satellites[0].placed, 3);
    std::string got;
    for (int k = 0; k < 4; ++k)
        got += rec_text(rx->tables.a_ch[analog_tv][4][k], analog_channel::name) + " ";
    EXPECT_EQ(got, "PRO7 Arte RTL SAT1 ");
    // On a CI image the analog lists are not touched.
    auto ci = blank_receiver();
    add_satellite(ci->tables, 4, "Astra", 192);
    set_analog(ci->tables, analog_tv, {{"RTL", 100}, {"PRO7", 300}});
    order_like_reference(ci->tables, true, ref->tables, false);
    EXPECT_EQ(rec_text(ci->tables.a_ch[analog_tv][4][0], analog_channel::name), "RTL");
}

TEST(ReferenceOrder, RandomPairsLoseNoChannelAndFollowTheReference) {
    std::mt19937 random(77);
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE(run);
        auto rx = std::make_unique<Receiver>();
        auto ref = std::make_unique<Receiver>();
        testing::fill_random_tables(*rx, random);
        testing::fill_random_tables(*ref, random);
        // Let the reference share some satellites and channels with the image.
        for (int s = 0; s < layout::satellite_slots; s += 3) {
            ref->tables.a_satinfo2[s] = rx->tables.a_satinfo2[s];
            ref->tables.a_satname[s] = rx->tables.a_satname[s];
            ref->tables.d_tp[s] = rx->tables.d_tp[s];
            ref->tables.set_tp_count(s, rx->tables.tp_count(s));
            const int n = rx->tables.tv_count(s);
            // Shared channels on real transponders and with names, so that they can match.
            for (int k = 0; k < n; ++k) {
                Record& r = rx->tables.d_ch[s][k];
                if (rx->tables.tp_count(s) > 0)
                    put_word(r, digital_channel::tp_index,
                             static_cast<unsigned>(k % rx->tables.tp_count(s)));
                if (r[digital_channel::name] == '\0') r[digital_channel::name] = 'N';
            }
            std::vector<int> rows(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k)
                rows[static_cast<std::size_t>(k)] = k;
            std::shuffle(rows.begin(), rows.end(), random);
            rows.resize(rows.size() / 2);
            for (std::size_t k = 0; k < rows.size(); ++k)
                ref->tables.d_ch[s][k] = rx->tables.d_ch[s][static_cast<std::size_t>(rows[k])];
            ref->tables.set_tv_count(s, static_cast<int>(rows.size()));
        }
        const auto before = std::make_unique<Receiver>(*rx);
        const ReorderResult result =
            order_like_reference(rx->tables, rx->ci_flag, ref->tables, ref->ci_flag);
        for (int s = 0; s < layout::satellite_slots; ++s) {
            for (bool radio : {false, true}) {
                std::multiset<Bytes> a, b;
                for (int k = 0; k < digital_list_length(rx->tables, s, radio); ++k) {
                    a.insert(before->tables.d_ch[s][digital_element(k, radio)].str());
                    b.insert(rx->tables.d_ch[s][digital_element(k, radio)].str());
                }
                EXPECT_EQ(a, b) << "slot " << s;
            }
            for (int list : {analog_tv, analog_radio}) {
                std::multiset<Bytes> a, b;
                for (int k = 0; k < analog_list_length(rx->tables, s, list); ++k) {
                    a.insert(before->tables.a_ch[list][s][k].str());
                    b.insert(rx->tables.a_ch[list][s][k].str());
                }
                EXPECT_EQ(a, b) << "slot " << s;
            }
        }
        for (const SatelliteReorder& sat : result.satellites) {
            if (sat.slot != sat.reference_slot || sat.slot % 3 != 0 ||
                !in_order(rx->tables.d_satdisp, sat.slot) ||
                !in_order(ref->tables.d_satdisp, sat.slot))
                continue;
            // The shared channels lead the TV list in the reference's order.
            const int s = sat.slot;
            const int shared = ref->tables.tv_count(s);
            for (int k = 0; k < shared; ++k)
                EXPECT_EQ(rx->tables.d_ch[s][k], ref->tables.d_ch[s][k]) << "slot " << s;
        }
    }
}

} // namespace
} // namespace sendolin
