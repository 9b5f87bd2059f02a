#pragma once
// The screens of a lost level. "Screen_LevelFailed" shows the level and restarts it on a tap.
// "Screen_LevelFailedwithRevive" offers, for Menus.TimeToAllowRevive seconds shown as a
// shrinking circle and a countdown, to continue the level after a rewarded video; declining
// (the No thanks button fades in after Menus.TimeToShowNoThanks) or letting the time run out
// ends the level through the game loop's final failure, called while this screen is still
// open. A video that starts pauses the countdown and blocks the buttons; one closed early
// resumes it.

#include <string>

#include "ads/ads_types.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/config_types.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;
}  // namespace QuorvGamesSDKSlim::UI
namespace QuorvGamesSDKSlim::Animation {
class Scaler;
}
namespace hex {
class Image;
class Text;
}  // namespace hex

// "LEVEL " and the stored CurrentLevel: the title both screens show.
std::string FailScreenLevelTitle();

// Children: "Level ID" (text), "Tap To Restart" (ExtendedButton).
// Each enabling sets the restart button up and shows the stored level; the tap resets the
// game (which reloads the level and shows the welcome screen), then closes this screen.
class Screen_LevelFailed final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_LevelFailed";
    std::string ScreenName() const override { return k_ScreenName; }

    hex::Ref<hex::Text> m_LevelNumber;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_TapToRestart;

    void SetRefs() override;

protected:
    void OnEnable() override;

private:
    void OnTapToRestart();
};

// Children: "Level ID" (text), "RV Circle" (radial-fill image), "Revive Time" (text with a
// Scaler), "Revive Button" (ExtendedButton_RV), "No Thanks Button" (ExtendedButton_FadeAnim).
//
// Every enabling starts the offer afresh: the revive button set up for the placement
// "LevelFailedRevive_ReviveRV", the No thanks button fading in (m_NoThanksTween), the countdown
// from TimeToAllowRevive down to 0 in game time (linear), the circle's fill the share of time
// left and the label the whole seconds left rounded up (popping its Scaler when it changes).
// The offer ends once, by the first of: the countdown's end or No thanks (the game loop's
// GameOver(true), called while the screen is still open, then the screen closes) or a watched
// video (LevelContinue, then it closes). A video outcome that arrives after the offer ended
// (the screen closed, reset or opened again meanwhile) changes nothing: a late reward must not
// continue a level that has already failed or been reloaded. Disabling the screen stops its
// countdown, so a screen closed from outside never ends a level on its own later.
class Screen_LevelFailedwithRevive final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_LevelFailedwithRevive";
    std::string ScreenName() const override { return k_ScreenName; }

    hex::Ref<hex::Text> m_LevelNumber;
    hex::Ref<hex::Image> m_RVCircle;
    hex::Ref<hex::Text> m_ReviveTime;
    hex::Ref<QuorvGamesSDKSlim::Animation::Scaler> m_ReviveTimeScaler;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_RV> m_ReviveButton;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim> m_NoThanks;

    // Seconds of the offer left (TimeToAllowRevive at the enabling, 0 at its end).
    float m_CurrReviveDuration() const { return m_currReviveDuration; }
    // The countdown runs: the offer is open and no video is showing.
    bool IsCountdownRunning() const;

    void SetRefs() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RewardVideoButtonCallback(QuorvGamesSDKSlim::eRewardVideoCallResult result);
    void ReviveSuccess();
    void ReviveFailed();
    void OnNoThanksButtonClick();
    void GameOver();
    void ShowSecondsLeft();
    // True while the offer made by the enabling numbered `offer` is still open.
    bool Offering(unsigned offer) const { return m_offerOpen && offer == m_offer; }

    float m_currReviveDuration = 0;
    hex::Tween m_CircleTween;
    unsigned m_offer = 0;  // counts enablings
    bool m_offerOpen = false;
};
