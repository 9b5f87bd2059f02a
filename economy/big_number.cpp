#include "economy/big_number.h"

#include "economy/decimal_text.h"
#include "engine/ui/text.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

std::string Pattern(long long n, double divisor, int decimals, const char* suffix) {
    detail::DecimalText decimal = detail::DecimalText::Significant(static_cast<double>(n) / divisor, 15);
    decimal.RoundHalfAwayFromZero(decimals);
    return decimal.Text(decimals, std::string(k_DecimalSeparator)) + suffix;
}

}  // namespace

std::string BigNumberText(long long n) {
    if (n >= 100'000'000) return Pattern(n, 1'000'000.0, 1, "M");
    if (n >= 1'000'000) return Pattern(n, 1'000'000.0, 2, "M");
    if (n >= 100'000) return Pattern(n, 1'000.0, 1, "k");
    if (n >= 10'000) return Pattern(n, 1'000.0, 2, "k");
    return std::to_string(n);
}

std::string AmountText(long long n, bool hideBigNumbers) {
    return hideBigNumbers ? BigNumberText(n) : std::to_string(n);
}

std::string FormatWithArgument(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("{0}")) {
            out += argument;
            i += 2;
        } else if (rest.starts_with("{{") || rest.starts_with("}}")) {
            out.push_back(format[i]);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

void CapturedTextFormat::Show(hex::Text& label, std::string_view argument) {
    if (!m_captured) Set(label.text());
    label.SetText(FormatWithArgument(m_TextFormat, argument));
}

void CapturedTextFormat::Set(std::string format) {
    m_TextFormat = std::move(format);
    m_captured = true;
}

}  // namespace QuorvGamesSDKSlim::Collectable
