#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sendolin {
namespace {

struct DemoCase {
    DemoVariant variant;
    const char* name;
    const char* example_file;
};
void PrintTo(const DemoCase& c, std::ostream* out) {
    *out << c.name;
}

class DemoImage : public ::testing::TestWithParam<DemoCase> {
  protected:
    bool ci() const { return GetParam().variant == DemoVariant::ci; }
    Bytes saved() const { return demo->image.substr(0, layout::image_size(ci())); }

    /// The saved file loaded again as "load" does.
    std::unique_ptr<Receiver> reloaded() const {
        auto rx = std::make_unique<Receiver>();
        rx->ci_flag = layout::ci_flag_of_file_size(saved().size());
        rx->image.replace(0, saved().size(), saved());
        report = decode_image(*rx);
        return rx;
    }

    std::unique_ptr<Receiver> demo = std::make_unique<Receiver>(demo_receiver(GetParam().variant));
    mutable DecodeReport report;
};

TEST_P(DemoImage, LoadsBackToTheSameTablesAndSavesIdentically) {
    const auto rx = reloaded();
    EXPECT_TRUE(report.clean()) << report.describe().en;
    EXPECT_EQ(rx->ci_flag, ci());
    const EditTables& want = demo->tables;
    const EditTables& got = rx->tables;
    EXPECT_EQ(got.d_satdisp, want.d_satdisp);
    if (!ci()) {
        EXPECT_EQ(got.a_satdisp, want.a_satdisp);
    }
    for (int s = 0; s < layout::satellite_slots; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        EXPECT_EQ(got.a_satname[s], want.a_satname[s]);
        EXPECT_EQ(got.a_satinfo2[s], want.a_satinfo2[s]);
        EXPECT_EQ(got.a_satinfo[s], want.a_satinfo[s]);
        EXPECT_EQ(got.d_sat1[s], want.d_sat1[s]);
        for (int t = 0; t < want.tp_count(s); ++t)
            EXPECT_EQ(got.d_tp[s][t], want.d_tp[s][t]);
        for (int k = 0; k < want.tv_count(s); ++k)
            EXPECT_EQ(got.d_ch[s][k], want.d_ch[s][k]);
        for (int k = 0; k < want.radio_count(s); ++k)
            EXPECT_EQ(got.d_ch[s][capacity::radio_offset + k],
                      want.d_ch[s][capacity::radio_offset + k]);
        if (ci()) continue;
        for (int list : {analog_tv, analog_radio}) {
            ASSERT_EQ(got.a_chnumber[list][s], want.a_chnumber[list][s]);
            for (int k = 0; k < want.a_chnumber[list][s]; ++k)
                EXPECT_EQ(got.a_ch[list][s][k], want.a_ch[list][s][k]);
        }
    }
    ASSERT_FALSE(rebuild(*rx, 0));
    EXPECT_EQ(rx->image.substr(0, layout::image_size(ci())), saved());
}

TEST_P(DemoImage, HoldsConsistentPlausibleSatellitesAndChannels) {
    const EditTables& t = demo->tables;
    EXPECT_EQ(demo->image.substr(0, 20), Bytes("\x01HanDan BroadInfoCom"));
    int digital_satellites = 0, scrambled = 0, free_to_air = 0, analog_channels = 0;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const bool digital = in_order(t.d_satdisp, s);
        const bool analog = !ci() && in_order(t.a_satdisp, s);
        if (!digital && !analog) {
            EXPECT_EQ(t.a_satname[s], "") << "slot " << s;
            continue;
        }
        const std::string name = cp1252_to_utf8(t.a_satname[s]);
        SCOPED_TRACE(name);
        // The name ends with the orbital position the records hold, e.g. "Thor 0.8W".
        const unsigned longitude = digital_longitude(t.a_satinfo2[s], ci());
        const unsigned tenths = longitude < 1800 ? longitude : 3600 - longitude;
        const std::string position = std::to_string(tenths / 10) + "." +
                                     std::to_string(tenths % 10) + (longitude < 1800 ? "E" : "W");
        EXPECT_EQ(name.substr(name.size() - position.size()), position);
        if (!ci()) {
            // Equal sides: the view of all satellites shows values, not "different A/D!".
            EXPECT_EQ(analog_longitude(t.a_satinfo[s]), longitude);
            EXPECT_EQ(byte_at(t.a_satinfo[s], a_satinfo_field::lof) & 0x07u,
                      byte_at(t.a_satinfo2[s], a_satinfo2_field::lof_low));
            EXPECT_EQ(byte_at(t.a_satinfo[s], a_satinfo_field::switching) & 0x07u,
                      byte_at(t.a_satinfo2[s], a_satinfo2_field::diseqc) & 0x07u);
        }
        if (digital) {
            ++digital_satellites;
            EXPECT_GT(t.tp_count(s), 0);
            EXPECT_GT(t.tv_count(s), 0);
            for (int k = 0; k < t.tv_count(s); ++k) {
                const Record& ch = t.d_ch[s][k];
                EXPECT_LT(static_cast<int>(rec_word(ch, digital_channel::tp_index)), t.tp_count(s));
                EXPECT_NE(rec_word(ch, digital_channel::video_pid), 0u);
                (byte_at(ch, digital_channel::scrambled) ? scrambled : free_to_air) += 1;
            }
            for (int k = 0; k < t.radio_count(s); ++k)
                EXPECT_LT(static_cast<int>(rec_word(t.d_ch[s][capacity::radio_offset + k],
                                                    digital_channel::tp_index)),
                          t.tp_count(s));
            for (int i = 0; i < t.tp_count(s); ++i)
                EXPECT_GT(rec_u24(t.d_tp[s][i], transponder::frequency), 10'700'000u);
        }
        if (analog) {
            EXPECT_GT(t.a_chnumber[analog_tv][s], 0);
            analog_channels += t.a_chnumber[analog_tv][s] + t.a_chnumber[analog_radio][s];
        }
    }
    EXPECT_GE(digital_satellites, 5);
    EXPECT_GT(scrambled, 0);
    EXPECT_GT(free_to_air, scrambled);
    EXPECT_EQ(analog_channels > 0, !ci());
    EXPECT_EQ(derive_a_satdisp2(t), t.a_satdisp2)
        << "every analog satellite is shown with receiver type 7";
}

TEST_P(DemoImage, CommittedExampleIsTheCurrentDemo) {
    const auto file =
        read_whole_file(std::string(SENDOLIN_SOURCE_DIR) + "/examples/" + GetParam().example_file,
                        layout::image_buffer_size);
    ASSERT_FALSE(file.error) << file.error->en;
    EXPECT_TRUE(file.bytes == saved())
        << "remake it with: sendolin-tool demo --variant " << GetParam().name << " examples/"
        << GetParam().example_file;
}

INSTANTIATE_TEST_SUITE_P(Variants, DemoImage,
                         ::testing::Values(DemoCase{DemoVariant::ad, "ad", "demo-ad.bin"},
                                           DemoCase{DemoVariant::ci, "ci", "demo-ci.bin"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace sendolin
