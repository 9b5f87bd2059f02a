#include "game/camera_shaker.h"

#include "engine/render/camera.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/game_config.h"
#include "game/camera_manager.h"

void CameraShaker::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Camera = GetComponent<hex::Camera>();
}

hex::Camera* CameraShaker::Camera() {
    if (!m_Camera) m_Camera = CameraManager::Instance().MainCamera();
    return m_Camera.Get();
}

void CameraShaker::Shake() {
    hex::Camera* camera = Camera();
    if (!camera) return;
    hex::Transform& t = camera->transform();
    // Completed rather than dropped: a shake cut short would leave the camera off its place,
    // and shakes in a row would walk it away.
    hex::Tweens::KillTarget(t, true);
    const auto& s = GameConfig::Instance()->Camera;
    hex::Tweens::ShakePosition(t, s.CameraShakeDuration, s.CameraShakeStrength, s.CameraShakeVibrato,
                               s.CameraShakeRandomness, s.CameraShakeSnapping, s.CameraShakeFadeOut);
}
