/*
 * Holds the sprite, tint and flips of a renderer. Each setter ignores an equal value, so version()
 * rises only on a real change, and the world box is worked out from the sprite on each request.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"

namespace hex {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    Touch();
}

void SpriteRenderer::SetColor(const glm::vec4& color) {
    if (color == m_color) return;
    m_color = color;
    Touch();
}

void SpriteRenderer::SetFlipX(bool flip) {
    if (flip == m_flipX) return;
    m_flipX = flip;
    Touch();
}

void SpriteRenderer::SetFlipY(bool flip) {
    if (flip == m_flipY) return;
    m_flipY = flip;
    Touch();
}

bool SpriteRenderer::ComputeWorldBounds(Bounds& out) const {
    if (!m_sprite) return false;
    Bounds local = m_sprite->bounds();
    // Flipping mirrors the quad about the pivot (the local origin).
    if (m_flipX) local.center.x = -local.center.x;
    // Mirroring leaves the box's size alone, so moving the centre is enough: a 2-wide quad with
    // its pivot on the left edge has its centre go from x = 1 to x = -1.
    if (m_flipY) local.center.y = -local.center.y;
    out = local.Transformed(transform().localToWorldMatrix());
    return true;
}

}  // namespace hex
