#include "app/stickman_prefab.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ragdoll_manager.h"
#include "game/skin_looks.h"
#include "game/stickman_meshes.h"
#include "game/stickman_rig.h"

namespace hexdrop {

hex::Prefab StickmanPrefab(bool player, std::vector<std::string> skinNames) {
    return hex::Prefab(player ? kStickmanPrefab : kAIStickmanPrefab, [skinNames](hex::GameObject& root) {
        root.SetLayer(hex::Layers::Character);
        root.SetTag(std::string(hex::Tags::Player));

        auto& agent = root.AddComponent<hex::NavMeshAgent>();
        agent.SetRadius(0.28f);
        agent.SetHeight(1.3f);
        agent.SetSpeed(2.2f);
        agent.SetAcceleration(10.0f);
        agent.SetAngularSpeed(540.0f);
        agent.SetStoppingDistance(0.1f);

        auto& body = root.AddComponent<hex::Rigidbody>();
        body.SetMass(1.0f);
        body.SetIsKinematic(true);
        body.SetConstraints(hex::RigidbodyConstraints::FreezeRotation);
        auto& collider = root.AddComponent<hex::CapsuleCollider>();
        collider.SetRadius(0.26f);
        collider.SetHeight(1.3f);
        collider.SetCenter({0.0f, 0.65f, 0.0f});
        collider.SetIsTrigger(true);

        StickmanRig& rig = StickmanRig::Build(root, hex::Layers::Character);
        const SkinLooks& looks = *SkinLooks::Instance();
        bool first = true;
        for (const std::string& name : skinNames) {
            const SkinLook* look = looks.Find(name);
            if (!look) continue;
            std::vector<hex::GameObject*> extras;
            hex::GameObject& skin = rig.AddSkinModel(*look, extras);
            if (first) skin.SetActive(true);
            first = false;
        }
        root.AddComponent<RagdollManager>();
    });
}

}  // namespace hexdrop
