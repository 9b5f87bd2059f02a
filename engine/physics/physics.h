#pragma once
// Physics: the queries and world settings game code reaches statically. Every call works on
// the current runtime's PhysicsWorld; without one, queries find nothing and getters report
// the defaults (setters install a world first).
//
// What a query sees: the colliders after the last physics step, plus every transform that
// moved since (moved static colliders, kinematic bodies, teleported bodies are brought up to
// date at the start of the query, unless autoSyncTransforms is off) and every layer as it is
// now. Colliders of inactive objects and disabled colliders are not in the world.
//
// Triggers: `QueryTriggerInteraction::UseGlobal` follows `queriesHitTriggers()`, which is true
// by default, so rays and overlaps report trigger colliders unless told otherwise.
//
// Units: metres; directions need not be unit length (they are normalised; a zero direction
// hits nothing). A ray that starts inside a collider does not report that collider.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/layers.h"
#include "engine/core/ray.h"

namespace hex {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};   // world space, on the collider's surface
    glm::vec3 normal{0.0f};  // unit surface normal at the point, facing the ray
    float distance = 0.0f;   // from the ray's origin to the point
    // The collider hit. A raw pointer: valid until the end of the frame at least; keep a
    // Ref<Collider> to hold on to it longer.
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the collider's attached body, or nullptr
};

class Physics {
public:
    static constexpr float k_infinity = std::numeric_limits<float>::infinity();
    // Rays are clipped to this length, so "infinite" rays stay finite in float arithmetic.
    static constexpr float k_maxRayLength = 1.0e6f;

    // The first hit along the ray within maxDistance, against colliders on layers in `mask`.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = k_infinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = k_infinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = k_infinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere of `radius` swept along the ray: the first collider it touches. `hit.distance`
    // is how far the sphere's centre travelled; colliders the sphere overlaps at the start
    // are not reported. Sweeps test Bullet's collision shapes, so edges and corners are
    // rounded by the collision margin (a few centimetres).
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = k_infinity, LayerMask mask = LayerMask::Everything(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = k_infinity,
                           LayerMask mask = LayerMask::Everything(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every hit along the ray, nearest first (equal distances in collider creation order).
    // The second form reuses `hits` (cleared first) and returns the count.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = k_infinity,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = k_infinity,
                          LayerMask mask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider that overlaps the sphere (touching counts), in collider creation order:
    // the order in which the Collider components were created, whatever their distance. So a
    // board built tile by tile answers in board order, and a stable sort by distance keeps
    // that order among equals. The second form reuses `results` (cleared first).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider overlaps the sphere.
    static bool CheckSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::Everything(),
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: pairs of ignored layers never meet in the broadphase, so
    // they neither collide nor trigger. Symmetric; every pair collides by default. Queries
    // are not affected (they filter by their own mask). Takes effect at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // World gravity, m/s^2; (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // When on (the default) every query first brings moved transforms into the world, at a
    // cost linear in the number of colliders (about a nanosecond each). Off, queries see the
    // poses of the last step or of the last SyncTransforms(); layers are read as they are now
    // either way.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    static void SyncTransforms();
};

}  // namespace hex
