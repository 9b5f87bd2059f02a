#pragma once
// The three units of the MAX adapter (ads/adapters/max_mediation.h), each a component below
// the root, over the ad SDK stand-in (engine/sdk/ad_sdk.h). Their ad unit ids come from the
// ads group of the game settings (the running platform's set), read at each use.
//
// Threads: the SDK calls back on its own thread. A unit's SDK handlers only post the answer
// through its MainThreadGate; everything else (records, fields, audio, retries, SDK calls)
// happens on the main thread, in the dispatcher's pass of the frame the answer arrived in
// (the stand-in hands its answers over at the start of a frame). An answer for another ad
// unit than the unit's own is dropped there.
//
// Each unit keeps the record it was last given (the ads manager's; see mediation_network.h)
// and raises its callbacks. The simulate operations act on that record, or on one of the
// unit's own carrying the global callbacks when it was never given one; they take the same
// path as the SDK's answers, so their callbacks too come in the next frame.

#include <memory>
#include <string>

#include "ads/adapters/ad_unit_support.h"
#include "ads/adapters/full_screen_ad_flow.h"
#include "ads/mediation_network.h"
#include "engine/core/component.h"

namespace QuorvGamesSDKSlim::Ads {

// The banner: created once at the bottom centre on its first show, shown and hidden on
// request, destroyed on request (the next show creates a new one). Shown, hidden and destroyed
// are raised at once on request; failed when the SDK reports a load failure (error: the SDK's
// code, the ad unit id as description).
class MAXBanner final : public hex::Behaviour, public IBanner {
public:
    // Placement of a banner requested with "None", on every platform.
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";
    static constexpr int k_SimulatedErrorCode = 100;

    void Initialize() override;
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SimulateFailedBannerLoad() override;
    void OnPauseStateChanged(bool i_Pause) override { (void)i_Pause; }

    // The banner exists in the SDK (created by a show, cleared by a destroy).
    bool m_IsBannerRequested() const { return m_isBannerRequested; }
    static std::string AdUnitId();

private:
    void OnLoadFailed(const std::string& adUnit, int code);  // main thread
    void EnsureGate();

    RecordSlot<BannerEvents> m_record;
    bool m_isBannerRequested = false;
    std::shared_ptr<MainThreadGate> m_gate;
    SdkSubscriptions m_sdk;
};

// The interstitial: the ads manager starts the first load; a show without a ready ad starts a
// load instead and answers nothing. Opened is raised at the show request, shown when the ad
// is displayed (audio muted), closed when it is hidden (audio back, the next load started).
// A display failure raises shown-fail and starts the next load. Failed loads retry (LoadRetry).
class MAXInterstitial final : public hex::Behaviour, public IInterstitial {
public:
    // Placement of an interstitial requested with "None", on every platform.
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";
    static constexpr int k_SimulatedErrorCode = 100;

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void LoadInterstitial() override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedInterstitialLoad() override;

    // Failed loads in a row, and the delay [s] before the retry of the last one.
    int m_RetryAttempt() const { return m_retry.Attempt(); }
    double m_RetryDelay() const { return m_retry.Delay(); }
    static std::string AdUnitId();

private:
    // The SDK's answers, run on the main thread.
    void OnLoaded(const std::string& adUnit);
    void OnLoadFailed(const std::string& adUnit, int code);
    void OnDisplayFailed(const std::string& adUnit, int code);
    void OnDisplayed(const std::string& adUnit, const std::string& placement);
    void OnHidden(const std::string& adUnit, const std::string& placement);
    void EnsureGate();

    InterstitialAdFlow m_flow;
    LoadRetry m_retry;
    std::shared_ptr<MainThreadGate> m_gate;
    SdkSubscriptions m_sdk;
};

// The rewarded video: the first load starts at Initialize, the next one after every hide and
// display failure. A show goes to the SDK only when an ad is ready (the ads manager refuses
// the request otherwise), with the record's placement as it is. A dummy show raises opened in
// the next frame (audio muted) without the SDK; the simulate operations end it. The answers
// and their once-per-ad rule are RewardedAdFlow's. Failed loads retry (LoadRetry).
class MAXRewardVideo final : public hex::Behaviour, public IRewardVideo {
public:
    static constexpr int k_SimulatedErrorCode = 100;

    void Initialize() override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void LoadRewardVideo();
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedRewardVideoLoad() override;

    // The reward was granted for the ad now running.
    bool m_IsRVSuccess() const { return m_flow.m_IsRVSuccess(); }
    int m_RetryAttempt() const { return m_retry.Attempt(); }
    double m_RetryDelay() const { return m_retry.Delay(); }
    static std::string AdUnitId();

private:
    // The SDK's answers, run on the main thread.
    void OnLoaded(const std::string& adUnit);
    void OnLoadFailed(const std::string& adUnit, int code);
    void OnDisplayFailed(const std::string& adUnit, int code);
    void OnDisplayed(const std::string& adUnit, const std::string& placement);
    void OnHidden(const std::string& adUnit, const std::string& placement);
    void OnReward(const std::string& adUnit, const std::string& placement);
    void EnsureGate();

    RewardedAdFlow m_flow;
    LoadRetry m_retry;
    std::shared_ptr<MainThreadGate> m_gate;
    SdkSubscriptions m_sdk;
};

}  // namespace QuorvGamesSDKSlim::Ads
