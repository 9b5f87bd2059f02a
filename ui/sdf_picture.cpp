/*
 * Computes signed distances to basic shapes and turns painted colours into textures. A shade
 * function combines the distances at one point into a premultiplied colour, Paint runs it over the
 * texels in as many bands as BandsFor allows and stores each through Straight, and MakeTexture
 * wraps the result. The distance functions keep no state, so bands can call them at the same time.
 */
#include "ui/sdf_picture.h"

#include <algorithm>
#include <thread>

#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/texture.h"

namespace SdfPicture {

float Circle(const glm::vec2& p, const glm::vec2& centre, float radius) { return glm::length(p - centre) - radius; }

float Box(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half) {
    // By symmetry one corner stands for all four. Outside, the positive parts of q give the
    // distance: half (2, 1) and an offset of (5, 5) give q = (3, 4), so 5. Inside, the first term
    // is 0 and the larger negative part counts: the centre gives -1.
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

float RoundedBox(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half, float radius) {
    // The box shrinks by the radius, then grows back by it, which rounds the corners without
    // moving the sides. With half (10, 10) and radius 4, the offset (10, 0) gives 4 - 4 = 0, while
    // the corner (10, 10) gives about 5.66 - 4 = 1.66, outside.
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float radius) {
    const glm::vec2 ab = b - a, ap = p - a;
    // The nearest point's place along the segment, 0 at a and 1 at b; the clamp makes the ends
    // round.
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t) - radius;
}

float Polygon(std::span<const glm::vec2> v, const glm::vec2& p) {
    // The nearest edge for the size, an even-odd crossing count along +x for the sign.
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is covered too.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2& a = v[j];
        const glm::vec2& b = v[i];
        const glm::vec2 ab = b - a, ap = p - a;
        const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const glm::vec2 d = ap - ab * t;
        best = std::min(best, glm::dot(d, d));
        // The strict comparison on both ends counts a vertex level with p once for the two edges
        // meeting there, and skips horizontal edges, so the division below never meets a zero
        // height.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside ? -std::sqrt(best) : std::sqrt(best);
}

float Arc(const glm::vec2& p, const glm::vec2& centre, float radius, float halfWidth, const glm::vec2& direction,
          float halfAngle) {
    const glm::vec2 q = p - centre;
    // The signed angle from `direction` to q, within -pi..pi, so the comparison needs no wrapping
    // wherever the arc points.
    const float angle = std::atan2(direction.x * q.y - direction.y * q.x, glm::dot(direction, q));
    if (std::abs(angle) <= halfAngle) return std::abs(glm::length(q) - radius) - halfWidth;
    // Beyond the cut: the distance from the nearer rounded end.
    const float end = angle > 0.0f ? halfAngle : -halfAngle;
    const float base = std::atan2(direction.y, direction.x) + end;
    const glm::vec2 tip = centre + radius * glm::vec2(std::cos(base), std::sin(base));
    return glm::length(p - tip) - halfWidth;
}

glm::vec2 Turned(const glm::vec2& p, const glm::vec2& centre, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    const glm::vec2 q = p - centre;
    // A quarter turn (c = 0, s = 1) sends the point above the centre, offset (0, 1), to (1, 0):
    // the shape's right side shows at the top.
    return centre + glm::vec2(c * q.x + s * q.y, -s * q.x + c * q.y);
}

int BandsFor(int width, int height) {
    constexpr long long k_BandTexels = 64 * 1024;
    const long long texels = static_cast<long long>(width) * height;
    // 256 x 256 is exactly the limit and already gets threads; 255 x 256 stays on one.
    if (texels < k_BandTexels) return 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(threads, 8);
}

hex::Color32 Straight(const glm::vec4& premultiplied, const glm::vec3& bleed) {
    const float a = premultiplied.a;
    // Undoes the premultiplying: red 0.25 at alpha 0.5 is stored as 0.5. At alpha 0 there is
    // nothing to divide by.
    const glm::vec3 rgb = a > 0.0f ? glm::vec3(premultiplied) / a : bleed;
    return hex::ToColor32(glm::vec4(rgb, a));
}

std::shared_ptr<hex::Texture2D> MakeTexture(int width, int height, std::span<const hex::Color32> pixels, std::string name) {
    auto texture = std::make_shared<hex::Texture2D>(width, height, std::move(name));
    texture->SetPixels32(pixels);
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->SetFilterMode(hex::FilterMode::Trilinear);
    texture->Apply();
    return texture;
}

}  // namespace SdfPicture
