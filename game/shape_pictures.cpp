#include "game/shape_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/texture.h"

namespace {

constexpr float k_pi = 3.14159265f;
// The outline band, inside the silhouette's edge [half sizes]: about 2 px on a 26 px picture.
constexpr float k_outline = 0.14f;

constexpr hex::AssetEnumName<eShapeKind> k_names[] = {
    {"Circle", eShapeKind::Circle},       {"Triangle", eShapeKind::Triangle},
    {"Square", eShapeKind::Square},       {"Diamond", eShapeKind::Diamond},
    {"Star", eShapeKind::Star},           {"Heart", eShapeKind::Heart},
    {"Cross", eShapeKind::Cross},         {"Crescent", eShapeKind::Crescent},
    {"HexagonRing", eShapeKind::HexagonRing}, {"Arrow", eShapeKind::Arrow},
    {"Lightning", eShapeKind::Lightning}, {"Drop", eShapeKind::Drop},
};

constexpr std::array k_all = {eShapeKind::Circle,  eShapeKind::Triangle,    eShapeKind::Square, eShapeKind::Diamond,
                              eShapeKind::Star,    eShapeKind::Heart,       eShapeKind::Cross,  eShapeKind::Crescent,
                              eShapeKind::HexagonRing, eShapeKind::Arrow, eShapeKind::Lightning, eShapeKind::Drop};

float SegmentDistanceSquared(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a, ap = p - a;
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    const glm::vec2 d = ap - ab * t;
    return glm::dot(d, d);
}

// Exact signed distance from a simple polygon (either winding, convex or not): the nearest
// edge for the size, an even-odd crossing count along +x for the sign.
float PolygonDistance(std::span<const glm::vec2> v, const glm::vec2& p) {
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2& a = v[j];
        const glm::vec2& b = v[i];
        best = std::min(best, SegmentDistanceSquared(p, a, b));
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside ? -std::sqrt(best) : std::sqrt(best);
}

float CircleDistance(const glm::vec2& p, const glm::vec2& centre, float radius) { return glm::length(p - centre) - radius; }

float BoxDistance(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half) {
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

// Points along the arc of a circle from angle `from` to angle `to` (radians, either way),
// both ends included: a curved stretch of an outline.
void AppendArc(std::vector<glm::vec2>& out, const glm::vec2& centre, float radius, float from, float to) {
    constexpr int k_steps = 40;
    for (int i = 0; i <= k_steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / k_steps;
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

// The angle (from the centre) of the point where a line from `apex` touches the circle:
// side +1 turns clockwise from the direction of the apex, -1 counter-clockwise.
float TangentAngle(const glm::vec2& apex, const glm::vec2& centre, float radius, float side) {
    const glm::vec2 toApex = apex - centre;
    return std::atan2(toApex.y, toApex.x) - side * std::acos(radius / glm::length(toApex));
}

std::vector<glm::vec2> RegularPolygon(int corners, float radius, float firstAngle) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < corners; ++i) {
        const float a = firstAngle + 2.0f * k_pi * static_cast<float>(i) / static_cast<float>(corners);
        v.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return v;
}

std::vector<glm::vec2> StarPolygon() {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 0.95f : 0.42f;
        const float a = 0.5f * k_pi + k_pi * static_cast<float>(i) / 5.0f;
        v.emplace_back(radius * std::cos(a), radius * std::sin(a) - 0.04f);
    }
    return v;
}

// Two round lobes over a point, the point's sides tangent to the lobes. Curved shapes are
// one polygon each, so the outline band follows the outside only (a union of parts would
// draw their inner edges where the parts overlap).
std::vector<glm::vec2> HeartPolygon() {
    constexpr float r = 0.43f, cx = 0.38f, cy = 0.34f;
    const glm::vec2 tip{0.0f, -0.82f}, right{cx, cy}, left{-cx, cy};
    // Where the lobes meet on the middle line.
    const glm::vec2 notch{0.0f, cy + std::sqrt(r * r - cx * cx)};
    const float notchAngle = std::atan2(notch.y - cy, notch.x - cx);
    std::vector<glm::vec2> v;
    AppendArc(v, right, r, notchAngle, TangentAngle(tip, right, r, -1.0f));
    v.push_back(tip);
    AppendArc(v, left, r, TangentAngle(tip, left, r, 1.0f) + 2.0f * k_pi, k_pi - notchAngle);
    return v;
}

// A round bottom under a point, the point's sides tangent to the round.
std::vector<glm::vec2> DropPolygon() {
    constexpr float r = 0.6f;
    const glm::vec2 centre{0.0f, -0.3f}, apex{0.0f, 0.94f};
    std::vector<glm::vec2> v{apex};
    const float left = TangentAngle(apex, centre, r, -1.0f);
    const float right = TangentAngle(apex, centre, r, 1.0f);
    AppendArc(v, centre, r, left, right + 2.0f * k_pi);
    return v;
}

}  // namespace

std::span<const hex::AssetEnumName<eShapeKind>> AssetEnumNames(eShapeKind) { return k_names; }

std::string_view ToString(eShapeKind kind) {
    for (const auto& entry : k_names) {
        if (entry.value == kind) return entry.name;
    }
    return "?";
}

std::span<const eShapeKind> AllShapeKinds() { return k_all; }

float ShapeDistance(eShapeKind kind, const glm::vec2& p) {
    switch (kind) {
    case eShapeKind::Circle: return CircleDistance(p, {0.0f, 0.0f}, 0.76f);
    case eShapeKind::Triangle: {
        static const glm::vec2 v[] = {{0.0f, 0.88f}, {-0.92f, -0.7f}, {0.92f, -0.7f}};
        return PolygonDistance(v, p);
    }
    case eShapeKind::Square: return BoxDistance(p, {0.0f, 0.0f}, glm::vec2(0.66f)) - 0.08f;
    case eShapeKind::Diamond: {
        static const glm::vec2 v[] = {{0.0f, 0.95f}, {0.66f, 0.0f}, {0.0f, -0.95f}, {-0.66f, 0.0f}};
        return PolygonDistance(v, p);
    }
    case eShapeKind::Star: {
        static const std::vector<glm::vec2> v = StarPolygon();
        return PolygonDistance(v, p);
    }
    case eShapeKind::Heart: {
        static const std::vector<glm::vec2> v = HeartPolygon();
        return PolygonDistance(v, p);
    }
    case eShapeKind::Cross: {
        static const glm::vec2 v[] = {{0.21f, 0.76f},  {0.21f, 0.21f},  {0.76f, 0.21f},  {0.76f, -0.21f},
                                      {0.21f, -0.21f}, {0.21f, -0.76f}, {-0.21f, -0.76f}, {-0.21f, -0.21f},
                                      {-0.76f, -0.21f}, {-0.76f, 0.21f}, {-0.21f, 0.21f}, {-0.21f, 0.76f}};
        return PolygonDistance(v, p) - 0.05f;  // rounds the outer corners
    }
    case eShapeKind::Crescent:
        return std::max(CircleDistance(p, {0.0f, 0.0f}, 0.84f), -CircleDistance(p, {0.4f, 0.24f}, 0.68f));
    case eShapeKind::HexagonRing: {
        static const std::vector<glm::vec2> v = RegularPolygon(6, 0.64f, 0.5f * k_pi);
        return std::abs(PolygonDistance(v, p)) - 0.25f;
    }
    case eShapeKind::Arrow: {
        static const glm::vec2 v[] = {{0.0f, 0.94f},    {0.8f, 0.06f},    {0.27f, 0.06f}, {0.27f, -0.94f},
                                      {-0.27f, -0.94f}, {-0.27f, 0.06f}, {-0.8f, 0.06f}};
        return PolygonDistance(v, p);
    }
    case eShapeKind::Lightning: {
        static const glm::vec2 v[] = {{-0.1f, 0.96f}, {0.5f, 0.96f},    {0.16f, 0.2f}, {0.62f, 0.2f},
                                      {-0.26f, -0.96f}, {-0.04f, -0.1f}, {-0.5f, -0.1f}};
        return PolygonDistance(v, p);
    }
    case eShapeKind::Drop: {
        static const std::vector<glm::vec2> v = DropPolygon();
        return PolygonDistance(v, p);
    }
    }
    return 1.0f;
}

std::shared_ptr<hex::Texture2D> DrawShapePicture(eShapeKind kind, const ShapeStyle& style, int size) {
    size = std::max(size, 8);
    auto texture = std::make_shared<hex::Texture2D>(size, size, std::string(ToString(kind)));
    const float texel = 2.0f / static_cast<float>(size);  // one pixel in half sizes
    // Fully transparent pixels keep the outline's colour, so filtering at the silhouette's
    // edge blends towards the outline instead of towards black.
    std::vector<hex::Color32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * texel - 1.0f, (static_cast<float>(y) + 0.5f) * texel - 1.0f};
            const float d = ShapeDistance(kind, p);
            const float coverage = std::clamp(0.5f - d / texel, 0.0f, 1.0f);
            const float fill = std::clamp(0.5f - (d + k_outline) / texel, 0.0f, 1.0f);
            glm::vec4 c = glm::mix(style.Outline, style.Fill, fill);
            c.a *= coverage;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                hex::ToColor32(c);
        }
    }
    texture->SetPixels32(pixels);
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->SetFilterMode(hex::FilterMode::Trilinear);
    texture->Apply();
    return texture;
}
