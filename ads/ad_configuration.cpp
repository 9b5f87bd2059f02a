/*
 * Paints the looping cross-promotion clip in code and pairs it with the one promoted game.
 * PaintFrame turns a frame number into a time, then draws back to front into a Frame: water, board
 * cells, running figure. Each shape goes through Shape, which turns a signed distance into
 * soft-edged blending, and WriteTo converts the finished picture last. Nothing carries over
 * between frames, so each depends on its number alone. CrossPromoClip hands PaintFrame to one
 * shared clip, which CrossPromoConfigurations puts in its entry.
 */
#include "ads/ad_configuration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/video_clip.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

constexpr int k_Width = 256;
constexpr int k_Height = 160;
// A double, so that frame / k_Fps keeps its fraction: frame 20 is 1.667 s, where whole-number
// division would give 1.
constexpr double k_Fps = 12;
constexpr int k_Frames = 48;  // 4 s, looped

// A frame being painted: linear colours, blended shape by shape with coverage from a signed
// distance (one pixel of soft edge), then written out once.
class Frame {
public:
    Frame() : m_pixels(static_cast<std::size_t>(k_Width * k_Height)) {}

    // Overwrites every pixel, so it has to run before any shape is drawn.
    void Background(float t) {
        for (int y = 0; y < k_Height; ++y) {
            const float v = static_cast<float>(y) / (k_Height - 1);
            const glm::vec3 deep(0.07f, 0.30f, 0.58f), shallow(0.20f, 0.62f, 0.90f);
            for (int x = 0; x < k_Width; ++x) {
                // Slow ripples on the water.
                const float ripple = 0.025f * std::sin(0.11f * x + 0.23f * y + 3.0f * t);
                At(x, y) = glm::mix(deep, shallow, v) + glm::vec3(ripple);
            }
        }
    }

    // A flat-topped hexagon of circumradius r at c.
    void Hexagon(glm::vec2 c, float r, const glm::vec3& color, float alpha) {
        Shape(c, r + 1, alpha, color, [&](glm::vec2 p) {
            const glm::vec2 q = glm::abs(p - c);
            return std::max(q.x - r, q.x * 0.5f + q.y * 0.8660254f - r * 0.8660254f);
        });
    }

    void Disc(glm::vec2 c, float r, const glm::vec3& color) {
        Shape(c, r + 1, 1, color, [&](glm::vec2 p) { return glm::length(p - c) - r; });
    }

    // Draws a bar with round ends: h is the nearest point along a-b, held within the segment, and
    // half the width comes off the distance to it. When a equals b, the 1e-4 floor prevents a
    // division by zero and the bar becomes a disc.
    void Stroke(glm::vec2 a, glm::vec2 b, float width, const glm::vec3& color) {
        const glm::vec2 mid = (a + b) * 0.5f;
        const float reach = glm::length(b - a) * 0.5f + width + 1;
        Shape(mid, reach, 1, color, [&](glm::vec2 p) {
            const glm::vec2 ab = b - a;
            const float h = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-4f), 0.0f, 1.0f);
            return glm::length(p - a - ab * h) - width * 0.5f;
        });
    }

    // out needs room for at least 256 x 160 = 40,960 colours, laid out row by row like m_pixels.
    void WriteTo(std::span<hex::Color32> out) const {
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            const glm::vec3 c = glm::clamp(m_pixels[i], glm::vec3(0), glm::vec3(1));
            out[i] = hex::ToColor32(glm::vec4(c, 1));
        }
    }

private:
    glm::vec3& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y * k_Width + x)]; }

    template <class Distance>
    void Shape(glm::vec2 centre, float reach, float alpha, const glm::vec3& color, Distance&& distance) {
        // Cutting the box to the frame keeps At in range. A shape wholly outside gives an empty
        // loop: the head at x = -10 with reach 7 gets x0 = 0 and x1 = -2.
        const int x0 = std::max(0, static_cast<int>(centre.x - reach)), x1 = std::min(k_Width - 1, static_cast<int>(centre.x + reach) + 1);
        const int y0 = std::max(0, static_cast<int>(centre.y - reach)), y1 = std::min(k_Height - 1, static_cast<int>(centre.y + reach) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Measured at the pixel's centre: distance 0 gives half cover, -0.5 or less full
                // cover, 0.5 or more none.
                const float cover = std::clamp(0.5f - distance(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f) * alpha;
                if (cover > 0) At(x, y) = glm::mix(At(x, y), color, cover);
            }
        }
    }

    std::vector<glm::vec3> m_pixels;
};

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The board: 7 columns of flat-topped cells, 4 to a column, the odd columns half a cell lower.
constexpr int k_Columns = 7;
constexpr int k_Rows = 4;
constexpr float k_Cell = 17;  // circumradius, pixels

// Columns are 25.5 px apart and rows about 29.4; the origin's x, 128 - 76.5 = 51.5, centres the
// seven columns. y grows upward here, so row 0 is the lowest: cell (0, 0) lies near (51.5, 58.7)
// and cell (1, 0) at (77, 44).
glm::vec2 CellCentre(int column, int row) {
    const float dx = k_Cell * 1.5f, dy = k_Cell * 1.7320508f;
    const glm::vec2 origin(k_Width * 0.5f - dx * (k_Columns - 1) * 0.5f, 44);
    return origin + glm::vec2(dx * column, dy * row + ((column % 2) ? -dy * 0.5f : 0.0f) + dy * 0.5f);
}

// The three cells touch one another. PaintFrame sends the figure to cell (4, 2), so that cell has
// to stay in this set or it would sink under him.
bool IsTarget(int column, int row) { return (column == 4 && (row == 1 || row == 2)) || (column == 5 && row == 2); }

void PaintFrame(int frame, std::span<hex::Color32> pixels) {
    const float t = static_cast<float>(frame / k_Fps);
    Frame f;
    f.Background(t);

    // 0 - 1.6 s the stickman runs to the gold cells; 1.6 - 2.4 s the others sink; they stay
    // down until 3.3 s and rise again by 4 s, when the clip starts over.
    const float sink = Smooth(1.6f, 2.4f, t) * (1 - Smooth(3.3f, 3.95f, t));
    const glm::vec3 top(0.96f, 0.88f, 0.66f), side(0.70f, 0.55f, 0.36f);
    const glm::vec3 gold(1.0f, 0.77f, 0.18f), goldSide(0.72f, 0.50f, 0.08f);
    const float glow = 0.5f + 0.5f * std::sin(6.0f * t);
    // Upper rows go first, so the faces of a lower row cover the side slabs that hang 5 px below
    // the row above.
    for (int row = k_Rows - 1; row >= 0; --row) {
        for (int column = 0; column < k_Columns; ++column) {
            const bool target = IsTarget(column, row);
            const float down = target ? 0.0f : sink;
            // Halfway down, at 2.0 s, sink is 0.5: a plain cell sits 5 px lower with alpha 0.575.
            // Fully down it is 10 px lower at alpha 0.15.
            const glm::vec2 c = CellCentre(column, row) - glm::vec2(0, 10 * down);
            const float alpha = 1 - 0.85f * down;
            f.Hexagon(c - glm::vec2(0, 5), k_Cell - 1, target ? goldSide : side, alpha);
            const glm::vec3 face = target ? glm::mix(gold, glm::vec3(1, 0.93f, 0.6f), 0.35f * glow) : top;
            f.Hexagon(c, k_Cell - 1.5f, face, alpha);
        }
    }

    // The stickman: runs in from the left onto the gold cells, then cheers.
    const glm::vec2 goal = CellCentre(4, 2) + glm::vec2(4, 6);
    const float run = Smooth(0.0f, 1.6f, t);
    // Starts beyond the left edge and arrives at 1.6 s, the moment running turns false, so the
    // change of pose causes no jump in position.
    const glm::vec2 feet = glm::mix(glm::vec2(-12, goal.y), goal, run);
    const bool running = t < 1.6f;
    const float stride = running ? std::sin(t * 14.0f) : 0.0f;
    const float hop = running ? 0.0f : 3.0f * std::abs(std::sin((t - 1.6f) * 7.0f));
    const glm::vec3 ink(0.11f, 0.14f, 0.23f);
    const glm::vec2 hip = feet + glm::vec2(0, 14 + hop);
    const glm::vec2 neck = hip + glm::vec2(running ? 2.0f : 0.0f, 14);
    // hop is in both the hip and the foot ends, so the whole figure leaves the ground without its
    // legs stretching.
    f.Stroke(hip, feet + glm::vec2(6 * stride, hop), 3.2f, ink);
    f.Stroke(hip, feet + glm::vec2(-6 * stride, hop), 3.2f, ink);
    f.Stroke(hip, neck, 3.4f, ink);
    if (running) {
        f.Stroke(neck - glm::vec2(0, 3), neck + glm::vec2(-7 * stride, -11), 3.0f, ink);
        f.Stroke(neck - glm::vec2(0, 3), neck + glm::vec2(7 * stride, -11), 3.0f, ink);
    } else {
        const float wave = 3 * std::sin(t * 12.0f);
        f.Stroke(neck - glm::vec2(0, 2), neck + glm::vec2(-9, 9 + wave), 3.0f, ink);
        f.Stroke(neck - glm::vec2(0, 2), neck + glm::vec2(9, 9 - wave), 3.0f, ink);
    }
    // The smaller disc painted over this one leaves a 1.8 px ring of ink around the head.
    f.Disc(neck + glm::vec2(0, 6.5f), 6, ink);
    f.Disc(neck + glm::vec2(0, 6.5f), 4.2f, glm::vec3(1, 0.42f, 0.35f));

    f.WriteTo(pixels);
}

}  // namespace

std::shared_ptr<const hex::VideoClip> CrossPromoClip() {
    // Built on the first call; the language runs this initialiser once even if threads race to it.
    static const std::shared_ptr<const hex::VideoClip> clip =
        std::make_shared<const hex::VideoClip>("CrossPromo", k_Width, k_Height, k_Fps, k_Frames, PaintFrame);
    return clip;
}

std::vector<AdConfiguration> CrossPromoConfigurations() {
    // The IOS and Android flags keep their default of true.
    AdConfiguration hexRun;
    hexRun.AndroidAppID = "com.quorvgames.hexrun";
    hexRun.IOSAppID = "1600000001";
    hexRun.VideoClip = CrossPromoClip();
    return {hexRun};
}

}  // namespace QuorvGamesSDKSlim::Ads
