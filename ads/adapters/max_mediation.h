#pragma once
// MAXMediation: the adapter the ads manager binds, over the ad SDK stand-in
// (engine/sdk/ad_sdk.h). A root component implementing IMediationNetwork with three unit
// components below it (MAXBanner, MAXInterstitial, MAXRewardVideo, ads/adapters/max_units.h).
//
// Every SDK callback is brought to the main thread through the main-thread dispatcher before
// it touches a record or a field of the adapter, so nothing of it is written from two
// threads. The SDK is told the stored consent when it has initialised (false until the player
// accepts on the consent screen) and told true when the player accepts.
//
// Initialisation: Init subscribes to the SDK's initialised and interstitial-loaded answers,
// sets the SDK key (the game settings' ads group) and starts the SDK. When the SDK reports
// ready (once; a repeated answer is dropped) the root tells it the consent, opens
// "Screen_GDPR" through the registered screens when the configuration requires consent, the
// player has not given it and the SDK's consent-dialog state is unknown or applies, then
// initialises the banner, interstitial and rewarded-video units in that order, sets IsInit and
// raises OnInitializedCallback. OnInterstitialAdReadyEvent is raised on the main thread after
// every completed interstitial load.
//
// Trace: `ad.consent {consent}` each time the SDK is told the consent.

#include <memory>
#include <string>

#include "ads/adapters/ad_unit_support.h"
#include "ads/mediation_network.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace QuorvGamesSDKSlim::Ads {

class MAXBanner;
class MAXInterstitial;
class MAXRewardVideo;

class MAXMediation final : public hex::Behaviour, public IMediationNetwork {
public:
    bool IsInit() const override { return m_isInit; }
    void SetIsInit(bool value) override { m_isInit = value; }
    void Init(AdAction i_InitializedCallback) override;
    void SetRefs() override;

    bool IsInterstitialAvailable() override;
    bool IsRewardVideoAvailable() override;
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowMediationDebugger() override;
    void OnPauseStateChanged(bool i_Pause) override;

    AdActionToken AddOnInterstitialAdReadyEvent(AdAction action) override;
    void RemoveOnInterstitialAdReadyEvent(AdActionToken token) override;
    AdActionToken AddOnInitializedCallback(AdAction action) override;
    void RemoveOnInitializedCallback(AdActionToken token) override;

    IBanner* Banner() override;
    IInterstitial* Interstitial() override;
    IRewardVideo* RewardVideo() override;

    // The SDK is ready (main thread; the SDK's answer is posted here).
    void onSdkInitializedEvent(const hex::AdSdkConfiguration& i_Configuration);

    // Found among the children, inactive ones included, when empty.
    hex::Ref<MAXBanner> m_MAXBanner;
    hex::Ref<MAXInterstitial> m_MAXInterstitial;
    hex::Ref<MAXRewardVideo> m_MAXRewardVideo;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInterstitialLoaded(const std::string& adUnit);
    void OnConsentAccepted();
    static void TellConsent(bool consent);

    bool m_isInit = false;
    bool m_isInitStarted = false;
    AdCallbackList<> m_OnInitializedCallback;
    AdCallbackList<> m_OnInterstitialAdReadyEvent;
    hex::ScopedSubscription m_consentAccepted;
    std::shared_ptr<MainThreadGate> m_gate;
    SdkSubscriptions m_sdk;
};

}  // namespace QuorvGamesSDKSlim::Ads
