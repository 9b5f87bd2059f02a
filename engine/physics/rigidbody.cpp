/*
 * Lets game code steer one Bullet body through the world and slot it was given on joining.
 * Settings such as mass, drag and constraints are kept in the component and so survive outside the
 * world, while velocities and forces live in Bullet and are lost on a body that is not in it. Most
 * calls act on the Bullet body at once; MovePosition, MoveRotation and acceleration torques are
 * stored in the body's record until PrepareBodies applies them in the next step. Poses are given
 * for the object's origin and converted to and from Bullet's centre of mass.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/world_impl.h"

namespace hex {

namespace {

// Bullet treats a mass of zero as immovable, so the mass has to stay above it.
constexpr float k_minMass = 1e-7f;

// The body's Bullet object while it is in the world and simulated, else nullptr.
btRigidBody* Dynamic(PhysicsWorld* world, int slot) {
    if (!world || slot < 0) return nullptr;
    btRigidBody* b = world->impl().bodies[static_cast<std::size_t>(slot)].body.get();
    // Null for kinematic bodies too, which turns the velocity, force and sleep calls below into
    // silent no-ops for them.
    return b->isKinematicObject() ? nullptr : b;
}

}  // namespace

// Covers a body destroyed while still registered. After OnDisable has removed it, m_world is null
// and nothing happens.
Rigidbody::~Rigidbody() {
    if (m_world) m_world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (m_world) m_world->RemoveBody(*this);
}

// A mass of 0 or -2 is logged and becomes 1e-7. Out of the world or while kinematic, the value is
// only stored.
void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f)) Log::Error("Rigidbody '", name(), "': mass ", mass, " must be above 0; using ", k_minMass);
    m_mass = std::max(mass, k_minMass);
    if (btRigidBody* b = Dynamic(m_world, m_slot)) {
        btVector3 inertia(0, 0, 0);
        // Rotational inertia depends on both shape and mass, so it is computed anew. Bullet also
        // caches it in world axes, which updateInertiaTensor refreshes.
        b->getCollisionShape()->calculateLocalInertia(m_mass, inertia);
        b->setMassProps(m_mass, inertia);
        b->updateInertiaTensor();
    }
}

// Read by PrepareBodies each step, so there is nothing to pass to Bullet. Zero turns the damping
// off.
void Rigidbody::SetDrag(float drag) { m_drag = std::max(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { m_angularDrag = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use) {
    if (m_useGravity == use) return;
    m_useGravity = use;
    if (!m_world || m_slot < 0) return;
    btRigidBody& b = *m_world->impl().bodies[static_cast<std::size_t>(m_slot)].body;
    if (use) {
        // Bullet keeps gravity per body: the flag decides whether later world changes reach it,
        // and the value must be set as well to take effect now.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(m_world->impl().world.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise hang in the air after gravity is turned on.
    if (!b.isKinematicObject()) b.activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // Bullet ignores a flag flip on a body in the world: out, change, back in.
    if (m_world && m_slot >= 0) m_world->impl().ApplyBodyType(m_slot, true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    if (!m_world || m_slot < 0) return;
    using RC = RigidbodyConstraints;
    btRigidBody& b = *m_world->impl().bodies[static_cast<std::size_t>(m_slot)].body;
    // A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY gives (1,0,1).
    const btVector3 linear(HasAny(constraints, RC::FreezePositionX) ? 0.0f : 1.0f,
                           HasAny(constraints, RC::FreezePositionY) ? 0.0f : 1.0f,
                           HasAny(constraints, RC::FreezePositionZ) ? 0.0f : 1.0f);
    const btVector3 angular(HasAny(constraints, RC::FreezeRotationX) ? 0.0f : 1.0f,
                            HasAny(constraints, RC::FreezeRotationY) ? 0.0f : 1.0f,
                            HasAny(constraints, RC::FreezeRotationZ) ? 0.0f : 1.0f);
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    // The factors only scale later forces and impulses, so motion already present on a frozen axis
    // must be removed here: (3,-2,0) becomes (3,0,0).
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
}

// Also answers for kinematic bodies, whose velocity Bullet derives from their moves.
glm::vec3 Rigidbody::velocity() const {
    if (!m_world || m_slot < 0) return glm::vec3(0.0f);
    return ToGlm(m_world->impl().bodies[static_cast<std::size_t>(m_slot)].body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (btRigidBody* b = Dynamic(m_world, m_slot)) {
        // Bullet does not apply the factor when a velocity is set directly, so frozen axes are
        // masked here.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!m_world || m_slot < 0) return glm::vec3(0.0f);
    return ToGlm(m_world->impl().bodies[static_cast<std::size_t>(m_slot)].body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (btRigidBody* b = Dynamic(m_world, m_slot)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

// Force and Acceleration build up until the next step, while the other two change velocity at
// once. For mass 2, a value of 10 and dt 0.02, the speed gained is 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = Dynamic(m_world, m_slot);
    if (!b) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * m_mass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // The basis only rotates: the force turns from the body's axes into world axes.
    if (btRigidBody* b = Dynamic(m_world, m_slot)) AddForce(ToGlm(b->getWorldTransform().getBasis() * ToBt(force)), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = Dynamic(m_world, m_slot);
    if (!b) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration:
            // applyTorque would divide by the inertia, so the acceleration goes into the record,
            // where several calls add up. PrepareBodies multiplies the sum by dt and adds it to
            // the angular velocity.
            m_world->impl().bodies[static_cast<std::size_t>(m_slot)].pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (btRigidBody* b = Dynamic(m_world, m_slot)) AddTorque(ToGlm(b->getWorldTransform().getBasis() * ToBt(torque)), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    btRigidBody* b = Dynamic(m_world, m_slot);
    if (!b) return;
    const btVector3 f = ToBt(force);
    // Bullet expects the offset from the centre of mass, in world axes, not a world position.
    const btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, arm); break;
        case ForceMode::Acceleration: b->applyForce(f * m_mass, arm); break;
        case ForceMode::Impulse: b->applyImpulse(f, arm); break;
        // Multiplying by the mass cancels Bullet's division, so the linear velocity changes by
        // exactly f; the spin still depends on the inertia.
        case ForceMode::VelocityChange: b->applyImpulse(f * m_mass, arm); break;
    }
    b->activate(true);
}

// Pushes at the collider's point nearest to the explosion, so a hit off centre also spins the
// body. Without a collider the centre of mass is used.
void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    btRigidBody* b = Dynamic(m_world, m_slot);
    if (!b) return;
    const BodyRecord& rec = m_world->impl().bodies[static_cast<std::size_t>(m_slot)];
    const glm::vec3 centre = ToGlm(b->getCenterOfMassPosition());
    glm::vec3 point = centre;
    if (rec.collider >= 0) point = m_world->impl().colliders[static_cast<std::size_t>(rec.collider)].collider->ClosestPoint(explosionPosition);
    const float distance = glm::length(point - explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Falls off linearly: force 100, radius 10 and distance 4 give 60, and the edge gives 0. A
    // radius of zero or less means full strength at any distance.
    const float strength = explosionRadius > 0.0f ? explosionForce * (1.0f - distance / explosionRadius) : explosionForce;

    // Lowering the origin tilts the push upwards but leaves the strength alone, which used the
    // real distance. With a modifier of 2, a blast at (0,0,0) and a point at (3,0,0), the
    // direction is (3,2,0).
    const glm::vec3 blast = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = point - blast;
    if (glm::dot(direction, direction) < 1e-12f) direction = centre - blast;  // blast at the point itself
    // Straight up as a last resort, because normalizing a zero vector would divide by zero.
    if (glm::dot(direction, direction) < 1e-12f) direction = glm::vec3(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(glm::normalize(direction) * strength, point, mode);
}

// Reads the Bullet pose, not the transform, so a transform moved directly shows up only after a
// sync, and a queued MovePosition only after the step.
glm::vec3 Rigidbody::position() const {
    if (!m_world || m_slot < 0) return transform().position();
    const PhysicsWorld::Impl& I = m_world->impl();
    const BodyRecord& rec = I.bodies[static_cast<std::size_t>(m_slot)];
    const btTransform& frame = rec.body->getWorldTransform();
    return ToGlm(frame.getOrigin()) - ToGlm(frame.getRotation()) * I.BodyCenterOffset(rec);
}

glm::quat Rigidbody::rotation() const {
    if (!m_world || m_slot < 0) return transform().rotation();
    return ToGlm(m_world->impl().bodies[static_cast<std::size_t>(m_slot)].body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    // The transform goes first, because SetBodyFrameFromObject records its version as synced.
    transform().SetPosition(p);
    if (!m_world || m_slot < 0) return;
    BodyRecord& rec = m_world->impl().bodies[static_cast<std::size_t>(m_slot)];
    m_world->impl().SetBodyFrameFromObject(rec, p, transform().rotation(), true);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    transform().SetRotation(q);
    if (!m_world || m_slot < 0) return;
    BodyRecord& rec = m_world->impl().bodies[static_cast<std::size_t>(m_slot)];
    // The object turns about its own origin, so the centre of mass may shift and the whole frame
    // is set. With an offset of (0,1,0), a quarter turn about Z moves it to (-1,0,0).
    m_world->impl().SetBodyFrameFromObject(rec, transform().position(), transform().rotation(), true);
}

// Only stores the target, and the last call before the step wins. Unlike SetPosition this is no
// teleport, so a kinematic body gets a velocity from the move. Outside the world no step would
// pick it up, so the transform is set directly.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!m_world || m_slot < 0) {
        transform().SetPosition(p);
        return;
    }
    BodyRecord& rec = m_world->impl().bodies[static_cast<std::size_t>(m_slot)];
    rec.movePosition = p;
    rec.hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!m_world || m_slot < 0) {
        transform().SetRotation(q);
        return;
    }
    BodyRecord& rec = m_world->impl().bodies[static_cast<std::size_t>(m_slot)];
    rec.moveRotation = q;
    rec.hasMoveRotation = true;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Dynamic(m_world, m_slot)) {
        // Cleared so that the body does not resume its old motion when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Dynamic(m_world, m_slot)) b->activate(true);
}

// False for kinematic bodies and for those outside the world.
bool Rigidbody::isSleeping() const {
    const btRigidBody* b = Dynamic(m_world, m_slot);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace hex
