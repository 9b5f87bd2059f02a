// The texts and values of amounts: the big-number form at its thresholds, the "{0}" label
// format captured once, and Money's rounding to two places.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "economy/big_number.h"
#include "economy/money.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Collectable;

// Amounts below 10000 and negative ones stay plain. From 10000 two decimals are kept and from
// 100000 one, so 10005 becomes 10.01k and 100050 becomes 100.1k; millions change from two to one
// at 100M. The unit is chosen before rounding, which is why 999999 reads 1000k and not 1M.
TEST(BigNumberText, EachRangeUsesItsPatternAndRoundsTheLastKeptDigit) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {
        {0, "0"},           {9999, "9999"},        {10000, "10k"},          {10005, "10.01k"},
        {15500, "15.5k"},   {99999, "100k"},       {100000, "100k"},        {123456, "123.5k"},
        {100050, "100.1k"}, {999999, "1000k"},     {1000000, "1M"},         {1234567, "1.23M"},
        {99999999, "100M"}, {99990000, "99.99M"},  {100000000, "100M"},     {150000000, "150M"},
        {123456789, "123.5M"}, {-5, "-5"},        {-15500, "-15500"},      {-150000000, "-150000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNumberText(c.n), c.text) << c.n;
    // With false the short form is off and the digits are written out.
    EXPECT_EQ(AmountText(15500, false), "15500");
}

TEST(TextFormat, ArgumentFillsEveryPlaceholderAndBracesEscape) {
    EXPECT_EQ(FormatWithArgument("+{0}", "12.5k"), "+12.5k");
    EXPECT_EQ(FormatWithArgument("{0} / {0}", "3"), "3 / 3");
    // The outer pairs each become one brace and the inner {0} takes the argument, which leaves
    // {7}.
    EXPECT_EQ(FormatWithArgument("{{{0}}}", "7"), "{7}");
    EXPECT_EQ(FormatWithArgument("coins", "7"), "coins");
}

class CapturedTextFormatTest : public hex::testing::EngineTest {};

TEST_F(CapturedTextFormatTest, TheDesignTimeTextIsCapturedOnceAndLaterEditsDoNotChangeIt) {
    auto& text = hex::GameObject::CreateWith<hex::RectTransform>("Label").AddComponent<hex::Text>();
    text.SetText("x{0} coins");
    CapturedTextFormat format;
    format.Show(text, "5");
    EXPECT_EQ(text.text(), "x5 coins");
    // This text has no placeholder, so capturing the format again would lose the 6.
    text.SetText("something else");
    format.Show(text, "6");
    EXPECT_EQ(text.text(), "x6 coins");
    EXPECT_EQ(format.Format(), "x{0} coins");
}

// The double nearest to 2.675 lies slightly below it, yet 268 is expected, so rounding has to
// follow the decimal value as written.
TEST(MoneyValue, RoundsToHundredthsWithMidpointsAwayFromZero) {
    const struct {
        double in;
        long long hundredths;
    } cases[] = {
        {2.675, 268},  {-2.675, -268}, {0.125, 13},   {-0.125, -13},  {0.005, 1},
        {-0.005, -1},  {1.004, 100},   {1.0049, 100}, {19.999, 2000}, {0, 0},
        {-0.004, 0},   {123456.785, 12345679},
    };
    for (const auto& c : cases) EXPECT_EQ(Money(c.in).Hundredths(), c.hundredths) << c.in;
}

TEST(MoneyValue, CopiesAndConversionKeepTheRoundedValue) {
    const Money price = 2.675;
    const Money copy(price);
    EXPECT_EQ(copy, price);
    // The conversion gives the rounded 2.68, not the 2.675 that was passed in.
    EXPECT_DOUBLE_EQ(static_cast<double>(copy), 2.68);
    EXPECT_LT(Money(1.0), Money(1.01));
}

TEST(MoneyValue, ValuesNoDecimalCanHoldAreRefused) {
    EXPECT_THROW(Money(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(Money(std::numeric_limits<double>::infinity()), std::overflow_error);
    // This value is finite, but its 1e19 hundredths exceed a signed 64-bit integer, which ends
    // near 9.2e18.
    EXPECT_THROW(Money(1e17), std::overflow_error);
}

}  // namespace
