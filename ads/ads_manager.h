#pragma once
// AdsManagerBase / AdsManager: the one facade through which the game shows rewarded videos,
// interstitials and a banner. It binds the MAX adapter found among its children, gates every
// request on the remote switches (read at each call, never cached), paces interstitials
// through its InterstitialHandler, keeps the watch counters and raises the static
// notifications that buttons and layout components listen to. It lives for the session:
// levels reload without leaving the scene, so its state carries from one level to the next.
// The game loop calls its three level hooks directly.
//
// Start-up (Awake, priority -80, after storage and analytics): binds the adapter, makes sure
// its object carries the main-thread dispatcher's component, subscribes to the remote
// configuration's update, sets the interstitial cool-down to the remote InterstitialCoolDown
// and schedules RemoteConfigTimeout after RemoteConfigTimeoutSeconds. Whichever of the update
// and the time-out comes first initialises the mediation, once, and only while the remote
// master switch is on.
//
// Trace: `ad.refused {kind, placement, reason}` for a request turned down (reason: the result
// code's name, or InterstitialIsDisabledByRemoteSettings, BannerIsDisabledByRemoteSettings,
// InterstitialIsNotAvailable), `ad.requested {kind, placement, dummy}` for one handed to the
// adapter, and from the global records `ad.opened`, `ad.shown`, `ad.rewarded` {kind,
// placement}, `ad.closed {kind, placement, rewarded}`, `ad.failed {kind, placement, code,
// description}`, `ad.banner_shown`, `ad.banner_hidden` {placement}; `ad.init_started`,
// `ad.initialized`; `ad.interstitial_pending {type, reason}`. Kind is "banner",
// "interstitial" or "rewarded". Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_events.h"
#include "ads/ads_types.h"
#include "ads/interstitial_handler.h"
#include "ads/mediation_network.h"
#include "engine/core/static_state.h"
#include "framework/ads_level_hooks.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

class AdsManager;

namespace QuorvGamesSDKSlim::Ads {

class AdsInterstitialPreview;  // the count-down shown before an interstitial (ad presentation)

class AdsManagerBase : public Singleton<::AdsManager>, public IAdsLevelHooks {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::AdsManager; }

    // Settings -------------------------------------------------------------------------------
    // Development switch: every gate and availability check passes inside the development
    // editor; cleared at start everywhere else (always, here).
    bool AdsAlwaysAvailableInEditor = false;
    bool AutoShowBanner = true;
    float BannerDelayStart = 1.0f;          // [s] from the adapter's initialisation to DelayedStart
    int RemoteConfigTimeoutSeconds = 0;     // [s] wait for the remote configuration before initialising anyway
    // A real (not dummy) interstitial is preceded by the count-down of m_AdsInterstitialPreview
    // when both are set; the ad is asked for when the count-down reaches it.
    bool ShowInterstitialPreview = true;
    hex::Ref<AdsInterstitialPreview> m_AdsInterstitialPreview;  // may be empty
    // The bound adapter; found among the children at start when empty. Not owned.
    IMediationNetwork* m_IMediationNetwork = nullptr;

    // State ----------------------------------------------------------------------------------
    bool IsInit = false;
    InterstitialHandler& Interstitials() { return *m_InterstitialHandler; }
    // The bound adapter, or nullptr when none is bound or it has been destroyed (the ad
    // presentation's test panel and dummy screens reach its units' simulate operations).
    IMediationNetwork* BoundAdapter() const { return Adapter(); }

    // Static members -------------------------------------------------------------------------
    static BannerEvents& BannerEventsGlobal();
    static InterstitialEvents& InterstitialEventsGlobal();
    static RewardVideoEvents& RewardVideoEventsGlobal();
    static inline hex::StaticEvent<> OnAdsMediationInitialized{"OnAdsMediationInitialized"};
    static inline hex::StaticEvent<> OnBannerShown{"OnBannerShown"};
    static inline hex::StaticEvent<> OnBannerHidden{"OnBannerHidden"};
    static inline hex::StaticEvent<bool> OnRewardVideoAvailabilityChange{"OnRewardVideoAvailabilityChange"};

    // Requests -------------------------------------------------------------------------------
    // When the video closes: the success action if it was watched to its reward, the fail
    // action otherwise (an empty one is skipped).
    eRewardVideoCallResult ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                           std::function<void()> i_CloseWithFailCallback,
                                           const std::string& i_PlacementName);
    eRewardVideoCallResult ShowRewardVideo(RewardVideoEvents::RewardVideoSuccess i_SuccessCallback,
                                           const std::string& i_PlacementName,
                                           RewardVideoEvents::RewardVideoOpen i_OpenCallback,
                                           RewardVideoEvents::RewardVideoClose i_CloseCallback,
                                           RewardVideoEvents::RewardVideoFail i_FailCallback);
    void ShowInterstitial(InterstitialEvents::InterstitialShown i_InterstitialShown = {},
                          const std::string& i_PlacementId = k_NonePlacement,
                          InterstitialEvents::InterstitialOpen i_InterstitialOpen = {},
                          InterstitialEvents::InterstitialClose i_InterstitialClose = {},
                          InterstitialEvents::InterstitialShownFail i_InterstitialShownFail = {});
    void LoadInterstitial();
    void ShowBanner(BannerEvents::BannerShown i_ShownCallback = {}, const std::string& i_PlacementId = k_NonePlacement,
                    BannerEvents::BannerHidden i_HiddenCallback = {}, BannerEvents::BannerFailed i_FailedCallback = {},
                    BannerEvents::BannerDestroyed i_DestroyedCallback = {});
    void HideBanner();
    void DestroyBanner();
    // The interstitial pacing for a level end.
    virtual void TryShowInterstitial(bool i_IsLevelCompleted);

    bool IsRewardVideoLoaded() const;
    bool IsInterstitialLoaded() const;
    bool IsAdsMediationRemotelyEnabled() const;
    bool IsBannerRemotelyEnabled() const;
    bool IsInterstitialRemotelyEnabled() const;
    bool IsRewardVideoRemotelyEnabled() const;

    // Hooks ----------------------------------------------------------------------------------
    // Called by the game loop: a level loaded (at start and at every reset), completed, failed
    // for good.
    void LevelLoaded() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);

    // Development operations (debug controls) ------------------------------------------------
    void ShowInterstitialTimedBased_Debug();
    void ShowInterstitialNormal_Debug();
    void ShowRewardVideo_Debug();
    void InvokeInterstitialShown();
    void InvokeBannerShown();
    void InvokeBannerHidden();
    void InvokeDestroyBanner();
    void ShowMediationDebugPanel();

    // Read by tests and tools.
    bool m_WasInitMediationCalled() const { return m_wasInitMediationCalled; }
    bool m_IsLevelCompleted() const { return m_isLevelCompleted; }
    bool m_IsRewardVideoShownOnThisLevel() const { return m_isRewardVideoShownOnThisLevel; }
    bool m_RVAvailabilityState() const { return m_rvAvailabilityState; }
    static constexpr float k_RVAvailbilityCounterCheckerTimer = 2.0f;

protected:
    void OnAwakeEvent() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    virtual void ShowInterstitialOnLaunch();

private:
    void RemoteConfigTimeout();
    void InitMediation();
    void onAdsMediationInitialized();
    void DelayedStart();
    void onRewardVideoClosed(const std::string& placement, bool watched);
    void onInterstitialShown(const std::string& placement);
    void onBannerShown(const std::string& placement);
    void onBannerHidden(const std::string& placement);
    void SubscribeGlobalListeners();
    void UnsubscribeGlobalListeners();
    // The bound adapter, or nullptr when none is bound or the engine object it is has been
    // destroyed since it was bound.
    IMediationNetwork* Adapter() const;
    bool UseDummyAds() const;

    std::unique_ptr<InterstitialHandler> m_InterstitialHandler = std::make_unique<InterstitialHandler>(*this);
    BannerEvents m_BannerEvents;
    InterstitialEvents m_InterstitialEvents;
    RewardVideoEvents m_RewardVideoEvents;
    float m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    bool m_rvAvailabilityState = false;
    bool m_wasInitMediationCalled = false;
    bool m_isLevelCompleted = false;
    bool m_isRewardVideoShownOnThisLevel = false;
    AdActionToken m_launchInterstitialToken = 0;
    hex::ScopedSubscription m_remoteConfigUpdated;
    hex::ScopedSubscription m_availabilityNoop;
    // Removes what this manager added to the global records (they outlive it).
    std::vector<std::function<void()>> m_globalListenerRemovals;
    // What m_IMediationNetwork was when last checked, and its engine object when it is one.
    mutable IMediationNetwork* m_checkedAdapter = nullptr;
    mutable hex::Ref<hex::Object> m_adapterObject;
    mutable bool m_adapterIsObject = false;
};

}  // namespace QuorvGamesSDKSlim::Ads

class AdsManager final : public QuorvGamesSDKSlim::Ads::AdsManagerBase {};
