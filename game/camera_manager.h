#pragma once
// CameraManager: gives everybody the scene's cameras: MainCamera, the camera tagged
// "MainCamera", and UICamera, the camera of the object named "Camera UI" (nullptr when the
// scene has none). Both are fetched when the manager wakes (it wakes last, priority 101) and
// again on a read that finds them gone. The follow and the shake (CameraFollow, CameraShaker)
// sit on the main camera's object.

#include "engine/core/object.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

namespace hex {
class Camera;
}

class CameraManager final : public QuorvGamesSDKSlim::Singleton<CameraManager> {
public:
    int ExecutionOrder() const override { return eExecutionOrder::CameraManager; }

    hex::Camera* MainCamera();
    hex::Camera* UICamera();

protected:
    void OnAwakeEvent() override;

private:
    void Fetch();

    hex::Ref<hex::Camera> m_MainCamera;
    hex::Ref<hex::Camera> m_UICamera;
};
