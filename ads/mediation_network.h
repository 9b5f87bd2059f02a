#pragma once
// The contract between the ads manager and a network adapter: the adapter's root implements
// IMediationNetwork and forwards to its three units (IBanner, IInterstitial, IRewardVideo).
// Units keep the record they were last given and raise its callbacks; their simulate
// operations (development and dummy ads) act on that record, or on a fresh one carrying the
// global record's callbacks when they were never given one. Main thread only: an adapter
// brings its SDK's callbacks to the main thread before it touches a record.

#include <functional>

#include "ads/ad_events.h"

namespace QuorvGamesSDKSlim::Ads {

// Read only by the development tools; the run-time binding is fixed to the MAX adapter.
enum class eMediationNetworks { None = 0, ironSource = 1, MAX = 2, LUMADI = 3 };
enum class ePPNetworks { None = 0, OSTREL = 1, QUORVIC = 2 };

using AdAction = std::function<void()>;
using AdActionToken = AdCallbackList<>::Token;

class IBanner {
public:
    virtual ~IBanner() = default;
    virtual void Initialize() = 0;
    virtual void ShowBanner(BannerEvents& i_BannerEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void SimulateFailedBannerLoad() = 0;
    virtual void OnPauseStateChanged(bool i_Pause) = 0;
};

class IInterstitial {
public:
    virtual ~IInterstitial() = default;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedInterstitialLoad() = 0;
};

class IRewardVideo {
public:
    virtual ~IRewardVideo() = default;
    virtual void Initialize() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedRewardVideoLoad() = 0;
};

// The records passed by reference belong to the ads manager and outlive every adapter call;
// a unit may keep a pointer to the last one it was given.
class IMediationNetwork {
public:
    virtual ~IMediationNetwork() = default;

    virtual bool IsInit() const = 0;
    virtual void SetIsInit(bool value) = 0;
    // Starts the SDK; runs the callback once it is ready.
    virtual void Init(AdAction i_InitializedCallback) = 0;
    // The validation hook does the same as SetRefs: find the three units among the children.
    virtual void OnValidate() { SetRefs(); }
    virtual void SetRefs() = 0;

    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowBanner(BannerEvents& i_BannerEvents) = 0;
    virtual void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) = 0;
    virtual void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void OnPauseStateChanged(bool i_Pause) = 0;

    // Raised whenever an interstitial finished loading.
    virtual AdActionToken AddOnInterstitialAdReadyEvent(AdAction action) = 0;
    virtual void RemoveOnInterstitialAdReadyEvent(AdActionToken token) = 0;
    virtual AdActionToken AddOnInitializedCallback(AdAction action) = 0;
    virtual void RemoveOnInitializedCallback(AdActionToken token) = 0;

    virtual IBanner* Banner() = 0;
    virtual IInterstitial* Interstitial() = 0;
    virtual IRewardVideo* RewardVideo() = 0;
};

}  // namespace QuorvGamesSDKSlim::Ads
