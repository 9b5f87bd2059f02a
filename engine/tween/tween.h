#pragma once
// Tween handles. A tween lives in the TweenManager's pool; game code holds a Tween (or a
// Sequence), a small value of {slot index, generation}. Killing a tween bumps its slot's
// generation, so every handle to it goes inert at once: settings and controls do nothing and
// queries answer false or 0. Handles are cheap to copy and never dangle.
//
// Lifetime of a tween: created (playing) -> optional delay -> starts: captures its start
// value and calls OnStart -> plays its loops (OnUpdate every frame it moves, OnStepComplete
// at the end of each loop) -> completes (OnComplete) -> killed (OnKill) unless auto-kill is
// off, in which case it stays, complete, until Kill, Restart or Goto. Kill at any point also
// calls OnKill; that includes a kill caused by the target's destruction.
//
// Settings that shape the start (SetDelay, SetRelative, From) only take effect before the
// tween starts, that is in the frame it was created. A tween added to a Sequence is played by
// the sequence: controlling it on its own (Pause, Kill, Goto...) is refused with a warning.
//
// Everything here is main-thread only.

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace hex {

class AnimationCurve;

enum class LoopType : std::uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // each loop continues from where the last ended, adding the change again
};

enum class UpdateType : std::uint8_t {
    Normal,  // after Update and routines
    Late,    // after LateUpdate
    Fixed,   // after each fixed step, by the fixed delta
};

enum class RotateMode : std::uint8_t {
    Fast,           // shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // Euler angles tweened as numbers: 0 -> 720 on y spins twice
    WorldAxisAdd,   // relative: adds the angles around the world (for local: the parent's) axes
    LocalAxisAdd,   // relative: adds the angles around the object's own axes
};

enum class TweenCallback : std::uint8_t { Start, Update, StepComplete, Complete, Kill };

struct TweenKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no tween
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};

// What every handle can do. Controls are const: they act on the pooled tween, not the handle.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenKey key) : m_key(key) {}

    TweenKey key() const { return m_key; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.m_key == b.m_key; }

    // Alive: created and not yet killed (a complete tween with auto-kill off is active).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused, not complete. For a tween in a sequence, its sequence's state.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, excluding the delay; within the current loop when includeLoops is false.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for infinite loops); 0 for a dead tween.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    void Pause() const;
    // Resumes a paused tween; does nothing to a complete one (use Restart).
    void Play() const;
    // Back to the start value (at once, if it had started) and playing, with the delay again
    // unless includeDelay is false. Start values are not captured again.
    void Restart(bool includeDelay = true) const;
    // Jumps to `seconds` of play (loops included, delay skipped) without firing the tween's
    // own callbacks, then plays or pauses. Reaching the end completes it (OnComplete, and the
    // auto-kill). Starts the tween first if it had not started.
    void Goto(float seconds, bool andPlay = false) const;
    // Jumps to the end value and completes (OnComplete, then the kill if auto-kill is on).
    // An infinitely looping tween completes at the end of the loop it is in.
    void Complete() const;
    // With complete, Complete() first. OnKill fires either way.
    void Kill(bool complete = false) const;

protected:
    void ApplyId(int id) const;
    void ApplyEase(Ease ease) const;
    void ApplyEase(Ease ease, float overshootOrAmplitude, float period) const;
    void ApplyEase(const AnimationCurve& curve) const;
    void ApplyLoops(int count, LoopType type) const;
    void ApplyDelay(float seconds) const;
    void ApplyUpdate(UpdateType type, bool timeScaleIndependent) const;
    void ApplyAutoKill(bool autoKill) const;
    void ApplyCallback(TweenCallback which, std::function<void()> fn) const;

    TweenKey m_key;
};

// The fluent settings, returning the concrete handle type so chains keep it.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    // Any int; Tweens::Kill(id) and friends find the tween by it. Tweens have no id until set.
    Self& SetId(int id) { ApplyId(id); return self(); }
    Self& SetEase(Ease ease) { ApplyEase(ease); return self(); }
    // Back: overshoot (default 1.70158); Elastic: amplitude (default 1) and period (0.3).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        ApplyEase(ease, overshootOrAmplitude, period);
        return self();
    }
    // The curve maps t in [0, 1] to progress; it is copied.
    Self& SetEase(const AnimationCurve& curve) { ApplyEase(curve); return self(); }
    // count: plays in total, -1 for ever (0 and 1 both play once).
    Self& SetLoops(int count, LoopType type = LoopType::Restart) { ApplyLoops(count, type); return self(); }
    // Seconds before the tween starts (and captures its start value). Before the start only.
    Self& SetDelay(float seconds) { ApplyDelay(seconds); return self(); }
    // The loop that drives the tween; time-scale independent tweens use unscaled time (the
    // fixed loop always advances by the fixed step, and does not run while time is stopped).
    Self& SetUpdate(UpdateType type, bool timeScaleIndependent = false) {
        ApplyUpdate(type, timeScaleIndependent);
        return self();
    }
    Self& SetUpdate(bool timeScaleIndependent) {
        ApplyUpdate(UpdateType::Normal, timeScaleIndependent);
        return self();
    }
    // On by default: a complete tween is killed. Off keeps it for Restart / Goto.
    Self& SetAutoKill(bool autoKill) { ApplyAutoKill(autoKill); return self(); }

    Self& OnStart(std::function<void()> fn) { ApplyCallback(TweenCallback::Start, std::move(fn)); return self(); }
    Self& OnUpdate(std::function<void()> fn) { ApplyCallback(TweenCallback::Update, std::move(fn)); return self(); }
    Self& OnStepComplete(std::function<void()> fn) {
        ApplyCallback(TweenCallback::StepComplete, std::move(fn));
        return self();
    }
    Self& OnComplete(std::function<void()> fn) {
        ApplyCallback(TweenCallback::Complete, std::move(fn));
        return self();
    }
    Self& OnKill(std::function<void()> fn) { ApplyCallback(TweenCallback::Kill, std::move(fn)); return self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenSettings<Tween> {
public:
    using TweenSettings::TweenSettings;

    // The end value is added to the start value captured when the tween starts. For rotations
    // with RotateMode::Fast and for quaternions the end rotation is applied after the start
    // (around the object's own axes). Before the start only.
    Tween& SetRelative(bool relative = true);
    // Turns the tween around: the property jumps to the given value now and tweens back to
    // the value it has now. With relative, the given value is added to the current one.
    // Call it last in the chain, before the tween starts.
    Tween& From(bool relative = false);
};

// A timeline of tweens and callbacks, itself a tween (ids, loops, callbacks, kill...). Build
// it before it starts, that is in the frame it was created; later additions are refused.
// Tweens added must not have started either. A tween's own delay becomes part of its place
// on the timeline, and infinitely looping tweens are clamped to one loop. Sequences ignore
// eases, relative and From; Incremental loops play like Restart. Yoyo loops run the timeline
// backwards, with inserted callbacks firing on the way back too.
class Sequence final : public TweenSettings<Sequence> {
public:
    using TweenSettings::TweenSettings;

    // Puts the tween at the current end.
    Sequence& Append(const TweenHandle& tween);
    // Puts the tween where the last added tween starts (0 when none was added).
    Sequence& Join(const TweenHandle& tween);
    // Puts the tween at `atTime` seconds; beyond the end, the sequence grows.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

}  // namespace hex
