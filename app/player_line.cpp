#include "app/player_line.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/common.hpp>

#include "app/stickman_prefab.h"
#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/player_drawing_controller.h"

namespace hexdrop {
namespace {

// Across the strip (texture v from 0 to 1): a dark edge on either side of a white core,
// anti-aliased by the bilinear filter. Along the strip (u) it does not change.
std::shared_ptr<hex::Texture2D> BorderedStroke() {
    constexpr int k_across = 32;
    constexpr float k_edge = 0.2f;  // of the width, on each side
    const glm::vec4 edge{0.16f, 0.2f, 0.32f, 0.55f};
    auto texture = std::make_shared<hex::Texture2D>(2, k_across, "PlayerLineStroke");
    std::vector<glm::vec4> pixels;
    for (int y = 0; y < k_across; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / k_across;
        const float fromSide = std::min(v, 1.0f - v);
        const float core = std::clamp((fromSide - k_edge) * k_across + 0.5f, 0.0f, 1.0f);
        const glm::vec4 colour = glm::mix(edge, hex::Colors::white, core);
        pixels.push_back(colour);
        pixels.push_back(colour);
    }
    texture->SetPixels(pixels);
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

}  // namespace

void BuildPlayerLine() {
    hex::GameObject& object = hex::GameObject::Create("PlayerLine");
    AddLine(object, hex::Colors::white);
    auto& line = *object.GetComponent<hex::LineRenderer>();
    line.SetWidthMultiplier(kPlayerLineWidth);
    auto material = hex::Material::Create("PlayerLine", "Line");
    material->SetRenderMode(hex::RenderMode::Transparent);
    material->SetMainTexture(BorderedStroke());
    line.SetSharedMaterial(material);
    object.AddComponent<PlayerDrawingController>();
}

}  // namespace hexdrop
