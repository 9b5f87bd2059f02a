/*
 * Counts quick taps on a hidden control until the test panel opens, then serves the panel's
 * buttons. Update keeps the time since the last tap, which TryOpenTestSuiteClicked checks before
 * it lowers ClickCounter and in the end calls Open; Open and Close both put the counter and the
 * timer back to -1. Show, hide and load requests go through the ads manager, while simulated
 * failures go straight to the adapter's ad unit. Without a manager, an adapter or a unit those ad
 * buttons do nothing.
 */
#include "ads/ads_debug_buttons.h"

#include "ads/ad_presentation_services.h"
#include "ads/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "services/remote_settings_manager.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

// Asks IsInstanceNull first, so a button pressed while no manager exists gets null and never
// reaches Instance().
AdsManager* Ads() { return AdsManager::IsInstanceNull() ? nullptr : &AdsManager::Instance(); }

IMediationNetwork* Adapter() {
    AdsManager* ads = Ads();
    return ads ? ads->BoundAdapter() : nullptr;
}

}  // namespace

void AdsDebugButtons::Awake() {
    if (!Panel) {
        if (hex::Transform* panel = transform().Find("Panel")) Panel = &panel->gameObject();
    }
    // There is no development editor here: the panel always starts hidden.
    if (Panel) Panel->SetActive(false);
    ShowDummyAdsState();
}

void AdsDebugButtons::Update() {
    // A negative time means there is no earlier tap, so it must not grow: from -1 it would pass 0
    // after one second, and a first tap would then look quick, find ClickCounter at -1 and open
    // the panel at once.
    if (m_timeFromLastClick >= 0) m_timeFromLastClick += hex::Time::unscaledDeltaTime();
}

void AdsDebugButtons::TryOpenTestSuiteClicked() {
    if (!RemoteSettingsManager::Instance().FirebaseRemoteConfig().IsTestSuiteEnabled.Value()) return;
    const bool quick = m_timeFromLastClick >= 0 && m_timeFromLastClick <= AllowedLastClickDeltaTime;
    m_timeFromLastClick = 0;
    if (!quick) {
        // With the default of 6 the first tap leaves 5, taps two to five bring it down to 1, and
        // the sixth goes on to Open.
        ClickCounter = ClickCounterDefault - 1;
        return;
    }
    if (ClickCounter > 1) {
        --ClickCounter;
        return;
    }
    Open();
}

void AdsDebugButtons::Open() {
    // A seventh quick tap must not open (and log) again: the count starts afresh.
    ClickCounter = -1;
    m_timeFromLastClick = -1;
    if (Panel) Panel->SetActive(true);
    ShowDummyAdsState();
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.test_panel").Field("open", true);
    LogPresentationEvent("TestSuite", "ShowingAdsDebugButtons");
}

void AdsDebugButtons::Close() {
    if (Panel) Panel->SetActive(false);
    ClickCounter = -1;
    m_timeFromLastClick = -1;
}

bool AdsDebugButtons::IsOpen() const { return Panel && Panel->activeSelf(); }

void AdsDebugButtons::ShowDummyAdsState() {
    if (!ForceDummyAds) return;
    // The setting is read afresh on each call, so the label is right after a toggle as well as at
    // start.
    const bool on = GameConfig::Instance()->AdsMediation.UseDummyAdsOnDevice();
    m_ForceDummyAdsFormat.Show(*ForceDummyAds, on ? "ON" : "OFF");
}

void AdsDebugButtons::OnShowBanner() {
    if (AdsManager* ads = Ads()) ads->InvokeBannerShown();
}
void AdsDebugButtons::OnHideBanner() {
    if (AdsManager* ads = Ads()) ads->InvokeBannerHidden();
}
void AdsDebugButtons::OnDestroyBanner() {
    if (AdsManager* ads = Ads()) ads->InvokeDestroyBanner();
}
void AdsDebugButtons::OnSimulateBannerFailure() {
    if (IMediationNetwork* adapter = Adapter()) {
        if (IBanner* unit = adapter->Banner()) unit->SimulateFailedBannerLoad();
    }
}
void AdsDebugButtons::OnLoadInterstitial() {
    if (AdsManager* ads = Ads()) ads->LoadInterstitial();
}
void AdsDebugButtons::OnShowInterstitial() {
    if (AdsManager* ads = Ads()) ads->InvokeInterstitialShown();
}
void AdsDebugButtons::OnSimulateInterstitialFailure() {
    if (IMediationNetwork* adapter = Adapter()) {
        if (IInterstitial* unit = adapter->Interstitial()) unit->SimulateFailedInterstitialLoad();
    }
}
void AdsDebugButtons::OnShowRewardVideo() {
    // The returned result is dropped, so a refusal does not show on the panel, only in the
    // manager's trace and log.
    if (AdsManager* ads = Ads()) ads->ShowRewardVideo([](const std::string&) {}, k_TestPlacement, {}, {}, {});
}
void AdsDebugButtons::OnSimulateRewardVideoFailure() {
    if (IMediationNetwork* adapter = Adapter()) {
        if (IRewardVideo* unit = adapter->RewardVideo()) unit->SimulateFailedRewardVideoLoad();
    }
}
void AdsDebugButtons::OnOpenMediationDebugger() {
    if (AdsManager* ads = Ads()) ads->ShowMediationDebugPanel();
}
void AdsDebugButtons::OnToggleDummyAds() {
    GameConfig::Instance()->AdsMediation.ToggleForceUseDummyAdsOnDevice();
    ShowDummyAdsState();
}

}  // namespace QuorvGamesSDKSlim::Ads
