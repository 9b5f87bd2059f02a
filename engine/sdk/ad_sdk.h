#pragma once
// AdSdk: a stand-in for a phone's ad mediation SDK. It takes the calls a game makes on such an
// SDK (key, initialise, consent flag, banner, interstitial and rewarded ads, the debugger),
// fills or fails loads by its settings, and answers through callbacks that arrive late, on its
// own worker thread, in the order a real network produces them (for a rewarded ad: displayed,
// hidden, then the reward a moment after the hide). A real SDK would replace it behind the
// same calls.
//
// It shows what it plays: a full-screen placeholder ad ("Test Ad", the kind, the placement, a
// countdown and then a "Close" button a person or a bot taps) on an overlay canvas above every
// other one, and a banner strip across the bottom. The overlay lives in its own scene object
// kept across scene loads.
//
// Time: every latency and countdown is in unscaled seconds of the runtime's real-time clock
// (simulated and reproducible headless). Randomness (fill, failures, duplicates) comes from a
// stream of its own seeded from the runtime's seed, drawn on the main thread in call order, so
// a seeded headless run answers the same way every time.
//
// Threads: the calls below are main-thread only, with one exception: a callback may call the
// SDK from the worker (an adapter reloading after a failure), and such a call is queued and
// runs on the main thread as soon as that frame's callbacks are done, in the order made; the
// queries answer from the worker directly. Callbacks run on the SDK's worker thread; the
// stand-in hands the callbacks that are due to the worker at the start of a frame
// (Phase::FrameStart) and waits for it to finish them, so work they post to the main-thread
// dispatcher runs in that same frame's input phase, on every run alike. A callback must not
// wait for the main thread (it is waiting for the callback). Subscribing and unsubscribing
// are safe from any thread.
//
// State belongs to the running runtime (a service made by Configure or on the first call with
// the default settings), so every runtime starts with no SDK initialised, no ad loaded and no
// subscriber.
//
// Trace: `adsdk.<what> {kind, ad_unit, placement, code}` for every call that changes something
// and every callback delivered (init, initialized, sdk_key (whether one was set, never the
// key), consent, load, loaded, load_failed, show, displayed, display_failed, close, hidden,
// reward, clicked, banner_create, banner_color, banner_placement, banner_show, banner_hide,
// banner_destroy, debugger), written on the main thread: calls as they are made, callbacks
// as they are handed to the worker (a duplicate with `duplicate: true`, an injected one with
// `injected: true`). A banner's fill, which has no callback, is traced as `adsdk.loaded`.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace hex {

// How the stand-in network behaves. Rates are chances from 0 to 1; times are seconds >= 0.
struct AdSdkSettings {
    double fillRate = 1.0;             // a load that reaches the network finds an ad
    double loadFailureRate = 0.0;      // a load fails with a network error before asking for fill
    double displayFailureRate = 0.0;   // a show of a loaded ad fails to display
    double loadLatency = 1.0;          // [s] from a load call to its loaded / load-failed answer
    double initDelay = 0.5;            // [s] from InitializeSdk to the initialised callback
    double callbackLatency = 0.05;     // [s] from a show or a close to its displayed / hidden answer
    double rewardAfterHide = 0.02;     // [s] the reward answer's lag behind the hidden answer
    double interstitialSeconds = 5.0;  // [s] countdown of an interstitial before its Close button
    double rewardedSeconds = 15.0;     // [s] countdown of a rewarded ad; the reward is earned at its end
    bool rewardedWatchedToEnd = true;  // false: the viewer closes every rewarded ad halfway, unrewarded
    double duplicateRate = 0.0;        // a callback is delivered twice
    // What the initialised callback reports about the consent dialog.
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;

    bool operator==(const AdSdkSettings&) const = default;
};

// Reads settings from a JSON object whose keys are the field names above ("fillRate", ...;
// consentDialogState as "Unknown", "Applies" or "DoesNotApply"); fields left out keep their
// defaults. Anything else (not an object, an unknown key, a wrong type, a rate outside 0..1, a
// negative time) gives nothing and `*error` = one line naming `source`, the field and what was
// expected.
std::optional<AdSdkSettings> ParseAdSdkSettings(const nlohmann::json& json, const std::string& source,
                                                std::string* error);
// The same from a file; a missing or unreadable file or bad JSON is an error too.
std::optional<AdSdkSettings> LoadAdSdkSettings(const std::string& path, std::string* error);

// Error codes the stand-in reports.
enum class AdSdkErrorCode : int {
    NoFill = 204,          // the network had no ad to give
    NetworkError = 1000,   // the load request failed
    DisplayFailed = 2000,  // a loaded ad could not be shown
    NotReady = 2001,       // show called with no loaded ad
};

enum class AdSdkBannerPosition { BottomCenter, TopCenter };

// A thread-safe multicast callback: Add and Remove from any thread; Invoke (done by the SDK on
// its worker thread) calls the handlers added before it began, in order.
template <class... Args>
class AdSdkCallback {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        std::lock_guard lock(m_mutex);
        m_handlers.emplace_back(++m_next, std::move(handler));
        return m_next;
    }
    void Remove(Token token) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_handlers, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_handlers.clear();
    }
    void Invoke(Args... args) const {
        std::vector<std::pair<Token, Handler>> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        for (auto& entry : handlers) entry.second(args...);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<Token, Handler>> m_handlers;
    Token m_next = 0;
};

struct AdSdkConfiguration {
    AdSdkSettings::ConsentDialogState consentDialogState = AdSdkSettings::ConsentDialogState::Unknown;
};

// Everything the SDK calls back. Ad-unit callbacks carry the ad unit id; failures carry the
// error code; display callbacks carry the placement the ad was shown for.
struct AdSdkCallbacks {
    AdSdkCallback<AdSdkConfiguration> OnSdkInitialized;
    AdSdkCallback<std::string> OnInterstitialLoaded;                   // ad unit
    AdSdkCallback<std::string, int> OnInterstitialLoadFailed;          // ad unit, code
    AdSdkCallback<std::string, int> OnInterstitialDisplayFailed;       // ad unit, code
    AdSdkCallback<std::string, std::string> OnInterstitialDisplayed;   // ad unit, placement
    AdSdkCallback<std::string, std::string> OnInterstitialHidden;      // ad unit, placement
    AdSdkCallback<std::string> OnRewardedAdLoaded;
    AdSdkCallback<std::string, int> OnRewardedAdLoadFailed;
    AdSdkCallback<std::string, int> OnRewardedAdDisplayFailed;
    AdSdkCallback<std::string, std::string> OnRewardedAdDisplayed;
    AdSdkCallback<std::string, std::string> OnRewardedAdClicked;
    AdSdkCallback<std::string, std::string> OnRewardedAdHidden;
    AdSdkCallback<std::string, std::string> OnRewardedAdReceivedReward;
    AdSdkCallback<std::string, int> OnBannerLoadFailed;                // ad unit, code
};

// Which callback a test injects.
enum class AdSdkCallbackKind {
    SdkInitialized,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayFailed,
    InterstitialDisplayed,
    InterstitialHidden,
    RewardedAdLoaded,
    RewardedAdLoadFailed,
    RewardedAdDisplayFailed,
    RewardedAdDisplayed,
    RewardedAdClicked,
    RewardedAdHidden,
    RewardedAdReceivedReward,
    BannerLoadFailed,
};

class AdSdk {
public:
    // Installs the stand-in for the running runtime with these settings (replacing the
    // settings of one already installed; what is loaded or showing stays).
    static void Configure(const AdSdkSettings& settings);
    static AdSdkSettings Settings();

    static AdSdkCallbacks& Callbacks();

    // Initialisation ----------------------------------------------------------------------
    static void SetSdkKey(const std::string& key);
    // Answers OnSdkInitialized after initDelay. A second call does nothing.
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();

    // Banner: one per ad unit. Create loads it (a load failure answers OnBannerLoadFailed);
    // a created, filled banner shows its strip while shown.
    static void CreateBanner(const std::string& adUnit, AdSdkBannerPosition position);
    static void DestroyBanner(const std::string& adUnit);
    static void SetBannerBackgroundColor(const std::string& adUnit, const glm::vec4& colour);
    static void SetBannerPlacement(const std::string& adUnit, const std::string& placement);
    static void ShowBanner(const std::string& adUnit);
    static void HideBanner(const std::string& adUnit);

    // Interstitial and rewarded: one loaded ad per ad unit at most. A load while one is loaded
    // or loading does nothing. Show uses up the loaded ad; show without one answers a display
    // failure (NotReady).
    static void LoadInterstitial(const std::string& adUnit);
    static bool IsInterstitialReady(const std::string& adUnit);
    static void ShowInterstitial(const std::string& adUnit, const std::string& placement);
    static void LoadRewardedAd(const std::string& adUnit);
    static bool IsRewardedAdReady(const std::string& adUnit);
    static void ShowRewardedAd(const std::string& adUnit, const std::string& placement);

    // The SDK's own diagnostics screen (the stand-in lists its ad units and their state on the
    // overlay; tap to close).
    static void ShowMediationDebugger();
    static bool IsShowingMediationDebugger();

    // What shows now, for tests and tools.
    static bool IsShowingFullScreenAd();
    static bool IsBannerShowing();
    // Closes the full-screen ad as its Close button would (only once the countdown is over,
    // unless `early`, which closes a rewarded ad unrewarded).
    static void CloseFullScreenAd(bool early = false);

    // TEST SEAM: delivers a callback from the worker thread at the start of the next frame
    // after `delaySeconds`, as if the network had produced it (late or duplicated answers).
    static void InjectCallback(AdSdkCallbackKind kind, const std::string& adUnit, int code = 0,
                               const std::string& placement = "", double delaySeconds = 0);
    // Callbacks scheduled and not yet delivered.
    static std::size_t PendingCallbacks();
};

}  // namespace hex
