#pragma once
// Text layout in pixels: UTF-8 in, glyph quads out, for the Text graphic. Kept apart from the
// component so it can be measured (best fit, preferred sizes) without drawing.
//
// - Lines break at '\n' and, when wrapping, at the last space that keeps the line inside the
//   box width (a word longer than the box breaks between letters). Trailing spaces do not
//   count for alignment.
// - The first line's ascent touches the top of the block; lines are lineSkip x lineSpacing
//   apart; the block is ascent + descent + (lines - 1) x line height tall and is aligned in the
//   box. Pen positions are whole pixels, so glyphs land on the pixel grid.
// - With truncate, lines that do not fit the box height are dropped.
// - Rich text: <color=#rrggbb>, <color=#rrggbbaa> or <color=name> ... </color>, <b> ... </b>
//   (the bold face), <i> ... </i> (accepted, drawn upright). Other tags show as typed.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/font_library.h"

namespace hex {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    FontStyle style = FontStyle::Normal;
    int pixelSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    bool richText = true;

    bool operator==(const TextSettings&) const = default;
};

struct GlyphQuad {
    glm::vec2 min{0};  // pixels from the box's bottom-left corner
    glm::vec2 max{0};
    int atlasX = 0, atlasY = 0, width = 0, height = 0;  // atlas pixels
    glm::vec4 color{1};  // a rich-text colour, when hasColor
    bool hasColor = false;
};

struct TextLayoutResult {
    glm::vec2 size{0};  // widest line and block height, pixels
    int lineCount = 0;
    bool fits = true;   // every line inside the box, none dropped
};

// Buffers reused between layouts.
struct TextScratch {
    struct Char {
        char32_t code;
        glm::vec4 color;
        bool hasColor;
        bool bold;
    };
    struct Line {
        int begin, end;  // [begin, end) in chars
        float width;
    };
    std::vector<Char> chars;
    std::vector<Line> lines;
};

// Lays `text` out in a box of `box` pixels. With `out` null only measures (no rasterising).
void LayoutText(FontLibrary& fonts, const TextSettings& settings, std::string_view text, const glm::vec2& box,
                TextScratch& scratch, std::vector<GlyphQuad>* out, TextLayoutResult& result);

}  // namespace hex
