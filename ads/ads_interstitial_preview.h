#pragma once
// AdsInterstitialPreview: the count-down shown before an interstitial ("AD IN 3, 2, 1"), so
// the ad does not land on the player without warning.
//
// Show(showAd, close) stores both actions, shows StepCount on "Count", activates "Root" and
// counts down on unscaled time (a paused or slowed game still counts): every DelayPerStep
// seconds the step goes down by one; when the wait of step 1 ends the show-ad action runs
// (once), so with the defaults 3, 2, 1 show 0.5 s apart, the ad is asked for 1.5 s after the
// start, 0 is shown behind the ad and the overlay closes 0.5 s later. Close() runs the close
// action once, hides "Root" and stops the count-down: closed before the ad was asked for, no
// ad comes. With IsEnabled false Show runs both actions at once and shows nothing. A Show
// while counting starts over with the new actions. At most one step ends per frame.
//
// The component stays on an active object (the overlay's canvas root) and finds "Root" among
// its children and the "Count" text at any depth below it when they are not set.
//
// Trace: `ad.preview {step}` at each step shown, `ad.preview_closed {asked}` (whether the ad
// was asked for). Main thread only.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class GameObject;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class AdsInterstitialPreview final : public hex::Behaviour {
public:
    bool IsEnabled = true;
    int StepCount = 3;
    float DelayPerStep = 0.5f;  // [s] unscaled
    hex::Ref<hex::GameObject> Root;
    hex::Ref<hex::Text> CountText;

    // Empty actions are skipped.
    void Show(std::function<void()> i_ShowAdCallback, std::function<void()> i_CloseCallback);
    void Show();
    void Close();

    bool IsCounting() const { return m_counting; }
    int Step() const { return m_step; }
    float m_DelayNow() const { return m_delayNow; }  // [s] left in the current step

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowStep();
    void FindRefs();

    std::function<void()> m_showAd;
    std::function<void()> m_close;
    int m_step = 0;
    float m_delayNow = 0;
    bool m_counting = false;
    bool m_asked = false;
};

}  // namespace QuorvGamesSDKSlim::Ads
