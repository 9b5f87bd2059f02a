#pragma once
// SpriteRenderer: draws a sprite as a quad in the object's local xy plane, tinted by color()
// (multiplied with the material's colour) and optionally mirrored about the pivot.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace hex {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : m_sprite(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& color);
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip);
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip);

protected:
    bool ComputeWorldBounds(Bounds& out) const override;

private:
    std::shared_ptr<Sprite> m_sprite;
    glm::vec4 m_color{1.0f};
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace hex
