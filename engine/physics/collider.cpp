/*
 * Connects collider components to the physics world and answers geometric questions about a single
 * collider. The enable and disable hooks add and remove it, while property setters store a value
 * and report it through ShapeChanged. Bounds, closest point and ray tests all start from Place,
 * which combines the exact shape with the current transform, so they also work for a collider
 * outside the world.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_impl.h"

namespace hex {

namespace {

// The collider's exact shape and its frame (rotation, centre) as its transform is now.
struct PlacedShape {
    detail::ShapeGeometry geometry;
    glm::quat rotation;
    glm::vec3 origin;

    // Undoes only rotation and translation, since scale is already part of the geometry. Lengths
    // are therefore equal in both frames.
    glm::vec3 ToLocal(const glm::vec3& p) const { return glm::inverse(rotation) * (p - origin); }
    glm::vec3 ToWorld(const glm::vec3& p) const { return origin + rotation * p; }
};

// Builds the shape and frame from the transform as it is now, not from the pose of the last step.
PlacedShape Place(const Collider& c, const PhysicsWorld* world, int slot) {
    const Transform& t = c.transform();
    const glm::vec3 scale = t.lossyScale();
    PlacedShape s;
    if (world && slot >= 0) {
        const ColliderRecord& r = world->impl().colliders[static_cast<std::size_t>(slot)];
        // The stored geometry is reused only while its scale still matches; otherwise a temporary
        // one is built and the world's record is left alone.
        s.geometry = r.scale == scale ? r.geometry : MakeGeometry(c, scale);
    } else {
        s.geometry = MakeGeometry(c, scale);
    }
    s.rotation = t.rotation();
    // The centre offset is scaled before it is rotated: centre (0,1,0) at scale 2 lies 2 m along
    // the object's rotated y axis.
    s.origin = t.position() + s.rotation * (c.center() * scale);
    return s;
}

}  // namespace

Collider::~Collider() {
    // Normally gone already (OnDisable); this covers a collider freed without its hooks.
    if (m_world) {
        // m_world is set only while the collider is in the world, so the pointer is kept for the
        // call that follows the removal.
        PhysicsWorld* world = m_world;
        world->RemoveCollider(*this);
        world->impl().ForgetExitsOf(*this);
    }
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // The collider may have left the world by now, so the world is looked up instead of read from
    // m_world; without one there is nothing to notify.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->ColliderDestroyed(*this);
}

// Outside the world there is no record to refresh, and Place reads the current fields when it
// builds a shape.
void Collider::ShapeChanged() {
    if (m_world) m_world->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Guards the table lookup, as a collider outside the world has slot -1.
    if (!m_world || m_slot < 0) return nullptr;
    const ColliderRecord& r = m_world->impl().colliders[static_cast<std::size_t>(m_slot)];
    return r.body >= 0 ? m_world->impl().bodies[static_cast<std::size_t>(r.body)].rigidbody : nullptr;
}

Bounds Collider::bounds() const {
    const PlacedShape s = Place(*this, m_world, m_slot);
    glm::vec3 lo, hi;
    if (s.geometry.type == detail::ShapeType::ConvexHull && s.geometry.hull) {
        // Transforming every hull vertex gives a tight box, where rotating the hull's local box
        // could give a larger one. The vertex list must not be empty.
        lo = hi = s.ToWorld(s.geometry.hull->vertices.front());
        for (const glm::vec3& v : s.geometry.hull->vertices) {
            const glm::vec3 w = s.ToWorld(v);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return Bounds::FromMinMax(lo, hi);
    }
    detail::LocalBounds(s.geometry, lo, hi);
    const glm::vec3 centre = s.ToWorld((lo + hi) * 0.5f);
    const glm::vec3 half = (hi - lo) * 0.5f;
    const glm::mat3 m = glm::mat3_cast(s.rotation);
    // Sums the absolute rotated axes weighted by the half sizes, which encloses the rotated local
    // box. A half size of 1 on each axis, turned 45 degrees about y, gives 0.707 + 0.707 = 1.414
    // along x.
    const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    return Bounds::FromMinMax(centre - extent, centre + extent);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    const PlacedShape s = Place(*this, m_world, m_slot);
    return s.ToWorld(detail::ClosestPointOnShape(s.geometry, s.ToLocal(position)));
}

// Tests in the shape's frame and converts the result back. On a miss, hit is left untouched.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const PlacedShape s = Place(*this, m_world, m_slot);
    const glm::quat inverse = glm::inverse(s.rotation);
    float distance;
    glm::vec3 normal;
    const float length = std::min(maxDistance, Physics::k_maxRayLength);
    // The direction is only rotated, since it has no position. Without scale in the frame, the
    // distance found also holds along the world ray.
    if (!detail::RaycastShape(s.geometry, s.ToLocal(ray.origin), inverse * ray.direction, length, distance, normal)) {
        return false;
    }
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    // Rotation alone is enough for the normal because the frame carries no scale.
    hit.normal = s.rotation * normal;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

// ---------------------------------------------------------------------------------------
// Shapes

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // An invalid axis is logged and the previous one stays, without a shape update.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider '", name(), "': direction ", axis, " is not 0, 1 or 2; kept ", m_direction);
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

void MeshCollider::SetConvexVertices(std::vector<glm::vec3> vertices) {
    // Installs a new immutable list instead of editing the old one, so other holders of the shared
    // pointer keep consistent data.
    m_vertices = std::make_shared<const std::vector<glm::vec3>>(std::move(vertices));
    ShapeChanged();
}

const std::vector<glm::vec3>& MeshCollider::convexVertices() const {
    // Gives callers a valid reference before any vertices are set. A reference to a real list
    // should not be held across SetConvexVertices, which replaces it.
    static const std::vector<glm::vec3> k_none;
    return m_vertices ? *m_vertices : k_none;
}

}  // namespace hex
