/*
 * Turns loose world-space polygons and triangles into one indexed mesh whose polygons know their
 * neighbours. Input passes through AddPolygon, which welds each corner through a hash grid, fixes
 * the winding, tests convexity and cuts large rings into pieces that AddConvex stores. Triangles
 * go through a slope filter first and then take the same path. Calls accumulate in m_mesh until
 * Finish links the shared edges, computes the bounds and resets the builder for another mesh.
 */
#include "engine/nav/polygon_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace hex {
namespace {

// Twice the signed area of a, b, c in x-z, in the sign convention the navigation mesh needs.
float TriArea2D(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
}

// Packs three cell coordinates into 21 bits each; the bias keeps cells from -1048576 to 1048575
// non-negative, so x = -1 becomes 1048575. Cells further out wrap and may share a key with a
// distant cell, which only adds candidates because Weld still compares real distances.
std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    constexpr std::int64_t k_bias = 1 << 20;
    constexpr std::uint64_t k_mask = (1u << 21) - 1;
    return (static_cast<std::uint64_t>(x + k_bias) & k_mask) |
           ((static_cast<std::uint64_t>(y + k_bias) & k_mask) << 21) |
           ((static_cast<std::uint64_t>(z + k_bias) & k_mask) << 42);
}

// A corner turns the wrong way by more than this (sine of the angle between the edges).
constexpr float k_convexSlack = 1e-4f;

}  // namespace

// The cell size has a floor of 1e-5 so that a zero tolerance does not divide by zero in Weld. It
// is also never below the tolerance, which is what lets Weld search just the adjacent cells. The
// slope limit is kept as a cosine, so 45 degrees becomes about 0.707 and steeper means smaller.
NavPolygonMeshBuilder::NavPolygonMeshBuilder(float weldTolerance, float maxSlopeDegrees)
    : m_tolerance(std::max(0.0f, weldTolerance)),
      m_cellSize(std::max(weldTolerance, 1e-5f)),
      m_minSlopeCos(std::cos(std::clamp(maxSlopeDegrees, 0.0f, 90.0f) * 3.14159265f / 180.0f)) {}

// Returns the index of the nearest vertex within the tolerance, or adds p and returns its new
// index. Returns -1 when p needs a new vertex and the mesh is full; points that match an existing
// vertex still succeed then.
int NavPolygonMeshBuilder::Weld(const glm::vec3& p) {
    const auto cx = static_cast<std::int64_t>(std::floor(p.x / m_cellSize));
    const auto cy = static_cast<std::int64_t>(std::floor(p.y / m_cellSize));
    const auto cz = static_cast<std::int64_t>(std::floor(p.z / m_cellSize));
    const float tol2 = m_tolerance * m_tolerance;
    int best = -1;
    float bestD2 = tol2;
    // A match can lie across a cell border, so all 27 cells around p are searched.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                auto it = m_grid.find(CellKey(cx + dx, cy + dy, cz + dz));
                if (it == m_grid.end()) continue;
                for (int v : it->second) {
                    const glm::vec3 d = m_mesh.vertices[static_cast<std::size_t>(v)] - p;
                    const float d2 = glm::dot(d, d);
                    // Starting from tol2 with <= lets a point exactly at the tolerance weld, and
                    // lets identical points weld when the tolerance is zero.
                    if (d2 <= bestD2) {
                        bestD2 = d2;
                        best = v;
                    }
                }
            }
        }
    }
    if (best >= 0) return best;
    // The limit keeps indices at 0xfffd or below, so no real index equals k_none once narrowed to
    // 16 bits.
    if (static_cast<int>(m_mesh.vertices.size()) >= NavPolygonMesh::k_maxMeshVertices) return -1;
    const int index = static_cast<int>(m_mesh.vertices.size());
    m_mesh.vertices.push_back(p);
    m_grid[CellKey(cx, cy, cz)].push_back(index);
    return index;
}

// The checks run in a fixed order: weld, drop repeats, reject flat rings, orient, then test
// convexity, which assumes positive winding. Corners welded before a rejection stay in the mesh.
void NavPolygonMeshBuilder::AddPolygon(std::span<const glm::vec3> vertices) {
    m_ring.clear();
    for (const glm::vec3& p : vertices) {
        const int v = Weld(p);
        if (v < 0) {
            if (!m_overflowLogged) {
                Log::Warning("navigation: more than ", NavPolygonMesh::k_maxMeshVertices,
                             " vertices; the rest are left out");
                m_overflowLogged = true;
            }
            ++m_mesh.rejected;
            return;
        }
        // Corners closer than the tolerance collapse to one index; keeping both would leave a
        // zero-length edge.
        if (!m_ring.empty() && m_ring.back() == v) continue;
        m_ring.push_back(v);
    }
    while (m_ring.size() > 1 && m_ring.front() == m_ring.back()) m_ring.pop_back();
    // For example, a ring welded to A, B, A loses its closing A and fails here with two corners.
    if (m_ring.size() < 3) {
        ++m_mesh.rejected;
        return;
    }
    // Wraps around the ring, so i + 1 and i + n - 1 are valid for every corner. It reads m_ring
    // live and therefore sees the reversed order later on.
    const auto at = [&](std::size_t i) -> const glm::vec3& {
        return m_mesh.vertices[static_cast<std::size_t>(m_ring[i % m_ring.size()])];
    };
    float area = 0;
    // The fan sums to twice the signed area. The x-z square (0,0), (1,0), (1,1), (0,1) gives -1 -
    // 1 = -2 and is reversed below.
    for (std::size_t i = 1; i + 1 < m_ring.size(); ++i) area += TriArea2D(at(0), at(i), at(i + 1));
    // Edge-on from above: no walkable area, and no winding to speak of.
    float extent = 0;
    for (std::size_t i = 0; i < m_ring.size(); ++i) {
        const glm::vec3 e = at(i + 1) - at(i);
        extent = std::max(extent, e.x * e.x + e.z * e.z);
    }
    // The threshold scales with the longest squared edge, so the test does not depend on polygon
    // size: a 10 m edge gives 1e-4. A vertical edge-on ring has an area near zero and fails.
    if (std::fabs(area) <= 1e-6f * extent) {
        ++m_mesh.rejected;
        return;
    }
    if (area < 0) std::reverse(m_ring.begin(), m_ring.end());
    const std::size_t n = m_ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = at(i + n - 1);
        const glm::vec3& b = at(i);
        const glm::vec3& c = at(i + 1);
        const float lab = std::hypot(b.x - a.x, b.z - a.z);
        const float lbc = std::hypot(c.x - b.x, c.z - b.z);
        // The cross product equals lab * lbc * sin(turn), so scaling the slack by both lengths
        // compares the sine alone. Straight corners pass.
        if (TriArea2D(a, b, c) < -k_convexSlack * lab * lbc) {
            Log::Warning("navigation: a polygon of ", n, " vertices is not convex; left out");
            ++m_mesh.rejected;
            return;
        }
    }
    // Larger convex polygons become a fan of pieces that share the first vertex; each piece
    // takes k_maxVertices - 1 ring vertices and the next piece starts at its last one.
    std::array<int, NavPolygonMesh::k_maxVertices> piece{};
    // With n = 8 the first piece is 0,1,2,3,4,5 and the second 0,5,6,7. They walk edge 0-5 in
    // opposite directions, so Finish links them like any other neighbours.
    std::size_t start = 1;
    while (start + 1 < n) {
        const std::size_t take = std::min<std::size_t>(NavPolygonMesh::k_maxVertices - 1, n - start);
        piece[0] = m_ring[0];
        for (std::size_t k = 0; k < take; ++k) piece[k + 1] = m_ring[start + k];
        AddConvex(std::span<const int>(piece.data(), take + 1));
        start += take - 1;
    }
}

void NavPolygonMeshBuilder::AddConvex(std::span<const int> ring) {
    if (static_cast<int>(m_mesh.polygons.size()) >= NavPolygonMesh::k_maxPolygons) {
        // The flag is shared with the vertex limit, so one mesh logs at most one overflow warning.
        if (!m_overflowLogged) {
            Log::Warning("navigation: more than ", NavPolygonMesh::k_maxPolygons, " polygons; the rest are left out");
            m_overflowLogged = true;
        }
        ++m_mesh.rejected;
        return;
    }
    NavPolygonMesh::Polygon poly;
    poly.vertices.fill(NavPolygonMesh::k_none);
    poly.neighbours.fill(NavPolygonMesh::k_none);
    poly.count = static_cast<std::uint8_t>(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) poly.vertices[i] = static_cast<std::uint16_t>(ring[i]);
    m_mesh.polygons.push_back(poly);
}

void NavPolygonMeshBuilder::AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) {
            ++m_mesh.rejected;
            continue;
        }
        // The slope test must come before AddPolygon, which accepts either winding and would turn
        // a downward face into floor.
        const glm::vec3 tri[3] = {vertices[i0], vertices[i1], vertices[i2]};
        const glm::vec3 normal = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
        const float len = glm::length(normal);
        if (len <= 0.0f) {
            ++m_mesh.rejected;
            continue;
        }
        // normal.y / len is the cosine of the tilt: at a 45 degree limit, a 50 degree face gives
        // 0.643 and is skipped. The small slack keeps faces exactly at the limit.
        if (normal.y / len < m_minSlopeCos - 1e-6f) continue;  // too steep, or facing down
        AddPolygon(tri);
    }
    // One or two leftover indices count as a single rejected triangle.
    if (indices.size() % 3 != 0) ++m_mesh.rejected;
}

NavPolygonMesh NavPolygonMeshBuilder::Finish() {
    // Edge (a, b) keyed by its unordered vertex pair; the first polygon to claim it waits for
    // one walking it the other way.
    struct Claim {
        std::uint16_t polygon;
        std::uint8_t edge;
        bool linked;
    };
    std::unordered_map<std::uint32_t, Claim> edges;
    edges.reserve(m_mesh.polygons.size() * 4);
    for (std::size_t p = 0; p < m_mesh.polygons.size(); ++p) {
        NavPolygonMesh::Polygon& poly = m_mesh.polygons[p];
        for (std::uint8_t e = 0; e < poly.count; ++e) {
            const std::uint16_t a = poly.vertices[e];
            const std::uint16_t b = poly.vertices[(e + 1) % poly.count];
            // Ordering the pair gives both directions one key: 3->7 and 7->3 both map to (3 << 16)
            // | 7.
            const std::uint32_t key = (static_cast<std::uint32_t>(std::min(a, b)) << 16) | std::max(a, b);
            auto [it, inserted] = edges.try_emplace(key, Claim{static_cast<std::uint16_t>(p), e, false});
            if (inserted) continue;
            Claim& claim = it->second;
            NavPolygonMesh::Polygon& other = m_mesh.polygons[claim.polygon];
            // The same direction means overlapping polygons, not neighbours.
            const bool opposite = other.vertices[claim.edge] == b;
            // A polygon can meet its own edge again when welding repeats a corner, and must not
            // become its own neighbour. Skipped edges keep k_none, and the first claim stays in
            // place.
            if (claim.linked || !opposite || claim.polygon == p) continue;
            other.neighbours[claim.edge] = static_cast<std::uint16_t>(p);
            poly.neighbours[e] = claim.polygon;
            claim.linked = true;
            ++m_mesh.links;
        }
    }
    if (!m_mesh.vertices.empty()) {
        // Starting from a real vertex keeps the origin out of the box; with no vertices the bounds
        // stay zero.
        m_mesh.boundsMin = m_mesh.boundsMax = m_mesh.vertices.front();
        for (const glm::vec3& v : m_mesh.vertices) {
            m_mesh.boundsMin = glm::min(m_mesh.boundsMin, v);
            m_mesh.boundsMax = glm::max(m_mesh.boundsMax, v);
        }
    }
    NavPolygonMesh out = std::move(m_mesh);
    // Also zeroes the link and rejection counters, which the move merely copied. Tolerance and
    // slope settings survive for the next mesh.
    m_mesh = NavPolygonMesh{};
    m_grid.clear();
    m_overflowLogged = false;
    return out;
}

}  // namespace hex
