#pragma once
// Event<Args...>: a multicast notification.
//
// - Add returns a token, Remove takes it. Add and Remove are safe from any thread: the handler
//   list is copy-on-write and swapped in with an atomic compare-and-swap.
// - Raise is main-thread only. It calls the handlers subscribed when the raise began, in
//   subscription order: a handler added during a raise is not called by it, and a handler
//   removed during a raise is still called by it if it had not run yet.
// - An event given a name at construction writes one trace line per raise, with its
//   arguments, while tracing is on.
// - ScopedSubscription removes its handler when it goes out of scope, and is safe to outlive
//   the event.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
        const std::shared_ptr<const List> list = m_state->list.load(std::memory_order_acquire);
        for (const Entry& e : *list) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t HandlerCount() const { return m_state->list.load(std::memory_order_acquire)->size(); }
    const char* name() const { return m_name; }

private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    struct State final : detail::EventRemover {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
        std::atomic<SubscriptionToken> nextToken{1};

        SubscriptionToken Add(Handler handler) {
            const SubscriptionToken token = nextToken.fetch_add(1, std::memory_order_relaxed);
            const Entry entry{token, std::move(handler)};
            std::shared_ptr<const List> current = list.load(std::memory_order_acquire);
            std::shared_ptr<const List> next;
            do {
                auto copy = std::make_shared<List>();
                copy->reserve(current->size() + 1);
                *copy = *current;
                copy->push_back(entry);
                next = std::move(copy);
            } while (!list.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                                 std::memory_order_acquire));
            return token;
        }

        bool Remove(SubscriptionToken token) override {
            std::shared_ptr<const List> current = list.load(std::memory_order_acquire);
            std::shared_ptr<const List> next;
            do {
                auto copy = std::make_shared<List>();
                copy->reserve(current->size());
                for (const Entry& e : *current) {
                    if (e.token != token) copy->push_back(e);
                }
                if (copy->size() == current->size()) return false;
                next = std::move(copy);
            } while (!list.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                                 std::memory_order_acquire));
            return true;
        }

        void Clear() { list.store(std::make_shared<const List>(), std::memory_order_release); }
    };

    std::shared_ptr<State> m_state;
    const char* m_name;
};

}  // namespace hex
