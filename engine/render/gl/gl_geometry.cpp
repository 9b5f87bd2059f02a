/*
 * Turns sprites, lines and particles into world-space triangles, appended to vertex and index
 * vectors that the caller can share between calls. Each append function takes the vertex count it
 * finds as its base and offsets its indices by that, so the output of several renderers can be
 * drawn as one index range. Sprites depend only on their own transform, while lines and particles
 * also read the camera basis to turn towards the viewer. Nothing here calls GL or keeps state
 * between calls.
 */
#include "engine/render/gl/gl_geometry.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace hex::gl {
namespace {

// Splits the quad into the triangles 0-1-2 and 0-2-3, so its four vertices must lie in order round
// the outline. With base 8 the indices are 8, 9, 10, 8, 10, 11.
void AppendQuad(std::vector<std::uint32_t>& indices, std::uint32_t base) {
    const std::uint32_t quad[] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), std::begin(quad), std::end(quad));
}

// The w of 1 makes the matrix's translation count; directions are transformed with a w of 0
// instead.
glm::vec3 Point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// A unit vector across `tangent`, facing `towards`; `fallback` when they are parallel.
glm::vec3 Across(const glm::vec3& tangent, const glm::vec3& towards, const glm::vec3& fallback) {
    const glm::vec3 side = glm::cross(tangent, towards);
    // The cross product shrinks to zero as the two directions line up, and dividing by that length
    // would give infinities or NaN.
    const float length = glm::length(side);
    return length > 1e-6f ? side / length : fallback;
}

}  // namespace

void AppendSprite(const SpriteRenderer& renderer, std::vector<GeneratedVertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
    const auto& sprite = renderer.sprite();
    if (!sprite) return;
    const Bounds local = sprite->bounds();
    glm::vec2 lo(local.min()), hi(local.max());
    // Read as (u at lo.x, v at lo.y, u at hi.x, v at hi.y), which is why a flip swaps x with z or
    // y with w.
    glm::vec4 uv = sprite->uvRect();
    // Mirroring happens about the pivot, which is the local origin: each corner keeps its
    // texture coordinate and moves to the other side.
    if (renderer.flipX()) {
        // The old hi.x comes back from the exchange while hi.x takes -lo.x, so -1..3 becomes
        // -3..1. lo stays below hi, which keeps the winding unchanged.
        lo.x = -std::exchange(hi.x, -lo.x);
        std::swap(uv.x, uv.z);
    }
    if (renderer.flipY()) {
        lo.y = -std::exchange(hi.y, -lo.y);
        std::swap(uv.y, uv.w);
    }
    const glm::mat4& m = renderer.transform().localToWorldMatrix();
    const glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
    const glm::vec4 color = renderer.color();
    // Taken before the pushes, since the quad's indices count from its first vertex.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Counter-clockwise seen from -z (the side the sprite faces); drawn from both sides anyway.
    vertices.push_back({Point(m, {lo.x, lo.y, 0}), normal, {uv.x, uv.y}, color});
    vertices.push_back({Point(m, {lo.x, hi.y, 0}), normal, {uv.x, uv.w}, color});
    vertices.push_back({Point(m, {hi.x, hi.y, 0}), normal, {uv.z, uv.w}, color});
    vertices.push_back({Point(m, {hi.x, lo.y, 0}), normal, {uv.z, uv.y}, color});
    AppendQuad(indices, base);
}

void AppendLine(const LineRenderer& line, const CameraBasis& camera, std::vector<GeneratedVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
    const auto points = line.GetPositions();
    const std::size_t count = points.size();
    if (count < 2) return;
    const bool world = line.useWorldSpace();
    const glm::mat4& m = line.transform().localToWorldMatrix();
    // On a closed line, index `count` wraps to the first point. Local points are moved to world
    // space here, so lengths and widths below are in world units.
    const auto at = [&](std::size_t i) {
        const glm::vec3& p = points[line.loop() ? i % count : i];
        return world ? p : Point(m, p);
    };
    // A closed line visits its first point twice: 4 points give 5 stops, 10 vertices and 4 quads.
    const std::size_t n = line.loop() ? count + 1 : count;

    // The whole length is needed before the main loop, because width and colour are sampled by the
    // fraction travelled.
    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i) total += glm::length(at(i) - at(i - 1));
    const bool flat = line.alignment() == LineAlignment::TransformZ;
    const glm::vec3 facing = flat ? glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0))) : glm::vec3(0.0f);
    const bool tile = line.textureMode() == LineTextureMode::Tile;

    const auto base = static_cast<std::uint32_t>(vertices.size());
    float travelled = 0.0f;
    // Where the tangent points straight at the viewer there is no sideways direction, so the
    // previous point's side is reused; the camera's right serves until there is one.
    glm::vec3 lastSide = camera.right;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = at(i);
        if (i > 0) travelled += glm::length(p - at(i - 1));
        glm::vec3 tangent;
        if (line.loop() && (i == 0 || i == n - 1)) {
            tangent = at(1) - at(n - 2);  // a closed line turns smoothly at its seam
        } else {
            // Inner points use the chord between both neighbours, and the two ends of an open line
            // use their single segment.
            tangent = at(std::min(i + 1, n - 1)) - at(i == 0 ? 0 : i - 1);
        }
        const glm::vec3 normal = flat ? -facing : Vec3::Normalized(camera.position - p);
        const glm::vec3 side = Across(tangent, normal, lastSide);
        lastSide = side;
        // Coincident points give a total length of 0, and t then stays 0 rather than dividing by
        // it.
        const float t = total > 0.0f ? travelled / total : 0.0f;
        const float halfWidth = 0.5f * line.WidthAt(t);
        const glm::vec4 color = line.ColorAt(t);
        // Tiled lines count u in world units along the line; other modes run it from 0 to 1 over
        // the whole length.
        const float u = tile ? travelled : t;
        vertices.push_back({p - side * halfWidth, normal, {u, 0.0f}, color});
        vertices.push_back({p + side * halfWidth, normal, {u, 1.0f}, color});
        if (i > 0) {
            // Each point adds two vertices, so the segment ending at point i starts at base + 2 *
            // (i - 1). For base 0 and i = 1 the triangles are 0-1-3 and 0-3-2.
            const auto a = base + static_cast<std::uint32_t>(2 * (i - 1));
            const std::uint32_t quad[] = {a, a + 1, a + 3, a, a + 3, a + 2};
            indices.insert(indices.end(), std::begin(quad), std::end(quad));
        }
    }
}

void AppendParticles(const ParticleSystemRenderer& renderer, const CameraBasis& camera,
                     std::vector<GeneratedVertex>& vertices, std::vector<std::uint32_t>& indices) {
    const ParticleSystem* system = renderer.particleSystem();
    if (!system || system->particleCount() == 0) return;
    const bool local = system->main().simulationSpace == ParticleSystemSimulationSpace::Local;
    const glm::mat4& m = system->transform().localToWorldMatrix();
    const ParticleSystemRenderMode mode = renderer.renderMode();
    glm::vec3 right = camera.right, up = camera.up;
    if (mode == ParticleSystemRenderMode::HorizontalBillboard) {
        right = {1, 0, 0};
        up = {0, 0, 1};
    } else if (mode == ParticleSystemRenderMode::VerticalBillboard) {
        // Dropping y keeps these quads upright when the camera pitches or rolls.
        right = Vec3::Normalized(glm::vec3(camera.right.x, 0.0f, camera.right.z));
        up = {0, 1, 0};
    }
    const glm::vec3 normal = mode == ParticleSystemRenderMode::HorizontalBillboard ? glm::vec3(0, 1, 0) : -camera.forward;
    vertices.reserve(vertices.size() + 4 * static_cast<std::size_t>(system->particleCount()));
    for (const Particle& p : system->particles()) {
        const glm::vec3 position = local ? Point(m, p.position) : p.position;
        const glm::vec3 size = system->CurrentSize(p);
        const glm::vec4 color = system->CurrentColor(p);
        glm::vec3 r, u;
        if (mode == ParticleSystemRenderMode::Stretch) {
            // A velocity is a direction, so w is 0 and the system's position does not leak into
            // it.
            const glm::vec3 velocity = local ? glm::vec3(m * glm::vec4(p.velocity, 0.0f)) : p.velocity;
            const float speed = glm::length(velocity);
            // A particle that barely moves has no usable direction and is stretched along `up`.
            const glm::vec3 axis = speed > 1e-5f ? velocity / speed : up;
            // The half length grows with speed: size.y 0.2 at speed 10 gives 0.1 + 0.5 = 0.6.
            u = axis * (0.5f * size.y + 0.05f * speed);
            r = Across(axis, camera.position - position, right) * (0.5f * size.x);
        } else {
            const float angle = p.rotation * Mathf::Deg2Rad;
            const float c = std::cos(angle), s = std::sin(angle);
            // Both axes turn together within the quad's plane. At 90 degrees r lies along up and u
            // along minus right.
            r = (right * c + up * s) * (0.5f * size.x);
            u = (up * c - right * s) * (0.5f * size.y);
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({position - r - u, normal, {0, 0}, color});
        vertices.push_back({position - r + u, normal, {0, 1}, color});
        vertices.push_back({position + r + u, normal, {1, 1}, color});
        vertices.push_back({position + r - u, normal, {1, 0}, color});
        AppendQuad(indices, base);
    }
}

}  // namespace hex::gl
