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
    if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    Rect out = rect;
    const glm::vec2 pivot{-rect.x / rect.width, -rect.y / rect.height};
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
        const glm::vec2 t = (q + 1.0f) * 0.5f;
        return {rect.min() + t * rect.size(), {uv.x + t.x * (uv.z - uv.x), uv.y + t.y * (uv.w - uv.y)}, color};
    }
};

glm::vec2 OnSquare(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const glm::vec2 d{std::cos(r), std::sin(r)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

void AddRadial(UIMesh& mesh, const SquareMap& map, float amount, int origin, bool clockwise, const glm::vec4& color) {
    constexpr float k_originAngle[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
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
    for (float corner = 45.0f; corner < total - 1e-3f; corner += 90.0f) {
        const std::uint32_t next = addPoint(corner);
        clockwise ? mesh.AddTriangle(center, next, previous) : mesh.AddTriangle(center, previous, next);
        previous = next;
    }
    const std::uint32_t last = addPoint(total);
    clockwise ? mesh.AddTriangle(center, last, previous) : mesh.AddTriangle(center, previous, last);
}

}  // namespace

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
        if (m_preserveAspect && m_sprite->rect().height > 0.0f) {
            rect = FitAspect(rect, m_sprite->rect().width / m_sprite->rect().height);
        }
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (m_type == Type::Simple || m_fillAmount >= 1.0f) {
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
            const float cut = fromEnd ? 1.0f - m_fillAmount : m_fillAmount;
            const float at = lo[axis] + (hi[axis] - lo[axis]) * cut;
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
    const Rect& uv = m_uvRect;
    mesh.AddQuad(rect.min(), rect.max(), {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height}, color);
}

}  // namespace hex
