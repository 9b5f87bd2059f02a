/*
 * Plays one state of a controller at a time and writes its clip to the object's hierarchy. Step
 * advances the clock, poses, delivers the events passed, then takes at most one transition. The
 * order matters: event handlers see the new pose, and parameters they set count for transitions in
 * the same step. m_params runs parallel to the controller's parameters. m_generation goes up when
 * a state is entered or reset, which is how a running Step or Deliver learns that a handler
 * changed the state under it.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace hex {
namespace {
// Keeps the warning keys of different kinds of message apart.
constexpr int k_typeSalt = 0x5bd1e995;
constexpr int k_pathSalt = 0x27d4eb2d;
constexpr int k_eventSalt = 0x165667b1;
// A step that crosses more cycles than this (a huge delta on a tiny clip) is cut short.
constexpr std::int64_t k_maxCyclesPerStep = 1000;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "a parameter";
}

glm::quat ToRotation(AnimationTrack::Kind kind, const glm::vec4& v) {
    if (kind == AnimationTrack::Kind::Euler) return Quat::Euler(glm::vec3(v));
    const glm::quat q(v.w, v.x, v.y, v.z);
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : Quat::identity;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : m_controller(std::move(controller)) {
    ResetToDefaults();
}

Animator::~Animator() {
    if (m_system) m_system->Remove(*this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == m_controller) return;
    m_controller = std::move(controller);
    // Bindings are matched by clip address. An old clip may die with its controller and a new one
    // take its address, so stale entries must not outlive the change.
    m_bindings.clear();
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    // One value per controller parameter, in the same order, so an index from FindParameter fits
    // both lists.
    m_params.clear();
    if (m_controller) {
        for (const AnimatorControllerParameter& p : m_controller->parameters()) {
            m_params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
        }
    }
    // State -1 makes the next Step enter the default state. Bindings stay, so the rest poses
    // captured earlier still apply.
    m_state = -1;
    m_time = 0;
    m_freshState = true;
    ++m_generation;
}

void Animator::OnEnable() {
    if (AnimatorSystem* system = AnimatorSystem::Find()) system->Add(*this);
}

void Animator::OnDisable() {
    if (m_system) m_system->Remove(*this);
    if (!m_keepStateOnDisable) ResetToDefaults();
}

// Parameters ---------------------------------------------------------------------------------

void Animator::WarnOnce(int key, std::string_view message, std::string_view name) const {
    // The key alone decides, not the text: SetBool and then GetFloat with the same unknown id log
    // one warning. The list is kept per animator.
    if (std::find(m_warned.begin(), m_warned.end(), key) != m_warned.end()) return;
    m_warned.push_back(key);
    if (name.empty()) {
        Log::Warning("animator on '", gameObject().name(), "': ", message, " (id ", key, ")");
    } else {
        Log::Warning("animator on '", gameObject().name(), "': ", message, " '", name, "'");
    }
}

const Animator::ParameterValue* Animator::Find(int id, AnimatorParameterType type, std::string_view name,
                                               const char* call) const {
    if (!m_controller) {
        WarnOnce(id, std::string(call) + " without a controller, parameter", name);
        return nullptr;
    }
    const int index = m_controller->FindParameter(id);
    if (index < 0) {
        WarnOnce(id, std::string(call) + ": the controller '" + m_controller->name() + "' has no parameter", name);
        return nullptr;
    }
    // The call name is compared as text below, so GetBool can read a trigger while SetBool on one
    // is refused with a warning.
    const AnimatorParameterType actual = m_controller->parameters()[static_cast<std::size_t>(index)].type;
    // A trigger reads like a bool.
    const bool fits = actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger &&
                                         std::string_view(call) == "GetBool");
    if (!fits) {
        WarnOnce(id ^ k_typeSalt, std::string(call) + " on " + TypeName(actual) + " parameter", name);
        return nullptr;
    }
    return &m_params[static_cast<std::size_t>(index)];
}

Animator::ParameterValue* Animator::Find(int id, AnimatorParameterType type, std::string_view name, const char* call) {
    return const_cast<ParameterValue*>(static_cast<const Animator*>(this)->Find(id, type, name, call));
}

// The setters and getters go through Find: a failed lookup leaves the parameters unchanged and
// reads as false or 0.
void Animator::SetBool(int id, bool value, std::string_view name) {
    if (ParameterValue* p = Find(id, AnimatorParameterType::Bool, name, "SetBool")) p->b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
    const ParameterValue* p = Find(id, AnimatorParameterType::Bool, name, "GetBool");
    return p && p->b;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
    if (ParameterValue* p = Find(id, AnimatorParameterType::Int, name, "SetInteger")) p->i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
    const ParameterValue* p = Find(id, AnimatorParameterType::Int, name, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetFloat(int id, float value, std::string_view name) {
    if (ParameterValue* p = Find(id, AnimatorParameterType::Float, name, "SetFloat")) p->f = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
    const ParameterValue* p = Find(id, AnimatorParameterType::Float, name, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetTrigger(int id, std::string_view name) {
    // Stays set until a transition that tests it is taken, or until ResetTrigger or a reset, so
    // setting it twice before that counts as once.
    if (ParameterValue* p = Find(id, AnimatorParameterType::Trigger, name, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
    if (ParameterValue* p = Find(id, AnimatorParameterType::Trigger, name, "ResetTrigger")) p->b = false;
}

bool Animator::HasParameter(std::string_view name) const {
    return m_controller && m_controller->FindParameter(StringToHash(name)) >= 0;
}

// States ---------------------------------------------------------------------------------------

bool Animator::HasState(std::string_view stateName) const {
    return m_controller && m_controller->FindState(StringToHash(stateName)) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int hash = StringToHash(stateName);
    const int state = m_controller ? m_controller->FindState(hash) : -1;
    if (state < 0) {
        WarnOnce(hash ^ k_pathSalt, "Play: no state", stateName);
        return;
    }
    const AnimatorState& s = m_controller->states()[static_cast<std::size_t>(state)];
    // The time is in seconds: 0.5 on a 2 s clip starts at 1.0 s, and 1.25 at 2.5 s, which a
    // looping clip wraps to 0.5 s. Playing the current state restarts it; parameters are
    // untouched.
    EnterState(state, static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength(s));
}

float Animator::StateLength(const AnimatorState& state) const {
    const float len = state.clip ? state.clip->length() : 0.0f;
    // A state with no clip, or with one of zero length, counts as 1 second, so callers can divide
    // by the result and exit times are then in seconds.
    return len > 0.0f ? len : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    if (!m_controller || m_controller->stateCount() == 0) return info;
    const int index = m_state >= 0 ? m_state : m_controller->defaultState();
    const AnimatorState& s = m_controller->states()[static_cast<std::size_t>(index)];
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.stateIndex = index;
    info.length = StateLength(s);
    // Not wrapped: 2.5 means halfway through the third cycle.
    info.normalizedTime = m_state >= 0 ? static_cast<float>(m_time / info.length) : 0.0f;
    info.speed = s.speed;
    info.loop = s.clip && s.clip->isLooping();
    return info;
}

void Animator::EnterState(int state, double timeSeconds) {
    m_state = state;
    m_time = timeSeconds;
    m_freshState = true;
    ++m_generation;
    // With from equal to to and motion off, the children take the new clip's pose in this same
    // frame while the root is neither moved nor turned.
    Pose(m_controller->states()[static_cast<std::size_t>(state)], m_time, m_time, false);
}

// The next Pose looks the targets up again and takes the pose they have then as the new rest.
void Animator::Rebind() { m_bindings.clear(); }

// Stepping -------------------------------------------------------------------------------------

void Animator::Step(float deltaTime) {
    if (!m_controller || m_controller->stateCount() == 0) return;
    // Event handlers may drop the controller; these keep what this step reads alive.
    const std::shared_ptr<const AnimatorController> controller = m_controller;
    if (m_state < 0) EnterState(controller->defaultState(), 0.0);
    // Read after EnterState, which raises the count itself; taken earlier, it would look as if a
    // handler had changed the state.
    const std::uint64_t generation = m_generation;
    const AnimatorState& state = controller->states()[static_cast<std::size_t>(m_state)];
    const std::shared_ptr<const AnimationClip> clip = state.clip;

    const double step = static_cast<double>(deltaTime) * m_speed * state.speed;
    const double from = m_time;
    // A negative step runs backwards but stops at 0, and delivers no events.
    m_time = std::max(0.0, m_time + step);
    // On the first step after an entry, the start time itself belongs to the window, as no earlier
    // step has covered it.
    const bool includeStart = m_freshState;
    m_freshState = false;

    Pose(state, from, m_time, true);
    if (step > 0.0 && !DeliverEvents(state, from, m_time, includeStart)) return;
    if (generation != m_generation) return;

    const double length = StateLength(state);
    const double prevN = from / length, curN = m_time / length;
    const bool loop = clip && clip->isLooping();
    // Any-state transitions come first, and in both lists the first match wins. The new state
    // starts at 0; time left over in the step is not carried into it.
    for (const AnimatorController::Transition& t : controller->anyStateTransitions()) {
        if (t.spec.destination == m_state && !t.spec.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitReached(t.spec, prevN, curN, includeStart, loop)) {
            // Without this the trigger would still be set on the next step and could fire a second
            // transition.
            ConsumeTriggers(t);
            EnterState(t.spec.destination, 0.0);
            return;
        }
    }
    for (const AnimatorController::Transition& t : controller->TransitionsFrom(m_state)) {
        if (ConditionsHold(t) && ExitReached(t.spec, prevN, curN, includeStart, loop)) {
            ConsumeTriggers(t);
            EnterState(t.spec.destination, 0.0);
            return;
        }
    }
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::ResolvedCondition& c : t.conditions) {
        // An unresolved parameter fails the condition, so its transition cannot be taken. An empty
        // list holds.
        if (c.parameter < 0) return false;
        const ParameterValue& v = m_params[static_cast<std::size_t>(c.parameter)];
        const bool isInt = m_controller->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, double prevN, double curN, bool includeStart, bool loop) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    // A looping clip passes such an exit time once per cycle, and the conditions must hold in the
    // very step that does so.
    if (loop && e < 1.0) {
        // Is some n + e (n >= 0) in the window (prevN, curN], or [prevN, curN] on the first step?
        const double last = std::floor(curN - e);
        // With e = 0.75, going from 1.7 to 1.8 gives last 1 and before 0, so it was passed; 0.95
        // to 1.05 gives 0 and 0, so it was not. A first step starting right at 0.75 has before =
        // -1, which lets the start count.
        const double before = includeStart ? std::ceil(prevN - e) - 1.0 : std::floor(prevN - e);
        return last >= 0.0 && last > before;
    }
    // Stays true as time runs on, so conditions that turn true later still let the transition go.
    return curN >= e;
}

void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const AnimatorController::ResolvedCondition& c : t.conditions) {
        if (c.parameter < 0) continue;
        if (m_controller->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            m_params[static_cast<std::size_t>(c.parameter)].b = false;
        }
    }
}

// Posing ---------------------------------------------------------------------------------------

Animator::ClipBinding& Animator::Bind(const AnimationClip& clip) {
    // A clip is bound once, on first use, and its rest pose is what the targets show at that
    // moment, including what earlier clips left there.
    for (ClipBinding& b : m_bindings) {
        if (b.clip == &clip) return b;
    }
    ClipBinding binding;
    binding.clip = &clip;
    const auto tracks = clip.tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            WarnOnce(StringToHash(track.path) ^ k_pathSalt, "clip '" + clip.name() + "' animates a missing child",
                     track.path);
            // This binding is not completed later: a child added afterwards is found after Rebind
            // or a change of controller.
            continue;
        }
        binding.tracks.push_back(
            BoundTrack{Ref<Transform>(target), static_cast<int>(i), AnimationClip::ReadPose(*target, track.kind), track.path.empty()});
    }
    m_bindings.push_back(std::move(binding));
    return m_bindings.back();
}

void Animator::Pose(const AnimatorState& state, double from, double to, bool applyMotion) {
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    ClipBinding& binding = Bind(clip);
    const double length = clip.length();
    const bool loop = clip.isLooping() && length > 0.0;
    // Maps state time to clip time: at 5 s, a 2 s clip is sampled at 1 s when looping and at 2 s
    // when not.
    auto local = [&](double t) {
        if (length <= 0.0) return 0.0f;
        return static_cast<float>(loop ? std::fmod(t, length) : std::min(t, length));
    };
    const auto tracks = clip.tracks();
    for (const BoundTrack& bt : binding.tracks) {
        Transform* target = bt.target.Get();
        // A clip whose curves were cleared after binding has fewer tracks than were bound.
        if (!target || static_cast<std::size_t>(bt.track) >= tracks.size()) continue;
        const AnimationTrack& track = tracks[static_cast<std::size_t>(bt.track)];
        // Children, and scale on the root too, are set outright. The root's position and rotation
        // are changed by differences, so the clip adds to where the object stands instead of
        // pulling it to the clip's own origin.
        if (!bt.root || track.kind == AnimationTrack::Kind::Scale) {
            AnimationClip::WritePose(*target, track.kind, clip.SampleTrack(track, local(to), bt.rest));
            continue;
        }
        if (!m_applyRootMotion || !applyMotion || to <= from) continue;

        // Root motion: the change from `from` to `to`, across whole cycles of a looping clip.
        auto sample = [&](double t) { return clip.SampleTrack(track, static_cast<float>(t), bt.rest); };
        std::int64_t cycles = 0;
        // Without a loop both ends stop at the length, so past the end the difference is 0.
        double f0 = std::min(from, length), f1 = std::min(to, length);
        if (loop) {
            // From 1.5 to 4.5 s on a 2 s clip: k0 = 0 and k1 = 2, so cycles = 2, f0 = 1.5 and f1 =
            // 0.5.
            const auto k0 = static_cast<std::int64_t>(std::floor(from / length));
            const auto k1 = static_cast<std::int64_t>(std::floor(to / length));
            cycles = std::min(k1 - k0, k_maxCyclesPerStep);
            f0 = from - static_cast<double>(k0) * length;
            f1 = to - static_cast<double>(k1) * length;
        }
        if (track.kind == AnimationTrack::Kind::Position) {
            glm::vec3 d;
            if (cycles == 0) {
                d = glm::vec3(sample(f1) - sample(f0));
            } else {
                // The jump from the clip's end back to its start is not motion, so the path is
                // summed in parts. In the case above, with 4 units per cycle at an even rate: 1 to
                // the end, 4 for the whole cycle between, 1 from the start, 6 together.
                const glm::vec3 whole = glm::vec3(sample(length) - sample(0.0));
                d = glm::vec3(sample(length) - sample(f0)) + whole * static_cast<float>(cycles - 1) +
                    glm::vec3(sample(f1) - sample(0.0));
            }
            // The difference is in the clip's space; turning it by the object's rotation makes the
            // object move the way it faces. Components without a curve cancel out, as both samples
            // take them from rest.
            target->SetLocalPosition(target->localPosition() + target->localRotation() * d);
        } else {
            auto rot = [&](double t) { return ToRotation(track.kind, sample(t)); };
            glm::quat d;
            if (cycles == 0) {
                // This is the turn seen from the start pose's own frame, which is why it goes on
                // the right side of the product. Quaternion products do not commute, so the parts
                // below are multiplied in time order.
                d = glm::inverse(rot(f0)) * rot(f1);
            } else {
                const glm::quat whole = glm::inverse(rot(0.0)) * rot(length);
                d = glm::inverse(rot(f0)) * rot(length);
                for (std::int64_t k = 1; k < cycles; ++k) d = d * whole;
                d = d * glm::inverse(rot(0.0)) * rot(f1);
            }
            // Normalized, as rounding errors would build up over many small turns.
            target->SetLocalRotation(glm::normalize(target->localRotation() * d));
        }
    }
}

bool Animator::DeliverEvents(const AnimatorState& state, double from, double to, bool includeStart) {
    if (!state.clip || state.clip->events().empty()) return true;
    const AnimationClip& clip = *state.clip;
    const double length = clip.length();
    const bool loop = clip.isLooping() && length > 0.0;
    const double end = loop ? to : std::min(to, length);
    // The window leaves out its start, so an event at 1.0 fires in the step from 0.5 to 1.0 and
    // not again in the one from 1.0 to 1.5.
    auto due = [&](double at) { return (at > from || (includeStart && at >= from)) && at <= end; };
    if (!loop) {
        for (const AnimationEvent& e : clip.events()) {
            if (due(e.time) && !Deliver(e)) return false;
        }
        return true;
    }
    // On a 2 s clip, an event at 0.5 and a step from 1.9 to 4.7 run k from 0 to 2: 0.5 is too
    // early, while 2.5 and 4.5 are delivered.
    const auto k0 = static_cast<std::int64_t>(std::floor(from / length));
    const auto k1 = std::min(static_cast<std::int64_t>(std::floor(to / length)), k0 + k_maxCyclesPerStep);
    for (std::int64_t k = k0; k <= k1; ++k) {
        for (const AnimationEvent& e : clip.events()) {
            // An event past the length would otherwise land in the time of the next cycle.
            if (e.time > length) continue;
            if (due(static_cast<double>(k) * length + e.time) && !Deliver(e)) return false;
        }
    }
    return true;
}

bool Animator::Deliver(const AnimationEvent& event) {
    const std::uint64_t generation = m_generation;
    // An animator stepped while inactive must not count as switched off by the handler, so just a
    // change from active to inactive stops the step.
    const bool wasActive = isActiveAndEnabled();
    GameObject& go = gameObject();
    bool received = false;
    // By index: a handler may add components, which can move the list.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c->IsDestroyed()) continue;
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
        if (!receiver) continue;
        received = true;
        receiver->OnAnimationEvent(event);
        // Checked after each receiver: the remaining ones do not get the event once the state it
        // came from is gone.
        if (IsDestroyed() || generation != m_generation || (wasActive && !isActiveAndEnabled())) return false;
    }
    if (!received) WarnOnce(StringToHash(event.functionName) ^ k_eventSalt, "no receiver for animation event", event.functionName);
    return true;
}

}  // namespace hex
