// Ray casts and sphere overlaps. The broadphase trees give the candidates (with the
// precomputed ray data Bullet's own ray test uses); each candidate is filtered by its layer
// as it is now and then tested exactly against the collider's real shape, so a hit lies on
// the authored surface rather than on Bullet's margin. No allocation for single hits.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace hex {

namespace {

// Walks the broadphase's two trees with the probe: the tree of things that have not moved
// lately (the board) first, so that a hit there shortens the ray for the tree of movers.
template <class Probe>
struct LeafVisitor final : btDbvt::ICollide {
    // Held by reference because both sides change during the walk: the probe lowers m_lambda_max
    // and keeps the best hit, and WalkRay reads it between the trees.
    Probe& probe;
    explicit LeafVisitor(Probe& p) : probe(p) {}
    using btDbvt::ICollide::Process;
    // The probe's return value is dropped here, so returning false does not end a ray walk. The
    // only way to cut a ray short is to lower m_lambda_max.
    void Process(const btDbvtNode* leaf) override { probe.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
};

// The traversal stack comes from the caller, which passes the world's own rayStack so that its
// storage is reused from query to query. Two ray queries on one world therefore must not run at
// the same time.
template <class Probe>
void WalkRay(btDbvtBroadphase& broadphase, btAlignedObjectArray<const btDbvtNode*>& stack, const btVector3& from,
             const btVector3& to, Probe& probe) {
    LeafVisitor<Probe> visitor(probe);
    // Bullet widens each node's box by these two extents; zero keeps the probe a ray without
    // thickness.
    const btVector3 none(0, 0, 0);
    for (const int set : {1, 0}) {
        btDbvt& tree = broadphase.m_sets[set];
        // m_lambda_max is read afresh for each tree. If a ray of length 10 finds its nearest hit
        // at 3 in set 1, set 0 is walked with a limit of 3 and boxes that begin beyond it are
        // skipped.
        tree.rayTestInternal(tree.m_root, from, to, probe.m_rayDirectionInverse, probe.m_signs, probe.m_lambda_max,
                             none, none, stack, visitor);
    }
}

struct RayProbe final : btBroadphaseRayCallback {
    // The user index on a Bullet object is a slot in this Impl's collider list; the probe borrows
    // the Impl and owns nothing.
    const PhysicsWorld::Impl& impl;
    glm::vec3 origin;
    glm::vec3 direction;
    std::uint32_t mask;
    bool hitTriggers;
    std::vector<RaycastHit>* all = nullptr;  // every hit, or only the nearest

    // -1 means nothing was hit. It stays -1 in the mode that collects into all, so only the
    // single-hit query may judge success by it.
    int bestSlot = -1;
    float bestDistance = 0;
    glm::vec3 bestNormal{0.0f};

    RayProbe(const PhysicsWorld::Impl& i, const glm::vec3& o, const glm::vec3& d, float length, std::uint32_t m,
             bool triggers)
        : impl(i), origin(o), direction(d), mask(m), hitTriggers(triggers) {
        // The box test multiplies by the inverse direction and uses the signs to pick the near and
        // far side of a box on each axis. A zero component gets a huge positive inverse instead of
        // a division by zero: direction (0, -1, 0) gives inverses (large, -1, large) and signs (0,
        // 1, 0).
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = d[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0.0f;
        }
        // The limit is in world units, which holds only because the direction has unit length.
        m_lambda_max = length;
        bestDistance = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = object->getUserIndex();
        // Bodies without a collider of their own carry index -1 and a placeholder shape; they must
        // not be hit or used to index the list.
        if (slot < 0) return true;
        const ColliderRecord& r = impl.colliders[static_cast<std::size_t>(slot)];
        // Bit n of the mask stands for layer n. With mask 8 (binary 1000), an object on layer 3
        // passes since 8 >> 3 is 1, and one on layer 2 fails since 8 >> 2 is 2, whose lowest bit
        // is 0.
        if (!((mask >> r.gameObject->layer()) & 1u)) return true;
        if (r.trigger && !hitTriggers) return true;

        const btTransform& frame = object->getWorldTransform();
        // The ray moves into the shape's frame instead of the shape into the world. The frame has
        // rotation and translation only, as scale is already part of the geometry, so a distance
        // measured there is also the world distance.
        const glm::vec3 localOrigin = ToGlm(frame.invXform(ToBt(origin)));
        // Multiplying with the vector on the left applies the transposed basis, which for a
        // rotation is its inverse. The direction takes no translation.
        const glm::vec3 localDirection = ToGlm(ToBt(direction) * frame.getBasis());
        float distance;
        glm::vec3 normal;
        if (!detail::RaycastShape(r.geometry, localOrigin, localDirection, m_lambda_max, distance, normal)) return true;
        // Collecting leaves m_lambda_max alone, so colliders behind the first hit are still tested
        // over the whole length.
        if (all) {
            RaycastHit hit;
            hit.distance = distance;
            hit.point = origin + direction * distance;
            hit.normal = ToGlm(frame.getBasis() * ToBt(normal));
            hit.collider = r.collider;
            all->push_back(hit);
            return true;
        }
        // Nearest wins; on a tie (a ray along the seam of two tiles) the older collider, so
        // the answer does not depend on the tree's shape.
        if (bestSlot >= 0 && (distance > bestDistance ||
                              (distance == bestDistance && r.order > impl.colliders[static_cast<std::size_t>(bestSlot)].order))) {
            // If the best is at distance 5 with order 40, a candidate at 5 with order 57 is turned
            // away here, while one at 5 with order 12 goes on to replace it.
            return true;
        }
        // The first hit arrives without any comparison, since bestDistance then holds only the
        // ray's length; a hit exactly at full length therefore counts.
        bestSlot = slot;
        bestDistance = distance;
        bestNormal = ToGlm(frame.getBasis() * ToBt(normal));
        m_lambda_max = distance;  // later candidates must be nearer
        return true;
    }
};

struct SphereProbe final : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& impl;
    glm::vec3 center;
    // Kept squared so that candidates are compared without a square root.
    float radius2;
    std::uint32_t mask;
    bool hitTriggers;
    std::vector<Collider*>* results;  // nullptr: stop at the first
    bool found = false;

    SphereProbe(const PhysicsWorld::Impl& i, const glm::vec3& c, float r, std::uint32_t m, bool triggers,
                std::vector<Collider*>* out)
        : impl(i), center(c), radius2(r * r), mask(m), hitTriggers(triggers), results(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        // In stop-at-first mode one match settles the answer, so any candidate that still arrives
        // is dismissed before its filter and shape test.
        if (found && !results) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = object->getUserIndex();
        if (slot < 0) return true;
        const ColliderRecord& r = impl.colliders[static_cast<std::size_t>(slot)];
        if (!((mask >> r.gameObject->layer()) & 1u)) return true;
        // A collider whose hull could not be built still has a tiny sphere as its Bullet shape, so
        // it can turn up as a candidate; the empty flag keeps it out of the results.
        if ((r.trigger && !hitTriggers) || r.empty) return true;
        // As with rays, the test runs in the shape's frame, which preserves lengths, so the radius
        // needs no conversion.
        const glm::vec3 local = ToGlm(object->getWorldTransform().invXform(ToBt(center)));
        const glm::vec3 nearest = detail::ClosestPointOnShape(r.geometry, local);
        const glm::vec3 d = nearest - local;
        // Touching counts as overlap: with radius 5 and an offset of (3, 0, 4) both sides are 25
        // and the collider is kept.
        if (glm::dot(d, d) > radius2) return true;
        found = true;
        if (results) results->push_back(r.collider);
        return true;
    }
};

// AddCollider stores this same ID as the record's order, so sorted results and the ray's tie-break
// agree on which collider comes first.
std::uint64_t OrderOf(const Collider* c) { return c->GetInstanceID(); }

// Bullet's convex sweep, filtered like our rays. Sweeps see the collision shapes (whose
// margins round edges and corners by a few centimetres), not the exact ones.
struct SweepProbe final : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    bool hitTriggers;

    SweepProbe(const PhysicsWorld::Impl& i, const btVector3& from, const btVector3& to, std::uint32_t m, bool triggers)
        : ClosestConvexResultCallback(from, to), impl(i), mask(m), hitTriggers(triggers) {}

    // The base class version is not called, so Bullet's own group and mask bits play no part in a
    // sweep; the layer mask, the trigger rule and the empty flag decide. Rejecting negative slots
    // here is also what lets SphereCast use the hit object's index directly.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const int slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
        if (slot < 0) return false;
        const ColliderRecord& r = impl.colliders[static_cast<std::size_t>(slot)];
        return ((mask >> r.gameObject->layer()) & 1u) && (hitTriggers || !r.trigger) && !r.empty;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Colliders the sphere overlaps where it starts are not reported.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // The base class records the hit, lowers the closest fraction and turns the normal to
        // world space if it is not there yet.
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

}  // namespace

// The direction must have unit length, because distances are measured along it; the Physics
// functions normalise before they call. On a miss, hit is left untouched, and it may be null when
// only the answer matters.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    Impl& I = *m_impl;
    // Picks up moved transforms before the trees are searched. With auto sync off, the query sees
    // colliders where the last sync left them.
    if (m_autoSync) I.SyncTransforms(false);
    // An infinite maxDistance is cut to a finite length here; otherwise the end point of the ray
    // could not be computed.
    const float length = std::min(maxDistance, Physics::k_maxRayLength);
    // Written as a negation so that a NaN length fails too. Zero passes and tests just the origin.
    // An empty mask matches no layer, so the walk is spared.
    if (!(length >= 0.0f) || mask.value() == 0) return false;
    // An explicit choice by the caller wins over the world's setting, which is consulted only for
    // UseGlobal.
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    RayProbe probe(I, origin, direction, length, mask.value(), hitTriggers);
    WalkRay(I.broadphase, I.rayStack, ToBt(origin), ToBt(origin + direction * length), probe);
    if (probe.bestSlot < 0) return false;
    if (hit) {
        hit->distance = probe.bestDistance;
        hit->point = origin + direction * probe.bestDistance;
        hit->normal = probe.bestNormal;
        hit->collider = I.colliders[static_cast<std::size_t>(probe.bestSlot)].collider;
    }
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    Impl& I = *m_impl;
    if (m_autoSync) I.SyncTransforms(false);
    const float length = std::min(maxDistance, Physics::k_maxRayLength);
    // Stricter than the ray: a sweep needs a real path and a real sphere, so zero fails as well as
    // negative and NaN values.
    if (!(length > 0.0f) || !(radius > 0.0f) || mask.value() == 0) return false;
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    SweepProbe probe(I, from, to, mask.value(), hitTriggers);
    // The shape lives on the stack, as Bullet needs it only for the duration of the sweep; it
    // never joins the world.
    const btSphereShape sphere(radius);
    I.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), probe);
    if (!probe.hasHit()) return false;
    if (hit) {
        // The fraction covers the path of the sphere's centre, so a fraction of 0.25 over a length
        // of 8 gives 2. That is how far the centre travels, not how far the contact point lies
        // from the origin.
        hit->distance = probe.m_closestHitFraction * length;
        hit->point = ToGlm(probe.m_hitPointWorld);
        hit->normal = glm::normalize(ToGlm(probe.m_hitNormalWorld));
        hit->collider = I.colliders[static_cast<std::size_t>(probe.m_hitCollisionObject->getUserIndex())].collider;
    }
    return true;
}

// Takes the same unit direction as Raycast. The list is emptied before any check, so an early
// return cannot leave hits from the previous call in it.
int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    Impl& I = *m_impl;
    if (m_autoSync) I.SyncTransforms(false);
    const float length = std::min(maxDistance, Physics::k_maxRayLength);
    if (!(length >= 0.0f) || mask.value() == 0) return 0;
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    RayProbe probe(I, origin, direction, length, mask.value(), hitTriggers);
    // Setting this switches the probe from keeping the nearest hit to collecting; it has to happen
    // before the walk.
    probe.all = &hits;
    WalkRay(I.broadphase, I.rayStack, ToBt(origin), ToBt(origin + direction * length), probe);
    // The trees deliver candidates in an order that depends on their layout. Sorting by distance,
    // then by ID for equal distances, makes the result repeatable.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return OrderOf(a.collider) < OrderOf(b.collider);
    });
    return static_cast<int>(hits.size());
}

// With a list the return value is the number of colliders found. With null it is just 1 or 0.
int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                                std::vector<Collider*>* results) {
    if (results) results->clear();
    Impl& I = *m_impl;
    if (m_autoSync) I.SyncTransforms(false);
    // A radius of zero is allowed and asks what lies at the point itself; negative and NaN radii
    // find nothing.
    if (!(radius >= 0.0f) || mask.value() == 0) return 0;
    const bool hitTriggers =
        triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    SphereProbe probe(I, center, radius, mask.value(), hitTriggers, results);
    // The cube around the sphere is only the coarse pass. For radius 1, a tiny collider at offset
    // (0.9, 0.9, 0) is inside the cube, but its squared distance of 1.62 makes the probe reject
    // it.
    I.broadphase.aabbTest(ToBt(center - glm::vec3(radius)), ToBt(center + glm::vec3(radius)), probe);
    if (!results) return probe.found ? 1 : 0;
    std::sort(results->begin(), results->end(), [](const Collider* a, const Collider* b) { return OrderOf(a) < OrderOf(b); });
    return static_cast<int>(results->size());
}

// ---------------------------------------------------------------------------------------
// Physics

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {
// Rejects zero vectors, NaN components and vectors whose length overflows, leaving unit unwritten
// in those cases. For (0, 3, 4) the length is 5 and the result (0, 0.6, 0.8).
bool Normalise(const glm::vec3& direction, glm::vec3& unit) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    glm::vec3 unit;
    // The order of the chain matters: unit has no value until Normalise succeeds. Without a world
    // or a usable direction the answer is false and hit keeps its old contents.
    return world && Normalise(direction, unit) && world->Raycast(origin, unit, maxDistance, mask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    glm::vec3 unit;
    return world && Normalise(direction, unit) && world->Raycast(origin, unit, maxDistance, mask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    glm::vec3 unit;
    return world && Normalise(direction, unit) &&
           world->SphereCast(origin, radius, unit, maxDistance, mask, triggers, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, hits, maxDistance, mask, triggers);
    return hits;
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction triggers) {
    // Cleared here as well, because without a world or a valid direction the call returns before
    // the world's version could empty the list.
    hits.clear();
    PhysicsWorld* world = PhysicsWorld::Find();
    glm::vec3 unit;
    if (!world || !Normalise(ray.direction, unit)) return 0;
    return world->RaycastAll(ray.origin, unit, maxDistance, mask, triggers, hits);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, results, mask, triggers);
    return results;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    // Without a world nothing else would empty the list, and the caller would see colliders from
    // an earlier query.
    results.clear();
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->OverlapSphere(center, radius, mask, triggers, &results) : 0;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    // Passing no list puts the probe in its stop-at-first mode, so this is cheaper than
    // OverlapSphere when only existence matters.
    return world && world->OverlapSphere(center, radius, mask, triggers, nullptr) > 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Setters go through Get, which yields a reference, while the getters use Find and answer with
    // a default when there is no world.
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world no pair of layers counts as ignored.
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::gravity() {
    const PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world this reports a downward pull of 9.81 along Y.
    return world ? world->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

bool Physics::queriesHitTriggers() {
    const PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world the answer is true, and autoSyncTransforms below answers the same way.
    return !world || world->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }

bool Physics::autoSyncTransforms() {
    const PhysicsWorld* world = PhysicsWorld::Find();
    return !world || world->autoSyncTransforms();
}

void Physics::SetAutoSyncTransforms(bool sync) { PhysicsWorld::Get().SetAutoSyncTransforms(sync); }

void Physics::SyncTransforms() {
    // With auto sync off, queries do not sync by themselves, so callers that moved transforms call
    // this before they ask. Without a world it does nothing.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace hex
