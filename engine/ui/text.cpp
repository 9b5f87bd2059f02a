/*
 * Lays a label out into cached glyph quads and copies them into the UI mesh. Rebuild has to run
 * before PopulateMesh, since it alone refreshes the quads, and it returns early while its key and
 * the text are unchanged. Layout works in screen pixels; PopulateMesh and Measure divide by the
 * pixel scale to get back to canvas units.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"

namespace hex {

TextSettings Text::SettingsAt(int pixelSize) const {
    TextSettings s;
    s.style = m_fontStyle;
    s.pixelSize = pixelSize;
    s.lineSpacing = m_lineSpacing;
    s.alignment = m_alignment;
    s.wrap = m_horizontal == HorizontalWrapMode::Wrap;
    s.truncate = m_vertical == VerticalWrapMode::Truncate;
    s.richText = m_richText;
    return s;
}

int Text::PixelSize(int canvasSize, float pixelScale) const {
    // Size 14 at a scale of 1.5 gives 21 pixels; the result is then held to the font library's
    // limits.
    const float px = std::round(static_cast<float>(canvasSize) * pixelScale);
    return std::clamp(static_cast<int>(px), FontLibrary::k_minPixelSize, FontLibrary::k_maxPixelSize);
}

void Text::Rebuild(const UIRebuildContext& context, const Rect& rect) {
    if (!context.fonts) return;
    FontLibrary& fonts = *context.fonts;
    const float scale = context.pixelScale > 0.0f ? context.pixelScale : 1.0f;
    // The box is in pixels. The atlas generation is included because quads hold atlas coordinates,
    // which a cleared atlas makes useless.
    Key key{SettingsAt(m_fontSize), rect.size() * scale, scale, fonts.generation(), m_bestFitMin, m_bestFitMax, m_bestFit};
    if (key == m_key && m_text == m_builtText) return;

    int px = PixelSize(m_fontSize, scale);
    TextLayoutResult result;
    if (m_bestFit) {
        // The largest size that fits; fitting shrinks monotonically enough with the size
        // for a bisection.
        int lo = PixelSize(std::min(m_bestFitMin, m_bestFitMax), scale);
        int hi = PixelSize(std::max(m_bestFitMin, m_bestFitMax), scale);
        // When no size fits, the smallest one is used.
        px = lo;
        while (lo <= hi) {
            // With bounds 10 and 40 the first trial is 25; if it fits, the search goes on in
            // 26..40, otherwise in 10..24.
            const int mid = (lo + hi) / 2;
            TextSettings trial = SettingsAt(mid);
            trial.truncate = false;
            // A null output only measures, so m_quads stays untouched and no glyphs are requested
            // for trial sizes.
            LayoutText(fonts, trial, m_text, key.box, m_scratch, nullptr, result);
            if (result.fits) {
                px = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    LayoutText(fonts, SettingsAt(px), m_text, key.box, m_scratch, &m_quads, result);
    if (fonts.generation() != key.generation) {
        // The atlas was cleared while this text asked for glyphs: the earlier ones are gone.
        key.generation = fonts.generation();
        LayoutText(fonts, SettingsAt(px), m_text, key.box, m_scratch, &m_quads, result);
    }
    m_key = key;
    m_builtText = m_text;
    m_built.pixelSize = px;
    ++m_built.layouts;
}

void Text::PopulateMesh(UIMesh& mesh, const UIRebuildContext& context, const Rect& rect, const glm::vec4& color) {
    if (!context.fonts || m_quads.empty()) return;
    const std::shared_ptr<Texture2D>& atlas = context.fonts->atlas();
    mesh.texture = atlas;
    // Uses the scale the quads were built with: at a scale of 2, a quad 40 pixels wide covers 20
    // canvas units.
    const float inv = 1.0f / (m_key.pixelScale > 0.0f ? m_key.pixelScale : 1.0f);
    const glm::vec2 texel{1.0f / static_cast<float>(atlas->width()), 1.0f / static_cast<float>(atlas->height())};
    const glm::vec2 origin = rect.min();
    for (const GlyphQuad& q : m_quads) {
        // A colour tag replaces the RGB but its alpha is multiplied by the graphic's, so fading
        // the label fades tagged text too.
        const glm::vec4 c = q.hasColor ? glm::vec4(glm::vec3(q.color), q.color.a * color.a) : color;
        // Atlas pixels become 0..1 coordinates: x = 64 in an atlas 256 wide gives 0.25.
        const glm::vec4 uv{static_cast<float>(q.atlasX) * texel.x, static_cast<float>(q.atlasY) * texel.y,
                           static_cast<float>(q.atlasX + q.width) * texel.x,
                           static_cast<float>(q.atlasY + q.height) * texel.y};
        mesh.AddQuad(origin + q.min * inv, origin + q.max * inv, uv, c);
    }
}

glm::vec2 Text::Measure(FontLibrary& fonts, float pixelScale) const {
    TextSettings s = SettingsAt(PixelSize(m_fontSize, pixelScale));
    s.wrap = false;
    s.truncate = false;
    TextLayoutResult result;
    // The huge box keeps the size limits out of play, so the result is the text's natural size
    // with breaks only at newlines.
    LayoutText(fonts, s, m_text, glm::vec2(1e9f), m_scratch, nullptr, result);
    return result.size / pixelScale;
}

float Text::preferredWidth() const {
    UISystem* ui = UISystem::Find();
    if (!ui) return 0;
    const Canvas* c = canvas();
    // Without a canvas, one unit counts as one pixel.
    return Measure(ui->fonts(), c ? c->scaleFactor() : 1.0f).x;
}

float Text::preferredHeight() const {
    UISystem* ui = UISystem::Find();
    if (!ui) return 0;
    const Canvas* c = canvas();
    return Measure(ui->fonts(), c ? c->scaleFactor() : 1.0f).y;
}

}  // namespace hex
