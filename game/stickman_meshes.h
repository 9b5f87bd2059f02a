#pragma once
// The stickman's geometry, made in code once per runtime and shared by every stickman (so the
// renderer draws all stickmen of one look in one instanced batch per part).
//
// Proportions, in metres, in the stickman's own axes (y up, +z forward), feet at y = 0:
// hips at k_hipHeight, torso from the hips up to the neck, the head's centre above the neck,
// shoulders at the top of the torso. Limb meshes hang from their pivot (the shoulder or the
// hip) down the -y axis, so a limb turns about its joint.
//
// Triangle budget of one stickman: 400. The body takes 276 (head 80, torso 64, four limbs of
// 24, the contact ring 36), a skin's accessory and pattern the rest (the heaviest look, a top
// hat and a scarf, reaches exactly 400); the demo's capsule walker with eyes takes about 670.

#include <memory>

#include "engine/render/mesh.h"
#include "game/skin_looks.h"

namespace StickmanBody {
inline constexpr float k_hipHeight = 0.5f;
inline constexpr float k_torsoHeight = 0.56f;  // hips to neck
inline constexpr float k_torsoRadius = 0.16f;
inline constexpr float k_headRadius = 0.2f;
inline constexpr float k_headCentre = 0.74f;  // above the hips
inline constexpr float k_shoulderHeight = 0.44f;  // above the hips
inline constexpr float k_shoulderOffset = 0.2f;   // either side
inline constexpr float k_hipOffset = 0.085f;      // either side
inline constexpr float k_armLength = 0.44f;
inline constexpr float k_legLength = 0.5f;
inline constexpr float k_limbRadius = 0.075f;
inline constexpr float k_shadowRadius = 0.42f;
}  // namespace StickmanBody

namespace StickmanMeshes {

std::shared_ptr<hex::Mesh> Head();
std::shared_ptr<hex::Mesh> Torso();
std::shared_ptr<hex::Mesh> Arm();
std::shared_ptr<hex::Mesh> Leg();
// A flat disc facing up: a dark soft centre under the body and, around it, a ring whose
// vertex colour is white so that the material's colour (the group's) shows there.
std::shared_ptr<hex::Mesh> ContactRing();
// In the head's axes (its centre at the origin); nullptr for None.
std::shared_ptr<hex::Mesh> Accessory(eSkinAccessory accessory);
// In the torso's axes (the hips at the origin); nullptr for Plain.
std::shared_ptr<hex::Mesh> Pattern(eSkinPattern pattern);

}  // namespace StickmanMeshes
