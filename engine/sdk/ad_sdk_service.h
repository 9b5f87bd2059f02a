#pragma once
// AdSdkService: the running runtime's ad SDK stand-in, what AdSdk's static calls reach (see
// engine/sdk/ad_sdk.h for the behaviour a game sees). It holds the SDK's state, its random
// stream, the schedule of answers not yet due and the worker that delivers them.
//
// The schedule: every answer (a callback, or a banner's fill, which has none) is due at the
// real-time clock of its call plus its latency. At Phase::FrameStart (phase_order::k_adSdk)
// the answers due by then leave the schedule in due order (ties in the order they were
// scheduled); each first applies what it changes in the SDK's state (a loaded ad becomes
// ready, the SDK initialised), is traced, and then the callbacks go to the worker as one
// batch and the main thread waits for it. Answers scheduled during the hand-over wait for
// the next frame, so a callback that reloads at once cannot loop within a frame.
//
// What shows (the placeholder ad, banner strips, the debugger) is AdSdkOverlay's, which
// mirrors this state after every call and at every frame start.
//
// Calls from another thread (a callback on the worker calling the SDK, as adapters do) are
// queued and run on the main thread right after the batch, in the order they were made; the
// queries read the state directly, which is safe from the worker because the main thread
// waits meanwhile.
//
// Owned by the runtime; made by AdSdk::Configure or on the first call. Dies with the runtime:
// the worker is joined, pending answers are dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/runtime.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/ad_sdk_worker.h"

namespace hex {

class AdSdkOverlay;

enum class AdSdkAdKind { Interstitial, Rewarded, Banner };

// "interstitial", "rewarded", "banner" (the trace's `kind`).
const char* AdSdkAdKindName(AdSdkAdKind kind);

class AdSdkService final : public Service {
public:
    // A small salt mixed into the runtime's seed, so the SDK's stream differs from the
    // runtime's own generator even though both come from --seed.
    static constexpr std::uint64_t k_streamSalt = 0xAD5D'C0DE'5EED'0001ull;
    // Answers due within this much of now are delivered (the simulated clock sums floats).
    static constexpr double k_dueEpsilon = 1e-5;

    AdSdkService(Runtime& runtime, const AdSdkSettings& settings);
    ~AdSdkService() override;
    AdSdkService(const AdSdkService&) = delete;
    AdSdkService& operator=(const AdSdkService&) = delete;

    // The running runtime's service, or nullptr (no runtime, or none made yet).
    static AdSdkService* Find();

    bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    // Queues a call made on another thread; it runs on the main thread after the current or
    // next hand-over. Any thread.
    void Defer(std::function<void(AdSdkService&)> call);

    // Everything below: main thread (queries also from the worker during a hand-over).
    void Configure(const AdSdkSettings& settings) { m_settings = settings; }
    const AdSdkSettings& settings() const { return m_settings; }

    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool initialized() const { return m_initialized; }
    void SetHasUserConsent(bool consent);
    bool hasUserConsent() const { return m_consent; }

    void CreateBanner(const std::string& adUnit, AdSdkBannerPosition position);
    void DestroyBanner(const std::string& adUnit);
    void SetBannerBackgroundColor(const std::string& adUnit, const glm::vec4& colour);
    void SetBannerPlacement(const std::string& adUnit, const std::string& placement);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    bool bannerShowing() const;

    // kind: Interstitial or Rewarded.
    void Load(AdSdkAdKind kind, const std::string& adUnit);
    bool IsReady(AdSdkAdKind kind, const std::string& adUnit) const;
    void Show(AdSdkAdKind kind, const std::string& adUnit, const std::string& placement);
    bool showingFullScreenAd() const { return m_showing.has_value(); }
    void CloseFullScreenAd(bool early);

    void ShowMediationDebugger();
    void CloseMediationDebugger();
    bool showingMediationDebugger() const { return m_debuggerShown; }

    void Inject(AdSdkCallbackKind kind, const std::string& adUnit, int code, const std::string& placement,
                double delaySeconds);
    std::size_t pendingCallbacks() const;

    // Brings the overlay in line with the state (after every call, and every frame).
    void SyncOverlay();

    // What a viewer sees, for the overlay ------------------------------------------------
    enum class UnitState { Idle, Loading, Loaded };
    struct FullScreenAd {
        AdSdkAdKind kind = AdSdkAdKind::Interstitial;
        std::string adUnit;
        std::string placement;
        double shownAt = 0;   // real-time clock [s]
        double seconds = 0;   // countdown length [s]
    };
    enum class BannerLoad { Loading, Filled, Failed };
    struct Banner {
        std::uint64_t generation = 0;  // tells a banner's answers from an earlier one's
        AdSdkBannerPosition position = AdSdkBannerPosition::BottomCenter;
        glm::vec4 colour{1.0f};
        std::string placement;
        BannerLoad load = BannerLoad::Loading;
        bool shown = false;
    };
    const std::optional<FullScreenAd>& fullScreenAd() const { return m_showing; }
    // Whole seconds left of the showing ad's countdown (rounded up), 0 once it is over.
    int CountdownSecondsLeft() const;
    bool CountdownOver() const;
    const std::map<std::string, UnitState>& units(AdSdkAdKind kind) const;
    const std::map<std::string, Banner>& banners() const { return m_banners; }

private:
    // One answer on the schedule.
    struct Pending {
        double due = 0;
        std::uint64_t sequence = 0;
        std::optional<AdSdkCallbackKind> callback;  // nothing: an answer without a callback
        AdSdkAdKind adKind = AdSdkAdKind::Interstitial;
        std::string adUnit;
        std::string placement;
        int code = 0;
        AdSdkConfiguration configuration;
        // Main thread, at the hand-over: what the answer changes; false drops it (a banner
        // destroyed meanwhile).
        std::function<bool()> effect;
        bool twice = false;     // delivered a second time right after (duplicateRate)
        bool injected = false;  // InjectCallback's, as given
    };

    void FrameStart();
    void RunDeferred();
    void Schedule(Pending pending, double delay);
    void TraceAnswer(const Pending& pending, bool duplicate) const;
    // A chance in [0, 1) from the SDK's own stream.
    double Draw();
    double Now() const;
    void HoldApplicationPause(bool held);
    Banner* FindBanner(const std::string& adUnit, const char* call);
    void Close(bool early, const char* reason);
    void CloseFromButton();
    void UpdateViewer(double now);

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::thread::id m_mainThread;
    AdSdkSettings m_settings;
    std::mt19937_64 m_random;

    std::string m_sdkKey;
    bool m_initCalled = false;
    bool m_initialized = false;
    bool m_consent = false;
    std::map<std::string, UnitState> m_units[2];  // by AdSdkAdKind (Interstitial, Rewarded)
    std::map<std::string, Banner> m_banners;
    std::set<std::string> m_unknownBannerLogged;
    std::uint64_t m_nextBannerGeneration = 1;
    std::optional<FullScreenAd> m_showing;
    bool m_debuggerShown = false;

    std::vector<Pending> m_schedule;  // sorted by (due, sequence)
    std::uint64_t m_nextSequence = 1;

    std::unique_ptr<AdSdkOverlay> m_overlay;

    std::mutex m_deferMutex;
    std::vector<std::function<void(AdSdkService&)>> m_deferred;  // guarded by m_deferMutex

    // Last: joined before the state its jobs may read goes.
    AdSdkWorker m_worker;
};

}  // namespace hex
