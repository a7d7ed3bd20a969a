// The find rule: a name holds the text, ignoring case and accents, in the
// four channel lists of the satellites the views list.

#include "model/channel_find.h"

#include "image/codecs.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sendolin {
namespace {

void put_name(Record& record, std::size_t at, std::size_t size, const Bytes& name) {
    put_field(record, at, (name + Bytes(size, '\0')).substr(0, size));
}

/// Slot 2 digital and analog-active, slot 5 digital only, slot 8 in no view.
std::unique_ptr<Receiver> receiver() {
    auto rx = std::make_unique<Receiver>();
    EditTables& t = rx->tables;
    t.d_satdisp[0] = 2;
    t.d_satdisp[1] = 5;
    t.a_satdisp[0] = 2;
    t.a_satdisp2 = derive_a_satdisp2(t);
    const auto digital = [&](int slot, bool radio, std::vector<Bytes> names) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            Record& r =
                t.d_ch[slot][static_cast<std::size_t>(digital_element(static_cast<int>(k), radio))];
            r = Bytes(layout::digital_channel_size, '\0');
            put_name(r, digital_channel::name, digital_channel::name_size, names[k]);
        }
        radio ? t.set_radio_count(slot, static_cast<int>(names.size()))
              : t.set_tv_count(slot, static_cast<int>(names.size()));
    };
    digital(2, false, {"Das Erste", "ZDF", "T\xE9l\xE9 Monte Carlo"}); // Télé
    digital(2, true,
            {"Bayern 3", "Radio Fran\xE7"
                         "aise"}); // Française
    digital(5, false,
            {"Stra\xDF"
             "e TV",
             "ZDFneo"}); // Straße
    digital(8, false, {"ZDF hidden"});
    t.a_chnumber[analog_tv][2] = 2;
    put_name(t.a_ch[analog_tv][2][0] = Bytes(16, '\0'), analog_channel::name,
             analog_channel::name_size, "zdf");
    put_name(t.a_ch[analog_tv][2][1] = Bytes(16, '\0'), analog_channel::name,
             analog_channel::name_size,
             "\xC9"
             "cran"); // Écran
    t.a_chnumber[analog_radio][2] = 1;
    put_name(t.a_ch[analog_radio][2][0] = Bytes(16, '\0'), analog_channel::name,
             analog_channel::name_size, "SWR1");
    return rx;
}

std::string found_text(const std::vector<FoundChannel>& found) {
    std::string text;
    for (const FoundChannel& f : found)
        text += std::to_string(f.slot) + " " + channel_list_name(f.list).en + " " +
                std::to_string(f.row + 1) + " " + f.name + "; ";
    return text;
}

TEST(ChannelFind, MatchesIgnoringCaseAndAccentsInTheListedSatellites) {
    const auto rx = receiver();
    struct Case {
        const char* text; // UTF-8, as typed
        const char* found;
    };
    const Case cases[] = {
        {"zdf", "2 analog TV 1 zdf; 2 digital TV 2 ZDF; 5 digital TV 2 ZDFneo; "},
        {"ERSTE", "2 digital TV 1 Das Erste; "},
        {"tele", "2 digital TV 3 Télé Monte Carlo; "},
        {"TÉLÉ", "2 digital TV 3 Télé Monte Carlo; "},
        {"ecran", "2 analog TV 2 Écran; "},
        {"francais", "2 digital radio 2 Radio Française; "},
        {"strasse", "5 digital TV 1 Straße TV; "},
        {"straße", "5 digital TV 1 Straße TV; "},
        {"swr", "2 analog radio 1 SWR1; "},
        {"n 3", "2 digital radio 1 Bayern 3; "},
        {"hidden", ""}, // slot 8 is in no view
        {"ARD", ""},
        {"zdf\xC5\x82", ""}, // ł: no name can hold it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found_text(find_channels(*rx, 0, c.text)), c.found);
    }
    EXPECT_EQ(find_channels(*rx, 0, "").size(), 10u);
}

TEST(ChannelFind, AnAnalogListOfACiImageIsNotSearched) {
    auto rx = receiver();
    rx->ci_flag = true;
    EXPECT_EQ(found_text(find_channels(*rx, 0, "zdf")),
              "2 digital TV 2 ZDF; 5 digital TV 2 ZDFneo; ");
}

} // namespace
} // namespace sendolin
