/*
 * Builds the jointed body once and lets any number of skins dress it. Build creates the parts and
 * records their transforms, rest positions and renderers under the Part index; AddSkinModel hangs
 * an inactive skin object beside them, with its extras attached to the head and torso. Dress,
 * SetRingMaterial and SetGrounded then change only materials, head scale and the ring's
 * visibility.
 */
#include "game/stickman_rig.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/stickman_art.h"
#include "game/stickman_look.h"
#include "game/stickman_meshes.h"
#include "game/stickman_poser.h"

namespace {

using namespace StickmanBody;

// Without a mesh the object is a bare joint with no renderer, which is how the hips are made.
hex::GameObject& AddPart(const char* name, hex::Transform& parent, const glm::vec3& position, int layer,
                         const std::shared_ptr<hex::Mesh>& mesh, const std::shared_ptr<hex::Material>& material) {
    hex::GameObject& go = hex::GameObject::Create(name, &parent);
    go.SetLayer(layer);
    go.transform().SetLocalPosition(position);
    if (mesh) {
        go.AddComponent<hex::MeshFilter>(mesh);
        go.AddComponent<hex::MeshRenderer>(material);
    }
    return go;
}

// Round, like any value not listed, keeps the mesh's own proportions.
glm::vec3 HeadScale(eHeadShape shape) {
    switch (shape) {
    case eHeadShape::Round: break;
    case eHeadShape::Tall: return {0.94f, 1.12f, 0.94f};
    case eHeadShape::Wide: return {1.12f, 0.94f, 1.04f};
    }
    return glm::vec3(1.0f);
}

}  // namespace

StickmanRig& StickmanRig::Build(hex::GameObject& root, int layer) {
    StickmanArt& art = StickmanArt::Get();
    auto& rig = root.AddComponent<StickmanRig>();
    rig.m_layer = layer;
    const std::shared_ptr<hex::Material>& plain = art.undressed;
    hex::Transform& base = root.transform();
    hex::GameObject& hips = AddPart("Hips", base, {0, k_hipHeight, 0}, layer, nullptr, nullptr);
    // The torso sits at the hips' origin, so it bends from the same point about which the hips
    // turn the whole body.
    hex::GameObject& torso = AddPart("Torso", hips.transform(), {0, 0, 0}, layer, art.torso, plain);
    hex::GameObject& head = AddPart("Head", torso.transform(), {0, k_headCentre, 0}, layer, art.head, plain);
    hex::GameObject& armL = AddPart("ArmL", torso.transform(), {-k_shoulderOffset, k_shoulderHeight, 0}, layer, art.arm, plain);
    hex::GameObject& armR = AddPart("ArmR", torso.transform(), {k_shoulderOffset, k_shoulderHeight, 0}, layer, art.arm, plain);
    hex::GameObject& legL = AddPart("LegL", hips.transform(), {-k_hipOffset, 0, 0}, layer, art.leg, plain);
    hex::GameObject& legR = AddPart("LegR", hips.transform(), {k_hipOffset, 0, 0}, layer, art.leg, plain);
    // The ring hangs from the root rather than the hips, so bobbing and tumbling leave it on the
    // ground.
    hex::GameObject& ring = AddPart("Ring", base, {0, 0.015f, 0}, layer, art.contactRing, art.neutralRing);
    // This order must match the Part enum, because the loop stores each transform, rest position
    // and renderer by index.
    hex::GameObject* parts[PartCount] = {&hips, &torso, &head, &armL, &armR, &legL, &legR};
    for (int p = 0; p < PartCount; ++p) {
        rig.m_parts[static_cast<std::size_t>(p)] = &parts[p]->transform();
        // The rest positions are taken here, before a poser adds its offset to the hips.
        rig.m_rest[static_cast<std::size_t>(p)] = parts[p]->transform().localPosition();
        rig.m_renderers[static_cast<std::size_t>(p)] = parts[p]->GetComponent<hex::MeshRenderer>();
    }
    rig.m_ring = ring.GetComponent<hex::MeshRenderer>();
    return rig;
}

// Extras are appended, so entries already in the caller's vector stay; a look adds none, one or
// two, depending on which meshes it has.
hex::GameObject& StickmanRig::AddSkinModel(const SkinLook& look, std::vector<hex::GameObject*>& extras) {
    const StickmanArt::LookMaterials& m = StickmanArt::Get().For(look);
    std::vector<hex::Ref<hex::GameObject>> shown;
    const auto addExtra = [&](const char* name, Part on, const std::shared_ptr<hex::Mesh>& mesh) {
        if (!mesh) return;
        // Parenting to the posed part makes the extra follow the head or torso. As it is therefore
        // not a child of the skin, the list in `shown` has to tie the two together.
        hex::GameObject& go = AddPart(name, part(on), {0, 0, 0}, m_layer, mesh, m.accent);
        go.SetName(look.Name + " " + name);
        go.SetActive(false);
        extras.push_back(&go);
        shown.emplace_back(&go);
    };
    addExtra("Accessory", Head, m.accessory);
    addExtra("Pattern", Torso, m.pattern);

    // The skin must sit below the rig's object, since its poser finds the rig by searching its
    // parents.
    hex::GameObject& skin = hex::GameObject::Create(look.Name, &transform());
    skin.SetLayer(m_layer);
    skin.SetActive(false);
    auto& animator = skin.AddComponent<hex::Animator>(StickmanArt::Get().controller);
    animator.SetApplyRootMotion(true);
    // `shown` is moved away here, so extras have to be added before this point.
    skin.AddComponent<StickmanLook>(m.body, m.head, HeadScale(look.HeadShape), std::move(shown));
    skin.AddComponent<StickmanPoser>();
    return skin;
}

void StickmanRig::Dress(const std::shared_ptr<hex::Material>& body, const std::shared_ptr<hex::Material>& head,
                        const glm::vec3& headScale) {
    // Starts at Torso because the hips have no geometry.
    for (int p = Torso; p < PartCount; ++p) {
        if (hex::MeshRenderer* r = m_renderers[static_cast<std::size_t>(p)].Get()) {
            const auto& material = p == Head ? head : body;
            // Parts already wearing the material are not assigned again.
            if (r->sharedMaterial() != material) r->SetSharedMaterial(material);
        }
    }
    // The accessory is a child of the head, so it stretches along with it.
    part(Head).SetLocalScale(headScale);
}

void StickmanRig::SetRingMaterial(std::shared_ptr<hex::Material> material) {
    if (hex::MeshRenderer* r = m_ring.Get()) r->SetSharedMaterial(std::move(material));
}

// The poser calls this every frame, so the renderer is touched only on a change. The initial true
// matches a ring that starts out visible.
void StickmanRig::SetGrounded(bool grounded) {
    if (grounded == m_grounded) return;
    m_grounded = grounded;
    if (hex::MeshRenderer* r = m_ring.Get()) r->SetEnabled(grounded);
}
