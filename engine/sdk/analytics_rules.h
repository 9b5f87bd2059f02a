#pragma once
// The checks the analytics stand-ins share: each answers "" for a value the service accepts,
// else the one-line reason written to the record. Reasons quote no caller text beyond a
// single offending character (shown as 0xNN when it is not printable), so a reason is always
// one short line.

#include <cstddef>
#include <string>
#include <string_view>

namespace hex::analytics_rules {

// Characters of UTF-8 text: the bytes that are not continuation bytes.
std::size_t Utf8Length(std::string_view text);

// A GameAnalytics id segment: 1..32 of letters, digits and `_ . ( ) ! ?`.
std::string SegmentReason(std::string_view segment);
// A GameAnalytics custom dimension value: 1..32 of letters, digits, space and `- _ . ( ) ! ?`.
std::string DimensionValueReason(std::string_view value);
// An event name of 1..`maxLength` characters ("event name is empty", "event name has 46
// characters (at most 45)").
std::string EventNameReason(std::string_view name, std::size_t maxLength);
// "26 parameters (at most 25)" beyond `maxCount`.
std::string ParameterCountReason(std::size_t count, std::size_t maxCount);

}  // namespace hex::analytics_rules
