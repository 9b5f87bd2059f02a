#pragma once
// The screens around a level's start: the welcome screen (the level waits behind it: a start
// tap, and a settings button or a vibration switch), the settings screen (music, sound and
// vibration switches) and the consent screen (terms and privacy acceptance). Their buttons are
// set up each time the screen's object is enabled and reset each time the screen closes; a
// screen opened again before its closing ended goes through inactive first (the screen base
// does it), so they are set up again then too.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}
namespace hex {
class GameObject;
}

// "Screen_Welcome": shown at the first frame and by every game reset (m_HideOnReset false);
// it closes itself when the level starts. Children: "Tap To Start Button" (ExtendedButton,
// starts the game), "SettingsButton" (shown when Menus.UseScreenSettings) and
// "VibrationButton" (shown otherwise).
class Screen_Welcome final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_Welcome";
    std::string ScreenName() const override { return k_ScreenName; }

    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_TapToStart;
    hex::Ref<hex::GameObject> m_SettingsButton;
    hex::Ref<hex::GameObject> m_VibrationButton;

    Screen_Welcome() { m_HideOnReset = false; }

    void SetRefs() override;
    // The base's reset (shown at full alpha), then the settings / vibration choice again.
    void Reset() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void ApplySettingsChoice();
    hex::ScopedSubscription m_levelStarted;
};
