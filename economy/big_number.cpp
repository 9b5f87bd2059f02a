/*
 * Turns amounts into label text by choosing a divisor, a number of decimals and a suffix from
 * their size, then passing these to one shared formatter.
 */
#include "economy/big_number.h"

#include "economy/decimal_text.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

std::string Pattern(long long n, double divisor, int decimals, const char* suffix) {
    detail::DecimalText decimal = detail::DecimalText::Significant(static_cast<double>(n) / divisor, 15);
    decimal.RoundHalfAwayFromZero(decimals);
    return decimal.Text(decimals, std::string(k_DecimalSeparator)) + suffix;
}

}  // namespace

std::string BigNumberText(long long n) {
    // The largest threshold is tested first, so each line needs only a lower bound: 250 000 fails
    // two tests, passes the third and gives 250k.
    if (n >= 100'000'000) return Pattern(n, 1'000'000.0, 1, "M");
    if (n >= 1'000'000) return Pattern(n, 1'000'000.0, 2, "M");
    if (n >= 100'000) return Pattern(n, 1'000.0, 1, "k");
    if (n >= 10'000) return Pattern(n, 1'000.0, 2, "k");
    return std::to_string(n);
}

std::string AmountText(long long n, bool hideBigNumbers) {
    return hideBigNumbers ? BigNumberText(n) : std::to_string(n);
}

}  // namespace QuorvGamesSDKSlim::Collectable
