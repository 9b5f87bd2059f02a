#pragma once
// Component: a piece of a GameObject. Behaviour: a component with an enabled flag, the
// lifecycle hooks and routines. The order of hooks is the engine's contract:
//
// - Scene load (or any construction scope, such as a prefab being built): every behaviour on
//   an active object, sorted by (ExecutionOrder(), creation order), gets Awake and then, if
//   enabled, OnEnable, one behaviour after the other. Starts run before the next Update.
// - AddComponent at run time on an active object: Awake and OnEnable at once.
// - Start runs once, before the behaviour's first Update, and only while it is enabled.
// - A behaviour on an inactive object wakes when its object first becomes active in the
//   hierarchy.
// - Deactivating an object calls OnDisable on its enabled behaviours and its descendants'
//   and stops the routines they started. Disabling a behaviour calls OnDisable but leaves
//   its routines running.
// - Destroy: the object reads as destroyed at once, its enabled behaviours get OnDisable at
//   once and OnDestroy (if they woke) at the end of the frame, when the memory goes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace hex {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    // A component's name is its object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() : Object("") {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }

    // Lower runs earlier in every hook; the same for every instance of a class.
    virtual int ExecutionOrder() const { return 0; }

    // Runs the routine at once up to its first wait. Fails (logged, empty handle) when the
    // object is not active in the hierarchy, as the routine would be stopped at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls in game time, cancellable by key. They run even while the behaviour is
    // disabled or its object inactive, and are cancelled when the behaviour is destroyed.
    void Invoke(std::string key, float delay, std::function<void()> call);
    void InvokeRepeating(std::string key, float delay, float interval, std::function<void()> call);
    void CancelInvoke(std::string_view key);
    void CancelInvoke();
    bool IsInvoking(std::string_view key) const;

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // A pointer press that no UI element took landed on this object's collider.
    virtual void OnPointerDownOnCollider() {}

private:
    friend class Runtime;
    friend class Scheduler;
    friend struct BehaviourHooks;
    friend struct BehaviourOrder;

    std::uint64_t m_sequence = 0;      // creation order, the tie-break after ExecutionOrder
    int m_order = 0;                   // ExecutionOrder(), read once when attached
    std::int32_t m_updateIndex = -1;   // slot in the runtime's update list, -1 when absent
    std::uint32_t m_routineCount = 0;  // routines owned, so teardown can skip the scan
    std::uint32_t m_invokeCount = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_activeAndEnabled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_awakeQueued = false;
};

// Lets engine modules (physics, input) deliver the hooks that game code only overrides.
struct BehaviourHooks {
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerStay(Behaviour& b, Collider& other) { b.OnTriggerStay(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void PointerDownOnCollider(Behaviour& b) { b.OnPointerDownOnCollider(); }
};

}  // namespace hex
