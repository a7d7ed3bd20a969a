// Random sequences of list edits on random satellites, each step checked
// against the lists of the satellite kept as plain vectors, and the result
// saved and loaded again.

#include "editing/list_operations.h"

#include "image/decode.h"
#include "image/rebuild.h"
#include "image_builder.h"
#include "list_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sendolin {
namespace {

using namespace sendolin::testing;

constexpr int slots_used = 5;
constexpr int steps = 400;

/// One satellite's lists as the user sees them.
struct Lists {
    std::vector<Bytes> analog[2];
    std::vector<Bytes> digital[2]; // TV, radio
    std::vector<Bytes> tps;

    bool operator==(const Lists&) const = default;
};

Lists lists_of(const EditTables& t, int s) {
    Lists l;
    for (int list : {analog_tv, analog_radio})
        l.analog[list] = analog_list(t, s, list);
    for (bool radio : {false, true})
        l.digital[radio] = digital_list(t, s, radio);
    l.tps = transponder_list(t, s);
    return l;
}

bool same_transponder(std::string_view a, std::string_view b) {
    return a.compare(0, 10, b, 0, 10) == 0;
}

struct World {
    Receiver rx;
    AnalogClipboard analog_clipboard;
    DigitalClipboard digital_clipboard;
};

class Walk {
  public:
    explicit Walk(unsigned seed) : random_(seed), seed_(seed) {}

    std::unique_ptr<World> make_world();
    /// One random edit, checked against the expected lists.
    void step(World& w, int step);
    int refusals() const { return refusals_; }

  private:
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    Bytes random_bytes(std::size_t n) {
        Bytes b(n, '\0');
        for (char& c : b)
            c = static_cast<char>(random_());
        return b;
    }
    std::vector<int> random_rows(const EditTables& t, int slot, bool radio);

    std::mt19937 random_;
    unsigned seed_;
    int refusals_ = 0;
};

std::unique_ptr<World> Walk::make_world() {
    auto w = std::make_unique<World>();
    w->rx = empty_receiver(false);
    decode_image(w->rx);
    EditTables& t = w->rx.tables;
    t.a_satdisp = Bytes(layout::order_size, '\xFF');
    for (int s = 0; s < slots_used; ++s)
        t.a_satdisp[s] = static_cast<char>(s);
    t.d_satdisp = t.a_satdisp;

    // Some seeds start one satellite at the edge of a limit; the analog one
    // cannot be saved (the image counts an analog list in one byte).
    const int variant = static_cast<int>(seed_ % 3);
    std::vector<Bytes> seen_transponders;
    for (int s = 0; s < slots_used; ++s) {
        const bool full_digital = variant == 1 && s == 1;
        const int tps = full_digital ? 252 : (s == 3 ? 0 : 1 + below(30));
        for (int k = 0; k < tps; ++k) {
            // Transponders shared with other satellites let pastes link.
            Bytes tp = !seen_transponders.empty() && chance(30)
                           ? seen_transponders[below(static_cast<int>(seen_transponders.size()))]
                           : random_bytes(layout::transponder_size);
            set_byte(tp, transponder::sat_index, static_cast<unsigned>(s));
            t.d_tp[s][k] = tp;
            seen_transponders.push_back(tp);
        }
        t.set_tp_count(s, tps);
        for (bool radio : {false, true}) {
            const int n = tps == 0 ? 0 : (full_digital && !radio ? 596 : below(40));
            for (int k = 0; k < n; ++k) {
                Bytes r = random_bytes(layout::digital_channel_size);
                put_word(r, digital_channel::tp_index, below(tps));
                // Few PID values, so that "find duplicates" finds some.
                put_word(r, digital_channel::video_pid, below(3));
                put_word(r, digital_channel::audio_pid, below(2));
                set_byte(r, digital_channel::scrambled, chance(30) ? 1 + below(255) : 0);
                t.d_ch[s][(radio ? capacity::radio_offset : 0) + k] = r;
            }
            if (radio)
                t.set_radio_count(s, n);
            else
                t.set_tv_count(s, n);
        }
        for (int list : {analog_tv, analog_radio}) {
            const int n = variant == 2 && s == 2 && list == analog_tv ? 598 : below(12);
            for (int k = 0; k < n; ++k)
                t.a_ch[list][s][k] = random_bytes(layout::analog_channel_size);
            t.a_chnumber[list][s] = n;
        }
    }
    return w;
}

std::vector<int> Walk::random_rows(const EditTables& t, int slot, bool radio) {
    const int n = digital_list_length(t, slot, radio);
    const int pick = below(100);
    if (pick < 5) return {};
    if (pick < 15) return scrambled_rows(t, slot, radio);
    if (pick < 18) {
        std::vector<int> all(n);
        for (int k = 0; k < n; ++k)
            all[k] = k;
        return all;
    }
    std::vector<int> rows;
    for (int i = 1 + below(4); i > 0 && n > 0; --i)
        rows.push_back(below(n));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

/// The 1-based drop position of a drag, as the window's drop rule places it.
int drop_position(bool same_list, int from_row, int drop_row, int target_length) {
    const int s = from_row + 1;
    int t = drop_row < 0 ? 0 : drop_row + 1;
    if (same_list && s < t) --t;
    if (t == 0) t = same_list ? target_length : target_length + 1;
    if (target_length == 0) t = 1;
    return t;
}

void check_invariants(const EditTables& t) {
    for (int s = 0; s < layout::satellite_slots; ++s) {
        for (int list : {analog_tv, analog_radio}) {
            ASSERT_GE(t.a_chnumber[list][s], 0);
            ASSERT_LE(t.a_chnumber[list][s], edit_limit::channels);
        }
        ASSERT_LE(t.tv_count(s), edit_limit::channels);
        ASSERT_LE(t.radio_count(s), edit_limit::channels);
        ASSERT_LE(t.tp_count(s), edit_limit::transponders);
        for (bool radio : {false, true})
            for (const Bytes& r : digital_list(t, s, radio))
                ASSERT_LT(tp_index_of(r), static_cast<unsigned>(t.tp_count(s))) << "slot " << s;
    }
}

void Walk::step(World& w, int step) {
    EditTables& t = w.rx.tables;
    const int slot =
        below(slots_used + 2) % slots_used == 0 ? 1 : below(slots_used); // slot 1 more often
    const EditTables before = t;
    const AnalogClipboard analog_clipboard_before = w.analog_clipboard;
    const DigitalClipboard digital_clipboard_before = w.digital_clipboard;
    Lists expected = lists_of(t, slot);
    std::optional<Message> refusal;
    bool refusal_expected = false;
    AnalogClipboard expected_analog_clipboard = w.analog_clipboard;
    DigitalClipboard expected_digital_clipboard = w.digital_clipboard;
    std::string what;

    const int op = below(100);
    SCOPED_TRACE(::testing::Message()
                 << "step " << step << ", operation " << op << " on slot " << slot);
    const int list = below(2);
    const bool radio = chance(50);
    auto& analog = expected.analog[list];
    auto& digital = expected.digital[radio];
    const int an = static_cast<int>(analog.size());
    const int dn = static_cast<int>(digital.size());

    if (op < 6 && an > 0) {
        const int row = below(an);
        what = "analog copy";
        analog_copy(t, w.analog_clipboard, slot, list, row);
        expected_analog_clipboard = {analog[row], true};
    } else if (op < 14 && an > 0) {
        const int row = below(an);
        what = "analog cut";
        const AnalogEdit e = analog_cut(t, w.analog_clipboard, slot, list, row);
        expected_analog_clipboard = {analog[row], true};
        analog.erase(analog.begin() + row);
        EXPECT_EQ(e.row, analog.empty() ? -1 : std::min(row, an - 2));
        EXPECT_EQ(e.list, list);
    } else if (op < 20 && w.analog_clipboard.filled) {
        const int selected = below(an + 1) - 1;
        what = "analog paste";
        const AnalogEdit e = analog_paste(t, w.analog_clipboard, slot, list, selected);
        refusal = e.refusal;
        refusal_expected = an == edit_limit::channels;
        if (!refusal_expected) {
            analog.insert(analog.begin() + std::max(selected, 0), w.analog_clipboard.record);
            EXPECT_EQ(e.row, std::max(selected, 0));
        }
    } else if (op < 24 && an > 0) {
        const int row = below(an);
        what = "analog duplicate";
        const AnalogEdit e = analog_duplicate(t, slot, list, row);
        refusal = e.refusal;
        refusal_expected = an == edit_limit::channels;
        if (!refusal_expected) {
            analog.insert(analog.begin() + row + 1, analog[row]);
            EXPECT_EQ(e.row, row);
        }
    } else if (op < 32 && an > 0) {
        const int to = below(2);
        auto& target = expected.analog[to];
        const int from_row = below(an);
        const int tn = static_cast<int>(target.size());
        const int drop_row = below(tn + 1) - 1;
        what = "analog move";
        const AnalogEdit e = analog_move(t, slot, list, from_row, to, drop_row);
        refusal = e.refusal;
        refusal_expected = to != list && tn == edit_limit::channels;
        if (!refusal_expected) {
            const int at = drop_position(to == list, from_row, drop_row, tn);
            const Bytes moved = analog[from_row];
            analog.erase(analog.begin() + from_row);
            target.insert(target.begin() + at - 1, moved);
            EXPECT_EQ(e.list, to);
            EXPECT_EQ(e.row, at - 1);
        }
    } else if (op < 38) {
        const auto rows = random_rows(t, slot, radio);
        what = "digital copy";
        digital_copy(t, w.digital_clipboard, slot, radio, rows);
        expected_digital_clipboard.entries.clear();
        for (int r : rows)
            expected_digital_clipboard.entries.push_back(
                {digital[r], expected.tps[tp_index_of(digital[r])]});
    } else if (op < 48) {
        const auto rows = random_rows(t, slot, radio);
        what = "digital cut of " + std::to_string(rows.size());
        const DigitalEdit e = digital_cut(t, w.digital_clipboard, slot, radio, rows);
        if (!rows.empty()) {
            expected_digital_clipboard.entries.clear();
            for (int r : rows)
                expected_digital_clipboard.entries.push_back(
                    {digital[r], expected.tps[tp_index_of(digital[r])]});
            for (auto r = rows.rbegin(); r != rows.rend(); ++r)
                digital.erase(digital.begin() + *r);
            const int n = static_cast<int>(digital.size());
            EXPECT_EQ(e.row, n == 0 ? -1 : std::min(n - 1, rows.front()));
            EXPECT_EQ(e.radio, radio);
        } else {
            EXPECT_FALSE(e.changed);
        }
    } else if (op < 60 && !w.digital_clipboard.empty()) {
        const int current = below(dn);
        what = "digital paste of " + std::to_string(w.digital_clipboard.entries.size());
        // Link on copies first, to know what the paste must leave.
        std::vector<Bytes> tps = expected.tps;
        DigitalClipboard linked = w.digital_clipboard;
        for (auto& entry : linked.entries) {
            int match = -1;
            for (int k = 0; k < static_cast<int>(tps.size()); ++k)
                if (same_transponder(tps[k], entry.transponder)) match = k;
            if (match < 0) {
                Bytes copy = entry.transponder.str();
                set_byte(copy, transponder::sat_index, static_cast<unsigned>(slot));
                tps.push_back(copy);
                match = static_cast<int>(tps.size()) - 1;
            }
            put_word(entry.record, digital_channel::tp_index, match);
            set_byte(entry.record, digital_channel::sat_index, static_cast<unsigned>(slot));
        }
        const DigitalEdit e = digital_paste(t, w.digital_clipboard, slot, radio, current);
        refusal = e.refusal;
        refusal_expected = dn + static_cast<int>(linked.entries.size()) > edit_limit::channels ||
                           static_cast<int>(tps.size()) > edit_limit::transponders;
        if (!refusal_expected) {
            expected.tps = tps;
            for (std::size_t i = 0; i < linked.entries.size(); ++i)
                digital.insert(digital.begin() + current + static_cast<int>(i),
                               linked.entries[i].record.str());
            expected_digital_clipboard = linked;
            EXPECT_EQ(e.row, current);
            EXPECT_EQ(e.radio, radio);
        }
    } else if (op < 66 && dn > 0) {
        const int row = below(dn);
        what = "digital duplicate";
        const DigitalEdit e = digital_duplicate(t, slot, radio, row);
        refusal = e.refusal;
        refusal_expected = dn == edit_limit::channels;
        if (!refusal_expected) {
            digital.insert(digital.begin() + row + 1, digital[row]);
            EXPECT_EQ(e.row, row + 1);
        }
    } else if (op < 76 && dn > 0) {
        const bool to_radio = chance(50);
        auto& target = expected.digital[to_radio];
        const int from_row = below(dn);
        const int tn = static_cast<int>(target.size());
        const int drop_row = below(tn + 1) - 1;
        what = "digital move";
        const DigitalEdit e = digital_move(t, slot, radio, from_row, to_radio, drop_row);
        refusal = e.refusal;
        refusal_expected = to_radio != radio && tn == edit_limit::channels;
        if (!refusal_expected) {
            const int at = drop_position(to_radio == radio, from_row, drop_row, tn);
            const Bytes moved = digital[from_row];
            digital.erase(digital.begin() + from_row);
            target.insert(target.begin() + at - 1, moved);
            EXPECT_EQ(e.radio, to_radio);
            EXPECT_EQ(e.row, at - 1);
        }
    } else if (op < 82) {
        what = "new transponder";
        refusal = transponder_new(t, slot);
        refusal_expected = static_cast<int>(expected.tps.size()) == edit_limit::transponders;
        if (!refusal_expected) expected.tps.push_back(Bytes(11, '\0') + static_cast<char>(slot));
    } else if (op < 92) {
        const int row = below(static_cast<int>(expected.tps.size()) + 1);
        what = "delete transponder " + std::to_string(row);
        int users = 0;
        for (const auto& l : expected.digital)
            for (const Bytes& r : l)
                users += tp_index_of(r) == static_cast<unsigned>(row) ? 1 : 0;
        const bool deletable =
            row >= 1 && row < static_cast<int>(expected.tps.size()) && users == 0;
        EXPECT_EQ(transponder_deletable(t, slot, row), deletable);
        EXPECT_EQ(transponder_delete(t, slot, row), deletable);
        if (deletable) {
            expected.tps.erase(expected.tps.begin() + row);
            for (auto& l : expected.digital)
                for (Bytes& r : l)
                    if (tp_index_of(r) > static_cast<unsigned>(row))
                        put_word(r, digital_channel::tp_index, tp_index_of(r) - 1);
        }
    } else if (op < 97) {
        what = "find duplicates and scrambled";
        for (const auto& group : duplicate_groups(t, slot, radio)) {
            ASSERT_GE(group.size(), 2u);
            for (int r : group) {
                ASSERT_LT(r, dn);
                const Bytes& a = digital[group.front()];
                const Bytes& b = digital[r];
                EXPECT_EQ(tp_index_of(a), tp_index_of(b));
                EXPECT_EQ(a.substr(digital_channel::video_pid, 4),
                          b.substr(digital_channel::video_pid, 4));
            }
        }
        std::vector<int> scrambled;
        for (int k = 0; k < dn; ++k)
            if (byte_at(digital[k], digital_channel::scrambled) != 0) scrambled.push_back(k);
        EXPECT_EQ(scrambled_rows(t, slot, radio), scrambled);
    } else if (op < 98) {
        what = "delete all digital";
        delete_all_digital(t, slot);
        expected.digital[0].clear();
        expected.digital[1].clear();
        expected.tps.clear();
    } else if (op < 99) {
        what = "delete all analog";
        delete_all_analog(t, slot);
        expected.analog[0].clear();
        expected.analog[1].clear();
    } else {
        return;
    }

    SCOPED_TRACE(what);
    EXPECT_EQ(refusal.has_value(), refusal_expected);
    if (refusal) {
        ++refusals_;
        EXPECT_FALSE(refusal->en.empty());
        EXPECT_FALSE(refusal->de.empty());
        ASSERT_TRUE(tables_equal(t, before));
        ASSERT_TRUE(clipboards_equal(w.digital_clipboard, digital_clipboard_before));
        ASSERT_EQ(w.analog_clipboard.record, analog_clipboard_before.record);
        return;
    }
    ASSERT_TRUE(lists_of(t, slot) == expected);
    for (int s = 0; s < layout::satellite_slots; ++s)
        if (s != slot) {
            ASSERT_TRUE(lists_of(t, s) == lists_of(before, s)) << "slot " << s;
        }
    ASSERT_EQ(w.analog_clipboard.filled, expected_analog_clipboard.filled);
    ASSERT_EQ(w.analog_clipboard.record, expected_analog_clipboard.record);
    ASSERT_TRUE(clipboards_equal(w.digital_clipboard, expected_digital_clipboard));
    check_invariants(t);
}

/// Whether the AD image holds the tables (what saving checks).
bool fits_ad_image(const EditTables& t) {
    int analog = 0, transponders = 0, tv = 0, radio = 0;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        for (int list : {analog_tv, analog_radio}) {
            if (t.a_chnumber[list][s] > capacity::analog_list_saved) return false;
            analog += t.a_chnumber[list][s];
        }
        transponders += t.tp_count(s);
        tv += t.tv_count(s);
        radio += t.radio_count(s);
    }
    return analog <= layout::analog_records && transponders <= layout::transponder_slots_read &&
           tv <= layout::tv_records_ad && radio <= layout::radio_records_ad;
}

TEST(ListOperationsProperty, RandomEditsKeepTheLimitsAndTheLinksAndSurviveSaving) {
    int saved = 0;
    int refusals = 0;
    for (unsigned seed = 1; seed <= 9; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Walk walk(seed);
        auto w = walk.make_world();
        check_invariants(w->rx.tables);
        for (int i = 0; i < steps; ++i) {
            walk.step(*w, i);
            if (::testing::Test::HasFatalFailure()) return;
        }

        refusals += walk.refusals();
        EditTables seen = w->rx.tables;
        // Saving writes the owner into every digital channel.
        for (int s = 0; s < slots_used; ++s)
            for (bool radio : {false, true}) {
                const int first = radio ? capacity::radio_offset : 0;
                for (int k = 0; k < digital_list_length(seen, s, radio); ++k)
                    set_byte(seen.d_ch[s][first + k], digital_channel::sat_index,
                             static_cast<unsigned>(s));
            }
        const bool fits = fits_ad_image(w->rx.tables);
        const Bytes image_before = w->rx.image;
        const std::optional<Message> refusal = rebuild(w->rx, 3);
        ASSERT_EQ(refusal.has_value(), !fits);
        if (!fits) {
            EXPECT_EQ(w->rx.image, image_before);
            continue;
        }
        ++saved;
        Receiver back;
        back.ci_flag = false;
        back.image = w->rx.image;
        EXPECT_TRUE(decode_image(back).clean());
        for (int s = 0; s < layout::satellite_slots; ++s)
            EXPECT_TRUE(lists_of(back.tables, s) == lists_of(seen, s)) << "slot " << s;
    }
    // Most seeds must reach the round trip, and the walks must have met the limits.
    EXPECT_GE(saved, 6);
    EXPECT_GT(refusals, 0);
}

} // namespace
} // namespace sendolin
