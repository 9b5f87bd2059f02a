#pragma once
// Text: a UTF-8 label drawn with the UI fonts (see FontLibrary and text_layout.h for the layout
// rules) inside its rect.
//
// fontSize is in canvas units; glyphs are rasterised at the size they show on screen (font
// size x the canvas's scale factor, in whole pixels), so text stays sharp on every screen. The
// glyph quads are cached and laid out again only when the text, a setting, the rect's size,
// the canvas scale or the atlas generation changes; other frames only copy them.
//
// Defaults: size 14, upper left, line spacing 1, wrapping on, vertical overflow allowed (text
// taller than the rect still shows), rich text on, no best fit.

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace hex {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text final : public Graphic {
public:
    Text() = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style) { m_fontStyle = style; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor anchor) { m_alignment = anchor; }
    // A factor on the font's line height.
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    HorizontalWrapMode horizontalOverflow() const { return m_horizontal; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { m_horizontal = mode; }
    VerticalWrapMode verticalOverflow() const { return m_vertical; }
    void SetVerticalOverflow(VerticalWrapMode mode) { m_vertical = mode; }
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool on) { m_richText = on; }
    // Best fit: the largest size in [min, max] at which the text fits its rect (fontSize is
    // then not used).
    bool resizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool on) { m_bestFit = on; }
    int resizeTextMinSize() const { return m_bestFitMin; }
    void SetResizeTextMinSize(int size) { m_bestFitMin = size; }
    int resizeTextMaxSize() const { return m_bestFitMax; }
    void SetResizeTextMaxSize(int size) { m_bestFitMax = size; }

    // The size the text takes without wrapping, canvas units (0 without fonts).
    float preferredWidth() const;
    float preferredHeight() const;
    // The pixel size of the last layout (best fit's choice), 0 before the first one.
    int lastPixelSize() const { return m_built.pixelSize; }
    // Layouts made so far (a frame that changed nothing makes none).
    int layoutCount() const { return m_built.layouts; }

    void Rebuild(const UIRebuildContext& context, const Rect& rect) override;
    void PopulateMesh(UIMesh& mesh, const UIRebuildContext& context, const Rect& rect, const glm::vec4& color) override;

private:
    // What the cached quads were built from (the text is compared with m_builtText).
    struct Key {
        TextSettings settings;  // pixelSize holds the requested size, before best fit
        glm::vec2 box{-1};
        float pixelScale = 0;
        std::uint32_t generation = 0;
        int bestFitMin = 0, bestFitMax = 0;
        bool bestFit = false;
        bool operator==(const Key&) const = default;
    };
    TextSettings SettingsAt(int pixelSize) const;
    int PixelSize(int canvasSize, float pixelScale) const;
    glm::vec2 Measure(FontLibrary& fonts, float pixelScale) const;

    std::string m_text;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1;
    HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vertical = VerticalWrapMode::Overflow;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    int m_bestFitMax = 40;

    Key m_key;
    std::string m_builtText;
    struct Built {
        int pixelSize = 0;
        int layouts = 0;
    } m_built;
    std::vector<GlyphQuad> m_quads;
    mutable TextScratch m_scratch;
};

}  // namespace hex
