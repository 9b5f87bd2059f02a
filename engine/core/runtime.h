#pragma once
// Runtime: the engine's one piece of process state. It owns the scenes, time, random
// numbers, the routine scheduler, the behaviour lists that drive the frame, and the engine
// services (tweens, input, store...) that modules install. Exactly one runtime exists at a
// time; tests build a fresh one per test, so nothing survives from one test to the next.
//
// A frame (Tick); the order of the hooks inside a phase is engine/core/phase_order.h, and
// tests/engine/frame_order_test.cpp pins the whole of it:
//   time advances; Phase::FrameStart hooks; pending Starts;
//   fixed steps, each: FixedUpdate of all, Phase::FixedStep hooks (the physics step, then its
//     trigger callbacks), routines waiting for a fixed step, Phase::AfterFixedStep hooks
//     (fixed-loop tweens);
//   Phase::Input hooks (window events, input, UI pointer events, the physics press, posted
//     work); pending Starts (what the input phase enabled); Update of all;
//   routines waiting for a frame, for time or for a condition; delayed calls; delayed
//     destroys;
//   Phase::AfterUpdate hooks (crowd, animators, tweens); LateUpdate of all;
//   Phase::AfterLateUpdate hooks (late tweens, particles, audio); Phase::Render hooks (UI
//   layout, the backend); deferred destruction (OnDestroy); scene loads; Phase::FrameEnd.

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace hex {

class Behaviour;
class Component;
class GameObject;
class Object;

enum class Phase { FrameStart, FixedStep, AfterFixedStep, Input, AfterUpdate, AfterLateUpdate, Render, FrameEnd };

// Engine modules derive their run-time state from Service so the runtime can own it.
class Service {
public:
    virtual ~Service() = default;
};

struct RuntimeConfig {
    std::uint64_t seed = 0;
    bool seeded = false;        // otherwise the seed comes from the clock (and is traced)
    float fixedDeltaTime = 0.02f;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static Runtime* TryCurrent() { return s_current; }

    // Services ----------------------------------------------------------------------------
    // Installs a service; a second one of the same type is refused (logged) before it is
    // built, and the first is returned.
    template <class T, class... A>
    T& AddService(A&&... args) {
        if (T* existing = FindService<T>()) {
            DuplicateService(typeid(T).name());
            return *existing;
        }
        auto service = std::make_unique<T>(std::forward<A>(args)...);
        T& result = *service;
        AddServiceImpl(ServiceSlot<T>(), std::move(service));
        return result;
    }
    template <class T>
    T* FindService() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < m_serviceBySlot.size() ? static_cast<T*>(m_serviceBySlot[slot]) : nullptr;
    }
    template <class T>
    T& GetService() const {
        T* s = FindService<T>();
        if (!s) MissingService(typeid(T).name());
        return *s;
    }

    using HookId = std::uint64_t;
    // Hooks of one phase run by ascending priority (engine modules take theirs from
    // engine/core/phase_order.h), then in the order they were added. A hook added while hooks
    // run first runs in the next pass of its phase; one removed while hooks run does not run
    // again, and its closure is kept until the pass is over, so a hook may remove itself and
    // still use its own captures until it returns.
    HookId AddHook(Phase phase, int priority, std::function<void()> hook);
    void RemoveHook(HookId id);

    // The frame ---------------------------------------------------------------------------
    // Runs one frame of `unscaledDelta` seconds.
    void Tick(float unscaledDelta);
    // Overrides the real-time clock (windowed runs); headless runs keep the simulated one,
    // which advances by each frame's unscaled delta.
    void SetRealtimeSource(std::function<double()> source) { m_realtimeSource = std::move(source); }
    // A frozen runtime's frames advance real and unscaled time only: game time, fixed steps
    // and everything on them stand still (a paused application).
    void SetGameTimeFrozen(bool frozen) { m_gameTimeFrozen = frozen; }
    bool gameTimeFrozen() const { return m_gameTimeFrozen; }
    bool InFrame() const { return m_inFrame; }

    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    RandomGenerator& random() { return m_random; }
    std::uint64_t seed() const { return m_seed; }
    Scheduler& scheduler() { return m_scheduler; }
    SceneManager& scenes() { return *m_scenes; }

    // Bumped whenever any transform's world pose or any object's layer may have changed;
    // systems that mirror transforms skip their per-object checks while it stands still.
    static std::uint64_t changeEpoch() { return s_current ? s_current->m_changeEpoch : 0; }
    static void BumpChangeEpoch() {
        if (s_current) ++s_current->m_changeEpoch;
    }

    // Raised when a watched object is marked destroyed (see Object::Watch).
    Event<Object&>& objectDestroyed() { return m_objectDestroyed; }

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Every live component of type T in all loaded scenes, in creation order; objects whose
    // Awake has not run yet are included.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Lifecycle (used by GameObject, Transform and Behaviour) ----------------------------
    void BeginConstruction() { ++m_constructionDepth; }
    void EndConstruction();
    bool IsConstructing() const { return m_constructionDepth > 0; }
    void OnComponentAttached(Component& component);
    void OnActivationChanged(GameObject& root, bool active);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void Destroy(Object& object, float delay);
    void FlushDestroyed();  // end of frame; also at teardown
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);

private:
    // Each service type gets a small index the first time it is used, so a lookup is one
    // bounds check and a load; the index is the same for every runtime of the process.
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    void AddServiceImpl(std::size_t slot, std::unique_ptr<Service> service);
    [[noreturn]] static void MissingService(const char* type);
    static void DuplicateService(const char* type);
    void RunHooks(Phase phase);
    void RunPendingStarts();
    void FixedStep();
    enum class Hook { FixedUpdate, Update, LateUpdate };
    void Dispatch(Hook hook);
    void CompactUpdateList();
    void Wake(std::vector<Behaviour*>& batch);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b, bool stopRoutines);
    void MarkDestroyedTree(GameObject& go);
    void MarkDestroyedComponent(Component& c);
    void CollectTree(GameObject& go, std::vector<GameObject*>& out);

    static Runtime* s_current;

    TimeState m_time;
    RandomGenerator m_random;
    std::uint64_t m_seed = 0;
    Scheduler m_scheduler;
    std::unique_ptr<SceneManager> m_scenes;
    std::function<double()> m_realtimeSource;
    double m_realtimeOrigin = 0;

    struct HookEntry {
        HookId id;
        Phase phase;
        int priority;
        std::uint64_t order;
        std::function<void()> fn;
        bool removed = false;  // during a pass: skipped now, erased when the pass is over
    };
    void InsertHook(HookEntry entry);
    std::vector<HookEntry> m_hooks;
    std::vector<HookEntry> m_addedHooks;  // added while hooks were running
    HookId m_nextHook = 1;
    int m_runningHooks = 0;
    bool m_hooksRemoved = false;

    struct ServiceEntry {
        std::size_t slot;
        std::unique_ptr<Service> service;
    };
    std::vector<ServiceEntry> m_services;  // in installation order
    std::vector<Service*> m_serviceBySlot;

    // Behaviours that are active and enabled, sorted by (order, sequence); removals leave
    // holes and additions wait in m_updateAdded until the next dispatch compacts the list.
    std::vector<Behaviour*> m_update;
    std::vector<Behaviour*> m_updateAdded;
    std::size_t m_updateHoles = 0;
    std::vector<Behaviour*> m_pendingStarts;
    std::vector<Behaviour*> m_pendingWake;  // collected while constructing
    std::vector<Object*> m_destroyQueue;
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::uint64_t m_nextSequence = 1;
    std::uint64_t m_changeEpoch = 1;
    int m_constructionDepth = 0;
    bool m_inFrame = false;
    bool m_gameTimeFrozen = false;

    Event<Object&> m_objectDestroyed;
};

// Opens a construction scope: behaviours created inside it wake together, sorted by
// (execution order, creation order), when the outermost scope closes.
class ConstructionScope {
public:
    ConstructionScope() : m_runtime(Runtime::Current()) { m_runtime.BeginConstruction(); }
    ~ConstructionScope() { m_runtime.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Runtime& m_runtime;
};

// Destroys a game object (with its children) or a component: it reads as destroyed at once
// and is freed at the end of the frame, or after `delay` seconds of game time.
void Destroy(Object& object, float delay = 0);
inline void Destroy(Object* object, float delay = 0) {
    if (object) Destroy(*object, delay);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace hex

#include "engine/core/game_object.h"

namespace hex {
template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    m_scenes->ForEachScene([&](Scene& scene) {
        for (const auto& go : scene.objects()) {
            if (go->IsDestroyed()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            go->GetComponents(out);
        }
    });
    return out;
}
}  // namespace hex
