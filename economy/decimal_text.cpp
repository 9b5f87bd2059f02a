/*
 * Turns a double into decimal digits by printing it with the standard library and parsing the
 * text, so that rounding and formatting work on digits instead of binary fractions. Shortest and
 * Significant differ in how they print and share Parse. Scaled and Text cut surplus digits, so a
 * caller that wants rounding calls RoundHalfAwayFromZero first.
 */
#include "economy/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace QuorvGamesSDKSlim::Collectable::detail {

namespace {

// Parses "-1.2345e+05" / "123.45" / "1e-07" into a DecimalText.
DecimalText Parse(const char* text) {
    DecimalText out;
    const char* p = text;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    std::string digits;
    int pointAt = -1;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            pointAt = static_cast<int>(digits.size());
        } else {
            digits.push_back(*p);
        }
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    const int exponent = (*p == 'e' || *p == 'E') ? std::atoi(p + 1) : 0;
    // Strip leading zeros (moving the point) and trailing zeros.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    // "0.05" arrives as digits "005" with the point at 1; dropping two zeros leaves "5" and point
    // -1, which is 0.5 x 10^-1.
    pointAt -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out.digits = digits;
    out.point = digits.empty() ? 0 : pointAt + exponent;
    if (digits.empty()) out.negative = false;
    return out;
}

}  // namespace

DecimalText DecimalText::Shortest(double value) {
    char buffer[64];
    // to_chars writes no terminator, so one byte is held back for it. It may choose plain or
    // exponent form, and Parse reads both.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = '\0';
    return Parse(buffer);
}

DecimalText DecimalText::Significant(double value, int significant) {
    char buffer[64];
    // The precision counts the digits after the point, hence one less: 1234.5 with 3 significant
    // digits prints as 1.23e+03. The count must be at least 1.
    std::snprintf(buffer, sizeof(buffer), "%.*e", significant - 1, value);
    return Parse(buffer);
}

void DecimalText::RoundHalfAwayFromZero(int decimals) {
    // 2.345 to 2 places has digits "2345" and point 1, so 3 digits are kept and the '5' after them
    // turns "234" into "235", giving 2.35.
    const int keep = point + decimals;  // digits kept
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
        digits.clear();
        point = 0;
        negative = false;
        return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran past the first digit: 9.99 to 1 place goes from "99" to "00" to "100"
            // with point 2, which is 10.
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) {
        point = 0;
        negative = false;
    }
}

long long DecimalText::Scaled(int decimals) const {
    long long value = 0;
    for (int i = 0; i < point + decimals; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        value = value * 10 + (i >= 0 && at < digits.size() ? digits[at] - '0' : 0);
    }
    return negative ? -value : value;
}

std::string DecimalText::Text(int maxDecimals, const std::string& separator) const {
    std::string integer;
    for (int i = 0; i < point; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        integer.push_back(at < digits.size() ? digits[at] : '0');
    }
    if (integer.empty()) integer = "0";
    std::string fraction;
    for (int place = 1; place <= maxDecimals; ++place) {
        // A negative index is a zero between the point and the first digit: 0.05 has point -1, so
        // place 1 gives '0' and place 2 gives '5'.
        const int index = point + place - 1;
        fraction.push_back(index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                                  : '0');
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = negative ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += separator + fraction;
    return out;
}

}  // namespace QuorvGamesSDKSlim::Collectable::detail
