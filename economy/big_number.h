#pragma once
// The texts of amounts: the big-number form and the "{0}" label formats that every amount
// label of the collectables and coins uses.
//
// Big-number form of n (the value is divided in double precision, then written with the
// pattern: at least one integer digit, at most one ("0.#") or two ("0.##") decimals, the last
// kept digit rounded half away from zero, trailing zeros and a trailing separator dropped):
//
//   n >= 100 000 000               n / 1 000 000   "0.#M"    150 000 000 -> 150M
//   1 000 000 <= n < 100 000 000   n / 1 000 000   "0.##M"   1 234 567   -> 1.23M
//   100 000 <= n < 1 000 000       n / 1 000       "0.#k"    123 456     -> 123.5k
//   10 000 <= n < 100 000          n / 1 000       "0.##k"   15 500      -> 15.5k
//   n < 10 000, negatives too      n               integer   9 999       -> 9999
//
// As the platform's number formatting does, the quotient is first taken to 15 significant
// digits and then rounded to the pattern (so 100.05 shows as 100.1 with "0.#", although its
// double lies a hair below). The decimal separator is k_DecimalSeparator: the engine has no
// number culture, and "." is what the game's languages use.

#include <string>
#include <string_view>

namespace hex {
class Text;
}

namespace QuorvGamesSDKSlim::Collectable {

inline constexpr std::string_view k_DecimalSeparator = ".";

std::string BigNumberText(long long n);
// The big-number form when `hideBigNumbers`, else the plain integer.
std::string AmountText(long long n, bool hideBigNumbers);

// `format` with every "{0}" replaced by `argument` ("{{" and "}}" stand for single braces).
// A format without "{0}" is returned as it is.
std::string FormatWithArgument(std::string_view format, std::string_view argument);

// A label's design-time format, captured from the label's own text the first time it is
// used (the text holds "{0}" with a prefix or suffix around it, "+{0}", "{0} coins"). Later
// changes of the label's text do not change the format.
class CapturedTextFormat {
public:
    // Captures on first use, then sets the label to the format filled with `argument`.
    void Show(hex::Text& label, std::string_view argument);
    // Sets the format without reading a label (the earn message's "+{0}").
    void Set(std::string format);

    bool IsCaptured() const { return m_captured; }
    const std::string& Format() const { return m_TextFormat; }

private:
    std::string m_TextFormat;
    bool m_captured = false;
};

}  // namespace QuorvGamesSDKSlim::Collectable
