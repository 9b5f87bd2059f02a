/*
 * Turns a string into glyph quads placed in a pixel box whose origin is the lower left corner,
 * with y pointing up. Decode strips the tags and yields styled characters; LayoutText then breaks
 * them into lines, measures the lines, decides how many show and places their glyphs. The scratch
 * buffers and the output belong to the caller and are overwritten by each call. With a null output
 * the work ends after measuring.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hex {
namespace {

// One code point from the front of `s`; malformed input yields U+FFFD and moves on a byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Needs i < s.size(); the loop condition in Decode ensures it.
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte tells how many bytes follow and carries the top bits of the code: five
        // here, then four and three in the longer forms.
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end of the text.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte only, so the byte that broke the sequence is read again: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each following byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 41 = 233, which is
        // U+00E9.
        code = code << 6 | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}

// Takes RRGGBB or RRGGBBAA without the '#'; six digits leave alpha at 1. On failure `out` is not
// written.
bool ParseHex(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t c = 0; c < hex.size() / 2; ++c) {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char ch = hex[c * 2 + k];
            int digit;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                digit = ch - 'A' + 10;
            } else {
                return false;
            }
            value = value * 16 + digit;
        }
        // "80" is 8 * 16 + 0 = 128, which becomes about 0.502.
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseColor(std::string_view value, glm::vec4& out) {
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (!value.empty() && value.front() == '"' && value.size() >= 2 && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1), out);
    struct Named {
        std::string_view name;
        glm::vec4 color;
    };
    static constexpr Named k_names[] = {
        {"black", {0, 0, 0, 1}},      {"white", {1, 1, 1, 1}},     {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},      {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},     {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    // Names must match exactly, case included; an unknown name makes Decode leave the tag in the
    // text.
    for (const Named& n : k_names) {
        if (n.name == value) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Turns the text into styled characters, consuming the tags it understands.
void Decode(std::string_view text, bool rich, std::vector<TextScratch::Char>& chars) {
    chars.clear();
    glm::vec4 colors[16];
    int colorDepth = 0;
    int boldDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            // A '<' with no '>' after it is ordinary text.
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // Italic tags are consumed without changing the style.
                bool consumed = true;
                glm::vec4 c;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // Stopping at zero keeps a stray closing tag from cancelling the next opening
                    // one.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "i" || tag == "/i") {
                } else if (tag == "/color") {
                    colorDepth = std::max(0, colorDepth - 1);
                } else if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    // Beyond 16 nested colours the new one is not stored, which keeps the write
                    // inside the array; colors[15] stays in force.
                    if (colorDepth < 16) colors[colorDepth] = c;
                    colorDepth = std::min(colorDepth + 1, 16);
                } else {
                    // The '<' is then emitted as a character, so an unknown tag shows as written.
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t code = NextCodePoint(text, i);
        // Dropping '\r' makes "\r\n" a single line break.
        if (code == '\r') continue;
        const bool colored = colorDepth > 0;
        // The white is only a filler: hasColor tells the drawing code to use the label's own
        // colour.
        chars.push_back({code, colored ? colors[colorDepth - 1] : glm::vec4(1.0f), colored, boldDepth > 0});
    }
}

}  // namespace

void LayoutText(FontLibrary& fonts, const TextSettings& settings, std::string_view text, const glm::vec2& box,
                TextScratch& scratch, std::vector<GlyphQuad>* out, TextLayoutResult& result) {
    result = {};
    if (out) out->clear();
    FontMetrics metrics;
    // Without metrics the caller gets an empty output and a default result.
    if (!fonts.Metrics(settings.style, settings.pixelSize, metrics)) return;
    Decode(text, settings.richText, scratch.chars);
    const auto& chars = scratch.chars;
    auto& lines = scratch.lines;
    lines.clear();

    const int px = settings.pixelSize;
    auto styleOf = [&](const TextScratch::Char& c) { return c.bold ? FontStyle::Bold : settings.style; };
    auto step = [&](int i) {
        const TextScratch::Char& c = chars[static_cast<std::size_t>(i)];
        float kern = 0;
        // Kerning applies only between neighbours of the same boldness, since a pair split over
        // two styles has no common font.
        if (i > 0 && chars[static_cast<std::size_t>(i) - 1].bold == c.bold) {
            kern = fonts.Kerning(styleOf(c), px, chars[static_cast<std::size_t>(i) - 1].code, c.code);
        }
        return fonts.Advance(styleOf(c), px, c.code) + kern;
    };

    // Lines.
    const int count = static_cast<int>(chars.size());
    int lineStart = 0;
    int lastSpace = -1;
    float x = 0;
    for (int i = 0; i < count; ++i) {
        const char32_t code = chars[static_cast<std::size_t>(i)].code;
        if (code == '\n') {
            // Line ends are exclusive, so the newline belongs to no line.
            lines.push_back({lineStart, i, 0});
            lineStart = i + 1;
            lastSpace = -1;
            x = 0;
            continue;
        }
        const float advance = step(i);
        // Spaces may hang over the edge and never start a wrap. Requiring i > lineStart leaves at
        // least one character on each wrapped line, even in a box narrower than a glyph.
        if (settings.wrap && code != ' ' && x + advance > box.x && i > lineStart) {
            if (lastSpace >= lineStart) {
                // The space at the break belongs to neither line: "aa bb" splits into 0..2 and a
                // line starting at 3.
                lines.push_back({lineStart, lastSpace, 0});
                lineStart = lastSpace + 1;
            } else {
                // A word longer than the line is broken before the character that does not fit.
                lines.push_back({lineStart, i, 0});
                lineStart = i;
            }
            lastSpace = -1;
            x = 0;
            // Measures the characters carried over to the new line; character i itself is added
            // below.
            for (int k = lineStart; k < i; ++k) x += step(k);
        }
        if (code == ' ') lastSpace = i;
        x += advance;
    }
    // Runs for empty text too, which therefore counts as one line and has a line's height.
    lines.push_back({lineStart, count, 0});

    float widest = 0;
    for (auto& line : lines) {
        // Trailing spaces are left out of the width, so they do not shift centred or right-aligned
        // text.
        int end = line.end;
        while (end > line.begin && chars[static_cast<std::size_t>(end) - 1].code == ' ') --end;
        float w = 0;
        for (int k = line.begin; k < end; ++k) w += step(k);
        line.width = w;
        // Half a pixel of tolerance absorbs rounding. Best fit reads `fits` to choose its size.
        if (w > box.x + 0.5f) result.fits = false;
        widest = std::max(widest, w);
    }

    const float lineHeight = metrics.lineSkip * settings.lineSpacing;
    // Line spacing counts only between lines: ascent 12, descent 4 and line height 20 give 56 for
    // three lines.
    auto blockHeight = [&](int n) { return n > 0 ? metrics.ascent + metrics.descent + static_cast<float>(n - 1) * lineHeight : 0.0f; };
    int shown = static_cast<int>(lines.size());
    if (blockHeight(shown) > box.y + 0.5f) {
        result.fits = false;
        // Drops whole lines from the end, down to none if the box is lower than a single line.
        if (settings.truncate) {
            while (shown > 0 && blockHeight(shown) > box.y + 0.5f) --shown;
        }
    }
    result.lineCount = shown;
    // The size covers all lines, including those truncated; lineCount holds only those shown.
    result.size = {widest, blockHeight(static_cast<int>(lines.size()))};
    if (!out || shown == 0) return;

    // Relies on TextAnchor listing three columns for each row: value 5 gives column 2 and row 1,
    // the right of the middle row.
    const int column = static_cast<int>(settings.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
    const float block = blockHeight(shown);
    // With a box 100 high and a block of 40, the top is at 100, 70 or 40 for upper, middle and
    // lower.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
    for (int l = 0; l < shown; ++l) {
        const TextScratch::Line& line = lines[static_cast<std::size_t>(l)];
        // Whole-pixel baselines keep glyphs sharp. Each line is rounded from the same exact top,
        // so rounding errors do not add up.
        const float baseline = std::round(top - metrics.ascent - static_cast<float>(l) * lineHeight);
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        pen = std::round(pen);
        for (int k = line.begin; k < line.end; ++k) {
            const TextScratch::Char& c = chars[static_cast<std::size_t>(k)];
            if (k > line.begin && chars[static_cast<std::size_t>(k) - 1].bold == c.bold) {
                pen += fonts.Kerning(styleOf(c), px, chars[static_cast<std::size_t>(k) - 1].code, c.code);
            }
            const GlyphInfo* glyph = fonts.Glyph(styleOf(c), px, c.code);
            if (!glyph) continue;
            // A glyph without an image, such as a space, adds no quad but still moves the pen.
            if (glyph->width > 0 && glyph->height > 0) {
                GlyphQuad q;
                // `top` is measured up from the baseline: baseline 80, top 10 and height 12 give y
                // from 78 to 90, two pixels below the baseline.
                q.min = {pen + glyph->bearingX, baseline + glyph->top - static_cast<float>(glyph->height)};
                q.max = {q.min.x + static_cast<float>(glyph->width), baseline + glyph->top};
                q.atlasX = glyph->atlasX;
                q.atlasY = glyph->atlasY;
                q.width = glyph->width;
                q.height = glyph->height;
                q.color = c.color;
                q.hasColor = c.hasColor;
                out->push_back(q);
            }
            pen += glyph->advance;
        }
    }
}

}  // namespace hex
