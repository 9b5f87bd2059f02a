/*
 * Builds the collectables' objects in code: two pool templates, the HUD's sender and the manager's
 * world canvas. Each template is a named prefab with a builder function that fills in the root it
 * is given, children first and the controlling component last. The sizes are shared: the icon size
 * serves both the flying icon and the sender's rectangle, and the message's canvas units are
 * scaled down to world units in one place.
 */
#include "economy/collectable_prefabs.h"

#include <glm/vec3.hpp>

#include "economy/collectable_earn_message.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_sender.h"
#include "economy/collectable_ui.h"
#include "economy/face_camera.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/ui_kit.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {
// The height is used a second time below, as the text inset that keeps the icon's space free.
constexpr glm::vec2 k_MessageSize{420.0f, 140.0f};  // canvas units of the message's group
}  // namespace

hex::Prefab CollectableUIPrefab() {
    return hex::Prefab(k_CollectableUIPrefab, [](hex::GameObject& root) {
        UIKit::AddIcon("Icon", root.transform(), UIKit::Place::Centre({k_IconSize, k_IconSize}), UIKit::Icon::Coin);
        root.AddComponent<CollectableUI>();
    });
}

hex::Prefab CollectableEarnMessagePrefab() {
    return hex::Prefab(k_CollectableEarnMessagePrefab, [](hex::GameObject& root) {
        hex::GameObject& canvasObject = hex::GameObject::CreateWith<hex::RectTransform>("Canvas", &root.transform());
        auto& canvas = static_cast<hex::RectTransform&>(canvasObject.transform());
        canvas.SetSizeDelta(k_MessageSize);
        // At 200 units per metre the scale is 0.005, so the 420 by 140 canvas measures 2.1 by 0.7
        // metres in the world.
        canvas.SetLocalScale(glm::vec3(1.0f / k_MessageUnitsPerMetre));

        hex::RectTransform& group = UIKit::AddRect("Group", canvas, UIKit::Place::Stretch());
        // The message floats over the scene, so its group lets presses through to whatever lies
        // behind it.
        group.gameObject().AddComponent<hex::CanvasGroup>().SetBlocksRaycasts(false);

        hex::Image& panel = UIKit::AddImage("Background", group, UIKit::Place::Stretch(), UIKit::Pill(),
                                            UIKit::Palette::Scrim);
        panel.SetRaycastTarget(false);
        panel.gameObject().SetActive(false);
        UIKit::LabelStyle style;
        style.size = UIKit::Type::Title;
        style.color = UIKit::Palette::Paper;
        style.alignment = hex::TextAnchor::MiddleRight;
        style.outline = true;
        // The inset is 140 units, enough for the icon beside it, which is 110 wide and set 10 in
        // from the right edge. The right-aligned amount therefore ends next to the icon, however
        // many digits it has.
        UIKit::AddLabel("Text", group, UIKit::Place::Insets(0, 0, k_MessageSize.y, 0), "+{0}", style);
        UIKit::AddIcon("Icon", group, UIKit::Place::At({1.0f, 0.5f}, {-10.0f, 0.0f}, {110.0f, 110.0f}),
                       UIKit::Icon::Coin);

        hex::GameObject& particlesObject = hex::GameObject::Create("Earn Particles", &root.transform());
        hex::ParticleMainModule main;
        main.duration = 1.0f;
        main.loop = false;
        // With playOnAwake off, taking a message from the pool emits nothing by itself; the burst
        // waits for an explicit play.
        main.playOnAwake = false;
        main.startLifetime = {0.4f, 0.8f};
        main.startSpeed = {2.0f, 4.0f};
        main.gravityModifier = 0.6f;
        // Emitted particles are simulated in world space, so they do not swing round when the root
        // turns or moves.
        main.simulationSpace = hex::ParticleSystemSimulationSpace::World;
        main.maxParticles = 64;
        auto& particles = particlesObject.AddComponent<hex::ParticleSystem>(main);
        // A zero rate leaves the burst as the only source of particles.
        particles.emission().rateOverTime = 0.0f;
        particles.emission().SetBurst(0, hex::ParticleBurst{});
        particles.shape().shapeType = hex::ParticleSystemShapeType::Cone;
        particlesObject.AddComponent<hex::ParticleSystemRenderer>();

        root.AddComponent<CollectableEarnMessage>();
        root.AddComponent<FaceCamera>();
    });
}

UniversalCollectableSender& AddUniversalCollectableSender(hex::RectTransform& hudRoot) {
    hex::RectTransform& rect = UIKit::AddRect("Collectable Sender", hudRoot,
                                              UIKit::Place::At({0.0f, 0.0f}, {0.0f, 0.0f}, {k_IconSize, k_IconSize}));
    // With a centred pivot, the anchored position that a send sets is the middle of the launch
    // rectangle rather than its corner.
    rect.SetPivot({0.5f, 0.5f});
    return rect.gameObject().AddComponent<UniversalCollectableSender>();
}

namespace {
CollectableManager& BuildManager(hex::Transform* parent) {
    hex::GameObject& object = hex::GameObject::CreateWith<hex::RectTransform>("CollectableManager", parent);
    auto& rect = static_cast<hex::RectTransform&>(object.transform());
    // The canvas goes on before the manager, whose awake step looks for a Canvas on its own
    // object. The cast above relies on the object having been created with a RectTransform.
    auto& canvas = object.AddComponent<hex::Canvas>();
    canvas.SetRenderMode(hex::CanvasRenderMode::WorldSpace);
    // This sets the world position, so the canvas sits at the origin even under a parent that is
    // placed elsewhere.
    rect.SetPosition(glm::vec3(0.0f));
    rect.SetSizeDelta({0.0f, 0.0f});
    return object.AddComponent<CollectableManager>();
}
}  // namespace

CollectableManager& BuildCollectableManager(hex::Transform& parent) { return BuildManager(&parent); }
CollectableManager& BuildCollectableManager() { return BuildManager(nullptr); }

}  // namespace QuorvGamesSDKSlim::Collectable
