/*
 * Forwards each handle call to the TweenManager with the handle's key, so handles hold no tween
 * state themselves. Each call fetches the manager anew and copes with its absence: queries answer
 * false or 0, settings and controls do nothing, and chaining calls still return the handle.
 * Whether a key is still alive is left to the manager. Sequence calls that add a tween pass two
 * keys, the sequence's and the added tween's.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_manager.h"

namespace hex {
namespace {
// Handles outlive managers (a test's runtime, a service torn down first): no manager, no-op.
TweenManager* Manager() { return TweenManager::Instance(); }
}  // namespace

// The null test comes first, so && never calls through a missing manager. The queries fetch the
// manager twice and rely on it not changing in between, which main-thread use ensures.
bool TweenHandle::IsActive() const { return Manager() && Manager()->IsActive(m_key); }
bool TweenHandle::IsPlaying() const { return Manager() && Manager()->IsPlaying(m_key); }
bool TweenHandle::IsComplete() const { return Manager() && Manager()->IsComplete(m_key); }
float TweenHandle::Elapsed(bool includeLoops) const { return Manager() ? Manager()->Elapsed(m_key, includeLoops) : 0.0f; }
float TweenHandle::Duration(bool includeLoops) const {
    return Manager() ? Manager()->Duration(m_key, includeLoops) : 0.0f;
}
int TweenHandle::CompletedLoops() const { return Manager() ? Manager()->CompletedLoops(m_key) : 0; }

void TweenHandle::Pause() const {
    // One fetch serves both the test and the call; the methods below keep to this pattern.
    if (auto* m = Manager()) m->Pause(m_key);
}
void TweenHandle::Play() const {
    if (auto* m = Manager()) m->Play(m_key);
}
void TweenHandle::Restart(bool includeDelay) const {
    if (auto* m = Manager()) m->Restart(m_key, includeDelay);
}
void TweenHandle::Goto(float seconds, bool andPlay) const {
    if (auto* m = Manager()) m->Goto(m_key, seconds, andPlay);
}
void TweenHandle::Complete() const {
    if (auto* m = Manager()) m->Complete(m_key);
}
void TweenHandle::Kill(bool complete) const {
    if (auto* m = Manager()) m->Kill(m_key, complete);
}

void TweenHandle::ApplyId(int id) const {
    if (auto* m = Manager()) m->SetId(m_key, id);
}
void TweenHandle::ApplyEase(Ease ease) const {
    if (auto* m = Manager()) m->SetEase(m_key, ease);
}
void TweenHandle::ApplyEase(Ease ease, float overshootOrAmplitude, float period) const {
    // SetEase(Ease::OutElastic, 2) arrives here as amplitude 2 and period 0, and the 0 selects the
    // default period of 0.3.
    if (auto* m = Manager()) m->SetEase(m_key, ease, EaseParams{overshootOrAmplitude, period});
}
void TweenHandle::ApplyEase(const AnimationCurve& curve) const {
    if (auto* m = Manager()) m->SetEase(m_key, curve);
}
void TweenHandle::ApplyLoops(int count, LoopType type) const {
    if (auto* m = Manager()) m->SetLoops(m_key, count, type);
}
void TweenHandle::ApplyDelay(float seconds) const {
    if (auto* m = Manager()) m->SetDelay(m_key, seconds);
}
void TweenHandle::ApplyUpdate(UpdateType type, bool timeScaleIndependent) const {
    if (auto* m = Manager()) m->SetUpdate(m_key, type, timeScaleIndependent);
}
void TweenHandle::ApplyAutoKill(bool autoKill) const {
    if (auto* m = Manager()) m->SetAutoKill(m_key, autoKill);
}
void TweenHandle::ApplyCallback(TweenCallback which, std::function<void()> fn) const {
    // Moved to spare a copy of whatever the function captured. Without a manager it is destroyed
    // on return, uncalled, and its captures are released.
    if (auto* m = Manager()) m->SetCallback(m_key, which, std::move(fn));
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* m = Manager()) m->SetRelative(m_key, relative);
    return *this;
}
Tween& Tween::From(bool relative) {
    if (auto* m = Manager()) m->From(m_key, relative);
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    // The sequence's key goes first and the added tween's last. Both are plain TweenKeys, so
    // swapping them would still compile.
    if (auto* m = Manager()) m->SequenceAppend(m_key, tween.key());
    return *this;
}
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* m = Manager()) m->SequenceJoin(m_key, tween.key());
    return *this;
}
Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (auto* m = Manager()) m->SequenceInsert(m_key, atTime, tween.key());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* m = Manager()) m->SequenceAppendInterval(m_key, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* m = Manager()) m->SequencePrependInterval(m_key, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* m = Manager()) m->SequenceAppendCallback(m_key, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    // As in ApplyCallback, having no manager means the function is dropped uncalled.
    if (auto* m = Manager()) m->SequenceInsertCallback(m_key, atTime, std::move(fn));
    return *this;
}

}  // namespace hex
