/*
 * Forwards a component's identity queries to its GameObject, and a behaviour's routines and
 * delayed calls to the current Runtime's scheduler. Requests are screened here first, so destroyed
 * behaviours start nothing new. The routine and invoke counts let the cancelling and query calls
 * return without touching the runtime when nothing is owned.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace hex {

// The object pointer is null until it is attached, so this and the three accessors below are not
// usable in a component's constructor.
Transform& Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the runtime is told, so code it runs in response already sees the new value.
    m_enabled = enabled;
    Runtime::Current().OnBehaviourEnabledChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    if (IsDestroyed() || !gameObject().activeInHierarchy()) {
        Log::Error("StartRoutine: object '", name(), "' is ", IsDestroyed() ? "destroyed" : "inactive",
                   "; the routine was not started");
        return {};
    }
    return Runtime::Current().scheduler().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Current().scheduler().Stop(handle); }

void Behaviour::StopAllRoutines() {
    if (m_routineCount) Runtime::Current().scheduler().StopAll(*this);
}

void Behaviour::Invoke(std::string key, float delay, std::function<void()> call) {
    if (IsDestroyed()) return;
    // The interval of -1 sets a one-off call apart; InvokeRepeating rejects 0 and below, so the
    // two cannot be confused.
    Runtime::Current().scheduler().Invoke(*this, std::move(key), delay, -1.0f, std::move(call));
}

void Behaviour::InvokeRepeating(std::string key, float delay, float interval, std::function<void()> call) {
    if (IsDestroyed()) return;
    if (interval <= 0) {
        Log::Error("InvokeRepeating: '", key, "' on '", name(), "' needs an interval above 0");
        return;
    }
    Runtime::Current().scheduler().Invoke(*this, std::move(key), delay, interval, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view key) {
    if (m_invokeCount) Runtime::Current().scheduler().CancelInvoke(*this, key);
}

void Behaviour::CancelInvoke() {
    if (m_invokeCount) Runtime::Current().scheduler().CancelAllInvokes(*this);
}

bool Behaviour::IsInvoking(std::string_view key) const {
    return m_invokeCount && Runtime::Current().scheduler().IsInvoking(*this, key);
}

}  // namespace hex
