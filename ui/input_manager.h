#pragma once
// InputManager: turns the HUD input button's presses into drag vectors measured in physical
// screen distance (inches x GameConfig.Input.DragSensitivity) and, when
// GameConfig.Input.IsUseJoystick, into a virtual joystick's direction. It raises static input
// events; in this game the stickmen are steered by line drawing, so nothing subscribes.
//
// Positions are screen pixels (origin bottom left). The drag is sampled once per physics
// step while pressed; a press that does not move raises OnInputDown and no drag events.
// OnInputDown carries the pointer in pixels; OnDrag / OnDragDelta carry the reported values
// (Drag(), DeltaDrag()), raised only when the raw vector is not zero.
//
// Joystick (Input.Joystick, read at each use): the base starts under the finger (or, without
// IsResetDirection, behind it so the handle resumes its old direction); the direction is
// (pointer - base) / Radius, clamped to length 1 when IsStatic, otherwise the base is dragged
// after the finger so the handle stays on the rim. A Radius of 0 or less keeps the direction
// at zero. OnLevelStarted zeroes direction, base and handle.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/static_state.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

// Screen measurements, taken when the input manager is created.
struct ScreenData {
    glm::vec2 m_OriginalRes{0};
    float m_OriginalDPI = 0;
    glm::vec2 m_FinalRes{0};
    float FinalDPI = 320;  // the reported DPI x Scaling, or 320 when the platform reports 0 (or less)
    glm::vec2 m_ScreenSizeInch{0};
    glm::vec2 m_ScreenSizeCm{0};
    glm::vec2 m_ScalingVector{1, 1};
    float Scaling = 1;

    static ScreenData Measure(glm::vec2 resolution, float dpi);
};

class InputManager final : public QuorvGamesSDKSlim::Singleton<InputManager> {
public:
    int ExecutionOrder() const override { return QuorvGamesSDKSlim::eExecutionOrderBase::InputManager; }

    static inline hex::StaticEvent<glm::vec2> OnInputDown{"OnInputDown"};
    static inline hex::StaticEvent<> OnInputUp{"OnInputUp"};
    static inline hex::StaticEvent<glm::vec2> OnDrag{};
    static inline hex::StaticEvent<glm::vec2> OnDragDelta{};

    bool LogScreenData = false;

    void InputDown();
    void InputUp();

    bool IsInputDown() const { return m_IsInputDown; }
    // Inches of finger travel x DragSensitivity.
    glm::vec2 Drag() const;
    glm::vec2 DeltaDrag() const;
    glm::vec2 JoystickDirection() const { return m_JoystickDirection; }
    glm::vec2 JoystickPosition() const { return m_JoystickPosition; }
    glm::vec2 JoystickHandlePosition() const { return m_JoystickHandlePosition; }
    const ScreenData& m_ScreenDataRef() const { return m_ScreenData; }

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void RecomputeJoystick(glm::vec2 pointer);

    ScreenData m_ScreenData;
    bool m_IsInputDown = false;
    glm::vec3 m_InputDownPos{0};
    glm::vec3 m_LastInputPos{0};
    glm::vec2 m_Drag{0};
    glm::vec2 m_DeltaDrag{0};
    glm::vec2 m_JoystickDirection{0};
    glm::vec2 m_JoystickPosition{0};
    glm::vec2 m_JoystickHandlePosition{0};
    hex::ScopedSubscription m_levelStarted;
};
