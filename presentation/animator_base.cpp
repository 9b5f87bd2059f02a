/*
 * Implements the shared life cycle of a single owned tween. A member's start is meant to run
 * BeginStart, create its tween and pass it to Own; stopping or restarting completes and kills that
 * tween.
 */
#include "presentation/animator_base.h"

#include <algorithm>

#include "engine/core/random.h"
#include "framework/game_manager.h"

namespace QuorvGamesSDKSlim::Animation {

void AnimatorBase::Awake() {
    // Replaces any StartTime set by the designer.
    if (RandomStartTime) StartTime = hex::Random::value();
}

void AnimatorBase::Start() { SetRestartAction(); }

void AnimatorBase::OnEnable() {
    m_GameResetSubscription = GameManagerV1::GameManagerBase::OnGameReset.AddScoped([this] { OnGameReset(); });
    ResetValues();
    if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::OnDisable() {
    m_GameResetSubscription.Reset();
    StopAnimation();
}

void AnimatorBase::OnGameReset() {
    // Animations under the reserved ids outlive the reset: their tweens survive its kill, so
    // their objects are left as they are too.
    if (std::ranges::find(TweenIDsBase::IdsBase, FinalID()) != TweenIDsBase::IdsBase.end()) return;
    ResetValues();
}

void AnimatorBase::ResetValues() { StopAnimation(); }

void AnimatorBase::StartAnimation() {
    Tween.Kill(true);
    m_IsPlaying = true;
}

void AnimatorBase::StopAnimation() {
    m_IsPlaying = false;
    Tween.Kill(true);
}

void AnimatorBase::RestartAnimation() {
    // Resetting first makes the new run begin from the restored start value, not the end value
    // that stopping leaves.
    ResetValues();
    StartAnimation();
}

// m_IsPlaying stays true while paused.
void AnimatorBase::PauseAnimation() { Tween.Pause(); }

void AnimatorBase::ContinueAnimation() { Tween.Play(); }

void AnimatorBase::SetId(hex::Tween tween) {
    if (tween.IsActive() && FinalID() != k_NoId) tween.SetId(FinalID());
}

void AnimatorBase::BeginStart(bool resetValues) {
    // The qualified call bypasses the member's override, which would otherwise call back into
    // BeginStart without end.
    AnimatorBase::StartAnimation();
    if (!resetValues) return;
    // The reset goes through StopAnimation, which clears the flag the start just set.
    ResetValues();
    m_IsPlaying = true;
}

void AnimatorBase::Own(hex::Tween tween, TweenOptions options) {
    tween.SetEase(Ease);
    if (options.relative) tween.SetRelative(IsRelative);
    if (options.loops) tween.SetLoops(LoopCount, LoopType);
    if (options.updateLoop) tween.SetUpdate(UpdateType, UpdateFrameIndependant);
    Tween = tween;
    SetId(Tween);
    // With StartTime 0.25 and Duration 2 the tween jumps to 0.5 seconds and plays on; 0 and 1
    // cause no jump.
    if (StartTime > 0.0f && StartTime < 1.0f) Tween.Goto(StartTime * Duration, true);
}

}  // namespace QuorvGamesSDKSlim::Animation
