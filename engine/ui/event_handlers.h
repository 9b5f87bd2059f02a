#pragma once
// Pointer events of the UI and the interfaces behaviours implement to receive them. A
// behaviour that derives from one of the handler interfaces gets that event when the event
// system delivers it to its object (see EventSystem for who gets what and when):
//
//   class Knob final : public Behaviour, public IDragHandler {
//       void OnDrag(const PointerEventData& e) override { ... e.delta ... }
//   };
//
// Only enabled behaviours on active objects receive events.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace hex {

class Camera;
class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the graphic's object
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    glm::vec3 worldPosition{0};
    glm::vec2 screenPosition{0};
    bool isValid() const { return gameObject != nullptr; }
};

// The primary pointer as the event system sees it. Object pointers are valid during the call
// that receives the data; do not keep them (keep a Ref instead).
struct PointerEventData {
    glm::vec2 position{0};       // screen pixels, origin bottom left
    glm::vec2 delta{0};          // since the last frame
    glm::vec2 pressPosition{0};  // where the current press began
    int button = 0;              // always the primary pointer
    bool dragging = false;
    bool eligibleForClick = false;
    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it at the press
    GameObject* pointerEnter = nullptr;     // deepest object the pointer is over
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the object hit at the press
    GameObject* pointerDrag = nullptr;      // the object receiving the drag
    Camera* pressEventCamera = nullptr;     // camera of the pressed canvas (nullptr: overlay)
    Camera* enterEventCamera = nullptr;
};

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
protected:
    ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& e) = 0;
protected:
    ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& e) = 0;
protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& e) = 0;
protected:
    ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& e) = 0;
protected:
    ~IPointerClickHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
protected:
    ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(const PointerEventData& e) = 0;
protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& e) = 0;
protected:
    ~IEndDragHandler() = default;
};

}  // namespace hex
