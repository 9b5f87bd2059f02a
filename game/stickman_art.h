#pragma once
// StickmanArt: the shared render assets of every stickman of a running game: the part
// meshes, the materials of each skin look and each group colour, and the animator
// controller of the skins. One per runtime (a Service), made on first use, so every
// stickman draws with the same meshes and materials and the renderer's instanced batches
// (one draw per material, mesh and submesh) carry them all.

#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/skin_looks.h"

// The animator parameters of a stickman skin, by name. "Dance" and "DanceType" are the
// showcase dance of the shop's preview models.
namespace StickmanParameters {
inline constexpr const char* k_Run = "Run";
inline constexpr const char* k_Swim = "Swim";
inline constexpr const char* k_Fall = "Fall";
inline constexpr const char* k_Dance1 = "Dance1";
inline constexpr const char* k_Dance2 = "Dance2";
inline constexpr const char* k_Kick = "Kick";
inline constexpr const char* k_Push = "Push";
inline constexpr const char* k_Dance = "Dance";
inline constexpr const char* k_DanceType = "DanceType";
// States of the controller that stand for one-off moves; the poser reads how far along
// they are. Their lengths are the moves' lengths in seconds.
inline constexpr const char* k_KickState = "Kick";
inline constexpr const char* k_PushState = "Push";
inline constexpr const char* k_DanceState = "Dance";
inline constexpr float k_KickSeconds = 0.45f;
inline constexpr float k_PushSeconds = 0.7f;
inline constexpr float k_DanceSeconds = 1.6f;
}  // namespace StickmanParameters

class StickmanArt final : public hex::Service {
public:
    struct LookMaterials {
        std::shared_ptr<hex::Material> body;
        std::shared_ptr<hex::Material> head;
        std::shared_ptr<hex::Material> accent;
        std::shared_ptr<hex::Mesh> accessory;  // nullptr: none
        std::shared_ptr<hex::Mesh> pattern;    // nullptr: plain
    };

    // The running runtime's art, made on first use.
    static StickmanArt& Get();

    std::shared_ptr<hex::Mesh> head, torso, arm, leg, contactRing;
    std::shared_ptr<const hex::AnimatorController> controller;
    // The contact ring's material for stickmen whose group has no colour yet, and the body's
    // before any skin dresses it.
    std::shared_ptr<hex::Material> neutralRing;
    std::shared_ptr<hex::Material> undressed;

    // The materials and extra meshes of a look, made once per skin name.
    const LookMaterials& For(const SkinLook& look);
    // An unlit, see-through material of the colour for the contact rings of a group.
    static std::shared_ptr<hex::Material> RingMaterial(const std::string& name, const glm::vec4& color);

    StickmanArt();

private:
    std::map<std::string, LookMaterials, std::less<>> m_looks;
    std::map<eSkinAccessory, std::shared_ptr<hex::Mesh>> m_accessories;
    std::map<eSkinPattern, std::shared_ptr<hex::Mesh>> m_patterns;
};
