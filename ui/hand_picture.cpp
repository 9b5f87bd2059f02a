#include "ui/hand_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "ui/sdf_picture.h"

namespace {

using SdfPicture::Capsule;
using SdfPicture::Over;
using SdfPicture::RoundedBox;

struct HandPart {
    std::function<float(const glm::vec2&)> distance;  // half-size units, negative inside
    glm::vec4 fill;
    float outline;  // band inside the edge [half sizes]; 0: none
};

}  // namespace

std::shared_ptr<hex::Texture2D> DrawHandPicture(int size, glm::vec2& fingertip) {
    size = std::max(size, 32);
    const glm::vec4 skin = hex::Colors::FromBytes(255, 208, 164);
    const glm::vec4 curled = hex::Colors::FromBytes(246, 190, 146);
    const glm::vec4 nail = hex::Colors::FromBytes(255, 236, 222);
    const glm::vec4 cuff = hex::Colors::FromBytes(70, 150, 236);
    const glm::vec3 ink = glm::vec3(hex::Colors::FromBytes(64, 38, 30));
    constexpr float band = 0.055f;  // the outline: about 7 texels, 2 to 3 px on a phone screen
    constexpr float rim = 0.045f;   // a pale rim outside it, for dark stickmen and water behind

    // Upright, the index finger pointing up out of a fist, the thumb folded across the
    // curled fingers, a sleeve at the wrist; back to front. The whole hand leans 12 degrees
    // to the left and is drawn 1.15 times the size these numbers give.
    const glm::vec2 fingerBase{-0.17f, -0.08f}, fingerTop{-0.17f, 0.62f};
    constexpr float fingerRadius = 0.14f;
    const std::vector<HandPart> parts = {
        {[](const glm::vec2& p) { return RoundedBox(p, {0.03f, -0.36f}, {0.34f, 0.31f}, 0.22f); }, skin, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.52f}, {0.26f, -0.52f}, 0.11f); }, curled, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.32f}, {0.30f, -0.32f}, 0.12f); }, curled, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.11f}, {0.28f, -0.11f}, 0.12f); }, curled, band},
        {[=](const glm::vec2& p) { return Capsule(p, fingerBase, fingerTop, fingerRadius); }, skin, band},
        {[](const glm::vec2& p) { return RoundedBox(p, {-0.17f, 0.56f}, {0.07f, 0.09f}, 0.065f); }, nail, 0.0f},
        {[](const glm::vec2& p) { return Capsule(p, {-0.33f, -0.44f}, {0.06f, -0.28f}, 0.115f); }, skin, band},
        {[](const glm::vec2& p) { return RoundedBox(p, {0.03f, -0.78f}, {0.37f, 0.13f}, 0.08f); }, cuff, band},
    };
    const float lean = 12.0f * hex::Mathf::Deg2Rad;
    constexpr float scale = 1.15f;
    const float c = std::cos(lean), s = std::sin(lean);
    const auto toHand = [&](const glm::vec2& p) {
        return glm::vec2(c * p.x + s * p.y, -s * p.x + c * p.y) / scale + glm::vec2(0.0f, -0.1f);
    };
    const auto toPicture = [&](glm::vec2 q) {
        q = (q - glm::vec2(0.0f, -0.1f)) * scale;
        return glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    };

    const float texel = 2.0f / static_cast<float>(size);
    const auto coverage = [texel](float d) { return SdfPicture::Coverage(d, texel); };
    auto texture = std::make_shared<hex::Texture2D>(size, size, "TutorialHand");
    std::vector<glm::vec4> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = toHand({(static_cast<float>(x) + 0.5f) * texel - 1.0f, (static_cast<float>(y) + 0.5f) * texel - 1.0f});
            float silhouette = 1e9f;
            glm::vec4 colour(0.0f);  // premultiplied
            for (const HandPart& part : parts) {
                const float d = part.distance(p);
                if (part.outline > 0.0f) silhouette = std::min(silhouette, d);
                const float a = coverage(d);
                if (a <= 0.0f) continue;
                // A soft light from the upper left on the skin, kept subtle.
                const float light = 1.0f + 0.06f * std::clamp(p.y - p.x, -1.0f, 1.0f);
                const glm::vec3 fill = glm::min(glm::vec3(part.fill) * light, glm::vec3(1.0f));
                const float inner = part.outline > 0.0f ? coverage(d + part.outline) : 1.0f;
                colour = Over(colour, glm::mix(ink, fill, inner), a);
            }
            const float halo = coverage(silhouette - rim) * 0.8f;
            const glm::vec4 under = Over(glm::vec4(0.0f), glm::vec3(1.0f), halo);
            colour = colour + under * (1.0f - colour.a);
            const glm::vec3 straight = colour.a > 0.0f ? glm::vec3(colour) / colour.a : glm::vec3(0.0f);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                glm::vec4(straight, colour.a);
        }
    }
    texture->SetPixels(pixels);
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->SetFilterMode(hex::FilterMode::Trilinear);
    texture->Apply();
    // Just inside the round end of the index finger: the point that touches the screen.
    const glm::vec2 tip = toPicture(fingerTop + glm::vec2(0.0f, fingerRadius * 0.6f));
    fingertip = (tip + glm::vec2(1.0f)) * 0.5f;
    return texture;
}
