#include "ui/ui_kit_art.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "ui/hand_picture.h"
#include "ui/sdf_picture.h"

namespace UIKit::Art {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using SdfPicture::Coverage;
using SdfPicture::Over;

constexpr float k_pi = hex::Mathf::PI;
constexpr vec3 k_white{1.0f};

// A shape with an outline band of `band` inside its edge: `ink` in the band, `fill` within.
vec4 Outlined(const vec4& below, float d, float band, float texel, const vec3& fill, const vec3& ink) {
    const float outer = Coverage(d, texel);
    if (outer <= 0.0f) return below;
    return Over(below, glm::mix(ink, fill, Coverage(d + band, texel)), outer);
}

vec3 Bytes(int r, int g, int b) { return vec3(hex::Colors::FromBytes(r, g, b)); }

// --- 9-slice shapes, in texels ------------------------------------------------------------------

// The rounded rectangle of the kit inside a box of `size` texels whose lower-left corner is
// `origin`, less the margin.
float KitRect(const vec2& p, const vec2& origin, const vec2& size) {
    const vec2 half = size * 0.5f - vec2(static_cast<float>(k_MarginTexels));
    return SdfPicture::RoundedBox(p, origin + size * 0.5f, half, static_cast<float>(k_CornerTexels));
}

Pixels RoundedRectPixels(bool frame) {
    const int side = 2 * k_CornerBorder + k_MiddleTexels;
    const vec2 size(static_cast<float>(side));
    Pixels out{side, side, {}};
    out.texels = SdfPicture::Paint(side, side, vec2(0.0f), size, k_white, [&](const vec2& p, float texel) {
        float d = KitRect(p, vec2(0.0f), size);
        if (frame) {
            const float half = static_cast<float>(k_FrameTexels) * 0.5f;
            d = std::abs(d + half) - half;
        }
        return Over(vec4(0.0f), k_white, Coverage(d, texel));
    });
    return out;
}

Pixels RoundPixels(bool ring) {
    const int side = k_RoundTexels;
    const vec2 centre(static_cast<float>(side) * 0.5f);
    const float radius = centre.x - static_cast<float>(k_MarginTexels);
    Pixels out{side, side, {}};
    out.texels = SdfPicture::Paint(side, side, vec2(0.0f), vec2(static_cast<float>(side)), k_white,
                                   [&](const vec2& p, float texel) {
                                       float d = SdfPicture::Circle(p, centre, radius);
                                       if (ring) {
                                           const float half = radius * 0.085f;
                                           d = std::abs(d + half) - half;
                                       }
                                       return Over(vec4(0.0f), k_white, Coverage(d, texel));
                                   });
    return out;
}

// The hollow of a lip or a shadow is the body's shape raised by a little over a texel, so the
// dark part reaches under the body's anti-aliased lower edge and no light seam shows there.
constexpr float k_hollowRaise = 1.5f;

Pixels PanelShadowPixels() {
    constexpr int reach = k_ShadowReachTexels, drop = k_ShadowDropTexels;
    constexpr int body = 2 * k_CornerBorder + k_MiddleTexels;
    const int width = 2 * reach + body;
    const int height = 2 * reach + body + drop;
    // The panel's rect in the picture: `reach` in from the sides, `reach + drop` up from the
    // bottom, `reach - drop` down from the top; its height has `drop` more middle, so the
    // middle rows are straight for both the panel and its shadow.
    const vec2 origin(static_cast<float>(reach), static_cast<float>(reach + drop));
    const vec2 size(static_cast<float>(body), static_cast<float>(body + drop));
    Pixels out{width, height, {}};
    out.texels = SdfPicture::Paint(width, height, vec2(0.0f), vec2(static_cast<float>(width), static_cast<float>(height)),
                                   k_white, [&](const vec2& p, float texel) {
                                       constexpr float soft = 6.0f;  // the shadow darkens from just inside its shape
                                       const float d = KitRect(p + vec2(0.0f, static_cast<float>(drop)), origin, size);
                                       const float t = std::clamp((d + soft) / (static_cast<float>(reach) + soft), 0.0f, 1.0f);
                                       const float hollow = Coverage(KitRect(p - vec2(0.0f, k_hollowRaise), origin, size), texel);
                                       return Over(vec4(0.0f), k_white, (1.0f - t) * (1.0f - t) * (1.0f - hollow));
                                   });
    return out;
}

Pixels ButtonLipPixels() {
    constexpr int lip = k_LipTexels;
    constexpr int width = 2 * k_CornerBorder + k_MiddleTexels;
    constexpr int height = 2 * lip + 2 * k_CornerBorder + k_MiddleTexels;
    // The button's rect fills the picture above the lip.
    const vec2 origin(0.0f, static_cast<float>(lip));
    const vec2 size(static_cast<float>(width), static_cast<float>(height - lip));
    Pixels out{width, height, {}};
    out.texels = SdfPicture::Paint(width, height, vec2(0.0f), vec2(static_cast<float>(width), static_cast<float>(height)),
                                   k_white, [&](const vec2& p, float texel) {
                                       const float under = Coverage(KitRect(p + vec2(0.0f, static_cast<float>(lip)), origin, size), texel);
                                       const float hollow = Coverage(KitRect(p - vec2(0.0f, k_hollowRaise), origin, size), texel);
                                       return Over(vec4(0.0f), k_white, under * (1.0f - hollow));
                                   });
    return out;
}

Pixels RoundLipPixels() {
    constexpr int side = k_RoundTexels, lip = k_RoundLipTexels;
    const float radius = static_cast<float>(side) * 0.5f - static_cast<float>(k_MarginTexels);
    const vec2 top(static_cast<float>(side) * 0.5f, static_cast<float>(side) * 0.5f + static_cast<float>(lip));
    const vec2 below(static_cast<float>(side) * 0.5f);
    Pixels out{side, side + lip, {}};
    out.texels = SdfPicture::Paint(side, side + lip, vec2(0.0f), vec2(static_cast<float>(side), static_cast<float>(side + lip)),
                                   k_white, [&](const vec2& p, float texel) {
                                       const float under = Coverage(SdfPicture::Circle(p, below, radius), texel);
                                       const float hollow =
                                           Coverage(SdfPicture::Circle(p, top + vec2(0.0f, k_hollowRaise), radius), texel);
                                       return Over(vec4(0.0f), k_white, under * (1.0f - hollow));
                                   });
    return out;
}

// --- Icons, in [-1, 1] with +y up --------------------------------------------------------------

float Ellipse(const vec2& q, const vec2& radii) {
    // Not exact away from the edge, but exact enough within a texel of it for coverage.
    return (glm::length(q / radii) - 1.0f) * std::min(radii.x, radii.y);
}

std::vector<vec2> StarPolygon(float outer, float inner, const vec2& centre) {
    std::vector<vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = 0.5f * k_pi + k_pi * static_cast<float>(i) / 5.0f;
        v.push_back(centre + r * vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

float ArrowRight(const vec2& p) {
    static const vec2 v[] = {{-0.66f, 0.17f}, {0.06f, 0.17f}, {0.06f, 0.52f}, {0.70f, 0.0f},
                             {0.06f, -0.52f}, {0.06f, -0.17f}, {-0.66f, -0.17f}};
    return SdfPicture::Polygon(v, p) - 0.07f;
}

float Gear(const vec2& p) {
    constexpr int teeth = 8;
    const float sector = 2.0f * k_pi / teeth;
    const float a = std::atan2(p.y, p.x);
    const float local = a - std::round(a / sector) * sector;
    const vec2 q = glm::length(p) * vec2(std::cos(local), std::sin(local));
    const float tooth = SdfPicture::RoundedBox(q, {0.70f, 0.0f}, {0.2f, 0.16f}, 0.07f);
    const float body = SdfPicture::Circle(p, vec2(0.0f), 0.64f);
    return std::max(std::min(body, tooth), -SdfPicture::Circle(p, vec2(0.0f), 0.25f));
}

float Vibration(const vec2& p) {
    const float phone = SdfPicture::RoundedBox(p, vec2(0.0f), {0.32f, 0.6f}, 0.12f);
    const float screen = SdfPicture::RoundedBox(p, {0.0f, 0.04f}, {0.2f, 0.42f}, 0.04f);
    const float button = SdfPicture::Circle(p, {0.0f, -0.5f}, 0.05f);
    float d = std::max(phone, -std::min(screen, button));
    for (const float side : {-1.0f, 1.0f}) {
        const vec2 dir(side, 0.0f);
        d = std::min(d, SdfPicture::Arc(p, vec2(0.0f), 0.52f, 0.06f, dir, 0.42f));
        d = std::min(d, SdfPicture::Arc(p, vec2(0.0f), 0.76f, 0.06f, dir, 0.36f));
    }
    return d;
}

float Lock(const vec2& p) {
    const float body = SdfPicture::RoundedBox(p, {0.0f, -0.3f}, {0.6f, 0.46f}, 0.14f);
    // The shackle: the top half of a ring over two legs that go into the body.
    constexpr float cy = 0.22f, r = 0.34f, w = 0.11f;
    const float shackle = p.y >= cy ? std::abs(SdfPicture::Circle(p, {0.0f, cy}, r)) - w
                                    : std::max(std::abs(std::abs(p.x) - r) - w, p.y - cy);
    const float keyhole = std::min(SdfPicture::Circle(p, {0.0f, -0.22f}, 0.12f),
                                   SdfPicture::RoundedBox(p, {0.0f, -0.4f}, {0.055f, 0.17f}, 0.05f));
    return std::min(std::max(body, -keyhole), std::max(shackle, -(p.y + 0.1f)));
}

float Play(const vec2& p) {
    static const vec2 v[] = {{-0.34f, 0.6f}, {-0.34f, -0.6f}, {0.66f, 0.0f}};
    return SdfPicture::Polygon(v, p) - 0.1f;
}

float Close(const vec2& p) {
    return std::min(SdfPicture::Capsule(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.16f),
                    SdfPicture::Capsule(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.16f));
}

float Check(const vec2& p) {
    return std::min(SdfPicture::Capsule(p, {-0.58f, 0.04f}, {-0.2f, -0.36f}, 0.15f),
                    SdfPicture::Capsule(p, {-0.2f, -0.36f}, {0.6f, 0.46f}, 0.15f));
}

float Music(const vec2& p) {
    const float tilt = 22.0f * hex::Mathf::Deg2Rad;
    const vec2 radii{0.25f, 0.18f};
    const vec2 head1{-0.40f, -0.52f}, head2{0.46f, -0.34f};
    float d = Ellipse(SdfPicture::Turned(p, head1, tilt) - head1, radii);
    d = std::min(d, Ellipse(SdfPicture::Turned(p, head2, tilt) - head2, radii));
    d = std::min(d, SdfPicture::Box(p, {-0.21f, 0.02f}, {0.06f, 0.56f}));
    d = std::min(d, SdfPicture::Box(p, {0.65f, 0.2f}, {0.06f, 0.56f}));
    static const vec2 beam[] = {{-0.27f, 0.36f}, {0.71f, 0.54f}, {0.71f, 0.78f}, {-0.27f, 0.6f}};
    return std::min(d, SdfPicture::Polygon(beam, p));
}

float Sound(const vec2& p) {
    static const vec2 cone[] = {{-0.74f, 0.2f}, {-0.44f, 0.2f}, {-0.06f, 0.54f}, {-0.06f, -0.54f}, {-0.44f, -0.2f},
                                {-0.74f, -0.2f}};
    float d = SdfPicture::Polygon(cone, p) - 0.05f;
    const vec2 right(1.0f, 0.0f);
    d = std::min(d, SdfPicture::Arc(p, {-0.12f, 0.0f}, 0.36f, 0.075f, right, 0.78f));
    d = std::min(d, SdfPicture::Arc(p, {-0.12f, 0.0f}, 0.64f, 0.075f, right, 0.74f));
    return d;
}

float WhiteIcon(Picture icon, const vec2& p) {
    switch (icon) {
        case Picture::ArrowLeft: return ArrowRight({-p.x, p.y});
        case Picture::ArrowRight: return ArrowRight(p);
        case Picture::Gear: return Gear(p);
        case Picture::Vibration: return Vibration(p);
        case Picture::Lock: return Lock(p);
        case Picture::Play: return Play(p);
        case Picture::Close: return Close(p);
        case Picture::Check: return Check(p);
        case Picture::Music: return Music(p);
        case Picture::Sound: return Sound(p);
        default: return 1.0f;
    }
}

// A gold coin standing a little on its edge: a dark outline, the edge below, a raised rim, a
// face with an embossed star, and a shine on the rim.
vec4 CoinAt(const vec2& p, float texel) {
    const vec3 ink = Bytes(140, 76, 10), edge = Bytes(222, 132, 20), rim = Bytes(255, 190, 40);
    const vec3 faceTop = Bytes(255, 222, 92), faceBottom = Bytes(252, 190, 46), emboss = Bytes(236, 158, 26);
    const vec2 centre{0.0f, 0.05f};
    const float top = SdfPicture::Circle(p, centre, 0.82f);
    const float side = SdfPicture::Circle(p, centre - vec2(0.0f, 0.1f), 0.82f);
    constexpr float band = 0.07f;
    vec4 c = Outlined(vec4(0.0f), std::min(top, side), band, texel, edge, ink);
    c = Over(c, rim, Coverage(top + band, texel));
    const float face = SdfPicture::Circle(p, centre, 0.6f);
    c = Over(c, emboss, Coverage(face, texel));
    const float light = std::clamp(0.5f + (p.y - centre.y) * 0.8f, 0.0f, 1.0f);
    c = Over(c, glm::mix(faceBottom, faceTop, light), Coverage(face + 0.035f, texel));
    static const std::vector<vec2> star = StarPolygon(0.34f, 0.15f, centre + vec2(0.0f, -0.01f));
    const float emblem = SdfPicture::Polygon(star, p) - 0.03f;
    // Embossed: a light lower-right edge, the body a shade darker than the face.
    c = Over(c, Bytes(255, 236, 150), Coverage(SdfPicture::Polygon(star, p + vec2(-0.025f, 0.025f)) - 0.03f, texel));
    c = Over(c, emboss, Coverage(emblem, texel));
    const vec2 towardsLight = glm::normalize(vec2(-0.62f, 0.78f));
    c = Over(c, k_white, 0.85f * Coverage(SdfPicture::Arc(p, centre, 0.715f, 0.032f, towardsLight, 0.5f), texel));
    c = Over(c, k_white, 0.9f * Coverage(SdfPicture::Circle(p, centre + 0.715f * glm::normalize(vec2(-0.1f, 1.0f)), 0.038f), texel));
    return c;
}

// A plump gold star, bevelled: the two halves of each point, one lit and one in shade.
vec4 StarAt(const vec2& p, float texel) {
    const vec3 ink = Bytes(150, 72, 6), lit = Bytes(255, 226, 96), shade = Bytes(255, 176, 28);
    const vec2 centre{0.0f, -0.03f};
    static const std::vector<vec2> star = StarPolygon(0.84f, 0.43f, vec2(0.0f, -0.03f));
    const float d = SdfPicture::Polygon(star, p) - 0.08f;
    const float outer = Coverage(d, texel);
    if (outer <= 0.0f) return vec4(0.0f);
    constexpr float band = 0.075f;
    // Facets: the lines from the centre to the points and to the inner corners.
    const vec2 q = p - centre;
    const float sector = 0.4f * k_pi;  // 72 degrees
    float a = std::atan2(q.y, q.x) - 0.5f * k_pi;  // from the top point, counter-clockwise
    a -= std::floor(a / sector) * sector;          // 0..72 degrees within a point's pair of facets
    const float r = glm::length(q);
    // Signed distance from the facet edge at 36 degrees (the inner corner's line): > 0 in the
    // half after it, which is the right half of the next point (shade).
    const float fromMiddle = r * std::sin(a - 0.5f * sector);
    const float litAmount = Coverage(fromMiddle, texel);  // the half before the inner corner line
    const vec3 fill = glm::mix(shade, lit, litAmount);
    vec4 c = Over(vec4(0.0f), glm::mix(ink, fill, Coverage(d + band, texel)), outer);
    c = Over(c, k_white, 0.7f * Coverage(Ellipse(SdfPicture::Turned(p, {-0.2f, 0.3f}, 0.6f) - vec2(-0.2f, 0.3f), {0.12f, 0.06f}), texel));
    return c;
}

Pixels IconPixels(Picture icon) {
    Pixels out{k_IconTexels, k_IconTexels, {}};
    const vec2 lo(-1.0f), hi(1.0f);
    switch (icon) {
        case Picture::Coin:
            out.texels = SdfPicture::Paint(out.width, out.height, lo, hi, Bytes(140, 76, 10), CoinAt);
            return out;
        case Picture::Star:
            out.texels = SdfPicture::Paint(out.width, out.height, lo, hi, Bytes(150, 72, 6), StarAt);
            return out;
        case Picture::Hand: {
            glm::vec2 tip;
            const auto texture = DrawHandPicture(k_IconTexels, tip);
            out.texels.assign(texture->pixels().begin(), texture->pixels().end());
            // Empty texels take the pale rim's colour, so the edge filters towards it.
            for (hex::Color32& t : out.texels) {
                if (t.a == 0) t = {255, 255, 255, 0};
            }
            return out;
        }
        default:
            out.texels = SdfPicture::Paint(out.width, out.height, lo, hi, k_white, [icon](const vec2& p, float texel) {
                return Over(vec4(0.0f), k_white, Coverage(WhiteIcon(icon, p), texel));
            });
            return out;
    }
}

Pixels Draw(Picture picture) {
    switch (picture) {
        case Picture::RoundedRect: return RoundedRectPixels(false);
        case Picture::RoundedFrame: return RoundedRectPixels(true);
        case Picture::Circle: return RoundPixels(false);
        case Picture::Ring: return RoundPixels(true);
        case Picture::PanelShadow: return PanelShadowPixels();
        case Picture::ButtonLip: return ButtonLipPixels();
        case Picture::RoundLip: return RoundLipPixels();
        default: return IconPixels(picture);
    }
}

}  // namespace

const Pixels& PixelsOf(Picture picture) {
    static std::mutex lock;
    static std::array<std::unique_ptr<const Pixels>, k_PictureCount> drawn;
    const std::lock_guard<std::mutex> guard(lock);
    auto& slot = drawn[static_cast<std::size_t>(picture)];
    if (!slot) slot = std::make_unique<const Pixels>(Draw(picture));
    return *slot;
}

}  // namespace UIKit::Art
