#include "ads/ads_screens_dummy.h"

#include "ads/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/ui/button.h"
#include "framework/game_config.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

AdsMediation& Settings() { return GameConfig::Instance()->AdsMediation; }

// The bound adapter of the scene's ads manager, if there is one.
IMediationNetwork* Adapter() {
    // The null test comes first so that Instance() is reached only when there is a manager. On a
    // null result the button handlers still hide their screen but simulate nothing.
    if (AdsManager::IsInstanceNull()) return nullptr;
    return AdsManager::Instance().BoundAdapter();
}

void Hide(const hex::Ref<hex::GameObject>& screen) {
    if (screen) screen->SetActive(false);
}

}  // namespace

bool AdsScreensDummy::IsActive() const { return m_IsAdsScreensDummyEnabledEditor || Settings().UseDummyAdsOnDevice(); }

void AdsScreensDummy::Awake() {
    m_originalUseDummyAds = Settings().m_UseDummyAdsOnDevice;
    m_switch = AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.AddScoped(
        [this](bool value) { OnSwitchChanged(value); });
    Register();
}

void AdsScreensDummy::OnDestroy() {
    // The subscription goes first, so a switch change during teardown cannot register the
    // listeners again.
    m_switch.Reset();
    Unregister();
    Settings().m_UseDummyAdsOnDevice = m_originalUseDummyAds;
}

void AdsScreensDummy::OnSwitchChanged(bool i_Value) {
    Unregister();
    if (i_Value) Register();
}

void AdsScreensDummy::Register() {
    // A second pass would overwrite the stored tokens and leave the first set of listeners with no
    // way to be removed.
    if (m_registered || !IsActive()) return;
    m_registered = true;
    // The handlers hold this reference instead of a bare this and test it at each call, so one
    // that runs after the component is destroyed does nothing.
    const hex::Ref<AdsScreensDummy> self(this);
    m_interstitialOpened = AdsManagerBase::InterstitialEventsGlobal().OpenEvent.Add([self](const std::string&) {
        if (self && self->InterstitialScreen) self->InterstitialScreen->SetActive(true);
    });
    m_rewardVideoOpened = AdsManagerBase::RewardVideoEventsGlobal().OpenEvent.Add([self](const std::string&) {
        if (self && self->RewardVideoScreen) self->RewardVideoScreen->SetActive(true);
    });
    if (InterstitialScreenCloseButton) {
        m_interstitialClose = InterstitialScreenCloseButton->onClick().AddListener([self] {
            if (!self) return;
            // Hiding comes before the simulated close: if that close leads straight to another
            // interstitial, this handler does not hide the new one.
            Hide(self->InterstitialScreen);
            if (IMediationNetwork* adapter = Adapter()) {
                if (IInterstitial* unit = adapter->Interstitial()) unit->SimulateShownSuccessAndClose();
            }
        });
    }
    if (RewardVideoScreenCloseButton) {
        m_rewardVideoClose = RewardVideoScreenCloseButton->onClick().AddListener([self] {
            if (!self) return;
            Hide(self->RewardVideoScreen);
            if (IMediationNetwork* adapter = Adapter()) {
                if (IRewardVideo* unit = adapter->RewardVideo()) unit->SimulateShownSuccessAndClose();
            }
        });
    }
    if (RewardVideoScreenFailButton) {
        m_rewardVideoFail = RewardVideoScreenFailButton->onClick().AddListener([self] {
            if (!self) return;
            Hide(self->RewardVideoScreen);
            if (IMediationNetwork* adapter = Adapter()) {
                if (IRewardVideo* unit = adapter->RewardVideo()) unit->SimulateFailedRewardVideoLoad();
            }
        });
    }
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.dummy_screens").Field("registered", true);
}

void AdsScreensDummy::Unregister() {
    // Tests the flag and not IsActive(), since the switch may already be off while the listeners
    // are still in place.
    if (!m_registered) return;
    m_registered = false;
    AdsManagerBase::InterstitialEventsGlobal().OpenEvent.Remove(m_interstitialOpened);
    AdsManagerBase::RewardVideoEventsGlobal().OpenEvent.Remove(m_rewardVideoOpened);
    if (InterstitialScreenCloseButton) InterstitialScreenCloseButton->onClick().RemoveListener(m_interstitialClose);
    if (RewardVideoScreenCloseButton) RewardVideoScreenCloseButton->onClick().RemoveListener(m_rewardVideoClose);
    if (RewardVideoScreenFailButton) RewardVideoScreenFailButton->onClick().RemoveListener(m_rewardVideoFail);
    m_interstitialOpened = m_rewardVideoOpened = 0;
    m_interstitialClose = m_rewardVideoClose = m_rewardVideoFail = 0;
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.dummy_screens").Field("registered", false);
}

}  // namespace QuorvGamesSDKSlim::Ads
