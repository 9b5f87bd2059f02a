#pragma once
// The shape pictures of the board, drawn in code: each named shape is a filled silhouette
// with a strong dark outline, anti-aliased, on a transparent square texture of its own.
//
// Every shape differs from every other by its outline alone (round, pointed, hollow, bent...),
// so a player who cannot tell the colours apart still sees which tiles match; colour is an
// extra cue a theme may add. Pictures are drawn for a tile about 40 px wide on a 540 x 960
// screen: the outline is thick enough to survive that reduction (a texel band of 14 % of the
// half size), and the silhouettes keep clear of the texture's edges for the mipmaps.

#include <memory>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/asset_reader.h"

namespace hex {
class Texture2D;
}  // namespace hex

enum class eShapeKind {
    Circle = 0,
    Triangle = 1,
    Square = 2,
    Diamond = 3,
    Star = 4,
    Heart = 5,
    Cross = 6,
    Crescent = 7,
    HexagonRing = 8,
    Arrow = 9,
    Lightning = 10,
    Drop = 11,
};

// The designer-data names of the shapes ("Circle", "HexagonRing", ...).
std::span<const hex::AssetEnumName<eShapeKind>> AssetEnumNames(eShapeKind);
std::string_view ToString(eShapeKind kind);
// Every shape, in enum order.
std::span<const eShapeKind> AllShapeKinds();

struct ShapeStyle {
    glm::vec4 Fill{1.0f};
    glm::vec4 Outline{0.09f, 0.1f, 0.16f, 1.0f};
};

// Signed distance from the shape's outline at `p`, in units of the picture's half size, the
// picture spanning [-1, 1] on both axes with +y up: negative inside. Each outline is one
// curve (curved stretches as fine polygons), so the outline band follows the outside only.
float ShapeDistance(eShapeKind kind, const glm::vec2& p);

// The picture of `kind`: `size` x `size` pixels (>= 8), straight alpha, upright when the
// texture's bottom row is shown at the bottom. Clamped, trilinear, and applied.
std::shared_ptr<hex::Texture2D> DrawShapePicture(eShapeKind kind, const ShapeStyle& style, int size = 128);
