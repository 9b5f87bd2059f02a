/*
 * Turns network answers into game callbacks and audio changes. Each answer first asks
 * FullScreenAdState whether it is news; a refused one is only traced, an accepted one goes to the
 * current record. The rewarded flow closes in two steps, Hidden and then a delayed Close, while
 * the interstitial flow closes within Hidden itself.
 */
#include "ads/adapters/full_screen_ad_flow.h"

#include "framework/extension_methods.h"

namespace QuorvGamesSDKSlim::Ads {

namespace {
constexpr const char* k_Rewarded = "rewarded";
constexpr const char* k_Interstitial = "interstitial";
constexpr const char* k_NoAd = "no_ad";
constexpr const char* k_Answered = "answered";

using ePhase = FullScreenAdState::ePhase;
}  // namespace

// Rewarded video ----------------------------------------------------------------------------

void RewardedAdFlow::Begin() {
    if (m_ad.IsRunning()) {
        TraceAbandoned(k_Rewarded);
        // Must come before the new Begin: the state keeps its muted flag across ads, so without
        // this the game would stay silent until the new ad ended.
        UnMute();
    }
    m_ad.Begin();
}

void RewardedAdFlow::BeginSimulated() {
    // Called for its side effect: when no record was ever given, the slot builds its own here,
    // before any simulated answer needs it.
    Record();
    if (!m_ad.IsRunning()) m_ad.Begin();
}

void RewardedAdFlow::Displayed() {
    if (!m_ad.Display()) {
        // A refusal while an ad runs means this step was already taken; with no ad running there
        // was nothing to answer.
        TraceIgnored(k_Rewarded, "displayed", m_ad.IsRunning() ? k_Answered : k_NoAd);
        return;
    }
    if (m_ad.TakeMute()) Utils::MuteAllAudioSources();
    Record().OnOpened();
}

void RewardedAdFlow::Reward() {
    if (!m_ad.Reward()) {
        TraceIgnored(k_Rewarded, "reward", m_ad.IsRunning() ? k_Answered : k_NoAd);
        return;
    }
    Record().OnSuccess();
}

void RewardedAdFlow::Hidden(const MainThreadGate& gate) {
    if (!m_ad.Hide()) {
        TraceIgnored(k_Rewarded, "hidden", m_ad.IsRunning() ? k_Answered : k_NoAd);
        return;
    }
    // The generation is captured by value: if ad 3 is hidden and a new show makes the count 4
    // before the delay ends, Close(3) returns without touching ad 4.
    gate.Post([this, generation = m_ad.Generation()] { Close(generation); }, k_ClosedDelay);
}

void RewardedAdFlow::Close(std::uint64_t generation) {
    // A new show left this ad behind meanwhile.
    if (m_ad.Generation() != generation || m_ad.Phase() != ePhase::Closing) return;
    // End comes before the callback, so a show started inside OnClosed finds no running ad and is
    // not traced as abandoned.
    const bool watched = m_ad.End();
    Record().OnClosed(watched);
    UnMute();
}

// A display failure ends the ad: after the fail answer the caller also hears it closed, so a
// screen waiting for the closed answer (the revive countdown, paused while the ad shows) goes on.
void RewardedAdFlow::DisplayFailed(const IAdNetworkError& error) {
    if (m_ad.Phase() != ePhase::Requested && m_ad.Phase() != ePhase::Displayed) {
        TraceIgnored(k_Rewarded, "display_failed", m_ad.IsRunning() ? k_Answered : k_NoAd);
        return;
    }
    // The ad is idle from here, so a hidden answer that follows the failure is ignored and the
    // closed answer is given once. watched is true only if a reward was accepted before the
    // failure.
    const bool watched = m_ad.End();
    Record().OnFailed(error);
    UnMute();
    Record().OnClosed(watched);
}

void RewardedAdFlow::UnMute() {
    if (m_ad.TakeUnmute()) Utils::UnMuteAllAudioSources();
}

// Interstitial ------------------------------------------------------------------------------

void InterstitialAdFlow::Begin() {
    if (m_ad.IsRunning()) {
        TraceAbandoned(k_Interstitial);
        UnMute();
    }
    m_ad.Begin();
}

void InterstitialAdFlow::BeginSimulated() {
    Record();
    if (!m_ad.IsRunning()) m_ad.Begin();
}

void InterstitialAdFlow::Displayed() {
    if (!m_ad.Display()) {
        TraceIgnored(k_Interstitial, "displayed", m_ad.IsRunning() ? k_Answered : k_NoAd);
        return;
    }
    Record().OnShownSuccess();
    // The shown answer goes out before the mute, the reverse of the rewarded flow's order.
    if (m_ad.TakeMute()) Utils::MuteAllAudioSources();
}

void InterstitialAdFlow::Hidden() {
    if (!m_ad.Hide()) {
        // The reason can be fixed: Hide and End run back to back below, so an interstitial never
        // rests in Closing and a refused hide means that no ad is running.
        TraceIgnored(k_Interstitial, "hidden", k_NoAd);
        return;
    }
    m_ad.End();
    Record().OnClosed();
    UnMute();
}

void InterstitialAdFlow::DisplayFailed(const IAdNetworkError& error) {
    if (m_ad.Phase() != ePhase::Requested && m_ad.Phase() != ePhase::Displayed) {
        TraceIgnored(k_Interstitial, "display_failed", k_NoAd);
        return;
    }
    m_ad.End();
    Record().OnShownFailed(error);
    UnMute();
}

void InterstitialAdFlow::UnMute() {
    if (m_ad.TakeUnmute()) Utils::UnMuteAllAudioSources();
}

}  // namespace QuorvGamesSDKSlim::Ads
