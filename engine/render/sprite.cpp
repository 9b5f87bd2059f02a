/*
 * Turns a pixel rectangle of a texture into what is needed to draw a quad: a local box in world
 * units and normalized texture coordinates. The constructor brings rect and border into range
 * once, and bounds() and uvRect() rely on that without checking again.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include <glm/common.hpp>

namespace hex {

namespace {

// Scales the pair (a, b) down so that a + b <= span.
void FitPair(float& a, float& b, float span) {
    // With a = 30, b = 10 and a span of 20, the sum is 40 and k is 0.5, giving 15 and 5: the ratio
    // is kept. The second test also avoids dividing by zero.
    const float sum = a + b;
    if (sum <= span || sum <= 0.0f) return;
    const float k = span / sum;
    a *= k;
    b *= k;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const glm::vec2& pivot, float pixelsPerUnit,
               std::string name, const glm::vec4& border)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit >= 0.0001f ? pixelsPerUnit : 100.0f), m_border(glm::max(border, glm::vec4(0.0f))) {
    if (m_texture) {
        const float w = static_cast<float>(m_texture->width()), h = static_cast<float>(m_texture->height());
        // The origin is clamped before the size, so w - m_rect.x cannot be negative. On a texture
        // 64 wide, x = 50 with width 30 becomes width 14.
        m_rect.x = std::clamp(m_rect.x, 0.0f, w);
        m_rect.y = std::clamp(m_rect.y, 0.0f, h);
        m_rect.width = std::clamp(m_rect.width, 0.0f, w - m_rect.x);
        m_rect.height = std::clamp(m_rect.height, 0.0f, h - m_rect.y);
    }
    // Runs after the rect is clipped, because the margins must fit the final size.
    FitPair(m_border.x, m_border.z, m_rect.width);
    FitPair(m_border.y, m_border.w, m_rect.height);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, std::string name,
                                       const glm::vec4& border) {
    const Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                     texture ? static_cast<float>(texture->height()) : 0.0f};
    return std::make_shared<Sprite>(std::move(texture), whole, glm::vec2(0.5f), pixelsPerUnit, std::move(name), border);
}

Bounds Sprite::bounds() const {
    const glm::vec2 s = size();
    // Puts the pivot at the local origin. A 2 x 1 quad with pivot (0.5, 0.5) spans (-1, -0.5) to
    // (1, 0.5).
    const glm::vec2 lo = -m_pivot * s;
    return Bounds::FromMinMax({lo, 0.0f}, {lo + s, 0.0f});
}

glm::vec4 Sprite::uvRect() const {
    // Without a texture there is no size to divide by, so the full range is returned.
    if (!m_texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(m_texture->width()), h = static_cast<float>(m_texture->height());
    return {m_rect.x / w, m_rect.y / h, (m_rect.x + m_rect.width) / w, (m_rect.y + m_rect.height) / h};
}

}  // namespace hex
