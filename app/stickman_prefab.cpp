#include "app/stickman_prefab.h"

#include <string>

#include "economy/shop_parameters_editor.h"
#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai_group_controller.h"
#include "game/ai_player.h"
#include "game/hat.h"
#include "game/line_contoller.h"
#include "game/player.h"
#include "game/ragdoll_manager.h"
#include "game/skin_looks.h"
#include "game/stickman_meshes.h"
#include "game/stickman_rig.h"

namespace hexdrop {

std::vector<std::string> CatalogueSkinNames() {
    std::vector<std::string> names;
    using QuorvGamesSDKSlim::Shop::eItemType;
    if (const auto* shop = QuorvGamesSDKSlim::Shop::ShopParametersEditor::Instance()->Shops.Find(eItemType::Skin)) {
        for (const auto& item : shop->Items()) names.push_back(item.Name);
    }
    return names;
}

hex::Prefab StickmanPrefab(bool player, std::vector<std::string> skinNames) {
    return hex::Prefab(player ? kStickmanPrefab : kAIStickmanPrefab, [player, skinNames](hex::GameObject& root) {
        root.SetLayer(hex::Layers::Character);
        root.SetTag(std::string(hex::Tags::Player));

        // Walks a little faster than a stroll and turns quickly, so a group follows a line
        // drawn across the board within a round.
        auto& agent = root.AddComponent<hex::NavMeshAgent>();
        agent.SetRadius(0.28f);
        agent.SetHeight(1.3f);
        agent.SetSpeed(2.2f);
        agent.SetAcceleration(10.0f);
        agent.SetAngularSpeed(540.0f);
        agent.SetStoppingDistance(0.1f);

        // Light, with some drag: a push (PushForce for one step) slides a rival about a metre
        // and a half.
        auto& body = root.AddComponent<hex::Rigidbody>();
        body.SetMass(0.1f);
        body.SetDrag(1.0f);
        body.SetIsKinematic(true);
        body.SetConstraints(hex::RigidbodyConstraints::FreezeRotation);
        // A trigger, so a player stickman hears OnTriggerEnter when it runs into a rival; wider
        // than the agent (the crowd keeps agents two radii apart, 0.56 m), so running at a
        // rival touches it, and a finger finds it easily.
        auto& collider = root.AddComponent<hex::CapsuleCollider>();
        collider.SetRadius(0.4f);
        collider.SetHeight(1.3f);
        collider.SetCenter({0.0f, 0.65f, 0.0f});
        collider.SetIsTrigger(true);

        StickmanRig& rig = StickmanRig::Build(root, hex::Layers::Character);
        const SkinLooks& looks = *SkinLooks::Instance();
        for (const std::string& name : skinNames) {
            const SkinLook* look = looks.Find(name);
            if (!look) continue;
            std::vector<hex::GameObject*> extras;
            hex::GameObject& model = rig.AddSkinModel(*look, extras);
            auto& skin = model.AddComponent<QuorvGamesSDKSlim::Shop::Skin>();
            skin.SetItemName(name);
            for (hex::GameObject* extra : extras) skin.m_SkinObjects.emplace_back(extra);
        }
        auto& selector = root.AddComponent<QuorvGamesSDKSlim::Shop::SkinSelector>();
        selector.SetType(QuorvGamesSDKSlim::Shop::eItemType::Skin);
        // The player's stickmen wear the shop's selection; a rival group picks its own.
        selector.m_IsManualSelection = !player;

        hex::GameObject& hatHolder = hex::GameObject::Create("HatHolder", &rig.part(StickmanRig::Head));
        hatHolder.SetLayer(hex::Layers::Character);
        hatHolder.transform().SetLocalPosition({0.0f, StickmanBody::k_headRadius, 0.0f});
        hatHolder.AddComponent<hex::MeshFilter>();
        hatHolder.AddComponent<hex::MeshRenderer>().SetEnabled(false);
        hatHolder.AddComponent<HatHolder>();

        root.AddComponent<RagdollManager>();
        if (player) {
            root.AddComponent<Player>();
        } else {
            root.AddComponent<AIPlayer>();
        }
    });
}

void AddLine(hex::GameObject& object, const glm::vec4& color) {
    // Lying flat: the strip faces along the object's z axis, turned to point up.
    object.transform().SetLocalRotation(hex::Quat::Euler(-90.0f, 0.0f, 0.0f));
    auto& line = object.AddComponent<hex::LineRenderer>();
    line.SetAlignment(hex::LineAlignment::TransformZ);
    line.SetWidthMultiplier(0.2f);
    line.SetNumCornerVertices(2);
    line.SetNumCapVertices(3);
    line.SetStartColor(color);
    line.SetEndColor(color);
    object.AddComponent<LineContoller>();
}

hex::Prefab AIGroupPrefab() {
    return hex::Prefab(kAIGroupPrefab, [](hex::GameObject& root) {
        root.AddComponent<AIGroupController>();
        AddLine(hex::GameObject::Create("Line", &root.transform()), hex::Colors::white);
    });
}

}  // namespace hexdrop
