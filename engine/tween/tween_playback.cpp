// Playing tweens: the per-frame step, loops, completion, jumps, kills, and sequences driving
// their children. Every call out to game code (callbacks) may kill or control any tween, this
// one included, and may create tweens (growing the pool, which never moves records); so after
// each call the step checks its Witness and stops if the tween died or was jumped elsewhere.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace hex {

using namespace detail;

namespace {

// Float time accumulated frame by frame drifts by a few ulps; a loop ends within this.
constexpr float k_timeEpsilon = 1e-5f;
// A step plays at most this many loops (a very short looping tween after a long frame).
constexpr int k_maxLoopsPerStep = 1000;

// The vec4 slots hold a quaternion as x, y, z, w, while the glm constructor takes w first, so the
// order changes here and again in FromQuat.
quat ToQuat(const glm::vec4& v) { return quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const quat& q) { return {q.x, q.y, q.z, q.w}; }
vec3 Xyz(const glm::vec4& v) { return vec3(v.x, v.y, v.z); }

// Punch: a sine of `oscillations` periods under a linear decay, so it ends exactly on the
// start; swings back past the start are scaled by the elasticity.
vec3 PunchOffset(const vec3& punch, float e, const glm::vec4& params, bool snap) {
    // With one oscillation, e = 0.25 gives sin = 1 times a decay of 0.75, so 0.75 of the punch. At
    // e = 0.75 the sine is -1 and the decay 0.25; an elasticity of 0.5 then turns -0.25 into
    // -0.125.
    float s = std::sin(2.0f * Mathf::PI * params.x * e) * (1.0f - e);
    if (s < 0) s *= params.y;
    const vec3 o = punch * s;
    return snap ? glm::round(o) : o;
}

// Shake: straight segments between the waypoints of the path, which starts and ends at 0.
vec3 ShakeOffset(const std::vector<vec3>& path, float e, bool snap) {
    // Fewer than two waypoints form no segment. Leaving early also keeps the unsigned size() - 2
    // below from wrapping round.
    if (path.size() < 2) return vec3(0.0f);
    const float segments = static_cast<float>(path.size() - 1);
    const float x = Mathf::Clamp01(e) * segments;
    // Five waypoints make four segments: e = 0.6 gives x = 2.4, so segment 2 is blended at 0.4. At
    // e = 1, x is 4 and the min holds k at 3, which lands on the last waypoint with a blend of 1
    // instead of reading past the end.
    const std::size_t k = std::min(static_cast<std::size_t>(x), path.size() - 2);
    const vec3 o = glm::mix(path[k], path[k + 1], x - static_cast<float>(k));
    return snap ? glm::round(o) : o;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Values

glm::vec4 TweenManager::ReadValue(std::uint32_t i) {
    // The getter writes through an untyped pointer, so each branch hands it a local of the type
    // the kind works with and then widens the result to the vec4 slot layout, with unused
    // components at zero. Without a getter the value reads as zero.
    const TweenCore& c = Core(i);
    TweenCold& k = Cold(i);
    if (!k.get) return glm::vec4(0.0f);
    if (TakesQuat(c.kind)) {
        quat q(1, 0, 0, 0);
        k.get(k.getCtx, &q);
        return FromQuat(q);
    }
    switch (c.kind) {
        case ValueKind::Float: {
            float v = 0;
            k.get(k.getCtx, &v);
            return {v, 0, 0, 0};
        }
        case ValueKind::Vec2: {
            vec2 v(0.0f);
            k.get(k.getCtx, &v);
            return {v, 0, 0};
        }
        case ValueKind::Vec4: {
            glm::vec4 v(0.0f);
            k.get(k.getCtx, &v);
            return v;
        }
        default: {
            vec3 v(0.0f);
            k.get(k.getCtx, &v);
            return {v, 0};
        }
    }
}

// Counterpart of ReadValue: narrows the vec4 slots to the type the setter expects before passing
// its address. From uses it to show a start value at once; played frames go through Render, which
// works out its own typed value.
void TweenManager::WriteValue(std::uint32_t i, const glm::vec4& v) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    if (!val.set) return;
    if (TakesQuat(c.kind)) {
        const quat q = ToQuat(v);
        val.set(val.setCtx, &q);
        return;
    }
    switch (c.kind) {
        case ValueKind::Float: val.set(val.setCtx, &v.x); break;
        case ValueKind::Vec2: {
            const vec2 x(v);
            val.set(val.setCtx, &x);
            break;
        }
        case ValueKind::Vec4: val.set(val.setCtx, &v); break;
        default: {
            const vec3 x(v);
            val.set(val.setCtx, &x);
            break;
        }
    }
}

void TweenManager::Render(std::uint32_t i) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    if (c.kind == ValueKind::None || c.kind == ValueKind::Sequence || !val.set) return;
    // A zero-length tween has no fraction to compute, so it renders at its end.
    float u = c.duration > 0 ? Mathf::Clamp01(c.position / c.duration) : 1.0f;
    // k_backward mirrors time before the ease and k_reverse mirrors the result after it. At u =
    // 0.25 the first evaluates the ease at 0.75, so a yoyo loop retraces the values of the forward
    // one; the second takes 1 - ease(0.25), so the tween runs from its end to its start with the
    // ease still shaped as a forward run.
    if (c.flags & k_backward) u = 1.0f - u;
    float e;
    if (c.flags & k_customEase) {
        e = Cold(i).rare->curve.Evaluate(u);
    } else if (c.flags & k_easeParams) {
        e = Evaluate(c.ease, u, Cold(i).easeParams);
    } else {
        e = Evaluate(c.ease, u);
    }
    if (c.flags & k_reverse) e = 1.0f - e;
    const bool snap = (c.flags & k_snapping) != 0;
    switch (c.kind) {
        case ValueKind::Float: {
            // For the linear kinds b is the difference from a, not the end value, so a = 3 and b =
            // 2 give 4 at e = 0.5.
            const float v = val.a.x + val.b.x * e;
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Vec2: {
            const vec2 v = vec2(val.a) + vec2(val.b) * e;
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Vec3: {
            const vec3 v = Xyz(val.a) + Xyz(val.b) * e;
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Vec4: {
            const glm::vec4 v = val.a + val.b * e;
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Quat: {
            // Here b is the end rotation itself, unlike the linear kinds. The unclamped slerp lets
            // an ease that goes outside 0 to 1 overshoot the end.
            const quat v = Quat::SlerpUnclamped(ToQuat(val.a), ToQuat(val.b), e);
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::EulerQuat: {
            const quat v = Quat::Euler(Xyz(val.a) + Xyz(val.b) * e);
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::AddWorld: {
            // The added rotation multiplies from the left for world axes and from the right, in
            // AddLocal below, for the object's own axes. Swapping the factors would swap the two
            // meanings.
            const quat v = glm::normalize(Quat::Euler(Xyz(val.b) * e) * ToQuat(val.a));
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::AddLocal: {
            const quat v = glm::normalize(ToQuat(val.a) * Quat::Euler(Xyz(val.b) * e));
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Punch: {
            const vec3 v = Xyz(val.a) + PunchOffset(Xyz(val.b), e, Cold(i).aux, snap);
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::PunchRotation: {
            const quat v = glm::normalize(ToQuat(val.a) * Quat::Euler(PunchOffset(Xyz(val.b), e, Cold(i).aux, snap)));
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::Shake: {
            const vec3 v = Xyz(val.a) + ShakeOffset(Cold(i).rare->path, e, snap);
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::ShakeRotation: {
            const quat v = glm::normalize(ToQuat(val.a) * Quat::Euler(ShakeOffset(Cold(i).rare->path, e, snap)));
            val.set(val.setCtx, &v);
            break;
        }
        case ValueKind::None:
        case ValueKind::Sequence: break;
    }
}

// Swaps the roles of the given value and the current one: the tween will run from the given value
// to what the property holds now. With the property at 3 and a given 10, it runs 10 to 3; relative
// with 5, it runs 8 to 3. The start is written at once, so it shows during a delay too, and is
// kept in aux for Capture. A second call does nothing, since the ends are already swapped.
void TweenManager::From(TweenKey key, bool relative) {
    const std::uint32_t i = ResolveUnstarted(key, "From");
    if (i == k_noTween) return;
    TweenCore& c = Core(i);
    TweenCold& k = Cold(i);
    if (c.flags & k_from) return;
    // The comparison relies on the enum order: the punch and shake kinds have to stay at the end
    // of ValueKind. Look-at tweens are refused because their aux slot already holds the up vector.
    if (c.kind == ValueKind::None || c.kind == ValueKind::Sequence || c.kind >= ValueKind::Punch ||
        (c.flags & k_lookAt)) {
        Log::Warning("tween: From is not supported by this kind of tween; ignored");
        return;
    }
    // A relative setting made earlier counts as well. It has to be used up here, because Capture
    // ignores k_relative once k_from is set.
    relative = relative || (c.flags & k_relative);
    const glm::vec4 now = ReadValue(i);
    glm::vec4 from;
    switch (c.kind) {
        case ValueKind::Quat:
            from = relative ? FromQuat(ToQuat(now) * ToQuat(k.end)) : k.end;
            k.end = now;
            break;
        case ValueKind::EulerQuat: {
            const glm::vec4 nowEuler(Quat::EulerAngles(ToQuat(now)), 0);
            from = relative ? nowEuler + k.end : k.end;
            k.end = nowEuler;
            WriteValue(i, FromQuat(Quat::Euler(Xyz(from))));
            k.aux = from;
            c.flags |= k_from;
            return;
        }
        case ValueKind::AddWorld:
        case ValueKind::AddLocal: {
            // Played backwards: from the added rotation back to the one it has now.
            k.aux = now;
            // k.end keeps the added rotation and k_reverse makes Render start at e = 1, which is
            // the added rotation in full, and finish at e = 0, the rotation in aux.
            c.flags |= k_from | k_reverse;
            const quat added = c.kind == ValueKind::AddWorld ? Quat::Euler(Xyz(k.end)) * ToQuat(now)
                                                             : ToQuat(now) * Quat::Euler(Xyz(k.end));
            WriteValue(i, FromQuat(glm::normalize(added)));
            return;
        }
        default:
            from = relative ? now + k.end : k.end;
            k.end = now;
            break;
    }
    k.aux = from;
    c.flags |= k_from;
    WriteValue(i, from);
}

// Fixes both ends of the tween in val.a and val.b when it starts, not when it is made, so changes
// to the property during a delay count. With the property at 3 and an end of 5, an absolute tween
// stores b = 2 and ends at 5; a relative one stores b = 5 and ends at 8.
void TweenManager::Capture(std::uint32_t i) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    TweenCold& k = Cold(i);
    const bool relative = (c.flags & k_relative) != 0;
    // From has already settled both ends, so the property is not read again; it holds the start
    // value From wrote.
    if (c.flags & k_from) {
        switch (c.kind) {
            case ValueKind::Quat: {
                val.a = k.aux;
                quat to = ToQuat(k.end);
                // A quaternion and its negative are the same rotation, but the slerp between them
                // takes different ways round. Negating when the dot product is below zero picks
                // the shorter arc.
                if (glm::dot(ToQuat(val.a), to) < 0) to = -to;
                val.b = FromQuat(to);
                break;
            }
            case ValueKind::AddWorld:
            case ValueKind::AddLocal:
                val.a = k.aux;
                val.b = k.end;
                break;
            default:  // linear kinds and EulerQuat
                val.a = k.aux;
                val.b = k.end - k.aux;
                break;
        }
        return;
    }
    const glm::vec4 now = ReadValue(i);
    switch (c.kind) {
        case ValueKind::Float:
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
            val.a = now;
            val.b = relative ? k.end : k.end - now;
            break;
        case ValueKind::Quat: {
            const quat from = ToQuat(now);
            quat to;
            if (c.flags & k_lookAt) {
                const Transform* t = static_cast<const Transform*>(k.target);
                // The direction is taken from where the target stands at the start, so later
                // movement of the target does not turn the end rotation. With no target the tween
                // holds its current rotation.
                to = t ? Quat::LookRotation(Xyz(k.end) - t->position(), Xyz(k.aux)) : from;
            } else {
                to = relative ? from * ToQuat(k.end) : ToQuat(k.end);
            }
            if (glm::dot(from, to) < 0) to = -to;
            val.a = now;
            val.b = FromQuat(glm::normalize(to));
            break;
        }
        case ValueKind::EulerQuat: {
            const glm::vec4 startEuler(Quat::EulerAngles(ToQuat(now)), 0);
            val.a = startEuler;
            // The difference is taken per axis without wrapping, so a start of 10 and an end of
            // 370 keep the whole 360 between them, which a slerp between the two rotations would
            // lose.
            val.b = relative ? k.end : k.end - startEuler;
            break;
        }
        case ValueKind::AddWorld:
        case ValueKind::AddLocal:
        case ValueKind::Punch:
        case ValueKind::PunchRotation:
            val.a = now;
            val.b = k.end;
            break;
        case ValueKind::Shake:
        case ValueKind::ShakeRotation:
            val.a = now;
            break;
        case ValueKind::None:
        case ValueKind::Sequence: break;
    }
}

// Moves the range on by whole loops so that each loop starts where the one before ended. With a =
// 0 and b = 10, two loops give a = 20 and the next loop runs 20 to 30. It works on the current a
// and b, so a caller that jumps to a loop has to restore the origin values first.
void TweenManager::ApplyIncrementalShift(std::uint32_t i, int loops) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    if (loops <= 0) return;
    switch (c.kind) {
        case ValueKind::Float:
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
        case ValueKind::EulerQuat:
            val.a += val.b * static_cast<float>(loops);
            break;
        case ValueKind::Quat:
            for (int n = 0; n < loops; ++n) {
                // b is an end rotation here, so both ends move: the turn from a to b is applied
                // once more on top of b. A turn from 0 to 30 degrees about one axis becomes 30 to
                // 60.
                const quat delta = ToQuat(val.b) * glm::inverse(ToQuat(val.a));
                val.a = val.b;
                val.b = FromQuat(glm::normalize(delta * ToQuat(val.b)));
            }
            break;
        case ValueKind::AddWorld:
            for (int n = 0; n < loops; ++n) val.a = FromQuat(glm::normalize(Quat::Euler(Xyz(val.b)) * ToQuat(val.a)));
            break;
        case ValueKind::AddLocal:
            for (int n = 0; n < loops; ++n) val.a = FromQuat(glm::normalize(ToQuat(val.a) * Quat::Euler(Xyz(val.b))));
            break;
        default: break;  // punches and shakes return to their start every loop
    }
}

// ---------------------------------------------------------------------------------------
// Callbacks

bool TweenManager::Fire(std::uint32_t i, std::function<void()> TweenCold::*which) {
    // Runs one callback and tells the caller whether it may go on: false means the callback killed
    // the tween or jumped it elsewhere, and the caller has to leave it alone. A callback that is
    // not set counts as going on.
    TweenCold& k = Cold(i);
    if (!(k.*which)) return true;
    const Witness w = Watch(i);
    const std::uint32_t version = k.callbackVersion;
    // Moved out while it runs: a kill or a new callback set from inside must not destroy
    // the closure that is executing.
    std::function<void()> fn = std::move(k.*which);
    k.*which = nullptr;
    fn();
    // Put back only if the slot still holds the same tween and no callback was set meanwhile;
    // otherwise the old closure would land on a new tween or replace the new one. A change of
    // epoch alone does not matter here, so a tween restarted from its own callback keeps it.
    if (Core(i).generation == w.generation && k.callbackVersion == version) k.*which = std::move(fn);
    return Unchanged(i, w);
}

// Like Fire, for a callback inserted in a sequence. It is addressed by index, not by reference,
// because the call may insert more callbacks and reallocate the vector, or kill the sequence and
// clear it; hence the second range check.
bool TweenManager::FireSequenceCallback(std::uint32_t seq, std::uint32_t callback) {
    TweenRare& r = *Cold(seq).rare;
    if (callback >= r.callbacks.size() || !r.callbacks[callback]) return true;
    const Witness w = Watch(seq);
    std::function<void()> fn = std::move(r.callbacks[callback]);
    r.callbacks[callback] = nullptr;
    fn();
    if (Core(seq).generation == w.generation && callback < r.callbacks.size()) r.callbacks[callback] = std::move(fn);
    return Unchanged(seq, w);
}

// ---------------------------------------------------------------------------------------
// Stepping

void TweenManager::Step(std::uint32_t i, TweenCore& c, float dt) {
    if (c.delayLeft > 0) {
        c.delayLeft -= dt;
        if (c.delayLeft > k_timeEpsilon) return;
        // Time left over after the delay goes into the tween: with 0.010 left and a step of 0.016,
        // it starts and moves by 0.006. The max covers a delay that ends within the epsilon, where
        // the remainder would be negative.
        dt = std::max(0.0f, -c.delayLeft);
        c.delayLeft = 0;
    }
    if (!(c.flags & k_started) && !Begin(i)) return;
    const float p = c.position + dt;
    // A move that stays inside the loop is finished here. Sequences go to Advance even then,
    // because their children have to be moved, and so does a step that reaches the end.
    if (c.kind != ValueKind::Sequence && p < c.duration - k_timeEpsilon) {
        c.position = p;
        Render(i);
        if (c.flags & k_hasOnUpdate) Fire(i, &TweenCold::onUpdate);
        return;
    }
    Advance(i, dt);
}

// ---------------------------------------------------------------------------------------
// The loop

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    std::vector<ListEntry>& list = m_lists[static_cast<int>(type)];
    const std::uint32_t bit = ListedFlag(type);
    // Entries appended during the pass (tweens made in callbacks) wait for the next one; the
    // list is read by index because those appends may reallocate it.
    const std::size_t count = list.size();
    std::size_t kept = 0;
    const std::uint32_t member = MemberFlag(type);
    // Tweens outside these states take the general Step.
    constexpr std::uint32_t k_fastMask = k_playing | k_complete | k_started | k_slowRender | k_hasOnUpdate;
    for (std::size_t n = 0; n < count; ++n) {
        const ListEntry e = list[n];
        TweenCore& c = Core(e.index);
        // The slot may already hold another tween, so its flags are left alone and the entry is
        // just dropped.
        if (c.generation != e.generation) continue;
        const std::uint32_t flags = c.flags;
        if (!(flags & member)) {  // moved to another loop, or into a sequence
            // The listed bit is cleared together with the entry, so the flag keeps agreeing with
            // what this list holds.
            c.flags = flags & ~bit;
            continue;
        }
        // Kept entries are packed towards the front while reading. kept never passes n, so no
        // unread entry is overwritten. A tween killed in its own step below stays listed until the
        // next pass finds the generation changed.
        list[kept++] = e;
        const float dt = (flags & k_unscaled) ? unscaledDeltaTime : deltaTime;
        // Most tweens most frames, inline: a started float or vector with a plain ease,
        // moving inside its loop.
        if ((flags & k_fastMask) == (k_playing | k_started) && c.delayLeft <= 0) {
            const float p = c.position + dt;
            TweenValue& val = Value(e.index);
            // The comparison also implies a duration above zero, which the division below needs. A
            // step that reaches the end of the loop falls through to Step.
            if (val.apply && p < c.duration - k_timeEpsilon) {
                c.position = p;
                val.apply(val.setCtx, val.a, val.b, EvaluateInline(c.ease, p / c.duration));
                continue;
            }
        }
        if ((flags & (k_playing | k_complete)) == k_playing) Step(e.index, c, dt);
    }
    if (kept != count) {
        // Removes the gap between the packed entries and the end of this pass; entries appended
        // during the pass lie beyond count and survive.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

// Starts a tween once: fixes its ends, then fires onStart. The started flag is set before the
// callback, so a call from inside onStart that moves the tween does not begin it again. Returns
// false when onStart killed or jumped the tween, and the caller then stops.
bool TweenManager::Begin(std::uint32_t i) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    c.flags |= k_started;
    if (c.kind == ValueKind::Sequence) {
        c.flags |= k_freshLoop;
    } else if (c.kind != ValueKind::None) {
        Capture(i);
    }
    TweenCold& k = Cold(i);
    // The ends as they were before any incremental shift, so JumpTo and CompleteNow can rebuild
    // the range of any loop from them.
    k.originA = val.a;
    k.originB = val.b;
    return Fire(i, &TweenCold::onStart);
}

// Spends dt across as many loops as it covers. With a duration of 1, position 0.9 and dt 0.25, it
// moves to 1, counts a loop, and carries 0.15 into the next one. Each end of a loop is rendered
// exactly before going on, and onUpdate fires once per step however many loops were played. A
// negative loop count never finishes.
void TweenManager::Advance(std::uint32_t i, float dt) {
    TweenCore& c = Core(i);
    const Witness w = Watch(i);
    for (int guard = 0;; ++guard) {
        const float remaining = c.duration - c.position;
        if (dt < remaining - k_timeEpsilon) {
            MoveWithin(i, c.position + dt, false);
            if (!Unchanged(i, w)) return;
            break;
        }
        // dt may fall short of the end by up to the epsilon and still count as reaching it, so the
        // remainder is held at zero.
        dt = std::max(0.0f, dt - remaining);
        MoveWithin(i, c.duration, false);
        if (!Unchanged(i, w)) return;
        ++c.completedLoops;
        if (c.loops >= 0 && c.completedLoops >= c.loops) {
            Finish(i);
            return;
        }
        if (!Fire(i, &TweenCold::onStepComplete)) return;
        NextLoop(i);
        if (!Unchanged(i, w)) return;
        // A zero-length loop would never use up the time: one loop per step.
        if (c.duration <= 0 || guard >= k_maxLoopsPerStep) break;
    }
    if (c.flags & k_hasOnUpdate) Fire(i, &TweenCold::onUpdate);
}

// The natural end of a tween. It is marked complete before the callbacks run, which go in the
// order onUpdate, onStepComplete, action, onComplete, each able to stop the rest. A sequence
// member is not killed here even with auto-kill set, because its sequence may rewind and play it
// again.
void TweenManager::Finish(std::uint32_t i) {
    TweenCore& c = Core(i);
    c.flags |= k_complete;
    if ((c.flags & k_hasOnUpdate) && !Fire(i, &TweenCold::onUpdate)) return;
    if (!Fire(i, &TweenCold::onStepComplete)) return;
    if (!Fire(i, &TweenCold::action)) return;
    if (!Fire(i, &TweenCold::onComplete)) return;
    if ((c.flags & (k_autoKill | k_inSequence | k_complete)) == (k_autoKill | k_complete)) KillNow(i);
}

void TweenManager::NextLoop(std::uint32_t i) {
    TweenCore& c = Core(i);
    if (c.loopType == LoopType::Yoyo) {
        c.position = 0;
        // Position starts again from 0 while the direction flips, so the value goes on from where
        // the loop ended without a jump. A yoyo sequence needs no rewind for the same reason: its
        // timeline is simply walked back.
        c.flags ^= k_backward;
        return;
    }
    if (c.kind == ValueKind::Sequence) {
        // Children go back to their start, last first, so the earliest one's start wins.
        SequenceMove(i, c.duration, 0, false, true);
        c.flags |= k_freshLoop;
    } else if (c.loopType == LoopType::Incremental) {
        ApplyIncrementalShift(i, 1);
    }
    c.position = 0;
}

// Moves a tween inside its current loop. For a sequence the old timeline time has to be read
// before position is overwritten. k_freshLoop makes callbacks placed at the very start of the loop
// fire; it is cleared before the children move, so a restart from one of their callbacks can set
// it again.
void TweenManager::MoveWithin(std::uint32_t i, float position, bool silent) {
    TweenCore& c = Core(i);
    if (c.kind == ValueKind::Sequence) {
        const float from = SequenceTime(c, c.position);
        const bool fresh = (c.flags & k_freshLoop) != 0;
        c.flags &= ~k_freshLoop;
        c.position = position;
        SequenceMove(i, from, SequenceTime(c, position), fresh, silent);
    } else {
        c.position = position;
        Render(i);
    }
}

// Places the tween at a total elapsed time without firing its own callbacks. With a duration of 2
// and 3 loops, 4.5 means loop 2 at position 0.5, while 6 or more is held at the end of loop 2, the
// last one. The subtraction is done in double so that many loops do not eat up the precision of
// the position.
void TweenManager::JumpTo(std::uint32_t i, double elapsed) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    int loop = 0;
    float position = 0;
    if (c.duration > 0) {
        elapsed = std::max(0.0, elapsed);
        loop = static_cast<int>(std::floor(elapsed / c.duration));
        position = static_cast<float>(elapsed - static_cast<double>(loop) * c.duration);
        if (c.loops >= 0 && loop >= c.loops) {
            loop = c.loops - 1;
            position = c.duration;
        }
    }
    // Has to be read before the flags change, because it depends on the current k_backward.
    const float fromTime = c.kind == ValueKind::Sequence ? SequenceTime(c, c.position) : 0;
    c.flags &= ~k_complete;
    c.completedLoops = loop;
    if (c.loopType == LoopType::Yoyo && (loop & 1)) {
        c.flags |= k_backward;
    } else {
        c.flags &= ~k_backward;
    }
    if (c.kind == ValueKind::Sequence) {
        c.position = position;
        SequenceMove(i, fromTime, SequenceTime(c, position), false, true);
        return;
    }
    if (c.loopType == LoopType::Incremental) {
        // The current range may belong to any loop, so it is rebuilt from the origin rather than
        // shifted from where it is.
        const TweenCold& k = Cold(i);
        val.a = k.originA;
        val.b = k.originB;
        ApplyIncrementalShift(i, loop);
    }
    c.position = position;
    Render(i);
}

// Jumps to the final state and fires action and onComplete, but not onStepComplete or onUpdate. A
// tween that has not started drops its delay and begins first, so it has ends to render and its
// onStart fires. With endless loops, the end of the current loop stands in for the final state.
void TweenManager::CompleteNow(std::uint32_t i) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    if (c.flags & k_complete) return;
    if (!(c.flags & k_started)) {
        c.delayLeft = 0;
        if (!Begin(i)) return;
    }
    // The new epoch tells a step further up the call stack that this tween was moved under it. The
    // witness is taken afterwards, so this function does not trip over its own change.
    ++Cold(i).epoch;
    const Witness w = Watch(i);
    if (c.loops >= 0) {
        const int last = c.loops - 1;
        // The last loop decides the resting value: a yoyo of 2 loops has last = 1, runs backward,
        // and so comes to rest on its start value.
        const bool backward = c.loopType == LoopType::Yoyo && (last & 1);
        if (c.kind == ValueKind::Sequence) {
            const float from = SequenceTime(c, c.position);
            c.flags = backward ? (c.flags | k_backward) : (c.flags & ~k_backward);
            c.completedLoops = last;
            c.position = c.duration;
            SequenceMove(i, from, backward ? 0 : c.duration, false, true);
            if (!Unchanged(i, w)) return;
        } else {
            if (c.loopType == LoopType::Incremental) {
                const TweenCold& k = Cold(i);
                val.a = k.originA;
                val.b = k.originB;
                // Only the loops before the last are shifted in: 3 loops from 0 by 10 give a = 20,
                // and the render at full position then gives 30.
                ApplyIncrementalShift(i, last);
            }
            c.flags = backward ? (c.flags | k_backward) : (c.flags & ~k_backward);
            c.position = c.duration;
            Render(i);
        }
        c.completedLoops = c.loops;
    } else {
        MoveWithin(i, c.duration, true);
        if (!Unchanged(i, w)) return;
    }
    c.flags |= k_complete;
    if (!Fire(i, &TweenCold::action)) return;
    if (!Fire(i, &TweenCold::onComplete)) return;
    if ((c.flags & (k_autoKill | k_inSequence | k_complete)) == (k_autoKill | k_complete)) KillNow(i);
}

// Plays again with the ends captured at the first start, since k_started stays set. The jump back
// comes before the flags are reset because a sequence needs its old position and direction to
// rewind its children, and the key is resolved again because moving them can run game code. A
// tween that has not started just has its delay and state reset.
void TweenManager::Restart(TweenKey key, bool includeDelay) {
    const std::uint32_t i = ResolveFree(key, "Restart");
    if (i == k_noTween) return;
    TweenCore& c = Core(i);
    TweenCold& k = Cold(i);
    ++k.epoch;
    if (c.flags & k_started) {
        JumpTo(i, 0);
        if (Resolve(key) == k_noTween) return;
    }
    c.completedLoops = 0;
    c.position = 0;
    c.flags &= ~(k_complete | k_backward);
    c.flags |= k_playing;
    if (c.kind == ValueKind::Sequence) c.flags |= k_freshLoop;
    c.delayLeft = includeDelay ? k.delay : 0;
}

// Moves to a time counted over all loops and sets whether the tween plays on from there. An
// unstarted tween drops its delay and begins first. A time at or past the full length goes through
// CompleteNow, so completion callbacks and auto-kill apply; with endless loops this is just a
// jump.
void TweenManager::Goto(TweenKey key, float seconds, bool andPlay) {
    const std::uint32_t i = ResolveFree(key, "Goto");
    if (i == k_noTween) return;
    TweenCore& c = Core(i);
    if (!(c.flags & k_started)) {
        c.delayLeft = 0;
        if (!Begin(i)) return;
    }
    ++Cold(i).epoch;
    if (andPlay) {
        c.flags |= k_playing;
    } else {
        c.flags &= ~k_playing;
    }
    if (c.loops >= 0 && seconds >= FullDuration(c) - k_timeEpsilon) {
        CompleteNow(i);
        return;
    }
    JumpTo(i, seconds);
}

void TweenManager::KillNow(std::uint32_t i) {
    TweenValue& val = Value(i);
    TweenCore& c = Core(i);
    if (!(c.flags & k_alive)) return;
    TweenCold& k = Cold(i);
    const bool sequence = c.kind == ValueKind::Sequence;
    // Dead first: from here on every handle to it is inert, inside its own OnKill too.
    c.flags = 0;
    // On overflow the count goes to 1, so a kill does not leave generation 0 on the slot.
    c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
    --m_aliveCount;
    DetachTarget(i);
    // Taken out of the record first, because once the slot is in m_free the callback may create a
    // tween that reuses it. For the same reason the call comes last and nothing touches the record
    // after it.
    std::function<void()> onKill = std::move(k.onKill);
    k.onKill = nullptr;
    if (sequence && k.rare) {
        // The slot is not free yet, so the entries stay put while the children's OnKill run.
        for (std::size_t n = 0; n < k.rare->entries.size(); ++n) {
            // Killing the sequence kills its children too, nested sequences included, each with
            // its own OnKill, which runs before that of the sequence.
            const std::uint32_t child = k.rare->entries[n].child;
            if (child != k_noTween) KillNow(child);
        }
        k.rare->entries.clear();
        k.rare->callbacks.clear();
    }
    // Dropping the closures now releases what they captured instead of holding it until the slot
    // is reused. The rare record itself stays with the slot.
    k.onStart = nullptr;
    k.onUpdate = nullptr;
    k.onStepComplete = nullptr;
    k.onComplete = nullptr;
    k.action = nullptr;
    if (k.rare) {
        k.rare->setBox.reset();
        k.rare->getBox.reset();
        k.rare->path.clear();
    }
    val.set = nullptr;
    m_free.push_back(i);
    if (onKill) onKill();
}

// ---------------------------------------------------------------------------------------
// Sequences

float TweenManager::SequenceTime(const TweenCore& c, float position) const {
    // Position counts up from 0 in both directions. In a backward loop of duration 4, position 1
    // is timeline time 3.
    return (c.flags & k_backward) ? c.duration - position : position;
}

// Brings every child to timeline time `to`, coming from `from`. Forward: children in start
// order, each advanced (so it starts, loops and completes with its callbacks), and inserted
// callbacks in (from, to] fire, or [from, to] when includeFrom. Backward: children in reverse
// order jump back without callbacks, and callbacks in [to, from) fire. Silent moves fire no
// inserted callbacks. Times within k_timeEpsilon count as reached, as loop ends do, so frame
// time drift does not hold a callback back by a frame.
void TweenManager::SequenceMove(std::uint32_t seq, float from, float to, bool includeFrom, bool silent) {
    TweenCold& k = Cold(seq);
    if (!k.rare) return;
    const Witness w = Watch(seq);
    std::vector<SequenceEntry>& entries = k.rare->entries;
    if (to >= from) {
        const float reach = to + k_timeEpsilon;
        // The epsilon is added so that a callback which fired at the end of the last move does not
        // fire again at the start of this one; on a fresh loop it is subtracted so that one placed
        // exactly at the start fires.
        const float past = includeFrom ? from - k_timeEpsilon : from + k_timeEpsilon;
        for (std::size_t n = 0; n < entries.size(); ++n) {
            // Copied, because the calls below may insert entries and move the vector's storage.
            const SequenceEntry e = entries[n];
            // Entries are sorted by start time, so nothing after this one has been reached.
            if (e.start > reach) break;
            if (e.child == k_noTween) {
                if (!silent && e.start >= past && !FireSequenceCallback(seq, e.callback)) return;
                continue;
            }
            if (e.start + e.span < from) continue;
            // Local time is held to the child's span: a child starting at 1 with span 2 gets 1.5
            // at time 2.5, and 2 at time 10, so a long step still plays it to its end.
            ChildForwardTo(e.child, std::clamp(to - e.start, 0.0f, e.span));
            if (!Unchanged(seq, w)) return;
        }
    } else {
        const float reach = to - k_timeEpsilon;
        const float past = from - k_timeEpsilon;
        for (std::size_t n = entries.size(); n-- > 0;) {
            const SequenceEntry e = entries[n];
            if (e.child == k_noTween) {
                if (!silent && e.start >= reach && e.start < past && !FireSequenceCallback(seq, e.callback)) return;
                continue;
            }
            // Skips children that had not begun at the old time and those already over at the new
            // one; neither changes in this move.
            if (e.start >= from || e.start + e.span < to) continue;
            ChildJumpTo(e.child, std::clamp(to - e.start, 0.0f, e.span));
            if (!Unchanged(seq, w)) return;
        }
    }
}

// Brings a child up to a local time by playing it, so it fires its own callbacks. It begins only
// when first reached, and so captures the value that earlier children left behind.
void TweenManager::ChildForwardTo(std::uint32_t child, float local) {
    TweenCore& c = Core(child);
    if (c.flags & k_targetLost) return;
    if (!(c.flags & k_started) && !Begin(child)) return;
    const double now = ElapsedOf(c);
    // The child is already past this time, so it is set back. This comes before the complete
    // check, because JumpTo clears k_complete and a finished child can then play again.
    if (local + k_timeEpsilon < now) {
        JumpTo(child, local);
        return;
    }
    if (c.flags & k_complete) return;
    Advance(child, std::max(0.0f, static_cast<float>(local - now)));
}

// A child that has not started has written nothing, so there is nothing to take back.
void TweenManager::ChildJumpTo(std::uint32_t child, float local) {
    const TweenCore& c = Core(child);
    if ((c.flags & k_targetLost) || !(c.flags & k_started)) return;
    JumpTo(child, local);
}

}  // namespace hex
