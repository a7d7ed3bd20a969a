#include "editing/values/satellite_values.h"

#include "image/codecs.h"
#include "model/panel_texts.h"

#include "image_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace sendolin {
namespace {

constexpr int slot = 7;
using ByteValues = std::vector<std::pair<std::size_t, int>>;

Click left(bool shift = false, bool ctrl = false) {
    return {MouseButton::left, shift, ctrl};
}
Click right(bool shift = false, bool ctrl = false) {
    return {MouseButton::right, shift, ctrl};
}

SatelliteContext context(bool ci, SatView view, int receiver_type = 0, char separator = '.') {
    return {view, ci, receiver_type, separator};
}

/// Records of every slot filled with seeded noise, so that a write to a bit
/// or a byte that is not the field's shows as a changed byte.
std::unique_ptr<Receiver> noisy_receiver(bool ci, unsigned seed = 11) {
    auto rx = std::make_unique<Receiver>();
    rx->ci_flag = ci;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        rx->tables.a_satinfo[s] = testing::random_bytes(16, seed + 2 * s);
        rx->tables.a_satinfo2[s] = testing::random_bytes(16, seed + 2 * s + 1);
        rx->tables.a_satname[s] = "Sat " + std::to_string(s);
    }
    return rx;
}

void put(Bytes& record, const ByteValues& values) {
    for (const auto& [pos, value] : values)
        set_byte(record, pos, static_cast<unsigned>(value));
}

/// One click on slot 7 of a noisy receiver whose two records get `a_before`
/// and `b_before`; afterwards exactly the bytes of `a_after` and `b_after`
/// may differ from before, and no other slot may change.
struct Case {
    const char* what;
    SatelliteField field;
    SatelliteContext ctx;
    Click click;
    ByteValues a_before, b_before;
    ByteValues a_after, b_after;
    const char* text; // nullptr: the click is ignored
    PositionerLimits limits = {1000, 2000};
};

void run(const Case& c) {
    SCOPED_TRACE(c.what);
    auto rx = noisy_receiver(c.ctx.ci_flag);
    EditTables& t = rx->tables;
    put(t.a_satinfo[slot], c.a_before);
    put(t.a_satinfo2[slot], c.b_before);
    const EditTables before = t;

    const FieldText text = click_satellite_field(c.field, t, slot, c.ctx, c.limits, c.click);

    if (c.text)
        EXPECT_EQ(text, std::optional<std::string>(c.text));
    else
        EXPECT_FALSE(text.has_value()) << *text;
    Bytes a = before.a_satinfo[slot];
    Bytes b = before.a_satinfo2[slot];
    put(a, c.a_after);
    put(b, c.b_after);
    EXPECT_EQ(hex_dump(t.a_satinfo[slot]), hex_dump(a)) << "analog record";
    EXPECT_EQ(hex_dump(t.a_satinfo2[slot]), hex_dump(b)) << "digital record";
    for (int s = 0; s < layout::satellite_slots; ++s) {
        if (s == slot) continue;
        EXPECT_EQ(t.a_satinfo[s], before.a_satinfo[s]) << "slot " << s;
        EXPECT_EQ(t.a_satinfo2[s], before.a_satinfo2[s]) << "slot " << s;
    }
    EXPECT_EQ(t.a_satname, before.a_satname);
}

const bool AD = false;
const bool CI = true;
const SatView all = SatView::all;
const SatView analog = SatView::analog;
const SatView digital = SatView::digital;

TEST(SatelliteLongitude, StepsWrapAndTargetsByViewAndVariant) {
    const Case cases[] = {
        // 3599 = 0xE0F; the low nibble of B byte 4 is the DiSEqC code and stays.
        {"forward from 3599 reaches 3600",
         SatelliteField::longitude,
         context(AD, digital),
         left(),
         {},
         {{4, 0xE3}, {15, 0x0F}},
         {},
         {{4, 0xE3}, {15, 0x10}},
         "  0.0 w"},
        {"forward from 3600 gives 1",
         SatelliteField::longitude,
         context(AD, digital),
         left(),
         {},
         {{4, 0xE3}, {15, 0x10}},
         {},
         {{4, 0x03}, {15, 0x01}},
         "  0.1 e"},
        // The low nibble of A byte 4 belongs to radio_start.
        {"backward from 0 gives 3599",
         SatelliteField::longitude,
         context(AD, analog),
         right(),
         {{4, 0x02}, {15, 0x00}},
         {},
         {{4, 0xE2}, {15, 0x0F}},
         {},
         "  0.1 w"},
        {"shift and ctrl forward from 3550 give 50, both records in the all view",
         SatelliteField::longitude,
         context(AD, all),
         left(true, true),
         {{4, 0x31}, {15, 0x00}},
         {{4, 0xD5}, {15, 0xDE}},
         {{4, 0x01}, {15, 0x32}},
         {{4, 0x05}, {15, 0x32}},
         "  5.0 e"},
        {"a stored value above 3600 comes back into the circle",
         SatelliteField::longitude,
         context(AD, analog),
         left(),
         {{4, 0xF0}, {15, 0xA0}},
         {},
         {{4, 0x10}, {15, 0x91}},
         {},
         " 40.1 e"},
        {"shift alone steps 10",
         SatelliteField::longitude,
         context(AD, digital),
         right(true),
         {},
         {{4, 0x00}, {15, 0x05}},
         {},
         {{4, 0xE0}, {15, 0x0B}},
         "  0.5 w"},
        // CI: high bits in B byte 11, byte 4 is the DiSEqC code and is left alone.
        {"CI digital view writes byte 11's high nibble and byte 15",
         SatelliteField::longitude,
         context(CI, digital),
         left(true),
         {},
         {{4, 0x09}, {11, 0x6A}, {15, 0xFF}},
         {},
         {{4, 0x09}, {11, 0x7A}, {15, 0x09}},
         "179.9 w"},
        {"CI all view also writes the analog mirror; locale separator",
         SatelliteField::longitude,
         context(CI, all, 0, ','),
         right(),
         {{4, 0x93}, {15, 0x00}},
         {{4, 0x16}, {11, 0x05}, {15, 0xC0}},
         {{4, 0x03}, {15, 0xBF}},
         {{4, 0x16}, {11, 0x05}, {15, 0xBF}},
         " 19,1 e"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatellitePosition, StaysInTheWindowAndOnlyShowsWithAPositioner) {
    PositionerLimits none{5000, 5000};
    const Case cases[] = {
        {"forward past W gives E",
         SatelliteField::position,
         context(AD, digital),
         left(true),
         {},
         {{11, 0x07}, {12, 0xCB}},
         {},
         {{11, 0x03}, {12, 0xE8}},
         "1000"}, // 1995 -> 1000
        {"backward below E gives W",
         SatelliteField::position,
         context(AD, analog),
         right(),
         {{0, 0x03}, {1, 0xE8}},
         {},
         {{0, 0x07}, {1, 0xD0}},
         {},
         "2000"},
        {"below the window forward only steps",
         SatelliteField::position,
         context(AD, all),
         left(),
         {{0, 0x12}, {1, 0x34}},
         {{11, 0x01}, {12, 0xF4}},
         {{0, 0x01}, {1, 0xF5}},
         {{11, 0x01}, {12, 0xF5}},
         "501"},
        {"above the window backward only steps",
         SatelliteField::position,
         context(AD, digital),
         right(),
         {},
         {{11, 0x09}, {12, 0xC4}},
         {},
         {{11, 0x09}, {12, 0xC3}},
         "2499"},
        {"no limits: backward gives 5000",
         SatelliteField::position,
         context(AD, digital),
         right(),
         {},
         {{11, 0x00}, {12, 0x7B}},
         {},
         {{11, 0x13}, {12, 0x88}},
         "5000",
         none},
        {"shift and ctrl step 100",
         SatelliteField::position,
         context(AD, analog),
         left(true, true),
         {{0, 0x04}, {1, 0xB0}},
         {},
         {{0, 0x05}, {1, 0x14}},
         {},
         "1300"},
        // Receiver type 3 on a CI image: the position overwrites byte 11 whole,
        // longitude nibble included.
        {"CI with receiver type 3",
         SatelliteField::position,
         context(CI, digital, 3),
         left(),
         {},
         {{11, 0x7A}, {12, 0x10}},
         {},
         {{11, 0x03}, {12, 0xE8}},
         "1000"},
        {"CI with another receiver type has no position",
         SatelliteField::position,
         context(CI, digital, 1),
         left(),
         {},
         {{11, 0x03}, {12, 0xE8}},
         {},
         {},
         nullptr},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteInput, AnalogToggleOrKuCControl) {
    const Case cases[] = {
        {"AD all view toggles the analog record only",
         SatelliteField::input,
         context(AD, all),
         left(),
         {{11, 0x15}},
         {},
         {{11, 0x95}},
         {},
         " B"},
        {"AD analog view back to A",
         SatelliteField::input,
         context(AD, analog),
         left(true),
         {{11, 0x95}},
         {},
         {{11, 0x15}},
         {},
         " A"},
        {"AD digital view: the box is disabled",
         SatelliteField::input,
         context(AD, digital),
         left(),
         {{11, 0x15}},
         {},
         {},
         {},
         nullptr},
        {"right button does nothing",
         SatelliteField::input,
         context(AD, all),
         right(),
         {{11, 0x15}},
         {},
         {},
         {},
         nullptr},
        {"CI Ku/C control 3 wraps to 0",
         SatelliteField::input,
         context(CI, digital),
         left(),
         {},
         {{10, 0xB2}},
         {},
         {{10, 0x82}},
         "Deakt"},
        {"CI Ku/C control steps in the all view",
         SatelliteField::input,
         context(CI, all),
         left(),
         {},
         {{10, 0x05}},
         {},
         {{10, 0x15}},
         "13/18 V"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteSkew, WrapsWithinZeroTo180) {
    const Case cases[] = {
        {"forward from 175 with shift gives 0, not 5",
         SatelliteField::skew_hor,
         context(AD, digital),
         left(true),
         {},
         {{13, 175}},
         {},
         {{13, 0}},
         "-90"},
        {"backward from 5 with shift gives 180",
         SatelliteField::skew_vert,
         context(AD, analog),
         right(true),
         {{13, 5}},
         {},
         {{13, 180}},
         {},
         "90"},
        {"AD all view reads the analog side and writes both",
         SatelliteField::skew_hor,
         context(AD, all),
         left(),
         {{12, 92}},
         {{13, 95}},
         {{12, 93}},
         {{13, 93}},
         "3"},
        {"ctrl does not make the step 100",
         SatelliteField::skew_vert,
         context(CI, digital),
         left(true, true),
         {},
         {{14, 90}},
         {},
         {{14, 100}},
         "10"},
        {"CI all view reads the digital side",
         SatelliteField::skew_vert,
         context(CI, all),
         right(),
         {{13, 50}},
         {{14, 90}},
         {{13, 89}},
         {{14, 89}},
         "-1"},
        {"a byte above 180 goes forward to 0",
         SatelliteField::skew_hor,
         context(AD, analog),
         left(),
         {{12, 255}},
         {},
         {{12, 0}},
         {},
         "-90"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteLof, LowAndHighCodes) {
    const Case cases[] = {
        // A byte 10: bit 3 belongs to the LOF-low code but does not select the text.
        {"low, all view: 7 wraps to 0, the digital byte is set whole",
         SatelliteField::lof_low,
         context(AD, all),
         left(),
         {{10, 0x3F}},
         {{2, 0xF5}},
         {{10, 0x38}},
         {{2, 0x00}},
         "11300"},
        {"low, digital view: 0 wraps back to 7",
         SatelliteField::lof_low,
         context(AD, digital),
         right(),
         {},
         {{2, 0xF8}},
         {},
         {{2, 0x07}},
         "Universal"},
        {"high, digital view: 9 forward gives 0",
         SatelliteField::lof_high,
         context(AD, digital),
         left(),
         {},
         {{3, 9}},
         {},
         {{3, 0}},
         "11300"},
        {"high, digital view: 9 backward gives 8",
         SatelliteField::lof_high,
         context(AD, digital),
         right(),
         {},
         {{3, 9}},
         {},
         {{3, 8}},
         "not found"},
        {"high, analog view: 0 wraps to 7 in bits 4-6",
         SatelliteField::lof_high,
         context(AD, analog),
         right(),
         {{10, 0x85}},
         {},
         {{10, 0xF5}},
         {},
         "Universal"},
        {"high, all view writes both",
         SatelliteField::lof_high,
         context(AD, all),
         left(),
         {{10, 0x8A}},
         {{3, 0x44}},
         {{10, 0x9A}},
         {{3, 0x01}},
         "10750"},
        {"high, CI digital view",
         SatelliteField::lof_high,
         context(CI, digital),
         right(),
         {},
         {{3, 0}},
         {},
         {{3, 7}},
         "Universal"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteDiseqc, BothVariants) {
    const Case cases[] = {
        {"AD all view keeps the longitude bits of B byte 4",
         SatelliteField::diseqc,
         context(AD, all),
         left(),
         {{11, 0xB6}},
         {{4, 0xD3}},
         {{11, 0xB0}},
         {{4, 0xD0}},
         "disabled"},
        {"AD digital view: 0 wraps to 6",
         SatelliteField::diseqc,
         context(AD, digital),
         right(),
         {},
         {{4, 0x70}},
         {},
         {{4, 0x76}},
         "4"},
        {"AD analog view: a stray 7 steps back to 6",
         SatelliteField::diseqc,
         context(AD, analog),
         right(),
         {{11, 0x07}},
         {},
         {{11, 0x06}},
         {},
         "4"},
        {"AD analog view: a stray 7 forward gives 0",
         SatelliteField::diseqc,
         context(AD, analog),
         left(),
         {{11, 0x97}},
         {},
         {{11, 0x90}},
         {},
         "disabled"},
        {"CI: 22 wraps to 0, digital record only in the all view",
         SatelliteField::diseqc,
         context(CI, all),
         left(),
         {},
         {{4, 22}},
         {},
         {{4, 0}},
         "disabled"},
        {"CI: 0 wraps to 22, also in the analog view",
         SatelliteField::diseqc,
         context(CI, analog),
         right(),
         {},
         {{4, 0}},
         {},
         {{4, 22}},
         "SMATV 16"},
        {"CI: SMATV codes",
         SatelliteField::diseqc,
         context(CI, digital),
         left(),
         {},
         {{4, 6}},
         {},
         {{4, 7}},
         "SMATV 1"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteBandAndPolarisation, CodesInTheirBits) {
    const Case cases[] = {
        {"band, AD all view: 3 wraps to 0 in both",
         SatelliteField::freqband,
         context(AD, all),
         left(),
         {{14, 0x65}},
         {{5, 0x7B}},
         {{14, 0x05}},
         {{5, 0x1B}},
         "13/18V"},
        {"band, CI: 0 wraps to 3 in B byte 5",
         SatelliteField::freqband,
         context(CI, digital),
         right(),
         {},
         {{5, 0x9F}},
         {},
         {{5, 0xFF}},
         "Diseqc"},
        {"band, AD analog view",
         SatelliteField::freqband,
         context(AD, analog),
         left(),
         {{14, 0x20}},
         {},
         {{14, 0x40}},
         {},
         "22 kHz"},
        {"pol, CI: 5 wraps to 0, Ku/C bits kept, all view writes B only",
         SatelliteField::polcontrol,
         context(CI, all),
         left(),
         {},
         {{10, 0x35}},
         {},
         {{10, 0x30}},
         "13/18 V"},
        {"pol, CI: 0 wraps to 5",
         SatelliteField::polcontrol,
         context(CI, digital),
         right(),
         {},
         {{10, 0x00}},
         {},
         {{10, 0x05}},
         "Diseqc"},
        {"pol, CI texts have the blank before V",
         SatelliteField::polcontrol,
         context(CI, digital),
         left(),
         {},
         {{10, 0x02}},
         {},
         {{10, 0x03}},
         "0/12 V"},
        {"pol, AD all view: 4 wraps to 0 in both",
         SatelliteField::polcontrol,
         context(AD, all),
         left(),
         {{14, 0x64}},
         {{10, 0x03}},
         {{14, 0x60}},
         {{10, 0x00}},
         "13/18V"},
        {"pol, AD digital view: 0 wraps to 4",
         SatelliteField::polcontrol,
         context(AD, digital),
         right(),
         {},
         {{10, 0x30}},
         {},
         {{10, 0x34}},
         "Diseqc"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatellitePageTexts, BandAndPolarisationWithoutTheBlankOnAdImages) {
    struct Row {
        unsigned code;
        const char* band;
        const char* pol_ad;
        const char* pol_ci;
    };
    const Row rows[] = {
        {0, "13/18V", "13/18V", "13/18 V"}, {1, "0/12V", "Skew", "Skew"},
        {2, "22 kHz", "0/12V", "Ferrit"},   {3, "Diseqc", "22 kHz", "0/12 V"},
        {4, "(4)", "Diseqc", "22 kHz"},     {5, "(5)", "(5)", "Diseqc"},
        {6, "(6)", "(6)", "(6)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(band_page_text(r.code), r.band);
        EXPECT_EQ(pol_control_page_text(r.code, false), r.pol_ad);
        EXPECT_EQ(pol_control_page_text(r.code, true), r.pol_ci);
    }
}

// What the page's fields get when a satellite is selected.
TEST(SatellitePageTexts, PreloadedFromTheSideOfTheView) {
    auto rx = noisy_receiver(false);
    EditTables& t = rx->tables;
    t.a_satname[slot] = "Astra\xE9";
    // Skew hor 92 analog, 95 digital; longitude 192 on both sides.
    put(t.a_satinfo[slot], {{12, 92}, {15, 192}, {4, 0x00}, {11, 0x80}});
    put(t.a_satinfo2[slot], {{13, 95}, {15, 192}, {4, 0x00}, {10, 0x20}});
    PanelContext all_view;
    PanelContext analog_view;
    analog_view.view = SatView::analog;
    PanelContext digital_view;
    digital_view.view = SatView::digital;
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::name, all_view), "Astra\u00e9");
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::skew_hor, all_view),
              "different A/D!");
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::skew_hor, analog_view), "2");
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::skew_hor, digital_view), "5");
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::longitude, all_view), " 19.2 e");
    // The analog input is read from the analog record in every view.
    EXPECT_EQ(satellite_field_text(*rx, slot, SatelliteField::input, digital_view), " B");

    auto ci = noisy_receiver(true);
    put(ci->tables.a_satinfo2[slot], {{10, 0x25}});
    PanelContext ci_all;
    ci_all.ci_flag = true;
    EXPECT_EQ(satellite_field_text(*ci, slot, SatelliteField::input, ci_all), "0/12 V");
    EXPECT_EQ(satellite_field_text(*ci, slot, SatelliteField::polcontrol, ci_all), "Diseqc");
    EXPECT_EQ(satellite_field_text(*ci, layout::satellite_slots, SatelliteField::input, ci_all),
              "");
}

TEST(SatelliteSwitches, TwelveVoltsAndTwentyTwoKilohertz) {
    const Case cases[] = {
        {"12 V, AD all view sets both to the opposite of the analog state",
         SatelliteField::v12,
         context(AD, all),
         left(),
         {{11, 0x00}},
         {{5, 0x63}},
         {{11, 0x10}},
         {{5, 0x63}},
         " on"},
        {"12 V, AD digital view",
         SatelliteField::v12,
         context(AD, digital),
         left(),
         {},
         {{5, 0x03}},
         {},
         {{5, 0x02}},
         " off"},
        {"12 V, CI toggles B even in the analog view",
         SatelliteField::v12,
         context(CI, analog),
         left(),
         {},
         {{5, 0x00}},
         {},
         {{5, 0x01}},
         " on"},
        {"12 V ignores the right button",
         SatelliteField::v12,
         context(AD, all),
         right(),
         {{11, 0x00}},
         {{5, 0x00}},
         {},
         {},
         nullptr},
        {"22 kHz, AD analog view",
         SatelliteField::khz22,
         context(AD, analog),
         left(),
         {{11, 0x2F}},
         {},
         {{11, 0x0F}},
         {},
         " off"},
        {"22 kHz, AD all view",
         SatelliteField::khz22,
         context(AD, all),
         left(true),
         {{11, 0x20}},
         {{5, 0x00}},
         {{11, 0x00}},
         {{5, 0x00}},
         " off"},
        {"22 kHz, CI all view writes B only",
         SatelliteField::khz22,
         context(CI, all),
         left(),
         {},
         {{5, 0xFD}},
         {},
         {{5, 0xFF}},
         " on"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(SatelliteName, StoresTheFirstFifteenCharacters) {
    auto rx = noisy_receiver(AD);
    const EditTables before = rx->tables;
    EXPECT_EQ(enter_satellite_name(rx->tables, slot, "ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(rx->tables.a_satname[slot], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(enter_satellite_name(rx->tables, slot, "Astra \xE4"), "Astra \xE4");
    EXPECT_EQ(enter_satellite_name(rx->tables, slot, ""), "");
    for (int s = 0; s < layout::satellite_slots; ++s) {
        if (s != slot) {
            EXPECT_EQ(rx->tables.a_satname[s], before.a_satname[s]);
        }
        EXPECT_EQ(rx->tables.a_satinfo[s], before.a_satinfo[s]);
        EXPECT_EQ(rx->tables.a_satinfo2[s], before.a_satinfo2[s]);
    }
    EXPECT_EQ(enter_satellite_name(rx->tables, 50, "x"), "");
}

TEST(SatelliteFields, ControlNamesAndVariantRules) {
    EXPECT_EQ(satellite_field_of("lbl_longitude"), SatelliteField::longitude);
    EXPECT_EQ(satellite_field_of("lbl_pos"), SatelliteField::position);
    EXPECT_EQ(satellite_field_of("lbl_22khz"), SatelliteField::khz22);
    EXPECT_EQ(satellite_field_of("txt_asatname"), SatelliteField::name);
    EXPECT_EQ(satellite_field_of("lbl_gmt"), std::nullopt);

    EXPECT_TRUE(satellite_field_shown(SatelliteField::position, AD, 0));
    EXPECT_TRUE(satellite_field_shown(SatelliteField::position, CI, 3));
    EXPECT_FALSE(satellite_field_shown(SatelliteField::position, CI, 8));
    EXPECT_TRUE(satellite_field_shown(SatelliteField::diseqc, CI, 8));
    EXPECT_FALSE(satellite_input_enabled(AD, digital));
    EXPECT_TRUE(satellite_input_enabled(CI, digital));
}

// Bits each field may write, from the record layouts: analog record, digital
// record of the AD variant, digital record of the CI variant.
struct FieldBits {
    std::map<std::size_t, unsigned> a, b_ad, b_ci;
    bool a_in_ci = true; // whether the CI variant writes its analog mirror
};

FieldBits field_bits(SatelliteField field) {
    switch (field) {
    case SatelliteField::longitude:
        return {{{4, 0xF0}, {15, 0xFF}}, {{4, 0xF0}, {15, 0xFF}}, {{11, 0xF0}, {15, 0xFF}}};
    case SatelliteField::position:
        return {{{0, 0xFF}, {1, 0xFF}}, {{11, 0xFF}, {12, 0xFF}}, {{11, 0xFF}, {12, 0xFF}}};
    case SatelliteField::input:
        return {{{11, 0x80}}, {}, {{10, 0x30}}, false};
    case SatelliteField::skew_hor:
        return {{{12, 0xFF}}, {{13, 0xFF}}, {{13, 0xFF}}};
    case SatelliteField::skew_vert:
        return {{{13, 0xFF}}, {{14, 0xFF}}, {{14, 0xFF}}};
    case SatelliteField::lof_low:
        return {{{10, 0x07}}, {{2, 0xFF}}, {{2, 0xFF}}};
    case SatelliteField::lof_high:
        return {{{10, 0x70}}, {{3, 0xFF}}, {{3, 0xFF}}};
    case SatelliteField::diseqc:
        return {{{11, 0x07}}, {{4, 0x07}}, {{4, 0xFF}}, false};
    case SatelliteField::v12:
        return {{{11, 0x10}}, {{5, 0x01}}, {{5, 0x01}}, false};
    case SatelliteField::khz22:
        return {{{11, 0x20}}, {{5, 0x02}}, {{5, 0x02}}, false};
    case SatelliteField::freqband:
        return {{{14, 0x60}}, {{5, 0x60}}, {{5, 0x60}}};
    case SatelliteField::polcontrol:
        return {{{14, 0x07}}, {{10, 0x07}}, {{10, 0x07}}, false};
    case SatelliteField::name:
        break;
    }
    return {};
}

void expect_only_bits(const Bytes& before, const Bytes& after,
                      const std::map<std::size_t, unsigned>& allowed, const char* which) {
    ASSERT_EQ(after.size(), before.size()) << which;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const unsigned changed = byte_at(before, i) ^ byte_at(after, i);
        const auto it = allowed.find(i);
        const unsigned mask = it == allowed.end() ? 0 : it->second;
        EXPECT_EQ(changed & ~mask, 0u) << which << " byte " << i;
    }
}

/// The page writes the band and the AD polarisation control without the blank
/// before V that the panel has; otherwise the two texts are the same.
std::string as_panel_writes(SatelliteField field, bool ci, std::string text) {
    if (field == SatelliteField::freqband || (field == SatelliteField::polcontrol && !ci)) {
        if (text == "13/18V") return "13/18 V";
        if (text == "0/12V") return "0/12 V";
    }
    return text;
}

// Random clicks over random records: nothing is written outside the field's
// bits or the records of the view, and the text shown is what the satellite
// panel reads back from the records.
TEST(SatelliteProperty, RandomClicksStayInTheirFieldAndShowWhatWasStored) {
    std::mt19937 random(2024);
    const SatelliteField fields[] = {
        SatelliteField::longitude, SatelliteField::position,  SatelliteField::input,
        SatelliteField::skew_hor,  SatelliteField::skew_vert, SatelliteField::lof_low,
        SatelliteField::lof_high,  SatelliteField::diseqc,    SatelliteField::v12,
        SatelliteField::khz22,     SatelliteField::freqband,  SatelliteField::polcontrol};
    const int receiver_types[] = {0, 1, 3, 7, 8};
    for (int round = 0; round < 40; ++round) {
        const bool ci = random() % 2 == 0;
        auto rx = noisy_receiver(ci, static_cast<unsigned>(random()));
        EditTables& t = rx->tables;
        for (int click_no = 0; click_no < 100; ++click_no) {
            const SatelliteField field = fields[random() % std::size(fields)];
            const auto view = static_cast<SatView>(random() % 3);
            const int receiver_type = receiver_types[random() % std::size(receiver_types)];
            const SatelliteContext ctx = context(ci, view, receiver_type);
            const Click click{static_cast<MouseButton>(random() % 3), random() % 2 == 0,
                              random() % 2 == 0};
            const PositionerLimits limits{static_cast<unsigned>(random() % 6000),
                                          static_cast<unsigned>(random() % 6000)};
            const int s = static_cast<int>(random() % 52) - 1; // -1 and 50 are no slots
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << " click " << click_no << " field "
                         << static_cast<int>(field) << " ci " << ci << " view "
                         << static_cast<int>(view) << " type " << receiver_type << " slot " << s);
            struct {
                EditTables::PerSlot a_satinfo, a_satinfo2, a_satname;
            } const before{t.a_satinfo, t.a_satinfo2, t.a_satname};

            const FieldText text = click_satellite_field(field, t, s, ctx, limits, click);

            for (int other = 0; other < layout::satellite_slots; ++other) {
                if (other == s) continue;
                ASSERT_EQ(t.a_satinfo[other], before.a_satinfo[other]);
                ASSERT_EQ(t.a_satinfo2[other], before.a_satinfo2[other]);
            }
            ASSERT_EQ(t.a_satname, before.a_satname);
            if (s < 0 || s >= layout::satellite_slots) {
                EXPECT_FALSE(text.has_value());
                continue;
            }
            const FieldBits bits = field_bits(field);
            const bool a_allowed = view != SatView::digital && (!ci || bits.a_in_ci);
            const bool b_allowed = view != SatView::analog || ci;
            expect_only_bits(before.a_satinfo[s], t.a_satinfo[s],
                             a_allowed ? bits.a : std::map<std::size_t, unsigned>{}, "analog");
            expect_only_bits(before.a_satinfo2[s], t.a_satinfo2[s],
                             b_allowed ? (ci ? bits.b_ci : bits.b_ad)
                                       : std::map<std::size_t, unsigned>{},
                             "digital");
            if (!text) {
                EXPECT_EQ(t.a_satinfo[s], before.a_satinfo[s]);
                EXPECT_EQ(t.a_satinfo2[s], before.a_satinfo2[s]);
                continue;
            }
            // What the panel shows of the view: where the page reads and writes
            // the same side, it must read back the text the click showed.
            const auto property = satellite_property_of(field);
            const bool same_side = ci ? view == SatView::digital : view != SatView::all;
            if (property && same_side) {
                PanelContext panel;
                panel.view = view;
                panel.ci_flag = ci;
                panel.receiver_type = receiver_type;
                EXPECT_EQ(satellite_value(*rx, s, *property, panel).text,
                          as_panel_writes(field, ci, *text));
            }
            // The all view of an AD image makes both sides equal again (a LOF-high
            // code beyond the table cannot fit the analog side's three bits).
            if (property && !ci && view == SatView::all && *text != "not found") {
                PanelContext panel;
                panel.receiver_type = receiver_type;
                const SideValue shown = satellite_value(*rx, s, *property, panel);
                EXPECT_FALSE(shown.different);
                EXPECT_EQ(shown.text, as_panel_writes(field, ci, *text));
            }
        }
    }
}

} // namespace
} // namespace sendolin
