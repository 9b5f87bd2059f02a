#pragma once
// StickmanRig: the stickman's body, one set of posable parts shared by all of its skins.
// The parts are children of the stickman's object:
//
//   Hips (at hip height; the poser bobs and sways it)
//     Torso (pivot at the hips)  -> Head (pivot at its centre), ArmL, ArmR (pivots at the shoulders)
//     LegL, LegR (pivots at the hip joints)
//   Ring (the contact shadow and group-colour ring on the ground, not posed)
//
// A skin model (Skin, StickmanLook, its Animator and StickmanPoser) is a child object without
// geometry of its own: when it is shown, its look dresses the rig (materials, head shape, its
// accessory and pattern, which sit on the rig's head and torso), and its poser moves the rig.
// So a stickman carries one body and fourteen light skin objects instead of fourteen bodies.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/skin_looks.h"

class StickmanRig final : public hex::Behaviour {
public:
    enum Part { Hips, Torso, Head, ArmL, ArmR, LegL, LegR, PartCount };

    // Builds the parts under `root` and adds the rig to it; call inside a construction scope
    // (a prefab builder). Every part is on `layer`.
    static StickmanRig& Build(hex::GameObject& root, int layer);

    // A skin model for `look` under the rig's object: returns its object (inactive) and fills
    // `extras` with the accessory and pattern objects that are shown with it.
    hex::GameObject& AddSkinModel(const SkinLook& look, std::vector<hex::GameObject*>& extras);

    hex::Transform& part(Part p) const { return *m_parts[static_cast<std::size_t>(p)]; }
    // The rest pose of each part (local position), for the poser.
    const glm::vec3& restPosition(Part p) const { return m_rest[static_cast<std::size_t>(p)]; }

    // Dresses the body: torso and limbs in `body`, the head in `head`, the head stretched by
    // `headScale`.
    void Dress(const std::shared_ptr<hex::Material>& body, const std::shared_ptr<hex::Material>& head,
               const glm::vec3& headScale);
    // The ring on the ground takes the group's colour (a see-through unlit material).
    void SetRingMaterial(std::shared_ptr<hex::Material> material);
    // The ring and shadow are hidden while the stickman is off the ground.
    void SetGrounded(bool grounded);
    hex::MeshRenderer* ring() const { return m_ring.Get(); }

private:
    std::array<hex::Ref<hex::Transform>, PartCount> m_parts;
    std::array<glm::vec3, PartCount> m_rest{};
    std::array<hex::Ref<hex::MeshRenderer>, PartCount> m_renderers;
    hex::Ref<hex::MeshRenderer> m_ring;
    int m_layer = 0;
    bool m_grounded = true;
};
