#pragma once
// Process-wide state that must not outlive a runtime.
//
// Game code keeps a few things in static storage because its design reaches them from
// anywhere: static events, "the application is quitting" flags, switches. A second runtime
// in the same process (the next test, a restart of the game in-process) must not inherit
// handlers or flags from the first, so each such piece registers a reset here, and the
// runtime runs every reset when it is created and again when it is destroyed.
//
// StaticEvent<Args...> is an Event meant for static storage: its handlers are dropped at
// both runtime boundaries. Declare static events of game code with it. (One that dies early,
// a test's local one say, takes its reset with it.)
//
// What resets here is state, not data: a process-wide cache of immutable things (synthesised
// sound clips, say) may outlive runtimes, as nothing a runtime does can change it.

#include <cstdint>
#include <functional>

#include "engine/core/event.h"

namespace hex {

class RuntimeBoundary {
public:
    using ResetId = std::uint64_t;
    // Registers `reset` for the rest of the process (or until Forget). Thread-safe; usually
    // called from a static object's constructor or on first use.
    static ResetId OnReset(std::function<void()> reset);
    static void Forget(ResetId id);
    // Runs every registered reset, in registration order (the runtime calls it).
    static void ResetAll();
};

template <class... Args>
class StaticEvent final : public Event<Args...> {
public:
    // `name` must outlive the event (a string literal); named events are traced.
    explicit StaticEvent(const char* name = nullptr)
        : Event<Args...>(name), m_reset(RuntimeBoundary::OnReset([this] { this->RemoveAll(); })) {}
    ~StaticEvent() { RuntimeBoundary::Forget(m_reset); }

private:
    RuntimeBoundary::ResetId m_reset;
};

}  // namespace hex
