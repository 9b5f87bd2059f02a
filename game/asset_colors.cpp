/*
 * Turns colour text from designer data into four float channels, two hex digits at a time.
 * ParseHtmlColor only answers yes or no, and ReadColor turns a no into a reader failure naming the
 * field.
 */
#include "game/asset_colors.h"

#include <string>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lies outside 0..15, so a bad digit cannot be mistaken for zero.
    return -1;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1, so the form without alpha digits is opaque.
    float channels[4] = {0, 0, 0, 1};
    // "#FF8000" is read at i = 1, 3, 5 as 255, 128, 0, giving about 1, 0.502, 0.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void ReadColor(hex::AssetReader& reader, std::string_view field, glm::vec4& out, bool required) {
    if (!reader.Has(field)) {
        if (required) reader.Fail(field, "missing required field");
        return;
    }
    std::string text;
    reader.Field(field, text);
    if (!ParseHtmlColor(text, out)) {
        reader.Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
    }
}
