#pragma once
// The welcome screen's two small buttons.
// - SettingsButton: closes "Screen_Welcome", opens "Screen_Settings" and fades the HUD out.
// - VibrationButton: flips the stored IsVibrationOn and shows it on its ImageToggle.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ImageToggle;
}  // namespace QuorvGamesSDKSlim::UI

class SettingsButton final : public hex::Behaviour {
public:
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_SettingsButton;

protected:
    void Awake() override;
    void OnEnable() override;
};

class VibrationButton final : public hex::Behaviour {
public:
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_VibrationButton;
    hex::Ref<QuorvGamesSDKSlim::UI::ImageToggle> m_VibrationImageToggle;

    void UpdateImage();

protected:
    void Awake() override;
    void OnEnable() override;
};
