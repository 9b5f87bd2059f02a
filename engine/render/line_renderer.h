#pragma once
// LineRenderer: a polyline drawn as a camera-facing (or transform-facing) strip.
//
// Positions are world points with useWorldSpace (the default), otherwise local to the
// object. Width and colour vary along the line: t runs from 0 at the first point to 1 at the
// last, by distance along the line. SetStartWidth / SetEndWidth make the width curve a
// straight line between the two; SetWidthCurve sets any curve (its value times
// widthMultiplier is the width). Colours work the same way with a gradient.
//
// Every change bumps Renderer::version(); the position array keeps its capacity, so
// rewriting the line each frame does not allocate once it has reached its largest size.

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/animation_curve.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace hex {

// View: the strip turns to face the camera. TransformZ: it lies across the object's local z
// axis (faces along it), for lines laid flat on the ground.
enum class LineAlignment { View, TransformZ };
enum class LineTextureMode { Stretch, Tile };

class LineRenderer final : public Renderer {
public:
    LineRenderer();

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // New points are at the origin; extra ones are dropped.
    void SetPositionCount(int count);
    // Out-of-range indices are refused (logged) / read as the origin.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    // Replaces every point; the count becomes positions.size().
    void SetPositions(std::span<const glm::vec3> positions);
    std::span<const glm::vec3> GetPositions() const { return m_positions; }

    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);

    float startWidth() const;
    void SetStartWidth(float width);
    float endWidth() const;
    void SetEndWidth(float width);
    const AnimationCurve& widthCurve() const { return m_widthCurve; }
    void SetWidthCurve(AnimationCurve curve);
    float widthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float multiplier);
    // Width at t in [0, 1] along the line.
    float WidthAt(float t) const { return m_widthCurve.Evaluate(t) * m_widthMultiplier; }

    glm::vec4 startColor() const { return m_colorGradient.Evaluate(0.0f); }
    void SetStartColor(const glm::vec4& color);
    glm::vec4 endColor() const { return m_colorGradient.Evaluate(1.0f); }
    void SetEndColor(const glm::vec4& color);
    const Gradient& colorGradient() const { return m_colorGradient; }
    void SetColorGradient(Gradient gradient);
    glm::vec4 ColorAt(float t) const { return m_colorGradient.Evaluate(t); }

    LineAlignment alignment() const { return m_alignment; }
    void SetAlignment(LineAlignment alignment);
    LineTextureMode textureMode() const { return m_textureMode; }
    void SetTextureMode(LineTextureMode mode);
    // Extra vertices rounding each corner and each end (0: sharp).
    int numCornerVertices() const { return m_cornerVertices; }
    void SetNumCornerVertices(int count);
    int numCapVertices() const { return m_capVertices; }
    void SetNumCapVertices(int count);

protected:
    bool ComputeWorldBounds(Bounds& out) const override;

private:
    std::vector<glm::vec3> m_positions;
    AnimationCurve m_widthCurve;
    Gradient m_colorGradient;
    float m_widthMultiplier = 1.0f;
    LineAlignment m_alignment = LineAlignment::View;
    LineTextureMode m_textureMode = LineTextureMode::Stretch;
    int m_cornerVertices = 0;
    int m_capVertices = 0;
    bool m_useWorldSpace = true;
    bool m_loop = false;
};

}  // namespace hex
