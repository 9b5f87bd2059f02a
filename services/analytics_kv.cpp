/*
 * Keeps the type flags and the values in step: each setter wipes everything through Clear, then
 * sets its own pair, and ValueText picks by flag.
 */
#include "services/analytics_kv.h"

#include <sstream>
#include <utility>

namespace QuorvGamesSDKSlim::Analytics {

void kv::Clear() {
    // The key is kept.
    IsString = IsLong = IsDouble = false;
    valueString.clear();
    valueLong = 0;
    valueDouble = 0;
}

void kv::SetValueString(std::string value) {
    Clear();
    IsString = true;
    valueString = std::move(value);
}

void kv::SetValueLong(std::int64_t value) {
    Clear();
    IsLong = true;
    valueLong = value;
}

void kv::SetValueDouble(double value) {
    Clear();
    IsDouble = true;
    valueDouble = value;
}

std::string kv::ValueText() const {
    if (IsLong) return std::to_string(valueLong);
    if (IsDouble) {
        std::ostringstream out;
        // Default stream formatting keeps six significant digits: 0.1234567 becomes 0.123457.
        out << valueDouble;
        return out.str();
    }
    // A kv that was never set also ends here and reads as empty.
    return valueString;
}

}  // namespace QuorvGamesSDKSlim::Analytics
