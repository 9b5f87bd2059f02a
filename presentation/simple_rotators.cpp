/*
 * Each loop callback of SimpleRotator names itself to Spin, which turns the object only on a match
 * with UpdateType, so a single loop drives it.
 */
#include "presentation/simple_rotators.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace QuorvGamesSDKSlim::Animation {

void SimpleRotator::Update() { Spin(eUpdateType::Update); }
void SimpleRotator::FixedUpdate() { Spin(eUpdateType::FixedUpdate); }
void SimpleRotator::LateUpdate() { Spin(eUpdateType::LateUpdate); }

void SimpleRotator::Spin(eUpdateType loop) {
    // Inside FixedUpdate deltaTime() is the fixed step.
    if (UpdateType == loop) transform().Rotate(RotationVector * Speed * hex::Time::deltaTime(), hex::Space::Self);
}

void SimpleRotatorV2::Update() {
    // With RotationVector (0, 90, 0), Speed 2 and a 0.02 s frame, this turns 3.6 degrees about y.
    transform().Rotate(RotationVector * Speed * hex::Time::deltaTime(), hex::Space::Self);
}

}  // namespace QuorvGamesSDKSlim::Animation
