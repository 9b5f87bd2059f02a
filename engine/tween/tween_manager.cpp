/*
 * Keeps tweens in a pool of slots, each split over three parallel records (core, value, cold), and
 * hands out keys made of a slot index and a generation. Three runtime hooks step the pool with the
 * normal, late and fixed deltas, and a fourth registration reacts when a target object is
 * destroyed. Calls that take a key resolve it first, so a key to a dead tween is ignored. A tween
 * put into a sequence leaves the update lists and most control calls then refuse it, as its
 * sequence decides its timing. Callbacks may kill or create tweens, so bulk kills collect keys
 * first and resolve each one again before using it.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/phase_order.h"
#include "engine/core/trace.h"

namespace hex {

using namespace detail;

TweenManager* TweenManager::s_instance = nullptr;

// The hooks capture this and a reference to the runtime's time state, so both must stay in place
// until the destructor removes the hooks.
TweenManager::TweenManager(Runtime& runtime) : m_runtime(runtime) {
    // A second manager (refused by the runtime, which then drops it) must not take over.
    if (!s_instance) s_instance = this;
    TimeState& t = runtime.time();
    m_hooks.push_back(runtime.AddHook(Phase::AfterUpdate, phase_order::k_tweens, [this, &t] {
        Update(UpdateType::Normal, t.deltaTime, t.unscaledDeltaTime);
    }));
    m_hooks.push_back(runtime.AddHook(Phase::AfterLateUpdate, phase_order::k_lateTweens, [this, &t] {
        Update(UpdateType::Late, t.deltaTime, t.unscaledDeltaTime);
    }));
    // The fixed step is passed as both the scaled and the unscaled delta, so a fixed tween is
    // given the same step whether or not it ignores the time scale.
    m_hooks.push_back(runtime.AddHook(Phase::AfterFixedStep, phase_order::k_fixedTweens, [this, &t] {
        Update(UpdateType::Fixed, t.fixedDeltaTime, t.fixedDeltaTime);
    }));
    m_destroyedToken = runtime.objectDestroyed().Add([this](Object& object) { OnObjectDestroyed(object); });
}

TweenManager::~TweenManager() {
    for (Runtime::HookId id : m_hooks) m_runtime.RemoveHook(id);
    m_runtime.objectDestroyed().Remove(m_destroyedToken);
    // A manager that never became the instance must leave the pointer to the real one alone.
    if (s_instance == this) s_instance = nullptr;
    // Tweens die silently with the manager: no callbacks, and targets are not touched, as
    // the scenes (and so the targets) are already gone when services are torn down.
}

// The first call adds the manager to the current runtime as a service. Its constructor sets
// s_instance, so later calls return at once.
TweenManager& TweenManager::Get() {
    if (s_instance) return *s_instance;
    Runtime& runtime = Runtime::Current();
    return runtime.AddService<TweenManager>(runtime);
}

// ---------------------------------------------------------------------------------------
// Pool

void TweenManager::AddChunk() {
    // The three chunks are added together so that one index reaches the same slot in all of them.
    // The chunks are separate heap blocks: growing the pointer tables moves no record, and a
    // reference to a record survives a later AddChunk.
    m_coreChunks.push_back(std::make_unique<CoreChunk>());
    m_valueChunks.push_back(std::make_unique<ValueChunk>());
    m_coldChunks.push_back(std::make_unique<ColdChunk>());
    m_corePtrs.push_back(m_coreChunks.back()->records);
    m_valuePtrs.push_back(m_valueChunks.back()->records);
    m_coldPtrs.push_back(m_coldChunks.back()->records);
}

// Grows the pool in whole chunks, so the capacity may end up above the number asked for. The free
// list, the scratch buffer and the update lists get room as well, to avoid growing them during
// play.
void TweenManager::Reserve(std::size_t tweens) {
    while (Capacity() < tweens) AddChunk();
    m_free.reserve(tweens);
    m_scratch.reserve(tweens);
    for (auto& list : m_lists) list.reserve(tweens);
}

// Takes the most recently freed slot first and only then moves the m_used mark forward, so m_used
// bounds every index handed out so far. A negative duration becomes 0. The new tween is alive,
// playing, set to auto-kill and in the normal update list.
std::uint32_t TweenManager::Allocate(ValueKind kind, float duration) {
    std::uint32_t i;
    if (!m_free.empty()) {
        i = m_free.back();
        m_free.pop_back();
    } else {
        if (m_used == Capacity()) AddChunk();
        i = m_used++;
    }
    TweenCore& c = Core(i);
    // The generation must survive the reset, since it is what tells this tween from older ones in
    // the same slot.
    const std::uint32_t generation = c.generation;
    c = TweenCore{};
    c.generation = generation;
    c.duration = std::max(0.0f, duration);
    c.kind = kind;
    c.flags = k_alive | k_playing | k_autoKill;
    Value(i) = TweenValue{};

    // Callbacks, boxes and sequence data were cleared by the kill; the rest is reset here.
    TweenCold& k = Cold(i);
    k.target = nullptr;
    k.prevByTarget = k_noTween;
    k.nextByTarget = k_noTween;
    k.parent = k_noTween;
    k.id = 0;
    k.delay = 0;
    k.get = nullptr;
    k.end = glm::vec4(0.0f);
    k.aux = glm::vec4(0.0f);
    k.easeParams = EaseParams{};

    ++m_aliveCount;
    List(i, UpdateType::Normal);
    return i;
}

// Puts the tween in one update type. The member flag names its current list, while the listed bits
// record which lists already hold an entry for it. Going Normal, Late, Normal therefore leaves one
// entry in each list and only the member flag changes back; without the listed bit the normal list
// would hold the tween twice.
void TweenManager::List(std::uint32_t i, UpdateType type) {
    TweenCore& c = Core(i);
    c.updateType = type;
    c.flags = (c.flags & ~k_memberFlags) | MemberFlag(type);
    const std::uint32_t bit = ListedFlag(type);
    if (!(c.flags & bit)) {
        c.flags |= bit;
        m_lists[static_cast<int>(type)].push_back({i, c.generation});
    }
}

// Turns a key into a slot index, or k_noTween if the key is empty, out of range, dead or from an
// earlier use of the slot. The index is only good until a callback runs, after which the key has
// to be resolved again.
std::uint32_t TweenManager::Resolve(TweenKey key) const {
    if (key.generation == 0 || key.index >= m_used) return k_noTween;
    const TweenCore& c = Core(key.index);
    return (c.generation == key.generation && (c.flags & k_alive)) ? key.index : k_noTween;
}

// For calls that would upset a sequence's timing if used on one of its children. A dead key fails
// silently; a child gives a warning.
std::uint32_t TweenManager::ResolveFree(TweenKey key, const char* what) const {
    const std::uint32_t i = Resolve(key);
    if (i != k_noTween && (Core(i).flags & k_inSequence)) {
        Log::Warning("tween: ", what, " on a tween inside a sequence is ignored; control the sequence");
        return k_noTween;
    }
    return i;
}

// Lets unstarted children of a sequence through, which is why SetDelay tests for k_inSequence
// itself.
std::uint32_t TweenManager::ResolveUnstarted(TweenKey key, const char* what) const {
    const std::uint32_t i = Resolve(key);
    if (i != k_noTween && (Core(i).flags & k_started)) {
        Log::Warning("tween: ", what, " after the tween started is ignored; set it in the frame the tween is made");
        return k_noTween;
    }
    return i;
}

// Guards the calls that build a sequence. A nested sequence is closed to changes because its
// parent stored its length when it was inserted, and would not notice later growth.
std::uint32_t TweenManager::ResolveSequence(TweenKey key, const char* what) const {
    const std::uint32_t s = Resolve(key);
    if (s == k_noTween) return k_noTween;
    const TweenCore& c = Core(s);
    if (c.kind != ValueKind::Sequence) return k_noTween;
    if (c.flags & (k_started | k_inSequence)) {
        Log::Warning("tween: sequence ", what, " after the sequence ",
                     (c.flags & k_started) ? "started" : "was nested in another", " is ignored");
        return k_noTween;
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// Targets

void TweenManager::AttachTarget(std::uint32_t i, Object& target) {
    // The tweens of one object form a doubly linked chain through their cold records, with head
    // and tail kept in m_targets. New tweens go to the tail, so a walk from the head meets them in
    // the order they were attached.
    bool added = false;
    detail::TargetIndex::Chain& chain = m_targets.FindOrAdd(&target, added);
    // Watch is called once per object, with its first tween, and is paired with the Unwatch made
    // when the chain goes away.
    if (added) target.Watch();
    TweenCold& k = Cold(i);
    k.target = &target;
    k.prevByTarget = chain.tail;
    k.nextByTarget = k_noTween;
    if (chain.tail != k_noTween) {
        Cold(chain.tail).nextByTarget = i;
    } else {
        chain.head = i;
    }
    chain.tail = i;
}

void TweenManager::DetachTarget(std::uint32_t i) {
    TweenCold& k = Cold(i);
    Object* target = k.target;
    // A tween without a target is in no chain, so detaching twice does no harm.
    if (!target) return;
    detail::TargetIndex::Chain* chain = m_targets.Find(target);
    if (chain) {
        // Each side is patched either in the neighbour or, at an end of the chain, in the chain
        // itself. Removing B from A, B, C links A to C; removing A makes B the head.
        if (k.prevByTarget != k_noTween) {
            Cold(k.prevByTarget).nextByTarget = k.nextByTarget;
        } else {
            chain->head = k.nextByTarget;
        }
        if (k.nextByTarget != k_noTween) {
            Cold(k.nextByTarget).prevByTarget = k.prevByTarget;
        } else {
            chain->tail = k.prevByTarget;
        }
        // The last tween is gone, so the index entry and the watch go too. The chain pointer must
        // not be used after Erase.
        if (chain->head == k_noTween) {
            m_targets.Erase(target);
            target->Unwatch();
        }
    }
    k.target = nullptr;
    k.prevByTarget = k_noTween;
    k.nextByTarget = k_noTween;
}

void TweenManager::OnObjectDestroyed(Object& object) {
    detail::TargetIndex::Chain* chain = m_targets.Find(&object);
    if (!chain) return;
    // The head is copied out first because Erase removes the chain it is read from.
    std::uint32_t i = chain->head;
    m_targets.Erase(&object);
    object.Unwatch();
    // Unhook the whole chain before any OnKill runs: those may kill or make other tweens.
    std::vector<TweenKey> keys;
    // Swapping leaves m_scratch empty, so a bulk kill made from inside an OnKill works on a buffer
    // of its own and cannot overwrite this list.
    keys.swap(m_scratch);
    keys.clear();
    while (i != k_noTween) {
        TweenCold& k = Cold(i);
        const std::uint32_t next = k.nextByTarget;
        k.target = nullptr;
        k.prevByTarget = k_noTween;
        k.nextByTarget = k_noTween;
        TweenCore& c = Core(i);
        // A child is only marked here, not killed, since the entries of its sequence still refer
        // to its slot by index.
        if (c.flags & k_inSequence) {
            c.flags |= k_targetLost;
        } else {
            keys.push_back({i, c.generation});
        }
        i = next;
    }
    for (const TweenKey& key : keys) {
        // An OnKill run earlier in this loop may already have killed this tween, and its slot may
        // even hold a new one.
        if (Resolve(key) != k_noTween) KillNow(key.index);
    }
    ReturnScratch(std::move(keys));
}

// ---------------------------------------------------------------------------------------
// Creation

TweenKey TweenManager::CreateValue(Object* target, ValueKind kind, const glm::vec4& end, float duration,
                                   detail::ErasedSetter&& setter, detail::ErasedGetter&& getter) {
    // A null target is allowed. Such a tween is in no chain, so neither KillTarget nor the
    // destruction of an object reaches it.
    if (target && target->IsDestroyed()) {
        Log::Warning("tween: the target is already destroyed; no tween was made");
        return {};
    }
    const std::uint32_t i = Allocate(kind, duration);
    TweenValue& v = Value(i);
    v.set = setter.fn;
    v.setCtx = setter.ctx;
    // The range test relies on the order of ValueKind, from Float to Vec4. For other kinds apply
    // keeps its default.
    if (kind >= ValueKind::Float && kind <= ValueKind::Vec4) v.apply = setter.apply;
    TweenCold& k = Cold(i);
    k.get = getter.fn;
    k.getCtx = getter.ctx;
    k.end = end;
    // Boxes are moved into the slot's rare data and stay there until the kill clears them.
    if (setter.box || getter.box) {
        TweenRare& r = k.Rare();
        r.setBox = std::move(setter.box);
        r.getBox = std::move(getter.box);
    }
    if (target) AttachTarget(i, *target);
    return {i, Core(i).generation};
}

// A delayed call is a tween that moves no value: the wait is its duration, not its delay. It can
// therefore be paused, given an id or put into a sequence like other tweens.
TweenKey TweenManager::CreateDelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
    const std::uint32_t i = Allocate(ValueKind::None, seconds);
    TweenCore& c = Core(i);
    c.ease = Ease::Linear;
    if (ignoreTimeScale) c.flags |= k_unscaled;
    Cold(i).action = std::move(call);
    return {i, c.generation};
}

// A sequence starts with no length and grows as things are added. With lastInsert at 0, a Join on
// an empty sequence starts at time 0.
TweenKey TweenManager::CreateSequence() {
    const std::uint32_t i = Allocate(ValueKind::Sequence, 0);
    TweenCore& c = Core(i);
    c.ease = Ease::Linear;
    Cold(i).Rare().lastInsert = 0;
    return {i, c.generation};
}

void TweenManager::SetPunch(TweenKey key, float oscillations, float elasticity, bool snapping) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return;
    TweenCore& c = Core(i);
    c.ease = Ease::Linear;
    if (snapping) c.flags |= k_snapping;
    // Oscillations go in x and elasticity in y. SetLookAt stores its up vector in the same aux
    // field, so one tween cannot use both.
    Cold(i).aux = glm::vec4(std::max(oscillations, 0.0f), Mathf::Clamp01(elasticity), 0, 0);
}

// Returns the tween's own path vector for the caller to fill, or null for a dead key. Earlier
// points are dropped first. The pointer leads into the slot's data and must not be kept beyond the
// life of the tween.
std::vector<glm::vec3>* TweenManager::ShakePath(TweenKey key, bool snapping) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return nullptr;
    TweenCore& c = Core(i);
    c.ease = Ease::Linear;
    if (snapping) c.flags |= k_snapping;
    std::vector<glm::vec3>& path = Cold(i).Rare().path;
    path.clear();
    return &path;
}

void TweenManager::SetLookAt(TweenKey key, const glm::vec3& up) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return;
    Core(i).flags |= k_lookAt;
    Cold(i).aux = glm::vec4(up, 0);
}

// ---------------------------------------------------------------------------------------
// Settings

void TweenManager::SetId(TweenKey key, int id) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return;
    Cold(i).id = id;
    // A flag of its own marks that an id was set, so 0 is a usable id and is not confused with the
    // value Allocate writes.
    Core(i).flags |= k_hasId;
}

void TweenManager::SetEase(TweenKey key, Ease ease) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween || Core(i).kind == ValueKind::Sequence) return;
    TweenCore& c = Core(i);
    c.ease = ease;
    // A plain ease cancels an earlier curve or parameter set. Their data stays in the slot, but
    // the flags no longer point to it.
    c.flags &= ~(k_customEase | k_easeParams);
}

void TweenManager::SetEase(TweenKey key, Ease ease, const EaseParams& params) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween || Core(i).kind == ValueKind::Sequence) return;
    TweenCore& c = Core(i);
    c.ease = ease;
    c.flags &= ~(k_customEase | k_easeParams);
    // Two zeros count as no parameters given: the flag stays off and the stored parameters are not
    // touched.
    if (params.overshootOrAmplitude != 0 || params.period != 0) {
        Cold(i).easeParams = params;
        c.flags |= k_easeParams;
    }
}

void TweenManager::SetEase(TweenKey key, const AnimationCurve& curve) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween || Core(i).kind == ValueKind::Sequence) return;
    Cold(i).Rare().curve = curve;
    TweenCore& c = Core(i);
    c.flags &= ~k_easeParams;
    c.flags |= k_customEase;
}

void TweenManager::SetLoops(TweenKey key, int count, LoopType type) {
    const std::uint32_t i = ResolveFree(key, "SetLoops");
    if (i == k_noTween) return;
    TweenCore& c = Core(i);
    // Any negative count is stored as -1, meaning endless, and 0 is raised to 1, so FullDuration
    // only has to test the sign.
    c.loops = count < 0 ? -1 : std::max(count, 1);
    c.loopType = type;
}

void TweenManager::SetDelay(TweenKey key, float seconds) {
    const std::uint32_t i = ResolveUnstarted(key, "SetDelay");
    if (i == k_noTween) return;
    if (Core(i).flags & k_inSequence) {
        Log::Warning("tween: SetDelay on a tween inside a sequence is ignored; insert it later instead");
        return;
    }
    // The delay is held twice: delayLeft in the core record and the full figure in the cold one,
    // which SequenceInsert adds to the start time.
    Core(i).delayLeft = std::max(0.0f, seconds);
    Cold(i).delay = Core(i).delayLeft;
}

void TweenManager::SetUpdate(TweenKey key, UpdateType type, bool timeScaleIndependent) {
    const std::uint32_t i = ResolveFree(key, "SetUpdate");
    if (i == k_noTween) return;
    List(i, type);
    TweenCore& c = Core(i);
    if (timeScaleIndependent) {
        c.flags |= k_unscaled;
    } else {
        c.flags &= ~k_unscaled;
    }
}

void TweenManager::SetAutoKill(TweenKey key, bool autoKill) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return;
    if (autoKill) {
        Core(i).flags |= k_autoKill;
    } else {
        Core(i).flags &= ~k_autoKill;
    }
}

void TweenManager::SetRelative(TweenKey key, bool relative) {
    const std::uint32_t i = ResolveUnstarted(key, "SetRelative");
    if (i == k_noTween) return;
    if (relative) {
        Core(i).flags |= k_relative;
    } else {
        Core(i).flags &= ~k_relative;
    }
}

void TweenManager::SetCallback(TweenKey key, TweenCallback which, std::function<void()> fn) {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return;
    TweenCold& k = Cold(i);
    // The version changes whenever a callback is set or cleared, so code that noted the number can
    // tell that the callbacks are no longer the same.
    ++k.callbackVersion;
    switch (which) {
        case TweenCallback::Start: k.onStart = std::move(fn); break;
        case TweenCallback::Update:
            // The core flag mirrors whether an update callback exists, so that can be tested
            // without reading the cold record. An empty function clears it.
            if (fn) {
                Core(i).flags |= k_hasOnUpdate;
            } else {
                Core(i).flags &= ~k_hasOnUpdate;
            }
            k.onUpdate = std::move(fn);
            break;
        case TweenCallback::StepComplete: k.onStepComplete = std::move(fn); break;
        case TweenCallback::Complete: k.onComplete = std::move(fn); break;
        case TweenCallback::Kill: k.onKill = std::move(fn); break;
    }
}

// ---------------------------------------------------------------------------------------
// Queries

bool TweenManager::IsActive(TweenKey key) const { return Resolve(key) != k_noTween; }

// A child follows its outermost sequence, so the walk goes up the parents and reads the playing
// flag there. A complete tween or ancestor on the way gives false. A child whose turn has not come
// yet counts as playing while the outermost sequence plays.
bool TweenManager::IsPlaying(TweenKey key) const {
    std::uint32_t i = Resolve(key);
    if (i == k_noTween || (Core(i).flags & k_complete)) return false;
    while (Core(i).flags & k_inSequence) {
        i = Cold(i).parent;
        if (Core(i).flags & k_complete) return false;
    }
    return (Core(i).flags & k_playing) != 0;
}

bool TweenManager::IsComplete(TweenKey key) const {
    const std::uint32_t i = Resolve(key);
    return i != k_noTween && (Core(i).flags & k_complete);
}

float TweenManager::Elapsed(TweenKey key, bool includeLoops) const {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return 0;
    const TweenCore& c = Core(i);
    return includeLoops ? static_cast<float>(ElapsedOf(c)) : c.position;
}

float TweenManager::Duration(TweenKey key, bool includeLoops) const {
    const std::uint32_t i = Resolve(key);
    if (i == k_noTween) return 0;
    const TweenCore& c = Core(i);
    return includeLoops ? static_cast<float>(FullDuration(c)) : c.duration;
}

int TweenManager::CompletedLoops(TweenKey key) const {
    const std::uint32_t i = Resolve(key);
    return i == k_noTween ? 0 : Core(i).completedLoops;
}

// Endless loops give infinity even when the duration is 0. Otherwise a duration of 0.5 with 3
// loops gives 1.5.
double TweenManager::FullDuration(const TweenCore& c) const {
    if (c.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(c.duration) * c.loops;
}

double TweenManager::ElapsedOf(const TweenCore& c) const {
    // A complete tween with a finite count reports its full length whatever its position holds. An
    // endless one has no such length and falls through to the loops it has really done: duration
    // 2, 3 loops and position 0.5 give 6.5.
    if ((c.flags & k_complete) && c.loops >= 0) return FullDuration(c);
    return static_cast<double>(c.duration) * c.completedLoops + c.position;
}

// ---------------------------------------------------------------------------------------
// Control

void TweenManager::Pause(TweenKey key) {
    const std::uint32_t i = ResolveFree(key, "Pause");
    if (i != k_noTween) Core(i).flags &= ~k_playing;
}

void TweenManager::Play(TweenKey key) {
    const std::uint32_t i = ResolveFree(key, "Play");
    // A complete tween is not set playing again.
    if (i != k_noTween && !(Core(i).flags & k_complete)) Core(i).flags |= k_playing;
}

void TweenManager::Complete(TweenKey key) {
    const std::uint32_t i = ResolveFree(key, "Complete");
    if (i != k_noTween) CompleteNow(i);
}

void TweenManager::Kill(TweenKey key, bool complete) {
    const std::uint32_t i = ResolveFree(key, "Kill");
    if (i == k_noTween) return;
    if (complete) CompleteNow(i);
    // Completing may already have killed the tween, through a callback for instance. Resolving the
    // key again prevents a second kill, or the kill of a newer tween in the same slot.
    if (Resolve(key) != k_noTween) KillNow(i);
}

// ---------------------------------------------------------------------------------------
// Sequences

void TweenManager::SequenceInsert(TweenKey sequence, float atTime, TweenKey tween) {
    const std::uint32_t s = ResolveSequence(sequence, "Insert");
    if (s == k_noTween) return;
    const std::uint32_t t = Resolve(tween);
    if (t == k_noTween) {
        Log::Warning("tween: a dead tween cannot be added to a sequence");
        return;
    }
    TweenCore& k = Core(t);
    // Both tweens must be outside any sequence and must differ. Parent links thus cannot form a
    // loop, and the upward walk in IsPlaying is sure to end.
    if (t == s || (k.flags & (k_inSequence | k_started))) {
        Log::Warning("tween: sequence Insert refused: the tween ",
                     t == s ? "is the sequence itself"
                            : (k.flags & k_inSequence) ? "is already in a sequence" : "has already started");
        return;
    }
    // An endless child would have an infinite span and make the sequence infinitely long.
    if (k.loops < 0) {
        Log::Warning("tween: an infinitely looping tween in a sequence plays one loop");
        k.loops = 1;
    }
    TweenCold& kc = Cold(t);
    const float at = std::max(0.0f, atTime);
    // The child's delay becomes part of its start. Inserted at 1 with delay 0.5, duration 2 and 3
    // loops, it starts at 1.5, spans 6 and stretches the sequence to at least 7.5. The delay is
    // then cleared below so that it is not counted twice.
    SequenceEntry entry{at + kc.delay, static_cast<float>(FullDuration(k)), t, 0};
    k.delayLeft = 0;
    kc.delay = 0;
    // Without a member flag the child belongs to no update list. Entries already in the lists stay
    // behind, along with their listed bits.
    k.flags = (k.flags & ~k_memberFlags) | k_inSequence;
    kc.parent = s;

    TweenRare& r = Cold(s).Rare();
    // upper_bound places the entry after others with the same start, so the entries stay sorted by
    // time and ties keep the order of insertion.
    auto pos = std::upper_bound(r.entries.begin(), r.entries.end(), entry.start,
                                [](float start, const SequenceEntry& e) { return start < e.start; });
    r.entries.insert(pos, entry);
    // Stores the requested time without the delay, so a joined tween lines up with that time and
    // does not inherit the other tween's delay.
    r.lastInsert = at;
    TweenCore& c = Core(s);
    c.duration = std::max(c.duration, entry.start + entry.span);
}

void TweenManager::SequenceAppend(TweenKey sequence, TweenKey tween) {
    const std::uint32_t s = ResolveSequence(sequence, "Append");
    // The current end includes trailing intervals: after 2 seconds of tweens and an interval of 1,
    // the next tween starts at 3.
    if (s != k_noTween) SequenceInsert(sequence, Core(s).duration, tween);
}

void TweenManager::SequenceJoin(TweenKey sequence, TweenKey tween) {
    const std::uint32_t s = ResolveSequence(sequence, "Join");
    // Callbacks and appended intervals leave lastInsert alone, so Join still lines up with the
    // last tween inserted.
    if (s != k_noTween) SequenceInsert(sequence, Cold(s).Rare().lastInsert, tween);
}

void TweenManager::SequenceAppendInterval(TweenKey sequence, float seconds) {
    const std::uint32_t s = ResolveSequence(sequence, "AppendInterval");
    // An interval has no entry; it only moves the end that the next append uses.
    if (s != k_noTween) Core(s).duration += std::max(0.0f, seconds);
}

void TweenManager::SequencePrependInterval(TweenKey sequence, float seconds) {
    const std::uint32_t s = ResolveSequence(sequence, "PrependInterval");
    if (s == k_noTween || seconds <= 0) return;
    TweenRare& r = Cold(s).Rare();
    // All starts move by the same amount, so the sorting holds. lastInsert has to move too, or a
    // later Join would start early by the length of the interval.
    for (SequenceEntry& e : r.entries) e.start += seconds;
    r.lastInsert += seconds;
    Core(s).duration += seconds;
}

void TweenManager::SequenceInsertCallback(TweenKey sequence, float atTime, std::function<void()> fn) {
    const std::uint32_t s = ResolveSequence(sequence, "InsertCallback");
    if (s == k_noTween) return;
    TweenRare& r = Cold(s).Rare();
    // A callback entry has no tween and no span, and its last field is an index into callbacks.
    // That vector is only appended to here, so the index stays right however the entries are
    // ordered.
    SequenceEntry entry{std::max(0.0f, atTime), 0, k_noTween, static_cast<std::uint32_t>(r.callbacks.size())};
    r.callbacks.push_back(std::move(fn));
    auto pos = std::upper_bound(r.entries.begin(), r.entries.end(), entry.start,
                                [](float start, const SequenceEntry& e) { return start < e.start; });
    r.entries.insert(pos, entry);
    TweenCore& c = Core(s);
    // A callback placed past the end lengthens the sequence up to its own time.
    c.duration = std::max(c.duration, entry.start);
}

void TweenManager::SequenceAppendCallback(TweenKey sequence, std::function<void()> fn) {
    const std::uint32_t s = ResolveSequence(sequence, "AppendCallback");
    if (s != k_noTween) SequenceInsertCallback(sequence, Core(s).duration, std::move(fn));
}

// ---------------------------------------------------------------------------------------
// Global control

template <class Pred>
std::vector<TweenKey> TweenManager::SnapshotFree(Pred pred) {
    // Collects keys of living tweens outside sequences that satisfy pred, in slot order, which
    // need not be the order of creation. The shared buffer is borrowed, and callers give it back
    // through ReturnScratch.
    std::vector<TweenKey> keys;
    keys.swap(m_scratch);
    keys.clear();
    for (std::uint32_t i = 0; i < m_used; ++i) {
        const TweenCore& c = Core(i);
        if ((c.flags & (k_alive | k_inSequence)) == k_alive && pred(i)) keys.push_back({i, c.generation});
    }
    return keys;
}

void TweenManager::ReturnScratch(std::vector<TweenKey>&& keys) {
    // Keep the bigger buffer, so the next snapshot does not allocate.
    if (keys.capacity() > m_scratch.capacity()) {
        keys.clear();
        m_scratch.swap(keys);
    }
}

int TweenManager::KillKeys(std::vector<TweenKey>&& keys, bool complete) {
    int killed = 0;
    for (const TweenKey& key : keys) {
        const std::uint32_t i = Resolve(key);
        if (i == k_noTween) continue;  // an earlier OnKill took it
        // Counted before completing, so a tween that dies through its own completion is still
        // included. Tweens made by callbacks during the loop are not among the keys and survive.
        ++killed;
        if (complete) CompleteNow(i);
        if (Resolve(key) != k_noTween) KillNow(i);
    }
    ReturnScratch(std::move(keys));
    return killed;
}

int TweenManager::KillById(int id, bool complete) {
    auto keys = SnapshotFree([&](std::uint32_t i) { return (Core(i).flags & k_hasId) && Cold(i).id == id; });
    return KillKeys(std::move(keys), complete);
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    std::vector<TweenKey> keys;
    keys.swap(m_scratch);
    keys.clear();
    // Follows the target's chain instead of scanning the pool. All keys are gathered before the
    // first kill, because killing changes the chain. Children are left to their sequence.
    if (detail::TargetIndex::Chain* chain = m_targets.Find(&target)) {
        for (std::uint32_t i = chain->head; i != k_noTween; i = Cold(i).nextByTarget) {
            if (!(Core(i).flags & k_inSequence)) keys.push_back({i, Core(i).generation});
        }
    }
    return KillKeys(std::move(keys), complete);
}

// A sequence counts as one, since its children are not in the snapshot.
int TweenManager::KillAll(bool complete) {
    auto keys = SnapshotFree([](std::uint32_t) { return true; });
    const int killed = KillKeys(std::move(keys), complete);
    if (Trace::IsOn()) Trace::Line("tween.kill_all").Field("count", killed).Field("complete", complete);
    return killed;
}

int TweenManager::KillAllExcept(std::span<const int> ids) {
    auto keys = SnapshotFree([&](std::uint32_t i) {
        // Tweens without an id are killed as well. With ids holding just 7, a tween with id 7
        // stays, while one with id 3 and one without an id go. An empty list spares nothing.
        return !(Core(i).flags & k_hasId) || std::find(ids.begin(), ids.end(), Cold(i).id) == ids.end();
    });
    const int killed = KillKeys(std::move(keys), false);
    if (Trace::IsOn()) Trace::Line("tween.kill_all").Field("count", killed).Field("except", ids.size());
    return killed;
}

int TweenManager::CompleteById(int id) {
    auto keys = SnapshotFree([&](std::uint32_t i) {
        return (Core(i).flags & k_hasId) && Cold(i).id == id && !(Core(i).flags & k_complete);
    });
    int completed = 0;
    for (const TweenKey& key : keys) {
        const std::uint32_t i = Resolve(key);
        if (i == k_noTween) continue;
        ++completed;
        CompleteNow(i);
    }
    ReturnScratch(std::move(keys));
    return completed;
}

// Changing a flag runs no callback, so the pool can be walked directly without a snapshot. Only
// tweens that were playing are counted.
int TweenManager::PauseById(int id) {
    int n = 0;
    for (std::uint32_t i = 0; i < m_used; ++i) {
        TweenCore& c = Core(i);
        if ((c.flags & (k_alive | k_inSequence | k_hasId)) == (k_alive | k_hasId) && Cold(i).id == id &&
            (c.flags & k_playing)) {
            c.flags &= ~k_playing;
            ++n;
        }
    }
    return n;
}

int TweenManager::PlayById(int id) {
    int n = 0;
    for (std::uint32_t i = 0; i < m_used; ++i) {
        TweenCore& c = Core(i);
        if ((c.flags & (k_alive | k_inSequence | k_hasId)) == (k_alive | k_hasId) && Cold(i).id == id &&
            !(c.flags & (k_playing | k_complete))) {
            c.flags |= k_playing;
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(int id, bool alsoCheckIfPlaying) const {
    for (std::uint32_t i = 0; i < m_used; ++i) {
        const TweenCore& c = Core(i);
        if ((c.flags & (k_alive | k_inSequence | k_hasId)) != (k_alive | k_hasId) || Cold(i).id != id) continue;
        // Without the extra check, a paused tween or a complete one kept alive still counts as
        // tweening.
        if (!alsoCheckIfPlaying || (c.flags & (k_playing | k_complete)) == k_playing) return true;
    }
    return false;
}

// Gives the same answer as the id version, but looks only at the target's chain. A target animated
// solely by children of sequences reports false.
bool TweenManager::IsTweening(const Object& target, bool alsoCheckIfPlaying) {
    detail::TargetIndex::Chain* chain = m_targets.Find(&target);
    if (!chain) return false;
    for (std::uint32_t i = chain->head; i != k_noTween; i = Cold(i).nextByTarget) {
        const TweenCore& c = Core(i);
        if (c.flags & k_inSequence) continue;
        if (!alsoCheckIfPlaying || (c.flags & (k_playing | k_complete)) == k_playing) return true;
    }
    return false;
}

// Counts a sequence as one and includes tweens still waiting out their delay, because the playing
// flag is set from creation.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (std::uint32_t i = 0; i < m_used; ++i) {
        const std::uint32_t f = Core(i).flags;
        if ((f & (k_alive | k_inSequence | k_playing | k_complete)) == (k_alive | k_playing)) ++n;
    }
    return n;
}

}  // namespace hex
