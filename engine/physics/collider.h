#pragma once
// Colliders: the shapes of the physics world. A collider is in the world while it is enabled
// on an active object; enabling and disabling add and remove it.
//
// - A collider without a Rigidbody on its object or a parent is static: it follows its
//   transform when that moves (a tweened tile), as of the next query or step.
// - A collider on the same object as an enabled Rigidbody is that body's shape (one per body;
//   a second collider on the object, or one on a child, moves with its transform like a
//   kinematic collider and reports the body as attachedRigidbody()).
// - Shapes scale with the transform's lossy scale; the shape is rebuilt when it changes.
// - A trigger has no contact response; it reports OnTriggerEnter / Stay / Exit to the
//   enabled behaviours of both objects, after the physics step (see PhysicsWorld).
//
// Sizes are metres in the object's local space, before scale. Setting a property while the
// collider is in the world rebuilds its shape.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"
#include "engine/render/bounds.h"

namespace hex {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

namespace detail {
struct PhysicsAccess;
}

class Collider : public Behaviour {
public:
    enum class Shape : std::uint8_t { Box, Sphere, Capsule, ConvexHull };

    ~Collider() override;

    Shape shape() const { return m_shape; }

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // Offset of the shape's centre from the object's origin, in local space.
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    // The body this collider belongs to: the enabled Rigidbody on its object or its nearest
    // parent with one; nullptr for static colliders and while the collider is not in the
    // world. Resolved when the collider or the body is enabled (not when reparented).
    Rigidbody* attachedRigidbody() const;

    // The world box around the shape (from the current transform when not in the world).
    Bounds bounds() const;
    // The point of the collider nearest to `position` (world space); `position` itself when
    // it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& position) const;
    // A ray against this collider alone, ignoring layers and the trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // True while the collider is part of the physics world.
    bool isInWorld() const { return m_slot >= 0; }

protected:
    explicit Collider(Shape shape) : m_shape(shape) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Leaves call this after changing a shape parameter.
    void ShapeChanged();

    Shape m_shape;
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};        // box
    float m_radius = 0.5f;         // sphere, capsule
    float m_height = 2.0f;         // capsule, end to end
    int m_direction = 1;           // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const std::vector<glm::vec3>> m_vertices;  // convex hull, local space

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    bool m_isTrigger = false;
    int m_slot = -1;                   // index in the world's collider table, -1 when absent
    PhysicsWorld* m_world = nullptr;   // set while in the world
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    // Full edge lengths. [Limit: each > 0]
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& size);
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    // Scaled by the largest axis of the lossy scale. [Limit: > 0]
    float radius() const { return m_radius; }
    void SetRadius(float radius);
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) { m_radius = 0.5f; }
    // The radius scales with the larger of the two axes across the capsule, the height with
    // the scale along it. A height below twice the radius makes a sphere. [Limit: > 0]
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    // End to end, caps included.
    float height() const { return m_height; }
    void SetHeight(float height);
    // The axis the capsule runs along: 0 x, 1 y (default), 2 z.
    int direction() const { return m_direction; }
    void SetDirection(int axis);
};

// A convex hull of a vertex list (the hull of the points, whatever their order; interior
// points are dropped). Ray hits land on the hull's real faces.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Shape::ConvexHull) {}
    void SetConvexVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec3>& convexVertices() const;
    bool convex() const { return true; }
};

}  // namespace hex
