/*
 * Steps the registered animators from a runtime hook. Each animator stores its own slot in the
 * list, so removal needs no search. Removal empties the slot, and Compact later closes the gaps
 * and renumbers the slots.
 */
#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"
#include "engine/core/phase_order.h"
#include "engine/core/time.h"

namespace hex {

AnimatorSystem::AnimatorSystem(Runtime& runtime) : m_runtime(runtime) {
    m_hook = runtime.AddHook(Phase::AfterUpdate, phase_order::k_animators, [this] { Update(); });
    for (Animator* a : runtime.FindObjectsOfType<Animator>()) {
        if (a->isActiveAndEnabled()) Add(*a);
    }
}

AnimatorSystem::~AnimatorSystem() {
    // The hook's lambda captures this, so it must go before the system does.
    m_runtime.RemoveHook(m_hook);
    for (Animator* a : m_animators) {
        if (a) {
            // Animators can outlive the system; clearing the link leaves them no dangling pointer.
            a->m_system = nullptr;
            a->m_systemIndex = -1;
        }
    }
}

AnimatorSystem* AnimatorSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.m_system) return;
    animator.m_system = this;
    animator.m_systemIndex = static_cast<int>(m_animators.size());
    m_animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.m_system != this || animator.m_systemIndex < 0) return;
    m_animators[static_cast<std::size_t>(animator.m_systemIndex)] = nullptr;
    ++m_holes;
    animator.m_system = nullptr;
    animator.m_systemIndex = -1;
    // During a pass the slots must not shift, or Update would skip animators and run past the end.
    if (!m_updating) Compact();
}

void AnimatorSystem::Update() {
    const TimeState& t = m_runtime.time();
    m_updating = true;
    // Animators enabled during the pass sit past `count` and wait for the next frame.
    const std::size_t count = m_animators.size();
    // Indexed because Add may reallocate the vector during a Step.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = m_animators[i];
        if (!a) continue;
        a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
    m_updating = false;
    if (m_holes) Compact();
}

// Keeps the order: [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
void AnimatorSystem::Compact() {
    std::size_t out = 0;
    for (Animator* a : m_animators) {
        if (!a) continue;
        a->m_systemIndex = static_cast<int>(out);
        m_animators[out++] = a;
    }
    m_animators.resize(out);
    m_holes = 0;
}

}  // namespace hex
