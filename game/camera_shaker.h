#pragma once
// CameraShaker: shakes the main camera. Shake() kills the tweens on the camera's transform and
// starts a position shake with the six shake settings of GameConfig's Camera group (duration,
// strength, vibrato, randomness, snapping, fade-out); the shake works on the local position and
// ends exactly where it began (a shake still running is completed first, so shakes in a row do
// not walk the camera away). The round game does not call it.
//
// While the camera follows the player's group (CameraFollow on the same object), the shake
// owns the position for its duration: each frame the tween writes the shaken position from its
// start and the follow's step after it only nudges it; the follow carries on when it ends.

#include "engine/core/object.h"
#include "framework/singleton.h"

namespace hex {
class Camera;
}

class CameraShaker final : public QuorvGamesSDKSlim::Singleton<CameraShaker> {
public:
    void Shake();

protected:
    void OnAwakeEvent() override;

private:
    hex::Camera* Camera();

    hex::Ref<hex::Camera> m_Camera;
};
