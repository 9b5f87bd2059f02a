#pragma once
// MAXMediation: the adapter the ads manager binds, over the ad SDK stand-in
// (engine/sdk/ad_sdk.h). A root component implementing IMediationNetwork with three unit
// components below it (MAXBanner, MAXInterstitial, MAXRewardVideo, ads/adapters/max_units.h).
//
// Every SDK callback is brought to the main thread through the main-thread dispatcher before
// it touches a record or a field of the adapter, so nothing of it is written from two
// threads. The SDK is told the stored consent when it has initialised (false until the player
// accepts on the consent screen) and told true when the player accepts.

#include <string>

#include "ads/mediation_network.h"
#include "engine/core/component.h"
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

    hex::Ref<MAXBanner> m_MAXBanner;
    hex::Ref<MAXInterstitial> m_MAXInterstitial;
    hex::Ref<MAXRewardVideo> m_MAXRewardVideo;

private:
    bool m_isInit = false;
};

}  // namespace QuorvGamesSDKSlim::Ads
