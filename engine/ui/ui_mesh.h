#pragma once
// UIMesh: the geometry one graphic hands to the UI system each frame, in the local space of its
// rect (canvas units, origin at the pivot), with its colour already in the vertices. The UI
// system maps it to screen pixels, applies canvas-group alpha and appends it to the canvas's
// draw list. The UI system keeps one and reuses it, so filling it allocates nothing once warm.
//
// Triangles wind counter-clockwise in the rect's plane (seen from the front, -z).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_draw_list.h"

namespace hex {

class Texture2D;

struct UIMesh {
    std::vector<UIVertex> vertices;  // position: rect-local canvas units
    std::vector<std::uint32_t> indices;
    std::shared_ptr<const Texture2D> texture;  // nullptr: white

    void Clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    std::uint32_t AddVertex(const glm::vec2& position, const glm::vec2& uv, const glm::vec4& color) {
        vertices.push_back({position, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // An axis-aligned quad; uv is (min u, min v, max u, max v).
    void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec4& uv, const glm::vec4& color) {
        const std::uint32_t bl = AddVertex(min, {uv.x, uv.y}, color);
        const std::uint32_t br = AddVertex({max.x, min.y}, {uv.z, uv.y}, color);
        const std::uint32_t tr = AddVertex(max, {uv.z, uv.w}, color);
        const std::uint32_t tl = AddVertex({min.x, max.y}, {uv.x, uv.w}, color);
        AddTriangle(bl, br, tr);
        AddTriangle(tr, tl, bl);
    }
};

}  // namespace hex
