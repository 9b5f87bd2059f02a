/*
 * Builds finished meshes from shape parameters, as vertex arrays plus one triangle list per
 * submesh. The solids, the quad and the plane push their vertices into a Builder, which flips a
 * triangle when it faces the wrong side, so their loops need not care about winding; Finish then
 * hands the arrays to a Mesh. Sphere and Capsule compute half an outline and leave the sweep
 * around y to Lathe. The radial disc does without the Builder and orders its indices by hand.
 * Segment and ring counts below the minimum are raised, not reported.
 */
#include "engine/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

namespace hex {
namespace {

constexpr float k_pi = 3.14159265358979f;

// Collects vertices and per-submesh triangles, orienting each triangle to face a given side.
class Builder {
public:
    explicit Builder(int subMeshes) : m_indices(static_cast<std::size_t>(subMeshes)) {}

    // The four arrays grow together, so they keep the same length, as the Mesh attribute setters
    // demand. The result is the index Triangle expects; vertices at equal positions are not
    // merged.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c) {
        m_positions.push_back(p);
        m_normals.push_back(n);
        m_uv.push_back(uv);
        m_colors.push_back(c);
        return static_cast<std::uint32_t>(m_positions.size() - 1);
    }

    // Adds (a, b, c), swapped if needed so that it faces `outward`.
    void Triangle(int subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // All three vertices must have been added already. For a = (0, 0, 0), b = (1, 0, 0), c =
        // (0, 0, 1) the cross product is (0, -1, 0), so with `outward` = +y the stored order
        // becomes a, c, b. A triangle without area gives 0 and keeps its order.
        const glm::vec3 n = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        auto& list = m_indices[static_cast<std::size_t>(subMesh)];
        list.insert(list.end(), {a, b, c});
    }
    // Faces the average of its vertex normals (smooth surfaces).
    void Triangle(int subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The sum is not normalized, since the sign of the dot product is enough to pick a side.
        Triangle(subMesh, a, b, c, m_normals[a] + m_normals[b] + m_normals[c]);
    }

    // A flat quad p0..p3 (in order around it) facing `normal`, with its own four vertices.
    void Quad(int subMesh, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec3& normal,
              const glm::vec4& color) {
        // Fresh vertices let neighbouring faces keep their own normals at a shared corner. The
        // quad is cut along p0-p2, so points out of order would make the two halves overlap.
        std::uint32_t v[4];
        for (int i = 0; i < 4; ++i) v[i] = Vertex(p[i], normal, uv[i], color);
        Triangle(subMesh, v[0], v[1], v[2], normal);
        Triangle(subMesh, v[0], v[2], v[3], normal);
    }

    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        // Vertices go first because a new vertex count drops the other attributes and the
        // triangles. The submesh count must be set before SetTriangles can name a submesh after
        // the first.
        mesh->SetVertices(m_positions);
        mesh->SetNormals(m_normals);
        mesh->SetUVs(m_uv);
        mesh->SetColors(m_colors);
        mesh->SetSubMeshCount(static_cast<int>(m_indices.size()));
        for (std::size_t i = 0; i < m_indices.size(); ++i) mesh->SetTriangles(m_indices[i], static_cast<int>(i));
        return mesh;
    }

private:
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec4> m_colors;
    std::vector<std::vector<std::uint32_t>> m_indices;
};

// A flat hexagon fan (centre plus 6 corners) at height y facing `normal`.
void HexCap(Builder& b, int subMesh, float radius, float y, float uvRadius, HexOrientation o, const glm::vec3& normal,
            const glm::vec4& color) {
    // uvRadius is apart from `radius` so that a bevelled top, which is smaller, keeps the texture
    // scale of the full hexagon. With uvRadius 0.5, x = 0.25 gives u = 0.75.
    auto uvOf = [uvRadius](const glm::vec3& p) { return glm::vec2(p.x / (2 * uvRadius) + 0.5f, p.z / (2 * uvRadius) + 0.5f); };
    const glm::vec3 centre(0, y, 0);
    const std::uint32_t c = b.Vertex(centre, normal, uvOf(centre), color);
    std::uint32_t corners[6];
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 p = MeshBuilders::HexCorner(i, radius, o) + glm::vec3(0, y, 0);
        corners[i] = b.Vertex(p, normal, uvOf(p), color);
    }
    for (int i = 0; i < 6; ++i) b.Triangle(subMesh, c, corners[i], corners[(i + 1) % 6], normal);
}

// A surface of revolution about y from a profile of (ring radius, y, normal in the xz = +x
// half-plane), bottom to top; rows with radius 0 are poles and get fans.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up)
};

// Places segments + 1 vertices per profile row, poles included, then joins neighbouring rows with
// two triangles per cell, or one beside a pole. The profile must not be empty and segments must be
// at least 1. A sphere of 24 segments and 16 rings has 17 * 25 = 425 vertices and 2 * 24 + 14 * 48
// = 720 triangles.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments, const char* name) {
    Builder b(1);
    const float yMin = profile.front().y, yMax = profile.back().y;
    // A profile without height would divide by zero below; a span of 1 gives it v = 0.
    const float ySpan = yMax > yMin ? yMax - yMin : 1.0f;
    const int rows = static_cast<int>(profile.size());
    const int cols = segments + 1;  // the seam column repeats column 0 for the uv wrap
    std::vector<std::uint32_t> index(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < rows; ++r) {
        const ProfilePoint& pp = profile[static_cast<std::size_t>(r)];
        for (int j = 0; j < cols; ++j) {
            // The seam reuses angle 0 exactly, so it meets column 0 bit for bit.
            const float a = 2 * k_pi * static_cast<float>(j % segments) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            const glm::vec3 p(pp.radius * ca, pp.y, pp.radius * sa);
            const glm::vec3 n = glm::normalize(glm::vec3(pp.normal.x * ca, pp.normal.y, pp.normal.x * sa));
            const glm::vec2 uv(static_cast<float>(j) / static_cast<float>(segments), (pp.y - yMin) / ySpan);
            index[static_cast<std::size_t>(r * cols + j)] = b.Vertex(p, n, uv, glm::vec4(1.0f));
        }
    }
    auto at = [&](int r, int j) { return index[static_cast<std::size_t>(r * cols + j)]; };
    for (int r = 0; r + 1 < rows; ++r) {
        // The exact comparison works because Sphere and Capsule write 0 at their poles instead of
        // calling sin, which does not return exactly 0 for a float pi.
        const bool lowerPole = profile[static_cast<std::size_t>(r)].radius == 0.0f;
        const bool upperPole = profile[static_cast<std::size_t>(r + 1)].radius == 0.0f;
        for (int j = 0; j < segments; ++j) {
            if (lowerPole) {
                b.Triangle(0, at(r, j), at(r + 1, j), at(r + 1, j + 1));
            } else if (upperPole) {
                // The upper row is a single point here, so a second triangle in this cell would
                // have no area.
                b.Triangle(0, at(r, j), at(r + 1, j), at(r, j + 1));
            } else {
                b.Triangle(0, at(r, j), at(r + 1, j), at(r + 1, j + 1));
                b.Triangle(0, at(r, j), at(r + 1, j + 1), at(r, j + 1));
            }
        }
    }
    return b.Finish(name);
}

}  // namespace

namespace MeshBuilders {

// The double modulo also handles negative i: -1 becomes 5. 6 becomes 0, so callers can ask for
// corner i + 1 of the last edge and get exactly the coordinates of corner 0. PointyTop with i = 1
// gives 30 + 60 = 90 degrees, which is on +z.
glm::vec3 HexCorner(int i, float radius, HexOrientation orientation) {
    const float start = orientation == HexOrientation::PointyTop ? 30.0f : 0.0f;
    const float a = (start + 60.0f * static_cast<float>(((i % 6) + 6) % 6)) * k_pi / 180.0f;
    return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

std::shared_ptr<Mesh> HexagonalPrism(const HexPrismOptions& o) {
    Builder b(2);
    // The minimum keeps the edge midpoints away from the origin, where edgeNormal would have
    // nothing to normalize.
    const float r = std::max(o.radius, 1e-4f);
    const float h = std::max(o.height, 1e-4f);
    const float apothem = r * std::cos(k_pi / 6);
    // With radius 0.5 and height 0.25 the apothem is 0.433 and the limit min(0.2165, 0.125) =
    // 0.125. The sides so keep at least half the height and the top cap at least half the radius.
    const float bevel = std::clamp(o.bevel, 0.0f, std::min(apothem * 0.5f, h * 0.5f));
    const float top = o.top, bottom = o.top - h;
    const float sideTop = top - bevel;
    // Moving an edge in by `bevel` moves its corners in by bevel / cos(30 degrees). For radius 0.5
    // and bevel 0.1 that leaves 0.3845, whose apothem 0.333 is the full 0.433 less 0.1.
    const float innerRadius = r - bevel / std::cos(k_pi / 6);

    HexCap(b, 0, innerRadius, top, r, o.orientation, {0, 1, 0}, o.topColor);

    auto edgeNormal = [&](int i) {
        // In a regular hexagon the line from the centre to the middle of an edge is perpendicular
        // to that edge, so it gives the side's outward normal.
        const glm::vec3 mid = (HexCorner(i, r, o.orientation) + HexCorner(i + 1, r, o.orientation)) * 0.5f;
        return glm::normalize(mid);
    };
    auto planarUV = [r](const glm::vec3& p) { return glm::vec2(p.x / (2 * r) + 0.5f, p.z / (2 * r) + 0.5f); };

    if (bevel > 0.0f) {
        for (int i = 0; i < 6; ++i) {
            const glm::vec3 in0 = HexCorner(i, innerRadius, o.orientation) + glm::vec3(0, top, 0);
            const glm::vec3 in1 = HexCorner(i + 1, innerRadius, o.orientation) + glm::vec3(0, top, 0);
            const glm::vec3 out0 = HexCorner(i, r, o.orientation) + glm::vec3(0, sideTop, 0);
            const glm::vec3 out1 = HexCorner(i + 1, r, o.orientation) + glm::vec3(0, sideTop, 0);
            // Two perpendicular unit vectors add up to a direction halfway between them, which is
            // the normal of a 45 degree slope.
            const glm::vec3 n = glm::normalize(edgeNormal(i) + glm::vec3(0, 1, 0));
            const glm::vec3 quad[4] = {in0, out0, out1, in1};
            const glm::vec2 uv[4] = {planarUV(in0), planarUV(out0), planarUV(out1), planarUV(in1)};
            b.Quad(0, quad, uv, n, o.topColor);
        }
    }

    for (int i = 0; i < 6; ++i) {
        const glm::vec3 c0 = HexCorner(i, r, o.orientation), c1 = HexCorner(i + 1, r, o.orientation);
        const glm::vec3 quad[4] = {c0 + glm::vec3(0, bottom, 0), c1 + glm::vec3(0, bottom, 0),
                                   c1 + glm::vec3(0, sideTop, 0), c0 + glm::vec3(0, sideTop, 0)};
        // The six sides share one texture strip, a sixth of u each; v is 0 at the bottom and 1
        // where the bevel, if there is one, begins.
        const float u0 = static_cast<float>(i) / 6.0f, u1 = static_cast<float>(i + 1) / 6.0f;
        const glm::vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        b.Quad(1, quad, uv, edgeNormal(i), o.sideColor);
    }
    if (o.bottom) HexCap(b, 1, r, bottom, r, o.orientation, {0, -1, 0}, o.sideColor);
    return b.Finish("HexagonalPrism");
}

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
    Builder b(1);
    // A negative size would put each face on the opposite side from its normal, hence the absolute
    // value.
    const glm::vec3 e = glm::abs(size) * 0.5f;
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // The products pick the half extent of each axis. For size (2, 4, 6), e is (1, 2, 3), and
        // the +x face gets c = (1, 0, 0), du = (0, 0, 3) and dv = (0, 2, 0).
        const glm::vec3 c = n * e;
        const glm::vec3 du = u * e, dv = v * e;
        const glm::vec3 quad[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        b.Quad(0, quad, uv, n, glm::vec4(1.0f));
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    Builder b(1);
    const float w = width * 0.5f, h = height * 0.5f;
    const glm::vec3 quad[4] = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // For a positive size the corners as listed run round the +z side, so the Builder swaps them
    // to face -z.
    b.Quad(0, quad, uv, {0, 0, -1}, glm::vec4(1.0f));
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX, int segmentsZ) {
    Builder b(1);
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    const int cols = segmentsX + 1;
    for (int z = 0; z <= segmentsZ; ++z) {
        for (int x = 0; x <= segmentsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(segmentsX);
            const float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}, glm::vec4(1.0f));
        }
    }
    for (int z = 0; z < segmentsZ; ++z) {
        for (int x = 0; x < segmentsX; ++x) {
            // Vertices were added row by row in x, so the next z row lies `cols` further on. With
            // 10 segments in x, cols is 11 and the cell x = 2, z = 1 uses 13, 14, 24 and 25.
            const auto i0 = static_cast<std::uint32_t>(z * cols + x);
            const auto i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(cols), i3 = i2 + 1;
            b.Triangle(0, i0, i2, i3, {0, 1, 0});
            b.Triangle(0, i0, i3, i1, {0, 1, 0});
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float phi = k_pi * static_cast<float>(k) / static_cast<float>(rings);  // 0 at the bottom pole
        const float s = (k == 0 || k == rings) ? 0.0f : std::sin(phi);
        profile.push_back({radius * s, -radius * std::cos(phi), {s, -std::cos(phi)}});
    }
    return Lathe(profile, segments, "Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float phi = 0.5f * k_pi * static_cast<float>(k) / static_cast<float>(rings);
        const float s = k == 0 ? 0.0f : std::sin(phi);
        profile.push_back({radius * s, -half - radius * std::cos(phi), {s, -std::cos(phi)}});
    }
    // k = 0 repeats the equator at the upper hemisphere's centre, and the band between the two
    // equators is the cylinder. With half = 0 they would coincide and give triangles without area,
    // so the first is skipped. The default sizes give half = 0.5 and 18 rows from y = -1 to y = 1.
    for (int k = half > 0.0f ? 0 : 1; k <= rings; ++k) {
        const float phi = 0.5f * k_pi + 0.5f * k_pi * static_cast<float>(k) / static_cast<float>(rings);
        const float s = k == rings ? 0.0f : std::sin(phi);
        profile.push_back({radius * s, half - radius * std::cos(phi), {s, -std::cos(phi)}});
    }
    return Lathe(profile, segments, "Capsule");
}

std::shared_ptr<Mesh> RadialDisc(std::string name, int segments, const glm::vec4& centreColor,
                                 std::span<const DiscRing> rings) {
    segments = std::max(3, segments);
    const auto n = static_cast<std::uint32_t>(segments);
    std::vector<glm::vec3> vertices{{0, 0, 0}};
    std::vector<glm::vec4> colors{centreColor};
    vertices.reserve(1 + rings.size() * n);
    colors.reserve(vertices.capacity());
    for (const DiscRing& ring : rings) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const float a = 2 * k_pi * static_cast<float>(i) / static_cast<float>(n);
            vertices.emplace_back(std::cos(a) * ring.radius, 0.0f, std::sin(a) * ring.radius);
            colors.push_back(ring.color);
        }
    }
    // Vertex k of ring r is 1 + r * n + k. Angles grow from +x towards +z, so (centre, next,
    // this) faces +y (see mesh.h).
    const auto at = [n](std::size_t ring, std::uint32_t k) {
        // The modulo closes the ring: with n = 24, at(1, 24) is 25, the same vertex as at(1, 0).
        return static_cast<std::uint32_t>(1 + ring * n + k % n);
    };
    std::vector<std::uint32_t> indices;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (std::uint32_t k = 0; k < n; ++k) {
            if (r == 0) {
                indices.insert(indices.end(), {0u, at(0, k + 1), at(0, k)});
            } else if (rings[r].radius > rings[r - 1].radius) {
                // Both triangles start at the inner vertex k and take the next angle before the
                // current one, which makes them face +y without the Builder's check.
                indices.insert(indices.end(), {at(r - 1, k), at(r - 1, k + 1), at(r, k + 1), at(r - 1, k), at(r, k + 1), at(r, k)});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // Vertices come first, as in Finish. The one submesh a new Mesh starts with takes all the
    // triangles.
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetNormals(std::vector<glm::vec3>(vertices.size(), glm::vec3(0, 1, 0)));
    mesh->SetTriangles(indices);
    return mesh;
}

}  // namespace MeshBuilders
}  // namespace hex
