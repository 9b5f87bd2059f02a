/*
 * Builds the state machine as vectors, handing out vector positions as the indices that callers
 * use for parameters and states. Names are matched by hash. Transitions have their state indices
 * checked and their condition names turned into parameter indices at the moment they are added, so
 * the states a transition joins must already exist. Bad input is logged, not thrown.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace hex {

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    return AddParameter(std::move(p));
}

int AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    // The hash is always computed here, replacing whatever the caller put in nameHash, because
    // FindParameter compares nothing else.
    parameter.nameHash = Animator::StringToHash(parameter.name);
    if (const int existing = FindParameter(parameter.nameHash); existing >= 0) {
        Log::Error("animator controller '", m_name, "': parameter '", parameter.name, "' added twice");
        // The parameter added first keeps its type and defaults; the new ones are dropped.
        return existing;
    }
    m_parameters.push_back(std::move(parameter));
    return static_cast<int>(m_parameters.size() - 1);
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    const int hash = Animator::StringToHash(name);
    // Unlike a repeated parameter, a repeated state is still added. FindState returns the first
    // match, so the later one is reachable only through its index.
    if (FindState(hash) >= 0) Log::Warning("animator controller '", m_name, "': two states named '", name, "'");
    m_states.push_back(AnimatorState{std::move(name), hash, std::move(clip), speed});
    // Keeps one transition list per state, so a state index is valid in both vectors.
    m_transitions.emplace_back();
    return static_cast<int>(m_states.size() - 1);
}

int AnimatorController::FindState(int nameHash) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::SetDefaultState(int state) {
    if (ValidState(state, "default state")) m_defaultState = state;
}

bool AnimatorController::ValidState(int state, const char* what) const {
    if (state >= 0 && state < stateCount()) return true;
    Log::Error("animator controller '", m_name, "': ", what, " ", state, " is not a state (", stateCount(), " states)");
    return false;
}

// Conditions keep their order and number. With only "Run" (Bool, index 0) known, If("Run") plus
// Greater("Speed", 1) resolves to parameters 0 and -1.
AnimatorController::Transition AnimatorController::Resolve(AnimatorTransition t) const {
    Transition out;
    for (const AnimatorCondition& c : t.conditions) {
        int index = FindParameter(Animator::StringToHash(c.parameter));
        if (index < 0) {
            Log::Warning("animator controller '", m_name, "': a transition tests unknown parameter '", c.parameter, "'");
        } else {
            const AnimatorParameterType type = m_parameters[static_cast<std::size_t>(index)].type;
            bool fits = false;
            switch (c.mode) {
                case AnimatorConditionMode::If:
                case AnimatorConditionMode::IfNot:
                    fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                    break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                    fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                    break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual:
                    fits = type == AnimatorParameterType::Int;
                    break;
            }
            if (!fits) {
                Log::Warning("animator controller '", m_name, "': parameter '", c.parameter,
                             "' has the wrong type for its condition");
                // The condition is kept with -1, not dropped: without it the transition would be
                // tested on its remaining conditions alone and could fire too easily.
                index = -1;
            }
        }
        out.conditions.push_back({c.mode, index, c.threshold});
    }
    // Moved only after the loop, which still reads t.conditions.
    out.spec = std::move(t);
    return out;
}

void AnimatorController::AddTransition(int fromState, AnimatorTransition transition) {
    // With 3 states, indices 0 to 2 pass. A destination left at its default of -1 is refused, and
    // nothing is stored.
    if (!ValidState(fromState, "transition source") || !ValidState(transition.destination, "transition destination"))
        return;
    m_transitions[static_cast<std::size_t>(fromState)].push_back(Resolve(std::move(transition)));
}

void AnimatorController::AddAnyStateTransition(AnimatorTransition transition) {
    if (!ValidState(transition.destination, "transition destination")) return;
    m_anyState.push_back(Resolve(std::move(transition)));
}

// An index outside the list, such as the -1 of an animator with no state yet, gives an empty span.
// The span views the stored list, so a later AddTransition from the same state can invalidate it.
std::span<const AnimatorController::Transition> AnimatorController::TransitionsFrom(int state) const {
    if (state < 0 || state >= stateCount()) return {};
    return m_transitions[static_cast<std::size_t>(state)];
}

}  // namespace hex
