/*
 * Turns a bot's gestures into injected pointer events, one step per run of the frame-end hook. The
 * gesture and the index of its next point carry the state between frames. Once pressed, a gesture
 * is kept until its release is injected, and the bot is not asked again before that.
 */
#include "app/bot_player.h"

#include <algorithm>

#include "engine/core/phase_order.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace hexdrop {
namespace {

// After the frame is drawn and the program's screenshots are taken: the bot looks at the
// picture of this frame, and what it presses is applied in the next frame's input phase.
constexpr int k_botFrame = hex::phase_order::k_screenshots + 100;

void TracePress(const Bot& bot, const char* action, glm::vec2 at) {
    if (!hex::Trace::IsOn()) return;
    hex::Trace::Line("bot.press").Field("bot", bot.Name()).Field("action", action).Field("x", at.x).Field("y", at.y);
}

}  // namespace

BotPlayer::BotPlayer(hex::Runtime& runtime, std::unique_ptr<Bot> bot) : m_runtime(runtime), m_bot(std::move(bot)) {
    m_hook = m_runtime.AddHook(hex::Phase::FrameEnd, k_botFrame, [this] { Frame(); });
}

BotPlayer::~BotPlayer() { m_runtime.RemoveHook(m_hook); }

std::optional<glm::vec2> BotPlayer::OnScreen(const Gesture::Point& point) {
    glm::vec2 at(point.position);
    if (!point.onScreen) {
        const hex::Camera* camera = hex::Camera::main();
        if (!camera) return std::nullopt;
        const glm::vec3 screen = camera->WorldToScreenPoint(point.position);
        if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
        at = glm::vec2(screen);
    }
    // The last pixel is size minus one: on a screen 1080 wide, x 1500 becomes 1079.
    const auto w = static_cast<float>(hex::Screen::width() - 1), h = static_cast<float>(hex::Screen::height() - 1);
    return glm::vec2(std::clamp(at.x, 0.0f, w), std::clamp(at.y, 0.0f, h));
}

void BotPlayer::Frame() {
    if (!m_gesture) {
        m_reader.Read(m_view);
        m_gesture = m_bot->Decide(m_view, hex::Runtime::Current().time().unscaledTime);
        m_next = 0;
        // A gesture without points must go here, or the release branch below would lift a finger
        // that never pressed.
        if (!m_gesture || m_gesture->points.empty()) {
            m_gesture.reset();
            return;
        }
    }
    const auto& points = m_gesture->points;
    // Two points take three frames: down at m_next 0, move at 1, release at 2.
    if (m_next >= points.size()) {
        hex::Input::InjectPointerUp(m_last);
        TracePress(*m_bot, "up", m_last);
        m_gesture.reset();
        return;
    }
    // A later point that cannot be placed leaves the finger at m_last; the step still counts, so
    // the release is not delayed.
    if (const std::optional<glm::vec2> at = OnScreen(points[m_next])) {
        m_last = *at;
    } else if (m_next == 0) {  // nowhere to press: the gesture is dropped
        m_gesture.reset();
        return;
    }
    if (m_next == 0) {
        hex::Input::InjectPointerDown(m_last);
        TracePress(*m_bot, "down", m_last);
    } else {
        hex::Input::InjectPointerMove(m_last);
    }
    ++m_next;
}

}  // namespace hexdrop
