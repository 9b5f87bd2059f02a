#pragma once
// MainThreadDispatcherComponent: the scene's handle on the runtime's main-thread dispatcher
// (engine/platform/dispatcher.h). The ads manager makes sure its object carries one; the
// component makes sure the dispatcher service exists (a bare runtime without the full engine
// has none) from the moment it wakes, so the adapters can post their SDK callbacks from any
// thread. The dispatcher belongs to the runtime, not to this component: work already posted
// still runs if the component goes.

#include <functional>

#include "engine/core/component.h"

namespace hex {
class MainThreadDispatcher;
}

namespace QuorvGamesSDKSlim::Ads {

class MainThreadDispatcherComponent final : public hex::Behaviour {
public:
    // Runs `action` on the main thread in a later frame's input phase, at least `delay`
    // seconds of unscaled time later. Main thread, like the engine's shortcut it wraps; a
    // worker thread posts through a dispatcher taken on the main thread (its Post is safe
    // from any thread).
    static void Enqueue(std::function<void()> action, float delay = 0);

    // The running runtime's dispatcher, installed if missing. Main thread only.
    static hex::MainThreadDispatcher& EnsureDispatcher();

protected:
    void Awake() override;
};

}  // namespace QuorvGamesSDKSlim::Ads
