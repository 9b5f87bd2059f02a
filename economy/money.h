#pragma once
// Money: an amount of money with exactly two decimal places, held as a whole number of
// hundredths (fixed point, 64-bit), so sums and comparisons are exact.
//
// Made from a binary floating-point value, it takes the value as the shortest decimal that
// reads back as it (2.675 is 2.675, not 2.67499999...) and rounds that to two places, a
// midpoint away from zero: 2.675 -> 2.68, -2.675 -> -2.68, 0.005 -> 0.01. Copying keeps the
// value; reading it as a double gives the nearest double to the hundredths.
//
// Limits: |value| < 9.2e16 (the hundredths must fit 64 bits). Anything beyond, and NaN or an
// infinity, throws std::overflow_error, as no decimal holds it.

#include <compare>
#include <cstdint>

namespace QuorvGamesSDKSlim::Collectable {

class Money {
public:
    Money() = default;
    // Rounds to two places, a midpoint away from zero. Implicit, as amounts are written plainly.
    Money(double value);  // NOLINT(google-explicit-constructor)
    Money(const Money&) = default;
    Money& operator=(const Money&) = default;

    static Money FromHundredths(std::int64_t hundredths);

    double Value() const { return static_cast<double>(m_hundredths) / 100.0; }
    std::int64_t Hundredths() const { return m_hundredths; }
    operator double() const { return Value(); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const Money&, const Money&) = default;
    friend auto operator<=>(const Money&, const Money&) = default;

private:
    std::int64_t m_hundredths = 0;
};

}  // namespace QuorvGamesSDKSlim::Collectable
