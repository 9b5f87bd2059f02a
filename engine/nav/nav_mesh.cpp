/*
 * Static queries that reset the caller's result, look up the current NavigationWorld and pass the
 * work on to it.
 */
#include "engine/nav/nav_mesh.h"

namespace hex {

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    NavigationWorld* world = NavigationWorld::Find();
    return world && world->Sample(point, maxDistance, hit);
}

bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit) {
    hit = NavMeshHit{};
    hit.position = source;
    NavigationWorld* world = NavigationWorld::Find();
    // With no world the ray counts as blocked where it starts: true, position at source, distance
    // 0, hit.hit still false.
    return !world || world->Raycast(source, target, hit);
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path) {
    path.Clear();
    NavigationWorld* world = NavigationWorld::Find();
    return world && world->CalculatePath(source, target, path);
}

}  // namespace hex
