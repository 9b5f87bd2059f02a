#include "economy/money.h"

#include <cmath>
#include <stdexcept>

#include "economy/decimal_text.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {
// Whole units whose hundredths still fit 64 bits with room for the rounding step.
constexpr double k_MaxMagnitude = 9.2e16;
}  // namespace

Money::Money(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= k_MaxMagnitude) {
        throw std::overflow_error("Money: value out of range");
    }
    detail::DecimalText decimal = detail::DecimalText::Shortest(value);
    decimal.RoundHalfAwayFromZero(2);
    m_hundredths = decimal.Scaled(2);
}

Money Money::FromHundredths(std::int64_t hundredths) {
    Money money;
    money.m_hundredths = hundredths;
    return money;
}

}  // namespace QuorvGamesSDKSlim::Collectable
