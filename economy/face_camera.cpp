/*
 * Copies the main camera's rotation through one shared helper, so an object that was just enabled
 * is already aligned before its first physics step comes.
 */
#include "economy/face_camera.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/camera_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

void FaceCamera::OnEnable() { Face(); }

void FaceCamera::FixedUpdate() { Face(); }

void FaceCamera::Face() {
    hex::Camera* camera = CameraManager::Instance().MainCamera();
    if (camera) transform().SetRotation(camera->transform().rotation());
}

}  // namespace QuorvGamesSDKSlim::Collectable
