#pragma once
// AnimatorSystem: the animation module's engine service. It keeps the enabled animators in a
// flat list (they join in OnEnable and leave in OnDisable) and steps each once per frame in
// Phase::AfterUpdate at phase_order::k_animators, before the tweens, in the order they were enabled.
// Event handlers may enable, disable or destroy animators during the pass: a removed one
// leaves a hole that is skipped and closed after the pass; one enabled during the pass starts
// stepping in the next frame.
//
// Install with runtime.AddService<AnimatorSystem>(runtime); animators enabled before that join
// when it is built. Without it animators move only when Step is called.

#include <cstddef>
#include <vector>

#include "engine/core/runtime.h"

namespace hex {

class Animator;

class AnimatorSystem final : public Service {
public:
    explicit AnimatorSystem(Runtime& runtime);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;
    ~AnimatorSystem() override;

    // The current runtime's system, or nullptr.
    static AnimatorSystem* Find();

    int animatorCount() const { return static_cast<int>(m_animators.size() - m_holes); }

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    void Update();
    void Compact();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::vector<Animator*> m_animators;
    std::size_t m_holes = 0;
    bool m_updating = false;
};

}  // namespace hex
