#include "editing/values/input_rules.h"

#include <gtest/gtest.h>

namespace sendolin {
namespace {

TEST(ClickSteps, ButtonGivesDirectionAndModifiersGiveStep) {
    struct Case {
        Click click;
        bool forward;
        int range;
        int skew;
        bool toggles;
    };
    const Case cases[] = {
        {{MouseButton::left, false, false}, true, 1, 1, true},
        {{MouseButton::right, false, false}, false, 1, 1, false},
        {{MouseButton::middle, false, false}, false, 1, 1, false},
        {{MouseButton::left, true, false}, true, 10, 10, true},
        {{MouseButton::right, true, true}, false, 100, 10, false},
        {{MouseButton::left, false, true}, true, 1, 1, true}, // Ctrl alone: step 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.click.button) << " shift "
                                          << c.click.shift << " ctrl " << c.click.ctrl);
        EXPECT_EQ(steps_forward(c.click), c.forward);
        EXPECT_EQ(range_step(c.click), c.range);
        EXPECT_EQ(skew_step(c.click), c.skew);
        EXPECT_EQ(toggles(c.click), c.toggles);
    }
}

TEST(CycleCode, WrapsAtBothEndsAndBringsStrayCodesBack) {
    EXPECT_EQ(cycle_code(6, 7, true), 7u);
    EXPECT_EQ(cycle_code(7, 7, true), 0u);
    EXPECT_EQ(cycle_code(0, 7, false), 7u);
    EXPECT_EQ(cycle_code(9, 7, true), 0u);  // beyond the set: forward starts again
    EXPECT_EQ(cycle_code(9, 7, false), 8u); // backward steps down, still beyond
}

TEST(KeyFilters, DigitBoxesDropEverythingButDigitsAndBackspace) {
    struct Case {
        KeyFilter filter;
        char32_t key;
        bool passes;
    };
    const Case cases[] = {
        {KeyFilter::digits, '0', true},      {KeyFilter::digits, '9', true},
        {KeyFilter::digits, '\b', true},     {KeyFilter::digits, 'a', false},
        {KeyFilter::digits, '-', false},     {KeyFilter::digits, ' ', false},
        {KeyFilter::digits, '\r', false},    {KeyFilter::digits, U'\u00e4', false},
        {KeyFilter::hex_digits, 'F', true},  {KeyFilter::hex_digits, 'f', true},
        {KeyFilter::hex_digits, 'G', false}, {KeyFilter::hex_digits, '7', true},
        {KeyFilter::any, 'x', true},         {KeyFilter::any, ' ', true},
        {KeyFilter::any, U'\u00e4', true},   {KeyFilter::any, '\r', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.filter) << " key " << static_cast<unsigned>(c.key));
        EXPECT_EQ(key_passes(c.filter, c.key), c.passes);
    }
    EXPECT_EQ(pid_key_filter(true), KeyFilter::digits);
    EXPECT_EQ(pid_key_filter(false), KeyFilter::hex_digits);
}

TEST(KeyFilters, TypedTextKeepsOnlyWhatTheBoxLetsThrough) {
    EXPECT_EQ(filter_typed(KeyFilter::digits, "1a2-3 4\b"), "1234\b");
    EXPECT_EQ(filter_typed(KeyFilter::hex_digits, "1fG2A"), "1f2A");
    EXPECT_EQ(filter_typed(KeyFilter::digits, "N\xc3\xa4"
                                              "5"),
              "5");
    EXPECT_EQ(filter_typed(KeyFilter::any, "Astra 19\xc3\xa4"), "Astra 19\xc3\xa4");
    EXPECT_EQ(filter_typed(KeyFilter::digits, ""), "");
}

TEST(ParseInteger, DecimalWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"0042", 42},
        {"-5", -5},
        {"+7", 7},
        {"2147483647", 2147483647LL},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_integer(c.text), c.value);
    }
}

TEST(ParseInteger, InvalidMessageQuotesTheText) {
    const Message m = invalid_integer_message("12a");
    EXPECT_EQ(m.en, "'12a' is not a valid integer value.");
    EXPECT_EQ(m.de, "'12a' ist kein gültiger Integerwert.");
    EXPECT_EQ(invalid_integer_message("").en, "'' is not a valid integer value.");
}

} // namespace
} // namespace sendolin
