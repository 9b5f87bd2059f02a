// AdSdk's static calls: each finds the running runtime's service (making it with the
// default settings on the first call that changes something), forwards to it and brings the
// overlay in line. A call made on another thread (a callback on the SDK's worker) is queued for
// the main thread instead.

#include "engine/sdk/ad_sdk.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/sdk/ad_sdk_service.h"

namespace hex {
namespace {

// The subscribers live in static storage, so subscribing works from any thread without a
// runtime lookup; they are dropped at every runtime boundary, as static events' are.
struct CallbackStore {
    // Declared before reset so that the callbacks exist by the time the constructor registers the
    // hook that clears them.
    AdSdkCallbacks callbacks;
    RuntimeBoundary::ResetId reset;

    // The hook captures this, so the store must stay at one address; that is why copying is
    // deleted below.
    CallbackStore() : reset(RuntimeBoundary::OnReset([this] { Clear(); })) {}
    // Unregisters the hook before the members are destroyed, so a later reset cannot reach a dead
    // store.
    ~CallbackStore() { RuntimeBoundary::Forget(reset); }
    CallbackStore(const CallbackStore&) = delete;
    CallbackStore& operator=(const CallbackStore&) = delete;

    // Drops handlers one callback at a time. A callback added to AdSdkCallbacks needs a line here
    // too, or its subscribers would survive into the next runtime.
    void Clear() {
        AdSdkCallbacks& c = callbacks;
        c.OnSdkInitialized.Clear();
        c.OnInterstitialLoaded.Clear();
        c.OnInterstitialLoadFailed.Clear();
        c.OnInterstitialDisplayFailed.Clear();
        c.OnInterstitialDisplayed.Clear();
        c.OnInterstitialHidden.Clear();
        c.OnRewardedAdLoaded.Clear();
        c.OnRewardedAdLoadFailed.Clear();
        c.OnRewardedAdDisplayFailed.Clear();
        c.OnRewardedAdDisplayed.Clear();
        c.OnRewardedAdClicked.Clear();
        c.OnRewardedAdHidden.Clear();
        c.OnRewardedAdReceivedReward.Clear();
        c.OnBannerLoadFailed.Clear();
    }
};

// Runs `call` on the running runtime's service: now on the main thread (making the service
// when there is none), queued when made on another thread.
template <class Call>
void OnService(const char* name, Call&& call) {
    // Without a runtime there is nowhere to keep a service, so the call is logged and dropped, not
    // saved for later.
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) {
        Log::Error("adsdk: ", name, " called with no engine runtime; ignored");
        return;
    }
    AdSdkService* service = runtime->FindService<AdSdkService>();
    if (service && !service->OnMainThread()) {
        // Returns before the call has run, so a query made straight afterwards on the worker may
        // not see its effect yet. The callable outlives this function, which is why the lambdas
        // passed in capture their arguments by value and not by reference.
        service->Defer(std::forward<Call>(call));
        return;
    }
    if (!service) service = &runtime->AddService<AdSdkService>(*runtime, AdSdkSettings{});
    call(*service);
    // Runs after the call, so the overlay is matched to the state the call has just left.
    service->SyncOverlay();
}

}  // namespace

AdSdkCallbacks& AdSdk::Callbacks() {
    // Built on the first use; C++ makes that initialisation thread-safe, so the first subscriber
    // may come from any thread. The returned reference stays the same across runtimes, and only
    // the handlers are dropped.
    static CallbackStore s_store;
    return s_store.callbacks;
}

void AdSdk::Configure(const AdSdkSettings& settings) {
    // On a first call OnService makes the service with default settings, and this lambda then
    // replaces them, so both cases take the same path.
    OnService("Configure", [settings](AdSdkService& s) { s.Configure(settings); });
}

// Queries go through Find() and not OnService, so asking never creates a service. Without one,
// this returns the defaults that a first changing call would start with.
AdSdkSettings AdSdk::Settings() {
    const AdSdkService* s = AdSdkService::Find();
    return s ? s->settings() : AdSdkSettings{};
}

void AdSdk::SetSdkKey(const std::string& key) {
    OnService("SetSdkKey", [key](AdSdkService& s) { s.SetSdkKey(key); });
}

void AdSdk::InitializeSdk() {
    OnService("InitializeSdk", [](AdSdkService& s) { s.InitializeSdk(); });
}

bool AdSdk::IsInitialized() {
    // No service means nothing has been initialised, so the answer is false. The other yes-or-no
    // queries below follow the same pattern.
    const AdSdkService* s = AdSdkService::Find();
    return s && s->initialized();
}

void AdSdk::SetHasUserConsent(bool consent) {
    OnService("SetHasUserConsent", [consent](AdSdkService& s) { s.SetHasUserConsent(consent); });
}

// False covers both a refusal and consent that was never set; the two cannot be told apart here.
bool AdSdk::HasUserConsent() {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->hasUserConsent();
}

void AdSdk::CreateBanner(const std::string& adUnit, AdSdkBannerPosition position) {
    // The ad unit string is copied into the lambda, because the caller's reference may be gone by
    // the time a queued call runs.
    OnService("CreateBanner", [adUnit, position](AdSdkService& s) { s.CreateBanner(adUnit, position); });
}

void AdSdk::DestroyBanner(const std::string& adUnit) {
    OnService("DestroyBanner", [adUnit](AdSdkService& s) { s.DestroyBanner(adUnit); });
}

void AdSdk::SetBannerBackgroundColor(const std::string& adUnit, const glm::vec4& colour) {
    OnService("SetBannerBackgroundColor", [adUnit, colour](AdSdkService& s) { s.SetBannerBackgroundColor(adUnit, colour); });
}

void AdSdk::SetBannerPlacement(const std::string& adUnit, const std::string& placement) {
    OnService("SetBannerPlacement", [adUnit, placement](AdSdkService& s) { s.SetBannerPlacement(adUnit, placement); });
}

void AdSdk::ShowBanner(const std::string& adUnit) {
    OnService("ShowBanner", [adUnit](AdSdkService& s) { s.ShowBanner(adUnit); });
}

void AdSdk::HideBanner(const std::string& adUnit) {
    OnService("HideBanner", [adUnit](AdSdkService& s) { s.HideBanner(adUnit); });
}

void AdSdk::LoadInterstitial(const std::string& adUnit) {
    // Interstitial and rewarded ads share the service's Load, Show and IsReady, and differ only in
    // the kind passed. Keep the kind the same across the three calls of a family, or a load would
    // fill one kind while the query asks about the other.
    OnService("LoadInterstitial", [adUnit](AdSdkService& s) { s.Load(AdSdkAdKind::Interstitial, adUnit); });
}

bool AdSdk::IsInterstitialReady(const std::string& adUnit) {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->IsReady(AdSdkAdKind::Interstitial, adUnit);
}

// Returns nothing about success: the outcome arrives through the display callbacks, also when no
// ad was loaded.
void AdSdk::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
    OnService("ShowInterstitial",
              [adUnit, placement](AdSdkService& s) { s.Show(AdSdkAdKind::Interstitial, adUnit, placement); });
}

void AdSdk::LoadRewardedAd(const std::string& adUnit) {
    OnService("LoadRewardedAd", [adUnit](AdSdkService& s) { s.Load(AdSdkAdKind::Rewarded, adUnit); });
}

bool AdSdk::IsRewardedAdReady(const std::string& adUnit) {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->IsReady(AdSdkAdKind::Rewarded, adUnit);
}

void AdSdk::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
    OnService("ShowRewardedAd", [adUnit, placement](AdSdkService& s) { s.Show(AdSdkAdKind::Rewarded, adUnit, placement); });
}

void AdSdk::ShowMediationDebugger() {
    OnService("ShowMediationDebugger", [](AdSdkService& s) { s.ShowMediationDebugger(); });
}

bool AdSdk::IsShowingMediationDebugger() {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->showingMediationDebugger();
}

bool AdSdk::IsShowingFullScreenAd() {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->showingFullScreenAd();
}

bool AdSdk::IsBannerShowing() {
    const AdSdkService* s = AdSdkService::Find();
    return s && s->bannerShowing();
}

// Passes early on unchanged; whether the ad may close yet is decided in the service, not here.
void AdSdk::CloseFullScreenAd(bool early) {
    OnService("CloseFullScreenAd", [early](AdSdkService& s) { s.CloseFullScreenAd(early); });
}

// Goes through OnService like the other changing calls, so injecting into a runtime without a
// service first makes one with the default settings. All five values are copied, since delivery
// happens later.
void AdSdk::InjectCallback(AdSdkCallbackKind kind, const std::string& adUnit, int code, const std::string& placement,
                           double delaySeconds) {
    OnService("InjectCallback", [kind, adUnit, code, placement, delaySeconds](AdSdkService& s) {
        s.Inject(kind, adUnit, code, placement, delaySeconds);
    });
}

// Zero also stands for no service at all, so a test can wait for this to reach zero without
// configuring the SDK first.
std::size_t AdSdk::PendingCallbacks() {
    const AdSdkService* s = AdSdkService::Find();
    return s ? s->pendingCallbacks() : 0;
}

}  // namespace hex
