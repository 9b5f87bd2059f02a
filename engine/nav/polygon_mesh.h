#pragma once
// The walkable surface as one welded polygon mesh: the step between what scenes declare
// (convex polygons and triangle meshes, world space) and the navigation mesh built from it.
//
// - Vertices closer than the weld tolerance become one vertex (the first one seen keeps its
//   position). Welding is in 3D, so two surfaces at different heights never join.
// - Two polygons are neighbours when they share an edge: the same two welded vertices,
//   walked in opposite directions. An edge met by a third polygon, or only partly shared
//   (a T-junction), stays a border.
// - Every polygon comes out convex with 3..k_maxVertices vertices and wound so that the
//   signed area  (c.x - a.x)(b.z - a.z) - (b.x - a.x)(c.z - a.z)  of its corner triangles is
//   positive: atan2(z, x) decreasing around it, which is counter-clockwise seen from above
//   (normal (b - a) x (c - a) pointing up). The pathfinder's ray casts, random
//   points and crowd steering need that winding; input of either winding is accepted.
//   Convex input with more vertices is split into a fan of convex pieces.
// - Rejected (counted in `rejected`, never fatal): fewer than three distinct vertices,
//   polygons seen edge-on from above (no area in x-z), non-convex polygons, and anything
//   past the limits below.

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace hex {

struct NavPolygonMesh {
    static constexpr int k_maxVertices = 6;           // per polygon
    static constexpr std::uint16_t k_none = 0xffff;   // unused vertex slot, border edge
    static constexpr int k_maxMeshVertices = 0xfffe;  // 16-bit vertex indices
    static constexpr int k_maxPolygons = 0x7fff;      // 15-bit neighbour indices

    struct Polygon {
        // Vertex indices; slots past `count` hold k_none.
        std::array<std::uint16_t, k_maxVertices> vertices;
        // neighbours[i]: the polygon across the edge vertices[i] -> vertices[i + 1], or k_none.
        std::array<std::uint16_t, k_maxVertices> neighbours;
        std::uint8_t count = 0;
    };

    std::vector<glm::vec3> vertices;
    std::vector<Polygon> polygons;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    int links = 0;     // shared edges, each counted once
    int rejected = 0;  // input polygons (or triangles) left out

    bool empty() const { return polygons.empty(); }
};

class NavPolygonMeshBuilder {
public:
    // weldTolerance in metres (>= 0); maxSlopeDegrees limits triangle meshes (0..90).
    NavPolygonMeshBuilder(float weldTolerance, float maxSlopeDegrees);

    // A convex polygon in world space, either winding, three or more vertices.
    void AddPolygon(std::span<const glm::vec3> vertices);
    // Triangles indexing `vertices` three at a time. A triangle is walkable when its front
    // face, counter-clockwise seen from above (normal (b - a) x (c - a)), is tilted at most
    // maxSlope from +y; the others are left out without counting as rejected. Out-of-range
    // indices reject their triangle.
    void AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);

    // Links neighbours and hands the mesh over; the builder is empty afterwards.
    NavPolygonMesh Finish();

private:
    int Weld(const glm::vec3& p);
    void AddConvex(std::span<const int> ring);

    float m_tolerance;
    float m_cellSize;
    float m_minSlopeCos;
    NavPolygonMesh m_mesh;
    std::unordered_map<std::uint64_t, std::vector<int>> m_grid;  // weld cells -> vertices
    std::vector<int> m_ring;                                     // scratch
    bool m_overflowLogged = false;
};

}  // namespace hex
