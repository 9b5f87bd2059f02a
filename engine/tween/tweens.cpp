/*
 * Hands the global tween functions on to the manager and keeps no state of its own. The two
 * creating functions go through Get() and wrap the manager's result in a handle; the rest ask
 * Instance(), and a null manager reads as zero tweens affected or as false.
 */
#include "engine/tween/tweens.h"

namespace hex::Tweens {

Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
    return Tween(TweenManager::Get().CreateDelayedCall(seconds, std::move(call), ignoreTimeScale));
}

// The return type is written hex::Sequence because plain Sequence in this namespace names this
// function, which hides the class.
hex::Sequence Sequence() { return hex::Sequence(TweenManager::Get().CreateSequence()); }

// Queries and kills do not install a manager: with none there is nothing to find.
int Kill(int id, bool complete) {
    auto* m = TweenManager::Instance();
    return m ? m->KillById(id, complete) : 0;
}
int KillTarget(const Object& target, bool complete) {
    auto* m = TweenManager::Instance();
    return m ? m->KillTarget(target, complete) : 0;
}
int KillAll(bool complete) {
    auto* m = TweenManager::Instance();
    return m ? m->KillAll(complete) : 0;
}
int KillAllExcept(std::span<const int> ids) {
    auto* m = TweenManager::Instance();
    return m ? m->KillAllExcept(ids) : 0;
}
int KillAllExcept(std::initializer_list<int> ids) {
    // Building the span explicitly picks the span overload instead of calling this one again.
    return KillAllExcept(std::span<const int>(ids.begin(), ids.size()));
}
int Complete(int id) {
    auto* m = TweenManager::Instance();
    return m ? m->CompleteById(id) : 0;
}
int Pause(int id) {
    auto* m = TweenManager::Instance();
    return m ? m->PauseById(id) : 0;
}
int Play(int id) {
    auto* m = TweenManager::Instance();
    return m ? m->PlayById(id) : 0;
}
bool IsTweening(int id, bool alsoCheckIfPlaying) {
    auto* m = TweenManager::Instance();
    return m && m->IsTweening(id, alsoCheckIfPlaying);
}
bool IsTweening(const Object& target, bool alsoCheckIfPlaying) {
    auto* m = TweenManager::Instance();
    return m && m->IsTweening(target, alsoCheckIfPlaying);
}
int PlayingCount() {
    auto* m = TweenManager::Instance();
    return m ? m->PlayingCount() : 0;
}
int TotalCount() {
    auto* m = TweenManager::Instance();
    return m ? m->TotalCount() : 0;
}

}  // namespace hex::Tweens
