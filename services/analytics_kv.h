#pragma once
// kv: one parameter of an analytics event, a key with exactly one typed value (text, 64-bit
// whole number or double). The setters clear all three values before they set one, so a reused
// kv never carries a stale value of another type.

#include <cstdint>
#include <string>

namespace QuorvGamesSDKSlim::Analytics {

struct kv {
    std::string key;
    bool IsString = false;
    bool IsLong = false;
    bool IsDouble = false;
    std::string valueString;
    std::int64_t valueLong = 0;
    double valueDouble = 0;

    void SetValueString(std::string value);
    void SetValueLong(std::int64_t value);
    void SetValueDouble(double value);

    // The value as text: the string itself, the number in decimal.
    std::string ValueText() const;

    bool operator==(const kv&) const = default;

private:
    void Clear();
};

}  // namespace QuorvGamesSDKSlim::Analytics
