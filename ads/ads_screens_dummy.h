#pragma once
// AdsScreensDummy: the screens that stand in for ads in dummy-ad mode (no ad network asked).
// Active when m_IsAdsScreensDummyEnabledEditor is set or the configuration's
// UseDummyAdsOnDevice() is (never in a release build).
//
// While active it is registered: the global interstitial "opened" list activates
// InterstitialScreen, the global rewarded-video "opened" list activates RewardVideoScreen; the
// interstitial's close button ends the ad through the bound adapter's interstitial
// SimulateShownSuccessAndClose(), the rewarded video's close button through its
// SimulateShownSuccessAndClose() (reward, then closed watched) and its fail button through
// SimulateFailedRewardVideoLoad() (failed, then closed unwatched). Each of those buttons also
// hides the screen it is on, as an ad's own close button would: the component itself never
// hides a screen (switching dummy mode off while a dummy ad shows leaves that screen up, and
// its buttons still end that ad).
//
// When it wakes it remembers the configuration's dummy switch and subscribes to its change
// event; a change unregisters everything at once and registers again when the new value is
// on (and dummy mode is in effect). When destroyed it unsubscribes and puts the switch back
// as it found it. Main thread only.

#include "ads/ad_events.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hex {
class Button;
class GameObject;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class AdsScreensDummy final : public hex::Behaviour {
public:
    hex::Ref<hex::GameObject> InterstitialScreen;
    hex::Ref<hex::GameObject> RewardVideoScreen;
    hex::Ref<hex::Button> InterstitialScreenCloseButton;
    hex::Ref<hex::Button> RewardVideoScreenCloseButton;
    hex::Ref<hex::Button> RewardVideoScreenFailButton;
    bool m_IsAdsScreensDummyEnabledEditor = false;

    bool m_OriginalUseDummyAdsOnDeviceValue() const { return m_originalUseDummyAds; }
    bool IsRegistered() const { return m_registered; }
    // Dummy mode is in effect.
    bool IsActive() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void OnSwitchChanged(bool i_Value);

    bool m_originalUseDummyAds = false;
    bool m_registered = false;
    hex::ScopedSubscription m_switch;
    AdCallbackList<const std::string&>::Token m_interstitialOpened = 0;
    AdCallbackList<const std::string&>::Token m_rewardVideoOpened = 0;
    hex::SubscriptionToken m_interstitialClose = 0;
    hex::SubscriptionToken m_rewardVideoClose = 0;
    hex::SubscriptionToken m_rewardVideoFail = 0;
};

}  // namespace QuorvGamesSDKSlim::Ads
