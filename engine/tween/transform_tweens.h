#pragma once
// Transform shortcuts. The target of each tween is the transform, so KillTarget(transform)
// stops them and destroying the object kills them. World-space shortcuts read and write the
// world pose, Local ones the local pose. Rotations are Euler degrees (z, then x, then y).
//
// Punches and shakes work on the local pose and always end exactly on the value they started
// from. Their shapes (time runs linearly through them unless SetEase says otherwise):
// - Punch: offset(t) = punch * sin(2 pi n t) * (1 - t), with n = max(1, vibrato * duration)
//   oscillations; the parts that swing back past the start are scaled by elasticity (0: never
//   past the start, 1: as far back as forward). Rotation punches are Euler degrees applied
//   after the start rotation.
// - Shake: a path of m = clamp(vibrato * duration, 2, 1000) straight segments from 0 through
//   m - 1 random points back to 0. The first point goes in a random direction, each later one
//   roughly opposite to the one before, turned by up to `randomness` degrees about a random
//   axis; its length is the strength (per axis), times 1 - k / m with fadeOut. The points are
//   drawn from Random::Generator() when the shake is made, so a seeded run repeats them.
//   Snapping rounds the offsets to whole units.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace hex {
class Transform;
}

namespace hex::Tweens {

Tween Move(Transform& t, const glm::vec3& end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);

// Local scale.
Tween Scale(Transform& t, const glm::vec3& end, float duration);
Tween Scale(Transform& t, float uniformEnd, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);
Tween ScaleZ(Transform& t, float end, float duration);

// `eulerDegrees` is the end rotation, or the rotation to add for the *AxisAdd modes.
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration);
Tween LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);
// Turns the world rotation so forward faces `worldPosition`, as seen when the tween starts.
Tween LookAt(Transform& t, const glm::vec3& worldPosition, float duration, const glm::vec3& up = {0, 1, 0});

Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1, bool snapping = false);
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1);

// Strength: metres (position), degrees (rotation) or scale units, per axis or on all three.
Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

}  // namespace hex::Tweens
