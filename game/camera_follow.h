#pragma once
// CameraFollow: the main camera following the player's group. It sits on the main camera's
// object and moves that object.
//
// Every frame, after all updates (LateUpdate at the camera priority, so the stickmen's
// positions of the frame are final: the crowd moves them before LateUpdate), and only while the
// player has at least one living stickman:
// - follow: the object's world position takes one critically damped smoothing step
//   (Vec3::SmoothDamp, smoothing time Camera.SmoothTime, no speed limit, the frame's delta,
//   velocity kept in m_Velocity between frames and levels) towards GetCenterPoint() +
//   Camera.CameraCurrentOffset;
// - zoom, only while IsZooming: the field of view moves the fraction min(delta, 1) of the way
//   towards MaximumZoom + (MinimumZoom - MaximumZoom) * clamp(spread / ZoomLimiter, 0, 1),
//   spread being GetGreatestDistance(); so a tight group gets the narrow MaximumZoom (20
//   degrees by default) and one spread over ZoomLimiter metres the wide MinimumZoom.
// Without stickmen the camera stays where it is.
//
// ResetVariables (on OnLevelLoaded and OnGameReset) clears IsZooming and puts the camera back
// to the field of view and world position it had when this component was created.
//
// The rotation is never touched: the offset is what keeps the group framed as the scene's
// camera frames the board (see the designer data's CameraCurrentOffset).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

namespace hex {
class Camera;
}

class CameraFollow final : public QuorvGamesSDKSlim::Singleton<CameraFollow> {
public:
    int ExecutionOrder() const override { return eExecutionOrder::CameraBehaviour; }

    // Zoom on the player's group; set on a win, cleared when a level loads.
    bool IsZooming = false;

    void ResetVariables();
    // The centre of the player's living stickmen: the one stickman's position, or the centre
    // of the axis-aligned box around all of them. The origin without stickmen.
    glm::vec3 GetCenterPoint() const;
    // The larger of that box's x and z sizes, metres (0 for fewer than two stickmen).
    float GetGreatestDistance() const;

    const glm::vec3& StartPosition() const { return m_StartPosition; }
    float StartFOV() const { return m_StartFOV; }

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    hex::Ref<hex::Camera> m_Camera;
    glm::vec3 m_Velocity{0.0f};
    float m_StartFOV = 0.0f;
    glm::vec3 m_StartPosition{0.0f};
    std::vector<hex::ScopedSubscription> m_subscriptions;
};
