#pragma once
// EventSystem: routes the primary pointer (engine/platform/input.h) to the UI, each frame in
// Phase::Input at phase_order::k_uiEvents: after Input applies the frame's pointer events
// and before physics casts an untaken press into the world.
//
// What is under the pointer: the topmost raycast-target graphic of the topmost canvas
// (UISystem::Raycast: drawing order reversed; groups that do not block raycasts let presses
// through). Events go to that graphic's object or, when it has no behaviour for the event, to
// its nearest ancestor that has one; every enabled behaviour of that object implementing the
// handler gets it.
//
// - Press: enter (the hit object and its ancestors), then down. The object that took the
//   down, or failing that the nearest click handler, becomes the pressed object; the nearest
//   drag handler becomes the drag object. A press on a raycast target is taken by the UI:
//   physics' pointer blocker reports it, so the press does not reach colliders. The one
//   exception is a topmost graphic with blocksWorldPress() off (a full-screen press catcher):
//   the press is routed to it as usual and counts as over the UI, but the blocker does not
//   report it, so physics also casts it into the world.
// - While held: enter / exit follow the pointer; once the pointer is pixelDragThreshold() x
//   max(1, dpi / 160) pixels or more from the press position, begin drag, then drag on
//   every frame it moves. Beginning a drag on an object other than the pressed one sends the
//   pressed object its up and cancels its click.
// - Release: up to the pressed object; click when the nearest click handler under the
//   pointer is the pressed object (press and release on the same element); end drag; then
//   exit from everything (pointer semantics of a finger: nothing is hovered between touches).
//
// Handlers may destroy or disable anything; objects are held as Refs between frames.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_system.h"

namespace hex {

class Camera;
class Canvas;
class GameObject;
class Graphic;

class EventSystem final : public Service {
public:
    static constexpr int k_defaultDragThreshold = 10;  // pixels at 160 dpi

    explicit EventSystem(Runtime& runtime);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem() override;

    static EventSystem* Find();

    // Off: the pointer reaches no UI (and the UI takes no presses). On by default.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);

    int pixelDragThreshold() const { return m_dragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_dragThreshold = pixels < 0 ? 0 : pixels; }
    // The threshold in pixels on this screen.
    float effectiveDragThreshold() const;

    // Whether the pointer was over a raycast target when the UI last looked (each frame in
    // which it is pressed, held or released).
    bool IsPointerOverGameObject() const { return m_overUI; }
    // The UI took this frame's press (what physics' blocker answers): a press over a raycast
    // target whose topmost graphic blocks world presses.
    bool tookPressThisFrame() const { return m_tookPress; }
    bool isDragging() const { return m_dragging; }
    // The pressed and dragged objects of the current press, or nullptr.
    GameObject* pressedObject() const { return m_press.Get(); }
    GameObject* draggedObject() const { return m_drag.Get(); }

    // The frame's pointer processing (the input hook calls it).
    void Process();

private:
    // A raycast result held across frames: its objects as Refs, read back only while alive.
    struct StoredRaycast {
        Ref<GameObject> gameObject;
        Ref<Graphic> graphic;
        Ref<Canvas> canvas;
        Ref<Camera> camera;
        glm::vec3 worldPosition{0};
        glm::vec2 screenPosition{0};
        RaycastResult Get() const;
    };

    PointerEventData Fill() const;
    void UpdateHover(GameObject* target);
    void ReleaseHover();
    void InstallBlocker();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    void* m_blockerWorld = nullptr;  // the physics world our blocker was given to
    std::vector<UISystem::RaycastHit> m_hits;
    std::vector<Ref<GameObject>> m_hovered;  // hit object and its ancestors, deepest first
    std::vector<GameObject*> m_chain;
    Ref<GameObject> m_press;
    Ref<GameObject> m_rawPress;
    Ref<GameObject> m_drag;
    StoredRaycast m_current;
    StoredRaycast m_pressRaycast;
    glm::vec2 m_position{0};
    glm::vec2 m_delta{0};
    glm::vec2 m_pressPosition{0};
    int m_dragThreshold = k_defaultDragThreshold;
    bool m_enabled = true;
    bool m_overUI = false;
    bool m_tookPress = false;
    bool m_pressActive = false;
    bool m_dragging = false;
    bool m_eligibleForClick = false;
};

}  // namespace hex
