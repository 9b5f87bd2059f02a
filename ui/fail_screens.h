#pragma once
// The screens of a lost level. "Screen_LevelFailed" shows the level and restarts it on a tap.
// "Screen_LevelFailedwithRevive" offers, for Menus.TimeToAllowRevive seconds shown as a
// shrinking circle and a countdown, to continue the level after a rewarded video; declining
// (the No thanks button fades in after Menus.TimeToShowNoThanks) or letting the time run out
// ends the level through the game loop's final failure, called while this screen is still
// open. A video that starts pauses the countdown and blocks the buttons; one closed early
// resumes it.

#include "ads/ads_types.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;
}  // namespace QuorvGamesSDKSlim::UI
namespace hex {
class Image;
class Text;
}  // namespace hex
class Scaler;

// Children: "Level ID" (text), "Tap To Restart" (ExtendedButton).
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
class Screen_LevelFailedwithRevive final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_LevelFailedwithRevive";
    std::string ScreenName() const override { return k_ScreenName; }

    hex::Ref<hex::Text> m_LevelNumber;
    hex::Ref<hex::Image> m_RVCircle;
    hex::Ref<hex::Text> m_ReviveTime;
    hex::Ref<Scaler> m_ReviveTimeScaler;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_RV> m_ReviveButton;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim> m_NoThanks;

    float m_CurrReviveDuration() const { return m_currReviveDuration; }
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

    float m_currReviveDuration = 0;
    hex::TweenHandle m_CircleTween;
};
