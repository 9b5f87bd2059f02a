/*
 * Carries SDK answers to the main thread and decides which of them still count. A gate posts work
 * that is dropped once its owner is gone, LoadRetry spaces failed loads, and FullScreenAdState
 * moves an ad through its phases, refusing steps that come twice or out of order. The flows act on
 * the returned bools, so a false must lead to no callback and no audio change.
 */
#include "ads/adapters/ad_unit_support.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "ads/main_thread_dispatcher_component.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/platform/dispatcher.h"

namespace QuorvGamesSDKSlim::Ads {

MainThreadGate::MainThreadGate(hex::MainThreadDispatcher& dispatcher, hex::Component& owner)
    : m_dispatcher(dispatcher), m_owner(owner) {}

std::shared_ptr<MainThreadGate> MainThreadGate::For(hex::Component& owner) {
    return std::make_shared<MainThreadGate>(MainThreadDispatcherComponent::EnsureDispatcher(), owner);
}

void MainThreadGate::Post(std::function<void()> work, float delaySeconds) const {
    // The posted work holds the gate, not the owner: the owner is looked at only when the work
    // runs, on the main thread.
    m_dispatcher.Post(
        [gate = shared_from_this(), work = std::move(work)] {
            if (gate->m_owner) work();
        },
        delaySeconds);
}

double LoadRetry::Failed() {
    ++m_attempt;
    // The cap is on the exponent, not on the count: failure 3 gives 2^3 = 8 s, while failure 6
    // gives 2^min(4, 6) = 16 s and is still traced as attempt 6.
    m_delay = std::pow(2.0, std::min(k_MaxExponent, m_attempt));
    return m_delay;
}

const BannerEvents& GlobalEventsOf(std::type_identity<BannerEvents>) { return AdsManagerBase::BannerEventsGlobal(); }
const InterstitialEvents& GlobalEventsOf(std::type_identity<InterstitialEvents>) {
    return AdsManagerBase::InterstitialEventsGlobal();
}
const RewardVideoEvents& GlobalEventsOf(std::type_identity<RewardVideoEvents>) {
    return AdsManagerBase::RewardVideoEventsGlobal();
}

void FullScreenAdState::Begin() {
    m_phase = ePhase::Requested;
    m_rewarded = false;
    // Delayed work that captured the earlier number no longer matches after this. m_muted is left
    // untouched, so the caller has to take the unmute before it begins the next ad.
    ++m_generation;
}

bool FullScreenAdState::Display() {
    if (m_phase != ePhase::Requested) return false;
    m_phase = ePhase::Displayed;
    return true;
}

bool FullScreenAdState::Reward() {
    if (m_phase == ePhase::Idle || m_rewarded) return false;
    m_rewarded = true;
    return true;
}

bool FullScreenAdState::Hide() {
    // Closing is refused too, so a second hide cannot post a second closed answer.
    if (m_phase != ePhase::Requested && m_phase != ePhase::Displayed) return false;
    m_phase = ePhase::Closing;
    return true;
}

bool FullScreenAdState::End() {
    // Copied first, because the reset below clears the flag for the next ad.
    const bool rewarded = m_rewarded;
    m_phase = ePhase::Idle;
    m_rewarded = false;
    return rewarded;
}

bool FullScreenAdState::TakeMute() {
    if (m_muted) return false;
    m_muted = true;
    return true;
}

bool FullScreenAdState::TakeUnmute() {
    if (!m_muted) return false;
    m_muted = false;
    return true;
}

void TraceIgnored(const char* kind, const char* callback, const char* reason) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ad.ignored").Field("kind", kind).Field("callback", callback).Field("reason", reason);
    }
}

void TraceAbandoned(const char* kind) {
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.abandoned").Field("kind", kind);
}

void TraceRetry(const char* kind, const LoadRetry& retry) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ad.retry").Field("kind", kind).Field("attempt", retry.Attempt()).Field("delay", retry.Delay());
    }
}

}  // namespace QuorvGamesSDKSlim::Ads
