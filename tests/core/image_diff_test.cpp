// The comparison behind verify and diff: each kind of edit, made on the
// demo image and saved, gives the lines the user reads.

#include "model/image_diff.h"

#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sendolin {
namespace {

std::vector<std::string> english(const std::vector<Message>& lines) {
    std::vector<std::string> out;
    for (const Message& m : lines)
        out.push_back(m.en);
    return out;
}

/// The demo image after `edit` and a save, read back as a file would be.
std::unique_ptr<Receiver> edited(bool ci, const std::function<void(Receiver&)>& edit) {
    auto rx = std::make_unique<Receiver>(demo_receiver(ci ? DemoVariant::ci : DemoVariant::ad));
    edit(*rx);
    EXPECT_FALSE(rebuild(*rx, 0));
    decode_image(*rx);
    return rx;
}

struct DiffCase {
    const char* what;
    std::function<void(Receiver&)> edit;
    std::vector<std::string> details;
    std::vector<std::string> summary;
};

TEST(ImageDiff, EachKindOfEditIsNamedInTheUsersTerms) {
    const DiffCase cases[] = {
        {"nothing", [](Receiver&) {}, {}, {"identical"}},
        {"satellite renamed",
         [](Receiver& rx) { rx.tables.a_satname[1] = "Hotbird"; },
         {"satellite 2 (Hotbird 13.0E): name \"Hotbird 13.0E\" -> \"Hotbird\""},
         {"satellite 2 (Hotbird 13.0E): name differs"}},
        {"digital TV channel removed",
         [](Receiver& rx) {
             auto& list = rx.tables.d_ch[0];
             list.erase(list.begin() + 1);
             list.insert(list.begin() + 599, Bytes(40, '\0'));
             rx.tables.set_tv_count(0, rx.tables.tv_count(0) - 1);
         },
         {"satellite 1 (Astra 19.2E): digital TV channels removed: \"arte\""},
         {"satellite 1 (Astra 19.2E): 1 digital TV channel differs"}},
        {"two radio channels swapped",
         [](Receiver& rx) {
             std::swap(rx.tables.d_ch[0][capacity::radio_offset],
                       rx.tables.d_ch[0][capacity::radio_offset + 1]);
         },
         {"satellite 1 (Astra 19.2E): digital radio channels moved: \"Bayern 3\""},
         {"satellite 1 (Astra 19.2E): 1 digital radio channel differs"}},
        {"a PID and a name in one list",
         [](Receiver& rx) {
             put_word(rx.tables.d_ch[0][3], digital_channel::video_pid, 0x1FF);
             put_field(rx.tables.d_ch[0][0], digital_channel::name, Bytes(20, '\0'));
             put_field(rx.tables.d_ch[0][0], digital_channel::name, "Erstes");
         },
         {"satellite 1 (Astra 19.2E): digital TV channel \"ZDF\" changed: video PID: 110 \u2192 "
          "511",
          "satellite 1 (Astra 19.2E): digital TV channel renamed: name: Das Erste \u2192 Erstes"},
         {"satellite 1 (Astra 19.2E): 2 digital TV channels differ"}},
        {"flags of a digital and an analog channel",
         [](Receiver& rx) {
             set_byte(rx.tables.d_ch[0][0], digital_channel::fav, 1);
             set_byte(rx.tables.d_ch[0][0], digital_channel::locked, 1);
             Record& ard = rx.tables.a_ch[analog_tv][0][0];
             set_byte(ard, analog_channel::audio_flags,
                      byte_at(ard, analog_channel::audio_flags) | 0x10);
         },
         {"satellite 1 (Astra 19.2E): analog TV channel \"ARD\" changed: fav: off \u2192 on",
          "satellite 1 (Astra 19.2E): digital TV channel \"Das Erste\" changed: fav: off \u2192 "
          "on, "
          "locked: off \u2192 on"},
         {"satellite 1 (Astra 19.2E): 1 analog TV channel differs, 1 digital TV channel differs"}},
        // The same service on the same transponder under another name, on
        // another row, is a rename; another service on the same row is not.
        {"renamed and moved, and replaced on its row",
         [](Receiver& rx) {
             auto& list = rx.tables.d_ch[0];
             put_field(list[0], digital_channel::name, Bytes(20, '\0'));
             put_field(list[0], digital_channel::name, "Erstes");
             std::swap(list[0], list[2]);
             put_field(list[0], digital_channel::name, Bytes(20, '\0'));
             put_field(list[0], digital_channel::name, "Neu");
             put_word(list[0], digital_channel::service_id, 4242);
         },
         {"satellite 1 (Astra 19.2E): digital TV channels added: \"Neu\"",
          "satellite 1 (Astra 19.2E): digital TV channels removed: \"phoenix\"",
          "satellite 1 (Astra 19.2E): digital TV channel renamed: name: Das Erste \u2192 Erstes"},
         {"satellite 1 (Astra 19.2E): 3 digital TV channels differ"}},
        {"a transponder's symbol rate",
         [](Receiver& rx) { put_word(rx.tables.d_tp[1][0], transponder::symbol_rate, 22000); },
         {"satellite 2 (Hotbird 13.0E): transponder \"10992 MHz V\" changed: symbol rate: 27500 "
          "\u2192 22000"},
         {"satellite 2 (Hotbird 13.0E): 1 transponder differs"}},
        {"analog channel added, LNB and PIN changed",
         [](Receiver& rx) {
             EditTables& t = rx.tables;
             t.a_ch[analog_tv][0][t.a_chnumber[analog_tv][0]++] = t.a_ch[analog_tv][0][2];
             set_byte(t.a_satinfo2[0], a_satinfo2_field::lof_high, 2);
             put_field(rx.image, layout::pin, word_str(1234));
         },
         {"satellite 1 (Astra 19.2E): digital LOF high 10600 -> 9750",
          "satellite 1 (Astra 19.2E): analog TV channels added: \"RTL\"",
          "general settings: PIN 0 -> 1234"},
         {"satellite 1 (Astra 19.2E): LNB values differ, 1 analog TV channel differs",
          "general settings: PIN differs"}},
        {"transponder added, satellite no longer digital",
         [](Receiver& rx) {
             EditTables& t = rx.tables;
             Bytes tp(t.d_tp[1][0]);
             put_u24(tp, transponder::frequency, 12000000);
             set_byte(tp, transponder::polarity, 0);
             t.d_tp[1][static_cast<std::size_t>(t.tp_count(1))] = tp;
             t.set_tp_count(1, t.tp_count(1) + 1);
             t.d_satdisp = t.d_satdisp.substr(1) + "\xFF";
         },
         {"satellite 1 (Astra 19.2E): no longer digital-active",
          "satellite 2 (Hotbird 13.0E): place in the digital order 2 -> 1",
          "satellite 2 (Hotbird 13.0E): transponders added: \"12000 MHz V\"",
          "satellite 3 (Astra 28.2E): place in the digital order 3 -> 2",
          "satellite 4 (Thor 0.8W): place in the digital order 4 -> 3",
          "satellite 5 (Türksat 42.0E): place in the digital order 5 -> 4"},
         {"satellite 1 (Astra 19.2E): activity differs",
          "satellite 2 (Hotbird 13.0E): order differs, 1 transponder differs",
          "satellite 3 (Astra 28.2E): order differs", "satellite 4 (Thor 0.8W): order differs",
          "satellite 5 (Türksat 42.0E): order differs"}},
    };
    const auto before = edited(false, [](Receiver&) {});
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto after = edited(false, c.edit);
        const ImageComparison comparison = compare_images(*before, *after);
        EXPECT_EQ(english(comparison.detail_lines()), c.details);
        EXPECT_EQ(english(comparison.summary_lines()), c.summary);
        EXPECT_EQ(comparison.identical(), c.details.empty());
    }
}

TEST(ImageDiff, BytesNoListNamesStillCount) {
    const auto a = edited(true, [](Receiver&) {});
    for (const bool headers : {true, false}) {
        SCOPED_TRACE(headers);
        Receiver b = *a;
        // A free transponder slot and a byte of the segment-2 header.
        set_byte(b.image, layout::transponder_area_end - 1, 0x77);
        set_byte(b.image, layout::segment2_header + 5, 0x77);
        CompareOptions options;
        options.compare_headers = headers;
        const ImageComparison comparison = compare_images(*a, b, options);
        std::vector<std::string> expected;
        if (headers) expected.push_back("image: 1 byte of the segment headers differs");
        expected.push_back("image: 1 byte outside the lists and settings differs");
        EXPECT_EQ(english(comparison.detail_lines()), expected);
    }
    // Once something is named, the unnamed bytes do not add a line of their own.
    Receiver c = *a;
    c.tables.a_satname[0] = "X";
    rebuild(c, 0);
    set_byte(c.image, layout::transponder_area_end - 1, 0x77);
    decode_image(c);
    EXPECT_EQ(compare_images(*a, c).differences.size(), 1u);
}

TEST(ImageDiff, GermanLinesAndTheVariant) {
    const auto ad = edited(false, [](Receiver& rx) { rx.tables.a_satname[1] = "Hotbird"; });
    const auto ci = edited(true, [](Receiver&) {});
    const ImageComparison same = compare_images(*ad, *ad);
    EXPECT_EQ(same.summary_lines().front().de, "identisch");
    const auto before = edited(false, [](Receiver&) {});
    const ImageComparison renamed = compare_images(*before, *ad);
    EXPECT_EQ(renamed.summary_lines().front().de,
              "Satellit 2 (Hotbird 13.0E): Name unterscheidet sich");
    const ImageComparison variant = compare_images(*ad, *ci);
    EXPECT_EQ(variant.detail_lines().front().en, "image: variant AD -> CI");
}

} // namespace
} // namespace sendolin
