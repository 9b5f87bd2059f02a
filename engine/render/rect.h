#pragma once
// Rect: an axis-aligned rectangle, x and y at its minimum corner (bottom left in pixel space).

#include <glm/vec2.hpp>

namespace hex {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

    bool operator==(const Rect&) const = default;
};

}  // namespace hex
