/*
 * Holds the single live runtime and advances it frame by frame: Tick moves the clocks, then runs
 * hooks, starts, fixed steps, updates, routines and rendering in a set order, and frees destroyed
 * objects near the end. Behaviours enter by being attached or activated, are woken in sorted
 * batches, join the update list and start at the next RunPendingStarts. Callbacks may add or
 * remove behaviours and hooks during a pass, so additions wait in side lists and removals leave
 * marks or null holes. Destroyed objects keep their memory until FlushDestroyed, so the raw
 * pointers used within a pass stay valid.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/trace.h"

namespace hex {

Runtime* Runtime::s_current = nullptr;

// The lifecycle order: execution order, then creation order.
struct BehaviourOrder {
    // Sequence numbers are unique, so two behaviours never tie: order -10 with sequence 7 comes
    // before order 0 with sequence 3, and equal orders fall back to the sequence.
    static bool Less(const Behaviour* a, const Behaviour* b) {
        if (a->m_order != b->m_order) return a->m_order < b->m_order;
        return a->m_sequence < b->m_sequence;
    }
};

namespace {
bool RunsBefore(const Behaviour* a, const Behaviour* b) { return BehaviourOrder::Less(a, b); }
}  // namespace

Runtime::Runtime(RuntimeConfig config) : m_scheduler(m_time) {
    if (s_current) {
        std::fprintf(stderr, "hexdrop: fatal: a second engine runtime was created while one is alive\n");
        std::abort();
    }
    // Set before the steps below, so whatever they call can already use Runtime::Current.
    s_current = this;
    RuntimeBoundary::ResetAll();
    m_time.fixedDeltaTime = config.fixedDeltaTime;
    m_seed = config.seeded ? config.seed
                           : static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count());
    m_random.Seed(m_seed);
    m_scenes = std::make_unique<SceneManager>(*this);
    // The lambdas capture nothing and look the runtime up on each call, so they read zero when
    // there is none.
    Trace::SetClock({[] { return s_current ? s_current->m_time.time : 0.0; },
                     [] { return s_current ? s_current->m_time.frameCount : std::int64_t{0}; }});
}

Runtime::~Runtime() {
    // Scenes go first, while the services their components may call still exist. The pending lists
    // hold raw pointers to those components and are dropped next. s_current is cleared last, so
    // destructors along the way can still reach the runtime.
    m_scenes->UnloadAll();
    m_pendingStarts.clear();
    m_pendingWake.clear();
    // Services go in reverse order of installation, after every component that may use them.
    while (!m_services.empty()) {
        // A service being torn down is no longer found; the ones installed before it still are.
        m_serviceBySlot[m_services.back().slot] = nullptr;
        m_services.pop_back();
    }
    m_scenes.reset();
    Trace::SetClock({});
    RuntimeBoundary::ResetAll();
    s_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!s_current) {
        std::fprintf(stderr, "hexdrop: fatal: no engine runtime exists\n");
        std::abort();
    }
    return *s_current;
}

std::size_t Runtime::NextServiceSlot() {
    // The counter belongs to the process, not to a runtime, and the atomic add gives each call a
    // different number.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Runtime::AddServiceImpl(std::size_t slot, std::unique_ptr<Service> service) {
    // Slots may be filled in any order, so gaps are null and read as not installed.
    if (slot >= m_serviceBySlot.size()) m_serviceBySlot.resize(slot + 1, nullptr);
    // Taken before the move; the service itself stays put when m_services grows, so the pointer
    // remains valid.
    m_serviceBySlot[slot] = service.get();
    m_services.push_back({slot, std::move(service)});
}

void Runtime::DuplicateService(const char* type) {
    Log::Error("runtime: service ", type, " installed twice; the first one stays");
}

void Runtime::MissingService(const char* type) {
    std::fprintf(stderr, "hexdrop: fatal: engine service %s is not installed\n", type);
    std::abort();
}

Runtime::HookId Runtime::AddHook(Phase phase, int priority, std::function<void()> hook) {
    const HookId id = m_nextHook++;
    // The id also serves as the tie-breaker, since ids rise in the order hooks are added.
    HookEntry entry{id, phase, priority, id, std::move(hook), false};
    // While hooks run, a new hook waits until the pass is over: it first runs in the next
    // pass of its phase, and the list being walked does not move.
    if (m_runningHooks > 0) {
        m_addedHooks.push_back(std::move(entry));
    } else {
        InsertHook(std::move(entry));
    }
    return id;
}

void Runtime::InsertHook(HookEntry entry) {
    // Keeps m_hooks sorted by phase, priority and age. With hooks of priority 0 and 10 in a phase,
    // a new one of priority 0 lands between them.
    auto it = std::upper_bound(m_hooks.begin(), m_hooks.end(), entry, [](const HookEntry& a, const HookEntry& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    m_hooks.insert(it, std::move(entry));
}

void Runtime::RemoveHook(HookId id) {
    // A closure is destroyed only after the lists are consistent again, so its destructor
    // may add or remove hooks too.
    std::function<void()> closure;
    auto take = [&](std::vector<HookEntry>& list) {
        auto it = std::find_if(list.begin(), list.end(), [id](const HookEntry& e) { return e.id == id; });
        if (it == list.end()) return;
        closure = std::move(it->fn);
        list.erase(it);
    };
    // A hook still waiting in this list can be erased at once even during a pass, because RunHooks
    // does not walk it.
    take(m_addedHooks);
    if (m_runningHooks > 0) {
        // Marked now, so it does not run again; erased when the pass is over. The closure may
        // be the one running (a hook removing itself), so it must outlive this call.
        for (HookEntry& e : m_hooks) {
            if (e.id == id) e.removed = true;
        }
        m_hooksRemoved = true;
        return;
    }
    take(m_hooks);
}

void Runtime::RunHooks(Phase phase) {
    // A depth count, not a flag: a hook may run another phase, and only the outermost pass may
    // erase or insert entries.
    ++m_runningHooks;
    for (std::size_t i = 0; i < m_hooks.size(); ++i) {
        // Indexed: hooks added meanwhile wait in m_addedHooks, so m_hooks does not move.
        const HookEntry& e = m_hooks[i];
        if (e.phase == phase && !e.removed && e.fn) e.fn();
    }
    if (--m_runningHooks > 0) return;
    std::vector<std::function<void()>> removed;
    if (m_hooksRemoved) {
        // The closures die only once the list is whole again, in case their destructors add
        // or remove hooks.
        for (HookEntry& e : m_hooks) {
            if (e.removed) removed.push_back(std::move(e.fn));
        }
        std::erase_if(m_hooks, [](const HookEntry& e) { return e.removed; });
        m_hooksRemoved = false;
    }
    if (!m_addedHooks.empty()) {
        std::vector<HookEntry> added;
        // Swapped out first, so the list is already empty while its entries are inserted.
        added.swap(m_addedHooks);
        for (HookEntry& e : added) InsertHook(std::move(e));
    }
}

// ---------------------------------------------------------------------------------------
// The frame

void Runtime::Tick(float unscaledDelta) {
    m_inFrame = true;
    TimeState& t = m_time;
    // A negative delta would run the clocks backwards.
    unscaledDelta = std::max(0.0f, unscaledDelta);
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s hitch
    // advances game time by 0.2 s. Unscaled time takes the whole 0.5 s. While game time is frozen
    // the delta is 0, yet Update still runs.
    t.deltaTime = m_gameTimeFrozen ? 0.0f : std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDelta;
    t.realtime = m_realtimeSource ? m_realtimeSource() : t.realtime + unscaledDelta;

    RunHooks(Phase::FrameStart);
    RunPendingStarts();

    // A small tolerance, so 1/60 s frames and 0.02 s steps do not drift into a missed step.
    t.fixedAccumulator += t.deltaTime;
    // At 60 frames per second with 0.02 s steps, six frames hold five steps: the first frame runs
    // none, the next five one each. On the sixth the accumulator should be exactly 0.02 and the
    // tolerance absorbs the rounding. A step length of zero or less turns stepping off, as the
    // loop would otherwise never end.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        FixedStep();
    }

    RunHooks(Phase::Input);
    // A second pass, so behaviours enabled by the fixed steps or the input hooks start before this
    // frame's Update and take part in it.
    RunPendingStarts();
    Dispatch(Hook::Update);
    m_scheduler.RunFrame();
    m_scheduler.RunInvokes();
    if (!m_delayedDestroys.empty()) {
        for (std::size_t i = 0; i < m_delayedDestroys.size();) {
            if (t.time + 1e-5 >= m_delayedDestroys[i].due) {
                Object* object = m_delayedDestroys[i].object.Get();
                // The entry is erased before Destroy runs, because OnDisable may schedule more
                // delayed destroys and reallocate this vector. The index stays as it is, since the
                // next entry has moved into its place. An object destroyed earlier reads null and
                // is just dropped.
                m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
                if (object) Destroy(*object, 0);
            } else {
                ++i;
            }
        }
    }
    RunHooks(Phase::AfterUpdate);
    Dispatch(Hook::LateUpdate);
    RunHooks(Phase::AfterLateUpdate);
    RunHooks(Phase::Render);
    // Freed only after rendering, so the late hooks and the renderer can still touch objects
    // destroyed this frame. Scene changes follow once no behaviour list is being walked, and
    // FrameEnd hooks run after them.
    FlushDestroyed();
    m_scenes->AdvanceAsyncLoads();
    m_scenes->ProcessPendingLoad();
    RunHooks(Phase::FrameEnd);
    m_inFrame = false;
}

void Runtime::FixedStep() {
    m_time.inFixedStep = true;
    // Tick does not run pending starts between steps, so a behaviour enabled inside a step gets
    // its first FixedUpdate in a later frame.
    Dispatch(Hook::FixedUpdate);
    RunHooks(Phase::FixedStep);
    m_scheduler.RunFixedStep();
    RunHooks(Phase::AfterFixedStep);
    m_time.inFixedStep = false;
}

void Runtime::RunPendingStarts() {
    // Starts may enable further behaviours; those start in the same pass.
    for (int guard = 0; !m_pendingStarts.empty() && guard < 64; ++guard) {
        std::vector<Behaviour*> batch;
        batch.swap(m_pendingStarts);
        std::stable_sort(batch.begin(), batch.end(), RunsBefore);
        for (Behaviour* b : batch) {
            // Cleared even when the behaviour is skipped below, so one disabled before its Start
            // is queued again when it is next enabled.
            b->m_startQueued = false;
            if (b->IsDestroyed() || !b->m_activeAndEnabled || b->m_started) continue;
            // Set before the call, so a Start that disables and re-enables its own behaviour does
            // not queue a second Start.
            b->m_started = true;
            b->Start();
        }
    }
}

// Restores what Dispatch relies on: m_update is sorted, has no nulls, and each behaviour's
// m_updateIndex is its position. Must not run while the list is being walked.
void Runtime::CompactUpdateList() {
    if (m_updateHoles == 0 && m_updateAdded.empty()) return;
    if (m_updateHoles) {
        std::erase(m_update, nullptr);
        m_updateHoles = 0;
    }
    if (!m_updateAdded.empty()) {
        // Nulls here are behaviours disabled again before they reached the main list.
        std::erase(m_updateAdded, nullptr);
        std::sort(m_updateAdded.begin(), m_updateAdded.end(), RunsBefore);
        const auto middle = static_cast<std::ptrdiff_t>(m_update.size());
        m_update.insert(m_update.end(), m_updateAdded.begin(), m_updateAdded.end());
        // Both halves are sorted already, so a merge is enough and the long list need not be
        // sorted again.
        std::inplace_merge(m_update.begin(), m_update.begin() + middle, m_update.end(), RunsBefore);
        m_updateAdded.clear();
    }
    for (std::size_t i = 0; i < m_update.size(); ++i) m_update[i]->m_updateIndex = static_cast<std::int32_t>(i);
}

void Runtime::Dispatch(Hook hook) {
    CompactUpdateList();
    // Behaviours enabled during the dispatch wait in m_updateAdded, so m_update neither grows
    // nor moves here; removals only leave holes.
    const std::size_t count = m_update.size();
    Behaviour* const* list = m_update.data();
    switch (hook) {
        case Hook::FixedUpdate:
            for (std::size_t i = 0; i < count; ++i) {
                // The entry is read at its turn, so a behaviour disabled or destroyed earlier in
                // the pass is skipped. One that is enabled but has not started waits, so Start
                // precedes its first update of any kind.
                if (Behaviour* b = list[i]; b && b->m_started) b->FixedUpdate();
            }
            break;
        case Hook::Update:
            for (std::size_t i = 0; i < count; ++i) {
                if (Behaviour* b = list[i]; b && b->m_started) b->Update();
            }
            break;
        case Hook::LateUpdate:
            for (std::size_t i = 0; i < count; ++i) {
                if (Behaviour* b = list[i]; b && b->m_started) b->LateUpdate();
            }
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void Runtime::EnableBehaviour(Behaviour& b) {
    b.m_activeAndEnabled = true;
    // m_updateIndex has three states: a position in m_update, -2 while waiting in the side list,
    // and -1 when in neither.
    b.m_updateIndex = -2;  // waiting in m_updateAdded
    m_updateAdded.push_back(&b);
    // m_started is never reset here, so enabling a behaviour again calls OnEnable but not Start.
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        m_pendingStarts.push_back(&b);
    }
    // Last, with all bookkeeping done, because OnEnable may disable or destroy its own behaviour
    // and DisableBehaviour must then find it listed.
    b.OnEnable();
}

void Runtime::DisableBehaviour(Behaviour& b, bool stopRoutines) {
    if (b.m_activeAndEnabled) {
        b.m_activeAndEnabled = false;
        if (b.m_updateIndex >= 0) {
            // A hole instead of an erase, since this may happen while Dispatch walks the list and
            // would shift the behaviours behind it.
            m_update[static_cast<std::size_t>(b.m_updateIndex)] = nullptr;
            ++m_updateHoles;
        } else if (b.m_updateIndex == -2) {
            auto it = std::find(m_updateAdded.begin(), m_updateAdded.end(), &b);
            if (it != m_updateAdded.end()) *it = nullptr;
        }
        // Reset before OnDisable, so a hook that enables the behaviour again does not have its new
        // state overwritten.
        b.m_updateIndex = -1;
        b.OnDisable();
    }
    // Outside the test above on purpose: routines go on when a behaviour is merely disabled, so
    // they must still be stopped when its object is later deactivated or destroyed.
    if (stopRoutines && b.m_routineCount) m_scheduler.StopAll(b);
}

// Each behaviour gets Awake and then OnEnable before the next one's turn, so an early OnEnable can
// meet later behaviours that have not woken yet. A behaviour with m_enabled off still gets Awake.
void Runtime::Wake(std::vector<Behaviour*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), RunsBefore);
    for (Behaviour* b : batch) {
        b->m_awakeQueued = false;
        // An object deactivated in the meantime loses nothing: its behaviours wake when it is
        // activated.
        if (b->IsDestroyed() || !b->gameObject().activeInHierarchy()) continue;
        if (!b->m_awoken) {
            // Set before the call, so a nested Wake caused by Awake itself cannot run Awake twice.
            b->m_awoken = true;
            b->Awake();
            if (b->IsDestroyed()) continue;
        }
        // Activity is tested again because Awake may have deactivated the object;
        // m_activeAndEnabled may already be set by a nested enable.
        if (b->m_enabled && !b->m_activeAndEnabled && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
    }
}

void Runtime::EndConstruction() {
    if (m_constructionDepth <= 0) return;
    // Only the end of the outermost scope wakes anything, so a prefab built inside another wakes
    // together with it.
    if (--m_constructionDepth > 0) return;
    std::vector<Behaviour*> batch;
    // The depth is 0 and the list empty by now, so Awake hooks can attach components or open
    // scopes of their own.
    batch.swap(m_pendingWake);
    Wake(batch);
}

void Runtime::OnComponentAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    b->m_sequence = m_nextSequence++;
    // Read once, on attaching; later changes to what ExecutionOrder returns have no effect on
    // sorting.
    b->m_order = b->ExecutionOrder();
    if (!component.gameObject().activeInHierarchy()) return;  // wakes on activation
    if (IsConstructing()) {
        b->m_awakeQueued = true;
        m_pendingWake.push_back(b);
        return;
    }
    std::vector<Behaviour*> one{b};
    Wake(one);
}

void Runtime::OnActivationChanged(GameObject& root, bool active) {
    // Refresh the cached flags of the subtree first, so every hook sees the final state.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{&root};
    root.m_activeInHierarchy = active;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        changed.push_back(go);
        const auto& kids = go->transform().children();
        // Pushed in reverse, so the stack yields children in their own order, each parent before
        // its children.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            GameObject& child = (*it)->gameObject();
            // A child switched off itself stays inactive whatever its parent does, so its whole
            // subtree is left out.
            if (!child.m_activeSelf || child.m_activeInHierarchy == active) continue;
            child.m_activeInHierarchy = active;
            stack.push_back(&child);
        }
    }

    // Gathered before any hook runs, since hooks may add components or move children.
    std::vector<Behaviour*> behaviours;
    for (GameObject* go : changed) {
        for (const auto& c : go->m_components) {
            if (c->IsDestroyed()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        }
    }

    if (active) {
        if (IsConstructing()) {
            for (Behaviour* b : behaviours) {
                // The flag prevents a second entry when an object is switched off and on again
                // during construction.
                if (!b->m_awakeQueued) {
                    b->m_awakeQueued = true;
                    m_pendingWake.push_back(b);
                }
            }
            return;
        }
        Wake(behaviours);
    } else {
        for (Behaviour* b : behaviours) {
            // Tested at each turn, because an earlier OnDisable may have destroyed this one.
            if (!b->IsDestroyed()) DisableBehaviour(*b, true);
        }
    }
}

void Runtime::OnBehaviourEnabledChanged(Behaviour& b) {
    // A behaviour that has not woken needs nothing here: Wake reads m_enabled when its time comes.
    if (b.IsDestroyed() || !b.gameObject().activeInHierarchy() || !b.m_awoken) return;
    if (b.m_enabled) {
        if (!b.m_activeAndEnabled) EnableBehaviour(b);
    } else {
        DisableBehaviour(b, false);
    }
}

void Runtime::CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectTree(child->gameObject(), out);
}

void Runtime::MarkDestroyedComponent(Component& c) {
    // Marked before the event, so its handlers already see the object as destroyed.
    c.MarkDestroyed();
    if (c.IsWatched()) m_objectDestroyed.Raise(c);
}

// Works in two passes: the whole tree is marked before the first OnDisable, so no hook mistakes a
// doomed sibling or child for a living object. Parts destroyed earlier are not marked again, so
// their event is raised once.
void Runtime::MarkDestroyedTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        if (!go->IsDestroyed()) {
            go->MarkDestroyed();
            if (go->IsWatched()) m_objectDestroyed.Raise(*go);
        }
        for (const auto& c : go->m_components) {
            if (!c->IsDestroyed()) MarkDestroyedComponent(*c);
        }
    }
    for (GameObject* go : tree) {
        for (const auto& c : go->m_components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                DisableBehaviour(*b, true);
                if (b->m_invokeCount) m_scheduler.CancelAllInvokes(*b);
            }
        }
    }
}

void Runtime::Destroy(Object& object, float delay) {
    if (object.IsDestroyed()) return;
    if (delay > 0) {
        // Held through a Ref, so the object may be destroyed sooner by other means. The due moment
        // is in game time, so the wait stretches with timeScale and stands still while game time
        // is frozen.
        m_delayedDestroys.push_back({Ref<Object>(object), m_time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyedTree(*go);
        // Only the top of the tree is queued; FlushDestroyed collects its descendants.
        m_destroyQueue.push_back(go);
        return;
    }
    // Tested before Component, as a Transform is one too and would otherwise be torn off its
    // object.
    if (dynamic_cast<Transform*>(&object)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject (",
                   static_cast<Component&>(object).name(), ")");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(&object)) {
        MarkDestroyedComponent(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            DisableBehaviour(*b, true);
            if (b->m_invokeCount) m_scheduler.CancelAllInvokes(*b);
        }
        m_destroyQueue.push_back(c);
    }
}

void Runtime::FlushDestroyed() {
    if (m_destroyQueue.empty()) return;
    // OnDestroy first, for everything, including what those hooks destroy in turn; only then
    // is memory released, so no hook sees a freed object.
    std::vector<Object*> done;
    // Repeats until a round queues nothing new; a destroy made in OnDestroy lands in the fresh
    // queue.
    while (!m_destroyQueue.empty()) {
        std::vector<Object*> batch;
        batch.swap(m_destroyQueue);
        for (Object* object : batch) {
            auto callOnDestroy = [](Component& c) {
                auto* b = dynamic_cast<Behaviour*>(&c);
                // A behaviour that never woke gets no OnDestroy.
                if (b && b->m_awoken) {
                    b->m_awoken = false;  // once
                    b->OnDestroy();
                }
            };
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                std::vector<GameObject*> tree;
                CollectTree(*go, tree);
                for (GameObject* node : tree) {
                    // Indexed, because OnDestroy may add a component and reallocate the vector.
                    for (std::size_t i = 0; i < node->m_components.size(); ++i) callOnDestroy(*node->m_components[i]);
                }
            } else {
                callOnDestroy(*static_cast<Component*>(object));
            }
            done.push_back(object);
        }
    }

    auto destroyedBehaviour = [](Behaviour* b) { return b && b->IsDestroyed(); };
    // Must come before anything is freed, as the predicate reads the behaviours.
    std::erase_if(m_pendingStarts, destroyedBehaviour);
    std::erase_if(m_pendingWake, destroyedBehaviour);

    // Detach destroyed subtrees from living parents, and destroyed components from living
    // objects; then free every destroyed object of every scene.
    bool rootsDestroyed = false;
    for (Object* object : done) {
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            Transform* parent = go->transform().parent();
            if (!parent) {
                rootsDestroyed = true;  // removed below in one pass per scene
            } else if (!parent->gameObject().IsDestroyed()) {
                go->transform().Unlink();
            }
        } else {
            auto* c = static_cast<Component*>(object);
            GameObject& owner = c->gameObject();
            if (!owner.IsDestroyed()) {
                std::erase_if(owner.m_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
    }
    m_scenes->ForEachScene([rootsDestroyed](Scene& scene) {
        if (rootsDestroyed) {
            // Roots are pruned before the objects are freed, because this test reads each root's
            // GameObject.
            std::erase_if(scene.m_roots, [](const Transform* t) { return t->gameObject().IsDestroyed(); });
        }
        std::erase_if(scene.m_objects, [](const std::unique_ptr<GameObject>& go) { return go->IsDestroyed(); });
    });
}

// Calls fn on a sorted snapshot, so fn may create or destroy objects. Disabled behaviours are
// included as long as they have woken and their object is active.
void Runtime::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    std::vector<Behaviour*> all;
    m_scenes->ForEachScene([&](Scene& scene) {
        for (const auto& go : scene.objects()) {
            if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
            for (const auto& c : go->m_components) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (b && b->m_awoken && !b->IsDestroyed()) all.push_back(b);
            }
        }
    });
    std::stable_sort(all.begin(), all.end(), RunsBefore);
    for (Behaviour* b : all) {
        // Only destruction is tested again: one merely deactivated by an earlier call still gets
        // its turn.
        if (!b->IsDestroyed()) fn(*b);
    }
}

void Runtime::BroadcastApplicationPause(bool paused) {
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Runtime::BroadcastApplicationQuit() {
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Destroy(Object& object, float delay) { Runtime::Current().Destroy(object, delay); }

}  // namespace hex
