#pragma once
// UIEvent: the listener list of a widget (a button's onClick, a slider's onValueChanged).
// AddListener returns a token for RemoveListener; Invoke calls the listeners registered when
// it began, in the order they were added (it is an Event underneath, so a listener added or
// removed by a listener does not change the call in progress). Main thread only.

#include <functional>

#include "engine/core/event.h"

namespace hex {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    SubscriptionToken AddListener(Listener listener) { return m_event.Add(std::move(listener)); }
    bool RemoveListener(SubscriptionToken token) { return m_event.Remove(token); }
    void RemoveAllListeners() { m_event.RemoveAll(); }
    void Invoke(Args... args) const { m_event.Raise(args...); }
    std::size_t listenerCount() const { return m_event.HandlerCount(); }

private:
    Event<Args...> m_event;
};

}  // namespace hex
