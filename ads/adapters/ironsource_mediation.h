#pragma once
// IronSourceMediation: an adapter of the same shape as the MAX one (a root with a banner,
// an interstitial and a rewarded-video unit below it) with no SDK behind it. It never reports
// initialised, has nothing available and answers no request; only the units' simulate
// operations raise callbacks, through the same once-per-ad flows as the MAX units:
//
//   banner:         a simulated load failure -> failed (code 100, "Dummy Description");
//   interstitial:   simulated success -> shown (audio muted), closed (audio back), in the next
//                   frame; a simulated failure reports nothing;
//   rewarded video: simulated success -> success, closed (watched) 0.05 s after;
//                   simulated failure -> fail (code 100, "Simulated RewardVideo Error"),
//                   closed (not watched).
//
// Every unit keeps the record it was last given, as the MAX units do. Main thread only.

#include <memory>
#include <string>

#include "ads/adapters/ad_unit_support.h"
#include "ads/adapters/full_screen_ad_flow.h"
#include "ads/mediation_network.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace QuorvGamesSDKSlim::Ads {

class IronSourceBanner final : public hex::Behaviour, public IBanner {
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";
    static constexpr int k_SimulatedErrorCode = 100;
    static constexpr const char* k_DummyDescription = "Dummy Description";

    void Initialize() override {}
    void ShowBanner(BannerEvents& i_BannerEvents) override { m_record.Keep(i_BannerEvents); }
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override;
    void OnPauseStateChanged(bool i_Pause) override { (void)i_Pause; }

private:
    RecordSlot<BannerEvents> m_record;
};

class IronSourceInterstitial final : public hex::Behaviour, public IInterstitial {
public:
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override;
    // There is no load to fail: nothing is reported.
    void SimulateFailedInterstitialLoad() override {}

private:
    InterstitialAdFlow m_flow;
    std::shared_ptr<MainThreadGate> m_gate;
};

class IronSourceRewardVideo final : public hex::Behaviour, public IRewardVideo {
public:
    static constexpr int k_SimulatedErrorCode = 100;
    static constexpr const char* k_SimulatedError = "Simulated RewardVideo Error";

    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedRewardVideoLoad() override;

    bool m_IsRVSuccess() const { return m_flow.m_IsRVSuccess(); }

private:
    RewardedAdFlow m_flow;
    std::shared_ptr<MainThreadGate> m_gate;
};

class IronSourceMediation final : public hex::Behaviour, public IMediationNetwork {
public:
    bool IsInit() const override { return m_isInit; }
    void SetIsInit(bool value) override { m_isInit = value; }
    // Never reports initialised: there is no SDK to start.
    void Init(AdAction i_InitializedCallback) override { (void)i_InitializedCallback; }
    void SetRefs() override;

    bool IsInterstitialAvailable() override;
    bool IsRewardVideoAvailable() override;
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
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
    hex::Ref<IronSourceBanner> m_Banner;
    hex::Ref<IronSourceInterstitial> m_Interstitial;
    hex::Ref<IronSourceRewardVideo> m_RewardVideo;

protected:
    void Awake() override { SetRefs(); }

private:
    bool m_isInit = false;
    AdCallbackList<> m_OnInitializedCallback;
    AdCallbackList<> m_OnInterstitialAdReadyEvent;
};

}  // namespace QuorvGamesSDKSlim::Ads
