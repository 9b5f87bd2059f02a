#pragma once
// Internal to engine/nav: the Detour objects behind NavigationWorld and small helpers to
// cross between glm and Detour's float triples. Not a public header: Detour's include
// directory is private to the engine library.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/navigation_world.h"

namespace hex {

class NavMeshAgent;

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

struct NavigationWorld::Impl {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;  // NavMesh:: queries, agent paths
    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    dtQueryFilter filter;
    int crowdCapacity = 0;
    int crowdCount = 0;
    float crowdMaxRadius = 0;
    // Scratch for straight paths and corridors, reused so queries do not allocate.
    std::vector<float> straight;
    std::vector<dtPolyRef> polys;

    // The polygon nearest `point` and the point on it, when that point lies within `extents`
    // of `point` on every axis. (The library's search also answers with polygons above or
    // below the box, as it clamps the box to the mesh's bounds.)
    bool FindNearest(const glm::vec3& point, const glm::vec3& extents, dtPolyRef& ref, glm::vec3& nearest) const;
    // Moves `point` (on polygon `ref`) away from the mesh's borders until it is `clearance`
    // from them, or as far as the mesh allows, staying on the surface.
    void KeepClearOfBorders(dtPolyRef& ref, glm::vec3& point, float clearance);
};

inline const float* Ptr(const glm::vec3& v) { return &v.x; }
inline float* Ptr(glm::vec3& v) { return &v.x; }
inline glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

// Obstacle avoidance configurations, one per ObstacleAvoidanceType above None; the crowd
// keeps them by index (type - 1).
inline constexpr int k_avoidanceConfigs = 4;

inline constexpr float k_infinity = std::numeric_limits<float>::infinity();

inline glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// The crowd's parameters for an agent (nav_crowd.cpp). `nearEnd`: within its neighbour
// range of the end of its path; `lastStep`: the last few centimetres of it.
dtCrowdAgentParams MakeParams(const NavMeshAgent& agent, const NavigationSettings& settings, float maxSpeed,
                              bool nearEnd, bool lastStep);

}  // namespace hex
