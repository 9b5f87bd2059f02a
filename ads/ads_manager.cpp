/*
 * Decides when a banner, interstitial or rewarded video may be asked for and hands permitted
 * requests to the bound mediation adapter. Start-up is a chain: a config update or the timeout
 * leads to InitMediation, the adapter's answer sets IsInit, and a delayed step then shows the
 * banner and loads an interstitial. A request passes the init and remote switches, has its
 * callbacks stored in a member record together with the global one, and goes to the adapter. The
 * manager listens to the global records itself to keep watched totals, cool-downs and trace lines.
 * Level ends feed LevelLoaded, which may try an interstitial.
 */
#include "ads/ads_manager.h"

#include <utility>

#include "ads/adapters/max_mediation.h"
#include "ads/ads_interstitial_preview.h"
#include "ads/main_thread_dispatcher_component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "services/remote_settings_manager.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

// There is no development editor around this runtime: every editor-only branch is closed and
// the editor switch is cleared at start.
constexpr bool k_IsEditor = false;

// These names are the keys of delayed calls: the timeout is scheduled and cancelled by the same
// constant, and a different string in either place would leave it running after the config has
// come.
constexpr const char* k_RemoteConfigTimeout = "RemoteConfigTimeout";
constexpr const char* k_DelayedStart = "DelayedStart";
constexpr const char* k_DebugPlacement = "Debug";

constexpr const char* k_Banner = "banner";
constexpr const char* k_Interstitial = "interstitial";
constexpr const char* k_Rewarded = "rewarded";

RemoteSettings::FirebaseRemoteConfigBase& Remote() { return RemoteSettingsManager::Instance().FirebaseRemoteConfig(); }
StorageManager& Storage() { return StorageManager::Instance(); }

// The global records of the running runtime: listeners of one runtime must not hear the ads
// of the next, so they go back to empty records at every runtime boundary.
struct GlobalRecords {
    BannerEvents banner;
    InterstitialEvents interstitial;
    RewardVideoEvents rewardVideo;
};

// The record object is built on first use together with its one reset hook. The reset assigns new
// contents into the same object, so references to its lists, such as those held by the removal
// actions of SubscribeGlobalListeners, still point at a live object afterwards.
GlobalRecords& Globals() {
    static GlobalRecords records;
    static const hex::RuntimeBoundary::ResetId reset = hex::RuntimeBoundary::OnReset([] { records = GlobalRecords{}; });
    (void)reset;
    return records;
}

void TraceRefused(const char* kind, const std::string& placement, const char* reason) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ad.refused").Field("kind", kind).Field("placement", placement).Field("reason", reason);
    }
}

void TraceRequested(const char* kind, const std::string& placement, bool dummy) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ad.requested").Field("kind", kind).Field("placement", placement).Field("dummy", dummy);
    }
}

// Trace listeners for the global records: every outcome, whoever asked for the ad.
auto PlacementLine(const char* event, const char* kind) {
    // The returned listener keeps the two pointers, not copies of the text, so event and kind must
    // outlive it; string literals and the constants above do.
    return [event, kind](const std::string& placement) {
        if (hex::Trace::IsOn()) hex::Trace::Line(event).Field("kind", kind).Field("placement", placement);
    };
}

auto FailedLine(const char* kind) {
    return [kind](const std::string& placement, const IAdNetworkError& error) {
        if (hex::Trace::IsOn()) {
            hex::Trace::Line("ad.failed")
                .Field("kind", kind)
                .Field("placement", placement)
                .Field("code", error.getCode())
                .Field("description", error.getDescription());
        }
    };
}

void TraceClosed(const char* kind, const std::string& placement, bool rewarded) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ad.closed").Field("kind", kind).Field("placement", placement).Field("rewarded", rewarded);
    }
}

}  // namespace

BannerEvents& AdsManagerBase::BannerEventsGlobal() { return Globals().banner; }
InterstitialEvents& AdsManagerBase::InterstitialEventsGlobal() { return Globals().interstitial; }
RewardVideoEvents& AdsManagerBase::RewardVideoEventsGlobal() { return Globals().rewardVideo; }

// Start-up -----------------------------------------------------------------------------------

void AdsManagerBase::OnAwakeEvent() {
    // The base class goes first, before this object is registered for level hooks and hands itself
    // to listeners.
    Singleton::OnAwakeEvent();
    IAdsLevelHooks::Register(*this, *this);
    if (!k_IsEditor) AdsAlwaysAvailableInEditor = false;
    // An adapter bound beforehand is kept; the search among the children, inactive ones included,
    // is only the fallback.
    if (!m_IMediationNetwork) m_IMediationNetwork = GetComponentInChildren<MAXMediation>(/*includeInactive=*/true);
    // The adapters bring their SDK callbacks to the main thread through it.
    if (!GetComponent<MainThreadDispatcherComponent>()) gameObject().AddComponent<MainThreadDispatcherComponent>();
    m_remoteConfigUpdated = RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddScoped(
        [this](bool updated) { OnFirebaseRemotConfigUpdated(updated); });
    // The first interstitial of a session waits this long.
    Storage().InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();
    SubscribeGlobalListeners();
    // Mediation must not wait for the config for ever. Whichever comes first, the update or this
    // timeout, starts it, and m_wasInitMediationCalled stops the other from starting it again.
    Invoke(k_RemoteConfigTimeout, static_cast<float>(RemoteConfigTimeoutSeconds), [this] { RemoteConfigTimeout(); });
}

void AdsManagerBase::OnDestroy() {
    m_remoteConfigUpdated.Reset();
    m_availabilityNoop.Reset();
    UnsubscribeGlobalListeners();
    // A token other than 0 means the launch listener is still registered with the adapter.
    // Adapter() is asked again because the adapter may have been destroyed before this manager,
    // and then there is nothing to remove it from.
    if (m_launchInterstitialToken != 0) {
        IMediationNetwork* adapter = Adapter();
        if (adapter) adapter->RemoveOnInterstitialAdReadyEvent(m_launchInterstitialToken);
        m_launchInterstitialToken = 0;
    }
}

void AdsManagerBase::SubscribeGlobalListeners() {
    // The global records outlive this manager: each listener is taken out again on destroy.
    auto add = [this](auto& list, auto callback) {
        // The token is kept by value and the list by reference, so every listener added through
        // this helper gets its matching removal without a member of its own. A listener added to a
        // global list directly would stay behind after destroy.
        const auto token = list.Add(std::move(callback));
        m_globalListenerRemovals.push_back([&list, token] { list.Remove(token); });
    };
    BannerEvents& banner = BannerEventsGlobal();
    InterstitialEvents& interstitial = InterstitialEventsGlobal();
    RewardVideoEvents& rewardVideo = RewardVideoEventsGlobal();

    add(banner.ShownEvent, [this](const std::string& placement) { onBannerShown(placement); });
    add(banner.HiddenEvent, [this](const std::string& placement) { onBannerHidden(placement); });
    add(interstitial.ShownEvent, [this](const std::string& placement) { onInterstitialShown(placement); });
    // Rewarded videos are counted on close and not on success, because the close event carries the
    // watched flag that onRewardVideoClosed needs.
    add(rewardVideo.CloseEvent, [this](const std::string& placement, bool watched) {
        onRewardVideoClosed(placement, watched);
    });
    m_availabilityNoop = OnRewardVideoAvailabilityChange.AddScoped([](bool) {});

    add(banner.FailedEvent, FailedLine(k_Banner));
    add(interstitial.OpenEvent, PlacementLine("ad.opened", k_Interstitial));
    add(interstitial.ShownEvent, PlacementLine("ad.shown", k_Interstitial));
    add(interstitial.CloseEvent, [](const std::string& placement) { TraceClosed(k_Interstitial, placement, false); });
    add(interstitial.ShownFailEvent, FailedLine(k_Interstitial));
    add(rewardVideo.OpenEvent, PlacementLine("ad.opened", k_Rewarded));
    add(rewardVideo.SuccessEvent, PlacementLine("ad.rewarded", k_Rewarded));
    add(rewardVideo.CloseEvent, [](const std::string& placement, bool watched) {
        TraceClosed(k_Rewarded, placement, watched);
    });
    add(rewardVideo.FailEvent, FailedLine(k_Rewarded));
}

void AdsManagerBase::UnsubscribeGlobalListeners() {
    // The list is cleared after the removals have run, so a second call removes nothing twice.
    for (const auto& remove : m_globalListenerRemovals) remove();
    m_globalListenerRemovals.clear();
}

// Returns the adapter to use now, or null once it is gone. Callers ask again at each use and do
// not hold the pointer across frames or callbacks.
IMediationNetwork* AdsManagerBase::Adapter() const {
    // The cast runs only when the bound pointer has changed. That saves work, and it also keeps
    // dynamic_cast away from an adapter that has since been destroyed, since its pointer still
    // equals the checked one.
    if (m_IMediationNetwork != m_checkedAdapter) {
        m_checkedAdapter = m_IMediationNetwork;
        hex::Object* object = dynamic_cast<hex::Object*>(m_IMediationNetwork);
        m_adapterObject = object;
        // A null m_adapterObject alone is ambiguous: it is null for a plain adapter and also for
        // an engine object that was destroyed. This flag tells the two apart, so only the second
        // case yields null.
        m_adapterIsObject = object != nullptr;
    }
    // An adapter that is an engine object is gone once that object is destroyed; a plain one
    // is the binder's to keep alive.
    if (m_adapterIsObject && !m_adapterObject) return nullptr;
    return m_IMediationNetwork;
}

bool AdsManagerBase::UseDummyAds() const { return GameConfig::Instance()->AdsMediation.UseDummyAdsOnDevice(); }

// Mediation initialisation -------------------------------------------------------------------

void AdsManagerBase::OnFirebaseRemotConfigUpdated(bool i_UpdateResult) {
    (void)i_UpdateResult;
    // The timeout is dropped whatever the update's result was: a failed update starts mediation
    // too, on the values the config holds at that moment.
    CancelInvoke(k_RemoteConfigTimeout);
    InitMediation();
}

void AdsManagerBase::RemoteConfigTimeout() { InitMediation(); }

void AdsManagerBase::InitMediation() {
    IMediationNetwork* adapter = Adapter();
    // The flag is set only after all three checks pass. If ads are switched off when the timeout
    // fires, a later config update that switches them on can still start mediation; once it has
    // started, further calls do nothing.
    if (!adapter || !IsAdsMediationRemotelyEnabled() || m_wasInitMediationCalled) return;
    m_wasInitMediationCalled = true;
    // The adapter may keep these callbacks longer than this manager lives, so they capture a Ref
    // and test it; a captured this could dangle.
    const hex::Ref<AdsManagerBase> self(this);
    if (Remote().InterstitalSessionStartEnabled.Value()) {
        // The listener is added before Init, so an interstitial that becomes ready during
        // initialisation does not go unheard. The switch is read again in
        // ShowInterstitialOnLaunch, as the config may change in between.
        m_launchInterstitialToken = adapter->AddOnInterstitialAdReadyEvent([self] {
            if (self) self->ShowInterstitialOnLaunch();
        });
    }
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.init_started");
    adapter->Init([self] {
        if (self) self->onAdsMediationInitialized();
    });
}

void AdsManagerBase::onAdsMediationInitialized() {
    // IsInit must be true before the event is raised: a listener that asks for an ad straight away
    // would otherwise be refused as not initialised.
    IsInit = true;
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.initialized");
    OnAdsMediationInitialized.Raise();
    Invoke(k_DelayedStart, BannerDelayStart, [this] { DelayedStart(); });
}

void AdsManagerBase::DelayedStart() {
    // The switch is checked here although ShowBanner checks it too, so a banner that is simply
    // turned off does not leave a refusal in the trace at every start.
    if (IsBannerRemotelyEnabled() && AutoShowBanner) ShowBanner();
    // This first load can also bring the launch interstitial: when the adapter reports it ready,
    // the listener added in InitMediation shows it.
    if (IsInterstitialRemotelyEnabled()) LoadInterstitial();
}

void AdsManagerBase::ShowInterstitialOnLaunch() {
    if (Remote().InterstitalSessionStartEnabled.Value()) ShowInterstitial();
    // Once per session, whatever the switch said.
    if (m_launchInterstitialToken != 0) {
        IMediationNetwork* adapter = Adapter();
        if (adapter) adapter->RemoveOnInterstitialAdReadyEvent(m_launchInterstitialToken);
        m_launchInterstitialToken = 0;
    }
}

// Gates --------------------------------------------------------------------------------------

bool AdsManagerBase::IsAdsMediationRemotelyEnabled() const {
    return AdsAlwaysAvailableInEditor || Remote().IsAdsEnabled.Value();
}
bool AdsManagerBase::IsBannerRemotelyEnabled() const {
    return Remote().IsBannerEnabled.Value() || AdsAlwaysAvailableInEditor;
}
bool AdsManagerBase::IsInterstitialRemotelyEnabled() const {
    return Remote().IsInterstitialEnabled.Value() || AdsAlwaysAvailableInEditor;
}
bool AdsManagerBase::IsRewardVideoRemotelyEnabled() const {
    return Remote().IsRewardVideosEnabled.Value() || AdsAlwaysAvailableInEditor;
}

// True in one of two ways: a real video is ready on an initialised adapter with ads enabled, or
// dummy ads are in use, which counts as loaded even before initialisation and without an adapter.
// ShowRewardVideo therefore checks for both itself.
bool AdsManagerBase::IsRewardVideoLoaded() const {
    IMediationNetwork* adapter = Adapter();
    return (IsInit && adapter && IsAdsMediationRemotelyEnabled() && adapter->IsRewardVideoAvailable()) ||
           (k_IsEditor && AdsAlwaysAvailableInEditor) || UseDummyAds();
}

bool AdsManagerBase::IsInterstitialLoaded() const {
    IMediationNetwork* adapter = Adapter();
    return (IsInit && adapter && IsAdsMediationRemotelyEnabled() && adapter->IsInterstitialAvailable()) ||
           (k_IsEditor && AdsAlwaysAvailableInEditor) || UseDummyAds();
}

// Requests -----------------------------------------------------------------------------------

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                                       std::function<void()> i_CloseWithFailCallback,
                                                       const std::string& i_PlacementName) {
    // Turns the close event into one of two actions: closing with watched true runs success,
    // closing early runs fail. Both are moved into the callback, since the parameters end with
    // this call while the ad closes later. A refused request runs neither here, so the caller has
    // to look at the returned result.
    auto onClose = [success = std::move(i_CloseWithSuccessCallback), fail = std::move(i_CloseWithFailCallback)](
                       const std::string&, bool watched) {
        const std::function<void()>& action = watched ? success : fail;
        if (action) action();
    };
    return ShowRewardVideo({}, i_PlacementName, {}, std::move(onClose), {});
}

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(RewardVideoEvents::RewardVideoSuccess i_SuccessCallback,
                                                       const std::string& i_PlacementName,
                                                       RewardVideoEvents::RewardVideoOpen i_OpenCallback,
                                                       RewardVideoEvents::RewardVideoClose i_CloseCallback,
                                                       RewardVideoEvents::RewardVideoFail i_FailCallback) {
    // Traces and returns the same result, so each refusal leaves a line with its reason. It holds
    // the placement name by reference and must not be kept beyond this call.
    auto refuse = [&i_PlacementName](eRewardVideoCallResult result) {
        TraceRefused(k_Rewarded, i_PlacementName, ToString(result));
        return result;
    };
    if (!IsInit) return refuse(eRewardVideoCallResult::AdsMediationNotInitialized);
    if (!IsAdsMediationRemotelyEnabled()) {
        hex::Log::Error(name(), " : ", "ShowRewardVideo", "() Ads Mediation is disabled by RemoteSettings");
        return refuse(eRewardVideoCallResult::AdsMediationIsDisabledByRemoteSettings);
    }
    if (!IsRewardVideoRemotelyEnabled()) {
        hex::Log::Error(name(), " : ", "ShowRewardVideo", "() RewardVideo is disabled by RemoteSettings");
        return refuse(eRewardVideoCallResult::RewardVideoIsDisabledByRemoteSettings);
    }
    // The callbacks go into a member because the ad reports back after this function has returned.
    // A request stopped by one of the gates above does not touch the callbacks of the one before
    // it.
    m_RewardVideoEvents.ResetCallbacks(RewardVideoEventsGlobal(), std::move(i_SuccessCallback),
                                       std::move(i_OpenCallback), std::move(i_CloseCallback), std::move(i_FailCallback),
                                       i_PlacementName);
    const bool dummy = UseDummyAds();
    IMediationNetwork* adapter = Adapter();
    // Without an adapter (it was destroyed after initialising) nothing can play, dummy or not.
    if (!adapter || (!dummy && !IsRewardVideoLoaded())) {
        return refuse(eRewardVideoCallResult::RewardVideoIsNotAvailable);
    }
    TraceRequested(k_Rewarded, m_RewardVideoEvents.PlacementId, dummy);
    adapter->ShowRewardVideo(m_RewardVideoEvents, dummy);
    return eRewardVideoCallResult::Success;
}

void AdsManagerBase::ShowInterstitial(InterstitialEvents::InterstitialShown i_InterstitialShown,
                                      const std::string& i_PlacementId,
                                      InterstitialEvents::InterstitialOpen i_InterstitialOpen,
                                      InterstitialEvents::InterstitialClose i_InterstitialClose,
                                      InterstitialEvents::InterstitialShownFail i_InterstitialShownFail) {
    if (!IsInit) return TraceRefused(k_Interstitial, i_PlacementId, "AdsMediationNotInitialized");
    if (!IsAdsMediationRemotelyEnabled()) {
        return TraceRefused(k_Interstitial, i_PlacementId, "AdsMediationIsDisabledByRemoteSettings");
    }
    if (!IsInterstitialRemotelyEnabled()) {
        return TraceRefused(k_Interstitial, i_PlacementId, "InterstitialIsDisabledByRemoteSettings");
    }
    // The record must be filled before any path that asks for the ad, and as a member it is still
    // there when the count-down ends. A second request during the count-down replaces it and
    // restarts the preview, so one ad is asked for, with the newer callbacks.
    m_InterstitialEvents.ResetCallbacks(InterstitialEventsGlobal(), std::move(i_InterstitialOpen),
                                        std::move(i_InterstitialClose), std::move(i_InterstitialShown),
                                        std::move(i_InterstitialShownFail), i_PlacementId);
    IMediationNetwork* adapter = Adapter();
    if (!adapter) return TraceRefused(k_Interstitial, i_PlacementId, "InterstitialIsNotAvailable");
    // Dummy interstitials branch off here, before the load check and the preview, so they are
    // asked for at once with no count-down.
    if (UseDummyAds()) {
        TraceRequested(k_Interstitial, m_InterstitialEvents.PlacementId, true);
        adapter->ShowInterstitial(m_InterstitialEvents, true);
        return;
    }
    if (!IsInterstitialLoaded()) {
        // Dropped, not queued: the level-end pacing keeps its own pending interstitial.
        TraceRefused(k_Interstitial, i_PlacementId, "InterstitialIsNotAvailable");
        // The refused request still asks for a load, so that a later one has a chance of finding
        // an ad ready.
        LoadInterstitial();
        return;
    }
    if (ShowInterstitialPreview && m_AdsInterstitialPreview) {
        // The count-down first; the ad is asked for when it reaches it. The adapter is looked
        // up again then: it may have gone in the meantime.
        const hex::Ref<AdsManagerBase> self(this);
        m_AdsInterstitialPreview->Show(
            [self] {
                if (!self) return;
                IMediationNetwork* bound = self->Adapter();
                if (!bound) return TraceRefused(k_Interstitial, self->m_InterstitialEvents.PlacementId, "InterstitialIsNotAvailable");
                TraceRequested(k_Interstitial, self->m_InterstitialEvents.PlacementId, false);
                bound->ShowInterstitial(self->m_InterstitialEvents, false);
            },
            {});
        // The request now belongs to the preview; going on from here would ask for the ad twice,
        // once at once and once after the count-down.
        return;
    }
    TraceRequested(k_Interstitial, m_InterstitialEvents.PlacementId, false);
    adapter->ShowInterstitial(m_InterstitialEvents, false);
}

void AdsManagerBase::LoadInterstitial() {
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return;
    if (IMediationNetwork* adapter = Adapter()) adapter->LoadInterstitial();
}

void AdsManagerBase::ShowBanner(BannerEvents::BannerShown i_ShownCallback, const std::string& i_PlacementId,
                                BannerEvents::BannerHidden i_HiddenCallback,
                                BannerEvents::BannerFailed i_FailedCallback,
                                BannerEvents::BannerDestroyed i_DestroyedCallback) {
    if (!IsInit) return TraceRefused(k_Banner, i_PlacementId, "AdsMediationNotInitialized");
    if (!IsAdsMediationRemotelyEnabled()) {
        return TraceRefused(k_Banner, i_PlacementId, "AdsMediationIsDisabledByRemoteSettings");
    }
    if (!IsBannerRemotelyEnabled()) return TraceRefused(k_Banner, i_PlacementId, "BannerIsDisabledByRemoteSettings");
    // Unlike the full-screen ads, a banner is not checked for being loaded: the request goes
    // straight to the adapter, and the record's callbacks carry the outcome.
    m_BannerEvents.ResetCallbacks(BannerEventsGlobal(), std::move(i_ShownCallback), std::move(i_HiddenCallback),
                                  std::move(i_FailedCallback), std::move(i_DestroyedCallback), i_PlacementId);
    IMediationNetwork* adapter = Adapter();
    if (!adapter) return;
    TraceRequested(k_Banner, m_BannerEvents.PlacementId, false);
    adapter->ShowBanner(m_BannerEvents);
}

void AdsManagerBase::HideBanner() {
    // Only initialisation is required here, not the remote switches, so a banner already on screen
    // can still be hidden after the config has turned banners off. DestroyBanner follows the same
    // rule.
    if (!IsInit) return;
    if (IMediationNetwork* adapter = Adapter()) adapter->HideBanner();
}

void AdsManagerBase::DestroyBanner() {
    if (!IsInit) return;
    if (IMediationNetwork* adapter = Adapter()) adapter->DestroyBanner();
}

void AdsManagerBase::TryShowInterstitial(bool i_IsLevelCompleted) {
    using Type = InterstitialHandler::InterstitialType;
    // Time-based mode wins over the level's result: with it on, a completed and a failed level
    // both ask as TimeBased. Otherwise the result picks the type, and the handler takes the
    // decision from there.
    const Type type = Remote().IsInterstitialTimeBased() ? Type::TimeBased
                      : i_IsLevelCompleted                ? Type::LevelCompleted
                                                          : Type::LevelFailed;
    m_InterstitialHandler->TryShowInterstitial(type);
}

// The availability poll ----------------------------------------------------------------------

void AdsManagerBase::Update() {
    if (!IsInit) return;
    m_RVAvailbilityCounterChecker -= hex::Time::deltaTime();
    if (m_RVAvailbilityCounterChecker > 0) return;
    // The timer is set back to its full length rather than added to, so a long frame leads to one
    // check and not to several in a row.
    m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    const bool available = IsRewardVideoLoaded();
    // Only a change is passed on. If four checks in a row give false, true, true, false after an
    // unavailable start, listeners hear true at the second and false at the fourth.
    if (available == m_rvAvailabilityState) return;
    m_rvAvailabilityState = available;
    OnRewardVideoAvailabilityChange.Raise(available);
}

// Bookkeeping on the global records ----------------------------------------------------------

void AdsManagerBase::onRewardVideoClosed(const std::string& placement, bool watched) {
    (void)placement;
    // A video closed before its reward changes nothing.
    if (!watched) return;
    StorageManager& storage = Storage();
    storage.SetTotalVideosWatched(storage.TotalVideosWatched() + 1);
    // The counter is replaced, not added to. Whichever ad finished last sets the wait: the reward
    // cool-down here, the interstitial one in onInterstitialShown.
    storage.InterstitialCoolDownCounter = Remote().RewardVideoCoolDown.Value();
    // Makes the next LevelLoaded skip its interstitial; that call then clears the flag, so one
    // watched video spares the player one level end.
    m_isRewardVideoShownOnThisLevel = true;
}

void AdsManagerBase::onInterstitialShown(const std::string& placement) {
    (void)placement;
    StorageManager& storage = Storage();
    storage.SetTotalInterstitialsWatched(storage.TotalInterstitialsWatched() + 1);
    // Restarts the wait on the shown event and not on the request, so an interstitial that was
    // refused or failed to show does not cost a cool-down.
    storage.InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();
}

void AdsManagerBase::onBannerShown(const std::string& placement) {
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.banner_shown").Field("placement", placement);
    OnBannerShown.Raise();
}

void AdsManagerBase::onBannerHidden(const std::string& placement) {
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.banner_hidden").Field("placement", placement);
    OnBannerHidden.Raise();
}

// Level hooks --------------------------------------------------------------------------------

void AdsManagerBase::LevelCompleted() { m_isLevelCompleted = true; }
// Completed and failed only record the result. The interstitial is tried later, in LevelLoaded, so
// one of these must come before it for the right type to be chosen.
void AdsManagerBase::LevelFailed() { m_isLevelCompleted = false; }

void AdsManagerBase::LevelLoaded() {
    StorageManager& storage = Storage();
    // Nothing before the first level end of the session, nothing after a level in which a
    // rewarded video was watched to its reward.
    if (!storage.IsFirstAttempt() && !m_isRewardVideoShownOnThisLevel) {
        if (m_isLevelCompleted) {
            // The game loop has already advanced the level: the minimum-level rule must see
            // the one just completed.
            storage.SetCurrentLevel(storage.CurrentLevel() - 1);
            TryShowInterstitial(true);
            storage.SetCurrentLevel(storage.CurrentLevel() + 1);
        } else {
            TryShowInterstitial(false);
        }
    }
    // Cleared on every load, also when no interstitial was tried; left set, one rewarded video
    // would suppress the interstitials of all later levels.
    m_isRewardVideoShownOnThisLevel = false;
}

void AdsManagerBase::OnApplicationPause(bool paused) {
    if (k_IsEditor) return;
    // Passed on without asking for IsInit, so the adapter hears of pauses during its own
    // initialisation as well.
    if (IMediationNetwork* adapter = Adapter()) adapter->OnPauseStateChanged(paused);
}

// Development operations ---------------------------------------------------------------------

void AdsManagerBase::ShowInterstitialTimedBased_Debug() {
    // Goes to the handler directly, so the time-based rule can be tried even when the config
    // selects the level-based one.
    m_InterstitialHandler->TryShowInterstitial(InterstitialHandler::InterstitialType::TimeBased);
}
void AdsManagerBase::ShowInterstitialNormal_Debug() { TryShowInterstitial(true); }
// Both actions are empty, but the global listeners still count a video watched to its end and
// restart the cool-down, as for a normal request.
void AdsManagerBase::ShowRewardVideo_Debug() { ShowRewardVideo(std::function<void()>{}, {}, k_DebugPlacement); }
void AdsManagerBase::InvokeInterstitialShown() { ShowInterstitial(); }
void AdsManagerBase::InvokeBannerShown() { ShowBanner(); }
void AdsManagerBase::InvokeBannerHidden() { HideBanner(); }
void AdsManagerBase::InvokeDestroyBanner() { DestroyBanner(); }
void AdsManagerBase::ShowMediationDebugPanel() {
    // Needs an adapter but not a finished initialisation, so the debugger can be asked for while
    // start-up is still under way.
    if (IMediationNetwork* adapter = Adapter()) adapter->ShowMediationDebugger();
}

}  // namespace QuorvGamesSDKSlim::Ads
