/*
 * Keeps a Bullet world in step with the engine's components. Each collider or body component holds
 * a slot, an index into the record vectors that is -1 while it is out of the world, and Bullet
 * objects carry the collider slot as their user index. Poses go in through change versions, so an
 * unmoved collider costs one comparison, and WriteBack stamps those versions so its own writes are
 * not taken for user moves. Trigger state is a sorted list of pair keys: CollectTriggers compares
 * it with the new contacts, Deliver runs the callbacks, and exits raised meanwhile wait in
 * pendingExits.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/platform/input.h"
#include "engine/physics/world_impl.h"
#include "engine/render/camera.h"

namespace hex {

using detail::PhysicsAccess;

namespace {

// Each round delivers what the callbacks of the round before queued; the cap keeps objects that
// toggle each other from hanging the step.
constexpr int k_maxExitRounds = 64;  // exits caused by exit callbacks, and so on

}  // namespace

// ---------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl() {
    // One row of bits per layer, all set: every layer meets every other until IgnoreLayerCollision
    // clears a bit.
    collides.fill(0xFFFFFFFFu);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // The filter dereferences impl for each candidate pair, so it must be set before any object
    // joins the world.
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep and are refreshed by us when they move; the rest are active.
    world.setForceUpdateAllAabbs(false);
    // Islands stay split: only the island path leaves trigger manifolds out of the solver
    // (one solver batch for everything would let triggers push bodies).
}

// Components can outlive the world. Resetting their slot and world pointer turns their later
// removal calls into no-ops instead of calls on a dead world.
PhysicsWorld::Impl::~Impl() {
    // Bullet's world forgets its objects' proxies in its destructor: take them out first.
    for (ColliderRecord& r : colliders) {
        // Freed slots stay in the vector with a null component.
        if (!r.collider) continue;
        // Only the collider's own object is handled here; objects that belong to bodies leave in
        // the loop below.
        if (r.ownObject && r.ownObject->getBroadphaseHandle()) world.removeCollisionObject(r.ownObject.get());
        PhysicsAccess::Slot(*r.collider) = -1;
        PhysicsAccess::World(*r.collider) = nullptr;
    }
    for (BodyRecord& b : bodies) {
        if (!b.rigidbody) continue;
        if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
        PhysicsAccess::Slot(*b.rigidbody) = -1;
        PhysicsAccess::World(*b.rigidbody) = nullptr;
    }
    // Cleared only now, because the Bullet world held raw pointers to objects these records own.
    colliders.clear();
    bodies.clear();
}

// Caches the dynamic_cast by dynamic type, so the cast runs once per class and later calls are a
// short linear search. The answer depends on the class alone, so it holds for all its objects.
bool PhysicsWorld::Impl::IsBehaviour(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, behaviour] : behaviourTypes) {
        if (known == type) return behaviour;
    }
    const bool behaviour = dynamic_cast<const Behaviour*>(&component) != nullptr;
    behaviourTypes.emplace_back(type, behaviour);
    return behaviour;
}

// Hands one event to the behaviours of one object. Enabled state is tested right before each call,
// so a behaviour that an earlier callback disabled or destroyed does not hear the event.
void PhysicsWorld::Impl::Send(GameObject& go, Collider& other, TriggerEvent::Kind kind) {
    if (go.IsDestroyed()) return;
    // By index: a callback may add components (the vector may grow) but not remove them
    // before the end of the frame. Component 0 is the Transform.
    const auto& components = go.components();
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!IsBehaviour(c)) continue;
        auto& b = static_cast<Behaviour&>(c);
        if (b.IsDestroyed() || !b.isActiveAndEnabled()) continue;
        switch (kind) {
            case TriggerEvent::Kind::Enter: BehaviourHooks::TriggerEnter(b, other); break;
            case TriggerEvent::Kind::Stay: BehaviourHooks::TriggerStay(b, other); break;
            case TriggerEvent::Kind::Exit: BehaviourHooks::TriggerExit(b, other); break;
        }
    }
}

// Bullet asks this when two boxes begin to overlap and then keeps the answer. A change to anything
// read here needs refreshBroadphaseProxy before existing pairs notice it.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const int s0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject)->getUserIndex();
    const int s1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject)->getUserIndex();
    // Objects without a collider slot never pair, and a negative index must not reach the arrays
    // below.
    if (s0 < 0 || s1 < 0) return false;
    const ColliderRecord& a = impl->colliders[static_cast<std::size_t>(s0)];
    const ColliderRecord& b = impl->colliders[static_cast<std::size_t>(s1)];
    if (!impl->Collides(a.layer, b.layer) || a.empty || b.empty) return false;
    // The a.body >= 0 test matters: two colliders without a body both hold -1 and would otherwise
    // count as parts of one body.
    if (a.body >= 0 && a.body == b.body) return false;
    // The order of these tests decides. A kinematic solid against a static trigger passes the
    // first two and is accepted by the last line; two static triggers are already refused by the
    // second.
    if (a.motion == Motion::Dynamic || b.motion == Motion::Dynamic) return true;
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    return a.trigger || b.trigger;
}

// A Bullet body's origin sits at its collider's scaled centre, not at the object's origin. The
// offset is in the object's unrotated axes, so callers rotate it first, then add it on the way in
// and subtract it on the way out.
glm::vec3 PhysicsWorld::Impl::BodyCenterOffset(const BodyRecord& body) const {
    return body.collider >= 0 ? colliders[static_cast<std::size_t>(body.collider)].scaledCenter : glm::vec3(0.0f);
}

// The transform must already hold this pose when this is called, because its current version is
// recorded as synced at the end. With a centre of (0,1,0) and an unrotated object at (0,5,0), the
// Bullet frame lands at (0,6,0).
void PhysicsWorld::Impl::SetBodyFrameFromObject(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation,
                                                bool teleport) {
    btRigidBody& b = *body.body;
    const btTransform frame(ToBt(rotation), ToBt(position + rotation * BodyCenterOffset(body)));
    b.setWorldTransform(frame);
    // A kinematic body that is moved rather than teleported keeps its last pose here, and the step
    // derives its velocity from the difference. A teleport overwrites it, so the jump does not
    // turn into speed.
    if (teleport || !b.isKinematicObject()) b.setInterpolationWorldTransform(frame);
    if (!b.isKinematicObject()) b.activate(true);
    if (b.isInWorld()) world.updateSingleAabb(&b);
    if (body.collider >= 0) {
        const ColliderRecord& r = colliders[static_cast<std::size_t>(body.collider)];
        // Marks the collider as up to date; otherwise the next SyncTransforms would push the same
        // pose again.
        sync[static_cast<std::size_t>(r.sync)].version = r.transform->changeVersion();
    }
}

// Copies one moved transform into its Bullet object. beforeStep tells whether a step follows at
// once, which lets awake objects leave their box update to it.
void PhysicsWorld::Impl::PushPose(SyncItem& item, bool beforeStep) {
    ColliderRecord& r = colliders[static_cast<std::size_t>(item.slot)];
    // A Bullet frame carries rotation and position only, so a new scale goes to RebuildCollider
    // and the pose push below is skipped.
    if (r.transform->lossyScale() != r.scale) {
        RebuildCollider(item.slot);
        return;
    }
    const btTransform frame = ShapeFrame(r);
    btCollisionObject& o = *r.object;
    o.setWorldTransform(frame);
    // A kinematic body's velocity comes from the difference to its last pose, so only
    // teleports (static colliders, dynamic bodies) reset the interpolation pose.
    if (r.motion != Motion::Kinematic) o.setInterpolationWorldTransform(frame);
    if (r.motion == Motion::Dynamic) o.activate(true);
    // The step refreshes the boxes of everything awake; static colliders sleep.
    if (!beforeStep || r.motion == Motion::Static) world.updateSingleAabb(&o);
    item.version = r.transform->changeVersion();
}

// Simulate passes true to handle layers and the matrix as well; the public SyncTransforms passes
// false and moves poses only. The same flag serves as beforeStep for PushPose.
void PhysicsWorld::Impl::SyncTransforms(bool layersToo) {
    // An unchanged epoch means no item can be stale, so repeated calls between changes are cheap.
    // The step does not take this exit, because matrixChanged is not tied to the epoch.
    if (!layersToo && syncedEpoch == Runtime::changeEpoch()) return;
    for (SyncItem& item : sync) {
        if (item.transform->changeVersion() != item.version) PushPose(item, layersToo);
        if (!layersToo) continue;
        const int layer = item.gameObject->layer();
        if (layer == item.layer) continue;
        item.layer = layer;
        ColliderRecord& r = colliders[static_cast<std::size_t>(item.slot)];
        // The filter reads the layer from the record, so it must be written before the proxy is
        // refreshed.
        r.layer = layer;
        // A new proxy, so pairs are filtered again by the new layer.
        if (r.object && r.object->getBroadphaseHandle()) world.refreshBroadphaseProxy(r.object);
    }
    // A matrix change can affect any pair, so all proxies are refreshed. The flag folds many
    // IgnoreLayerCollision calls into one pass.
    if (layersToo && matrixChanged) {
        matrixChanged = false;
        for (SyncItem& item : sync) {
            btCollisionObject* o = colliders[static_cast<std::size_t>(item.slot)].object;
            if (o && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
        }
    }
    syncedEpoch = Runtime::changeEpoch();
}

// Applies what was queued on the bodies since the last step. It runs after SyncTransforms, so a
// queued move overrides a pose set directly, and before stepSimulation, so the step sees the
// resulting velocities.
void PhysicsWorld::Impl::PrepareBodies(float dt) {
    for (const int slot : activeBodies) {
        BodyRecord& rec = bodies[static_cast<std::size_t>(slot)];
        const Rigidbody& rb = *rec.rigidbody;
        btRigidBody& b = *rec.body;
        // With only one half queued, the other comes from the transform: MovePosition alone keeps
        // the current rotation. The flags are cleared so a move applies once.
        if (rec.hasMovePosition || rec.hasMoveRotation) {
            const glm::vec3 p = rec.hasMovePosition ? rec.movePosition : rec.transform->position();
            const glm::quat q = rec.hasMoveRotation ? rec.moveRotation : rec.transform->rotation();
            rec.hasMovePosition = rec.hasMoveRotation = false;
            // WriteBack skips kinematic bodies, so their transform has to receive the target here.
            rec.transform->SetPositionAndRotation(p, q);
            SetBodyFrameFromObject(rec, p, q, false);
        } else if (rec.collider < 0 && b.isKinematicObject()) {
            // Without a collider nobody else syncs it.
            b.setWorldTransform(btTransform(ToBt(rec.transform->rotation()), ToBt(rec.transform->position())));
        }
        // The queued acceleration is dropped for these bodies, so it cannot fire steps later when
        // one wakes or turns dynamic.
        if (b.isKinematicObject() || !b.isActive()) {
            rec.pendingAngularAcceleration = glm::vec3(0.0f);
            continue;
        }
        if (rec.pendingAngularAcceleration != glm::vec3(0.0f)) {
            // An acceleration of 10 with dt 0.02 adds 0.2 to the angular velocity. The angular
            // factor zeroes the frozen axes.
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(rec.pendingAngularAcceleration * dt) * b.getAngularFactor());
            rec.pendingAngularAcceleration = glm::vec3(0.0f);
        }
        // Dividing keeps the factor between 0 and 1 however large the drag, so velocity shrinks
        // but never reverses. Drag 5 with dt 0.02 gives 1 / 1.1, about 0.91.
        if (rb.drag() > 0.0f) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb.drag() * dt)));
        if (rb.angularDrag() > 0.0f) {
            b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag() * dt)));
        }
    }
}

// The inverse of SetBodyFrameFromObject for awake dynamic bodies. Kinematic bodies are driven by
// their transforms, and sleeping ones have not moved, so neither is written.
void PhysicsWorld::Impl::WriteBack() {
    for (const int slot : activeBodies) {
        BodyRecord& rec = bodies[static_cast<std::size_t>(slot)];
        const btRigidBody& b = *rec.body;
        if (b.isKinematicObject() || !b.isActive()) continue;
        const btTransform& frame = b.getWorldTransform();
        const glm::quat q = ToGlm(frame.getRotation());
        const glm::vec3 origin = ToGlm(frame.getOrigin()) - q * BodyCenterOffset(rec);
        rec.transform->SetPositionAndRotation(origin, q);
        if (rec.collider >= 0) {
            const ColliderRecord& r = colliders[static_cast<std::size_t>(rec.collider)];
            // Without this stamp the next sync would take the simulated pose for a user move and
            // activate the body again each step, and it could never fall asleep.
            sync[static_cast<std::size_t>(r.sync)].version = r.transform->changeVersion();
        }
    }
}

// Puts the collider with the lower instance ID in a and swaps the slots along with it. It reads
// both records, so it must run while the two slots are still occupied.
TriggerEvent PhysicsWorld::Impl::MakeEvent(std::uint64_t key, TriggerEvent::Kind kind) const {
    int lo = PairLow(key), hi = PairHigh(key);
    Collider* a = colliders[static_cast<std::size_t>(lo)].collider;
    Collider* b = colliders[static_cast<std::size_t>(hi)].collider;
    if (a->GetInstanceID() > b->GetInstanceID()) {
        std::swap(a, b);
        std::swap(lo, hi);
    }
    return {a, b, lo, hi, kind};
}

// Gathers the touching trigger pairs, compares them with those of the last step and appends the
// resulting events. It also makes the new set current, which Deliver relies on.
void PhysicsWorld::Impl::CollectTriggers(std::vector<TriggerEvent>& events) {
    scratchPairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // The flag on either object is enough: a trigger against a solid counts.
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
        const int sa = a->getUserIndex(), sb = b->getUserIndex();
        if (sa < 0 || sb < 0) continue;
        for (int c = 0; c < m->getNumContacts(); ++c) {
            // Bullet also keeps contact points that are slightly apart, with a positive distance.
            // One point at zero or below makes the pair touch.
            if (m->getContactPoint(c).getDistance() <= 0.0f) {
                scratchPairs.push_back(PairKey(sa, sb));
                break;
            }
        }
    }
    std::sort(scratchPairs.begin(), scratchPairs.end());
    // A pair may own several manifolds; a duplicate key would yield two events. The merge below
    // also needs sorted input.
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end()), scratchPairs.end());

    // Enter and stay first, then exits: a pair that ends in this step is the newest news.
    // Within each group pairs go in creation order of their colliders, and the older
    // collider's object hears first, so the order does not depend on slot reuse.
    const std::size_t first = events.size();
    // Walks two sorted lists together. With touching {3, 7} and new contacts {7, 9}, key 3 exits,
    // 7 stays and 9 enters.
    std::size_t i = 0, j = 0;
    while (i < scratchPairs.size() || j < touching.size()) {
        if (j == touching.size() || (i < scratchPairs.size() && scratchPairs[i] < touching[j])) {
            events.push_back(MakeEvent(scratchPairs[i++], TriggerEvent::Kind::Enter));
        } else if (i == scratchPairs.size() || touching[j] < scratchPairs[i]) {
            events.push_back(MakeEvent(touching[j++], TriggerEvent::Kind::Exit));
        } else {
            events.push_back(MakeEvent(scratchPairs[i], TriggerEvent::Kind::Stay));
            ++i;
            ++j;
        }
    }
    // Starts at first, so exits that were already in the list stay in front and keep their order.
    std::sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
              [](const TriggerEvent& x, const TriggerEvent& y) {
                  const bool xExit = x.kind == TriggerEvent::Kind::Exit, yExit = y.kind == TriggerEvent::Kind::Exit;
                  if (xExit != yExit) return yExit;
                  if (x.a->GetInstanceID() != y.a->GetInstanceID()) return x.a->GetInstanceID() < y.a->GetInstanceID();
                  return x.b->GetInstanceID() < y.b->GetInstanceID();
              });
    // Holds pairs whose Enter has not been delivered yet, sorted because DropPairsOf and Deliver
    // search it by bisection.
    unannounced.clear();
    for (std::size_t k = first; k < events.size(); ++k) {
        if (events[k].kind == TriggerEvent::Kind::Enter) unannounced.push_back(PairKey(events[k].slotA, events[k].slotB));
    }
    std::sort(unannounced.begin(), unannounced.end());
    // Only after the merge, which reads the old set. The swap leaves the old buffer in
    // scratchPairs for reuse.
    touching.swap(scratchPairs);
}

// Ends the pairs of a collider that is leaving. Call it while the slot's record is still filled,
// because MakeEvent reads it. Erasing keeps touching sorted.
void PhysicsWorld::Impl::DropPairsOf(int slot) {
    if (touching.empty()) return;
    std::erase_if(touching, [&](std::uint64_t key) {
        const int lo = PairLow(key), hi = PairHigh(key);
        if (lo != slot && hi != slot) return false;
        if (const auto it = std::lower_bound(unannounced.begin(), unannounced.end(), key);
            it != unannounced.end() && *it == key) {
            // Nobody has heard the Enter, so no Exit is owed; Deliver then skips the queued Enter
            // because the pair is gone from touching.
            unannounced.erase(it);
            return true;
        }
        pendingExits.push_back(MakeEvent(key, TriggerEvent::Kind::Exit));
        return true;
    });
}

// Sends each event to both objects. Callbacks may append to pendingExits, so the list passed in
// must not be that queue. Exits go out without a membership test, since their colliders may have
// left the world; both pointers must still be valid.
void PhysicsWorld::Impl::Deliver(std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& e : events) {
        if (e.kind != TriggerEvent::Kind::Exit) {
            // An earlier callback may have taken either collider out of the world.
            if (PhysicsAccess::Slot(*e.a) != e.slotA || PhysicsAccess::Slot(*e.b) != e.slotB) continue;
            const std::uint64_t key = PairKey(e.slotA, e.slotB);
            // A collider that left and came back into the same slot passes the slot test, but its
            // old pair is no longer in touching.
            if (!std::binary_search(touching.begin(), touching.end(), key)) continue;
            if (e.kind == TriggerEvent::Kind::Enter) {
                // Announced from now on: leaving during the callbacks below means an Exit.
                const auto it = std::lower_bound(unannounced.begin(), unannounced.end(), key);
                if (it != unannounced.end() && *it == key) unannounced.erase(it);
            }
        }
        Send(e.a->gameObject(), *e.b, e.kind);
        Send(e.b->gameObject(), *e.a, e.kind);
    }
}

// Empties the queue in rounds, swapping it out first because callbacks add to it during delivery.
// Exits left after the last round are logged and dropped.
void PhysicsWorld::Impl::DeliverPendingExits() {
    for (int round = 0; round < k_maxExitRounds && !pendingExits.empty(); ++round) {
        std::vector<TriggerEvent> exits;
        exits.swap(pendingExits);
        Deliver(exits);
    }
    if (!pendingExits.empty()) {
        Log::Error("physics: trigger exits keep causing exits; ", pendingExits.size(), " dropped");
        pendingExits.clear();
    }
}

// Delivers the waiting exits of one collider now and leaves the others queued. They are moved out
// before any callback runs, so a callback can queue more without disturbing the erase.
void PhysicsWorld::Impl::DeliverExitsOf(const Collider& collider) {
    std::vector<TriggerEvent> mine;
    std::erase_if(pendingExits, [&](const TriggerEvent& e) {
        if (e.a != &collider && e.b != &collider) return false;
        mine.push_back(e);
        return true;
    });
    if (!mine.empty()) Deliver(mine);
}

// Removes the waiting exits without telling anyone.
void PhysicsWorld::Impl::ForgetExitsOf(const Collider& collider) {
    std::erase_if(pendingExits, [&](const TriggerEvent& e) { return e.a == &collider || e.b == &collider; });
}

// ---------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : m_runtime(runtime), m_impl(std::make_unique<Impl>()) {
    m_stepHook = runtime.AddHook(Phase::FixedStep, phase_order::k_physicsStep,
                                 [this] { Simulate(m_runtime.time().fixedDeltaTime); });
    m_pointerHook = runtime.AddHook(Phase::Input, phase_order::k_physicsPress, [this] { PointerPress(); });
}

// Both hooks capture this, so they must not outlive the world.
PhysicsWorld::~PhysicsWorld() {
    m_runtime.RemoveHook(m_stepHook);
    m_runtime.RemoveHook(m_pointerHook);
}

// Never creates a world, unlike Get, so it suits callers that can do without one.
PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* world = rt.FindService<PhysicsWorld>()) return *world;
    return rt.AddService<PhysicsWorld>(rt);
}

void PhysicsWorld::Simulate(float dt) {
    Impl& I = *m_impl;
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(dt > 0.0f)) return;
    // The flag stays set during delivery, so a trigger callback that calls Simulate is refused as
    // well.
    if (I.stepping) {
        Log::Error("physics: Simulate called from inside a physics step; ignored");
        return;
    }
    I.stepping = true;
    I.SyncTransforms(true);
    I.PrepareBodies(dt);
    // With zero substeps Bullet takes a single step of exactly dt instead of splitting time into
    // its own fixed steps.
    I.world.stepSimulation(dt, 0);
    I.WriteBack();

    // Exits of colliders that left the world before this step go first, then this step's
    // news; the buffer is borrowed so that nothing a callback does can touch it.
    std::vector<TriggerEvent> events;
    events.swap(I.scratchEvents);
    events.clear();
    // The earlier exits become the head of the list, and pendingExits receives the emptied buffer,
    // where callbacks queue new exits.
    events.swap(I.pendingExits);
    I.CollectTriggers(events);
    I.Deliver(events);
    // A key left here would make DropPairsOf swallow a later Exit.
    I.unannounced.clear();
    events.clear();
    I.scratchEvents.swap(events);
    // Exits caused by this step's callbacks still go out within the step.
    I.DeliverPendingExits();
    I.stepping = false;
}

void PhysicsWorld::SyncTransforms() { m_impl->SyncTransforms(false); }

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(m_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    Impl& I = *m_impl;
    I.world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would keep the old gravity.
    for (const int slot : I.activeBodies) {
        btRigidBody& b = *I.bodies[static_cast<std::size_t>(slot)].body;
        // These bodies have gravity turned off through SetUseGravity and keep their zero.
        if (b.getFlags() & BT_DISABLE_WORLD_GRAVITY) continue;
        b.setGravity(ToBt(gravity));
        if (!b.isKinematicObject()) b.activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) {
        Log::Error("physics: IgnoreLayerCollision(", layerA, ", ", layerB, "): layers are 0..31");
        return;
    }
    Impl& I = *m_impl;
    const bool was = !I.Collides(layerA, layerB);
    // Returning when nothing changes avoids a needless refresh of all proxies.
    if (was == ignore) return;
    auto set = [&](int a, int b) {
        auto& row = I.collides[static_cast<std::size_t>(a)];
        // Both rows change so that the order of the layers does not matter. Ignoring 3 and 5
        // clears bit 5 in row 3 and bit 3 in row 5.
        row = ignore ? (row & ~(1u << b)) : (row | (1u << b));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    I.matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return false;
    return !m_impl->Collides(layerA, layerB);
}

// Counts sync items, because the collider records include freed slots.
int PhysicsWorld::colliderCount() const { return static_cast<int>(m_impl->sync.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(m_impl->activeBodies.size()); }
int PhysicsWorld::touchingTriggerPairs() const { return static_cast<int>(m_impl->touching.size()); }
int PhysicsWorld::broadphasePairCount() const {
    return m_impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

// A collider that already has a slot is left alone, so a repeated call cannot register it twice.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (PhysicsAccess::Slot(collider) >= 0) return;
    PhysicsAccess::World(collider) = this;
    m_impl->AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const int slot = PhysicsAccess::Slot(collider);
    if (slot < 0) return;
    m_impl->RemoveCollider(slot);
    PhysicsAccess::World(collider) = nullptr;
}

// Outside the world there is nothing to rebuild.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    const int slot = PhysicsAccess::Slot(collider);
    if (slot >= 0) m_impl->RebuildCollider(slot);
}

// The last moment at which exits naming this collider can be delivered with a valid pointer.
void PhysicsWorld::ColliderDestroyed(Collider& collider) { m_impl->DeliverExitsOf(collider); }

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (PhysicsAccess::Slot(body) >= 0) return;
    PhysicsAccess::World(body) = this;
    m_impl->AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    const int slot = PhysicsAccess::Slot(body);
    if (slot < 0) return;
    m_impl->RemoveBody(slot);
    PhysicsAccess::World(body) = nullptr;
}

void PhysicsWorld::PointerPress() {
    const Input* input = m_runtime.FindService<Input>();
    if (!input || !input->pressedThisFrame()) return;
    // Asked only when there is a press, and before the camera and the ray are needed.
    if (m_pointerBlocker && m_pointerBlocker()) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(glm::vec3(input->position(), 0.0f));
    const LayerMask mask(camera->cullingMask() & ~(1u << Layers::IgnoreRaycast));
    RaycastHit hit;
    const float reach = camera->farClipPlane() - camera->nearClipPlane();
    // Collide is passed explicitly, so triggers are hit whatever queriesHitTriggers says.
    if (!Raycast(ray.origin, ray.direction, reach, mask, QueryTriggerInteraction::Collide, &hit)) return;
    GameObject& go = hit.collider->gameObject();
    const auto& components = go.components();
    // By index and from 1, for the same reasons as in Send.
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!m_impl->IsBehaviour(c)) continue;
        auto& b = static_cast<Behaviour&>(c);
        if (!b.IsDestroyed() && b.isActiveAndEnabled()) BehaviourHooks::PointerDownOnCollider(b);
    }
}

}  // namespace hex
