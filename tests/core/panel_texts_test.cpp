#include "model/panel_texts.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sendolin {
namespace {

// Lines are joined with CR; the expectations are easier to read as lists.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\r')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

std::unique_ptr<Receiver> make_receiver(bool ci) {
    auto rx = std::make_unique<Receiver>();
    rx->ci_flag = ci;
    return rx;
}

PanelContext context(SatView view, bool ci, int receiver_type = 0,
                     Language language = Language::english) {
    PanelContext ctx;
    ctx.view = view;
    ctx.ci_flag = ci;
    ctx.receiver_type = receiver_type;
    ctx.language = language;
    return ctx;
}

TEST(LongitudeText, FormatsEastAndWestInFiveCharacters) {
    struct Case {
        unsigned value;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {192, '.', " 19.2 e"},  {1799, '.', "179.9 e"}, {1800, '.', "180.0 w"},
        {3550, '.', "  5.0 w"}, {0, '.', "  0.0 e"},    {3599, '.', "  0.1 w"},
        {192, ',', " 19,2 e"},  {3600, '.', "  0.0 w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(longitude_text(c.value, c.separator), c.text);
    }
}

TEST(ValueTexts, CodeTablesAndCodesWithoutEntry) {
    EXPECT_EQ(lof_text(0), "11300");
    EXPECT_EQ(lof_text(7), "Universal");
    EXPECT_EQ(lof_text(8), "not found");
    EXPECT_EQ(lof_text(255), "not found");
    EXPECT_EQ(diseqc_text(6, false), "4");
    EXPECT_EQ(diseqc_text(7, false), "(7)");
    EXPECT_EQ(diseqc_text(7, true), "SMATV 1");
    EXPECT_EQ(diseqc_text(22, true), "SMATV 16");
    EXPECT_EQ(diseqc_text(23, true), "(23)");
    EXPECT_EQ(pol_control_text(2, false), "0/12 V");
    EXPECT_EQ(pol_control_text(2, true), "Ferrit");
    EXPECT_EQ(pol_control_text(5, false), "(5)");
    EXPECT_EQ(pol_control_text(5, true), "Diseqc");
    EXPECT_EQ(pol_control_text(6, true), "(6)");
    EXPECT_EQ(ku_c_text(3), "0/22 kHz");
    EXPECT_EQ(band_control_text(3), "Diseqc");
    for (unsigned code : {5u, 6u, 255u})
        EXPECT_EQ(fec_text(code), " auto") << code;
    EXPECT_EQ(fec_text(4), " 7/8");
}

TEST(ValueTexts, GeneralSettingsLists) {
    EXPECT_STREQ(cities_ci[4], "Amsterdam");
    EXPECT_STREQ(cities_ci[38], "Rio De Janeiro");
    EXPECT_STREQ(cities_ad[4], "Berlin");
    EXPECT_STREQ(cities_ad[35], "Rio De Janeiro");
    EXPECT_STREQ(menu_languages_ci[3], "Italian");
    EXPECT_STREQ(menu_languages_ad[3], "Espanol");
    EXPECT_STREQ(audio_languages[20], "Turkish");
    EXPECT_STREQ(banner_times[6], "10 sec");
    EXPECT_STREQ(time_offsets[0], "-60");
    EXPECT_STREQ(time_offsets[59], "-01");
    EXPECT_STREQ(time_offsets[60], "+00");
    EXPECT_STREQ(time_offsets[120], "+60");
}

TEST(ValueTexts, TransponderMhzRoundsToNearestHalfUp) {
    const std::pair<unsigned, unsigned> cases[] = {{10714400, 10714},
                                                   {10714500, 10715},
                                                   {10714600, 10715},
                                                   {10714000, 10714},
                                                   {10000, 10},
                                                   {499, 0},
                                                   {0, 0}};
    for (auto [khz, mhz] : cases)
        EXPECT_EQ(transponder_mhz(khz), mhz) << khz;
}

TEST(ValueTexts, AnalogFrequencyUsesFewestDecimals) {
    const std::tuple<unsigned, char, const char*> cases[] = {
        {4000, '.', "1000"},    {4001, '.', "1000.25"}, {4002, '.', "1000.5"},
        {4003, '.', "1000.75"}, {4402, ',', "1100,5"},  {0, '.', "0"}};
    for (auto [value, separator, text] : cases)
        EXPECT_EQ(analog_frequency_text(value, separator), text) << value;
}

// An AD satellite whose two sides agree except where a test changes them.
struct AdSatellite : ::testing::Test {
    std::unique_ptr<Receiver> rx = make_receiver(false);
    static constexpr int slot = 4;

    void SetUp() override {
        EditTables& t = rx->tables;
        t.a_satname[slot] = "Astra 19.2";
        Bytes& a = t.a_satinfo[slot];
        Bytes& d = t.a_satinfo2[slot];
        // Longitude 192 (0x0C0): high nibble 0 in byte 4, low byte 0xC0.
        set_byte(a, 4, 0x00);
        set_byte(a, 15, 0xC0);
        set_byte(d, 4, 0x03); // DiSEqC "1", longitude high nibble 0
        set_byte(d, 15, 0xC0);
        put_word(a, 0, 1234);
        put_word(d, 11, 1234);
        set_byte(a, 10, 0x21); // LOF low 1 = 10750, LOF high 2 = 9750
        set_byte(d, 2, 0x01);
        set_byte(d, 3, 0x02);
        set_byte(a, 11, 0x80 | 0x10 | 0x03); // input B, 12 V on, 22 kHz off, DiSEqC "1"
        set_byte(d, 5, 0x01 | (2 << 5));     // 12 V on, band "22 kHz"
        set_byte(a, 14, (2 << 5) | 4);       // band "22 kHz", pol "Diseqc"
        set_byte(d, 10, 4);
        set_byte(a, 12, 92);
        set_byte(d, 13, 92);
        set_byte(a, 13, 0);
        set_byte(d, 14, 0);
        t.a_satdisp[0] = static_cast<char>(slot);
        t.d_satdisp[0] = static_cast<char>(slot);
    }
};

TEST_F(AdSatellite, PanelLinesWhenBothSidesAgree) {
    const std::vector<std::string> expected = {
        "Astra 19.2",         "analog+digital",     "Long:  19.2 e",  "Pos: 1234",
        "Analog Input: B",    "LOF low: 10750",     "LOF high: 9750", "Skew hor: 2",
        "Skew vert: -90",     "Diseqc: 1",          "12V:  on",       "22 kHz:  off",
        "Freq. band: 22 kHz", "Pol. contr.: Diseqc"};
    for (SatView view : {SatView::all, SatView::analog, SatView::digital}) {
        SCOPED_TRACE(static_cast<int>(view));
        EXPECT_EQ(lines_of(satellite_panel_text(*rx, slot, context(view, false))), expected);
    }
}

TEST_F(AdSatellite, DifferingSidesShowPerView) {
    // One change per property on the digital side, with the line each view shows.
    struct Case {
        const char* what;
        std::size_t byte;
        unsigned value;
        std::size_t line;
        const char* all;
        const char* analog;
        const char* digital;
    };
    const Case cases[] = {
        {"skew", 13, 95, 7, "Skew hor: diff. A/D!", "Skew hor: 2", "Skew hor: 5"},
        {"longitude", 4, 0x13, 2, "Long: different A/D!", "Long:  19.2 e", "Long:  44.8 e"},
        {"position", 12, 0xD3, 3, "Pos: different A/D!", "Pos: 1234", "Pos: 1235"},
        {"lof low", 2, 0x0B, 5, "LOF low: different A/D!", "LOF low: 10750", "LOF low: 10000"},
        {"lof high", 3, 0x08, 6, "LOF high: diff. A/D!", "LOF high: 9750", "LOF high: not found"},
        {"skew vert", 14, 100, 8, "Skew vert: diff. A/D!", "Skew vert: -90", "Skew vert: 10"},
        {"diseqc", 4, 0x04, 9, "Diseqc: diff. A/D!", "Diseqc: 1", "Diseqc: 2"},
        {"12 V", 5, 0x40, 10, "12V: diff. A/D!", "12V:  on", "12V:  off"},
        {"22 kHz", 5, 0x43, 11, "22 kHz: diff. A/D!", "22 kHz:  off", "22 kHz:  on"},
        {"band", 5, 0x21, 12, "Freq. band: diff. A/D!", "Freq. band: 22 kHz", "Freq. band: 0/12 V"},
        {"pol", 10, 0x03, 13, "Pol. contr.: diff. A/D!", "Pol. contr.: Diseqc",
         "Pol. contr.: 22 kHz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes saved = rx->tables.a_satinfo2[slot];
        set_byte(rx->tables.a_satinfo2[slot], c.byte, c.value);
        const char* expected[] = {c.all, c.analog, c.digital};
        for (SatView view : {SatView::all, SatView::analog, SatView::digital}) {
            const auto lines = lines_of(satellite_panel_text(*rx, slot, context(view, false)));
            ASSERT_GT(lines.size(), c.line);
            EXPECT_EQ(lines[c.line], expected[static_cast<int>(view)]) << static_cast<int>(view);
        }
        rx->tables.a_satinfo2[slot] = saved;
    }
}

TEST_F(AdSatellite, LongitudeHighNibbleSharesByteWithRadioStart) {
    set_byte(rx->tables.a_satinfo[slot], 4, 0x13);
    set_byte(rx->tables.a_satinfo[slot], 15, 0x20);
    EXPECT_EQ(analog_longitude(rx->tables.a_satinfo[slot]), 288u);
    EXPECT_EQ(lines_of(satellite_panel_text(*rx, slot, context(SatView::analog, false)))[2],
              "Long:  28.8 e");
}

TEST_F(AdSatellite, ActivityAndGermanLabels) {
    struct Case {
        bool analog, digital;
        Language language;
        const char* activity;
    };
    const Case cases[] = {{true, false, Language::english, "analog"},
                          {false, true, Language::english, "digital"},
                          {false, false, Language::english, "not active"},
                          {false, false, Language::german, "nich aktiv"}};
    for (const Case& c : cases) {
        rx->tables.a_satdisp[0] = static_cast<char>(c.analog ? slot : 0xFF);
        rx->tables.d_satdisp[0] = static_cast<char>(c.digital ? slot : 0xFF);
        const auto lines =
            lines_of(satellite_panel_text(*rx, slot, context(SatView::all, false, 0, c.language)));
        EXPECT_EQ(lines[1], c.activity);
        EXPECT_EQ(lines[4],
                  c.language == Language::german ? "Analog Eingang: B" : "Analog Input: B");
    }
}

TEST(SatellitePanel, CiVariantShowsDigitalSideOnly) {
    auto rx = make_receiver(true);
    EditTables& t = rx->tables;
    const int slot = 0;
    t.a_satname[slot] = Bytes("ABCDEFGHIJKLMNOP"); // 16 characters, no NUL
    Bytes& d = t.a_satinfo2[slot];
    set_byte(d, 11, 0x10); // longitude high nibble 1 (and position high byte)
    set_byte(d, 12, 0x20);
    set_byte(d, 15, 0x20); // longitude 0x120 = 288
    set_byte(d, 4, 9);     // whole byte: SMATV 3
    set_byte(d, 10, 0x25); // Ku/C 2, pol "Diseqc"
    // The mirror table differs but is never shown in the CI variant.
    set_byte(t.a_satinfo[slot], 12, 0);
    t.a_satdisp[0] = 0; // only in the analog order: not active in CI
    const std::vector<std::string> expected = {
        "ABCDEFGHIJKLMNOP",   "not active",      "Long:  28.8 e", "Ku/C control: 0/12 V",
        "LOF low: 11300",     "LOF high: 11300", "Skew hor: -90", "Skew vert: -90",
        "Diseqc: SMATV 3",    "12V:  off",       "22 kHz:  off",  "Freq. band: 13/18 V",
        "Pol. contr.: Diseqc"};
    EXPECT_EQ(lines_of(satellite_panel_text(*rx, slot, context(SatView::all, true))), expected);

    // The D 2500 receiver adds the position of the digital side.
    const auto with_positioner =
        lines_of(satellite_panel_text(*rx, slot, context(SatView::digital, true, 3)));
    ASSERT_EQ(with_positioner.size(), expected.size() + 1);
    EXPECT_EQ(with_positioner[3], "Pos: 4128");
}

TEST(GeneralPanel, LimitsBlockOnlyWithPositioner) {
    auto rx = make_receiver(false);
    Bytes& image = rx->image;
    put_word(image, layout::east_limit, 5000);
    put_word(image, layout::west_limit, 4999);
    put_word(image, layout::positioner_position, 77);
    set_byte(image, layout::loop_through, 0xFE); // bits 0-1 = 2: B
    put_word(image, layout::pin, 7);
    set_byte(image, layout::lnb_power, 1); // ignored outside the CI variant
    EXPECT_EQ(general_panel_text(*rx, context(SatView::all, false)),
              "East limit: No limits\rWest limit: 4999\rPosition : 77\rLoop: B\rLNB Power: On "
              "\rPIN: 0007");
    EXPECT_EQ(general_panel_text(*rx, context(SatView::all, false, 0, Language::german)),
              "Ost Limit: keine Limits\rWest Limit: 4999\rPosition : 77\rLoop: B\rLNB Power: On "
              "\rPIN: 0007");

    set_byte(image, layout::loop_through, 0xFC); // bits 0-1 = 0
    EXPECT_NE(general_panel_text(*rx, context(SatView::all, false)).find("\rLoop: off\r"),
              std::string::npos);

    rx->ci_flag = true;
    EXPECT_EQ(general_panel_text(*rx, context(SatView::all, true)), "\rLNB Power: Off \rPIN: 0007");
    set_byte(image, layout::lnb_power, 0);
    set_byte(image, layout::loop_through, 0x01);
    put_word(image, layout::east_limit, 5001);
    EXPECT_EQ(
        general_panel_text(*rx, context(SatView::all, true, 3)),
        "East limit: 5001\rWest limit: 4999\rPosition : 77\rLoop: A\rLNB Power: On \rPIN: 0007");
}

TEST(GeneralPanel, PinShowsFourDigitsOfAnyNumber) {
    auto rx = make_receiver(true);
    const struct {
        unsigned stored;
        const char* shown;
    } cases[] = {{0, "0000"},     {7, "0007"},     {9999, "9999"},
                 {10000, "0000"}, {12345, "2345"}, {65535, "5535"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        put_word(rx->image, layout::pin, c.stored);
        EXPECT_EQ(general_panel_text(*rx, context(SatView::all, true)),
                  std::string("\rLNB Power: On \rPIN: ") + c.shown);
    }
}

TEST(AnalogChannelPanel, DecodesEveryField) {
    Bytes record(16, '\0');
    put_word(record, 0, 4402);
    put_word(record, 2, 0xFE00 | 150); // bits 9-15 are not part of the index
    put_word(record, 4, 400);
    set_byte(record, 6, 0x7F); // Unclamped, LT 31
    set_byte(record, 7, 0x7D); // hor, Ku, 27 MHz, adaptive, level 2
    set_byte(record, 8, 0x3C); // locked, fav, mono, bandwidth 4
    put_field(record, 9, "ARD");
    const std::vector<std::string> expected = {"ARD",
                                               "frequ = 1100,5",
                                               "Pol: hor",
                                               "Ku-Band",
                                               "Bandw.: 27 MHz",
                                               "Video level: 2",
                                               "Decoder: Unclamped",
                                               "LT:31",
                                               "Audio mode: Mono",
                                               "Audio bandw.: 500",
                                               "left: 650",
                                               "right: 900",
                                               "deemp.:  Adapt.",
                                               "FAV:  yes",
                                               "Ch. lock:  locked"};
    PanelContext ctx = context(SatView::analog, false);
    ctx.decimal_separator = ',';
    EXPECT_EQ(lines_of(analog_channel_panel_text(record, ctx)), expected);

    Bytes plain(16, '\0');
    set_byte(plain, 6, 0xA0); // decoder mode 5 has no name
    set_byte(plain, 8, 0x07); // audio bandwidth 7 has no name
    const auto lines = lines_of(analog_channel_panel_text(plain, ctx));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "Pol: vert");
    EXPECT_EQ(lines[3], "C-Band");
    EXPECT_EQ(lines[6], "Decoder: (5)");
    EXPECT_EQ(lines[9], "Audio bandw.: (7)");
    EXPECT_EQ(lines[12], "deemp.:  50 us");
    EXPECT_EQ(lines[14], "Ch. lock:  free");
}

TEST(TransponderPanel, CountsChannelsOfTheSlotUsingIt) {
    auto rx = make_receiver(false);
    EditTables& t = rx->tables;
    const int slot = 2;
    Bytes tp(12, '\0');
    put_word(tp, 0, 27500);
    put_u24(tp, 5, 10714600);
    set_byte(tp, 8, 1);
    set_byte(tp, 9, 2);
    t.d_tp[slot][0] = Bytes(12, '\0');
    t.d_tp[slot][1] = tp;
    t.set_tp_count(slot, 2);
    auto channel = [](unsigned tp_index) {
        Bytes record(40, '\0');
        put_word(record, 0, tp_index);
        return record;
    };
    const unsigned tv_uses[] = {1, 0, 1, 1, 1}; // the last one lies past tv_count
    for (int k = 0; k < 5; ++k)
        t.d_ch[slot][static_cast<std::size_t>(k)] = channel(tv_uses[k]);
    t.set_tv_count(slot, 4);
    t.d_ch[slot][600] = channel(0);
    t.set_radio_count(slot, 1);
    t.d_ch[3][0] = channel(1); // another slot's channel
    t.set_tv_count(3, 1);

    EXPECT_EQ(transponder_panel_text(*rx, slot, 1, context(SatView::digital, false)),
              "Transponder 2\rF = 10715\rPolarity = hor.\rSR = 27500\rFEC = 3/4\r3 TV channels\r0 "
              "Radio channels");
    EXPECT_EQ(transponder_panel_text(*rx, slot, 0, context(SatView::digital, false)),
              "Transponder 1\rF = 0\rPolarity = vert.\rSR = 0\rFEC = 1/2\r1 TV channels\r1 Radio "
              "channels");
}

TEST(DigitalChannelPanel, HexAndDecimalForms) {
    Bytes record(40, '\0');
    put_word(record, 2, 0x1A2B);
    put_word(record, 28, 0x00FF);
    put_word(record, 30, 1);
    put_word(record, 32, 0xFFFF);
    put_word(record, 34, 0x0100);
    put_field(record, 6, "ABCDEFGHIJKLMNOPQRST"); // exactly 20 characters
    set_byte(record, 26, 1);
    set_byte(record, 27, 0x41); // a letter right after the name must not join it
    set_byte(record, 39, 1);
    const PanelContext ctx = context(SatView::digital, false);
    EXPECT_EQ(digital_channel_panel_text(record, true, ctx),
              "ABCDEFGHIJKLMNOPQRST\rS ID: 1A2B\rPCR ID: 00FF\rText ID: 0001\rVideo ID: "
              "FFFF\rAudio ID: 0100"
              "\rStatus: scrambled\rFAV channel\rlocked");
    EXPECT_EQ(
        digital_channel_panel_text(record, false, ctx),
        "ABCDEFGHIJKLMNOPQRST\rS ID: 6699\rPCR ID: 255\rText ID: 1\rVideo ID: 65535\rAudio ID: 256"
        "\rStatus: scrambled\rFAV channel\rlocked");
    Bytes plain(40, '\0');
    put_field(plain, 6, Bytes("K\xE4se", 4)); // Windows-1252 a-umlaut
    EXPECT_EQ(
        lines_of(digital_channel_panel_text(plain, false, ctx)),
        (std::vector<std::string>{"Käse", "S ID: 0", "PCR ID: 0", "Text ID: 0", "Video ID: 0",
                                  "Audio ID: 0", "Status: FTA", "no FAV channel", "not locked"}));
}

TEST(Panels, OutOfRangeArgumentsGiveEmptyText) {
    auto rx = make_receiver(false);
    const PanelContext ctx = context(SatView::all, false);
    EXPECT_EQ(satellite_panel_text(*rx, -1, ctx), "");
    EXPECT_EQ(satellite_panel_text(*rx, 50, ctx), "");
    EXPECT_EQ(transponder_panel_text(*rx, 0, 255, ctx), "");
    EXPECT_EQ(transponder_panel_text(*rx, 0, -1, ctx), "");
    // Short records read their missing bytes as zero.
    EXPECT_EQ(lines_of(digital_channel_panel_text(Bytes(), false, ctx))[1], "S ID: 0");
    EXPECT_EQ(lines_of(analog_channel_panel_text(Bytes(3, '\x10'), ctx))[1], "frequ = 1028");
}

} // namespace
} // namespace sendolin
