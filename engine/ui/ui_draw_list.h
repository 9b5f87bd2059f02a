#pragma once
// The UI's drawing, prepared on the CPU: every canvas turns its visible graphics into one
// list of textured, coloured triangles in screen pixels (origin bottom left), in drawing order,
// with alpha from canvas groups already applied and radial fills already cut. A renderer only
// uploads the vertices and issues the commands, so UI drawing needs no knowledge of widgets.
//
// Ownership: the UI system owns the lists and refills them once per frame (Phase::Render,
// before the backend draws, see UISystem); they stay valid until the next refill. Textures are
// the engine's Texture2D (text is rasterised into textures too); a null texture means a
// plain white one.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace hex {

class Texture2D;

struct UIVertex {
    glm::vec2 position;  // screen pixels, origin bottom left
    glm::vec2 uv;
    glm::vec4 color;     // straight (not premultiplied) RGBA, alpha already multiplied by groups
};

struct UIDrawCommand {
    std::shared_ptr<const Texture2D> texture;  // nullptr: white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Scissor rectangle in screen pixels (x, y, width, height); width < 0: none.
    glm::vec4 clip{0, 0, -1, -1};
};

struct UIDrawList {
    int sortingOrder = 0;  // canvases draw by ascending order, after the world
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    std::uint64_t version = 0;  // bumped when the contents changed since the last frame

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace hex
