#pragma once
// AnimatorController: a state machine built in code and shared (std::shared_ptr<const ...>) by
// any number of animators; each animator keeps its own parameter values and current state.
//
//   auto c = std::make_shared<AnimatorController>("Stickman");
//   c->AddParameter("Run", AnimatorParameterType::Bool);
//   c->AddParameter("Kick", AnimatorParameterType::Trigger);
//   const int idle = c->AddState("Idle", idleClip);
//   const int run = c->AddState("Run", runClip);
//   const int kick = c->AddState("Kick", kickClip);
//   c->AddTransition(idle, {run, {AnimatorCondition::If("Run")}});
//   c->AddTransition(run, {idle, {AnimatorCondition::IfNot("Run")}});
//   c->AddAnyStateTransition({kick, {AnimatorCondition::If("Kick")}});
//   c->AddTransition(kick, {.destination = idle, .hasExitTime = true, .exitTime = 1.0f});
//
// Parameters must be added before the transitions that test them; a condition naming an
// unknown parameter (or one of another type) is reported once and is never true.
//
// Each animator step takes at most one transition: the any-state transitions first, then the
// current state's, each list in the order added; the first whose conditions all hold (and
// whose exit time has come, if it has one) is taken, and the triggers its conditions test are
// consumed. Transitions are immediate (no cross-fade). An any-state transition does not lead
// back into the current state unless canTransitionToSelf.
//
// Exit time is in normalized state time (1 = one clip length). For a looping clip with an
// exit time below 1 it comes once per cycle, as normalized time passes n + exitTime; otherwise
// it comes once normalized time reaches exitTime and stays.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace hex {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name{};
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter{};
    float threshold = 0;

    // Bool true, or a trigger that is set.
    static AnimatorCondition If(std::string p) { return {AnimatorConditionMode::If, std::move(p), 0}; }
    static AnimatorCondition IfNot(std::string p) { return {AnimatorConditionMode::IfNot, std::move(p), 0}; }
    // Float or int compared with the threshold.
    static AnimatorCondition Greater(std::string p, float v) { return {AnimatorConditionMode::Greater, std::move(p), v}; }
    static AnimatorCondition Less(std::string p, float v) { return {AnimatorConditionMode::Less, std::move(p), v}; }
    // Int only.
    static AnimatorCondition Equals(std::string p, int v) {
        return {AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v)};
    }
    static AnimatorCondition NotEqual(std::string p, int v) {
        return {AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v)};
    }
};

struct AnimatorTransition {
    int destination = -1;  // a state index
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name{};
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip{};  // may be empty: the state then lasts 1 s
    float speed = 1.0f;
};

class AnimatorController {
public:
    // A condition resolved against the parameter list; parameter -1 when it cannot hold.
    struct ResolvedCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct Transition {
        AnimatorTransition spec;
        std::vector<ResolvedCondition> conditions;
    };

    explicit AnimatorController(std::string name = "Controller");

    const std::string& name() const { return m_name; }

    // Returns the parameter's index; a name already taken is refused (logged) and its index
    // returned.
    int AddParameter(std::string name, AnimatorParameterType type);
    int AddParameter(AnimatorControllerParameter parameter);
    std::span<const AnimatorControllerParameter> parameters() const { return m_parameters; }
    int FindParameter(int nameHash) const;

    // Returns the state's index. The first state added is the default state.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    std::span<const AnimatorState> states() const { return m_states; }
    int stateCount() const { return static_cast<int>(m_states.size()); }
    int FindState(int nameHash) const;
    int defaultState() const { return m_defaultState; }
    void SetDefaultState(int state);

    // A bad state index is refused (logged).
    void AddTransition(int fromState, AnimatorTransition transition);
    void AddAnyStateTransition(AnimatorTransition transition);
    std::span<const Transition> TransitionsFrom(int state) const;
    std::span<const Transition> anyStateTransitions() const { return m_anyState; }

private:
    bool ValidState(int state, const char* what) const;
    Transition Resolve(AnimatorTransition t) const;

    std::string m_name;
    std::vector<AnimatorControllerParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<std::vector<Transition>> m_transitions;  // per state
    std::vector<Transition> m_anyState;
    int m_defaultState = 0;
};

}  // namespace hex
