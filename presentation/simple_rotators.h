#pragma once
// Constant spin without a tween: the object turns about its own axes by RotationVector x Speed
// degrees per second of the loop's time (game time; the fixed step in the physics loop).

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace QuorvGamesSDKSlim::Animation {

// Spins in the loop chosen by UpdateType.
class SimpleRotator : public hex::Behaviour {
public:
    enum class eUpdateType {
        Update = 0,       // every frame
        FixedUpdate = 1,  // every physics step
        LateUpdate = 2,   // after every frame's updates
    };

    eUpdateType UpdateType = eUpdateType::Update;
    float Speed = 1;
    // Degrees per second per unit of Speed, about the object's x, y and z.
    glm::vec3 RotationVector{0.0f};

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Spin(eUpdateType loop);
};

// The same spin, every frame.
class SimpleRotatorV2 : public hex::Behaviour {
public:
    float Speed = 1;
    glm::vec3 RotationVector{0.0f};

protected:
    void Update() override;
};

}  // namespace QuorvGamesSDKSlim::Animation
