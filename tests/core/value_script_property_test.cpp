// Random sequences of the value editor's script lines on images with random
// satellite records and general settings: every line changes only the bits
// of its own field (and what the satellite page's refresh writes), a refused
// line changes nothing, and the result survives a save and a reload.

#include "editing/edit_script.h"

#include "editing/values/satellite_values.h"
#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "image/records.h"
#include "image/text_encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sendolin {
namespace {

namespace A = a_satinfo_field;
namespace B = a_satinfo2_field;

/// Bits a line may change: `mask` of the byte at `pos`.
struct Bits {
    std::size_t pos;
    unsigned mask;
};
using BitSet = std::vector<Bits>;

BitSet operator+(BitSet a, const BitSet& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bits each satellite field owns in the two records, by the variant.

BitSet analog_bits(SatelliteField field, bool ci) {
    switch (field) {
    case SatelliteField::longitude:
        return {{A::longitude_low, 0xFF}, {A::longitude_high, 0xF0}};
    case SatelliteField::position:
        return {{A::position, 0xFF}, {A::position + 1, 0xFF}};
    case SatelliteField::input:
        return ci ? BitSet{} : BitSet{{A::switching, 0x80}};
    case SatelliteField::skew_hor:
        return {{A::skew_hor, 0xFF}};
    case SatelliteField::skew_vert:
        return {{A::skew_vert, 0xFF}};
    case SatelliteField::lof_low:
        return {{A::lof, 0x07}};
    case SatelliteField::lof_high:
        return {{A::lof, 0x70}};
    case SatelliteField::diseqc:
        return ci ? BitSet{} : BitSet{{A::switching, 0x07}};
    case SatelliteField::freqband:
        return {{A::band_control, 0x60}};
    case SatelliteField::polcontrol:
        return ci ? BitSet{} : BitSet{{A::band_control, 0x07}};
    case SatelliteField::v12:
        return ci ? BitSet{} : BitSet{{A::switching, 0x10}};
    case SatelliteField::khz22:
        return ci ? BitSet{} : BitSet{{A::switching, 0x20}};
    case SatelliteField::name:
        break;
    }
    return {};
}

BitSet digital_bits(SatelliteField field, bool ci) {
    switch (field) {
    case SatelliteField::longitude:
        return {{B::longitude_low, 0xFF}, {ci ? B::longitude_high_ci : B::diseqc, 0xF0}};
    case SatelliteField::position:
        return {{B::position, 0xFF}, {B::position + 1, 0xFF}};
    case SatelliteField::input:
        return ci ? BitSet{{B::pol_control, 0x30}} : BitSet{};
    case SatelliteField::skew_hor:
        return {{B::skew_hor, 0xFF}};
    case SatelliteField::skew_vert:
        return {{B::skew_vert, 0xFF}};
    case SatelliteField::lof_low:
        return {{B::lof_low, 0xFF}};
    case SatelliteField::lof_high:
        return {{B::lof_high, 0xFF}};
    case SatelliteField::diseqc:
        return {{B::diseqc, ci ? 0xFFu : 0x07u}};
    case SatelliteField::freqband:
        return {{B::switching, 0x60}};
    case SatelliteField::polcontrol:
        return {{B::pol_control, 0x07}};
    case SatelliteField::v12:
        return {{B::switching, 0x01}};
    case SatelliteField::khz22:
        return {{B::switching, 0x02}};
    case SatelliteField::name:
        break;
    }
    return {};
}

/// What a CI satellite selection remembers: the last channel, the last TV
/// channel and whether it was a radio channel.
BitSet remembered_bits(bool ci) {
    if (!ci) return {};
    return {{B::last_channel, 0xFF},
            {B::last_channel + 1, 0xFF},
            {B::last_tv_channel, 0xFF},
            {B::last_tv_channel + 1, 0xFF},
            {B::switching, 0x08}};
}

BitSet word_at(std::size_t offset) {
    return {{offset, 0xFF}, {offset + 1, 0xFF}};
}

/// The bits of `image` each control of the general settings page owns.
BitSet general_bits(const std::string& control) {
    const std::pair<const char*, BitSet> table[] = {
        {"lbl_limiteast", word_at(layout::east_limit)},
        {"lbl_limitwest", word_at(layout::west_limit)},
        {"txt_position", word_at(layout::positioner_position)},
        {"txt_pin", word_at(layout::pin)},
        {"lbl_loop", {{layout::loop_through, 0x03}}},
        {"lbl_gmt", {{layout::gmt, 0x01}}},
        {"lbl_summertime", {{layout::summer_time, 0x01}}},
        {"lbl_aspect", {{layout::aspect, 0x01}}},
        {"lbl_tvmode", {{layout::tv_standard, 0x01}}},
        {"lbl_lnbpower", {{layout::lnb_power, 0x01}}},
        {"cmb_timezone", {{layout::time_zone, 0xFF}}},
        {"cmb_timezone_adp", {{layout::time_zone, 0xFF}}},
        {"cmb_menulanguage", {{layout::menu_language, 0xFF}}},
        {"cmb_menulanguage_adp", {{layout::menu_language, 0xFF}}},
        {"cmb_mainaudio", {{layout::main_audio_language, 0xFF}}},
        {"cmb_2ndaudio", {{layout::second_audio_language, 0xFF}}},
        {"cmb_timeoffset", {{layout::time_offset, 0xFF}}},
        {"cmb_banner", {{layout::banner_time, 0xFF}}},
    };
    for (const auto& [name, bits] : table)
        if (control == name) return bits;
    return {};
}

/// The first byte of `after` that differs from `before` outside `allowed`,
/// described; empty when there is none.
std::string change_outside(const Bytes& before, const Bytes& after, const BitSet& allowed) {
    if (before.size() != after.size()) return "the size changed";
    for (std::size_t i = 0; i < before.size(); ++i) {
        const unsigned diff = (byte_at(before, i) ^ byte_at(after, i));
        if (diff == 0) continue;
        unsigned mask = 0;
        for (const Bits& b : allowed)
            if (b.pos == i) mask |= b.mask;
        if (diff & ~mask)
            return "byte " + std::to_string(i) + " changed in bits " + std::to_string(diff & ~mask);
    }
    return {};
}

const std::vector<std::string> satellite_clicks = {
    "lbl_longitude", "lbl_pos",    "lbl_input", "lbl_skewhor", "lbl_skewvert", "lbl_loflow",
    "lbl_lofhigh",   "lbl_diseqc", "lbl_12v",   "lbl_22khz",   "lbl_freqband", "lbl_polcontrol"};
const std::vector<std::string> general_clicks = {"lbl_limiteast", "lbl_limitwest", "lbl_loop",
                                                 "lbl_lnbpower",  "lbl_gmt",       "lbl_summertime",
                                                 "lbl_aspect",    "lbl_tvmode"};
const std::vector<std::string> config_clicks = {"chk_flush", "chk_toggle", "lbl_con_dig"};
const std::vector<std::string> edit_boxes = {"txt_asatname", "txt_position",     "txt_pin",
                                             "txt_sleep",    "txt_inputtimeout", "txt_poldel"};
const std::vector<std::string> combos = {
    "cmb_timezone", "cmb_timezone_adp", "cmb_menulanguage", "cmb_menulanguage_adp", "cmb_mainaudio",
    "cmb_2ndaudio", "cmb_timeoffset",   "cmb_banner",       "cmb_receiver"};

struct Generator {
    std::mt19937 random;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    std::string text() {
        static const std::vector<std::string> pieces = {"",
                                                        "0",
                                                        "7",
                                                        "42",
                                                        "1200",
                                                        "4999",
                                                        "5000",
                                                        "65535",
                                                        "99999999999",
                                                        "-5",
                                                        "+3",
                                                        " ",
                                                        "#",
                                                        "x",
                                                        "Astra 19.2E",
                                                        "\xC3\xA9",
                                                        "a very long satellite name"};
        std::string t;
        for (int n = below(3); n >= 0; --n)
            t += pick(pieces);
        return t;
    }

    /// A line of the value editor, or now and then one that moves the
    /// selection or changes the receiver type.
    std::string line() {
        static const char* const modifiers[] = {
            "", " right", " shift", " right shift ctrl", " shift ctrl", " ctrl", " right ctrl"};
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
            return "click " + pick(satellite_clicks) + modifiers[below(7)];
        case 3:
        case 4:
            return "click " + pick(below(4) == 0 ? config_clicks : general_clicks) +
                   modifiers[below(7)];
        case 5:
        case 6:
            return "type " + pick(edit_boxes) + " " + text();
        case 7:
            return "choose " + pick(combos) + " " + std::to_string(below(46) - 1);
        case 8:
            return "choose cmb_receiver " + std::to_string(below(8));
        default:
            break;
        }
        static const char* const views[] = {"view all", "view analog", "view digital"};
        return below(2) == 0 ? views[below(3)] : "sat " + std::to_string(below(50) + 1);
    }
};

/// What a line may change, compared with the model before it.
struct Before {
    std::vector<Bytes> names, analog, digital;
    Bytes image;
    AppState state;
    int slot;
    SatView view;
};

Before snapshot(const Model& m) {
    const EditTables& t = m.rx.tables;
    return {{t.a_satname.begin(), t.a_satname.end()},
            {t.a_satinfo.begin(), t.a_satinfo.end()},
            {t.a_satinfo2.begin(), t.a_satinfo2.end()},
            m.rx.image,
            m.state,
            m.state.current_sat,
            m.state.sat_view};
}

std::string word_of(const std::string& line, int n) {
    const auto words = script_words(line);
    return n < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(n)] : "";
}

void check_line(const std::string& line, bool refused, const Before& before, const Model& m) {
    SCOPED_TRACE(line);
    const EditTables& t = m.rx.tables;
    const bool ci = m.rx.ci_flag;
    const std::string command = word_of(line, 0);
    const std::string control = word_of(line, 1);
    const auto field = satellite_field_of(control);
    const bool satellite_line = field && command != "choose";

    // The satellite page may change the current satellite's records; a view
    // or satellite switch, like the page's refresh, what a CI selection
    // remembers, on any satellite.
    for (int s = 0; s < layout::satellite_slots; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        const auto k = static_cast<std::size_t>(s);
        const bool edited = !refused && satellite_line && s == before.slot;
        const bool moved = !refused && (command == "view" || command == "sat");
        BitSet a_allowed;
        BitSet b_allowed = (edited || moved) ? remembered_bits(ci) : BitSet{};
        if (edited && *field != SatelliteField::name) {
            if (before.view != SatView::digital) a_allowed = analog_bits(*field, ci);
            if (before.view != SatView::analog || ci)
                b_allowed = b_allowed + digital_bits(*field, ci);
        }
        EXPECT_EQ(change_outside(before.analog[k], t.a_satinfo[k], a_allowed), "");
        EXPECT_EQ(change_outside(before.digital[k], t.a_satinfo2[k], b_allowed), "");
        if (!(edited && *field == SatelliteField::name)) {
            EXPECT_EQ(t.a_satname[k], before.names[k]);
        } else {
            EXPECT_LE(t.a_satname[k].size(), 15u);
        }
    }

    const bool general_line = !refused && !satellite_line && !general_bits(control).empty();
    EXPECT_EQ(
        change_outside(before.image, m.rx.image, general_line ? general_bits(control) : BitSet{}),
        "");
    // The working limits follow the limit fields, and only them.
    if (!refused && control == "lbl_limiteast") {
        EXPECT_EQ(m.state.limits.east, get_word(m.rx.image, layout::east_limit));
    } else {
        EXPECT_EQ(m.state.limits.east, before.state.limits.east);
    }
    if (!refused && control == "lbl_limitwest") {
        EXPECT_EQ(m.state.limits.west, get_word(m.rx.image, layout::west_limit));
    } else {
        EXPECT_EQ(m.state.limits.west, before.state.limits.west);
    }
    if (refused || control != "cmb_receiver") {
        EXPECT_EQ(m.state.receiver_type, before.state.receiver_type);
    }
    const SerialSettings& a = before.state.serial;
    const SerialSettings& b = m.state.serial;
    const bool serial_line = !refused && (control.starts_with("chk_") || control == "txt_sleep" ||
                                          control == "txt_inputtimeout" || control == "txt_poldel");
    if (!serial_line) {
        EXPECT_EQ(a.com_flush, b.com_flush);
        EXPECT_EQ(a.com_toggle, b.com_toggle);
        EXPECT_EQ(a.com_sleep, b.com_sleep);
        EXPECT_EQ(a.com_inputtimeout, b.com_inputtimeout);
        EXPECT_EQ(a.com_pollingdelay, b.com_pollingdelay);
    }
}

/// A demo image whose satellite records and general settings are random.
std::unique_ptr<Model> random_model(Generator& g) {
    auto m = std::make_unique<Model>();
    m->rx = demo_receiver(g.below(2) == 0 ? DemoVariant::ad : DemoVariant::ci);
    decode_image(m->rx);
    EditTables& t = m->rx.tables;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const auto k = static_cast<std::size_t>(s);
        for (Bytes* record : {&t.a_satinfo[k], &t.a_satinfo2[k]})
            for (char& c : *record)
                if (g.below(2) == 0) c = static_cast<char>(g.random() & 0xFF);
    }
    for (std::size_t offset = layout::pin; offset <= layout::positioner_position + 1; ++offset)
        if (g.below(2) == 0) set_byte(m->rx.image, offset, g.random() & 0xFF);
    set_byte(m->rx.image, layout::loop_through, g.random() & 0xFF);
    // Sensible limits now and then, so that positions get stored.
    if (g.below(2) == 0) {
        put_field(m->rx.image, layout::east_limit, word_str(1000 + g.below(2000)));
        put_field(m->rx.image, layout::west_limit, word_str(3000 + g.below(2001)));
    }
    m->state.receiver_type = g.below(9);
    return m;
}

TEST(ValueScriptProperty, LinesChangeOnlyTheirFieldsAndSurviveASave) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator g{std::mt19937(seed)};
        auto model = random_model(g);
        const EditTables lists = model->rx.tables;
        EditSession session(*model);
        int accepted = 0;
        for (int n = 0; n < 60; ++n) {
            const std::string line = g.line();
            const Before before = snapshot(*model);
            const auto stop = run_script(session, line);
            if (!stop) ++accepted;
            check_line(line, stop.has_value(), before, *model);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(accepted, 10);

        // No line touches the channel lists, transponders or display orders.
        const EditTables& t = model->rx.tables;
        EXPECT_EQ(t.a_ch, lists.a_ch);
        EXPECT_EQ(t.d_ch, lists.d_ch);
        EXPECT_EQ(t.d_tp, lists.d_tp);
        EXPECT_EQ(t.d_sat1, lists.d_sat1);
        EXPECT_EQ(t.a_chnumber, lists.a_chnumber);
        EXPECT_EQ(t.a_satdisp, lists.a_satdisp);
        EXPECT_EQ(t.d_satdisp, lists.d_satdisp);

        // Saved and loaded again, the satellite records and names are what
        // the lines left (the analog records of a CI image are not saved).
        ASSERT_FALSE(rebuild(model->rx, model->state.receiver_type));
        Receiver reloaded;
        reloaded.ci_flag = model->rx.ci_flag;
        const std::size_t size = layout::image_size(reloaded.ci_flag);
        reloaded.image.replace(0, size, model->rx.image.substr(0, size));
        decode_image(reloaded);
        for (int s = 0; s < layout::satellite_slots; ++s) {
            SCOPED_TRACE("slot " + std::to_string(s));
            const auto k = static_cast<std::size_t>(s);
            EXPECT_EQ(reloaded.tables.a_satinfo2[k], t.a_satinfo2[k]);
            if (!reloaded.ci_flag) {
                EXPECT_EQ(reloaded.tables.a_satinfo[k], t.a_satinfo[k]);
            }
            EXPECT_EQ(name_text(reloaded.tables.a_satname[k]), name_text(t.a_satname[k]));
        }
        for (std::size_t offset = layout::pin; offset <= layout::positioner_position + 1; ++offset)
            EXPECT_EQ(byte_at(reloaded.image, offset), byte_at(model->rx.image, offset))
                << "general setting at " << offset;
    }
}

} // namespace
} // namespace sendolin
