#pragma once
// AdsDebugButtons: the hidden ad test panel, a development aid for testers on a device.
//
// The panel ("Panel", a child of the component's object, which stays active so the taps are
// timed) is hidden at start. TryOpenTestSuiteClicked() is for a hidden control to call on each
// tap: a tap counts only while the remote IsTestSuiteEnabled is on; a tap within
// AllowedLastClickDeltaTime seconds (unscaled) of the previous one counts ClickCounter down,
// any other tap starts the count again at ClickCounterDefault - 1; a counted tap that finds
// the counter at 1 or below opens the panel (six quick taps by default), starts the count
// afresh and logs the analytics event "TestSuite" / "ShowingAdsDebugButtons".
//
// The buttons call the ads manager and the bound adapter's units directly (see the On...
// operations). The dummy-ads label takes its format from its own text the first time it is
// filled ("DUMMY ADS: {0}") and shows the state after each toggle. Close() hides the panel and
// starts the count afresh. Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/text_format.h"

namespace hex {
class GameObject;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class AdsDebugButtons final : public hex::Behaviour {
public:
    static constexpr const char* k_TestPlacement = "TestPlacement";

    int ClickCounterDefault = 6;
    float AllowedLastClickDeltaTime = 2.0f;  // [s] unscaled
    int ClickCounter = -1;
    hex::Ref<hex::GameObject> Panel;  // found as the child "Panel" when empty
    hex::Ref<hex::Text> ForceDummyAds;

    void TryOpenTestSuiteClicked();
    void Close();
    bool IsOpen() const;
    float m_TimeFromLastClick() const { return m_timeFromLastClick; }  // [s], -1 = never

    // The panel's buttons.
    void OnShowBanner();
    void OnHideBanner();
    void OnDestroyBanner();
    void OnSimulateBannerFailure();
    void OnLoadInterstitial();
    void OnShowInterstitial();
    void OnSimulateInterstitialFailure();
    void OnShowRewardVideo();
    void OnSimulateRewardVideoFailure();
    void OnOpenMediationDebugger();
    void OnToggleDummyAds();

protected:
    void Awake() override;
    void Update() override;

private:
    void Open();
    void ShowDummyAdsState();

    float m_timeFromLastClick = -1;
    UI::CapturedTextFormat m_ForceDummyAdsFormat;
};

}  // namespace QuorvGamesSDKSlim::Ads
