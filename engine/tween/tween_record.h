#pragma once
// The pooled state of one tween, split by temperature: TweenCore (timing) and TweenValue
// (value slots and setter) are what the per-frame loop touches, TweenCold what only
// creation, start, callbacks and control touch, TweenRare what few tweens need (sequences, shakes, curve eases, boxed
// accessors); a rare block stays with its slot once made, so a warm pool does not allocate.
// Internal to the tween module.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/animation_curve.h"
#include "engine/tween/accessor.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace hex {
class Object;
}

namespace hex::detail {

inline constexpr std::uint32_t k_noTween = std::numeric_limits<std::uint32_t>::max();

// How the two value slots (TweenValue::a, b) are read, and what the setter receives.
enum class ValueKind : std::uint8_t {
    None,           // delayed calls: no value
    Float,          // a: start, b: change
    Vec2,
    Vec3,
    Vec4,
    Quat,           // a: start, b: end (slerp); setter takes a quat
    EulerQuat,      // a: start Euler degrees, b: change; setter takes Euler(a + b e)
    AddWorld,       // a: start quat, b: Euler change; Euler(b e) * a
    AddLocal,       // a: start quat, b: Euler change; a * Euler(b e)
    Punch,          // vec3: a: start, b: punch; oscillation in cold.aux
    PunchRotation,  // a: start quat, b: Euler punch; a * Euler(offset)
    Shake,          // vec3: a: start; offsets from rare.path
    ShakeRotation,  // a: start quat; a * Euler(offset)
    Sequence,
};

inline bool TakesQuat(ValueKind k) {
    return k == ValueKind::Quat || k == ValueKind::EulerQuat || k == ValueKind::AddWorld ||
           k == ValueKind::AddLocal || k == ValueKind::PunchRotation || k == ValueKind::ShakeRotation;
}

enum TweenFlag : std::uint32_t {
    k_alive = 1u << 0,
    k_playing = 1u << 1,
    k_started = 1u << 2,
    k_complete = 1u << 3,
    k_autoKill = 1u << 4,
    k_relative = 1u << 5,
    k_from = 1u << 6,
    k_unscaled = 1u << 7,
    k_inSequence = 1u << 8,
    k_backward = 1u << 9,       // this loop plays from the end to the start (Yoyo)
    k_hasOnUpdate = 1u << 10,
    k_customEase = 1u << 11,    // rare.curve
    k_easeParams = 1u << 12,    // cold.easeParams
    k_targetLost = 1u << 13,    // in a sequence, its target was destroyed: skipped
    k_hasId = 1u << 14,
    k_listedNormal = 1u << 15,  // an entry with this generation is in that update list
    k_listedLate = 1u << 16,
    k_listedFixed = 1u << 17,
    k_freshLoop = 1u << 18,     // sequence: callbacks at the loop's first instant still due
    k_snapping = 1u << 19,      // punch / shake offsets rounded to whole units
    k_lookAt = 1u << 20,        // end rotation computed at the start from cold.end
    k_reverse = 1u << 21,       // From on an additive rotation: progress runs 1 -> 0
    k_inNormal = 1u << 22,      // played by that update loop (the latest SetUpdate)
    k_inLate = 1u << 23,
    k_inFixed = 1u << 24,
};
// Anything that keeps the value off the plain "a + b * ease(t)" path.
inline constexpr std::uint32_t k_slowRender = k_backward | k_customEase | k_easeParams | k_reverse | k_snapping;

inline constexpr std::uint32_t ListedFlag(UpdateType t) { return k_listedNormal << static_cast<unsigned>(t); }
inline constexpr std::uint32_t MemberFlag(UpdateType t) { return k_inNormal << static_cast<unsigned>(t); }
inline constexpr std::uint32_t k_memberFlags = k_inNormal | k_inLate | k_inFixed;

// What the frame loop reads and writes for every tween: 32 bytes, two to a cache line.
struct alignas(32) TweenCore {
    float position = 0;     // seconds into the current loop, [0, duration]
    float duration = 0;     // of one loop
    float delayLeft = 0;
    std::uint32_t generation = 1;
    std::uint32_t flags = 0;
    std::int32_t loops = 1;  // -1: for ever
    std::int32_t completedLoops = 0;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    ValueKind kind = ValueKind::None;
    UpdateType updateType = UpdateType::Normal;
};
static_assert(sizeof(TweenCore) == 32);

// The value slots and the setter: read every frame, written at the start and between loops.
struct alignas(64) TweenValue {
    glm::vec4 a{0.0f};
    glm::vec4 b{0.0f};
    SetThunk set = nullptr;
    InlineStorage setCtx{};
    ApplyThunk apply = nullptr;  // linear kinds: the setter of a + b e, for the fast path
};
static_assert(sizeof(TweenValue) == 64);

struct SequenceEntry {
    float start = 0;
    float span = 0;                    // all loops of the child; 0 for callbacks
    std::uint32_t child = k_noTween;   // slot of the child tween, or k_noTween
    std::uint32_t callback = 0;        // index into rare.callbacks when child is k_noTween
};

struct TweenRare {
    AnimationCurve curve;
    std::unique_ptr<CallableBox> setBox;
    std::unique_ptr<CallableBox> getBox;
    std::vector<SequenceEntry> entries;  // sorted by start, stable
    std::vector<std::function<void()>> callbacks;
    std::vector<glm::vec3> path;  // shake waypoints, from 0 back to 0
    float lastInsert = 0;
};

struct TweenCold {
    // Written at creation.
    Object* target = nullptr;
    std::uint32_t prevByTarget = k_noTween;
    std::uint32_t nextByTarget = k_noTween;
    std::uint32_t parent = k_noTween;  // the sequence playing this tween
    std::uint32_t epoch = 0;           // bumped by Restart, Goto and Complete, so steps notice
    std::uint32_t callbackVersion = 0; // bumped when a callback is set, so firing notices
    int id = 0;
    float delay = 0;
    GetThunk get = nullptr;
    InlineStorage getCtx{};
    glm::vec4 end{0.0f};  // as given (or, after From, the value to return to)
    glm::vec4 aux{0.0f};  // From: the start value; punch: {oscillations, elasticity}; LookAt: up
    // Written at the start.
    glm::vec4 originA{0.0f};  // a and b as captured, for Restart and Goto of Incremental loops
    glm::vec4 originB{0.0f};
    EaseParams easeParams;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<void()> action;  // a delayed call's function
    std::unique_ptr<TweenRare> rare;

    TweenRare& Rare() {
        if (!rare) rare = std::make_unique<TweenRare>();
        return *rare;
    }
};

}  // namespace hex::detail
