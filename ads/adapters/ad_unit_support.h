#pragma once
// Pieces every ad unit of the adapters is made of:
//
// - MainThreadGate: the way from an SDK's thread to the unit. An SDK handler only posts; the
//   posted work runs on the main thread in the dispatcher's next pass, and only while the unit
//   still lives, so no field of a unit is ever touched off the main thread and an answer that
//   outlives its unit does nothing.
// - SdkSubscriptions: the handlers a unit added to the SDK's callbacks, removed with the unit.
// - LoadRetry: the back-off of failed loads.
// - RecordSlot: the callback record a unit was last given, or one of its own for the simulate
//   operations when it was never given one.
// - FullScreenAdState: the one full-screen ad a unit has running, from its show to its closed
//   answer, so each answer reaches the game at most once per ad.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ads/ad_events.h"
#include "engine/core/object.h"
#include "engine/sdk/ad_sdk.h"

namespace hex {
class Component;
class MainThreadDispatcher;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class MainThreadGate : public std::enable_shared_from_this<MainThreadGate> {
public:
    // Main thread. Uses the running runtime's dispatcher (installing one when the runtime has
    // none, as a bare test runtime may not); work posted through the gate runs only while
    // `owner` lives.
    static std::shared_ptr<MainThreadGate> For(hex::Component& owner);

    // Any thread. `work` runs on the main thread in the dispatcher's next pass or later, at
    // least `delaySeconds` of unscaled time after that pass first sees it, unless the owner is
    // gone by then.
    void Post(std::function<void()> work, float delaySeconds = 0) const;

    MainThreadGate(hex::MainThreadDispatcher& dispatcher, hex::Component& owner);

private:
    hex::MainThreadDispatcher& m_dispatcher;
    hex::Ref<hex::Component> m_owner;  // read on the main thread only
};

// An SDK handler that posts `handler` of `unit`, with the answer's arguments, through `gate`.
// The unit is dereferenced only on the main thread, once the gate found it alive.
template <class Unit, class... Params>
auto PostingTo(std::shared_ptr<MainThreadGate> gate, Unit* unit, void (Unit::*handler)(Params...)) {
    return [gate = std::move(gate), unit, handler](std::decay_t<Params>... args) {
        gate->Post([unit, handler, args...] { (unit->*handler)(args...); });
    };
}

// The SDK keeps its handlers until they are removed; a unit removes its own when it goes.
// Main thread (the SDK's lists themselves are safe from any thread).
class SdkSubscriptions {
public:
    SdkSubscriptions() = default;
    SdkSubscriptions(const SdkSubscriptions&) = delete;
    SdkSubscriptions& operator=(const SdkSubscriptions&) = delete;
    ~SdkSubscriptions() { Clear(); }

    template <class... Args>
    void Add(hex::AdSdkCallback<Args...>& callback, typename hex::AdSdkCallback<Args...>::Handler handler) {
        const auto token = callback.Add(std::move(handler));
        m_removers.push_back([&callback, token] { callback.Remove(token); });
    }
    bool empty() const { return m_removers.empty(); }
    void Clear() {
        for (auto& remove : m_removers) remove();
        m_removers.clear();
    }

private:
    std::vector<std::function<void()>> m_removers;
};

// Failed loads are retried after 2, 4, 8 and then 16 seconds, again and again without limit;
// a load that succeeds starts the sequence over.
class LoadRetry {
public:
    static constexpr int k_MaxExponent = 4;

    // Counts a failure; returns the delay before the next load [s].
    double Failed();
    void Loaded() { m_attempt = 0; }

    int Attempt() const { return m_attempt; }
    double Delay() const { return m_delay; }

private:
    int m_attempt = 0;
    double m_delay = 0;
};

// The global record of each kind (the ads manager's), whose callbacks a unit's own record
// starts with.
const BannerEvents& GlobalEventsOf(std::type_identity<BannerEvents>);
const InterstitialEvents& GlobalEventsOf(std::type_identity<InterstitialEvents>);
const RewardVideoEvents& GlobalEventsOf(std::type_identity<RewardVideoEvents>);

// The records a unit is given belong to the ads manager and outlive every call (see
// mediation_network.h), so the slot keeps a plain pointer to the last one.
template <class Record>
class RecordSlot {
public:
    void Keep(Record& record) { m_given = &record; }
    // The last record given; when none ever was, one of the slot's own into which the global
    // record's callbacks were appended when it was made.
    Record& Get() {
        if (m_given) return *m_given;
        if (!m_own) {
            m_own = std::make_unique<Record>();
            m_own->InjectCallBacks(GlobalEventsOf(std::type_identity<Record>{}), true);
        }
        return *m_own;
    }

private:
    Record* m_given = nullptr;
    std::unique_ptr<Record> m_own;
};

// The life of one full-screen ad: Idle until a show is requested; Requested until the network
// displays it; Displayed until it is hidden; Closing while a rewarded ad's closed answer waits
// for a late reward; then Idle again. Each step is taken once: the calls return whether the
// answer is news for the running ad, so a duplicated answer, one for no ad and one arriving
// after the ad was closed are dropped by the caller.
class FullScreenAdState {
public:
    enum class ePhase { Idle, Requested, Displayed, Closing };

    ePhase Phase() const { return m_phase; }
    bool IsRunning() const { return m_phase != ePhase::Idle; }
    // Counts the ads begun; lets delayed work tell whether its ad is still the running one.
    std::uint64_t Generation() const { return m_generation; }
    bool Rewarded() const { return m_rewarded; }

    // A new ad starts; one still running is left behind (its later answers are dropped).
    void Begin();
    bool Display();
    // A reward counts while the ad runs, closing included, once.
    bool Reward();
    // A hide counts for an ad requested or displayed, once; it starts the closing.
    bool Hide();
    // The ad is over; returns whether it earned its reward.
    bool End();

    // Audio is muted once per ad and unmuted once, only if this ad muted it.
    bool TakeMute();
    bool TakeUnmute();

private:
    ePhase m_phase = ePhase::Idle;
    std::uint64_t m_generation = 0;
    bool m_rewarded = false;
    bool m_muted = false;
};

// `ad.ignored {kind, callback, reason}`: an answer of the network that changed nothing.
void TraceIgnored(const char* kind, const char* callback, const char* reason);
// `ad.abandoned {kind}`: a new show came before the running ad's closed answer.
void TraceAbandoned(const char* kind);
// `ad.retry {kind, attempt, delay}`: a failed load and when the next one starts.
void TraceRetry(const char* kind, const LoadRetry& retry);

}  // namespace QuorvGamesSDKSlim::Ads
