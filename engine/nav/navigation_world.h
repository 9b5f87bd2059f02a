#pragma once
// NavigationWorld: the engine service behind navigation. It owns the navigation mesh (built
// from every enabled NavMeshSurface), the query object behind the NavMesh:: queries and the
// crowd that moves every enabled NavMeshAgent.
//
// Building. Surfaces declare convex polygons and triangle meshes in world space; the world
// welds them into one polygon mesh (see polygon_mesh.h: shared edges become links) and turns
// that into the navigation mesh directly, without voxelising. What is declared is exactly
// what is walkable: the mesh is not eroded by agent radii (see NavMeshAgent on how agents
// stay on it) and steps between surfaces only connect where their vertices meet.
// The mesh is built when it is first needed after a surface changed: the scene-loaded event,
// an agent being enabled, a query, or the frame update, whichever comes first; Build() does
// it at once. So a scene that declares a surface has its mesh when its first frame starts.
// A rebuild re-places every agent at its current position and asks again for its path.
//
// Frame. The crowd runs in Phase::AfterUpdate at phase_order::k_crowd (before the
// animators and the normal tween pass): agents whose transforms were moved by something else since the last
// frame are moved there, the crowd steps by the frame's scaled delta (nothing moves while
// time is stopped), and each agent writes its transform (see NavMeshAgent).
//
// Limits (one tile of the underlying library): 32767 polygons, 65534 vertices; a path
// longer than 256 polygons is followed part way. Main thread only.
//
// Install with runtime.AddService<NavigationWorld>(runtime); surfaces, agents and
// NavigationWorld::Get() install one on first use when none is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace hex {

class NavMeshAgent;
class NavMeshSurface;
struct NavMeshHit;
struct NavMeshPath;

// Local avoidance of other agents, by the number of candidate velocities weighed per agent
// and frame: Low 11, Medium 22, Good 45, High 66 (None: agents still push each other apart,
// they just do not steer around). How far an agent looks (neighbourRange) matters more to
// how well agents keep apart than the number of candidates.
enum class ObstacleAvoidanceType : std::uint8_t { None, Low, Medium, Good, High };

struct NavigationSettings {
    // Vertices of different polygons closer than this are one vertex. [m, >= 0]
    float weldTolerance = 0.01f;
    // Steepest walkable triangle of a triangle mesh. [degrees, 0..90]
    float maxSlope = 45.0f;
    // Half size of the box searched for the mesh around an agent entering it (enable, Warp,
    // a transform moved by others) and around the start of queries; outside it the agent is
    // off the mesh. [m]
    glm::vec3 placementExtents{1.0f, 2.0f, 1.0f};
    // Half size of the box searched for the mesh around destinations (SetDestination, the
    // end of CalculatePath). [m]
    glm::vec3 destinationExtents{4.0f, 8.0f, 4.0f};
    // How far an agent looks for other agents and mesh borders to steer around, in its own
    // radii (it weighs the 6 nearest agents within it). Farther sees trouble sooner and costs
    // more: the crowd step grows by about a tenth per radius. [>= 1]
    float neighbourRange = 5.0f;
    // Separation from neighbours, on top of avoidance (0 turns it off). [>= 0]
    float separationWeight = 2.0f;
    // Shortcut the path when a later corner is in sight, up to this many radii ahead; 0 turns
    // it off (the path is still the shortest through the polygons it found).
    float pathOptimizationRange = 0.0f;
    // Agents the crowd makes room for at first; it grows by doubling. [>= 1]
    int initialAgentCapacity = 64;
};

// What the last build made of the declared surfaces.
struct NavMeshBuildReport {
    int polygons = 0;
    int vertices = 0;
    int links = 0;     // shared edges
    int rejected = 0;  // declared polygons or triangles left out (degenerate, not convex...)
    int builds = 0;    // builds so far, this one included
};

class NavigationWorld final : public Service {
public:
    explicit NavigationWorld(Runtime& runtime, NavigationSettings settings = {});
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;
    ~NavigationWorld() override;

    // The current runtime's world, installed on first use.
    static NavigationWorld& Get();
    // The current runtime's world, or nullptr.
    static NavigationWorld* Find();

    const NavigationSettings& settings() const { return m_settings; }
    // Rebuilds the mesh when it is next needed (re-placing every agent) and applies to
    // agents' steering from the next frame.
    void SetSettings(const NavigationSettings& settings);

    // Builds from the enabled surfaces now. Returns false when nothing walkable was declared
    // (every agent is then off the mesh).
    bool Build();
    // Builds if a surface changed since the last build.
    void EnsureBuilt();
    bool hasMesh() const;
    const NavMeshBuildReport& lastBuild() const { return m_report; }
    // Agents enabled (on the mesh or not) and agents in the crowd.
    int registeredAgentCount() const { return static_cast<int>(m_agents.size()); }
    int crowdAgentCount() const;

    // One crowd frame of `deltaTime` seconds: what the frame hook runs.
    void Update(float deltaTime);

    // Called by surfaces whose geometry or state changed.
    void MarkDirty() { m_dirty = true; }

private:
    struct Impl;
    friend class NavMeshAgent;
    friend class NavMeshSurface;
    friend class NavMesh;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // Agent commands (nav_crowd.cpp).
    bool PlaceAgent(NavMeshAgent& agent, const glm::vec3& surfacePoint, bool keepPath);
    void LeaveCrowd(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, const glm::vec3& point);
    void StopAgent(NavMeshAgent& agent, bool zeroVelocity);
    float RemainingDistance(const NavMeshAgent& agent);
    bool InitCrowd(int capacity, float maxRadius);
    void GrowCrowd(int capacity, float maxRadius);
    void ReplaceAllAgents();
    void PreStep(NavMeshAgent& agent, float deltaTime);
    void GiveWay();
    void SeparateOverlaps();
    void NoteHeadway(NavMeshAgent& agent, float toGo, float deltaTime);
    void PostStep(NavMeshAgent& agent, float deltaTime);
    void WriteTransform(NavMeshAgent& agent, float deltaTime);

    // Queries (navigation_world.cpp).
    bool Sample(const glm::vec3& point, float maxDistance, NavMeshHit& hit);
    bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit);
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path);

    Runtime& m_runtime;
    NavigationSettings m_settings;
    std::unique_ptr<Impl> m_impl;
    std::vector<NavMeshSurface*> m_surfaces;
    std::vector<NavMeshAgent*> m_agents;  // enabled agents; NavMeshAgent::m_slot indexes it
    NavMeshBuildReport m_report;
    Runtime::HookId m_hook = 0;
    Event<const std::string&>* m_sceneLoadedEvent = nullptr;
    SubscriptionToken m_sceneLoaded = kNoSubscription;
    bool m_dirty = false;
    bool m_building = false;
};

}  // namespace hex
