/*
 * Answers the ads manager's requests without a network behind it. The root passes each show or
 * hide to a child unit; the units store the record they are given, and only the banner raises
 * callbacks on it, inside the call. A unit that SetRefs did not find turns its requests into
 * silent no-ops.
 */
#include "ads/adapters/ostrel_mediation.h"

#include "engine/core/game_object.h"

namespace QuorvGamesSDKSlim::Ads {

// Units -------------------------------------------------------------------------------------

void OstrelBanner::ShowBanner(BannerEvents& i_BannerEvents) {
    m_record.Keep(i_BannerEvents);
    m_isBannerRequested = true;
    i_BannerEvents.OnShown();
}

void OstrelBanner::HideBanner() {
    // The record of the last show. The pair raised on it matches what MAXBanner raises for a
    // destroy, not for a hide.
    BannerEvents& record = m_record.Get();
    record.OnDestroyed();
    record.OnHidden();
}

void OstrelInterstitial::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    (void)i_IsDummyAd;
    // Kept but not answered, so a caller must not wait for opened or closed after this call.
    m_record.Keep(i_InterstitialEvents);
}

void OstrelRewardVideo::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    (void)i_IsDummyAd;
    m_record.Keep(i_RewardVideoEvents);
}

// Root --------------------------------------------------------------------------------------

void OstrelMediation::Init(AdAction i_InitializedCallback) {
    // Added before the raise below, so the caller's callback runs together with those registered
    // earlier.
    m_OnInitializedCallback.Add(std::move(i_InitializedCallback));
    // Awake does this too; repeating it covers an Init that comes before Awake.
    SetRefs();
    if (m_Banner) m_Banner->Initialize();
    if (m_Interstitial) m_Interstitial->Initialize();
    if (m_RewardVideo) m_RewardVideo->Initialize();
    // Set before the raise so that a callback asking IsInit reads true.
    SetIsInit(true);
    m_OnInitializedCallback.Raise();
}

void OstrelMediation::SetRefs() {
    if (!m_Banner) m_Banner = GetComponentInChildren<OstrelBanner>(true);
    if (!m_Interstitial) m_Interstitial = GetComponentInChildren<OstrelInterstitial>(true);
    if (!m_RewardVideo) m_RewardVideo = GetComponentInChildren<OstrelRewardVideo>(true);
}

void OstrelMediation::ShowBanner(BannerEvents& i_BannerEvents) {
    if (m_Banner) m_Banner->ShowBanner(i_BannerEvents);
}

void OstrelMediation::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    if (m_Interstitial) m_Interstitial->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}

void OstrelMediation::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    if (m_RewardVideo) m_RewardVideo->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}

void OstrelMediation::HideBanner() {
    if (m_Banner) m_Banner->HideBanner();
}

void OstrelMediation::DestroyBanner() {
    if (m_Banner) m_Banner->DestroyBanner();
}

AdActionToken OstrelMediation::AddOnInterstitialAdReadyEvent(AdAction action) {
    // The token is what the matching Remove call needs, so a caller that wants to unsubscribe must
    // keep it.
    return m_OnInterstitialAdReadyEvent.Add(std::move(action));
}

void OstrelMediation::RemoveOnInterstitialAdReadyEvent(AdActionToken token) { m_OnInterstitialAdReadyEvent.Remove(token); }

AdActionToken OstrelMediation::AddOnInitializedCallback(AdAction action) {
    return m_OnInitializedCallback.Add(std::move(action));
}

void OstrelMediation::RemoveOnInitializedCallback(AdActionToken token) { m_OnInitializedCallback.Remove(token); }

}  // namespace QuorvGamesSDKSlim::Ads
