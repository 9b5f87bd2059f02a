#pragma once
// PhysicsWorld: the physics state of a runtime (a Service), on Bullet. Colliders and bodies
// join it when they are enabled; a world is installed on first use if the engine did not
// install one.
//
// Each engine fixed step (Phase::FixedStep, after every FixedUpdate) runs Simulate with
// Time::fixedDeltaTime(), one Bullet step:
//   1. moved transforms go into the simulation (static colliders, kinematic bodies, teleports),
//      and layer or trigger changes refresh the broadphase;
//   2. the step;
//   3. dynamic bodies' poses are written to their transforms;
//   4. trigger contacts are collected, then delivered: OnTriggerEnter for pairs that began to
//      touch, OnTriggerStay for pairs still touching, OnTriggerExit for pairs that stopped,
//      to every enabled behaviour of both objects, in that order. A pair also exits when one
//      of its colliders leaves the world (disabled, deactivated, destroyed): that exit goes
//      out with the next step's deliveries, or at the end of the frame when the collider is
//      destroyed first (its OnDestroy), so `other` never dangles. Callbacks may disable or
//      destroy anything; pairs that ended meanwhile are not reported as entering or staying.
//
// Which pairs are tested at all: none whose layers are ignored in the layer matrix, no two
// colliders of one body, no two static colliders, and no pair of solid static or kinematic
// colliders. A pair of non-dynamic colliders is tested only when one of them is a trigger and
// one of them is on a body (kinematic triggers meet each other and static colliders). Layer
// changes re-filter the pairs at the next step.
//
// Pointer presses: in Phase::Input (phase_order::k_physicsPress, after Input and the UI's
// event system) a press of the primary pointer that the pointer blocker does not claim is
// cast from the main camera through the pointer (the camera's culling mask without "Ignore
// Raycast", triggers included, up to the far plane); every enabled behaviour of the object of
// the first collider hit gets OnPointerDownOnCollider.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/layers.h"
#include "engine/core/ray.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

namespace hex {

class Collider;
class Rigidbody;

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current runtime's world, or nullptr.
    static PhysicsWorld* Find();
    // The current runtime's world, installed if missing.
    static PhysicsWorld& Get();

    // One simulation step of `dt` seconds with everything around it (see above). The fixed
    // step calls it; tools and benchmarks may call it directly. [Limit: dt > 0]
    void Simulate(float dt);
    // Brings moved transforms into the world now.
    void SyncTransforms();

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    bool autoSyncTransforms() const { return m_autoSync; }
    void SetAutoSyncTransforms(bool sync) { m_autoSync = sync; }

    // Set by the UI event system: returns true when the UI takes this frame's press, so the
    // press does not reach colliders. Empty means nothing blocks.
    void SetPointerBlocker(std::function<bool()> blocker) { m_pointerBlocker = std::move(blocker); }

    // Queries (the Physics:: functions forward here). `direction` must be unit length.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers, RaycastHit* hit);
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                   QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);
    int OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                      std::vector<Collider*>* results);

    // Counts, for tests and tools.
    int colliderCount() const;
    int bodyCount() const;
    // Trigger pairs touching after the last step.
    int touchingTriggerPairs() const;
    // Pairs the broadphase holds for the narrow phase (after filtering).
    int broadphasePairCount() const;

    // Membership, called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);  // shape or trigger flag
    void ColliderDestroyed(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    struct Impl;  // Bullet state, private to engine/physics
    Impl& impl() { return *m_impl; }
    const Impl& impl() const { return *m_impl; }

private:
    void PointerPress();

    Runtime& m_runtime;
    std::unique_ptr<Impl> m_impl;
    std::function<bool()> m_pointerBlocker;
    Runtime::HookId m_stepHook = 0;
    Runtime::HookId m_pointerHook = 0;
    bool m_queriesHitTriggers = true;
    bool m_autoSync = true;
};

}  // namespace hex
