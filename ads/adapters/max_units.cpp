/*
 * Drives the banner, interstitial and rewarded ads through the ad SDK. Initialize creates the
 * unit's gate and subscribes its handlers through PostingTo; a handler first drops answers for
 * other ad units, then updates the unit's retry state, flow or record. A show stores its record
 * before calling the SDK, because later answers are raised on that record. The interstitial and
 * rewarded units keep themselves stocked: a hide, a display failure and a failed load each lead to
 * another load request. The simulate operations send made-up answers down the same PostingTo path.
 */
#include "ads/adapters/max_units.h"

#include <glm/vec4.hpp>

#include "engine/sdk/ad_sdk.h"
#include "framework/game_settings.h"

namespace QuorvGamesSDKSlim::Ads {

namespace {
constexpr const char* k_Banner = "banner";
constexpr const char* k_Interstitial = "interstitial";
constexpr const char* k_Rewarded = "rewarded";

const MAXAdUnitIds& AdUnits() { return GameSettings::Instance()->AdsMediation.MAX.AdUnits(); }

// The SDK answers for every ad unit it serves; a unit listens to its own alone.
bool IsOwnAnswer(const std::string& adUnit, const std::string& own, const char* kind, const char* callback) {
    if (adUnit == own) return true;
    // The caller returns on false, so an answer for unit "B" arriving at unit "A" leaves a trace
    // but changes no state.
    TraceIgnored(kind, callback, "other_ad_unit");
    return false;
}

// Only an exact match with k_NonePlacement is replaced; other text goes to the SDK unchanged. The
// result refers to one of the two arguments, so both must outlive its use.
const std::string& OrDefault(const std::string& placement, const std::string& fallback) {
    return placement == k_NonePlacement ? fallback : placement;
}
}  // namespace

// Banner ------------------------------------------------------------------------------------

std::string MAXBanner::AdUnitId() { return AdUnits().BannerAdUnitId; }

// Created on first need, because a simulate operation may run before Initialize. Later calls keep
// the same gate, which the subscribed handlers already hold.
void MAXBanner::EnsureGate() {
    if (!m_gate) m_gate = MainThreadGate::For(*this);
}

void MAXBanner::Initialize() {
    EnsureGate();
    // A non-empty list means an earlier call has subscribed. Subscribing again would raise each
    // load failure twice.
    if (!m_sdk.empty()) return;
    m_sdk.Add(hex::AdSdk::Callbacks().OnBannerLoadFailed, PostingTo(m_gate, this, &MAXBanner::OnLoadFailed));
}

void MAXBanner::ShowBanner(BannerEvents& i_BannerEvents) {
    m_record.Keep(i_BannerEvents);
    const std::string adUnit = AdUnitId();
    // Background colour and placement are set only at creation. A later show with a different
    // placement reuses the existing banner and its first placement until DestroyBanner clears the
    // flag.
    if (!m_isBannerRequested) {
        m_isBannerRequested = true;
        // Drops a banner the SDK may still hold under this id, so that the create below starts
        // afresh.
        hex::AdSdk::DestroyBanner(adUnit);
        hex::AdSdk::CreateBanner(adUnit, hex::AdSdkBannerPosition::BottomCenter);
        hex::AdSdk::SetBannerBackgroundColor(adUnit, glm::vec4(1, 1, 1, 1));
        hex::AdSdk::SetBannerPlacement(adUnit, OrDefault(i_BannerEvents.PlacementId, AndroidPlacementId));
    }
    hex::AdSdk::ShowBanner(adUnit);
    i_BannerEvents.OnShown();
}

// Leaves m_isBannerRequested set, so the next show brings back the same banner instead of creating
// one.
void MAXBanner::HideBanner() {
    hex::AdSdk::HideBanner(AdUnitId());
    m_record.Get().OnHidden();
}

void MAXBanner::DestroyBanner() {
    hex::AdSdk::DestroyBanner(AdUnitId());
    m_isBannerRequested = false;
    BannerEvents& record = m_record.Get();
    // Destroyed is raised before hidden, and a destroy raises both, so a listener that only
    // follows hidden learns of it too.
    record.OnDestroyed();
    record.OnHidden();
}

void MAXBanner::SimulateFailedBannerLoad() {
    EnsureGate();
    // The result is dropped on purpose: the call makes sure a record is there before the posted
    // failure is handled.
    m_record.Get();
    PostingTo(m_gate, this, &MAXBanner::OnLoadFailed)(AdUnitId(), k_SimulatedErrorCode);
}

void MAXBanner::OnLoadFailed(const std::string& adUnit, int code) {
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Banner, "load_failed")) return;
    m_record.Get().OnFailed(IAdNetworkError(code, adUnit));
}

// Interstitial ------------------------------------------------------------------------------

std::string MAXInterstitial::AdUnitId() { return AdUnits().InterstitialAdUnitId; }

void MAXInterstitial::EnsureGate() {
    if (!m_gate) m_gate = MainThreadGate::For(*this);
}

void MAXInterstitial::Initialize() {
    EnsureGate();
    // The five subscriptions are added together, so a non-empty list means they are all in place.
    if (!m_sdk.empty()) return;
    hex::AdSdkCallbacks& sdk = hex::AdSdk::Callbacks();
    m_sdk.Add(sdk.OnInterstitialLoaded, PostingTo(m_gate, this, &MAXInterstitial::OnLoaded));
    m_sdk.Add(sdk.OnInterstitialLoadFailed, PostingTo(m_gate, this, &MAXInterstitial::OnLoadFailed));
    m_sdk.Add(sdk.OnInterstitialDisplayFailed, PostingTo(m_gate, this, &MAXInterstitial::OnDisplayFailed));
    m_sdk.Add(sdk.OnInterstitialDisplayed, PostingTo(m_gate, this, &MAXInterstitial::OnDisplayed));
    m_sdk.Add(sdk.OnInterstitialHidden, PostingTo(m_gate, this, &MAXInterstitial::OnHidden));
}

void MAXInterstitial::LoadInterstitial() { hex::AdSdk::LoadInterstitial(AdUnitId()); }

bool MAXInterstitial::IsInterstitialAvailable() { return hex::AdSdk::IsInterstitialReady(AdUnitId()); }

void MAXInterstitial::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    // The record is kept even when no ad is ready and the call ends in a load, so it already
    // replaces the previous one by then.
    m_flow.Keep(i_InterstitialEvents);
    if (!i_IsDummyAd) {
        if (!IsInterstitialAvailable()) {
            LoadInterstitial();
            return;
        }
        // The flow is begun before the SDK is called, so it is already running when the displayed
        // or failed answer is handled.
        m_flow.Begin();
        hex::AdSdk::ShowInterstitial(AdUnitId(), OrDefault(i_InterstitialEvents.PlacementId, AndroidPlacementId));
    } else {
        // A dummy show makes no SDK call and posts no displayed answer;
        // SimulateShownSuccessAndClose later supplies both displayed and hidden.
        m_flow.Begin();
    }
    i_InterstitialEvents.OnOpened();
}

void MAXInterstitial::SimulateShownSuccessAndClose() {
    EnsureGate();
    m_flow.BeginSimulated();
    const std::string adUnit = AdUnitId();
    // Posted in the order a real ad reports them, so the mute on display comes before the restore
    // on close. The hidden handler also requests a real load from the SDK.
    PostingTo(m_gate, this, &MAXInterstitial::OnDisplayed)(adUnit, std::string());
    PostingTo(m_gate, this, &MAXInterstitial::OnHidden)(adUnit, std::string());
}

void MAXInterstitial::SimulateFailedInterstitialLoad() {
    EnsureGate();
    m_flow.Record();
    // Handled like a real failure: it counts as a failed attempt and schedules a retry, while the
    // game's record gets no callback.
    PostingTo(m_gate, this, &MAXInterstitial::OnLoadFailed)(AdUnitId(), k_SimulatedErrorCode);
}

void MAXInterstitial::OnLoaded(const std::string& adUnit) {
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Interstitial, "loaded")) return;
    m_retry.Loaded();
}

void MAXInterstitial::OnLoadFailed(const std::string& adUnit, int code) {
    (void)code;  // a failed load is not the game's business: it only waits for its retry
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Interstitial, "load_failed")) return;
    // Must run before the trace and the post below, since both read the state this failure
    // produces, including the delay.
    m_retry.Failed();
    TraceRetry(k_Interstitial, m_retry);
    // If this load fails too, its answer comes back here, so the retries go on until a load
    // succeeds. The gate exists here because handlers are only reached through postings made after
    // EnsureGate.
    m_gate->Post([this] { LoadInterstitial(); }, static_cast<float>(m_retry.Delay()));
}

void MAXInterstitial::OnDisplayFailed(const std::string& adUnit, int code) {
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Interstitial, "display_failed")) return;
    // The failure is raised before the next load is requested; OnHidden does it the other way
    // round.
    m_flow.DisplayFailed(IAdNetworkError(code, adUnit));
    LoadInterstitial();
}

void MAXInterstitial::OnDisplayed(const std::string& adUnit, const std::string& placement) {
    (void)placement;
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Interstitial, "displayed")) return;
    m_flow.Displayed();
}

void MAXInterstitial::OnHidden(const std::string& adUnit, const std::string& placement) {
    (void)placement;
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Interstitial, "hidden")) return;
    // Requested before closed is raised, so the next load is already under way when the game's
    // callback runs.
    LoadInterstitial();
    m_flow.Hidden();
}

// Rewarded video ----------------------------------------------------------------------------

std::string MAXRewardVideo::AdUnitId() { return AdUnits().RewardedAdUnitId; }

void MAXRewardVideo::EnsureGate() {
    if (!m_gate) m_gate = MainThreadGate::For(*this);
}

void MAXRewardVideo::Initialize() {
    EnsureGate();
    // Only the subscriptions are guarded. The load below runs on each call, after the handlers are
    // in place so that its answer is not missed.
    if (m_sdk.empty()) {
        hex::AdSdkCallbacks& sdk = hex::AdSdk::Callbacks();
        m_sdk.Add(sdk.OnRewardedAdLoaded, PostingTo(m_gate, this, &MAXRewardVideo::OnLoaded));
        m_sdk.Add(sdk.OnRewardedAdLoadFailed, PostingTo(m_gate, this, &MAXRewardVideo::OnLoadFailed));
        m_sdk.Add(sdk.OnRewardedAdDisplayFailed, PostingTo(m_gate, this, &MAXRewardVideo::OnDisplayFailed));
        m_sdk.Add(sdk.OnRewardedAdDisplayed, PostingTo(m_gate, this, &MAXRewardVideo::OnDisplayed));
        m_sdk.Add(sdk.OnRewardedAdHidden, PostingTo(m_gate, this, &MAXRewardVideo::OnHidden));
        m_sdk.Add(sdk.OnRewardedAdReceivedReward, PostingTo(m_gate, this, &MAXRewardVideo::OnReward));
    }
    LoadRewardVideo();
}

void MAXRewardVideo::LoadRewardVideo() { hex::AdSdk::LoadRewardedAd(AdUnitId()); }

bool MAXRewardVideo::IsRewardVideoAvailable() { return hex::AdSdk::IsRewardedAdReady(AdUnitId()); }

void MAXRewardVideo::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    m_flow.Keep(i_RewardVideoEvents);
    if (i_IsDummyAd) {
        // The dummy-ad screen takes the ad's place; it ends through the simulate operations.
        EnsureGate();
        m_flow.Begin();
        // No SDK will report this ad as displayed, so the answer is posted here, under the unit's
        // own id to pass the check in OnDisplayed.
        PostingTo(m_gate, this, &MAXRewardVideo::OnDisplayed)(AdUnitId(), i_RewardVideoEvents.PlacementId);
        return;
    }
    // Ends without a callback or a new load; loading is driven by Initialize, the hide and failure
    // handlers and the retries.
    if (!IsRewardVideoAvailable()) return;
    m_flow.Begin();
    hex::AdSdk::ShowRewardedAd(AdUnitId(), i_RewardVideoEvents.PlacementId);
}

void MAXRewardVideo::SimulateShownSuccessAndClose() {
    EnsureGate();
    m_flow.BeginSimulated();
    const std::string adUnit = AdUnitId();
    // The reward is posted before the close, so the flow knows of it when it handles hidden.
    // Displayed is not posted, because a dummy show posts its own.
    PostingTo(m_gate, this, &MAXRewardVideo::OnReward)(adUnit, std::string());
    PostingTo(m_gate, this, &MAXRewardVideo::OnHidden)(adUnit, std::string());
}

void MAXRewardVideo::SimulateFailedRewardVideoLoad() {
    EnsureGate();
    m_flow.BeginSimulated();
    const std::string adUnit = AdUnitId();
    // Sends a display failure, not a load failure: OnLoadFailed would only schedule a retry and
    // tell the game nothing. Hidden follows to end the ad, and as both handlers request a load,
    // one call here leads to two requests.
    PostingTo(m_gate, this, &MAXRewardVideo::OnDisplayFailed)(adUnit, k_SimulatedErrorCode);
    PostingTo(m_gate, this, &MAXRewardVideo::OnHidden)(adUnit, std::string());
}

void MAXRewardVideo::OnLoaded(const std::string& adUnit) {
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "loaded")) return;
    m_retry.Loaded();
}

void MAXRewardVideo::OnLoadFailed(const std::string& adUnit, int code) {
    (void)code;  // a failed load is not the game's business: it only waits for its retry
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "load_failed")) return;
    // Comes first for the same reason as in the interstitial: the trace and the delay below
    // describe this failure.
    m_retry.Failed();
    TraceRetry(k_Rewarded, m_retry);
    m_gate->Post([this] { LoadRewardVideo(); }, static_cast<float>(m_retry.Delay()));
}

void MAXRewardVideo::OnDisplayFailed(const std::string& adUnit, int code) {
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "display_failed")) return;
    m_flow.DisplayFailed(IAdNetworkError(code, adUnit));
    LoadRewardVideo();
}

void MAXRewardVideo::OnDisplayed(const std::string& adUnit, const std::string& placement) {
    (void)placement;
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "displayed")) return;
    m_flow.Displayed();
}

void MAXRewardVideo::OnHidden(const std::string& adUnit, const std::string& placement) {
    (void)placement;
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "hidden")) return;
    LoadRewardVideo();
    // Unlike the interstitial's, this flow is handed the gate. The dereference holds because this
    // handler only runs from a posting, which needs the gate to exist.
    m_flow.Hidden(*m_gate);
}

void MAXRewardVideo::OnReward(const std::string& adUnit, const std::string& placement) {
    (void)placement;
    if (!IsOwnAnswer(adUnit, AdUnitId(), k_Rewarded, "reward")) return;
    m_flow.Reward();
}

}  // namespace QuorvGamesSDKSlim::Ads
