#pragma once
// Exact geometry of a collider's shape in its own frame (origin at the shape's centre, scale
// already applied), used by the queries. Bullet's shapes carry collision margins that round
// corners and, for convex hulls, push the surface outwards; queries answered here see the
// real surface instead, and cost a handful of dot products per candidate.
//
// Internal to engine/physics.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex::detail {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, ConvexHull };

// A convex polyhedron: its corners, its faces as vertex loops (counter-clockwise seen from
// outside) and one outward plane per face.
struct ConvexHull {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> planes;          // xyz outward unit normal, w = -dot(normal, point on face)
    std::vector<std::uint32_t> faceStart;   // face f uses faceLoops[faceStart[f] .. faceStart[f + 1])
    std::vector<std::uint32_t> faceLoops;
    glm::vec3 centroid{0.0f};               // strictly inside unless the hull is flat

    std::size_t faceCount() const { return planes.size(); }
};

struct ShapeGeometry {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};   // box
    float radius = 0.5f;           // sphere, capsule
    float halfSegment = 0.0f;      // capsule: half the distance between the centres of its caps
    int axis = 1;                  // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const ConvexHull> hull;
};

// Builds the hull of a point cloud (duplicates and interior points dropped). Empty when the
// points span no volume and no face (fewer than three distinct points).
std::shared_ptr<const ConvexHull> BuildConvexHull(std::span<const glm::vec3> points);

// The first hit of a ray starting outside the shape, within maxDistance. `direction` is unit
// length. A ray that starts inside (or on) the shape does not hit it.
bool RaycastShape(const ShapeGeometry& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

// The point of the shape (surface or inside) nearest to `point`; `point` itself when inside.
glm::vec3 ClosestPointOnShape(const ShapeGeometry& shape, const glm::vec3& point);

// The box around the shape in its own frame.
void LocalBounds(const ShapeGeometry& shape, glm::vec3& min, glm::vec3& max);

}  // namespace hex::detail
