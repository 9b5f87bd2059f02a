/*
 * Turns level, ad, launch and rating moments into events for GameAnalytics, AppMetrica and
 * AppsFlyer, and starts the Facebook and Firebase libraries. OnAwakeEvent starts the services,
 * Start adds the ad listeners and schedules AppsFlyer and the launch event, and OnDestroy takes
 * the listeners and callbacks out again. LogEvent is the gated path to GameAnalytics; AppMetrica
 * and AppsFlyer have their own senders, which the event methods call beside it. Settings, levels
 * and counters are read from the other managers when an event is built.
 */
#include "services/analytics_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ads/ad_events.h"
#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "engine/sdk/analytics_sdk.h"
#include "framework/game_manager.h"
#include "framework/game_settings.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "services/rate_us_popup.h"
#include "services/remote_settings_manager.h"
#include "ui/interaction_manager.h"

namespace QuorvGamesSDKSlim::Analytics {
namespace {

// There is no development editor around this runtime: the editor-only branches are closed.
constexpr bool k_IsEditor = false;

constexpr const char* k_InitAppsFlyer = "InitAppsFlyer";
// Used as the Invoke name, as the category LogEvent tests for and as the first part of the
// GameAnalytics event id, so changing the text also renames the reported event.
constexpr const char* k_LogAppLaunchEvent = "LogAppLaunchEvent";
constexpr float k_AppLaunchDelay = 2.0f;        // [s] game time from the first frame to the launch event
constexpr int k_GameAnalyticsErrorBudget = 100;  // error reports GameAnalytics accepts per run
constexpr int k_GAExceptionBudgetRaise = 5;      // raised by every reported exception
// Fills an action or label that has nothing to say. LogGameAnalyticsEvent drops empty parts, so
// this keeps the id at three parts, as in "OpenUrlAppPage:None:None".
constexpr const char* k_None = "None";

// These accessors look the object up at each call, so no setting is cached here. GameSettings must
// exist before the first analytics call, since the instance is dereferenced directly.
const GameSettingsAnalytics& Settings() { return GameSettings::Instance()->Analytics; }
const GameSettingsGeneral& General() { return GameSettings::Instance()->General; }
StorageManager& Storage() { return StorageManager::Instance(); }
RemoteSettings::FirebaseRemoteConfigBase& Remote() { return RemoteSettingsManager::Instance().FirebaseRemoteConfig(); }

// AnalyticsServices is a set of flags, so several services can be selected together.
bool Selected(eAnalyticsServices flag) { return HasFlag(Settings().AnalyticsServices, flag); }

// The trace line holds the service and the event name but no parameters or values. The senders
// write it just before the library call, after their own gates, so an event dropped by a gate
// leaves no line.
void TraceEvent(const char* service, const std::string& name) {
    if (hex::Trace::IsOn()) hex::Trace::Line("analytics.event").Field("service", service).Field("name", name);
}

// The conversion data AppsFlyer hands over: a JSON object of text values; anything else reads
// as empty. Nothing in the game reacts to attribution, so the map goes no further.
std::map<std::string, std::string> ParseConversionData(const std::string& data) {
    std::map<std::string, std::string> values;
    // With exceptions off, malformed text gives a discarded value instead of throwing. That value
    // is not an object, so the check below returns the empty map.
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return values;
    // Text is taken without its quotes, anything else in its JSON form: {"a":"x","b":5,"c":null}
    // gives a = x, b = 5, c = null as texts.
    for (const auto& [key, value] : json.items()) values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

}  // namespace

// Parameters ---------------------------------------------------------------------------------

kv AnalyticsManagerBase::MakeKv(const std::string& key, const std::string& value) {
    kv result;
    result.key = key;
    result.SetValueString(value);
    return result;
}
// This overload has to exist: without it a string literal would pick the bool overload, because
// pointer to bool is a built-in conversion and ranks above the one to std::string. A null pointer
// becomes an empty text.
kv AnalyticsManagerBase::MakeKv(const std::string& key, const char* value) {
    return MakeKv(key, std::string(value ? value : ""));
}
// Widened so that kv needs one whole-number type; int and 64-bit values end up with the same
// IsLong flag.
kv AnalyticsManagerBase::MakeKv(const std::string& key, int value) { return MakeKv(key, static_cast<std::int64_t>(value)); }
kv AnalyticsManagerBase::MakeKv(const std::string& key, std::int64_t value) {
    kv result;
    result.key = key;
    result.SetValueLong(value);
    return result;
}
// Widening keeps the float's exact value, so 0.1f is stored as about 0.10000000149, not as the
// double 0.1.
kv AnalyticsManagerBase::MakeKv(const std::string& key, float value) { return MakeKv(key, static_cast<double>(value)); }
kv AnalyticsManagerBase::MakeKv(const std::string& key, double value) {
    kv result;
    result.key = key;
    result.SetValueDouble(value);
    return result;
}
kv AnalyticsManagerBase::MakeKv(const std::string& key, bool value) {
    // kv has no boolean type, so the value travels as text with a capital first letter.
    return MakeKv(key, std::string(value ? "True" : "False"));
}

// Levels -------------------------------------------------------------------------------------

int AnalyticsManagerBase::CurrentLevel() const {
    // Reports count levels from 1. With zero-based storage a stored 0 is reported as 1; with
    // one-based storage the number passes unchanged. Storage itself is not modified.
    return Storage().CurrentLevel() + (Settings().IsCurrentLevelZeroBased ? 1 : 0);
}

int AnalyticsManagerBase::HighScoreLevel() const {
    // Shifted by the same rule as CurrentLevel, so the two numbers in one event can be compared.
    return Storage().HighScoreLevel() + (Settings().IsCurrentLevelZeroBased ? 1 : 0);
}

std::string AnalyticsManagerBase::LevelIdText() const { return LevelIdText(CurrentLevel()); }

std::string AnalyticsManagerBase::LevelIdText(int level) {
    // The longest 32-bit int, -2147483648, takes 11 characters and the terminator, so 16 is
    // enough.
    char text[16];
    // Pads to at least two digits, so ids of levels below 100 sort as text in level order: 7 gives
    // "07", 12 gives "12", 123 stays "123".
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}

std::string AnalyticsManagerBase::LaunchDetailsText() const {
    const StorageManager& storage = Storage();
    const std::vector<std::string>& ids = General().FacebookAppIds;
    // At most two ids go into the text. A missing one becomes an empty string, so the words around
    // it keep their places.
    const std::string first = ids.size() > 0 ? ids[0] : std::string();
    const std::string second = ids.size() > 1 ? ids[1] : std::string();
    return "GameLaunch: " + std::to_string(storage.GameLaunchCount()) + " HighScoreLevel: " +
           std::to_string(HighScoreLevel()) + " TotalAttempts: " + std::to_string(storage.TotalAttempts()) +
           " TotalVideosWatched: " + std::to_string(storage.TotalVideosWatched()) + " FbIds: " + first + " " + second +
           " Name: " + std::string(hex::Application::productName()) + " Config: " + Remote().ConfigVersion.Value();
}

// Selection ----------------------------------------------------------------------------------

bool AnalyticsManagerBase::IsGoogleAnalyticsEnabled() const { return Selected(eAnalyticsServices::GoogleAnalytics); }
bool AnalyticsManagerBase::IsFirebaseAnalyticsEnabled() const { return Selected(eAnalyticsServices::Firebase); }
bool AnalyticsManagerBase::IsGameAnalyticsEnabled() const { return Selected(eAnalyticsServices::GameAnalytics); }
bool AnalyticsManagerBase::IsFacebookAnalyticsEnabled() const { return Selected(eAnalyticsServices::Facebook); }
// AppsFlyer, Adjust and AppMetrica are switched on by having a key or id in the general settings;
// the AnalyticsServices flags have no say in these three.
bool AnalyticsManagerBase::IsAppsFlyerEnabled() const { return !General().AppsFlyerKey.empty(); }
bool AnalyticsManagerBase::IsAdjustEnabled() const { return !General().AdjustId.empty(); }
bool AnalyticsManagerBase::IsAppMetricaEnabled() const { return !General().AppMetricaId.empty(); }

// Start-up -----------------------------------------------------------------------------------

void AnalyticsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    IAnalyticsLevelHooks::Register(*this, *this);
    InitAnalyticServices();
}

// Each service starts on two conditions: chosen in the settings, and not started yet. For Facebook
// and AppMetrica the library itself is asked, which also covers a start made by an earlier
// manager; GameAnalytics and Firebase use flags held by this object.
void AnalyticsManagerBase::InitAnalyticServices() {
    if (IsFacebookAnalyticsEnabled() && !hex::FacebookSdk::IsInitialized()) {
        hex::Ref<AnalyticsManagerBase> self(this);
        hex::FacebookSdk::Init([self] {
            // The manager may be gone by the time the library reports.
            if (!self) return;
            // Set when the library reports, not when Init is called, so OnApplicationPause does
            // not call ActivateApp on a library that is still starting.
            self->m_isFacebookAnalyticsInitialized = true;
            hex::FacebookSdk::ActivateApp();
            self->OnFacebookAnalyticsInitialized();
        });
    }
    if (IsGameAnalyticsEnabled() && !m_isGameAnalyticsInitialized) {
        // Has to be set before OnGameAnalyticsInitialized runs, or events logged from that hook
        // would be stopped by the gate in LogEvent.
        m_isGameAnalyticsInitialized = true;
        // GameAnalytics takes the lists of allowed dimension values before Initialize. The
        // "ConfigVersion_" values that OnFirebaseRemotConfigUpdated sets as dimension 01 need to
        // be in the first list.
        hex::GameAnalyticsSdk::ConfigureAvailableCustomDimensions01(Settings().CustomDimensions01);
        hex::GameAnalyticsSdk::ConfigureAvailableCustomDimensions02(Settings().CustomDimensions02);
        hex::GameAnalyticsSdk::ConfigureAvailableCustomDimensions03(Settings().CustomDimensions03);
        hex::GameAnalyticsSdk::Initialize();
        hex::GameAnalyticsSdk::SetMaxErrorReports(k_GameAnalyticsErrorBudget);
        OnGameAnalyticsInitialized();
    }
    if (IsFirebaseAnalyticsEnabled() && !m_isFirebaseInitialized) {
        // Both subscriptions come before InitFirebase, so a notification raised during that call
        // is still heard. On this path the launch event's 2 s count from the notification, not
        // from the first frame.
        m_firebaseInitialized = OnFirebaseInitializedEvent.AddScoped(
            [this] { Invoke(k_LogAppLaunchEvent, k_AppLaunchDelay, [this] { LogAppLaunchEvent(); }); });
        m_remoteConfigUpdated = RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddScoped(
            [this](bool updated) { OnFirebaseRemotConfigUpdated(updated); });
        InitFirebase();
    }
    if (IsAppMetricaEnabled() && !hex::AppMetricaSdk::IsActivated()) hex::AppMetricaSdk::Activate(General().AppMetricaId);
}

void AnalyticsManagerBase::Start() {
    SubscribeAdListeners();
    OnAppLaunch();
}

void AnalyticsManagerBase::OnDestroy() {
    // AppsFlyer keeps the callback object for the runtime; this one goes with its scene.
    hex::AppsFlyerSdk::ForgetCallbacks(this);
    // Both handlers capture this manager, so their subscriptions have to end with it.
    m_firebaseInitialized.Reset();
    m_remoteConfigUpdated.Reset();
    for (auto& remove : m_adListenerRemovals) remove();
    m_adListenerRemovals.clear();
}

void AnalyticsManagerBase::SubscribeAdListeners() {
    using namespace QuorvGamesSDKSlim::Ads;
    // The global records outlive this manager: each listener is taken out again on destroy.
    auto add = [this](auto& list, auto callback) {
        // The token identifies this one listener, so removal leaves the listeners of others in the
        // same list alone.
        const auto token = list.Add(std::move(callback));
        // The list is captured by reference, which holds because the records are global; the token
        // is captured by value because it is a local.
        m_adListenerRemovals.push_back([&list, token] { list.Remove(token); });
    };
    // Read once, at Start: switching the setting later neither adds nor removes the banner
    // listeners. Interstitial and reward video listeners do not depend on it.
    if (Settings().SendAdsBannersEvents) {
        BannerEvents& banner = AdsManagerBase::BannerEventsGlobal();
        add(banner.ShownEvent, [this](const std::string& placement) { LogBannerShownSuccess(placement); });
        add(banner.FailedEvent, [this](const std::string& placement, const IAdNetworkError& error) {
            LogBannerShownFailed(placement, error);
        });
    }
    InterstitialEvents& interstitial = AdsManagerBase::InterstitialEventsGlobal();
    add(interstitial.ShownEvent, [this](const std::string& placement) { LogInterstitialShownSuccess(placement); });
    add(interstitial.ShownFailEvent, [this](const std::string& placement, const IAdNetworkError& error) {
        LogInterstitialShownFailed(placement, error);
    });
    RewardVideoEvents& rewardVideo = AdsManagerBase::RewardVideoEventsGlobal();
    add(rewardVideo.SuccessEvent, [this](const std::string& placement) { LogRewardVideoShownSuccess(placement); });
    add(rewardVideo.FailEvent, [this](const std::string& placement, const IAdNetworkError& error) {
        LogRewardVideoShownFailed(placement, error);
    });
}

void AnalyticsManagerBase::OnAppLaunch() {
    // AppsFlyer is due at once and the launch event 2 s later, so the library has been started by
    // the time LogAppLaunchEvent wants to send through it. LogAppsFlyerEvent drops what comes
    // earlier.
    Invoke(k_InitAppsFlyer, 0.0f, [this] { InitAppsFlyer(); });
    // With Firebase selected the launch event waits for its notification instead.
    if (!IsFirebaseAnalyticsEnabled()) Invoke(k_LogAppLaunchEvent, k_AppLaunchDelay, [this] { LogAppLaunchEvent(); });
}

void AnalyticsManagerBase::InitAppsFlyer() {
    // A key is the publisher's setting; without one there is nothing to start.
    if (m_isAppsFlyerInitialized || !IsAppsFlyerEnabled()) return;
    hex::AppsFlyerSdk::SetIsDebug(false);
    // AppsFlyer knows an app by its store id, so the platform decides which of the two settings is
    // passed.
    const std::string& appId = MAXSettings::IsAndroid() ? General().GooglePlayId : General().AppStoreId;
    // The library gets this object as its receiver for the conversion and attribution callbacks,
    // which is why OnDestroy has to make it forget the pointer.
    hex::AppsFlyerSdk::InitSDK(General().AppsFlyerKey, appId, this);
    hex::AppsFlyerSdk::StartSDK();
    // Opens the gate in LogAppsFlyerEvent and keeps a second call from starting the library again.
    m_isAppsFlyerInitialized = true;
}

void AnalyticsManagerBase::OnApplicationPause(bool paused) {
    LogEvent("OnApplicationPause", paused ? "True" : "False", k_None);
    // Facebook counts an activation at each return to the foreground, so the call made after Init
    // is repeated on every resume.
    if (!paused && m_isFacebookAnalyticsInitialized) hex::FacebookSdk::ActivateApp();
}

// Generic logging ----------------------------------------------------------------------------

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<kv>& i_FirebaseEventTypes) {
    // Gates GameAnalytics alone. A caller that also reports to AppMetrica or AppsFlyer does so in
    // separate calls, so those still go out when this returns early.
    if (k_IsEditor || !IsGameAnalyticsEnabled() || !m_isGameAnalyticsInitialized) return;
    if (i_EventCategory == k_LogAppLaunchEvent) {
        // The launch event's id must stay within the library's event-id rules, so it carries
        // the count in its id and the attempts as its value, not the details text.
        const StorageManager& storage = Storage();
        // The action, label and value passed in are replaced here. On the fifth launch with 12
        // attempts the id is "LogAppLaunchEvent:GameLaunchCount:5" and the value 12.
        LogGameAnalyticsEvent(k_LogAppLaunchEvent, "GameLaunchCount", std::to_string(storage.GameLaunchCount()),
                              static_cast<float>(storage.TotalAttempts()), i_FirebaseEventTypes);
        return;
    }
    // The value narrows to float, which holds whole numbers exactly up to 16,777,216 and rounds
    // some of the larger ones.
    LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel, static_cast<float>(i_Value),
                          i_FirebaseEventTypes);
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                                 const std::string& i_EventLabel, float i_Value,
                                                 const std::vector<kv>& i_FirebaseEventTypes) {
    (void)i_FirebaseEventTypes;  // GameAnalytics takes no parameters
    // Checked here as well as in LogEvent, so a direct call to this method is gated too.
    if (!IsGameAnalyticsEnabled() || !m_isGameAnalyticsInitialized) return;
    std::string eventId = i_EventCategory;
    // The id is category:action:label. The label counts only when there is an action: "A", "" and
    // "L" give just "A", while "A", "B" and "" give "A:B".
    if (!i_EventAction.empty()) {
        eventId += ":" + i_EventAction;
        if (!i_EventLabel.empty()) eventId += ":" + i_EventLabel;
    }
    SendGameAnalyticsDesign(eventId, i_Value);
}

// Traces and sends without any check of its own; each caller decides first whether the library may
// be reached.
void AnalyticsManagerBase::SendGameAnalyticsDesign(const std::string& eventId, float value) {
    TraceEvent("GameAnalytics", eventId);
    hex::GameAnalyticsSdk::NewDesignEvent(eventId, value);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_EventName, const AppMetricaPairs& i_KeyPairs) {
    // The list is a member reused by every event, so it must be emptied first or pairs of the
    // previous event would be sent again.
    m_AppMetricaParams.clear();
    // Every AppMetrica event carries the level as its first entry. A caller's pair named "level"
    // overwrites this value in place through the search below.
    m_AppMetricaParams.emplace_back("level", static_cast<std::int64_t>(CurrentLevel()));
    for (const auto& [name, value] : i_KeyPairs) {
        // One entry per name, as in a dictionary: a later one replaces the earlier value.
        auto found = std::find_if(m_AppMetricaParams.begin(), m_AppMetricaParams.end(),
                                  [&name](const auto& entry) { return entry.first == name; });
        if (found != m_AppMetricaParams.end()) {
            found->second = value;
        } else {
            m_AppMetricaParams.emplace_back(name, value);
        }
    }
    TraceEvent("AppMetrica", i_EventName);
    hex::AppMetricaSdk::ReportEvent(i_EventName, m_AppMetricaParams);
    // Asks the library to send its stored events now instead of waiting until its buffer fills.
    hex::AppMetricaSdk::SendEventsBuffer();
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName,
                                             const std::map<std::string, std::string>& i_EventValue) {
    // Events that come before InitAppsFlyer has run are dropped, not queued. Without a key the
    // flag stays false, so nothing is ever sent.
    if (!m_isAppsFlyerInitialized) return;
    TraceEvent("AppsFlyer", i_EventName);
    hex::AppsFlyerSdk::SendEvent(i_EventName, i_EventValue);
}

void AnalyticsManagerBase::LogAppLaunchEvent() {
    // Stops the AppsFlyer launch event as well: SendGameLaunchEventAppsFlyer has an effect only
    // while this setting is on.
    if (!Settings().SendGameLaunchEvent) return;
    const StorageManager& storage = Storage();
    const std::vector<std::string>& ids = General().FacebookAppIds;
    // Joins the first two ids with a space and ignores the rest: none gives an empty text, "1"
    // gives "1", and "1", "2", "3" give "1 2".
    std::string facebookIds = ids.empty() ? std::string() : ids[0];
    if (ids.size() > 1) facebookIds += " " + ids[1];
    LogEvent(k_LogAppLaunchEvent, LaunchDetailsText(), k_None, 0,
             {MakeKv("GameLaunchCount", storage.GameLaunchCount()), MakeKv("HighScoreLevel", storage.HighScoreLevel()),
              MakeKv("TotalAttempts", storage.TotalAttempts()),
              MakeKv("TotalVideosWatched", storage.TotalVideosWatched()), MakeKv("FacebookAppIds", facebookIds)});
    if (Settings().SendGameLaunchEventAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AppLaunch, {{"GameLaunchCount", std::to_string(storage.GameLaunchCount())}});
    }
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) {
    LogEvent("RateUs", i_RateUsResult, k_None);
    // Here rate_result is the number of stars; the overload without stars sends the result text
    // under the same name. GameAnalytics gets the text in both cases.
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", static_cast<std::int64_t>(i_NumberOfStars)}});
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult) {
    LogEvent("RateUs", i_RateUsResult, k_None);
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", i_RateUsResult}});
}

void AnalyticsManagerBase::LogOpenUrlEvent() { LogEvent("OpenUrlAppPage", k_None, k_None); }

void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Params) {
    // The level goes into the id as its label, so level 7 is reported as
    // "LogLevelProgress:LevelId:07".
    LogEvent("LogLevelProgress", "LevelId", LevelIdText(), 0, i_Params);
}

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) {
    LogEvent("LogOpenFromNotification", i_Name, k_None);
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                          const std::string& i_StackTrace) {
    if (!IsGameAnalyticsEnabled()) return;
    // The limit goes up before the report is sent, so exceptions do not eat into the room for
    // other errors: the first lifts the limit from 100 to 105 and uses one report.
    hex::GameAnalyticsSdk::SetMaxErrorReports(hex::GameAnalyticsSdk::MaxErrorReports() + k_GAExceptionBudgetRaise);
    std::string message = i_FuctionName + " Error: " + i_ExMessage;
    // The trace starts on its own line and is left out when empty, so the message does not end in
    // a bare line break.
    if (!i_StackTrace.empty()) message += "\n" + i_StackTrace;
    TraceEvent("GameAnalytics", "error");
    hex::GameAnalyticsSdk::NewErrorEvent(hex::GAErrorSeverity::Error, message);
}

// Level hooks --------------------------------------------------------------------------------

std::vector<kv> AnalyticsManagerBase::LevelParams() const {
    const StorageManager& storage = Storage();
    // CurrentLevelAttempts must stay the last entry, because LevelFailed inserts its own
    // parameters just before the end of this list. Both levels are the shifted numbers from
    // CurrentLevel and HighScoreLevel.
    return {MakeKv("CurrentScore", storage.CurrentScore()), MakeKv("HighScore", storage.HighScore()),
            MakeKv("CurrentLevel", CurrentLevel()), MakeKv("HighScoreLevel", HighScoreLevel()),
            MakeKv("CurrentLevelAttempts", storage.CurrentLevelAttempts())};
}

void AnalyticsManagerBase::TryShowRateUs(ePopupMode mode) const {
    // The registry and its interaction manager may be absent (tests of the services alone).
    InteractionManager* interaction = ::Managers::Instance().InteractionManager.Get();
    if (!interaction || !interaction->RateUsPopup) return;
    // The popup gets the level as reported, counted from 1, together with the moment of asking;
    // whether it shows is left to the popup.
    interaction->RateUsPopup->TryShowRateUsOnSpecificLevel(CurrentLevel(), mode);
}

// Loading a level logs no event; it is only an occasion to ask for a rating.
void AnalyticsManagerBase::LevelLoaded() { TryShowRateUs(ePopupMode::LevelLoad); }

void AnalyticsManagerBase::LevelStarted() {
    // Taken once, so the design event and the progression event of this start carry the same id.
    const std::string id = LevelIdText();
    LogEvent("LevelStarted", "LevelId", id, 0, LevelParams());
    // Progression events go straight to the library and bypass LogEvent, so its gate has to be
    // repeated here.
    if (IsGameAnalyticsEnabled() && m_isGameAnalyticsInitialized) {
        TraceEvent("GameAnalytics", "progression:Start:" + id);
        hex::GameAnalyticsSdk::NewProgressionEvent(hex::GAProgressionStatus::Start, id);
    }
    // Without pairs of its own, the event carries just the level that LogAppMetricaEvent adds.
    LogAppMetricaEvent(k_AM_LevelStart);
}

void AnalyticsManagerBase::LevelCompleted() {
    const std::string id = LevelIdText();
    LogEvent("LevelCompleted", "LevelId", id, 0, LevelParams());
    if (IsGameAnalyticsEnabled() && m_isGameAnalyticsInitialized) {
        TraceEvent("GameAnalytics", "progression:Complete:" + id);
        hex::GameAnalyticsSdk::NewProgressionEvent(hex::GAProgressionStatus::Complete, id);
    }
    // A win and a loss share one AppMetrica event name; the result value, "win" here and "lose" in
    // LevelFailed, tells them apart.
    LogAppMetricaEvent(k_AM_LevelFinish, {{"result", std::string("win")}});
    // Asked last, after the completion has been reported to both services.
    TryShowRateUs(ePopupMode::LevelComplete);
}

void AnalyticsManagerBase::LevelFailed() {
    const std::string id = LevelIdText();
    const StorageManager& storage = Storage();
    // The list has five entries, so end() - 1 in the insertion below points at
    // CurrentLevelAttempts. Afterwards there are seven, with that one still last.
    std::vector<kv> params = LevelParams();
    // The failure adds the session and total attempts, before the level's own attempts.
    params.insert(params.end() - 1, {MakeKv("GameOverSessionAttempts", storage.GameOverSessionAttempts()),
                                     MakeKv("TotalAttempts", storage.TotalAttempts())});
    LogEvent("LevelFailed", "LevelId", id, 0, params);
    if (IsGameAnalyticsEnabled() && m_isGameAnalyticsInitialized) {
        TraceEvent("GameAnalytics", "progression:Fail:" + id);
        hex::GameAnalyticsSdk::NewProgressionEvent(hex::GAProgressionStatus::Fail, id);
    }
    // A failed level, unlike a completed one, is not followed by a rating request.
    LogAppMetricaEvent(k_AM_LevelFinish, {{"result", std::string("lose")}});
}

void AnalyticsManagerBase::LevelContinued() {
    const StorageManager& storage = Storage();
    // Without a game manager the count is reported as 0, so the hook also works where only the
    // services exist.
    const int continues = ::GameManager::IsInstanceNull() ? 0 : ::GameManager::Instance().CurrContinueAmount;
    LogEvent("LevelContinued", "LevelId", LevelIdText(), 0,
             {MakeKv("CurrentScore", storage.CurrentScore()), MakeKv("HighScore", storage.HighScore()),
              MakeKv("CurrentLevel", CurrentLevel()), MakeKv("HighScoreLevel", HighScoreLevel()),
              MakeKv("MaxContinueAmount", Remote().MaxContinueAmount.Value()),
              MakeKv("CurrContinueAmount", continues)});
}

// Ad outcomes --------------------------------------------------------------------------------

void AnalyticsManagerBase::LogAdShowAppsFlyer(const std::map<std::string, std::string>& values) {
    // The ad event shared by all kinds of ad; the values say which kind or outcome it was.
    // Successful shows send it in addition to an event of their own kind.
    LogAppsFlyerEvent(k_AdShow, values);
}

// AppMetrica's record of a full-screen ad: its kind, placement and whether it was watched.
void AnalyticsManagerBase::LogAdsWatched(const std::string& i_AdType, const std::string& i_Placement,
                                         const std::string& i_Result) {
    LogAppMetricaEvent(k_AM_AdsWatched, {{"ad_type", i_AdType}, {"placement", i_Placement}, {"result", i_Result}});
}

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_Placement) {
    LogEvent(k_AdShow, "banner", "true", 0,
             {MakeKv(k_Type, "banner"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "true")});
    // A shown banner sends two AppsFlyer events, one for banners and the shared one. Banners get
    // no AppMetrica record, unlike the two full-screen kinds.
    if (Settings().SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdBanner, {{"Network", k_AdNetwork}, {k_Placement, i_Placement}});
        LogAdShowAppsFlyer(
            {{"Network", k_AdNetwork}, {k_Type, "banner"}, {k_Placement, i_Placement}, {k_Success, "true"}});
    }
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_Placement, const Ads::IAdNetworkError& i_Error) {
    LogEvent(k_AdShow, "banner", "false", 0,
             {MakeKv(k_Type, "banner"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "false"),
              MakeKv("ErrCode", i_Error.getErrorCode()), MakeKv("ErrDesc", i_Error.getDescription())});
    // A failure sends just the shared event, so the event per kind counts successful shows alone.
    if (Settings().SendAdsEventsAppsFlyer) {
        // AppsFlyer values are a map of texts, so the error code is converted here, while MakeKv
        // above keeps it as a number.
        LogAdShowAppsFlyer({{"Network", k_AdNetwork},
                            {k_Type, "banner"},
                            {k_Placement, i_Placement},
                            {k_Success, "false"},
                            {"ErrCode", std::to_string(i_Error.getErrorCode())},
                            {"ErrDesc", i_Error.getDescription()}});
    }
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_Placement) {
    LogEvent(k_AdShow, "interstitial", "true", 0,
             {MakeKv(k_Type, "interstitial"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "true")});
    // Sent straight to the library, whatever the editor and the selection: only a library that
    // was never started drops it.
    if (hex::GameAnalyticsSdk::IsInitialized()) SendGameAnalyticsDesign("ad_show:interstitial:" + i_Placement, 0.0f);
    if (Settings().SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdInterstitial, {{"Network", k_AdNetwork}, {k_Placement, i_Placement}});
        LogAdShowAppsFlyer({{"Network", k_AdNetwork}, {k_Placement, i_Placement}, {k_Success, "true"}});
    }
    // Outside the condition above: the AppMetrica record does not depend on
    // SendAdsEventsAppsFlyer.
    LogAdsWatched("interstitial", i_Placement, "watched");
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_Placement,
                                                      const Ads::IAdNetworkError& i_Error) {
    LogEvent(k_AdShow, "interstitial", "false", 0,
             {MakeKv(k_Type, "interstitial"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "false")});
    if (Settings().SendAdsEventsAppsFlyer) {
        LogAdShowAppsFlyer({{"Network", k_AdNetwork},
                            {k_Placement, i_Placement},
                            {k_Success, "false"},
                            {"ErrCode", std::to_string(i_Error.getErrorCode())},
                            {"ErrDesc", i_Error.getDescription()}});
    }
    LogAdsWatched("interstitial", i_Placement, "failed");
}

void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_Placement) {
    // The outcome is part of the GameAnalytics id, where letter case counts. Reward videos use
    // "True" and "False" there, interstitials and banners lower case, so a change of case would
    // start a separate event.
    LogEvent(k_AdShow, "rewardVideo", "True", 0,
             {MakeKv(k_Type, "reward"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "True")});
    // The event above has no placement in its id, and GameAnalytics receives no parameters, so
    // this second event brings the placement: "shop" gives "ad_show:rewardVideo:shop".
    if (hex::GameAnalyticsSdk::IsInitialized()) SendGameAnalyticsDesign("ad_show:rewardVideo:" + i_Placement, 0.0f);
    if (Settings().SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdRewardVideo, {{"Network", k_AdNetwork}, {k_Placement, i_Placement}});
        LogAdShowAppsFlyer(
            {{"Network", k_AdNetwork}, {k_Type, "reward"}, {k_Placement, i_Placement}, {k_Success, "true"}});
    }
    // The kind has three spellings: "rewardVideo" in the GameAnalytics ids, "reward" in the
    // parameters and AppsFlyer values, "rewarded" for AppMetrica. Reports rely on each, so they
    // are not interchangeable.
    LogAdsWatched("rewarded", i_Placement, "watched");
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_Placement,
                                                     const Ads::IAdNetworkError& i_Error) {
    LogEvent(k_AdShow, "rewardVideo", "False", 0,
             {MakeKv(k_Type, "reward"), MakeKv(k_Placement, i_Placement), MakeKv(k_Success, "False"),
              MakeKv("ErrCode", i_Error.getErrorCode()), MakeKv("ErrDesc", i_Error.getDescription())});
    if (Settings().SendAdsEventsAppsFlyer) {
        LogAdShowAppsFlyer({{"Network", k_AdNetwork},
                            {k_Type, "reward"},
                            {k_Placement, i_Placement},
                            {k_Success, "false"},
                            {"ErrCode", std::to_string(i_Error.getErrorCode())},
                            {"ErrDesc", i_Error.getDescription()}});
    }
    LogAdsWatched("rewarded", i_Placement, "failed");
}

// Service hooks ------------------------------------------------------------------------------

void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool i_UpdateResult) {
    (void)i_UpdateResult;
    // The result of the update plays no part: after a failed one the dimension is still set, from
    // whatever ConfigVersion holds then.
    if (!IsGameAnalyticsEnabled() || !m_isGameAnalyticsInitialized) return;
    const std::string dimension = "ConfigVersion_" + Remote().ConfigVersion.Value();
    // Set before the event is sent, so that the event already carries the dimension. Version "12"
    // gives "ConfigVersion_12" both as the dimension and as the event id.
    hex::GameAnalyticsSdk::SetCustomDimension01(dimension);
    SendGameAnalyticsDesign(dimension, 0.0f);
}

void AnalyticsManagerBase::onConversionDataSuccess(const std::string& i_ConversionData) {
    // Called by the AppsFlyer library through the receiver given to InitSDK. The raw text is
    // logged before parsing, so malformed data still shows up in the log.
    hex::Log::Info("AppsFlyer: didReceiveConversionData: ", i_ConversionData);
    (void)ParseConversionData(i_ConversionData);
}

void AnalyticsManagerBase::onConversionDataFail(const std::string& i_Error) {
    // A failure is logged and changes no state; the AppsFlyer gate stays open and events go on
    // being sent.
    hex::Log::Info("AppsFlyer: didReceiveConversionDataWithError: ", i_Error);
}

void AnalyticsManagerBase::onAppOpenAttribution(const std::string& i_AttributionData) {
    // Concerns an opening of the app through an AppsFlyer link, as opposed to the install data
    // handled in onConversionDataSuccess.
    hex::Log::Info("AppsFlyer: onAppOpenAttribution: ", i_AttributionData);
    (void)ParseConversionData(i_AttributionData);
}

void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string& i_Error) {
    // As with failed conversion data, there is no retry here and no flag is touched.
    hex::Log::Info("AppsFlyer: onAppOpenAttributionFailure: ", i_Error);
}

}  // namespace QuorvGamesSDKSlim::Analytics
