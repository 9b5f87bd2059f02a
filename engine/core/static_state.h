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
// both runtime boundaries. Declare static events of game code with it.

#include <functional>

#include "engine/core/event.h"

namespace hex {

class RuntimeBoundary {
public:
    // Registers `reset` for the rest of the process. Thread-safe; usually called from a
    // static object's constructor.
    static void OnReset(std::function<void()> reset);
    // Runs every registered reset, in registration order (the runtime calls it).
    static void ResetAll();
};

template <class... Args>
class StaticEvent final : public Event<Args...> {
public:
    // `name` must outlive the event (a string literal); named events are traced.
    explicit StaticEvent(const char* name = nullptr) : Event<Args...>(name) {
        RuntimeBoundary::OnReset([this] { this->RemoveAll(); });
    }
};

}  // namespace hex
