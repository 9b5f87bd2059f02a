#pragma once
// FaceCamera: turns its object to the main camera's rotation (CameraManager's MainCamera) when
// enabled and at every physics step, so world-space UI (earn messages) always faces the
// player. Without a camera it leaves the object as it is.

#include "engine/core/component.h"

namespace QuorvGamesSDKSlim::Collectable {

class FaceCamera final : public hex::Behaviour {
protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Face();
};

}  // namespace QuorvGamesSDKSlim::Collectable
