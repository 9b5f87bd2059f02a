/*
 * Turns an image's settings into textured, coloured triangles in the rect's local coordinates.
 * Image::PopulateMesh first settles the texture, uv range and aspect, then chooses a plain quad, a
 * 9-slice grid, a quad cut along one axis or a radial fan. The setters only store values, so a
 * change shows the next time the mesh is populated. The helpers append to the mesh and number
 * their indices from its current vertex count.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace hex {
namespace {

// The rect shrunk to the sprite's aspect, placed by the pivot as the full rect is.
Rect FitAspect(const Rect& rect, float aspect) {
    // Written as a negated comparison so that a NaN aspect is rejected too. The size checks
    // protect the divisions by width and height below.
    if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    Rect out = rect;
    // The rect is relative to its pivot, so its corner is minus pivot times size, and dividing by
    // the size gives the pivot back.
    const glm::vec2 pivot{-rect.x / rect.width, -rect.y / rect.height};
    // The rect is wider than the sprite, so the height stays and the width shrinks. A 200 x 100
    // rect with a centred pivot and aspect 1 goes from x -100, width 200 to x -50, width 100.
    if (rect.width / rect.height > aspect) {
        out.width = rect.height * aspect;
        out.x += (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / aspect;
        out.y += (rect.height - out.height) * pivot.y;
    }
    return out;
}

// Position and uv of a point given in the rect's normalized square (-1..1 on both axes).
struct SquareMap {
    Rect rect;
    glm::vec4 uv;
    UIVertex At(const glm::vec2& q, const glm::vec4& color) const {
        // Moves -1..1 to 0..1, then uses the same fraction for position and uv, so the sprite
        // stays in place under the cut. uv holds the low corner in x, y and the high corner in z,
        // w.
        const glm::vec2 t = (q + 1.0f) * 0.5f;
        return {rect.min() + t * rect.size(), {uv.x + t.x * (uv.z - uv.x), uv.y + t.y * (uv.w - uv.y)}, color};
    }
};

// Projects a direction onto the border of the -1..1 square by dividing by its larger component,
// which for a unit vector is at least about 0.7 and so never zero. 45 degrees gives (1, 1), 0
// degrees gives (1, 0).
glm::vec2 OnSquare(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const glm::vec2 d{std::cos(r), std::sin(r)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Expects an amount strictly between 0 and 1; PopulateMesh deals with both ends before calling.
void AddRadial(UIMesh& mesh, const SquareMap& map, float amount, int origin, bool clockwise, const glm::vec4& color) {
    constexpr float k_originAngle[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The clamp keeps an origin outside 0..3 from reading past the table.
    const float start = k_originAngle[std::clamp(origin, 0, 3)];
    const float sign = clockwise ? -1.0f : 1.0f;
    const float total = amount * 360.0f;

    const auto center = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(map.At(glm::vec2(0.0f), color));
    auto addPoint = [&](float offset) {
        mesh.vertices.push_back(map.At(OnSquare(start + sign * offset), color));
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    };
    // The fan bends at the square's corners, 45 degrees either side of every origin.
    std::uint32_t previous = addPoint(0.0f);
    // An amount of 0.5 sweeps 180 degrees and stops at corners 45 and 135 before the end point.
    // The small margin avoids a sliver triangle when the sweep ends on a corner: 0.125 gives 45
    // degrees and adds no extra point.
    for (float corner = 45.0f; corner < total - 1e-3f; corner += 90.0f) {
        const std::uint32_t next = addPoint(corner);
        // A clockwise sweep visits the border in the opposite order, so the last two indices swap
        // to keep the same winding.
        clockwise ? mesh.AddTriangle(center, next, previous) : mesh.AddTriangle(center, previous, next);
        previous = next;
    }
    const std::uint32_t last = addPoint(total);
    clockwise ? mesh.AddTriangle(center, last, previous) : mesh.AddTriangle(center, previous, last);
}

// Texture pixels per canvas unit at a sprite's pixelsPerUnit of 1 (the canvas's reference).
constexpr float k_referencePixelsPerUnit = 100.0f;

// Scales the pair (a, b) down so that a + b <= span.
void FitPair(float& a, float& b, float span) {
    // Both values take the same factor, so their ratio survives: 30 and 10 in a span of 20 become
    // 15 and 5. The second test below avoids dividing by a zero sum.
    const float sum = a + b;
    if (sum <= span || sum <= 0.0f) return;
    const float k = span / sum;
    a *= k;
    b *= k;
}

// The 9-slice grid: 4 x 4 vertices, one quad per cell with an area (the middle one only when
// `fillCenter`).
void AddSliced(UIMesh& mesh, const Sprite& sprite, float multiplier, bool fillCenter, const Rect& rect,
               const glm::vec4& color) {
    const glm::vec4 border = sprite.border();  // left, bottom, right, top: pixels
    // With pixelsPerUnit 100 and a multiplier of 2 this is 0.5, so a 10 pixel border is 5 units
    // wide.
    const float unitsPerPixel = k_referencePixelsPerUnit / (sprite.pixelsPerUnit() * multiplier);
    glm::vec4 units = border * unitsPerPixel;
    FitPair(units.x, units.z, rect.width);
    FitPair(units.y, units.w, rect.height);
    const float xs[4] = {rect.x, rect.x + units.x, rect.x + rect.width - units.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + units.y, rect.y + rect.height - units.w, rect.y + rect.height};

    const glm::vec4 uv = sprite.uvRect();
    const Rect& px = sprite.rect();
    const auto along = [](float lo, float hi, float offset, float span) {
        return span > 0.0f ? lo + (hi - lo) * offset / span : lo;
    };
    // The uv cuts use the border in sprite pixels, not the fitted units, so a border squeezed by
    // FitPair still shows its whole strip of the sprite.
    const float us[4] = {uv.x, along(uv.x, uv.z, border.x, px.width), along(uv.x, uv.z, px.width - border.z, px.width), uv.z};
    const float vs[4] = {uv.y, along(uv.y, uv.w, border.y, px.height), along(uv.y, uv.w, px.height - border.w, px.height),
                         uv.w};

    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) mesh.vertices.push_back({{xs[i], ys[j]}, {us[i], vs[j]}, color});
    }
    // Vertices are stored row by row from the bottom, four to a row, after whatever the mesh
    // already held.
    const auto at = [first](int i, int j) { return first + static_cast<std::uint32_t>(j * 4 + i); };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A border of 0, or two borders that fill the rect, leaves a column or row without
            // area; its vertices stay but get no triangles.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            mesh.AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh.AddTriangle(at(i + 1, j + 1), at(i, j + 1), at(i, j));
        }
    }
}

}  // namespace

// The lower limit keeps the division by the multiplier in AddSliced away from zero.
void Image::SetPixelsPerUnitMultiplier(float multiplier) { m_pixelsPerUnitMultiplier = std::max(multiplier, 0.01f); }

void Image::SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !m_sprite) return;
    rect->SetSizeDelta(m_sprite->rect().size());
}

void Image::PopulateMesh(UIMesh& mesh, const UIRebuildContext&, const Rect& area, const glm::vec4& color) {
    glm::vec4 uv{0, 0, 1, 1};
    Rect rect = area;
    if (m_sprite) {
        mesh.texture = m_sprite->texture();
        uv = m_sprite->uvRect();
        // Sliced is finished inside this branch, so preserveAspect and the fill settings do not
        // reach it. Without a sprite, a Sliced image falls through to the plain quad below.
        if (m_type == Type::Sliced) {
            if (rect.width <= 0.0f || rect.height <= 0.0f) return;
            if (m_sprite->hasBorder()) {
                AddSliced(mesh, *m_sprite, m_pixelsPerUnitMultiplier, m_fillCenter, rect, color);
            } else {
                mesh.AddQuad(rect.min(), rect.max(), uv, color);
            }
            return;
        }
        if (m_preserveAspect && m_sprite->rect().height > 0.0f) {
            rect = FitAspect(rect, m_sprite->rect().width / m_sprite->rect().height);
        }
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (m_type != Type::Filled || m_fillAmount >= 1.0f) {
        mesh.AddQuad(rect.min(), rect.max(), uv, color);
        return;
    }
    if (m_fillAmount <= 0.0f) return;
    switch (m_fillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
            const bool fromEnd = m_fillOrigin == 1;
            glm::vec2 lo = rect.min(), hi = rect.max();
            glm::vec2 uvLo{uv.x, uv.y}, uvHi{uv.z, uv.w};
            // The cut is measured from the low end on either side: a fill of 0.25 from the end
            // cuts at 0.75 and keeps what lies above it.
            const float cut = fromEnd ? 1.0f - m_fillAmount : m_fillAmount;
            const float at = lo[axis] + (hi[axis] - lo[axis]) * cut;
            // The uv is cut at the same fraction as the position, so both must change together.
            const float uvAt = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * cut;
            if (fromEnd) {
                lo[axis] = at;
                uvLo[axis] = uvAt;
            } else {
                hi[axis] = at;
                uvHi[axis] = uvAt;
            }
            mesh.AddQuad(lo, hi, {uvLo, uvHi}, color);
            return;
        }
        case FillMethod::Radial360:
            AddRadial(mesh, SquareMap{rect, uv}, m_fillAmount, m_fillOrigin, m_fillClockwise, color);
            return;
    }
}

void RawImage::PopulateMesh(UIMesh& mesh, const UIRebuildContext&, const Rect& rect, const glm::vec4& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    mesh.texture = m_texture;
    // The stored uv is a corner and a size while AddQuad takes two corners: {0.5, 0, 0.5, 1}
    // becomes 0.5, 0, 1, 1, the right half.
    const Rect& uv = m_uvRect;
    mesh.AddQuad(rect.min(), rect.max(), {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height}, color);
}

}  // namespace hex
