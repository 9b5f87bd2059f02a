/*
 * Keeps an agent's settings and hands its commands to the NavigationWorld it joined when enabled.
 * Setters for values the crowd uses clamp them and set m_paramsDirty. Commands and mesh-dependent
 * getters bring the mesh up to date first, since m_crowdIndex, which tells whether the agent is on
 * it, is only meaningful for the current mesh.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"

namespace hex {

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negatives.
    m_speed = std::max(0.0f, metresPerSecond);
    m_paramsDirty = true;
}

void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
    m_acceleration = std::max(0.0f, metresPerSecondSquared);
    m_paramsDirty = true;
}

void NavMeshAgent::SetStoppingDistance(float metres) { m_stoppingDistance = std::max(0.0f, metres); }

void NavMeshAgent::SetRadius(float metres) {
    m_radius = std::max(0.001f, metres);
    m_paramsDirty = true;
}

void NavMeshAgent::SetHeight(float metres) {
    m_height = std::max(0.001f, metres);
    m_paramsDirty = true;
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
    m_avoidance = type;
    m_paramsDirty = true;
}

// Destruction disables first; this covers an agent freed without that (the world must never
// keep a pointer to it).
NavMeshAgent::~NavMeshAgent() {
    // RemoveAgent sets m_slot to -1, so an agent already disabled is not removed twice.
    if (m_world && m_slot >= 0) m_world->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    m_world = &NavigationWorld::Get();
    m_world->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (m_world) m_world->RemoveAgent(*this);
    m_world = nullptr;
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
    if (!m_world) return false;
    m_world->EnsureBuilt();
    return m_world->RequestDestination(*this, point);
}

void NavMeshAgent::ResetPath() {
    if (!m_world) return;
    m_world->StopAgent(*this, false);
    // StopAgent keeps the destination; clearing these two flags makes remainingDistance() 0
    // instead of the distance to the old end, or infinity after a failure.
    m_hasDestination = false;
    m_failed = false;
    m_pathStatus = NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
    if (!m_world) return false;
    m_world->EnsureBuilt();
    return m_world->PlaceAgent(*this, point, false);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!m_world) return false;
    m_world->EnsureBuilt();
    return m_crowdIndex >= 0;
}

// The mesh check comes first because a build it triggers may place the agent anew and change
// m_motion.
bool NavMeshAgent::pathPending() const { return isOnNavMesh() && m_motion == Motion::Requested; }

bool NavMeshAgent::hasPath() const { return isOnNavMesh() && m_hasPath; }

NavMeshPathStatus NavMeshAgent::pathStatus() const { return isOnNavMesh() ? m_pathStatus : NavMeshPathStatus::Invalid; }

float NavMeshAgent::remainingDistance() const {
    if (!m_world) return std::numeric_limits<float>::infinity();
    return m_world->RemainingDistance(*this);
}

// Needs no mesh: an agent that has dropped off it still reports its destination.
glm::vec3 NavMeshAgent::destination() const { return m_hasDestination ? m_destination : transform().position(); }

glm::vec3 NavMeshAgent::velocity() const { return isOnNavMesh() ? m_velocity : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::desiredVelocity() const { return isOnNavMesh() ? m_desiredVelocity : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::steeringTarget() const { return isOnNavMesh() ? m_steeringTarget : transform().position(); }

glm::vec3 NavMeshAgent::nextPosition() const {
    return isOnNavMesh() ? m_position + glm::vec3(0, m_baseOffset, 0) : transform().position();
}

void NavMeshAgent::SetNextPosition(const glm::vec3& position) {
    if (!m_world) return;
    m_world->EnsureBuilt();
    // With a baseOffset of 1, a position at y = 3 looks for the surface around y = 2. Passing true
    // requests the old destination again from the new place, where Warp drops it.
    m_world->PlaceAgent(*this, position - glm::vec3(0, m_baseOffset, 0), true);
}

}  // namespace hex
