#pragma once
// "Screen_Settings": three ToggleButton2s in hierarchy order (music, sound effects,
// vibration; a toggle that is on stands for enabled) and "CloseButton". The toggles are
// configured once, the first time the screen runs; closing it reopens the welcome screen and
// the HUD with a fade.

#include <vector>

#include "engine/core/object.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ToggleButton2;
}  // namespace QuorvGamesSDKSlim::UI

class Screen_Settings final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_Settings";
    std::string ScreenName() const override { return k_ScreenName; }

    std::vector<hex::Ref<QuorvGamesSDKSlim::UI::ToggleButton2>> m_Toggles;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_CloseButton;

    void SetRefs() override;
    using MenuScreenBase::Close;
    // The base's close (default animation), then "Screen_Welcome" and the HUD open with a fade
    // (each only when it exists). Close(bool) is the base's alone.
    void Close() override;

protected:
    void OnEnable() override;
    void Start() override;
};
