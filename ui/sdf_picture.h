#pragma once
// Pictures drawn in code from signed distances: the small toolbox the UI kit's sprites and
// the tutorial hand are painted with.
//
// A picture is a function from a point to a colour, evaluated once per texel centre. Shapes
// are signed distances (negative inside) in the picture's own units; a shape's coverage of a
// texel is its distance measured in texels, so every edge is anti-aliased over one texel
// whatever the picture's size. Colours are composed back to front in premultiplied alpha
// (Over) and stored straight, with a chosen colour in the fully transparent texels so that
// filtering and mipmaps at an edge blend towards that colour instead of towards black.
//
// Pure functions, no state: callable from any thread.

#include <algorithm>
#include <cstddef>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/color.h"

namespace hex {
class Texture2D;
}  // namespace hex

namespace SdfPicture {

float Circle(const glm::vec2& p, const glm::vec2& centre, float radius);
// An axis-aligned box of half size `half`.
float Box(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half);
// The same box with corners rounded by `radius` (inside the half size).
float RoundedBox(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half, float radius);
// A segment from a to b thickened by `radius`.
float Capsule(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float radius);
// A simple polygon (either winding, convex or not).
float Polygon(std::span<const glm::vec2> vertices, const glm::vec2& p);
// A band of half width `halfWidth` along the circle's outline, kept where the direction from
// the centre is within `halfAngle` radians of `direction` (a unit vector); the cut ends are
// rounded.
float Arc(const glm::vec2& p, const glm::vec2& centre, float radius, float halfWidth, const glm::vec2& direction,
          float halfAngle);
// `p` turned by `radians` about `centre` the other way, so a shape evaluated at the result
// appears turned by `radians` (counter-clockwise).
glm::vec2 Turned(const glm::vec2& p, const glm::vec2& centre, float radians);

// How much of a texel at signed distance `distance` the shape covers (0..1), `texel` being a
// texel's width in the picture's units.
inline float Coverage(float distance, float texel) { return std::clamp(0.5f - distance / texel, 0.0f, 1.0f); }

// Premultiplied `below` with `color` laid over it at `alpha`.
inline glm::vec4 Over(const glm::vec4& below, const glm::vec3& color, float alpha) {
    return glm::vec4(color * alpha, alpha) + below * (1.0f - alpha);
}

// A straight-alpha texel of a premultiplied colour; `bleed` for a fully transparent one.
hex::Color32 Straight(const glm::vec4& premultiplied, const glm::vec3& bleed);

// How many bands of rows Paint paints at once: 1 below 64k texels (a thread costs more than
// it saves there), else the machine's threads, at most 8.
int BandsFor(int width, int height);

// The picture's texels, rows from the bottom: `shade(p, texel)` returns the premultiplied
// colour at p, which runs from `min` (the lower-left texel's outer corner) to `max`. `shade`
// may be called from several threads at once.
template <class Shade>
std::vector<hex::Color32> Paint(int width, int height, const glm::vec2& min, const glm::vec2& max, const glm::vec3& bleed,
                                Shade&& shade) {
    std::vector<hex::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const glm::vec2 step = (max - min) / glm::vec2(static_cast<float>(width), static_cast<float>(height));
    const float texel = std::max(step.x, step.y);
    const auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < width; ++x) {
                const glm::vec2 p = min + (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * step;
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    Straight(shade(p, texel), bleed);
            }
        }
    };
    // A big picture (a skin's figure is 384 x 384 texels, milliseconds each) is painted in
    // bands on several threads, so a screen that first shows many of them does not stall a
    // frame; `shade` is a pure function of the point, so the bands do not meet.
    const int bands = BandsFor(width, height);
    if (bands <= 1) {
        rows(0, height);
        return pixels;
    }
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(bands - 1));
    const auto bandStart = [&](int band) { return static_cast<int>(static_cast<long long>(height) * band / bands); };
    for (int band = 1; band < bands; ++band) {
        others.push_back(std::async(std::launch::async, rows, bandStart(band), bandStart(band + 1)));
    }
    rows(0, bandStart(1));
    for (auto& band : others) band.get();
    return pixels;
}

// A texture of the texels (width x height of them): clamped, trilinear, applied.
std::shared_ptr<hex::Texture2D> MakeTexture(int width, int height, std::span<const hex::Color32> pixels, std::string name);

}  // namespace SdfPicture
