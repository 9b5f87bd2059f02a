/*
 * Turns queued pointer events into one stable state per frame. Push and the Inject calls only
 * append; Apply, hooked into the input phase, consumes events in order and sets the position and
 * flags that the getters read until the next frame. Events it cannot show yet stay queued.
 */
#include "engine/platform/input.h"

#include "engine/core/phase_order.h"
#include "engine/core/trace.h"

namespace hex {

Input::Input(Runtime& runtime) : m_runtime(runtime) {
    // Before everything else of the input phase: the UI event system reads this state.
    m_hook = runtime.AddHook(Phase::Input, phase_order::k_input, [this] { Apply(); });
}

Input::~Input() { m_runtime.RemoveHook(m_hook); }

Input& Input::Get() { return Runtime::Current().GetService<Input>(); }

void Input::Push(PointerEvent event) { m_queue.push_back(event); }

// Down, Up, Down, Up queued together take four frames, one event each. Down, Move, Up takes two:
// the move joins the press, and the release follows a frame later.
void Input::Apply() {
    m_down = m_up = false;
    // Saved before any event is applied, so the delta covers the whole movement of this frame.
    m_previous = m_position;
    while (!m_queue.empty()) {
        const PointerEvent e = m_queue.front();
        if (e.action == PointerAction::Down) {
            if (m_down || m_up) break;  // the next press waits for the next frame
            if (m_held) {               // a press while held: treat as a move
                m_position = e.position;
                m_queue.pop_front();
                continue;
            }
            m_held = m_down = true;
        } else if (e.action == PointerAction::Up) {
            if (m_down || m_up) break;  // a press shows for a frame before its release
            // A release without a press is dropped, and its position is ignored.
            if (!m_held) {
                m_queue.pop_front();
                continue;
            }
            m_held = false;
            m_up = true;
        }
        m_position = e.position;
        m_queue.pop_front();
    }
    if (Trace::IsOn() && (m_down || m_up)) {
        Trace::Line(m_down ? "input.down" : "input.up").Field("x", m_position.x).Field("y", m_position.y);
    }
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Get().m_down; }
bool Input::GetMouseButton(int button) { return button == 0 && Get().m_held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Get().m_up; }
glm::vec3 Input::mousePosition() { return glm::vec3(Get().m_position, 0.0f); }

int Input::touchCount() {
    const Input& in = Get();
    // The release frame still counts as a touch; otherwise GetTouch would return its default and
    // Ended would never be seen.
    return (in.m_held || in.m_up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const Input& in = Get();
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = in.m_position;
    // In a press frame this includes the jump from the pointer's last known position, so Began can
    // carry a large delta.
    t.deltaPosition = in.m_position - in.m_previous;
    if (in.m_down) {
        t.phase = TouchPhase::Began;
    } else if (in.m_up) {
        t.phase = TouchPhase::Ended;
    } else {
        t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    return t;
}

void Input::InjectPointerDown(glm::vec2 position) { Get().Push({PointerAction::Down, position}); }
void Input::InjectPointerMove(glm::vec2 position) { Get().Push({PointerAction::Move, position}); }
void Input::InjectPointerUp(glm::vec2 position) { Get().Push({PointerAction::Up, position}); }

}  // namespace hex
