#pragma once
// Input: the primary pointer (a finger, or the mouse on a desktop). Every source — the
// window, a bot, a test — queues pointer events; the input phase of each frame applies them,
// so an injected press travels exactly the path of a real one.
//
// Per frame at most one press and one release take effect, and never a release in the frame
// of its press: a tap lasts at least one frame and every press is visible to the game.
// Positions are in pixels, origin bottom left.

#include <deque>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/runtime.h"

namespace hex {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    PointerAction action;
    glm::vec2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Stationary;
};

class Input final : public Service {
public:
    explicit Input(Runtime& runtime);
    ~Input() override;

    // Button 0 is the primary pointer; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);

    // Main thread. Applied in the next input phase.
    static void InjectPointerDown(glm::vec2 position);
    static void InjectPointerMove(glm::vec2 position);
    static void InjectPointerUp(glm::vec2 position);
    void Push(PointerEvent event);

    // The state of this frame, for engine modules (the UI event system).
    bool pressedThisFrame() const { return m_down; }
    bool releasedThisFrame() const { return m_up; }
    bool held() const { return m_held; }
    glm::vec2 position() const { return m_position; }
    glm::vec2 delta() const { return m_position - m_previous; }

    static Input& Get();

private:
    void Apply();

    Runtime& m_runtime;
    Runtime::HookId m_hook;
    std::deque<PointerEvent> m_queue;
    glm::vec2 m_position{0};
    glm::vec2 m_previous{0};
    bool m_held = false;
    bool m_down = false;
    bool m_up = false;
};

}  // namespace hex
