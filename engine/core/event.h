#pragma once
// Event<Args...>: a multicast notification.
//
// - Add returns a token, Remove takes it. Add and Remove are safe from any thread: the handler
//   list is copy-on-write; the copy is made outside any lock and swapped in under a small
//   mutex if the list did not change meanwhile (else made again). Raise takes the current list
//   under the same mutex (a pointer copy), so it never waits for a copy being made. A plain
//   mutex rather than std::atomic<std::shared_ptr>, whose libstdc++ 12 form the thread
//   sanitizer cannot see through (it reports races that are not there).
// - Raise is main-thread only. It calls the handlers subscribed when the raise began, in
//   subscription order: a handler added during a raise is not called by it, and a handler
//   removed during a raise is still called by it if it had not run yet.
// - An event given a name at construction writes one trace line per raise, with its
//   arguments, while tracing is on.
// - ScopedSubscription removes its handler when it goes out of scope, and is safe to outlive
//   the event.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/trace.h"

namespace hex {

using SubscriptionToken = std::uint64_t;
inline constexpr SubscriptionToken kNoSubscription = 0;

namespace detail {
// Type-erased removal, so a scoped subscription does not need the event's argument types.
struct EventRemover {
    virtual ~EventRemover() = default;
    virtual bool Remove(SubscriptionToken token) = 0;
};
}  // namespace detail

class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(std::weak_ptr<detail::EventRemover> event, SubscriptionToken token)
        : m_event(std::move(event)), m_token(token) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept
        : m_event(std::move(o.m_event)), m_token(std::exchange(o.m_token, kNoSubscription)) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_event = std::move(o.m_event);
            m_token = std::exchange(o.m_token, kNoSubscription);
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (m_token != kNoSubscription) {
            if (auto e = m_event.lock()) e->Remove(m_token);
            m_token = kNoSubscription;
        }
        m_event.reset();
    }
    bool IsActive() const { return m_token != kNoSubscription; }

private:
    std::weak_ptr<detail::EventRemover> m_event;
    SubscriptionToken m_token = kNoSubscription;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // `name` must outlive the event (a string literal); named events are traced.
    explicit Event(const char* name = nullptr) : m_state(std::make_shared<State>()), m_name(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    SubscriptionToken Add(Handler handler) { return m_state->Add(std::move(handler)); }
    bool Remove(SubscriptionToken token) { return m_state->Remove(token); }
    ScopedSubscription AddScoped(Handler handler) {
        return ScopedSubscription(m_state, m_state->Add(std::move(handler)));
    }
    void RemoveAll() { m_state->Clear(); }

    void Raise(Args... args) const {
        if (m_name && Trace::IsOn()) Trace::Line(m_name).Args(args...);
        // Held for the whole raise: handlers may add and remove (and so replace the list).
        const std::shared_ptr<const List> list = m_state->Current();
        for (const Entry& e : *list) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t HandlerCount() const { return m_state->Current()->size(); }
    const char* name() const { return m_name; }

private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    struct State final : detail::EventRemover {
        mutable std::mutex mutex;
        // Guarded by `mutex`; a list is never changed once published, only replaced.
        std::shared_ptr<const List> list = std::make_shared<const List>();
        SubscriptionToken nextToken = 1;

        std::shared_ptr<const List> Current() const {
            std::lock_guard lock(mutex);
            return list;
        }

        SubscriptionToken Add(Handler handler) {
            SubscriptionToken token;
            {
                std::lock_guard lock(mutex);
                token = nextToken++;
            }
            Entry entry{token, std::move(handler)};
            Replace([&](const List& current, List& next) {
                next.reserve(current.size() + 1);
                next = current;
                next.push_back(entry);
                return true;
            });
            return token;
        }

        bool Remove(SubscriptionToken token) override {
            return Replace([token](const List& current, List& next) {
                next.reserve(current.size());
                for (const Entry& e : current) {
                    if (e.token != token) next.push_back(e);
                }
                return next.size() != current.size();
            });
        }

        void Clear() {
            std::shared_ptr<const List> old;
            {
                std::lock_guard lock(mutex);
                old = std::exchange(list, std::make_shared<const List>());
            }
            // Released after the lock: destroying the handlers' closures may run any code.
        }

        // Builds the next list from the current one with `edit` (false: nothing to change)
        // outside the lock, and publishes it if no other thread published one meanwhile.
        template <class Edit>
        bool Replace(Edit&& edit) {
            std::shared_ptr<const List> current = Current();
            while (true) {
                auto next = std::make_shared<List>();
                if (!edit(*current, *next)) return false;
                std::lock_guard lock(mutex);
                if (list == current) {
                    list = std::move(next);
                    return true;  // the old list is released after the lock, with `current`
                }
                current = list;
            }
        }
    };

    std::shared_ptr<State> m_state;
    const char* m_name;
};

}  // namespace hex
