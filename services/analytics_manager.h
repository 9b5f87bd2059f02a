#pragma once
// AnalyticsManagerBase / AnalyticsManager: starts the analytics and attribution services and
// turns level, ad and launch happenings into their events. The game loop calls its level hooks
// directly (it registers them when it wakes); it listens to the ads manager's global records for
// ad outcomes; the rate-us popup and the store links call its logging operations. Reached as
// Managers::Instance().Analytics; other parts call it only when the scene has one:
//   if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance().LogEvent(...);
//
// Services (stand-ins in engine/sdk/analytics_sdk.h):
// - GameAnalytics, when selected in GameSettings.Analytics.AnalyticsServices: design events
//   (LogEvent, and the two direct ad events), progression events with the level id, custom
//   dimension 01, error reports (budget 100, +5 per LogGAException).
// - Facebook, when selected: initialised at wake, the app-activation report when that is done
//   and at every resume.
// - Firebase, when selected: only a binding point. The launch event then waits for
//   OnFirebaseInitializedEvent, which nothing raises here, so it never comes.
// - AppsFlyer: started one frame after the first frame when the general settings hold its key;
//   named events with text maps, only once started. This manager is its conversion-data
//   callback object.
// - AppMetrica: activated at wake when the general settings hold its id; every event carries
//   "level" (CurrentLevel) first and is flushed at once, whatever the selection.
//
// Levels: CurrentLevel / HighScoreLevel are the stored ones plus 1 when IsCurrentLevelZeroBased
// (the analytics numbering, also used by the ads pacing and the rate-us levels); the level id
// text is CurrentLevel with at least two digits ("05", "123").
//
// Start-up: wakes at priority -200, right after storage: services first (Facebook, then
// GameAnalytics, then the Firebase subscription). On the first frame: the ad listeners (banner
// ones only with SendAdsBannersEvents), AppsFlyer on the next frame, and the launch event 2 s
// of game time later unless Firebase is selected. Logging never fails towards the caller: an
// event for a service that is not selected or not started is dropped.
//
// Trace: `analytics.event {service, name}` for every event handed to a service (service:
// "GameAnalytics", "AppsFlyer", "AppMetrica"; the GameAnalytics progression events as
// "progression:Start:05"...). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/static_state.h"
#include "engine/sdk/analytics_sdk.h"
#include "framework/analytics_level_hooks.h"
#include "framework/execution_order.h"
#include "framework/game_settings.h"
#include "framework/singleton.h"
#include "services/analytics_kv.h"

class AnalyticsManager;

namespace QuorvGamesSDKSlim::Ads {
class IAdNetworkError;
}

namespace QuorvGamesSDKSlim::Analytics {

using AppMetricaValue = hex::AnalyticsValue;
using AppMetricaPairs = std::vector<std::pair<std::string, AppMetricaValue>>;

class AnalyticsManagerBase : public Singleton<::AnalyticsManager>,
                             public IAnalyticsLevelHooks,
                             public hex::IAppsFlyerConversionData {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::AnalyticsManager; }

    // Event names and parameter names ------------------------------------------------------
    static constexpr const char* k_AM_LevelStart = "level_start";
    static constexpr const char* k_AM_LevelFinish = "level_finish";
    static constexpr const char* k_AM_RateUs = "rate_us";
    static constexpr const char* k_AM_AdsWatched = "video_ads_watch";
    static constexpr const char* k_AM_SkinUnlock = "skin_unlock";
    static constexpr const char* k_AM_Store = "store";
    static constexpr const char* k_AM_SlotMachine = "slot_machine";
    static constexpr const char* k_AF_AppLaunch = "app_launch";
    static constexpr const char* k_AF_AdRewardVideo = "ad_reward";
    static constexpr const char* k_AF_AdInterstitial = "ad_intersititial";
    static constexpr const char* k_AF_AdBanner = "ad_banner";
    static constexpr const char* k_AF_LevelStart = "level_start";
    static constexpr const char* k_AF_LevelComplete = "level_complete";
    static constexpr const char* k_AF_LevelFail = "level_fail";
    static constexpr const char* k_AF_LevelCompleteAppsFlyerFormat = "af_level_{0}";
    static constexpr const char* k_AF_SpentCredits = "af_spent_credits";
    static constexpr const char* k_AdRewardVideo = "ad_reward";
    static constexpr const char* k_AdInterstitial = "ad_intersititial";
    static constexpr const char* k_AdBanner = "ad_banner";
    static constexpr const char* k_AdShow = "ad_show";
    static constexpr const char* k_Type = "Type";
    static constexpr const char* k_Placement = "Placement";
    static constexpr const char* k_Success = "Success";
    // Every AppsFlyer ad map names this network, whatever adapter is bound.
    static constexpr const char* k_AdNetwork = "ironSource";

    // Raised by OnFirebaseInitialized, which only a Firebase binding calls (none here).
    static inline hex::StaticEvent<> OnFirebaseInitializedEvent{"OnFirebaseInitializedEvent"};
    void OnFirebaseInitialized() { OnFirebaseInitializedEvent.Raise(); }
    // The Firebase binding point; empty.
    virtual void InitFirebase() {}

    // Event parameters (the documents' kv(key, value)): text; whole numbers as long; float and
    // double as double; bool as "True" / "False".
    static kv MakeKv(const std::string& key, const std::string& value);
    static kv MakeKv(const std::string& key, const char* value);
    static kv MakeKv(const std::string& key, int value);
    static kv MakeKv(const std::string& key, std::int64_t value);
    static kv MakeKv(const std::string& key, float value);
    static kv MakeKv(const std::string& key, double value);
    static kv MakeKv(const std::string& key, bool value);

    // Levels -------------------------------------------------------------------------------
    // The stored level (high-score level), plus 1 when IsCurrentLevelZeroBased.
    int CurrentLevel() const;
    int HighScoreLevel() const;
    // CurrentLevel with at least two digits: 5 -> "05", 123 -> "123".
    std::string LevelIdText() const;
    static std::string LevelIdText(int level);
    // "GameLaunch: 3 HighScoreLevel: 4 TotalAttempts: 2 ..." (see LogAppLaunchEvent).
    std::string LaunchDetailsText() const;

    // Service selection ----------------------------------------------------------------------
    bool IsGoogleAnalyticsEnabled() const;
    bool IsFirebaseAnalyticsEnabled() const;
    bool IsGameAnalyticsEnabled() const;
    bool IsFacebookAnalyticsEnabled() const;
    // The general settings hold a non-empty id / key.
    bool IsAppsFlyerEnabled() const;
    bool IsAdjustEnabled() const;
    bool IsAppMetricaEnabled() const;

    bool m_IsGameAnalyticsInitialized() const { return m_isGameAnalyticsInitialized; }
    bool m_IsFirebaseInitialized() const { return m_isFirebaseInitialized; }
    bool m_IsFacebookAnalyticsInitialized() const { return m_isFacebookAnalyticsInitialized; }
    bool m_IsAppsFlyerInitialized() const { return m_isAppsFlyerInitialized; }

    // Level hooks (called by the game loop) --------------------------------------------------
    // Offers the rate-us popup for CurrentLevel in mode LevelLoad.
    void LevelLoaded() override;
    void LevelStarted() override;
    // Before the loop advances the stored level; then offers the rate-us popup (LevelComplete).
    void LevelCompleted() override;
    void LevelFailed() override;
    // After a revive; CurrContinueAmount is already counted.
    void LevelContinued() override;

    // Logging --------------------------------------------------------------------------------
    // The generic event: a GameAnalytics design event "category:action:label" (the parts that
    // are present), with the value. The parameters are for services that take them;
    // GameAnalytics does not. Category "LogAppLaunchEvent" becomes "LogAppLaunchEvent:
    // GameLaunchCount:<launch count>" with the total attempts as value.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction = {},
                          const std::string& i_EventLabel = {}, std::int64_t i_Value = 0,
                          const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                       const std::string& i_EventLabel, float i_Value,
                                       const std::vector<kv>& i_FirebaseEventTypes);
    // Always sent: {"level": CurrentLevel} then the pairs (a pair named "level" replaces it),
    // flushed at once.
    virtual void LogAppMetricaEvent(const std::string& i_EventName, const AppMetricaPairs& i_KeyPairs = {});
    // Sent only once AppsFlyer has been started.
    void LogAppsFlyerEvent(const std::string& i_EventName, const std::map<std::string, std::string>& i_EventValue);
    virtual void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars);
    virtual void LogRateUsEvent(const std::string& i_RateUsResult);
    virtual void LogOpenUrlEvent();
    void LogLevelProgress(const std::vector<kv>& i_Params);
    void LogOpenFromNotification(const std::string& i_Name);
    // With GameAnalytics selected: its error budget + 5, then "<function> Error: <message>"
    // with the trace on the following lines.
    virtual void LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                const std::string& i_StackTrace);
    // The launch event (only with SendGameLaunchEvent), and "app_launch" to AppsFlyer with
    // SendGameLaunchEventAppsFlyer.
    void LogAppLaunchEvent();

    // Ad outcomes (listeners of the ads manager's global records) ----------------------------
    virtual void LogBannerShownSuccess(const std::string& i_Placement);
    virtual void LogBannerShownFailed(const std::string& i_Placement, const Ads::IAdNetworkError& i_Error);
    virtual void LogInterstitialShownSuccess(const std::string& i_Placement);
    virtual void LogInterstitialShownFailed(const std::string& i_Placement, const Ads::IAdNetworkError& i_Error);
    // The reward was earned (a video closed before it logs nothing).
    virtual void LogRewardVideoShownSuccess(const std::string& i_Placement);
    virtual void LogRewardVideoShownFailed(const std::string& i_Placement, const Ads::IAdNetworkError& i_Error);

    // Service hooks --------------------------------------------------------------------------
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}
    // With GameAnalytics started: custom dimension 01 and a design event, both
    // "ConfigVersion_" + the remote ConfigVersion.
    virtual void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);

    // AppsFlyer conversion data: written to the log, parsed, not used further.
    void onConversionDataSuccess(const std::string& i_ConversionData) override;
    void onConversionDataFail(const std::string& i_Error) override;
    void onAppOpenAttribution(const std::string& i_AttributionData) override;
    void onAppOpenAttributionFailure(const std::string& i_Error) override;

protected:
    void OnAwakeEvent() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    virtual void InitAnalyticServices();
    virtual void InitAppsFlyer();
    void OnAppLaunch();

    // Rebuilt for every AppMetrica event.
    AppMetricaPairs m_AppMetricaParams;
    kv m_DummyKV;

private:
    // The five parameters every level event carries.
    std::vector<kv> LevelParams() const;
    // Asks the rate-us popup, when the scene has one, to show for CurrentLevel.
    void TryShowRateUs(ePopupMode mode) const;
    void SubscribeAdListeners();
    void SendGameAnalyticsDesign(const std::string& eventId, float value);
    void LogAdShowAppsFlyer(const std::map<std::string, std::string>& values);
    void LogAdsWatched(const std::string& i_AdType, const std::string& i_Placement, const std::string& i_Result);

    bool m_isGameAnalyticsInitialized = false;
    bool m_isFirebaseInitialized = false;
    bool m_isFacebookAnalyticsInitialized = false;
    bool m_isAppsFlyerInitialized = false;
    hex::ScopedSubscription m_firebaseInitialized;
    hex::ScopedSubscription m_remoteConfigUpdated;
    // Removes what this manager added to the ads manager's global records (they outlive it).
    std::vector<std::function<void()>> m_adListenerRemovals;
};

}  // namespace QuorvGamesSDKSlim::Analytics

class AnalyticsManager final : public QuorvGamesSDKSlim::Analytics::AnalyticsManagerBase {};
