/*
 * Holds the points, width curve, colour gradient and drawing options of a line, and computes the
 * box that encloses it. Setters store their value and then call Touch() to mark the change; those
 * for counts, flags, enums and the multiplier return early when nothing differs, while those for
 * points, curves and gradients do not compare. End widths and end colours have no fields of their
 * own: they are sampled from the curve or gradient, and setting one builds a new curve or
 * gradient.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace hex {

LineRenderer::LineRenderer() : m_widthCurve(AnimationCurve::Constant(0, 1, 1.0f)) {}

// Growing from 2 to 4 keeps the first two points. A negative count is clamped before the cast, so
// it empties the line instead of wrapping to a huge size.
void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    if (count == positionCount()) return;
    m_positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
    Touch();
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer '", name(), "': SetPosition(", index, ") with ", positionCount(), " positions");
        return;
    }
    m_positions[static_cast<std::size_t>(index)] = position;
    Touch();
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
    m_positions.assign(positions.begin(), positions.end());
    Touch();
}

// Stored points are not converted: the same numbers are read in the other space from now on.
void LineRenderer::SetUseWorldSpace(bool world) {
    if (world == m_useWorldSpace) return;
    m_useWorldSpace = world;
    Touch();
}

void LineRenderer::SetLoop(bool loop) {
    if (loop == m_loop) return;
    m_loop = loop;
    Touch();
}

// Raw curve values, without the multiplier: with a curve of 1 and a multiplier of 2, startWidth()
// is 1 while WidthAt(0) is 2.
float LineRenderer::startWidth() const { return m_widthCurve.Evaluate(0.0f); }
float LineRenderer::endWidth() const { return m_widthCurve.Evaluate(1.0f); }

// The opposite end is sampled before the curve is replaced, so it survives, but the shape in
// between is lost.
void LineRenderer::SetStartWidth(float width) { SetWidthCurve(AnimationCurve::Linear(0, width, 1, endWidth())); }
void LineRenderer::SetEndWidth(float width) { SetWidthCurve(AnimationCurve::Linear(0, startWidth(), 1, width)); }

void LineRenderer::SetWidthCurve(AnimationCurve curve) {
    m_widthCurve = std::move(curve);
    Touch();
}

void LineRenderer::SetWidthMultiplier(float multiplier) {
    if (multiplier == m_widthMultiplier) return;
    m_widthMultiplier = multiplier;
    Touch();
}

void LineRenderer::SetStartColor(const glm::vec4& color) { SetColorGradient(Gradient::TwoColor(color, endColor())); }
void LineRenderer::SetEndColor(const glm::vec4& color) { SetColorGradient(Gradient::TwoColor(startColor(), color)); }

void LineRenderer::SetColorGradient(Gradient gradient) {
    m_colorGradient = std::move(gradient);
    Touch();
}

void LineRenderer::SetAlignment(LineAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    Touch();
}

void LineRenderer::SetTextureMode(LineTextureMode mode) {
    if (mode == m_textureMode) return;
    m_textureMode = mode;
    Touch();
}

void LineRenderer::SetNumCornerVertices(int count) {
    count = std::max(0, count);
    if (count == m_cornerVertices) return;
    m_cornerVertices = count;
    Touch();
}

void LineRenderer::SetNumCapVertices(int count) {
    count = std::max(0, count);
    if (count == m_capVertices) return;
    m_capVertices = count;
    Touch();
}

bool LineRenderer::ComputeWorldBounds(Bounds& out) const {
    // With no points, `out` is left untouched and front() below is not reached.
    if (m_positions.empty()) return false;
    float widest = 0.0f;
    // Absolute values make negative widths count: keys 0.2 and -0.5 with a multiplier of -2 give
    // 1.0.
    for (const Keyframe& k : m_widthCurve.keys()) widest = std::max(widest, std::abs(k.value));
    widest *= std::abs(m_widthMultiplier);
    glm::vec3 lo = m_positions.front(), hi = lo;
    for (const glm::vec3& p : m_positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Half the widest width on every side covers the strip in any orientation.
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.Expand(widest);
    out = m_useWorldSpace ? b : b.Transformed(transform().localToWorldMatrix());
    return true;
}

}  // namespace hex
