#include "game/stickman_meshes.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh_builders.h"

namespace StickmanMeshes {
namespace {

using namespace StickmanBody;

// A point of a lathe profile: distance from the axis and height.
struct RY {
    float r;
    float y;
};

// Gathers surfaces of revolution and boxes into one mesh. Vertices on a ring are shared
// around it (no seam), so RecalculateNormals shades each surface smoothly; each triangle is
// turned to face away from its surface's inside.
class Geometry {
public:
    // Revolves `profile` (bottom to top along the outside; `closed` joins the last point back
    // to the first, for rings with an inside) about the local y axis of `at`.
    Geometry& Lathe(const std::vector<RY>& profile, int segments, const glm::mat4& at = glm::mat4(1.0f),
                    bool closed = false, const glm::vec4& color = glm::vec4(1.0f)) {
        const int points = static_cast<int>(profile.size());
        std::vector<std::vector<std::uint32_t>> rings(static_cast<std::size_t>(points));
        for (int k = 0; k < points; ++k) {
            const RY p = profile[static_cast<std::size_t>(k)];
            const int count = p.r <= 0.0f ? 1 : segments;
            for (int j = 0; j < count; ++j) {
                const float a = 2.0f * hex::Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                rings[static_cast<std::size_t>(k)].push_back(
                    Vertex(at, {p.r * std::cos(a), p.y, p.r * std::sin(a)}, color));
            }
        }
        const int bands = closed ? points : points - 1;
        for (int k = 0; k < bands; ++k) {
            const int next = (k + 1) % points;
            const RY p0 = profile[static_cast<std::size_t>(k)], p1 = profile[static_cast<std::size_t>(next)];
            const auto& a = rings[static_cast<std::size_t>(k)];
            const auto& b = rings[static_cast<std::size_t>(next)];
            for (int j = 0; j < segments; ++j) {
                const int j1 = (j + 1) % segments;
                const float angle = 2.0f * hex::Mathf::PI * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
                // Outward in the profile plane is the tangent turned clockwise.
                const float dr = p1.r - p0.r, dy = p1.y - p0.y;
                const glm::vec3 outward = glm::mat3(at) * glm::vec3(dy * std::cos(angle), -dr, dy * std::sin(angle));
                const std::uint32_t a0 = a[a.size() == 1 ? 0 : static_cast<std::size_t>(j)];
                const std::uint32_t a1 = a[a.size() == 1 ? 0 : static_cast<std::size_t>(j1)];
                const std::uint32_t b0 = b[b.size() == 1 ? 0 : static_cast<std::size_t>(j)];
                const std::uint32_t b1 = b[b.size() == 1 ? 0 : static_cast<std::size_t>(j1)];
                if (a.size() > 1) Triangle(a0, a1, b0, outward);
                if (b.size() > 1) Triangle(a1, b1, b0, outward);
            }
        }
        return *this;
    }

    Geometry& Box(const glm::vec3& size, const glm::mat4& at, const glm::vec4& color = glm::vec4(1.0f)) {
        const auto box = hex::MeshBuilders::Box(size);
        const auto base = static_cast<std::uint32_t>(m_positions.size());
        for (const glm::vec3& v : box->vertices()) Vertex(at, v, color);
        const auto indices = box->triangles();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // Boxes keep their own winding (already outward); the transform is a rotation,
            // translation and positive scale, which keep it.
            m_indices.insert(m_indices.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        }
        return *this;
    }

    std::shared_ptr<hex::Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<hex::Mesh>(name);
        mesh->SetVertices(m_positions);
        mesh->SetColors(m_colors);
        mesh->SetTriangles(m_indices);
        mesh->RecalculateNormals();
        return mesh;
    }

private:
    std::uint32_t Vertex(const glm::mat4& at, const glm::vec3& p, const glm::vec4& color) {
        m_positions.push_back(glm::vec3(at * glm::vec4(p, 1.0f)));
        m_colors.push_back(color);
        return static_cast<std::uint32_t>(m_positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3 n = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m_indices.insert(m_indices.end(), {a, b, c});
    }

    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec4> m_colors;
    std::vector<std::uint32_t> m_indices;
};

glm::mat4 At(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
             const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(hex::Quat::Euler(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

// A sphere-like profile of `rings` bands (pole to pole).
std::vector<RY> SphereProfile(float radius, int rings, float fromDegrees = 0.0f, float toDegrees = 180.0f) {
    std::vector<RY> profile;
    for (int k = 0; k <= rings; ++k) {
        const float phi = hex::Mathf::Deg2Rad *
                          (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(k) / static_cast<float>(rings));
        profile.push_back({radius * std::sin(phi), -radius * std::cos(phi)});
    }
    if (fromDegrees <= 0.0f) profile.front().r = 0.0f;
    if (toDegrees >= 180.0f) profile.back().r = 0.0f;
    return profile;
}

// A limb hanging from its joint: rounded at the joint, a little thinner at the far end.
std::shared_ptr<hex::Mesh> Limb(float length, float radius, const char* name) {
    return Geometry()
        .Lathe({{0.0f, -length}, {0.8f * radius, -length + 0.6f * radius}, {radius, -0.35f * radius}, {0.0f, 0.55f * radius}}, 6)
        .Finish(name);
}

}  // namespace

std::shared_ptr<hex::Mesh> Head() { return Geometry().Lathe(SphereProfile(k_headRadius, 5), 10).Finish("StickmanHead"); }

std::shared_ptr<hex::Mesh> Torso() {
    const float r = k_torsoRadius;
    return Geometry()
        .Lathe({{0.0f, -0.05f}, {0.75f * r, -0.01f}, {0.95f * r, 0.16f}, {r, 0.36f}, {0.62f * r, k_torsoHeight - 0.03f},
                {0.0f, k_torsoHeight}},
               8)
        .Finish("StickmanTorso");
}

std::shared_ptr<hex::Mesh> Arm() { return Limb(k_armLength, 0.88f * k_limbRadius, "StickmanArm"); }
std::shared_ptr<hex::Mesh> Leg() { return Limb(k_legLength, k_limbRadius, "StickmanLeg"); }

std::shared_ptr<hex::Mesh> ContactRing() {
    // A dark shadow under the feet with a hard edge, then a white ring out to the rim, so the
    // material's colour shows there.
    const float inner = 0.72f * k_shadowRadius;
    const hex::DiscRing rings[] = {
        {inner, {0, 0, 0, 0.3f}}, {inner, {1, 1, 1, 0.9f}}, {k_shadowRadius, {1, 1, 1, 0.9f}}};
    return hex::MeshBuilders::RadialDisc("StickmanContactRing", 12, {0, 0, 0, 0.42f}, rings);
}

std::shared_ptr<hex::Mesh> Accessory(eSkinAccessory accessory) {
    const float R = k_headRadius;
    Geometry g;
    switch (accessory) {
    case eSkinAccessory::None: return nullptr;
    case eSkinAccessory::Cap:
        // A dome over the top of the head and a peak in front.
        g.Lathe(SphereProfile(1.08f * R, 3, 80.0f, 180.0f), 10, At({0, 0.06f * R, 0}));
        g.Box({1.1f * R, 0.08f * R, 0.75f * R}, At({0, 0.2f * R, 0.85f * R}, {-8, 0, 0}));
        return g.Finish("AccessoryCap");
    case eSkinAccessory::Crown: {
        g.Lathe({{0.62f * R, 0}, {0.7f * R, 0.38f * R}, {0.58f * R, 0.38f * R}, {0.5f * R, 0.02f * R}}, 8,
                At({0, 0.78f * R, 0}), true);
        for (int i = 0; i < 5; ++i) {
            const float a = 2.0f * hex::Mathf::PI * static_cast<float>(i) / 5.0f;
            g.Lathe({{0.16f * R, 0}, {0.0f, 0.32f * R}}, 4,
                    At({0.64f * R * std::cos(a), 1.14f * R, 0.64f * R * std::sin(a)}));
        }
        return g.Finish("AccessoryCrown");
    }
    case eSkinAccessory::Horns:
        for (const float side : {-1.0f, 1.0f}) {
            g.Lathe({{0.24f * R, 0}, {0.14f * R, 0.4f * R}, {0.0f, 0.75f * R}}, 6,
                    At({side * 0.58f * R, 0.62f * R, 0}, {0, 0, -side * 38.0f}));
        }
        return g.Finish("AccessoryHorns");
    case eSkinAccessory::Halo:
        g.Lathe({{0.72f * R, 0}, {0.88f * R, -0.05f * R}, {0.8f * R, 0.08f * R}}, 10,
                At({0, 1.45f * R, 0}), true);
        return g.Finish("AccessoryHalo");
    case eSkinAccessory::Antenna:
        g.Lathe({{0.07f * R, 0}, {0.07f * R, 0.75f * R}, {0.0f, 0.8f * R}}, 4, At({0, 0.9f * R, 0}));
        g.Lathe(SphereProfile(0.22f * R, 3), 6, At({0, 1.75f * R, 0}));
        return g.Finish("AccessoryAntenna");
    case eSkinAccessory::TopHat:
        g.Lathe({{0.0f, 0}, {1.3f * R, 0}, {1.3f * R, 0.08f * R}, {0.75f * R, 0.08f * R}, {0.75f * R, 1.05f * R},
                 {0.0f, 1.05f * R}},
                8, At({0, 0.68f * R, 0}));
        return g.Finish("AccessoryTopHat");
    case eSkinAccessory::Headband:
        g.Lathe({{1.0f * R, 0}, {1.06f * R, 0.05f * R}, {1.04f * R, 0.26f * R}, {0.97f * R, 0.3f * R}}, 10,
                At({0, 0.18f * R, 0}), true);
        return g.Finish("AccessoryHeadband");
    case eSkinAccessory::Bow:
        // Two loops either side of a knot, on top of the head, tipped forward.
        g.Lathe(SphereProfile(0.16f * R, 2), 5, At({0, 1.02f * R, 0.1f * R}));
        for (const float side : {-1.0f, 1.0f}) {
            g.Lathe({{0.0f, 0}, {0.32f * R, 0.5f * R}, {0.0f, 0.62f * R}}, 5,
                    At({side * 0.1f * R, 1.02f * R, 0.1f * R}, {0, 0, -side * 90.0f}, {1.0f, 1.0f, 0.55f}));
        }
        return g.Finish("AccessoryBow");
    }
    return nullptr;
}

std::shared_ptr<hex::Mesh> Pattern(eSkinPattern pattern) {
    const float r = k_torsoRadius;
    Geometry g;
    // A band hugging the torso at height y (torso axes), `depth` proud of it.
    const auto band = [&](float y, float radius, float height) {
        g.Lathe({{radius, y - 0.5f * height}, {radius, y + 0.5f * height}}, 8);
    };
    switch (pattern) {
    case eSkinPattern::Plain: return nullptr;
    case eSkinPattern::Stripes:
        band(0.19f, 1.0f * r + 0.012f, 0.055f);
        band(0.31f, 1.0f * r + 0.012f, 0.055f);
        return g.Finish("PatternStripes");
    case eSkinPattern::Belt:
        band(0.05f, 0.82f * r + 0.012f, 0.06f);
        g.Box({0.06f, 0.05f, 0.02f}, At({0, 0.05f, 0.82f * r + 0.02f}));
        return g.Finish("PatternBelt");
    case eSkinPattern::Scarf:
        g.Lathe({{0.62f * r, 0}, {0.86f * r, -0.02f}, {0.98f * r, 0.03f}, {0.72f * r, 0.07f}}, 6,
                At({0, k_torsoHeight - 0.09f, 0}), true);
        g.Box({0.07f, 0.16f, 0.025f}, At({0.05f, k_torsoHeight - 0.19f, 0.86f * r}, {0, 0, 8}));
        return g.Finish("PatternScarf");
    }
    return nullptr;
}

}  // namespace StickmanMeshes
