#pragma once
// Decimal digits of a binary floating-point value, for the texts and values that behave as
// decimals (Money, the big-number form of amounts). Internal to economy/.

#include <string>

namespace QuorvGamesSDKSlim::Collectable::detail {

// A finite value as sign, digits and the position of the decimal point: value =
// (negative ? -1 : 1) x 0.d1 d2 d3 ... x 10^point. No leading zeros; zero has no digits.
struct DecimalText {
    bool negative = false;
    std::string digits;
    int point = 0;

    // The shortest digits that read back as `value` (what the value "is" as a decimal).
    static DecimalText Shortest(double value);
    // `value` rounded to `significant` digits, as the formatting of decimal patterns does.
    static DecimalText Significant(double value, int significant);

    // Rounds to `decimals` places after the point, a midpoint away from zero.
    void RoundHalfAwayFromZero(int decimals);
    // The integer part and the first `decimals` places as one integer (digits beyond are
    // cut); the caller knows it fits.
    long long Scaled(int decimals) const;
    // "-12.5": at least one integer digit, at most `maxDecimals` places, trailing zeros and a
    // trailing point dropped; `separator` between the parts. Round first.
    std::string Text(int maxDecimals, const std::string& separator) const;
};

}  // namespace QuorvGamesSDKSlim::Collectable::detail
