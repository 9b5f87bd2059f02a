#pragma once
// Rays and planes in world space.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane n.x + d = 0 with unit normal n; points with positive distance are in front.
struct Plane {
    glm::vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(const glm::vec3& inNormal, const glm::vec3& point)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, point)) {}
    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
    // Distance along the ray to the plane, or false when the ray is parallel or points away.
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = glm::dot(normal, ray.direction);
        if (denom > -1e-7f && denom < 1e-7f) return false;
        enter = -(glm::dot(normal, ray.origin) + distance) / denom;
        return enter >= 0.0f;
    }
};

}  // namespace hex
