#pragma once
// NavMesh: queries on the current runtime's navigation mesh (see navigation_world.h). Each
// builds the mesh first if a surface changed; with no NavigationWorld or no mesh they fail.
// Distances are metres; ray casts and paths run along the surface, judged in x-z.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh_agent.h"

namespace hex {

struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};  // surface normal (SamplePosition) or wall normal (Raycast)
    float distance = 0.0f;
    bool hit = false;
};

struct NavMeshPath {
    std::vector<glm::vec3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

class NavMesh {
public:
    // The mesh point nearest `point` within `maxDistance` (a sphere). False, with hit.hit
    // false, when there is none.
    static bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit);
    // Walks a straight line over the surface from the mesh point nearest `source` towards
    // `target`. True when a border stops it first: hit.position is where, hit.normal the
    // border's normal facing back into the mesh, hit.distance the distance covered, hit.hit
    // true. False
    // when the line gets through: hit.position is the end of the line on the mesh. Also true
    // (hit at the source, distance 0) when `source` is off the mesh.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit);
    // The shortest path over the mesh. True with a Complete or Partial path (Partial: the
    // target cannot be reached and the path ends as near to it as the mesh allows); false
    // with status Invalid and no corners when either end is off the mesh.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path);
};

}  // namespace hex
