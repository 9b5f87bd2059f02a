#pragma once
// AnimatorBase: a component that animates its object with one tween of the tween library,
// configured by designer fields and driven by a start / stop / reset protocol that its owner
// (a screen, usually) or the component itself calls. Members (Mover, Scaler, ...) differ only
// in what they tween and what start value they record; see transform_animators.h and
// color_animators.h.
//
// Protocol:
// - Awake (creation): with RandomStartTime, StartTime becomes a random value in [0, 1].
// - Start (first frame): SetRestartAction().
// - OnEnable: listens to GameManagerBase::OnGameReset, ResetValues(), then StartAnimation()
//   when PlayOnEnable. OnDisable: stops listening, StopAnimation().
// - StartAnimation: a tween still owned is completed and killed first, then the member makes
//   its tween (Duration, Ease and, per member, relative, loops and update loop), gives it the
//   id (SetId) and, when 0 < StartTime < 1, jumps it to StartTime x Duration and lets it play.
// - StopAnimation completes and kills the owned tween: the object is left at the end value.
// - ResetValues stops, then puts back the start value the member recorded.
// - A game reset resets the member unless its id is one of TweenIDsBase::IdsBase (those
//   animations keep playing through a reset, as their tweens survive its kill).
//
// Ids: FinalID() is TweenID when UseTweenID, else Id; k_NoId (-9999) gives the tween no id.
//
// Main thread only; the tween advances in the tween library's loops.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/tween_ids.h"

namespace QuorvGamesSDKSlim::Animation {

class AnimatorBase : public hex::Behaviour {
public:
    static constexpr int k_NoId = -9999;

    // Designer settings, read whenever an animation starts. ----------------------------------
    // Start the animation whenever the component is enabled.
    bool PlayOnEnable = false;
    // Pick a random start phase at creation.
    bool RandomStartTime = false;
    // [0, 1] start phase as a fraction of Duration; used only when strictly between 0 and 1.
    float StartTime = 0;
    // Take the tween id from TweenID instead of Id.
    bool UseTweenID = false;
    // Free tween id; k_NoId means none.
    int Id = k_NoId;
    // Tween id from the reserved ids (TweenIDsBase); -80 is Default.
    int TweenID = TweenIDsBase::Default;
    // [Limit: > 0] seconds of one cycle.
    float Duration = 1;
    hex::Ease Ease = hex::Ease::Linear;
    // The end value is added to the start value (members that support it).
    bool IsRelative = false;
    // The loop the tween advances in, and whether it ignores the time scale (members that
    // support it: Scaler, SpriteColorChanger).
    hex::UpdateType UpdateType = hex::UpdateType::Normal;
    bool UpdateFrameIndependant = false;
    // Cycles of the tween; 0 and 1 play once, -1 loops forever.
    int LoopCount = 0;
    hex::LoopType LoopType = hex::LoopType::Restart;

    // The tween currently owned (inert when none).
    hex::Tween Tween;

    bool IsPlaying() const { return m_IsPlaying; }

    // Does nothing here; a game's member may prepare a restart on the first frame.
    virtual void SetRestartAction() {}
    virtual void OnGameReset();
    virtual void ResetValues();
    virtual void StartAnimation();
    virtual void StopAnimation();
    virtual void RestartAnimation();
    virtual void PauseAnimation();
    // Gives the tween FinalID(), unless the tween is dead or the id is k_NoId.
    virtual void SetId(hex::Tween tween);
    void ContinueAnimation();

protected:
    AnimatorBase() = default;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    int FinalID() const { return UseTweenID ? TweenID : Id; }

    // Which shared settings a member's tween takes (the rest are left at the library's).
    struct TweenOptions {
        bool relative = false;
        bool loops = false;
        bool updateLoop = false;
    };
    // The first step of every member's start: the base start, then, for members that start
    // from their recorded value, ResetValues(). The animation counts as playing afterwards.
    void BeginStart(bool resetValues);
    // The last steps of every member's start: the shared settings, ownership, the id and the
    // start phase.
    void Own(hex::Tween tween, TweenOptions options);

    bool m_IsPlaying = false;

private:
    hex::ScopedSubscription m_GameResetSubscription;
};

}  // namespace QuorvGamesSDKSlim::Animation
