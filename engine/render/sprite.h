#pragma once
// Sprite: a rectangle of a texture drawn as a flat quad in the local xy plane, facing -z (the
// way a camera looking along +z sees it). A shared asset, immutable once made.
//
// rect is in texture pixels; pivot is normalized within the rect ((0.5, 0.5) is the centre);
// pixelsPerUnit sets the world size: rect.width / pixelsPerUnit units wide.
//
// border: the 9-slice margins inside the rect, texture pixels, as (left, bottom, right, top).
// A sliced UI image (Image::Type::Sliced) keeps these strips at their size and stretches the
// rest; a sprite renderer ignores them. All zero (the default) means no slicing.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/bounds.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace hex {

class Sprite {
public:
    // The rect is clipped to the texture; pixelsPerUnit below 0.0001 becomes 100. Negative
    // border sides become 0, and each pair (left and right, bottom and top) is scaled down
    // to fit the rect when it is wider than it.
    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const glm::vec2& pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, std::string name = "Sprite", const glm::vec4& border = glm::vec4(0.0f));
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f,
                                          std::string name = "Sprite", const glm::vec4& border = glm::vec4(0.0f));

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    const glm::vec2& pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // (left, bottom, right, top), texture pixels.
    const glm::vec4& border() const { return m_border; }
    bool hasBorder() const { return m_border != glm::vec4(0.0f); }

    // Size in world units and the quad's local box (z extent 0).
    glm::vec2 size() const { return m_rect.size() / m_pixelsPerUnit; }
    Bounds bounds() const;
    // The rect in normalized texture coordinates (min x, min y, max x, max y).
    glm::vec4 uvRect() const;

private:
    std::string m_name;
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect;
    glm::vec2 m_pivot;
    float m_pixelsPerUnit;
    glm::vec4 m_border;
};

}  // namespace hex
