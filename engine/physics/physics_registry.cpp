// Membership of the physics world: collider and body slots, shapes, roles and body types.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/physics/world_impl.h"

namespace hex {

using detail::PhysicsAccess;

namespace {

// Bullet keeps a margin around convex shapes; boxes and hulls shrink by it so that the
// margin-rounded shape matches the authored one, but a margin larger than a thin shape
// would swallow it.
constexpr float k_defaultMargin = 0.04f;
// Lower bound for half extents and radii: a box with size 0 on one axis gets a half extent of
// 0.0001 there instead of becoming degenerate.
constexpr float k_minExtent = 1e-4f;

// Bullet's sleeping thresholds are tuned for metre-sized crates (0.8 m/s); slow pushes on a
// small board must not freeze.
constexpr float k_linearSleepThreshold = 0.05f;
constexpr float k_angularSleepThreshold = 0.05f;

// The sign is dropped because a mirrored axis is no smaller: (-3, 1, 2) gives 3.
float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The list must not be empty, since the address of its first element is taken. BuildShape passes
// the vertices of a hull that was already built.
std::unique_ptr<btCollisionShape> MakeHullShape(const std::vector<glm::vec3>& points) {
    btConvexHullComputer shrunk;
    // Moves the faces inward by the default margin, but by no more than a quarter of the hull's
    // inner radius, and returns the amount really used. With an inner radius of 1 that is 0.04;
    // with 0.08 it is 0.02. The returned value becomes the margin, so shrinking and rounding
    // cancel out.
    float margin = shrunk.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()),
                                  k_defaultMargin, 0.25f);
    auto shape = std::make_unique<btConvexHullShape>();
    // Fewer than four vertices cannot enclose a volume, and a margin that is not positive means
    // nothing was shrunk.
    if (margin > 0.0f && shrunk.vertices.size() >= 4) {
        // The false argument puts off the bounding box update, which is then done once after the
        // last point instead of for each one.
        for (int i = 0; i < shrunk.vertices.size(); ++i) shape->addPoint(shrunk.vertices[i], false);
    } else {
        // Flat or tiny: no room to shrink, so no margin either.
        margin = 0.0f;
        for (const glm::vec3& p : points) shape->addPoint(ToBt(p), false);
    }
    shape->recalcLocalAabb();
    shape->setMargin(margin);
    return shape;
}

}  // namespace

// Starts at the collider's own object and climbs, so the nearest body wins over one further up.
// Null means the collider is static.
Rigidbody* PhysicsWorld::Impl::FindBodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A destroyed body, or one that is not in the world, does not end the search; a
            // parent's body may still take the collider. RemoveBody relies on this when it hands
            // its colliders on.
            if (body && !body->IsDestroyed() && body->isInWorld()) return body;
        }
    }
    return nullptr;
}

// Works the scale into the sizes, so that the frame used with this geometry needs only rotation
// and translation. The centre offset is not included; BuildShape keeps it separately.
detail::ShapeGeometry MakeGeometry(const Collider& collider, const glm::vec3& scale) {
    const PhysicsAccess::ShapeParams p = PhysicsAccess::Params(collider);
    const glm::vec3 absScale = glm::abs(scale);
    detail::ShapeGeometry g;
    switch (p.shape) {
        case Collider::Shape::Box:
            g.type = detail::ShapeType::Box;
            // Size 2 at scale -3 gives 2 * 3 * 0.5 = 3, the same as at scale 3, since mirroring
            // does not change a box.
            g.halfExtents = glm::max(glm::abs(p.size) * absScale * 0.5f, glm::vec3(k_minExtent));
            break;
        case Collider::Shape::Sphere:
            g.type = detail::ShapeType::Sphere;
            // A sphere cannot become an ellipsoid, so uneven scale uses the largest axis: radius
            // 0.5 at scale (1, 4, 2) becomes 2.
            g.radius = std::max(std::abs(p.radius) * MaxAbs(scale), k_minExtent);
            break;
        case Collider::Shape::Capsule: {
            g.type = detail::ShapeType::Capsule;
            // The direction indexes the scale vector below, so a value outside 0 to 2 is pulled
            // into range.
            g.axis = std::clamp(p.direction, 0, 2);
            const int a1 = (g.axis + 1) % 3, a2 = (g.axis + 2) % 3;
            // Thickness follows the larger of the two axes across the capsule. For axis 1 these
            // are a1 = 2 and a2 = 0.
            g.radius = std::max(std::abs(p.radius) * std::max(absScale[a1], absScale[a2]), k_minExtent);
            // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5.
            // If the height is smaller than the diameter the segment is 0 and the capsule is a
            // plain sphere.
            g.halfSegment = std::max(0.0f, std::abs(p.height) * absScale[g.axis] * 0.5f - g.radius);
            break;
        }
        case Collider::Shape::ConvexHull: {
            g.type = detail::ShapeType::ConvexHull;
            // Without vertices the hull stays null, which BuildShape turns into the empty flag.
            if (!p.vertices) break;
            std::vector<glm::vec3> points;
            points.reserve(p.vertices->size());
            // The signed scale is used here, unlike for the other shapes, because a mirrored mesh
            // really is a different hull.
            for (const glm::vec3& v : *p.vertices) points.push_back(v * scale);
            g.hull = detail::BuildConvexHull(points);
            break;
        }
    }
    return g;
}

// Fills in the record and makes the Bullet shape, but does not touch the world. Assigning the new
// shape destroys the old one, so a caller that replaces a shape must keep the old one alive until
// no object points at it, as RebuildCollider does.
void PhysicsWorld::Impl::BuildShape(ColliderRecord& record) {
    const glm::vec3 scale = record.transform->lossyScale();
    record.scale = scale;
    // The offset keeps the sign of the scale, so a mirrored object has its centre on the other
    // side. It is still in the object's unrotated axes; ShapeFrame turns it.
    record.scaledCenter = PhysicsAccess::Params(*record.collider).center * scale;
    record.geometry = MakeGeometry(*record.collider, scale);
    const detail::ShapeGeometry& g = record.geometry;
    record.empty = g.type == detail::ShapeType::ConvexHull && !g.hull;
    switch (g.type) {
        case detail::ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
            const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            // At most half of the thinnest half extent goes to the margin: a half extent of 0.02
            // gets 0.01, one of 0.5 gets the default. Bullet's box takes the margin out of its
            // inner size, so the outer size stays the same.
            box->setMargin(std::min(k_defaultMargin, smallest * 0.5f));
            record.shape = std::move(box);
            break;
        }
        case detail::ShapeType::Sphere:
            record.shape = std::make_unique<btSphereShape>(g.radius);
            break;
        case detail::ShapeType::Capsule: {
            // Bullet's capsules want the whole distance between the cap centres, not half of it
            // and not the total height.
            const float segment = g.halfSegment * 2.0f;
            if (g.axis == 0) {
                record.shape = std::make_unique<btCapsuleShapeX>(g.radius, segment);
            } else if (g.axis == 1) {
                record.shape = std::make_unique<btCapsuleShape>(g.radius, segment);
            } else {
                record.shape = std::make_unique<btCapsuleShapeZ>(g.radius, segment);
            }
            break;
        }
        case detail::ShapeType::ConvexHull:
            if (!g.hull) {
                const auto* vertices = PhysicsAccess::Params(*record.collider).vertices;
                // A collider with no vertices is silently empty; the error is only for vertices
                // that were given and still made no hull.
                if (vertices && !vertices->empty()) {
                    Log::Error("MeshCollider '", record.collider->name(), "': its ", vertices->size(),
                               " vertices make no hull; it collides with nothing");
                }
                // A Bullet object cannot do without a shape, so a tiny sphere fills the place
                // while record.empty marks the collider as absent.
                record.shape = std::make_unique<btSphereShape>(k_minExtent);
                break;
            }
            record.shape = MakeHullShape(g.hull->vertices);
            break;
    }
}

btTransform PhysicsWorld::Impl::ShapeFrame(const ColliderRecord& record) const {
    const Transform& t = *record.transform;
    const glm::quat rotation = t.rotation();
    // The frame is centred on the shape, not on the object. A scaled centre of (2, 0, 0) on an
    // object turned 90 degrees about Y puts the origin at the position plus (0, 0, -2).
    const glm::vec3 origin = t.position() + rotation * record.scaledCenter;
    return btTransform(ToBt(rotation), ToBt(origin));
}

// Attach must come last: it reads the shape, the trigger flag and, through ApplyBodyType, the
// record's place in the sync list. Slots of removed colliders are used again before the list
// grows.
int PhysicsWorld::Impl::AddCollider(Collider& collider) {
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
    }
    ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    // A used slot is reset first so that nothing of its former collider remains.
    r = ColliderRecord{};
    r.collider = &collider;
    r.gameObject = &collider.gameObject();
    r.transform = &collider.transform();
    r.order = collider.GetInstanceID();
    r.layer = r.gameObject->layer();
    r.trigger = collider.isTrigger();
    BuildShape(r);

    // The record and its sync entry point at each other by index, and every change to the list has
    // to keep both in step. The entry takes the transform's present version, as the shape was just
    // built from it.
    r.sync = static_cast<int>(sync.size());
    sync.push_back({r.transform, r.gameObject, r.transform->changeVersion(), r.layer, slot});
    // The list has changed, so the stored epoch is replaced by the all-ones value; RemoveCollider
    // does the same.
    syncedEpoch = ~std::uint64_t{0};
    PhysicsAccess::Slot(collider) = slot;
    Attach(slot);
    return slot;
}

// Gives a collider one of three roles: the shape of a body on its own object, a kinematic follower
// of a body, or a static object. The shape must be built and the collider must not be attached
// already.
void PhysicsWorld::Impl::Attach(int slot) {
    ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    Rigidbody* rb = FindBodyFor(*r.collider);
    r.body = rb ? PhysicsAccess::Slot(*rb) : -1;
    BodyRecord* body = rb ? &bodies[static_cast<std::size_t>(r.body)] : nullptr;
    const int triggerFlag = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;

    // A body takes a single collider as its shape, the first to arrive on its own object. A second
    // one there, or one on a child object, becomes a follower with a collision object of its own.
    if (body && body->collider < 0 && body->transform == r.transform) {
        r.role = ColliderRole::Body;
        r.motion = rb->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
        body->collider = slot;
        btRigidBody& b = *body->body;
        // The body leaves the world before its shape is swapped, so that no cached contact pairs
        // or bounds of the old shape survive; ApplyBodyType adds it again.
        world.removeRigidBody(&b);
        b.setCollisionShape(r.shape.get());
        // This index is how the queries get from a Bullet object back to the record.
        b.setUserIndex(slot);
        // The old trigger bit is cleared first, since the body may have carried one from an
        // earlier collider.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE) | triggerFlag);
        r.object = &b;
        ApplyBodyType(r.body, false);  // mass properties depend on the shape; puts the body back
        return;
    }

    r.role = body ? ColliderRole::Follower : ColliderRole::Static;
    r.motion = body ? Motion::Kinematic : Motion::Static;
    // The object is kept when a collider is detached, so moving between bodies does not allocate a
    // new one.
    if (!r.ownObject) r.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.ownObject;
    o.setCollisionShape(r.shape.get());
    o.setUserIndex(slot);
    o.setWorldTransform(ShapeFrame(r));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int flags = triggerFlag;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Followers are moved by code, not by forces, so Bullet would otherwise see them at rest
        // and let them sleep.
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, so the world does not refresh its box every step and the broadphase keeps
        // it in the tree of things that do not move; we refresh it when its transform moves.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    r.object = &o;
    world.addCollisionObject(&o);
}

// Takes the collider's object out of the world but keeps the record, its shape and its sync entry,
// so that Attach can follow directly.
void PhysicsWorld::Impl::Detach(int slot) {
    ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    if (r.role == ColliderRole::Body) {
        BodyRecord& body = bodies[static_cast<std::size_t>(r.body)];
        btRigidBody& b = *body.body;
        world.removeRigidBody(&b);
        // The body outlives this collider's shape, so it must let go of it before the caller
        // replaces or destroys it.
        b.setCollisionShape(&placeholderShape);
        b.setUserIndex(-1);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Has to come before ApplyBodyType, which would otherwise place the body by the frame of
        // the collider that is leaving.
        body.collider = -1;
        ApplyBodyType(r.body, false);
    } else if (r.ownObject) {
        world.removeCollisionObject(r.ownObject.get());
    }
    r.object = nullptr;
    r.body = -1;
}

void PhysicsWorld::Impl::RemoveCollider(int slot) {
    ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    // Done first, while the record and its slot are still intact.
    DropPairsOf(slot);
    Detach(slot);
    // Swap-remove from the scan list.
    const int index = r.sync;
    const int last = static_cast<int>(sync.size()) - 1;
    if (index != last) {
        // The last entry moves into the gap and its collider learns the new index. With five
        // entries, removing index 1 moves entry 4 there and sets that record's sync to 1.
        sync[static_cast<std::size_t>(index)] = sync[static_cast<std::size_t>(last)];
        colliders[static_cast<std::size_t>(sync[static_cast<std::size_t>(index)].slot)].sync = index;
    }
    sync.pop_back();
    syncedEpoch = ~std::uint64_t{0};
    PhysicsAccess::Slot(*r.collider) = -1;
    // This destroys the shape and the collider's own object, which is allowed only after Detach.
    // The collider's slot is cleared beforehand because the pointer to it is lost here.
    r = ColliderRecord{};
    freeColliders.push_back(slot);
}

// Replaces the shape in place: the slot and the sync entry stay as they are, so indices held
// elsewhere remain valid.
void PhysicsWorld::Impl::RebuildCollider(int slot) {
    ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    Detach(slot);
    auto oldShape = std::move(r.shape);  // the detached object may still point at it
    r.trigger = r.collider->isTrigger();
    BuildShape(r);
    Attach(slot);
    SyncItem& item = sync[static_cast<std::size_t>(r.sync)];
    // The new shape and pose already include the transform as it is now, so its current version is
    // recorded as seen.
    item.version = r.transform->changeVersion();
}

void PhysicsWorld::Impl::ReattachUnder(const Transform& root) {
    // Only colliders on the body's object and below can change their body. The colliders in
    // the world are looked at rather than the whole tree: a character's tree holds dozens of
    // objects without colliders (its skins), and a body joins and leaves the world every time
    // its object is pooled.
    for (const SyncItem& item : sync) {
        if (!item.transform->IsChildOf(root)) continue;
        Detach(item.slot);
        Attach(item.slot);
    }
}

int PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
    b = BodyRecord{};
    b.rigidbody = &rigidbody;
    b.transform = &rigidbody.transform();
    // There is no motion state, so poses have to be copied by hand between transform and body. The
    // placeholder shape stands in until a collider takes the body over.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &placeholderShape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(-1);
    b.body->setSleepingThresholds(k_linearSleepThreshold, k_angularSleepThreshold);
    b.body->setWorldTransform(btTransform(ToBt(b.transform->rotation()), ToBt(b.transform->position())));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    activeBodies.push_back(slot);
    // Must be stored before ReattachUnder, because Attach reads the body's index through it.
    PhysicsAccess::Slot(rigidbody) = slot;
    ApplyBodyType(slot, true);
    // Colliders on the object become its shape, those below it follow it.
    ReattachUnder(*b.transform);
    return slot;
}

void PhysicsWorld::Impl::RemoveBody(int slot) {
    BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
    world.removeRigidBody(b.body.get());
    // Cleared before the loop, so that Attach looks past this body when it searches for a new one.
    PhysicsAccess::Slot(*b.rigidbody) = -1;
    // Its colliders turn static, or follow a body further up (FindBodyFor no longer sees
    // this one).
    for (const SyncItem& item : sync) {
        const int i = item.slot;
        ColliderRecord& r = colliders[static_cast<std::size_t>(i)];
        if (r.body != slot) continue;
        // Detach is avoided for this role, since it would call ApplyBodyType and put the body back
        // into the world it has just left.
        if (r.role == ColliderRole::Body) {
            r.object = nullptr;  // the btRigidBody goes below
            r.role = ColliderRole::Static;
            r.body = -1;
        } else {
            Detach(i);
        }
        Attach(i);
    }
    std::erase(activeBodies, slot);
    // Destroys the btRigidBody, by now without any collider pointing at it.
    b = BodyRecord{};
    freeBodies.push_back(slot);
}

// Brings the Bullet body in line with the Rigidbody's settings by taking it out of the world,
// changing it and adding it again. With resetMotion false a dynamic body keeps its velocities, for
// instance when only its shape changes.
void PhysicsWorld::Impl::ApplyBodyType(int slot, bool resetMotion) {
    BodyRecord& rec = bodies[static_cast<std::size_t>(slot)];
    const Rigidbody& rb = *rec.rigidbody;
    btRigidBody& b = *rec.body;
    // Attach and Detach have already removed the body when they call this; AddBody calls it before
    // the body was ever added.
    if (b.isInWorld()) world.removeRigidBody(&b);
    const btVector3 linear = resetMotion ? btVector3(0, 0, 0) : b.getLinearVelocity();
    const btVector3 angular = resetMotion ? btVector3(0, 0, 0) : b.getAngularVelocity();

    const bool kinematic = rb.isKinematic();
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    if (kinematic) {
        // Bullet treats zero mass as infinite, so no contact can push the body.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // The inertia comes from the shape set at this moment, which is why the shape has to be in
        // place before this call.
        b.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
        b.setMassProps(rb.mass(), inertia);
        // The plain setter would refuse to leave DISABLE_DEACTIVATION, so a body that was
        // kinematic needs the forced one to be able to sleep again.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    // A kinematic body holds no velocity, so when it turns dynamic again it starts from rest.
    b.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : linear);
    b.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : angular);
    if (resetMotion) b.clearForces();

    const RigidbodyConstraints c = rb.constraints();
    using RC = RigidbodyConstraints;
    // A factor of 0 cancels motion along a world axis: freezing only Y gives (1, 0, 1).
    b.setLinearFactor(btVector3(HasAny(c, RC::FreezePositionX) ? 0.0f : 1.0f, HasAny(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                HasAny(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
    b.setAngularFactor(btVector3(HasAny(c, RC::FreezeRotationX) ? 0.0f : 1.0f, HasAny(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                 HasAny(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
    b.setDamping(0.0f, 0.0f);  // drag is applied by the world, per step

    if (rb.useGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from setting its gravity on the body; a value set earlier
        // would stay, so it is zeroed here.
        b.setGravity(btVector3(0, 0, 0));
    }

    // Start where the transform is.
    if (rec.collider >= 0) {
        ColliderRecord& cr = colliders[static_cast<std::size_t>(rec.collider)];
        cr.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
        // A body with a collider is centred on the shape, one without on its transform. The
        // version is recorded next, so the pose just copied does not count as a new move.
        b.setWorldTransform(ShapeFrame(cr));
        sync[static_cast<std::size_t>(cr.sync)].version = cr.transform->changeVersion();
    } else {
        b.setWorldTransform(btTransform(ToBt(rec.transform->rotation()), ToBt(rec.transform->position())));
    }
    // Bullet blends from the interpolation pose, so it has to match or the body would appear to
    // slide in from its old place.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    // The world-space inertia depends on the rotation, so it is computed again after the new pose
    // is set.
    b.updateInertiaTensor();
    world.addRigidBody(&b);  // sets world gravity unless BT_DISABLE_WORLD_GRAVITY
}

}  // namespace hex
