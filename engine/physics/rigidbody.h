#pragma once
// Rigidbody: makes the collider on its object a moving body.
//
// - Kinematic bodies are driven by their transform (a navigation agent moves it, say): the
//   world pushes the transform's pose into the simulation before each step and queries see
//   it at once. They push dynamic bodies but are not pushed, and feel no forces.
// - Dynamic bodies are driven by the simulation: after each step their pose is written to the
//   transform. Setting the transform teleports them.
// - isKinematic may be switched at any time; the velocities start from zero after a switch.
// - Forces (ForceMode::Force, Acceleration) act over the next step; impulses (Impulse,
//   VelocityChange) change the velocity at once. Acceleration and VelocityChange ignore the
//   mass. Forces on kinematic bodies are ignored; forces wake a sleeping body.
// - drag and angularDrag scale the velocities by 1 / (1 + drag * dt) each step.
//
// Units: kg, metres, seconds, radians per second for angular velocity. Vectors are in world
// space unless the name says Relative. A disabled body is not simulated; its colliders are
// static while it is off, and velocities are not kept across a disable.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace hex {

class Collider;
class PhysicsWorld;

namespace detail {
struct PhysicsAccess;
}

enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Freezes of motion along or about world axes; combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0b000111,
    FreezeRotation = 0b111000,
    FreezeAll = 0b111111,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) != RigidbodyConstraints::None;
}

class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // [Limit: > 0] kg; 1 by default.
    float mass() const { return m_mass; }
    void SetMass(float mass);
    // [Limit: >= 0] per second; 0 and 0.05 by default.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // m/s, world space. Zero while the body is not in the world.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // `force` in the body's own axes (its rotation applied first).
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point, so it also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // A blast at `explosionPosition`: the force falls off linearly from `explosionForce` at
    // the centre to 0 at `explosionRadius` (0: no fall-off), measured to the point of the
    // body's collider nearest the blast, and is applied there. `upwardsModifier` lowers the
    // apparent centre of the blast by that many metres, so bodies are thrown upwards more.
    // Bodies beyond the radius are untouched.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The pose of the object's origin as the simulation sees it (the transform's when the body
    // is not in the world).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleport body and transform at once.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    // Move to the pose during the next step: a kinematic body sweeps there (pushing dynamic
    // bodies on its way), a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep();
    void WakeUp();
    bool isSleeping() const;

    // True while the body is part of the physics world.
    bool isInWorld() const { return m_slot >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    int m_slot = -1;
    PhysicsWorld* m_world = nullptr;
};

}  // namespace hex
