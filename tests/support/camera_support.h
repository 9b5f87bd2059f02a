#pragma once
// A main camera placed as the game's: above and behind the origin, looking down at it, on a
// 540 x 960 portrait screen.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace hex::testing {

inline Camera& MakeMainCamera() {
    auto& go = GameObject::Create("Main Camera");
    go.SetTag(std::string(Tags::MainCamera));
    go.transform().SetPosition({0, 10, -8});
    go.transform().SetRotation(Quat::Euler(50, 0, 0));
    auto& cam = go.AddComponent<Camera>();
    cam.SetTargetSize(540, 960);
    return cam;
}

}  // namespace hex::testing
