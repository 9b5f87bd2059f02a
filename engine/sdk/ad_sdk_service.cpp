/*
 * Plays the part of an ad SDK: calls change state and queue their answers in m_schedule, sorted by
 * due time, and FrameStart delivers the ones that are due. A frame has a fixed order: deferred
 * calls, effects of due answers, the game's callbacks on a worker, calls those callbacks deferred,
 * the simulated viewer, then the overlay. Outcomes come from one seeded stream, so the same
 * settings and the same sequence of calls repeat the same results, and an added or moved draw
 * changes what follows. m_showing holds the single full-screen ad and goes together with the
 * application pause.
 */
#include "engine/sdk/ad_sdk_service.h"

#include "engine/platform/application.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "engine/sdk/ad_sdk_overlay.h"

namespace hex {
namespace {

// One 64-bit mix (splitmix64's finaliser), so neighbouring seeds give unrelated streams.
std::uint64_t Mix(std::uint64_t x) {
    // Each step can be undone on 64 bits, so different inputs give different results; 0 stays 0.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// Trace names for one callback. Interstitial and rewarded ads share event names such as
// "adsdk.loaded", and the kind field tells them apart.
struct AnswerName {
    const char* event;
    const char* kind;  // nullptr: not an ad's answer
};

AnswerName NameOf(AdSdkCallbackKind kind) {
    switch (kind) {
        case AdSdkCallbackKind::SdkInitialized: return {"adsdk.initialized", nullptr};
        case AdSdkCallbackKind::InterstitialLoaded: return {"adsdk.loaded", "interstitial"};
        case AdSdkCallbackKind::InterstitialLoadFailed: return {"adsdk.load_failed", "interstitial"};
        case AdSdkCallbackKind::InterstitialDisplayFailed: return {"adsdk.display_failed", "interstitial"};
        case AdSdkCallbackKind::InterstitialDisplayed: return {"adsdk.displayed", "interstitial"};
        case AdSdkCallbackKind::InterstitialHidden: return {"adsdk.hidden", "interstitial"};
        case AdSdkCallbackKind::RewardedAdLoaded: return {"adsdk.loaded", "rewarded"};
        case AdSdkCallbackKind::RewardedAdLoadFailed: return {"adsdk.load_failed", "rewarded"};
        case AdSdkCallbackKind::RewardedAdDisplayFailed: return {"adsdk.display_failed", "rewarded"};
        case AdSdkCallbackKind::RewardedAdDisplayed: return {"adsdk.displayed", "rewarded"};
        case AdSdkCallbackKind::RewardedAdClicked: return {"adsdk.clicked", "rewarded"};
        case AdSdkCallbackKind::RewardedAdHidden: return {"adsdk.hidden", "rewarded"};
        case AdSdkCallbackKind::RewardedAdReceivedReward: return {"adsdk.reward", "rewarded"};
        case AdSdkCallbackKind::BannerLoadFailed: return {"adsdk.load_failed", "banner"};
    }
    return {"adsdk.unknown", nullptr};
}

// What the worker runs for one answer: the matching callback, with copies of its arguments.
struct Delivery {
    // Owned copies rather than references into the schedule entry, so a job does not depend on how
    // long that entry lives.
    AdSdkCallbackKind kind;
    std::string adUnit;
    std::string placement;
    int code;
    AdSdkConfiguration configuration;

    // Which fields count depends on the kind: failures pass the code, display events the
    // placement, and initialisation just the configuration.
    void operator()() const {
        AdSdkCallbacks& c = AdSdk::Callbacks();
        switch (kind) {
            case AdSdkCallbackKind::SdkInitialized: c.OnSdkInitialized.Invoke(configuration); break;
            case AdSdkCallbackKind::InterstitialLoaded: c.OnInterstitialLoaded.Invoke(adUnit); break;
            case AdSdkCallbackKind::InterstitialLoadFailed: c.OnInterstitialLoadFailed.Invoke(adUnit, code); break;
            case AdSdkCallbackKind::InterstitialDisplayFailed: c.OnInterstitialDisplayFailed.Invoke(adUnit, code); break;
            case AdSdkCallbackKind::InterstitialDisplayed: c.OnInterstitialDisplayed.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::InterstitialHidden: c.OnInterstitialHidden.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::RewardedAdLoaded: c.OnRewardedAdLoaded.Invoke(adUnit); break;
            case AdSdkCallbackKind::RewardedAdLoadFailed: c.OnRewardedAdLoadFailed.Invoke(adUnit, code); break;
            case AdSdkCallbackKind::RewardedAdDisplayFailed: c.OnRewardedAdDisplayFailed.Invoke(adUnit, code); break;
            case AdSdkCallbackKind::RewardedAdDisplayed: c.OnRewardedAdDisplayed.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::RewardedAdClicked: c.OnRewardedAdClicked.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::RewardedAdHidden: c.OnRewardedAdHidden.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::RewardedAdReceivedReward: c.OnRewardedAdReceivedReward.Invoke(adUnit, placement); break;
            case AdSdkCallbackKind::BannerLoadFailed: c.OnBannerLoadFailed.Invoke(adUnit, code); break;
        }
    }
};

// This and the four helpers after it choose between two formats and take whatever is not Rewarded
// for an interstitial, so a banner kind must not be passed to them.
AdSdkCallbackKind LoadedCallback(AdSdkAdKind kind) {
    return kind == AdSdkAdKind::Rewarded ? AdSdkCallbackKind::RewardedAdLoaded : AdSdkCallbackKind::InterstitialLoaded;
}
AdSdkCallbackKind LoadFailedCallback(AdSdkAdKind kind) {
    return kind == AdSdkAdKind::Rewarded ? AdSdkCallbackKind::RewardedAdLoadFailed
                                         : AdSdkCallbackKind::InterstitialLoadFailed;
}
AdSdkCallbackKind DisplayFailedCallback(AdSdkAdKind kind) {
    return kind == AdSdkAdKind::Rewarded ? AdSdkCallbackKind::RewardedAdDisplayFailed
                                         : AdSdkCallbackKind::InterstitialDisplayFailed;
}
AdSdkCallbackKind DisplayedCallback(AdSdkAdKind kind) {
    return kind == AdSdkAdKind::Rewarded ? AdSdkCallbackKind::RewardedAdDisplayed
                                         : AdSdkCallbackKind::InterstitialDisplayed;
}
AdSdkCallbackKind HiddenCallback(AdSdkAdKind kind) {
    return kind == AdSdkAdKind::Rewarded ? AdSdkCallbackKind::RewardedAdHidden : AdSdkCallbackKind::InterstitialHidden;
}

const char* ConsentDialogStateName(AdSdkSettings::ConsentDialogState state) {
    switch (state) {
        case AdSdkSettings::ConsentDialogState::Unknown: return "Unknown";
        case AdSdkSettings::ConsentDialogState::Applies: return "Applies";
        case AdSdkSettings::ConsentDialogState::DoesNotApply: return "DoesNotApply";
    }
    return "Unknown";
}

const char* PositionName(AdSdkBannerPosition position) {
    return position == AdSdkBannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}

}  // namespace

const char* AdSdkAdKindName(AdSdkAdKind kind) {
    switch (kind) {
        case AdSdkAdKind::Interstitial: return "interstitial";
        case AdSdkAdKind::Rewarded: return "rewarded";
        case AdSdkAdKind::Banner: return "banner";
    }
    return "unknown";
}

// Remembers the constructing thread as the main one. The runtime's seed is combined with a salt
// before mixing, so this stream differs from one seeded with the plain value, yet repeats with it.
AdSdkService::AdSdkService(Runtime& runtime, const AdSdkSettings& settings)
    : m_runtime(runtime),
      m_mainThread(std::this_thread::get_id()),
      m_settings(settings),
      m_random(Mix(runtime.seed() ^ k_streamSalt)),
      m_overlay(std::make_unique<AdSdkOverlay>(
          *this, [this] { CloseFromButton(); },
          [this] {
              // Synced straight away, so the panel goes with the press and not at the next frame.
              CloseMediationDebugger();
              SyncOverlay();
          })) {
    // The callback lists are made here, on the main thread, before the worker first reads them.
    (void)AdSdk::Callbacks();
    // Hooked up last, when the members FrameStart uses have been set up.
    m_hook = runtime.AddHook(Phase::FrameStart, phase_order::k_adSdk, [this] { FrameStart(); });
}

// The hook goes first, so that no frame reaches a service being torn down. An ad still on screen
// holds the application paused, and that hold has to be given back here since Close will not run.
AdSdkService::~AdSdkService() {
    m_runtime.RemoveHook(m_hook);
    if (m_showing) HoldApplicationPause(false);
}

// A full-screen ad takes the phone's screen from the game, which the system pauses until the
// ad is dismissed: game time stands still under it, the ad's own countdown runs on real time.
void AdSdkService::HoldApplicationPause(bool held) {
    // Holding and releasing use the same reason string, so they must stay in step: Show holds,
    // Close and the destructor release. Without an Application service nothing is paused.
    if (Application* app = m_runtime.FindService<Application>()) app->HoldPause("full-screen ad", held);
}

// Gives null when there is no current runtime or it has no such service, so callers must check.
AdSdkService* AdSdkService::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<AdSdkService>() : nullptr;
}

// Queues a call under the lock, for use from other threads such as the callback worker. It takes
// effect when FrameStart next drains the queue, in the order of arrival.
void AdSdkService::Defer(std::function<void(AdSdkService&)> call) {
    std::lock_guard lock(m_deferMutex);
    m_deferred.push_back(std::move(call));
}

void AdSdkService::RunDeferred() {
    std::vector<std::function<void(AdSdkService&)>> calls;
    {
        std::lock_guard lock(m_deferMutex);
        // Swapping keeps the lock short and lets the calls run without it: one that defers another
        // would otherwise lock the same mutex twice. The newly deferred call waits for the next
        // drain.
        calls.swap(m_deferred);
    }
    for (auto& call : calls) call(*this);
}

// Real time, not game time: answers must keep falling due while a full-screen ad holds the game
// paused.
double AdSdkService::Now() const { return m_runtime.time().realtime; }

// The result is at least 0 and below 1, so with the `<` tests used here a rate of 0 does not
// happen and a rate of 1 is certain.
double AdSdkService::Draw() {
    // 53 random bits as a double: the same on every standard library, unlike the
    // distributions, whose algorithms are the library's choice.
    return static_cast<double>(m_random() >> 11) * 0x1.0p-53;
}

void AdSdkService::Schedule(Pending pending, double delay) {
    pending.due = Now() + delay;
    // Numbers the answers in the order they were scheduled.
    pending.sequence = m_nextSequence++;
    // Every network answer draws, injected ones do not, so the stream follows the calls alone.
    if (!pending.injected && pending.callback) pending.twice = Draw() < m_settings.duplicateRate;
    // upper_bound puts a new entry behind those due at the same time, so ties are answered in
    // calling order. With entries due at 1, 2 and 2, another 2 goes to the end. Close relies on
    // this when the reward delay is 0.
    const auto at = std::upper_bound(m_schedule.begin(), m_schedule.end(), pending.due,
                                     [](double due, const Pending& p) { return due < p.due; });
    m_schedule.insert(at, std::move(pending));
}

// Counts callback runs, not entries: one doubled answer, one plain answer and one banner fill make
// 2 + 1 + 0 = 3. An answer that its effect will later drop still counts until it is due.
std::size_t AdSdkService::pendingCallbacks() const {
    std::size_t n = 0;
    for (const Pending& p : m_schedule) {
        if (p.callback) n += p.twice ? 2 : 1;
    }
    return n;
}

void AdSdkService::TraceAnswer(const Pending& p, bool duplicate) const {
    if (!Trace::IsOn()) return;
    if (!p.callback) {
        // A banner's fill has no callback of its own, but it is the network's answer all the same.
        Trace::Line("adsdk.loaded").Field("kind", AdSdkAdKindName(p.adKind)).Field("ad_unit", p.adUnit);
        return;
    }
    const AnswerName name = NameOf(*p.callback);
    TraceLine line = Trace::Line(name.event);
    // Initialisation belongs to no ad unit, so it reports the consent state in place of kind and
    // unit.
    if (*p.callback == AdSdkCallbackKind::SdkInitialized) {
        line.Field("consent_dialog_state", ConsentDialogStateName(p.configuration.consentDialogState));
    } else {
        line.Field("kind", name.kind).Field("ad_unit", p.adUnit);
        if (!p.placement.empty()) line.Field("placement", p.placement);
        if (p.code != 0) line.Field("code", p.code);
    }
    if (duplicate) line.Field("duplicate", true);
    if (p.injected) line.Field("injected", true);
}

void AdSdkService::FrameStart() {
    // Calls deferred since the last frame go first, so one with a delay of 0 can still be answered
    // in this frame.
    RunDeferred();
    const double now = Now();
    // The schedule is sorted, so the due answers are those before the first later one. The epsilon
    // keeps a rounding error from holding an answer back for a frame.
    const auto end = std::find_if(m_schedule.begin(), m_schedule.end(),
                                  [now](const Pending& p) { return p.due > now + k_dueEpsilon; });
    // The batch leaves the schedule before its effects run. What is scheduled from here on waits
    // for a later frame, even with no delay, so callbacks that keep making new calls cannot hold
    // up this one.
    std::vector<Pending> due(std::make_move_iterator(m_schedule.begin()), std::make_move_iterator(end));
    m_schedule.erase(m_schedule.begin(), end);

    std::vector<std::function<void()>> jobs;
    for (const Pending& p : due) {
        // Effects run here for the whole batch before its first callback, so a callback already
        // finds the new state, such as a unit that is ready. A false result drops the answer along
        // with its trace. A doubled answer applies its effect once.
        if (p.effect && !p.effect()) continue;
        for (int copy = 0; copy < (p.twice ? 2 : 1); ++copy) {
            TraceAnswer(p, copy == 1);
            if (p.callback) jobs.emplace_back(Delivery{*p.callback, p.adUnit, p.placement, p.code, p.configuration});
        }
    }
    // A throwing callback comes back as text and is logged here rather than ending the frame.
    for (const std::string& error : m_worker.RunAll(std::move(jobs))) {
        Log::Error("adsdk: a callback threw: ", error);
    }
    // What the callbacks asked of the SDK, in the order they asked.
    RunDeferred();
    // Comes after the deferred calls, so it judges the ad that is up now, not one a callback has
    // just had closed.
    UpdateViewer(now);
    SyncOverlay();
}

void AdSdkService::SyncOverlay() { m_overlay->Sync(); }

// Initialisation ------------------------------------------------------------------------

void AdSdkService::SetSdkKey(const std::string& key) {
    m_sdkKey = key;
    // The key is a credential: the trace says only whether one was given.
    if (Trace::IsOn()) Trace::Line("adsdk.sdk_key").Field("set", !key.empty());
}

void AdSdkService::InitializeSdk() {
    if (m_initCalled) return;
    // Set at the call, while m_initialized waits for the answer; a second call made in between
    // therefore schedules nothing.
    m_initCalled = true;
    if (Trace::IsOn()) Trace::Line("adsdk.init");
    Pending p;
    p.callback = AdSdkCallbackKind::SdkInitialized;
    p.configuration.consentDialogState = m_settings.consentDialogState;
    p.effect = [this] {
        m_initialized = true;
        return true;
    };
    Schedule(std::move(p), m_settings.initDelay);
}

void AdSdkService::SetHasUserConsent(bool consent) {
    m_consent = consent;
    if (Trace::IsOn()) Trace::Line("adsdk.consent").Field("consent", consent);
}

// Interstitials and rewarded ads ------------------------------------------------------------

const std::map<std::string, AdSdkService::UnitState>& AdSdkService::units(AdSdkAdKind kind) const {
    // Slot 1 holds rewarded units, slot 0 the rest. Load and Show use the same indexing, so a
    // change must be made in all of these places.
    return m_units[kind == AdSdkAdKind::Rewarded ? 1 : 0];
}

// Takes an Idle unit to Loading; the answer later makes it Loaded, or Idle again. A call for a
// unit already loading or loaded is dropped with no trace, draw or answer.
void AdSdkService::Load(AdSdkAdKind kind, const std::string& adUnit) {
    UnitState& state = m_units[kind == AdSdkAdKind::Rewarded ? 1 : 0][adUnit];
    if (state != UnitState::Idle) return;
    state = UnitState::Loading;
    if (Trace::IsOn()) Trace::Line("adsdk.load").Field("kind", AdSdkAdKindName(kind)).Field("ad_unit", adUnit);
    // Both draws every time, so how one load ends does not shift the draws of the next.
    const bool networkError = Draw() < m_settings.loadFailureRate;
    const bool filled = Draw() < m_settings.fillRate;
    Pending p;
    p.adKind = kind;
    p.adUnit = adUnit;
    // A network error outranks the fill. With a failure rate of 0.1 and a fill rate of 0.9, a load
    // succeeds 81 times in 100, meets a network error 10 times and finds no fill 9 times.
    if (!networkError && filled) {
        p.callback = LoadedCallback(kind);
    } else {
        p.callback = LoadFailedCallback(kind);
        p.code = static_cast<int>(networkError ? AdSdkErrorCode::NetworkError : AdSdkErrorCode::NoFill);
    }
    const bool loaded = !networkError && filled;
    // Captured by value because it runs after this call has returned. A failed load goes back to
    // Idle, which lets the game's next Load through.
    p.effect = [this, kind, adUnit, loaded] {
        m_units[kind == AdSdkAdKind::Rewarded ? 1 : 0][adUnit] = loaded ? UnitState::Loaded : UnitState::Idle;
        return true;
    };
    Schedule(std::move(p), m_settings.loadLatency);
}

bool AdSdkService::IsReady(AdSdkAdKind kind, const std::string& adUnit) const {
    const auto& units = this->units(kind);
    // find rather than operator[], so a question about an unknown unit does not add it to the
    // debugger's list.
    const auto it = units.find(adUnit);
    return it != units.end() && it->second == UnitState::Loaded;
}

// Refusals and failures are reported through a scheduled callback, like success, so each path ends
// in one scheduled answer.
void AdSdkService::Show(AdSdkAdKind kind, const std::string& adUnit, const std::string& placement) {
    if (Trace::IsOn()) {
        Trace::Line("adsdk.show").Field("kind", AdSdkAdKindName(kind)).Field("ad_unit", adUnit).Field("placement", placement);
    }
    Pending p;
    p.adKind = kind;
    p.adUnit = adUnit;
    p.placement = placement;
    UnitState& state = m_units[kind == AdSdkAdKind::Rewarded ? 1 : 0][adUnit];
    // The state is left as it was, so a unit still loading carries on and can be shown later.
    if (state != UnitState::Loaded) {
        p.callback = DisplayFailedCallback(kind);
        p.code = static_cast<int>(AdSdkErrorCode::NotReady);
    } else if (m_showing) {
        // One full-screen ad at a time; the loaded one stays for a later show.
        p.callback = DisplayFailedCallback(kind);
        p.code = static_cast<int>(AdSdkErrorCode::DisplayFailed);
    } else {
        state = UnitState::Idle;  // used up, shown or not
        // Drawn just for a show that gets this far; a refused one leaves this draw out of the
        // stream.
        if (Draw() < m_settings.displayFailureRate) {
            p.callback = DisplayFailedCallback(kind);
            p.code = static_cast<int>(AdSdkErrorCode::DisplayFailed);
        } else {
            const double seconds = kind == AdSdkAdKind::Rewarded ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
            // The ad is up from this moment, and its countdown starts here, not when the displayed
            // callback arrives after its latency.
            m_showing = FullScreenAd{kind, adUnit, placement, Now(), seconds};
            HoldApplicationPause(true);
            p.callback = DisplayedCallback(kind);
        }
    }
    Schedule(std::move(p), m_settings.callbackLatency);
}

// Rounds up, so a 5-second ad shows 5 at the start and still 5 after 0.2 s, when 4.8 are left.
// Taking off the epsilon first makes a remainder a hair over 4 show as 4, not 5. No ad gives 0.
int AdSdkService::CountdownSecondsLeft() const {
    if (!m_showing) return 0;
    const double left = m_showing->seconds - (Now() - m_showing->shownAt);
    return left <= k_dueEpsilon ? 0 : static_cast<int>(std::ceil(left - k_dueEpsilon));
}

// False when no ad is up, though CountdownSecondsLeft is 0 then too; the two must not be swapped
// for each other.
bool AdSdkService::CountdownOver() const {
    return m_showing && Now() - m_showing->shownAt + k_dueEpsilon >= m_showing->seconds;
}

// A normal close is ignored until the countdown is over. An early one skips that wait and costs a
// rewarded ad its reward.
void AdSdkService::CloseFullScreenAd(bool early) {
    if (!m_showing) return;
    if (!early && !CountdownOver()) return;
    Close(early, early ? "early" : "close");
}

void AdSdkService::CloseFromButton() {
    // As CloseFullScreenAd(false): the button shows only once the countdown is over.
    if (!m_showing || !CountdownOver()) return;
    Close(false, "button");
    // Takes the panel down with the press instead of leaving it up until the next frame.
    SyncOverlay();
}

// Expects an ad to be up; its callers check that first. The reason goes to the trace alone, while
// `early` decides about the reward.
void AdSdkService::Close(bool early, const char* reason) {
    // A copy, because the reset below ends the original while its unit and placement are still
    // needed for the answers.
    const FullScreenAd ad = *m_showing;
    m_showing.reset();
    HoldApplicationPause(false);
    const bool rewarded = ad.kind == AdSdkAdKind::Rewarded && !early;
    if (Trace::IsOn()) {
        TraceLine line = Trace::Line("adsdk.close");
        line.Field("kind", AdSdkAdKindName(ad.kind)).Field("ad_unit", ad.adUnit).Field("placement", ad.placement);
        line.Field("reason", reason);
        if (ad.kind == AdSdkAdKind::Rewarded) line.Field("rewarded", rewarded);
    }
    Pending hidden;
    hidden.callback = HiddenCallback(ad.kind);
    hidden.adKind = ad.kind;
    hidden.adUnit = ad.adUnit;
    hidden.placement = ad.placement;
    // Passed as a copy, since the reward is built from the same entry. The two draw separately for
    // duplication, so one may arrive twice and the other once.
    Schedule(hidden, m_settings.callbackLatency);
    if (rewarded) {
        // After the hidden answer, as networks do: the adapter must still count it.
        Pending reward = std::move(hidden);
        reward.callback = AdSdkCallbackKind::RewardedAdReceivedReward;
        // With no extra delay both answers are due together, and the hidden one still goes first
        // because it was scheduled first.
        Schedule(std::move(reward), m_settings.callbackLatency + m_settings.rewardAfterHide);
    }
}

void AdSdkService::UpdateViewer(double now) {
    if (!m_showing || m_showing->kind != AdSdkAdKind::Rewarded || m_settings.rewardedWatchedToEnd) return;
    // This viewer gives up halfway through every rewarded ad.
    if (now - m_showing->shownAt + k_dueEpsilon >= m_showing->seconds / 2) Close(true, "viewer");
}

// Banners ---------------------------------------------------------------------------------

AdSdkService::Banner* AdSdkService::FindBanner(const std::string& adUnit, const char* call) {
    // The pointer leads into the map and holds until that banner is destroyed.
    const auto it = m_banners.find(adUnit);
    if (it != m_banners.end()) return &it->second;
    // insert reports true the first time a unit is seen, so the warning comes once per ad unit,
    // whichever calls follow.
    if (m_unknownBannerLogged.insert(adUnit).second) {
        Log::Warning("adsdk: ", call, " for ad unit \"", adUnit, "\", which has no banner (create it first); ignored");
    }
    return nullptr;
}

void AdSdkService::CreateBanner(const std::string& adUnit, AdSdkBannerPosition position) {
    Banner banner;
    // Tells this banner from earlier ones of the same unit, both for its load answer below and for
    // the overlay's strip.
    banner.generation = m_nextBannerGeneration++;
    banner.position = position;
    const std::uint64_t generation = banner.generation;
    m_banners[adUnit] = banner;  // a banner made again replaces the old one
    if (Trace::IsOn()) {
        Trace::Line("adsdk.banner_create").Field("kind", "banner").Field("ad_unit", adUnit).Field("position", PositionName(position));
    }
    const bool networkError = Draw() < m_settings.loadFailureRate;
    const bool filled = Draw() < m_settings.fillRate;
    Pending p;
    p.adKind = AdSdkAdKind::Banner;
    p.adUnit = adUnit;
    // A fill leaves the callback empty: it is applied and traced when due, but no game callback
    // runs.
    if (networkError || !filled) {
        p.callback = AdSdkCallbackKind::BannerLoadFailed;
        p.code = static_cast<int>(networkError ? AdSdkErrorCode::NetworkError : AdSdkErrorCode::NoFill);
    }
    const BannerLoad result = networkError || !filled ? BannerLoad::Failed : BannerLoad::Filled;
    p.effect = [this, adUnit, generation, result] {
        const auto it = m_banners.find(adUnit);
        // If the unit is destroyed and created again before the first answer is due, that answer
        // finds a newer generation and is dropped, so the new banner is decided by its own load
        // alone.
        if (it == m_banners.end() || it->second.generation != generation) return false;  // destroyed meanwhile
        it->second.load = result;
        return true;
    };
    Schedule(std::move(p), m_settings.loadLatency);
}

void AdSdkService::DestroyBanner(const std::string& adUnit) {
    // Destroying what is not there is how a fresh banner starts (nothing to report).
    if (m_banners.erase(adUnit) == 0) return;
    if (Trace::IsOn()) Trace::Line("adsdk.banner_destroy").Field("kind", "banner").Field("ad_unit", adUnit);
}

void AdSdkService::SetBannerBackgroundColor(const std::string& adUnit, const glm::vec4& colour) {
    Banner* banner = FindBanner(adUnit, "SetBannerBackgroundColor");
    if (!banner) return;
    banner->colour = colour;
    if (Trace::IsOn()) Trace::Line("adsdk.banner_color").Field("kind", "banner").Field("ad_unit", adUnit).Field("color", colour);
}

void AdSdkService::SetBannerPlacement(const std::string& adUnit, const std::string& placement) {
    Banner* banner = FindBanner(adUnit, "SetBannerPlacement");
    if (!banner) return;
    banner->placement = placement;
    if (Trace::IsOn()) {
        Trace::Line("adsdk.banner_placement").Field("kind", "banner").Field("ad_unit", adUnit).Field("placement", placement);
    }
}

void AdSdkService::ShowBanner(const std::string& adUnit) {
    Banner* banner = FindBanner(adUnit, "ShowBanner");
    if (!banner) return;
    // Allowed while the banner is loading: the wish is kept, and the banner appears once it has
    // filled.
    banner->shown = true;
    if (Trace::IsOn()) {
        Trace::Line("adsdk.banner_show").Field("kind", "banner").Field("ad_unit", adUnit).Field("placement", banner->placement);
    }
}

void AdSdkService::HideBanner(const std::string& adUnit) {
    Banner* banner = FindBanner(adUnit, "HideBanner");
    if (!banner) return;
    // The banner keeps its fill, so ShowBanner brings it back without another load.
    banner->shown = false;
    if (Trace::IsOn()) {
        Trace::Line("adsdk.banner_hide").Field("kind", "banner").Field("ad_unit", adUnit).Field("placement", banner->placement);
    }
}

bool AdSdkService::bannerShowing() const {
    return std::any_of(m_banners.begin(), m_banners.end(),
                       [](const auto& entry) { return entry.second.shown && entry.second.load == BannerLoad::Filled; });
}

// Debugger and test seams -------------------------------------------------------------

void AdSdkService::ShowMediationDebugger() {
    m_debuggerShown = true;
    if (Trace::IsOn()) Trace::Line("adsdk.debugger").Field("shown", true);
}

void AdSdkService::CloseMediationDebugger() {
    // Closing what is already closed leaves no trace line.
    if (!m_debuggerShown) return;
    m_debuggerShown = false;
    if (Trace::IsOn()) Trace::Line("adsdk.debugger").Field("shown", false);
}

// Queues a callback with no effect attached, so the service's own state does not move: an injected
// interstitial-loaded answer does not make IsReady true.
void AdSdkService::Inject(AdSdkCallbackKind kind, const std::string& adUnit, int code, const std::string& placement,
                          double delaySeconds) {
    Pending p;
    p.callback = kind;
    p.adUnit = adUnit;
    p.placement = placement;
    p.code = code;
    p.configuration.consentDialogState = m_settings.consentDialogState;
    // Keeps Schedule from drawing, so injecting an answer leaves later random outcomes as they
    // were.
    p.injected = true;
    // A negative delay counts as 0, which makes the answer due at the next batch and not ahead of
    // entries already waiting at this instant.
    Schedule(std::move(p), std::max(0.0, delaySeconds));
}

}  // namespace hex
