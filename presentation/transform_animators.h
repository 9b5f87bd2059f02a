#pragma once
// The members of AnimatorBase that tween a transform: Mover (position), AnchorMover (a UI
// rectangle's anchored position), Rotator (rotation) and Scaler (local scale). Each records
// its object's start value when it is created; ResetValues puts it back.
//
// | member      | starts from the recorded value | relative | loops | update loop |
// | Mover       | yes                            | yes      | yes   | no          |
// | AnchorMover | yes                            | yes      | yes   | no          |
// | Rotator     | no (from wherever it is)       | yes      | yes   | no          |
// | Scaler      | no (or InitialScale, see below) | yes     | yes   | yes         |
//
// Positions are metres (canvas units for AnchorMover), rotations Euler degrees.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "presentation/animator_base.h"

namespace hex {
class RectTransform;
}

namespace QuorvGamesSDKSlim::Animation {

// Moves its object to FinalPosition (local or world per IsLocal).
class Mover : public AnimatorBase {
public:
    bool IsLocal = false;
    glm::vec3 FinalPosition{0.0f};

    void ResetValues() override;
    void StartAnimation() override;

protected:
    void Awake() override;

    glm::vec3 m_InitialPosition{0.0f};
};

// Moves its UI rectangle's 3D anchored position to FinalPosition. An object without a
// RectTransform is left alone. The start value is recorded once, at creation (or at the first
// start or reset, should the rectangle not have been there then).
class AnchorMover : public AnimatorBase {
public:
    // Kept for designer data; anchored positions are always relative to the parent.
    bool IsLocal = false;
    glm::vec3 FinalPosition{0.0f};

    void ResetValues() override;
    void StartAnimation() override;

protected:
    void Awake() override;
    // Records the anchored position unless that was done.
    void Init();

    glm::vec3 m_InitialPosition{0.0f};
    hex::Ref<hex::RectTransform> m_rectTransform;
    bool m_WasInit = false;
};

// Rotates its object by FinalLocalRotation around the object's own axes, adding to the
// rotation it has when the animation starts (the local or the world rotation per IsLocal).
// Wakes before default components (eExecutionOrder Animator), so others see it initialised.
class Rotator : public AnimatorBase {
public:
    bool IsLocal = true;
    // Euler degrees to add.
    glm::vec3 FinalLocalRotation{0.0f};

    int ExecutionOrder() const override;

    // Records the current rotation as the one ResetValues brings back.
    void SetInitialValues();
    void ResetValues() override;
    void StartAnimation() override;

protected:
    void Awake() override;

    glm::quat m_InitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Scales its object to FinalScale; with SetInitialScaleStart the local scale is first set to
// InitialScale.
class Scaler : public AnimatorBase {
public:
    glm::vec3 FinalScale{1.0f};
    bool SetInitialScaleStart = false;
    glm::vec3 InitialScale{1.0f};

    void ResetValues() override;
    void StartAnimation() override;

protected:
    void Awake() override;

    glm::vec3 m_InitialScale{1.0f};
};

}  // namespace QuorvGamesSDKSlim::Animation
