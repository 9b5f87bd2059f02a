/*
 * Samples the pointer during a press and derives two independent results from it: drag vectors and
 * a joystick state. InputDown fixes the start point, FixedUpdate measures against it and against
 * the previous sample, and InputUp ends the sampling. Raw drags are stored in pixels and converted
 * to inches only when Drag or DeltaDrag is read, using the density measured on waking. The
 * joystick direction outlives the release, because the next press may resume it.
 */
#include "ui/input_manager.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

constexpr float k_FallbackDPI = 320.0f;
constexpr float k_CmPerInch = 2.54f;
// A press that resumes a reset direction keeps its heading at this length.
constexpr float k_ResetDirectionLength = 0.05f;
// Compared with a squared length, which saves a square root: the threshold corresponds to a
// movement of 0.00001 pixels.
constexpr float k_MinDragSquared = 1e-10f;

const QuorvGamesSDKSlim::InputVariablesEditor& Settings() { return GameConfig::Instance()->Input; }

glm::vec2 Pointer() {
    const glm::vec3 p = hex::Input::mousePosition();
    return {p.x, p.y};
}

bool IsMoved(glm::vec2 v) { return glm::dot(v, v) >= k_MinDragSquared; }

}  // namespace

// For example, 1080 x 1920 pixels at 480 dpi give 2.25 x 4 inches, or 5.715 x 10.16 cm. With an
// unknown density the fallback of 320 makes the same screen 3.375 x 6 inches.
ScreenData ScreenData::Measure(glm::vec2 resolution, float dpi) {
    ScreenData d;
    d.m_OriginalRes = resolution;
    d.m_OriginalDPI = dpi;
    d.m_ScalingVector = {1, 1};
    d.Scaling = 1;
    d.m_FinalRes = resolution * d.m_ScalingVector;
    // A platform that does not know its density reports 0; a negative or NaN value is as
    // unknown, and dividing by it would turn every drag into nonsense.
    d.FinalDPI = dpi > 0 ? dpi * d.Scaling : k_FallbackDPI;
    d.m_ScreenSizeInch = d.m_FinalRes / d.FinalDPI * d.m_ScalingVector;
    d.m_ScreenSizeCm = d.m_ScreenSizeInch * k_CmPerInch;
    return d;
}

// The screen is measured once here; a later change of resolution or density does not reach
// m_ScreenData.
void InputManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_ScreenData = ScreenData::Measure({static_cast<float>(hex::Screen::width()), static_cast<float>(hex::Screen::height())},
                                       hex::Screen::dpi());
    if (LogScreenData) {
        const ScreenData& d = m_ScreenData;
        hex::Log::Info("input: screen ", d.m_OriginalRes.x, "x", d.m_OriginalRes.y, " px at ", d.m_OriginalDPI,
                       " dpi (final ", d.FinalDPI, "), ", d.m_ScreenSizeInch.x, "x", d.m_ScreenSizeInch.y, " in, ",
                       d.m_ScreenSizeCm.x, "x", d.m_ScreenSizeCm.y, " cm");
    }
}

void InputManager::OnEnable() {
    m_levelStarted = GameManagerBase::OnLevelStarted.AddScoped([this] {
        m_JoystickDirection = glm::vec2(0.0f);
        m_JoystickPosition = glm::vec2(0.0f);
        m_JoystickHandlePosition = glm::vec2(0.0f);
    });
}

void InputManager::OnDisable() { m_levelStarted = {}; }

// With a sensitivity of 2 at 320 dpi, a raw drag of 160 pixels reads as 160 * 2 / 320 = 1.
glm::vec2 InputManager::Drag() const {
    return m_Drag * Settings().DragSensitivity / m_ScreenData.FinalDPI * m_ScreenData.Scaling;
}

glm::vec2 InputManager::DeltaDrag() const {
    return m_DeltaDrag * Settings().DragSensitivity / m_ScreenData.FinalDPI * m_ScreenData.Scaling;
}

void InputManager::InputDown() {
    const glm::vec2 pointer = Pointer();
    const float scaling = m_ScreenData.Scaling;
    m_IsInputDown = true;
    m_InputDownPos = glm::vec3(pointer, 0.0f) * scaling;
    // Starting the last sample at the press point makes the first physics step's delta count from
    // there, not from the previous press.
    m_LastInputPos = m_InputDownPos;
    m_Drag = glm::vec2(0.0f);
    m_DeltaDrag = glm::vec2(0.0f);

    const auto& input = Settings();
    if (input.IsUseJoystick) {
        const QuorvGamesSDKSlim::JoystickData& joystick = input.Joystick;
        if (joystick.IsResetDirection) {
            // The zero test also protects the normalize below, which would yield NaN for a zero
            // vector.
            if (m_JoystickDirection != glm::vec2(0.0f)) {
                // Keep the old heading but start again from (almost) the centre.
                m_JoystickDirection = glm::normalize(m_JoystickDirection) * k_ResetDirectionLength;
                // The offset is in pixels, and RecomputeJoystick divides it by Radius: with a
                // radius of 100 the resumed direction is 0.0005 long, nearly centred but with the
                // old heading.
                m_JoystickPosition = pointer - m_JoystickDirection;
                RecomputeJoystick(pointer);
                OnInputDown.Raise(pointer);
                return;
            }
            m_JoystickDirection = glm::vec2(0.0f);
            m_JoystickPosition = pointer;
        } else {
            // The handle resumes where it was: the base sits behind the finger.
            m_JoystickPosition = pointer - m_JoystickDirection * joystick.Radius;
        }
        RecomputeJoystick(pointer);
    }
    OnInputDown.Raise(pointer);
}

// The drags are zeroed before the event, so a handler reading Drag() sees zero. The joystick
// values stay as they are for the next press.
void InputManager::InputUp() {
    m_IsInputDown = false;
    m_Drag = glm::vec2(0.0f);
    m_DeltaDrag = glm::vec2(0.0f);
    OnInputUp.Raise();
}

// For a press at x 100 sampled at 110 and then 130, the drag is 10 then 30 and the delta 10 then
// 20. A finger held still away from its start keeps raising OnDrag, but not OnDragDelta. Handlers
// of both events see the joystick of the previous step, since it is recomputed last.
void InputManager::FixedUpdate() {
    if (!m_IsInputDown) return;
    const glm::vec2 pointer = Pointer();
    const glm::vec3 scaled = glm::vec3(pointer, 0.0f) * m_ScreenData.Scaling;
    m_Drag = glm::vec2(scaled - m_InputDownPos);
    m_DeltaDrag = glm::vec2(scaled - m_LastInputPos);
    if (IsMoved(m_Drag)) OnDrag.Raise(Drag());
    if (IsMoved(m_DeltaDrag)) OnDragDelta.Raise(DeltaDrag());
    m_LastInputPos = scaled;
    if (Settings().IsUseJoystick) RecomputeJoystick(pointer);
}

// Takes the base as input and may move it, so callers set m_JoystickPosition first. With radius
// 100, base (0, 0) and pointer (150, 0), both modes give direction (1, 0) and handle (100, 0); a
// static base stays put, while a following one moves 50 to (50, 0), so base plus handle meets the
// finger.
void InputManager::RecomputeJoystick(glm::vec2 pointer) {
    const QuorvGamesSDKSlim::JoystickData& joystick = Settings().Joystick;
    const float radius = joystick.Radius;
    if (!(radius > 0)) {
        // A joystick without a radius has no direction; dividing by it would spread NaN into
        // every position the HUD draws.
        m_JoystickDirection = glm::vec2(0.0f);
        m_JoystickPosition = pointer;
        m_JoystickHandlePosition = glm::vec2(0.0f);
        return;
    }
    m_JoystickDirection = (pointer - m_JoystickPosition) / radius;
    const float length = glm::length(m_JoystickDirection);
    if (joystick.IsStatic) {
        if (length > 1) m_JoystickDirection /= length;
    } else if (length > 1) {
        // The base follows the finger, so the handle stays on the rim.
        m_JoystickDirection /= length;
        const float distance = glm::distance(m_JoystickPosition, pointer);
        m_JoystickPosition += m_JoystickDirection * (distance - radius);
    }
    m_JoystickHandlePosition = m_JoystickDirection * radius;
}
