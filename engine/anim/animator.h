#pragma once
// Animator: plays an AnimatorController on its object. It holds the parameter values and the
// current state, advances the state's clip, poses the transforms the clip drives, delivers the
// clip's animation events and takes the controller's transitions.
//
// Parameters are set and read by name (or by StringToHash(name)). A name the controller does
// not have, or a call of the wrong type, is a logged warning (once per name and animator) and
// otherwise does nothing; reads then give zero / false. Triggers stay set until a transition
// that tests them is taken, or until ResetTrigger.
//
// Stepping: the AnimatorSystem steps every enabled animator once per frame after Update
// (Phase::AfterUpdate, before the tweens) by the frame's game delta times speed() (unscaled
// delta with AnimatorUpdateMode::UnscaledTime). A step advances the state's time, poses the
// targets, delivers the events whose times were crossed (an event at the very start of a
// state is delivered on the state's first step), then takes at most one transition; the new
// state is posed at its time 0 at once. If an event handler changes the animator (Play, a new
// controller, Destroy), the rest of that step is skipped.
//
// Binding: each clip's paths are looked up (Transform::Find from this object) the first time
// the clip plays, and the targets' poses at that moment fill in the components the clip does
// not animate. Rebind() looks again (after building children later, say).
//
// Root motion: curves on the object itself ("" path) that move or turn it are root motion.
// With applyRootMotion they are applied as the change since the last step, in the object's own
// axes (so a walk cycle carries the object forward loop after loop); without it they are
// ignored and the object stays where game code puts it. Scale curves on the object always
// apply.
//
// Disabling the animator (or deactivating its object) resets parameters and state to the
// controller's defaults unless keepAnimatorStateOnDisable. Replacing the controller always
// does.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {

class AnimatorSystem;
class Transform;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string_view name;  // valid while the controller lives; empty without a state
    int nameHash = 0;
    int stateIndex = -1;
    // Seconds in the state over the clip's length; not wrapped, so 2.5 is half-way through the
    // third cycle of a looping clip (a non-looping one keeps counting past 1).
    float normalizedTime = 0;
    float length = 0;  // seconds of one cycle
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return n == name; }
};

class Animator final : public Behaviour {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // FNV-1a of the name, the id of parameters and states.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return m_controller; }
    // Takes effect at once: parameters go to their defaults and the default state starts.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    bool applyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
    bool keepAnimatorStateOnDisable() const { return m_keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    // By id; `name` only labels warnings.
    void SetBool(int id, bool value, std::string_view name = {});
    bool GetBool(int id, std::string_view name = {}) const;
    void SetInteger(int id, int value, std::string_view name = {});
    int GetInteger(int id, std::string_view name = {}) const;
    void SetFloat(int id, float value, std::string_view name = {});
    float GetFloat(int id, std::string_view name = {}) const;
    void SetTrigger(int id, std::string_view name = {});
    void ResetTrigger(int id, std::string_view name = {});
    bool HasParameter(std::string_view name) const;

    // Switches to the state at once, at the given normalized time; an unknown name is a
    // logged warning.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;
    // The layer argument is kept for the familiar call shape; there is one layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Advances by `deltaTime` seconds of state time before speed(); the AnimatorSystem calls
    // it every frame, tests and tools may call it directly.
    void Step(float deltaTime);
    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct BoundTrack {
        Ref<Transform> target;
        int track = -1;
        glm::vec4 rest{0.0f};
        bool root = false;
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<BoundTrack> tracks;
    };

    void ResetToDefaults();
    void EnterState(int state, double timeSeconds);
    ParameterValue* Find(int id, AnimatorParameterType type, std::string_view name, const char* call);
    const ParameterValue* Find(int id, AnimatorParameterType type, std::string_view name, const char* call) const;
    void WarnOnce(int key, std::string_view message, std::string_view name) const;
    ClipBinding& Bind(const AnimationClip& clip);
    void Pose(const AnimatorState& state, double from, double to, bool applyMotion);
    bool DeliverEvents(const AnimatorState& state, double from, double to, bool includeStart);
    bool Deliver(const AnimationEvent& event);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitReached(const AnimatorTransition& t, double prevN, double curN, bool includeStart, bool loop) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    float StateLength(const AnimatorState& state) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<ParameterValue> m_params;
    std::vector<ClipBinding> m_bindings;
    mutable std::vector<int> m_warned;
    int m_state = -1;  // -1: the default state starts on the next step
    double m_time = 0;  // seconds in the state
    bool m_freshState = true;
    std::uint64_t m_generation = 0;  // bumped whenever the state or controller changes
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_applyRootMotion = false;
    bool m_keepStateOnDisable = false;

    AnimatorSystem* m_system = nullptr;
    int m_systemIndex = -1;
};

}  // namespace hex
