/*
 * Finds the runtime's dispatcher service, or adds it when there is none, so waking the component
 * and posting work can come in either order and share one dispatcher.
 */
#include "ads/main_thread_dispatcher_component.h"

#include <utility>

#include "engine/core/runtime.h"
#include "engine/platform/dispatcher.h"

namespace QuorvGamesSDKSlim::Ads {

hex::MainThreadDispatcher& MainThreadDispatcherComponent::EnsureDispatcher() {
    hex::Runtime& runtime = hex::Runtime::Current();
    // A later caller gets the service the first one added.
    if (auto* dispatcher = runtime.FindService<hex::MainThreadDispatcher>()) return *dispatcher;
    return runtime.AddService<hex::MainThreadDispatcher>(runtime);
}

void MainThreadDispatcherComponent::Enqueue(std::function<void()> action, float delay) {
    EnsureDispatcher().Post(std::move(action), delay);
}

void MainThreadDispatcherComponent::Awake() { EnsureDispatcher(); }

}  // namespace QuorvGamesSDKSlim::Ads
