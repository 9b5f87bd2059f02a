/*
 * Turns each rule into a text that is empty when the value passes. Segments and dimension values
 * share one length and character check and differ only in the punctuation allowed; their reasons
 * are fragments such as "is empty", which the caller completes with a subject. Event name and
 * parameter count reasons stand alone.
 */
#include "engine/sdk/analytics_rules.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/sdk/analytics_sdk.h"

namespace hex::analytics_rules {
namespace {

// The plain ranges do not depend on the locale, and bytes of non-ASCII letters fall outside them.
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string CharText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Visible ASCII is quoted as it is. Other bytes apart from the space become hex, so "é" in
    // UTF-8 is reported by its first byte, 0xc3.
    if (byte >= 0x21 && byte < 0x7f) return Log::Concat('\'', c, '\'');
    if (byte == ' ') return "' '";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return hex;
}

// Length and character rule shared by segments and dimension values; `extra` lists the
// punctuation allowed besides letters and digits, `allowed` names the set in the reason.
std::string CharacterRule(std::string_view text, std::string_view extra, std::string_view allowed) {
    if (text.empty()) return "is empty";
    // Length is tested before content: 33 letters give "has 33 characters (at most 32)".
    if (const std::size_t length = Utf8Length(text); length > GameAnalyticsSdk::k_maxSegmentLength) {
        return Log::Concat("has ", length, " characters (at most ", GameAnalyticsSdk::k_maxSegmentLength, ")");
    }
    for (char c : text) {
        if (!IsAsciiAlnum(c) && extra.find(c) == std::string_view::npos) {
            return Log::Concat("has the character ", CharText(c), " (allowed: ", allowed, ")");
        }
    }
    return {};
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // Continuation bytes have the top bits 10. "é" is C3 A9: C3 is counted and A9 is not,
        // which gives 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string SegmentReason(std::string_view segment) {
    return CharacterRule(segment, "_.()!?", "letters, digits and _ . ( ) ! ?");
}

std::string DimensionValueReason(std::string_view value) {
    return CharacterRule(value, " -_.()!?", "letters, digits, space and - _ . ( ) ! ?");
}

std::string EventNameReason(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return "event name is empty";
    if (const std::size_t length = Utf8Length(name); length > maxLength) {
        return Log::Concat("event name has ", length, " characters (at most ", maxLength, ")");
    }
    return {};
}

std::string ParameterCountReason(std::size_t count, std::size_t maxCount) {
    if (count > maxCount) return Log::Concat(count, " parameters (at most ", maxCount, ")");
    return {};
}

}  // namespace hex::analytics_rules
