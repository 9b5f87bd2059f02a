/*
 * Starts the ad SDK once, passes on the player's consent and forwards ad requests to the three
 * units. Init subscribes and starts the SDK; its initialised answer returns through the gate to
 * the main thread, where consent is told, the consent screen may be opened, the units are
 * initialised and the waiting callbacks are raised, in that order. A consent given later arrives
 * through the storage event, which is heard only while the component is enabled.
 */
#include "ads/adapters/max_mediation.h"

#include "ads/adapters/max_units.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/sdk/ad_sdk.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"
#include "framework/menu_screens.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim::Ads {

void MAXMediation::Awake() { SetRefs(); }

void MAXMediation::OnEnable() {
    // The consent screen's Accept stores the choice; the stored value is what the SDK hears.
    m_consentAccepted = StorageManager::OnGDPRConsentStored.AddScoped([this](bool consent) {
        // Only an acceptance is forwarded; a stored refusal sends nothing to the SDK from here.
        if (consent) OnConsentAccepted();
    });
}

// Ends the subscription made in OnEnable, so the handler, which captures this, is not called while
// the component is disabled.
void MAXMediation::OnDisable() { m_consentAccepted.Reset(); }

void MAXMediation::SetRefs() {
    if (!m_MAXBanner) m_MAXBanner = GetComponentInChildren<MAXBanner>(true);
    if (!m_MAXInterstitial) m_MAXInterstitial = GetComponentInChildren<MAXInterstitial>(true);
    if (!m_MAXRewardVideo) m_MAXRewardVideo = GetComponentInChildren<MAXRewardVideo>(true);
}

void MAXMediation::Init(AdAction i_InitializedCallback) {
    // Added before the guard, so a second Init made while the SDK is still starting gets its
    // callback from the same Raise.
    m_OnInitializedCallback.Add(std::move(i_InitializedCallback));
    // The SDK starts once; a second Init only adds its callback.
    if (m_isInitStarted) return;
    m_isInitStarted = true;
    SetRefs();
    // The gate must exist before the subscriptions below, because each PostingTo handler stores
    // its own copy of the pointer.
    m_gate = MainThreadGate::For(*this);
    hex::AdSdkCallbacks& sdk = hex::AdSdk::Callbacks();
    // Both handlers are in place before InitializeSdk, so even an answer given during that call is
    // posted and not missed.
    m_sdk.Add(sdk.OnSdkInitialized, PostingTo(m_gate, this, &MAXMediation::onSdkInitializedEvent));
    m_sdk.Add(sdk.OnInterstitialLoaded, PostingTo(m_gate, this, &MAXMediation::OnInterstitialLoaded));
    hex::AdSdk::SetSdkKey(GameSettings::Instance()->AdsMediation.MAX.SdkKey);
    hex::AdSdk::InitializeSdk();
}

void MAXMediation::onSdkInitializedEvent(const hex::AdSdkConfiguration& i_Configuration) {
    // A repeated initialised answer would otherwise initialise the units and raise the callbacks a
    // second time.
    if (m_isInit) return;
    // The stored choice, not a blanket yes: the player may not have accepted yet.
    const bool consent = StorageManager::Instance().IsGDPRConsentGiven();
    // Told before any unit is initialised, so the SDK knows the choice before the units begin
    // their work.
    TellConsent(consent);

    using State = hex::AdSdkSettings::ConsentDialogState;
    const State dialog = i_Configuration.consentDialogState;
    // Unknown is treated like Applies. With consent required and not given, an Unknown state opens
    // the screen; with consent already stored, no state does.
    const bool dialogMayApply = dialog == State::Unknown || dialog == State::Applies;
    if (GameConfig::Instance()->Menus.GDPR.IsGDPRRequired && !consent && dialogMayApply) {
        // Startup does not wait for the player's answer: the units are initialised right after
        // this, and a later Accept reaches the SDK through OnConsentAccepted. With no menu screens
        // registered the step is skipped.
        if (IMenuScreens* screens = IMenuScreens::Registered()) screens->OpenMenuScreen("Screen_GDPR");
    }

    if (m_MAXBanner) m_MAXBanner->Initialize();
    if (m_MAXInterstitial) m_MAXInterstitial->Initialize();
    if (m_MAXRewardVideo) m_MAXRewardVideo->Initialize();
    // Set after the units are initialised and before the callbacks, so a callback that shows an ad
    // finds the units initialised.
    SetIsInit(true);
    m_OnInitializedCallback.Raise();
}

void MAXMediation::OnInterstitialLoaded(const std::string& adUnit) {
    // The SDK reports loads by ad unit id, so one for another id must not announce this
    // interstitial as ready.
    if (adUnit != MAXInterstitial::AdUnitId()) return;
    m_OnInterstitialAdReadyEvent.Raise();
}

// Before Init the SDK has not started: it hears the stored choice when it is ready.
void MAXMediation::OnConsentAccepted() {
    // An acceptance between the SDK's start and its initialised answer is told at once, and again
    // from the stored value when that answer is handled.
    if (m_isInitStarted) TellConsent(true);
}

void MAXMediation::TellConsent(bool consent) {
    hex::AdSdk::SetHasUserConsent(consent);
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.consent").Field("consent", consent);
}

// The reference is tested first, so a missing unit reads as no ad available.
bool MAXMediation::IsInterstitialAvailable() { return m_MAXInterstitial && m_MAXInterstitial->IsInterstitialAvailable(); }

bool MAXMediation::IsRewardVideoAvailable() { return m_MAXRewardVideo && m_MAXRewardVideo->IsRewardVideoAvailable(); }

void MAXMediation::ShowBanner(BannerEvents& i_BannerEvents) {
    // With no banner unit the request ends here and the record hears nothing.
    if (m_MAXBanner) m_MAXBanner->ShowBanner(i_BannerEvents);
}

void MAXMediation::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    // The dummy flag is passed on unchanged; the choice between a real and a dummy ad is not made
    // here.
    if (m_MAXInterstitial) m_MAXInterstitial->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}

void MAXMediation::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    if (m_MAXRewardVideo) m_MAXRewardVideo->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}

void MAXMediation::HideBanner() {
    if (m_MAXBanner) m_MAXBanner->HideBanner();
}

void MAXMediation::DestroyBanner() {
    if (m_MAXBanner) m_MAXBanner->DestroyBanner();
}

void MAXMediation::LoadInterstitial() {
    if (m_MAXInterstitial) m_MAXInterstitial->LoadInterstitial();
}

// Goes straight to the SDK, so it needs none of the units.
void MAXMediation::ShowMediationDebugger() { hex::AdSdk::ShowMediationDebugger(); }

// Nothing to tell the SDK: it needs no pause notice.
void MAXMediation::OnPauseStateChanged(bool i_Pause) { (void)i_Pause; }

// The token identifies this action for the matching Remove, so a caller that may go away first has
// to keep it.
AdActionToken MAXMediation::AddOnInterstitialAdReadyEvent(AdAction action) {
    return m_OnInterstitialAdReadyEvent.Add(std::move(action));
}

void MAXMediation::RemoveOnInterstitialAdReadyEvent(AdActionToken token) { m_OnInterstitialAdReadyEvent.Remove(token); }

AdActionToken MAXMediation::AddOnInitializedCallback(AdAction action) { return m_OnInitializedCallback.Add(std::move(action)); }

void MAXMediation::RemoveOnInitializedCallback(AdActionToken token) { m_OnInitializedCallback.Remove(token); }

// These hand out plain pointers that the caller does not own. SetRefs has to run first, which both
// Awake and Init see to.
IBanner* MAXMediation::Banner() { return m_MAXBanner.Get(); }
IInterstitial* MAXMediation::Interstitial() { return m_MAXInterstitial.Get(); }
IRewardVideo* MAXMediation::RewardVideo() { return m_MAXRewardVideo.Get(); }

}  // namespace QuorvGamesSDKSlim::Ads
