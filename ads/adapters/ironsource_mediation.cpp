/*
 * Stands in for a network by recording show requests and playing fixed answers on demand. A
 * simulate call on a full-screen unit makes the gate if needed, begins an ad in the flow, then
 * posts the answers, so the callbacks come later on the main thread. The root looks its units up
 * in SetRefs and forwards each request to the unit it found.
 */
#include "ads/adapters/ironsource_mediation.h"

#include "engine/core/game_object.h"

namespace QuorvGamesSDKSlim::Ads {

// Units -------------------------------------------------------------------------------------

void IronSourceBanner::SimulateFailedBannerLoad() {
    // Raised directly rather than through a gate, so the callback runs inside this call. Without
    // an earlier ShowBanner the slot's own record answers.
    m_record.Get().OnFailed(IAdNetworkError(k_SimulatedErrorCode, k_DummyDescription));
}

void IronSourceInterstitial::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    (void)i_IsDummyAd;
    // Only the record is kept. No ad is begun, so the flow stays idle until a simulate call starts
    // one.
    m_flow.Keep(i_InterstitialEvents);
}

void IronSourceInterstitial::SimulateShownSuccessAndClose() {
    // The gate is made on first use, since Initialize does nothing here, and later simulations
    // share it.
    if (!m_gate) m_gate = MainThreadGate::For(*this);
    m_flow.BeginSimulated();
    // Displayed has to come before Hidden: Hidden ends the ad, and a display after that would be
    // ignored for want of a running ad.
    m_gate->Post([this] { m_flow.Displayed(); });
    m_gate->Post([this] { m_flow.Hidden(); });
}

void IronSourceRewardVideo::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    (void)i_IsDummyAd;
    m_flow.Keep(i_RewardVideoEvents);
}

void IronSourceRewardVideo::SimulateShownSuccessAndClose() {
    if (!m_gate) m_gate = MainThreadGate::For(*this);
    m_flow.BeginSimulated();
    // No display is posted, so OnOpened is not raised and the audio is not muted; the flow accepts
    // a reward and a hide for an ad that is only requested. The reward goes first so that the
    // closed answer reports the ad as watched.
    m_gate->Post([this] { m_flow.Reward(); });
    m_gate->Post([this] { m_flow.Hidden(*m_gate); });
}

void IronSourceRewardVideo::SimulateFailedRewardVideoLoad() {
    if (!m_gate) m_gate = MainThreadGate::For(*this);
    m_flow.BeginSimulated();
    m_gate->Post([this] { m_flow.DisplayFailed(IAdNetworkError(k_SimulatedErrorCode, k_SimulatedError)); });
    // DisplayFailed has already ended the ad and raised OnClosed, so this hide is only traced as
    // ignored and gives no second closed answer.
    m_gate->Post([this] { m_flow.Hidden(*m_gate); });
}

// Root --------------------------------------------------------------------------------------

void IronSourceMediation::SetRefs() {
    // A reference that is already set is kept, so calling this again only fills the gaps.
    if (!m_Banner) m_Banner = GetComponentInChildren<IronSourceBanner>(true);
    if (!m_Interstitial) m_Interstitial = GetComponentInChildren<IronSourceInterstitial>(true);
    if (!m_RewardVideo) m_RewardVideo = GetComponentInChildren<IronSourceRewardVideo>(true);
}

// A missing unit counts as unavailable, so callers need no check of their own.
bool IronSourceMediation::IsInterstitialAvailable() { return m_Interstitial && m_Interstitial->IsInterstitialAvailable(); }

bool IronSourceMediation::IsRewardVideoAvailable() { return m_RewardVideo && m_RewardVideo->IsRewardVideoAvailable(); }

void IronSourceMediation::ShowBanner(BannerEvents& i_BannerEvents) {
    // Without a unit the request is dropped and no callback is raised.
    if (m_Banner) m_Banner->ShowBanner(i_BannerEvents);
}

void IronSourceMediation::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    if (m_Interstitial) m_Interstitial->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}

void IronSourceMediation::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    if (m_RewardVideo) m_RewardVideo->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}

void IronSourceMediation::HideBanner() {
    if (m_Banner) m_Banner->HideBanner();
}

void IronSourceMediation::DestroyBanner() {
    if (m_Banner) m_Banner->DestroyBanner();
}

void IronSourceMediation::LoadInterstitial() {
    if (m_Interstitial) m_Interstitial->LoadInterstitial();
}

// The caller has to keep the returned token, since it is what the matching Remove takes.
AdActionToken IronSourceMediation::AddOnInterstitialAdReadyEvent(AdAction action) {
    return m_OnInterstitialAdReadyEvent.Add(std::move(action));
}

void IronSourceMediation::RemoveOnInterstitialAdReadyEvent(AdActionToken token) {
    m_OnInterstitialAdReadyEvent.Remove(token);
}

AdActionToken IronSourceMediation::AddOnInitializedCallback(AdAction action) {
    return m_OnInitializedCallback.Add(std::move(action));
}

void IronSourceMediation::RemoveOnInitializedCallback(AdActionToken token) { m_OnInitializedCallback.Remove(token); }

}  // namespace QuorvGamesSDKSlim::Ads
