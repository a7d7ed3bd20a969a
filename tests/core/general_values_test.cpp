#include "editing/values/general_values.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "model/panel_texts.h"

#include "image_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace sendolin {
namespace {

Click left(bool shift = false, bool ctrl = false) {
    return {MouseButton::left, shift, ctrl};
}
Click right(bool shift = false, bool ctrl = false) {
    return {MouseButton::right, shift, ctrl};
}

/// A full image buffer of seeded noise: a write outside the setting's bytes
/// shows as a changed byte.
Bytes noisy_image(unsigned seed = 5) {
    return testing::random_bytes(layout::image_buffer_size, seed);
}

void put_u16(Bytes& image, std::size_t offset, unsigned value) {
    put_field(image, offset, word_str(value));
}

/// Every byte of `after` equals `before` except at `changed` (offset -> value).
void expect_image(const Bytes& before, const Bytes& after,
                  const std::map<std::size_t, unsigned>& changed) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto it = changed.find(i);
        const unsigned expected = it == changed.end() ? byte_at(before, i) : it->second;
        if (byte_at(after, i) != expected)
            ADD_FAILURE() << "byte 0x" << std::hex << i << " is 0x" << unsigned(byte_at(after, i))
                          << ", expected 0x" << expected;
    }
}

TEST(GeneralToggles, InvertBitZeroAndShowTheNewState) {
    struct Case {
        GeneralControl control;
        std::size_t offset;
        unsigned before;
        unsigned after;
        const char* text;
    };
    const Case cases[] = {
        {GeneralControl::gmt, layout::gmt, 0x02, 0x03, "on"},
        {GeneralControl::gmt, layout::gmt, 0x03, 0x02, "off"},
        {GeneralControl::summertime, layout::summer_time, 0xFE, 0xFF, "on"},
        {GeneralControl::aspect, layout::aspect, 0x02, 0x03, "16:9"},
        {GeneralControl::aspect, layout::aspect, 0x03, 0x02, "4:3"},
        {GeneralControl::tvmode, layout::tv_standard, 0x00, 0x01, "SECAM"},
        {GeneralControl::tvmode, layout::tv_standard, 0x81, 0x80, "PAL"},
        // LNB power: on means the whole byte is 0.
        {GeneralControl::lnbpower, layout::lnb_power, 0x00, 0x01, " off"},
        {GeneralControl::lnbpower, layout::lnb_power, 0x01, 0x00, " on"},
        {GeneralControl::lnbpower, layout::lnb_power, 0x03, 0x02, " off"},
        {GeneralControl::loop, layout::loop_through, 0x05, 0x06, " B"},
        {GeneralControl::loop, layout::loop_through, 0x06, 0x04, " off"},
        {GeneralControl::loop, layout::loop_through, 0xF0, 0xF1, " A"},
        {GeneralControl::loop, layout::loop_through, 0x07, 0x04, " off"}, // 3 is B too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.control) << " from " << c.before);
        Bytes image = noisy_image();
        set_byte(image, c.offset, c.before);
        const Bytes before = image;
        PositionerLimits limits{1200, 3400};
        EXPECT_EQ(click_general_field(c.control, image, limits, left(true, true)),
                  std::optional<std::string>(c.text));
        expect_image(before, image, {{c.offset, c.after}});
        EXPECT_EQ(limits.east, 1200u);
        EXPECT_EQ(limits.west, 3400u);

        // Only the left button toggles.
        const Bytes toggled = image;
        EXPECT_FALSE(click_general_field(c.control, image, limits, right()).has_value());
        EXPECT_EQ(image, toggled);
    }
}

struct LimitCase {
    const char* what;
    GeneralControl control;
    unsigned value;
    PositionerLimits limits;
    Click click;
    unsigned stored;
    const char* text;
};

void run(const LimitCase& c) {
    SCOPED_TRACE(c.what);
    const std::size_t offset =
        c.control == GeneralControl::limiteast ? layout::east_limit : layout::west_limit;
    Bytes image = noisy_image();
    put_u16(image, offset, c.value);
    const Bytes before = image;
    PositionerLimits limits = c.limits;
    EXPECT_EQ(click_general_field(c.control, image, limits, c.click),
              std::optional<std::string>(c.text));
    expect_image(before, image, {{offset, c.stored >> 8}, {offset + 1, c.stored & 0xFF}});
    if (c.control == GeneralControl::limiteast) {
        EXPECT_EQ(limits.east, c.stored);
        EXPECT_EQ(limits.west, c.limits.west);
    } else {
        EXPECT_EQ(limits.west, c.stored);
        EXPECT_EQ(limits.east, c.limits.east);
    }
}

TEST(GeneralLimits, EastLimitSteps) {
    const GeneralControl east = GeneralControl::limiteast;
    const LimitCase cases[] = {
        {"forward from no limits gives 1000", east, 5000, {5000, 3000}, left(), 1000, "1000"},
        {"forward past W gives no limits", east, 2995, {2995, 3000}, left(true), 5000, "No limits"},
        {"forward from 5000 with W below 1000 gives no limits",
         east,
         5000,
         {5000, 900},
         left(),
         5000,
         "No limits"},
        {"backward from 1000 gives no limits",
         east,
         1000,
         {1000, 3000},
         right(),
         5000,
         "No limits"},
        {"backward from no limits gives W", east, 5000, {5000, 3000}, right(), 3000, "3000"},
        {"backward from no limits with W at no limits gives 4999",
         east,
         5000,
         {5000, 5000},
         right(),
         4999,
         "4999"},
        {"shift and ctrl step 100", east, 1000, {1000, 5000}, left(true, true), 1100, "1100"},
        {"a forward step over 5000 starts again at 1000",
         east,
         4950,
         {4950, 5000},
         left(true, true),
         1000,
         "1000"},
        // The working W bounds the step, not the image's west limit.
        {"an odd low value backward gives no limits",
         east,
         0,
         {0, 3000},
         right(true),
         5000,
         "No limits"},
    };
    for (const LimitCase& c : cases)
        run(c);
}

TEST(GeneralLimits, WestLimitSteps) {
    const GeneralControl west = GeneralControl::limitwest;
    const LimitCase cases[] = {
        {"backward below E gives no limits",
         west,
         1200,
         {1195, 1200},
         right(true),
         5000,
         "No limits"},
        {"forward from no limits gives E", west, 5000, {1200, 5000}, left(), 1200, "1200"},
        {"forward onto 5000 is no limits", west, 4999, {1200, 4999}, left(), 5000, "No limits"},
        {"backward inside the window steps", west, 3000, {1000, 3000}, right(), 2999, "2999"},
        {"backward from no limits", west, 5000, {1000, 5000}, right(true, true), 4900, "4900"},
        {"a stored value far above 5000 forward gives E",
         west,
         65535,
         {1000, 65535},
         left(),
         1000,
         "1000"},
    };
    for (const LimitCase& c : cases)
        run(c);
}

TEST(GeneralPosition, StoredOnlyInsideTheWorkingLimits) {
    struct Case {
        const char* text;
        PositionerLimits limits;
        std::optional<unsigned> stored;
        const char* shown; // nullptr: ignored or refused
        bool error;
    };
    const Case cases[] = {
        {"1199", {1200, 3400}, std::nullopt, nullptr, false},
        {"3401", {1200, 3400}, std::nullopt, nullptr, false},
        {"3400", {1200, 3400}, 3400, "3400", false},
        {"1200", {1200, 3400}, 1200, "1200", false},
        {"0042", {0, 3400}, 42, "42", false},
        {"5000", {5000, 5000}, 5000, "5000", false},
        {"", {1200, 3400}, std::nullopt, nullptr, true},
        {"99999999999", {0, 65535}, std::nullopt, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bytes image = noisy_image();
        const Bytes before = image;
        const EntryResult result = enter_position(image, c.limits, c.text);
        EXPECT_EQ(result.text, c.shown ? std::optional<std::string>(c.shown) : std::nullopt);
        EXPECT_EQ(result.error.has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(result.error->en,
                      "'" + std::string(c.text) + "' is not a valid integer value.");
        }
        std::map<std::size_t, unsigned> changed;
        if (c.stored) {
            changed = {{layout::positioner_position, *c.stored >> 8},
                       {layout::positioner_position + 1, *c.stored & 0xFF}};
        }
        expect_image(before, image, changed);
    }
}

TEST(GeneralPin, StoredClampedAndShownAsFourDigits) {
    struct Case {
        const char* text;
        std::optional<unsigned> stored;
        const char* shown;
    };
    const Case cases[] = {
        {"7", 7, "0007"},
        {"1234", 1234, "1234"},
        {"12345", 12345, "2345"},
        {"70000", 65535, "0000"},
        {"0000", 0, "0000"},
        {"-5", 0, "-0005"},
        {"", std::nullopt, nullptr},
        {"12a", std::nullopt, nullptr},
        {"99999999999", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bytes image = noisy_image();
        const Bytes before = image;
        const EntryResult result = enter_pin(image, c.text);
        EXPECT_EQ(result.text, c.shown ? std::optional<std::string>(c.shown) : std::nullopt);
        EXPECT_EQ(result.error.has_value(), !c.stored.has_value());
        std::map<std::size_t, unsigned> changed;
        if (c.stored)
            changed = {{layout::pin, *c.stored >> 8}, {layout::pin + 1, *c.stored & 0xFF}};
        expect_image(before, image, changed);
    }
    EXPECT_EQ(pin_text(123456), "3456");
}

TEST(GeneralCombos, StoreTheSelectedIndexInTheirByte) {
    struct Case {
        GeneralControl control;
        std::size_t offset;
        std::size_t items;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {GeneralControl::timezone, layout::time_zone, 39, "London", "Rio De Janeiro"},
        {GeneralControl::timezone_adp, layout::time_zone, 36, "London", "Rio De Janeiro"},
        {GeneralControl::menulanguage, layout::menu_language, 5, "English", "Espanol"},
        {GeneralControl::menulanguage_adp, layout::menu_language, 4, "English", "Espanol"},
        {GeneralControl::mainaudio, layout::main_audio_language, 21, "Arabic", "Turkish"},
        {GeneralControl::secondaudio, layout::second_audio_language, 21, "Arabic", "Turkish"},
        {GeneralControl::timeoffset, layout::time_offset, 121, "-60", "+60"},
        {GeneralControl::banner, layout::banner_time, 7, "2 sec", "10 sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        const auto items = general_combo_items(c.control);
        ASSERT_EQ(items.size(), c.items);
        EXPECT_STREQ(items.front(), c.first);
        EXPECT_STREQ(items.back(), c.last);

        Bytes image = noisy_image();
        const Bytes before = image;
        const int last = static_cast<int>(c.items) - 1;
        EXPECT_TRUE(choose_general_item(c.control, image, last));
        expect_image(before, image, {{c.offset, static_cast<unsigned>(last)}});
        EXPECT_TRUE(choose_general_item(c.control, image, 0));
        expect_image(before, image, {{c.offset, 0}});

        // No item selected (text typed into the combo), or none of that number.
        const Bytes chosen = image;
        EXPECT_FALSE(choose_general_item(c.control, image, -1));
        EXPECT_FALSE(choose_general_item(c.control, image, static_cast<int>(c.items)));
        EXPECT_EQ(image, chosen);
    }
    Bytes image = noisy_image();
    const Bytes before = image;
    EXPECT_TRUE(general_combo_items(GeneralControl::gmt).empty());
    EXPECT_FALSE(choose_general_item(GeneralControl::gmt, image, 0));
    EXPECT_EQ(image, before);
}

TEST(GeneralLoad, FieldTextsAndComboItemsFromTheImage) {
    Bytes image = noisy_image();
    put_u16(image, layout::east_limit, 5000);
    put_u16(image, layout::west_limit, 2345);
    put_u16(image, layout::positioner_position, 1500);
    set_byte(image, layout::loop_through, 0x07); // 3 in bits 0-1
    set_byte(image, layout::lnb_power, 0x00);
    set_byte(image, layout::gmt, 0x03);
    set_byte(image, layout::summer_time, 0x02);
    set_byte(image, layout::aspect, 0x01);
    set_byte(image, layout::tv_standard, 0x01);
    put_u16(image, layout::pin, 12345);
    set_byte(image, layout::time_zone, 37);
    set_byte(image, layout::menu_language, 4);
    set_byte(image, layout::banner_time, 7);
    set_byte(image, layout::time_offset, 120);
    struct Row {
        GeneralControl control;
        const char* english;
        const char* german;
    };
    const Row rows[] = {
        {GeneralControl::limiteast, "No limits", "keine Limits"},
        {GeneralControl::limitwest, "2345", "2345"},
        {GeneralControl::position, "1500", "1500"},
        {GeneralControl::loop, " B", " B"},
        {GeneralControl::lnbpower, " on", " on"},
        {GeneralControl::gmt, "on", "on"},
        {GeneralControl::summertime, "off", "off"},
        {GeneralControl::aspect, "16:9", "16:9"},
        {GeneralControl::tvmode, "Secam", "Secam"},
        {GeneralControl::pin, "2345", "2345"},
        {GeneralControl::banner, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.control));
        EXPECT_EQ(general_field_text(r.control, image, Language::english), r.english);
        EXPECT_EQ(general_field_text(r.control, image, Language::german), r.german);
    }
    set_byte(image, layout::lnb_power, 0x02);
    EXPECT_EQ(general_field_text(GeneralControl::lnbpower, image, Language::english), " off");

    // 37 is a city of the 39-city list only; 4 a language of the five-item list only.
    EXPECT_EQ(general_item_of(GeneralControl::timezone, image), 37);
    EXPECT_EQ(general_item_of(GeneralControl::timezone_adp, image), -1);
    EXPECT_EQ(general_item_of(GeneralControl::menulanguage, image), 4);
    EXPECT_EQ(general_item_of(GeneralControl::menulanguage_adp, image), -1);
    EXPECT_EQ(general_item_of(GeneralControl::banner, image), -1);
    EXPECT_EQ(general_item_of(GeneralControl::timeoffset, image), 120);
    EXPECT_EQ(general_item_of(GeneralControl::gmt, image), -1);
}

TEST(GeneralLayout, ControlsOfEachVariant) {
    using G = GeneralControl;
    // receiver type 3 gives a CI image the positioner layout.
    struct Case {
        bool ci;
        int receiver_type;
        bool digital_only;
    };
    const Case cases[] = {{true, 0, true},  {true, 1, true},   {true, 8, true},
                          {true, 3, false}, {false, 0, false}, {false, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ci " << c.ci << " type " << c.receiver_type);
        EXPECT_EQ(digital_only_settings(c.ci, c.receiver_type), c.digital_only);
        const bool v = c.digital_only;
        for (G control : {G::limiteast, G::limitwest, G::loop, G::position, G::timezone_adp,
                          G::menulanguage_adp})
            EXPECT_EQ(general_control_shown(control, c.ci, c.receiver_type), !v);
        for (G control : {G::mainaudio, G::secondaudio, G::timezone, G::menulanguage, G::tvmode})
            EXPECT_EQ(general_control_shown(control, c.ci, c.receiver_type), v);
        for (G control :
             {G::lnbpower, G::gmt, G::summertime, G::timeoffset, G::banner, G::aspect, G::pin})
            EXPECT_TRUE(general_control_shown(control, c.ci, c.receiver_type));
    }
    EXPECT_EQ(general_control_of("cmb_2ndaudio"), G::secondaudio);
    EXPECT_EQ(general_control_of("cmb_timezone_adp"), G::timezone_adp);
    EXPECT_EQ(general_control_of("txt_position"), G::position);
    EXPECT_EQ(general_control_of("lbl_longitude"), std::nullopt);
}

TEST(GeneralLimits, WorkingLimitsComeFromTheImage) {
    Bytes image(layout::image_buffer_size, '\0');
    put_u16(image, layout::east_limit, 1234);
    put_u16(image, layout::west_limit, 5000);
    const PositionerLimits limits = limits_from_image(image);
    EXPECT_EQ(limits.east, 1234u);
    EXPECT_EQ(limits.west, 5000u);
    EXPECT_EQ(limit_text(5000), "No limits");
    EXPECT_EQ(limit_text(4999), "4999");
    EXPECT_EQ(limit_text(5001), "5001");
}

// The bytes each control may change.
std::map<std::size_t, unsigned> allowed_bits(GeneralControl control) {
    using G = GeneralControl;
    switch (control) {
    case G::limiteast:
        return {{layout::east_limit, 0xFF}, {layout::east_limit + 1, 0xFF}};
    case G::limitwest:
        return {{layout::west_limit, 0xFF}, {layout::west_limit + 1, 0xFF}};
    case G::position:
        return {{layout::positioner_position, 0xFF}, {layout::positioner_position + 1, 0xFF}};
    case G::pin:
        return {{layout::pin, 0xFF}, {layout::pin + 1, 0xFF}};
    case G::loop:
        return {{layout::loop_through, 0x03}};
    case G::gmt:
        return {{layout::gmt, 0x01}};
    case G::summertime:
        return {{layout::summer_time, 0x01}};
    case G::aspect:
        return {{layout::aspect, 0x01}};
    case G::tvmode:
        return {{layout::tv_standard, 0x01}};
    case G::lnbpower:
        return {{layout::lnb_power, 0x01}};
    case G::timezone:
    case G::timezone_adp:
        return {{layout::time_zone, 0xFF}};
    case G::menulanguage:
    case G::menulanguage_adp:
        return {{layout::menu_language, 0xFF}};
    case G::mainaudio:
        return {{layout::main_audio_language, 0xFF}};
    case G::secondaudio:
        return {{layout::second_audio_language, 0xFF}};
    case G::timeoffset:
        return {{layout::time_offset, 0xFF}};
    case G::banner:
        return {{layout::banner_time, 0xFF}};
    }
    return {};
}

std::string random_entry(std::mt19937& random) {
    static const char alphabet[] = "0123456789-+ a\b";
    std::string text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n)
        text += alphabet[random() % (sizeof alphabet - 1)];
    return text;
}

// Random clicks, entries and combo choices over random settings: nothing is
// written outside the control's bits, a limit click keeps the working limit
// equal to the image's, and the position only lands inside the window.
TEST(GeneralProperty, RandomInputStaysInItsSetting) {
    std::mt19937 random(77);
    for (int round = 0; round < 20; ++round) {
        Bytes image = noisy_image(static_cast<unsigned>(random()));
        PositionerLimits limits = limits_from_image(image);
        for (int step = 0; step < 200; ++step) {
            const auto control = static_cast<GeneralControl>(random() % 18);
            const Click click{static_cast<MouseButton>(random() % 3), random() % 2 == 0,
                              random() % 2 == 0};
            const std::string entry = random_entry(random);
            const int index = static_cast<int>(random() % 130) - 2;
            SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step
                                              << " control " << static_cast<int>(control)
                                              << " entry '" << entry << "' index " << index);
            const Bytes before = image;
            const PositionerLimits limits_before = limits;
            std::optional<std::string> text;
            switch (random() % 3) {
            case 0:
                text = click_general_field(control, image, limits, click);
                break;
            case 1:
                if (control == GeneralControl::pin) text = enter_pin(image, entry).text;
                if (control == GeneralControl::position)
                    text = enter_position(image, limits, entry).text;
                break;
            default:
                choose_general_item(control, image, index);
                break;
            }
            const auto allowed = allowed_bits(control);
            for (std::size_t i = 0; i < image.size(); ++i) {
                const unsigned changed = byte_at(before, i) ^ byte_at(image, i);
                if (changed == 0) continue;
                const auto it = allowed.find(i);
                ASSERT_TRUE(it != allowed.end() && (changed & ~it->second) == 0)
                    << "byte 0x" << std::hex << i;
            }
            if (control == GeneralControl::limiteast && text) {
                EXPECT_EQ(limits.east, get_word(image, layout::east_limit));
            } else if (control == GeneralControl::limitwest && text) {
                EXPECT_EQ(limits.west, get_word(image, layout::west_limit));
            } else {
                EXPECT_EQ(limits.east, limits_before.east);
                EXPECT_EQ(limits.west, limits_before.west);
            }
            if (control == GeneralControl::position && text) {
                const unsigned position = get_word(image, layout::positioner_position);
                EXPECT_GE(position, limits.east);
                EXPECT_LE(position, limits.west);
            }
        }
    }
}

TEST(GeneralProperty, ShortImageIsNeverWrittenPastItsEnd) {
    Bytes image(layout::east_limit + 1, '\0');
    PositionerLimits limits;
    EXPECT_FALSE(click_general_field(GeneralControl::limiteast, image, limits, left()));
    EXPECT_FALSE(click_general_field(GeneralControl::loop, image, limits, left()));
    EXPECT_FALSE(enter_position(image, {0, 65535}, "5").text);
    EXPECT_EQ(image.size(), layout::east_limit + 1);
}

} // namespace
} // namespace sendolin
