#pragma once
// Canvas: the root of a UI hierarchy, which the UI system lays out and draws into one draw
// list per frame. Put it on an object made with GameObject::CreateWith<RectTransform>.
//
// Render modes:
// - ScreenSpaceOverlay: the canvas covers the screen and draws over everything. Its rect is
//   the screen in canvas units (screen pixels / scaleFactor()); its world space is screen
//   pixels (origin bottom left), so world positions of its children are screen points.
// - ScreenSpaceCamera: the same rectangle, placed planeDistance() in front of worldCamera()
//   and facing it, so it fills that camera's view (without a camera it acts as an overlay).
// - WorldSpace: a rectangle in the world, sized and placed by its RectTransform (sizeDelta,
//   position, scale), seen through worldCamera() or the main camera.
// The canvas writes its own RectTransform in the two screen modes (anchors, size, pose, scale)
// whenever the screen, the scale factor or the camera changes; leave it alone there. A canvas
// switched to WorldSpace keeps the rect the screen mode left: place and size it afterwards.
//
// Drawing order: by ascending sortingOrder; at equal orders world-space and camera canvases
// before overlays, then in the order the canvases were enabled. The last drawn is the first
// to be pressed. A canvas below another
// enabled canvas is nested: its graphics belong to the root canvas's list and its own render
// mode and sorting order are not used.
//
// Scale factor: screen pixels per canvas unit. A CanvasScaler on the same object computes it
// from the screen size; without one it is the value given to SetScaleFactor (default 1).

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {

class Camera;
class CanvasScaler;
class RectTransform;
class Transform;
class UISystem;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
public:
    Canvas() = default;

    CanvasRenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    Camera* worldCamera() const { return m_camera.Get(); }
    void SetWorldCamera(Camera* camera);
    // Distance from the camera in ScreenSpaceCamera mode, world units. [Limit: > near plane]
    float planeDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance);
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    float scaleFactor() const;
    // Used without a CanvasScaler, and for world-space canvases (where it sets how finely
    // their texts are rasterised). [Limit: > 0]
    void SetScaleFactor(float factor);

    // The camera presses and drawing go through: nullptr for overlays (and camera mode without
    // a camera); for world space, worldCamera() or else the main camera.
    Camera* eventCamera() const;
    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    RectTransform* rectTransform() const;

    // The screen size in pixels the canvas lays itself out against (the Screen service's).
    static glm::vec2 ScreenSize();
    // The topmost enabled canvas at or above `t`, or nullptr.
    static Canvas* RootOf(const Transform& t);

    // Writes the canvas's own rect for the screen modes now (the UI system does it every
    // frame; game code may call it after changing the screen size to read layouts at once).
    void UpdateRootRect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    friend class CanvasScaler;

    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_camera;
    float m_planeDistance = 100;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1;
    CanvasScaler* m_scaler = nullptr;
    std::uint64_t m_enableSequence = 0;  // the UI system's order of enabling
    bool m_registered = false;
};

// CanvasScaler: sets the scale factor of the canvas on its object.
// - ConstantPixelSize: scaleFactor() as given.
// - ScaleWithScreenSize: the layout is made for referenceResolution() (1080 x 1920 by default)
//   and scaled to the screen. MatchWidthOrHeight blends, in log space, between fitting the
//   width (match 0) and the height (match 1): factor = 2^lerp(log2(w / refW), log2(h / refH),
//   match). Expand takes the smaller ratio (the whole reference area stays visible), Shrink the
//   larger one.
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;

    ScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode) { m_mode = mode; }
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);  // [Limit: > 0]
    const glm::vec2& referenceResolution() const { return m_reference; }
    void SetReferenceResolution(const glm::vec2& size);  // [Limit: > 0 on both axes]
    ScreenMatchMode screenMatchMode() const { return m_match; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_match = mode; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1

    // The factor for a screen of `screen` pixels.
    float ComputeScaleFactor(const glm::vec2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode m_match = ScreenMatchMode::MatchWidthOrHeight;
    glm::vec2 m_reference{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0;
    float m_scaleFactor = 1;
};

}  // namespace hex
