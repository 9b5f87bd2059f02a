#pragma once
// Materials the game's world is drawn with, made in code and shared by every renderer that
// uses them (see engine/render/material.h: a shared material changes for all its users).

#include <memory>

#include <glm/vec4.hpp>

namespace hex {
class Material;
}  // namespace hex

// A lit ("Standard") material: `color`, a highlight of `specular` strength (0..1, grey) and
// `gloss` (0..1, how tight the highlight is).
std::shared_ptr<hex::Material> LitMaterial(const char* name, const glm::vec4& color, float gloss = 0.3f,
                                           float specular = 0.15f);

// A blended copy of `opaque` whose colour has `alpha` (0..1): the same surface seen through,
// named "<name> (Sunk)". Every other property is copied.
std::shared_ptr<hex::Material> TransparentCopy(const std::shared_ptr<hex::Material>& opaque, float alpha);
