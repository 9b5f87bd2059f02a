/*
 * Each animator records a start value, which ResetValues writes back after the base's own reset,
 * and builds its tween in StartAnimation for Own to run. BeginStart comes before the tween is
 * made; its flag says whether the object first returns to the recorded value. Mover and Rotator
 * pick local or world space by IsLocal at every step.
 */
#include "presentation/transform_animators.h"

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "framework/execution_order.h"

namespace QuorvGamesSDKSlim::Animation {

// Mover ---------------------------------------------------------------------------------------

void Mover::Awake() {
    AnimatorBase::Awake();
    // IsLocal must stay the same from here on, since only one space is recorded. A local (0, 1, 0)
    // under an unrotated, unscaled parent at (5, 0, 0) is (5, 1, 0) in the world, so switching
    // later would restore the wrong place.
    m_InitialPosition = IsLocal ? transform().localPosition() : transform().position();
}

void Mover::ResetValues() {
    AnimatorBase::ResetValues();
    if (IsLocal) {
        transform().SetLocalPosition(m_InitialPosition);
    } else {
        transform().SetPosition(m_InitialPosition);
    }
}

void Mover::StartAnimation() {
    BeginStart(true);
    hex::Transform& t = transform();
    Own(IsLocal ? hex::Tweens::LocalMove(t, FinalPosition, Duration) : hex::Tweens::Move(t, FinalPosition, Duration),
        {.relative = true, .loops = true});
}

// AnchorMover ---------------------------------------------------------------------------------

void AnchorMover::Awake() {
    AnimatorBase::Awake();
    Init();
}

void AnchorMover::Init() {
    // Without this guard, a later start or reset would record a position from the middle of a move
    // as the start.
    if (m_WasInit) return;
    m_rectTransform = dynamic_cast<hex::RectTransform*>(&transform());
    // The cast gives null for a plain transform; the flag stays false, so the next call tries
    // again.
    if (!m_rectTransform) return;
    m_InitialPosition = m_rectTransform->anchoredPosition3D();
    m_WasInit = true;
}

void AnchorMover::ResetValues() {
    AnimatorBase::ResetValues();
    Init();
    if (hex::RectTransform* rect = m_rectTransform.Get()) rect->SetAnchoredPosition3D(m_InitialPosition);
}

void AnchorMover::StartAnimation() {
    // Must come before BeginStart, which returns the rectangle to the recorded position.
    Init();
    BeginStart(true);
    if (hex::RectTransform* rect = m_rectTransform.Get()) {
        Own(hex::Tweens::AnchorPos3D(*rect, FinalPosition, Duration), {.relative = true, .loops = true});
    }
}

// Rotator -------------------------------------------------------------------------------------

int Rotator::ExecutionOrder() const { return eExecutionOrderBase::Animator; }

void Rotator::Awake() {
    AnimatorBase::Awake();
    SetInitialValues();
}

void Rotator::SetInitialValues() {
    // Calling this again later moves the rotation that ResetValues returns to.
    m_InitialRotation = IsLocal ? transform().localRotation() : transform().rotation();
}

void Rotator::ResetValues() {
    AnimatorBase::ResetValues();
    if (IsLocal) {
        transform().SetLocalRotation(m_InitialRotation);
    } else {
        transform().SetRotation(m_InitialRotation);
    }
}

void Rotator::StartAnimation() {
    BeginStart(false);
    hex::Transform& t = transform();
    // The angles are added: (0, 90, 0) started at 30 degrees about y ends one pass at 120, and a
    // restart from there adds another 90.
    constexpr hex::RotateMode mode = hex::RotateMode::LocalAxisAdd;
    Own(IsLocal ? hex::Tweens::LocalRotate(t, FinalLocalRotation, Duration, mode)
                : hex::Tweens::Rotate(t, FinalLocalRotation, Duration, mode),
        {.relative = true, .loops = true});
}

// Scaler --------------------------------------------------------------------------------------

void Scaler::Awake() {
    AnimatorBase::Awake();
    m_InitialScale = transform().localScale();
}

void Scaler::ResetValues() {
    AnimatorBase::ResetValues();
    // Restores the scale recorded in Awake, not InitialScale, which only StartAnimation uses.
    transform().SetLocalScale(m_InitialScale);
}

void Scaler::StartAnimation() {
    BeginStart(false);
    // Set before the tween is created so that it grows or shrinks from InitialScale.
    if (SetInitialScaleStart) transform().SetLocalScale(InitialScale);
    Own(hex::Tweens::Scale(transform(), FinalScale, Duration), {.relative = true, .loops = true, .updateLoop = true});
}

}  // namespace QuorvGamesSDKSlim::Animation
