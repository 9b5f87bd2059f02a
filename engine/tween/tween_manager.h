#pragma once
// TweenManager: the engine service that owns every tween and plays them.
//
// Storage: tweens live in a pool of fixed-size chunks, so a record never moves once made
// (callbacks may create tweens and grow the pool while a tween is being played). Killed slots
// are recycled with a new generation. Each update loop (normal, late, fixed) keeps a list of
// {slot, generation} in creation order; a tween that was killed, moved to another loop or
// taken into a sequence simply no longer matches its entry, which the next pass drops.
//
// Frame: the normal loop runs in Phase::AfterUpdate, the late loop in AfterLateUpdate and the
// fixed loop in AfterFixedStep (phase_order::k_tweens, k_lateTweens, k_fixedTweens). A tween created before the
// pass of its loop moves in that pass, by that frame's delta; one created during a pass
// (from a tween callback) waits for the next one.
//
// Targets: a tween may name the engine object its property belongs to. The manager watches
// it; when it is destroyed, its tweens are killed (OnKill fires, the target is not touched),
// and a tween inside a sequence is skipped from then on. Kill-by-target uses the same index.
//
// Install with runtime.AddService<TweenManager>(runtime); Tweens:: functions install one on
// first use if none is. Main-thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/tween/target_index.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace hex {

class TweenManager final : public Service {
public:
    explicit TweenManager(Runtime& runtime);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // The current runtime's manager, or nullptr when none is installed (handles then do
    // nothing).
    static TweenManager* Instance() { return s_instance; }
    // The current runtime's manager, installed on first use.
    static TweenManager& Get();

    // Creation -----------------------------------------------------------------------------
    // A value tween; `end` holds the end value in the slot layout of `kind` (see
    // detail::ValueKind). Returns an empty key when the target is already destroyed.
    TweenKey CreateValue(Object* target, detail::ValueKind kind, const glm::vec4& end, float duration,
                         detail::ErasedSetter&& setter, detail::ErasedGetter&& getter);
    TweenKey CreateDelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale);
    TweenKey CreateSequence();
    // Extra data of punch and shake tweens, right after CreateValue.
    void SetPunch(TweenKey key, float oscillations, float elasticity, bool snapping);
    // The (emptied) waypoint list of a shake, to fill from 0 back to 0; nullptr if dead.
    std::vector<glm::vec3>* ShakePath(TweenKey key, bool snapping);
    void SetLookAt(TweenKey key, const glm::vec3& up);

    // Per-tween settings and queries (what handles call) --------------------------------------
    void SetId(TweenKey key, int id);
    void SetEase(TweenKey key, Ease ease);
    void SetEase(TweenKey key, Ease ease, const EaseParams& params);
    void SetEase(TweenKey key, const AnimationCurve& curve);
    void SetLoops(TweenKey key, int count, LoopType type);
    void SetDelay(TweenKey key, float seconds);
    void SetUpdate(TweenKey key, UpdateType type, bool timeScaleIndependent);
    void SetAutoKill(TweenKey key, bool autoKill);
    void SetRelative(TweenKey key, bool relative);
    void From(TweenKey key, bool relative);
    void SetCallback(TweenKey key, TweenCallback which, std::function<void()> fn);

    bool IsActive(TweenKey key) const;
    bool IsPlaying(TweenKey key) const;
    bool IsComplete(TweenKey key) const;
    float Elapsed(TweenKey key, bool includeLoops) const;
    float Duration(TweenKey key, bool includeLoops) const;
    int CompletedLoops(TweenKey key) const;

    void Pause(TweenKey key);
    void Play(TweenKey key);
    void Restart(TweenKey key, bool includeDelay);
    void Goto(TweenKey key, float seconds, bool andPlay);
    void Complete(TweenKey key);
    void Kill(TweenKey key, bool complete);

    // Sequences ------------------------------------------------------------------------------
    void SequenceInsert(TweenKey sequence, float atTime, TweenKey tween);
    void SequenceAppend(TweenKey sequence, TweenKey tween);
    void SequenceJoin(TweenKey sequence, TweenKey tween);
    void SequenceAppendInterval(TweenKey sequence, float seconds);
    void SequencePrependInterval(TweenKey sequence, float seconds);
    void SequenceInsertCallback(TweenKey sequence, float atTime, std::function<void()> fn);
    void SequenceAppendCallback(TweenKey sequence, std::function<void()> fn);

    // Global control (tweens inside sequences are left to their sequence) --------------------
    // Each returns how many tweens it affected.
    int KillById(int id, bool complete);
    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    int KillAllExcept(std::span<const int> ids);
    int CompleteById(int id);
    int PauseById(int id);
    int PlayById(int id);
    bool IsTweening(int id, bool alsoCheckIfPlaying) const;
    bool IsTweening(const Object& target, bool alsoCheckIfPlaying);

    // Every tween alive, sequence members included.
    int TotalCount() const { return static_cast<int>(m_aliveCount); }
    // Tweens not in a sequence that are playing (not paused, not complete; delays count).
    int PlayingCount() const;
    // Slots in the pool; grows in chunks, never shrinks.
    std::size_t Capacity() const { return m_coreChunks.size() * k_chunkSize; }
    // Grows the pool to at least `tweens` slots now, so later creation does not allocate.
    void Reserve(std::size_t tweens);
    // What the engine reserves at start (Engine's constructor): more than a level makes, so
    // the first level's tweens find a grown pool instead of growing it as they are made.
    static constexpr std::size_t k_warmUpTweens = 4096;
    void WarmUp() { Reserve(k_warmUpTweens); }

    // Plays one loop by the given deltas; the frame hooks call this, benchmarks may too.
    void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

private:
    static constexpr std::uint32_t k_chunkShift = 8;
    static constexpr std::uint32_t k_chunkSize = 1u << k_chunkShift;
    static constexpr std::uint32_t k_chunkMask = k_chunkSize - 1;
    // Separate allocations per record kind, so the frame loop streams through timing and
    // values without the cold records in between.
    struct CoreChunk {
        detail::TweenCore records[k_chunkSize];
    };
    struct ValueChunk {
        detail::TweenValue records[k_chunkSize];
    };
    struct ColdChunk {
        detail::TweenCold records[k_chunkSize];
    };
    struct ListEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // What a step remembers of a tween before calling out, to notice a kill or a control.
    struct Witness {
        std::uint32_t generation;
        std::uint32_t epoch;
    };

    detail::TweenCore& Core(std::uint32_t i) const { return m_corePtrs[i >> k_chunkShift][i & k_chunkMask]; }
    detail::TweenValue& Value(std::uint32_t i) const { return m_valuePtrs[i >> k_chunkShift][i & k_chunkMask]; }
    detail::TweenCold& Cold(std::uint32_t i) const { return m_coldPtrs[i >> k_chunkShift][i & k_chunkMask]; }
    // The tween's slot when the key is alive, else k_noTween.
    std::uint32_t Resolve(TweenKey key) const;
    // Resolve, and refuse (with a warning naming `what`) tweens played by a sequence.
    std::uint32_t ResolveFree(TweenKey key, const char* what) const;
    // Resolve, for settings that only apply before the start.
    std::uint32_t ResolveUnstarted(TweenKey key, const char* what) const;
    std::uint32_t ResolveSequence(TweenKey key, const char* what) const;
    Witness Watch(std::uint32_t i) const { return {Core(i).generation, Cold(i).epoch}; }
    bool Unchanged(std::uint32_t i, Witness w) const {
        return Core(i).generation == w.generation && Cold(i).epoch == w.epoch;
    }

    std::uint32_t Allocate(detail::ValueKind kind, float duration);
    void AddChunk();
    void List(std::uint32_t i, UpdateType type);
    void AttachTarget(std::uint32_t i, Object& target);
    void DetachTarget(std::uint32_t i);
    void OnObjectDestroyed(Object& object);
    // Keys of the alive tweens outside sequences that `pred(slot)` accepts, in a buffer
    // borrowed from m_scratch (calls may nest: a nested one gets a buffer of its own).
    template <class Pred>
    std::vector<TweenKey> SnapshotFree(Pred pred);
    void ReturnScratch(std::vector<TweenKey>&& keys);
    int KillKeys(std::vector<TweenKey>&& keys, bool complete);

    // Playback (tween_playback.cpp) --------------------------------------------------------
    void Step(std::uint32_t i, detail::TweenCore& c, float dt);
    bool Begin(std::uint32_t i);
    void Advance(std::uint32_t i, float dt);
    void Finish(std::uint32_t i);
    void NextLoop(std::uint32_t i);
    void MoveWithin(std::uint32_t i, float position, bool silent);
    void JumpTo(std::uint32_t i, double elapsed);
    void CompleteNow(std::uint32_t i);
    void KillNow(std::uint32_t i);
    void Render(std::uint32_t i);
    void ApplyIncrementalShift(std::uint32_t i, int loops);
    bool Fire(std::uint32_t i, std::function<void()> detail::TweenCold::*which);
    bool FireSequenceCallback(std::uint32_t seq, std::uint32_t callback);
    void Capture(std::uint32_t i);
    double FullDuration(const detail::TweenCore& c) const;
    double ElapsedOf(const detail::TweenCore& c) const;
    glm::vec4 ReadValue(std::uint32_t i);
    void WriteValue(std::uint32_t i, const glm::vec4& v);
    float SequenceTime(const detail::TweenCore& c, float position) const;
    void SequenceMove(std::uint32_t seq, float from, float to, bool includeFrom, bool silent);
    void ChildForwardTo(std::uint32_t child, float local);
    void ChildJumpTo(std::uint32_t child, float local);

    Runtime& m_runtime;
    std::vector<std::unique_ptr<CoreChunk>> m_coreChunks;
    std::vector<std::unique_ptr<ValueChunk>> m_valueChunks;
    std::vector<std::unique_ptr<ColdChunk>> m_coldChunks;
    // The records of each chunk, one load away.
    std::vector<detail::TweenCore*> m_corePtrs;
    std::vector<detail::TweenValue*> m_valuePtrs;
    std::vector<detail::TweenCold*> m_coldPtrs;
    std::uint32_t m_used = 0;  // slots ever handed out; those past it are untouched
    std::vector<std::uint32_t> m_free;
    std::size_t m_aliveCount = 0;
    std::vector<ListEntry> m_lists[3];
    detail::TargetIndex m_targets;
    std::vector<TweenKey> m_scratch;
    std::vector<Runtime::HookId> m_hooks;
    SubscriptionToken m_destroyedToken = kNoSubscription;

    static TweenManager* s_instance;
};

}  // namespace hex
