#pragma once
// NavMeshAgent: moves its object over the navigation mesh towards a destination, steering
// around other agents. Its movement belongs to the NavigationWorld's crowd, which steps
// every agent once per frame after Update (see navigation_world.h).
//
// Entering and leaving the mesh.
// - Enabling (or activating the object) places the agent on the nearest point of the mesh
//   to its transform (within the world's placementExtents) and, with updatePosition, moves
//   the transform there. Nothing near: the agent is enabled but off the mesh
//   (isOnNavMesh() false, SetDestination fails) until it is warped, its transform is moved,
//   or the mesh is rebuilt, when it tries again.
// - Disabling removes it from the crowd and drops its path. While disabled its object may be
//   moved by anything (a tween, a physics body); enabling again re-enters at the new place.
// - While enabled, a transform moved by something else (the agent notices at the next
//   frame) moves the agent there, keeping its destination.
//
// Radius. The mesh is exactly the declared surface, not shrunk by the agent's radius: the
// crowd keeps the agent's centre on the mesh and steers clear of the outer border, so up to
// `radius` of the agent's body may hang over the edge of the surface. Destinations are
// moved in from the border by the radius (as far as the surface allows), since an agent
// keeping clear of the border would never arrive at a point on it.
//
// Moving. Each frame the agent follows its path at up to `speed`, changing velocity by at
// most `acceleration` per second; with autoBraking it slows so as to come to rest where it
// arrives, otherwise it runs at full speed to the end. It has arrived when the distance
// left along its path is at most stoppingDistance (+ 1 mm, so a zero stopping distance
// ends): it stops and hasPath() turns false. It also stops, short of its end, when it is
// within two radii (beyond the stopping distance) and gets no closer for half a second:
// another agent stands there.
// Other agents. With avoidance on, agents steer around each other and keep apart; agents
// that press together in a jam may overlap for a moment. A standing agent (no path) steps
// aside for a walking one whose way it blocks, and stays where that leaves it: an arrived
// agent may end up a little off its destination. With avoidance None an agent neither
// steers nor steps aside, but it is still pushed out of others.
// With updatePosition the agent writes its transform every frame: the crowd's position,
// which keeps the transform's y on the mesh surface (plus baseOffset). With updateRotation it
// turns the transform, about y only, towards its direction of travel at angularSpeed.
//
// Path state.
// - SetDestination: pathPending() is true until the crowd has computed the path, normally
//   in the same frame's crowd step; then hasPath() turns true and remainingDistance() is the
//   length of the path left (metres, along the path).
// - remainingDistance(): +infinity while unknown (off the mesh, path pending, no path could
//   be found); 0 with no destination (never set, or ResetPath); once stopped, the distance
//   from the agent to the end of its path (at most stoppingDistance + 1 mm on arrival).
// - A destination no path fully reaches gives a partial path (pathStatus() Partial) to the
//   nearest reachable point; the agent arrives there.
//
// Defaults: speed 3.5 m/s, angularSpeed 120 degrees/s, acceleration 8 m/s2, stoppingDistance
// 0, radius 0.5, height 2, autoBraking on, avoidance Low (the crowd step for 60 agents takes
// about 0.1 ms at Low, 30% more at Good). Main thread only.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/nav/navigation_world.h"

namespace hex {

enum class NavMeshPathStatus : std::uint8_t { Complete, Partial, Invalid };

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Settings ----------------------------------------------------------------------------
    float speed() const { return m_speed; }
    void SetSpeed(float metresPerSecond);  // [>= 0]
    float angularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    float acceleration() const { return m_acceleration; }
    void SetAcceleration(float metresPerSecondSquared);  // [> 0]
    float stoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float metres);  // [>= 0]
    float radius() const { return m_radius; }
    void SetRadius(float metres);  // [> 0]
    float height() const { return m_height; }
    void SetHeight(float metres);  // [> 0]
    // Height of the transform above the mesh surface. [m]
    float baseOffset() const { return m_baseOffset; }
    void SetBaseOffset(float metres) { m_baseOffset = metres; }
    bool autoBraking() const { return m_autoBraking; }
    void SetAutoBraking(bool on) { m_autoBraking = on; }
    ObstacleAvoidanceType obstacleAvoidanceType() const { return m_avoidance; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType type);
    // Stops the agent on its path (it slows down at its acceleration); the path is kept.
    bool isStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped) { m_isStopped = stopped; }
    bool updatePosition() const { return m_updatePosition; }
    void SetUpdatePosition(bool on) { m_updatePosition = on; }
    bool updateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool on) { m_updateRotation = on; }

    // Commands ----------------------------------------------------------------------------
    // Heads for the point of the mesh nearest `point` (within the world's destination
    // extents). False, with nothing changed, when the agent is off the mesh (or disabled) or
    // no mesh is near the point.
    bool SetDestination(const glm::vec3& point);
    // Drops the path; the agent slows to a halt.
    void ResetPath();
    // Moves the agent at once to the mesh point nearest `point` and drops its path; false
    // (and off the mesh) when there is none within the placement extents.
    bool Warp(const glm::vec3& point);

    // State -------------------------------------------------------------------------------
    bool isOnNavMesh() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    float remainingDistance() const;
    // The destination as placed on the mesh; the transform's position when none was set.
    glm::vec3 destination() const;
    // World velocity of the crowd's agent [m/s]; zero off the mesh.
    glm::vec3 velocity() const;
    // The velocity it would take without avoidance [m/s].
    glm::vec3 desiredVelocity() const;
    // The corner of the path the agent heads for now.
    glm::vec3 steeringTarget() const;
    // The crowd's position of the agent (transform point, baseOffset included). Setting it
    // moves the agent there (nearest mesh point), keeping its destination.
    glm::vec3 nextPosition() const;
    void SetNextPosition(const glm::vec3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    // Where the agent is in following its path.
    enum class Motion : std::uint8_t {
        Idle,        // no path to follow (never set, reset, arrived or failed)
        Requested,   // waiting for the crowd to compute the path
        Following,   // walking the path
        Approaching  // on the last straight stretch, steered by the agent itself
    };

    float m_speed = 3.5f;
    float m_angularSpeed = 120.0f;
    float m_acceleration = 8.0f;
    float m_stoppingDistance = 0.0f;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_baseOffset = 0.0f;
    ObstacleAvoidanceType m_avoidance = ObstacleAvoidanceType::Low;
    bool m_autoBraking = true;
    bool m_isStopped = false;
    bool m_updatePosition = true;
    bool m_updateRotation = true;

    // Owned by the world while the agent is enabled.
    NavigationWorld* m_world = nullptr;
    int m_slot = -1;        // index in the world's agent list
    int m_crowdIndex = -1;  // -1: off the mesh
    Motion m_motion = Motion::Idle;
    NavMeshPathStatus m_pathStatus = NavMeshPathStatus::Invalid;
    bool m_hasPath = false;
    bool m_hasDestination = false;
    bool m_failed = false;
    bool m_partial = false;  // the destination is cut off; the path ends short of it
    bool m_paramsDirty = true;
    bool m_givingWay = false;  // standing, stepping aside for a walking neighbour
    bool m_nearEnd = false;    // within the neighbour range of its end: no separation
    bool m_lastStep = false;   // the last few centimetres: no avoidance
    glm::vec3 m_giveWayStep{0.0f};
    glm::vec3 m_push{0.0f};
    glm::vec3 m_destination{0.0f};  // on the mesh
    glm::vec3 m_pathEnd{0.0f};      // where the path ends (the destination, or short of it)
    glm::vec3 m_written{0.0f};      // transform position last written by the agent
    glm::vec3 m_position{0.0f};     // crowd position, on the surface
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_desiredVelocity{0.0f};
    glm::vec3 m_steeringTarget{0.0f};
    float m_cornerDistance = 0.0f;  // along the crowd's corners from m_position
    bool m_endInCorners = false;    // the corners reach the path's end
    float m_appliedSpeed = -1.0f;   // speed limit last handed to the crowd
    // Distance to go and direction at the start of the step, to notice passing the end.
    float m_stepStartToGo = 0.0f;
    glm::vec3 m_stepStartPosition{0.0f};
    glm::vec3 m_stepDirection{0.0f};
    // Closest the agent got to its end so far, and for how long it has got no closer.
    float m_bestToGo = 0.0f;
    float m_stalled = 0.0f;
    mutable float m_remainingCache = 0.0f;
    mutable std::int64_t m_remainingFrame = -1;
};

}  // namespace hex
