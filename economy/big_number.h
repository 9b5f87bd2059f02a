#pragma once
// The texts of amounts: the big-number form, and the "{0}" label formats (from
// ui/text_format.h) that every amount label of the collectables and coins uses.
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

#include "ui/text_format.h"

namespace QuorvGamesSDKSlim::Collectable {

inline constexpr std::string_view k_DecimalSeparator = ".";

std::string BigNumberText(long long n);
// The big-number form when `hideBigNumbers`, else the plain integer.
std::string AmountText(long long n, bool hideBigNumbers);

// The "{0}" label formats (ui/text_format.h), under the names the amount labels use.
using UI::CapturedTextFormat;
using UI::FormatWithArgument;

}  // namespace QuorvGamesSDKSlim::Collectable
