#pragma once
// OstrelMediation: an adapter of the same shape as the MAX one with no SDK behind it, for the
// publishing partner's network. Init reports ready at once (synchronously, inside the call);
// interstitials and rewarded videos always read as available, but their shows and loads do
// nothing and answer nothing. The banner answers on the spot: a show raises shown, a hide
// raises destroyed and then hidden, a destroy does nothing. The simulate operations, the
// debugger and the pause notice do nothing. Main thread only.

#include <string>

#include "ads/adapters/ad_unit_support.h"
#include "ads/mediation_network.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace QuorvGamesSDKSlim::Ads {

class OstrelBanner final : public hex::Behaviour, public IBanner {
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override {}
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnPauseStateChanged(bool i_Pause) override { (void)i_Pause; }

    bool m_IsBannerRequested() const { return m_isBannerRequested; }

private:
    RecordSlot<BannerEvents> m_record;
    bool m_isBannerRequested = false;
};

class OstrelInterstitial final : public hex::Behaviour, public IInterstitial {
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}

private:
    RecordSlot<InterstitialEvents> m_record;
};

class OstrelRewardVideo final : public hex::Behaviour, public IRewardVideo {
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}

private:
    RecordSlot<RewardVideoEvents> m_record;
};

class OstrelMediation final : public hex::Behaviour, public IMediationNetwork {
public:
    bool IsInit() const override { return m_isInit; }
    void SetIsInit(bool value) override { m_isInit = value; }
    // Initialises the units, sets IsInit and runs the callbacks before returning.
    void Init(AdAction i_InitializedCallback) override;
    void SetRefs() override;

    // Always true, whether the units are there or not.
    bool IsInterstitialAvailable() override { return true; }
    bool IsRewardVideoAvailable() override { return true; }
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override {}
    void ShowMediationDebugger() override {}
    void OnPauseStateChanged(bool i_Pause) override { (void)i_Pause; }

    AdActionToken AddOnInterstitialAdReadyEvent(AdAction action) override;
    void RemoveOnInterstitialAdReadyEvent(AdActionToken token) override;
    AdActionToken AddOnInitializedCallback(AdAction action) override;
    void RemoveOnInitializedCallback(AdActionToken token) override;

    IBanner* Banner() override { return m_Banner.Get(); }
    IInterstitial* Interstitial() override { return m_Interstitial.Get(); }
    IRewardVideo* RewardVideo() override { return m_RewardVideo.Get(); }

    // Found among the children, inactive ones included, when empty.
    hex::Ref<OstrelBanner> m_Banner;
    hex::Ref<OstrelInterstitial> m_Interstitial;
    hex::Ref<OstrelRewardVideo> m_RewardVideo;

protected:
    void Awake() override { SetRefs(); }

private:
    bool m_isInit = false;
    AdCallbackList<> m_OnInitializedCallback;
    AdCallbackList<> m_OnInterstitialAdReadyEvent;
};

}  // namespace QuorvGamesSDKSlim::Ads
