#pragma once
// RectTransform: the transform of a UI object, a rectangle placed against its parent's
// rectangle. Create UI objects with GameObject::CreateWith<RectTransform>(name, parent).
//
// Units are canvas units: a screen-space canvas is `screen pixels / scale factor` units wide
// (see CanvasScaler), so a layout made for the 1080 x 1920 reference fits every screen.
//
// Placement, per axis, inside the parent's rect P (in the parent's local space):
//   anchor points   A0 = P.min + anchorMin * P.size,  A1 = P.min + anchorMax * P.size
//   size            = (A1 - A0) + sizeDelta
//   pivot position  = A0 + (A1 - A0) * pivot + anchoredPosition   (the local position)
//   rect()          = {-pivot * size, size}, relative to the pivot
// Equal anchors pin the rectangle to a point of the parent (sizeDelta is then its size);
// apart, the rectangle stretches with the parent (sizeDelta is what it adds to the span).
// offsetMin / offsetMax are the corners' distances from the anchor points. A parent that is
// not a RectTransform (or none) counts as an empty rect at its origin.
//
// The local position is the stored truth, so everything that moves transforms (SetPosition,
// position tweens, SetParent keeping the world pose) works on UI objects as well; the
// anchored position is read back from it. When a parent's rect changes, the children are
// moved at once so that their anchored positions stay; a reparented object keeps its
// anchored position (SetParent(p, false)) or its world position (SetParent(p, true)), which
// the UI's layout pass (every frame, before drawing) or the next access settles.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/render/rect.h"

namespace hex {

class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class Outline;

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    const glm::vec2& anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const glm::vec2& v);
    const glm::vec2& anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const glm::vec2& v);
    // Both anchors at once (one layout update instead of two).
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    // Normalized within the rect: (0, 0) bottom left, (1, 1) top right.
    const glm::vec2& pivot() const { return m_pivot; }
    void SetPivot(const glm::vec2& v);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& v);
    // The anchored position with the local z.
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& v);
    const glm::vec2& sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const glm::vec2& v);

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to
    // the upper-right anchor. Setting one keeps the other corner where it is.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(const glm::vec2& v);

    // The rectangle in local space, relative to the pivot, in canvas units.
    Rect rect() const;
    // The parent's rect (empty at the origin when the parent is no RectTransform).
    Rect parentRect() const;

    // Corners of the rect in world space: bottom left, top left, top right, bottom right.
    // On a screen-space overlay canvas world space is screen pixels.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec3, 4> GetLocalCorners() const;

    // Makes the rect `size` long along the axis, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rect to one edge of the parent, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Settles this rect and its descendants against their parents now (the layout pass does
    // it every frame; call this after reparenting when positions are needed at once).
    void ForceUpdateRectTransforms();

    // The UI components living on this object, set when they are enabled (one of each kind);
    // the UI system's walk reads these instead of searching components every frame.
    Graphic* graphic() const { return m_graphic; }
    CanvasGroup* canvasGroup() const { return m_canvasGroup; }
    Canvas* canvas() const { return m_canvas; }
    Selectable* selectable() const { return m_selectable; }
    Outline* outline() const { return m_outline; }

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Canvas;
    friend class Selectable;
    friend class Outline;
    friend class UISystem;

    glm::vec2 AnchorReference(const Rect& parent) const;
    glm::vec2 SizeIn(const Rect& parent) const;
    // Reads back an anchored position when someone else moved the local position.
    void Sync(const Rect& parent) const;
    // Writes the local position the layout asks for against `parent`.
    void Apply(const Rect& parent);
    // Applies every RectTransform child against this rect; deeper when their size follows.
    void LayoutChildren(bool all);
    void Changed(bool ownPlacement, bool sizeOrPivot);

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
    // Anchored position and the local x, y the layout last wrote (or read back); a local
    // position that differs from it was written by someone else.
    mutable glm::vec2 m_anchoredPosition{0.0f};
    mutable glm::vec2 m_written{0.0f};

    Graphic* m_graphic = nullptr;
    CanvasGroup* m_canvasGroup = nullptr;
    Canvas* m_canvas = nullptr;
    Selectable* m_selectable = nullptr;
    Outline* m_outline = nullptr;
};

// Conversions between screen points and rectangles. `camera` is the canvas's camera for
// screen-space-camera and world-space canvases, nullptr for overlay canvases (whose world
// space is screen pixels).
namespace RectTransformUtility {
// The point of the rect's plane under the screen point, in the rect's local space (relative
// to its pivot). False when the plane is edge-on or behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                        const Camera* camera, glm::vec2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                        const Camera* camera, glm::vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                  const Camera* camera = nullptr);
// World point to screen pixels (the identity in x, y without a camera).
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
}  // namespace RectTransformUtility

}  // namespace hex
