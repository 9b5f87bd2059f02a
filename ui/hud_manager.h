#pragma once
// HUDManager: the in-level overlay. The level label ("LEVEL " and the stored CurrentLevel),
// an optional progress bar, an optional virtual joystick and a full-screen invisible input
// button whose press and release feed InputManager. The HUD fades as a whole through its
// first canvas group (Open / Close); the group stays interactive, only its alpha changes.
// The coin counter sits on a canvas of its own above the screens (ui/hud_layout.h); the
// manager knows its move target (m_CoinsTarget, set by the builder), where flying coins land.
//
// Children found by name when it wakes: "Input" (ExtendedButton), "Level ID" (Text),
// "Joystick" and "JoystickHandle" (Image), "ProgressBar" (ProgressBar); the canvas is the one
// on (or above) the HUD's object, the group the first CanvasGroup at or below it. Each missing
// piece is skipped. ui/hud_layout.h builds the whole tree.
//
// While enabled it owns the input button's onDown / onUp (press and release feed
// InputManager; a press still held when the HUD is disabled is released), shows the label at
// every game or level reset and hides it when a level is completed or failed. With
// Input.IsUseJoystick and Input.Joystick.IsShowVisuals on, the joystick image shows while the
// button is held and follows InputManager every frame (base at JoystickPosition / the canvas
// scale factor from the canvas's bottom left, handle at JoystickHandlePosition from the base).

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/singleton.h"

namespace hex {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace hex
namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ProgressBar;
}  // namespace QuorvGamesSDKSlim::UI

class HUDManager final : public QuorvGamesSDKSlim::Singleton<HUDManager> {
public:
    static constexpr const char* k_LevelPrefix = "LEVEL ";

    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_InputButton;
    hex::Ref<hex::Text> m_LevelText;
    hex::Ref<hex::Image> m_Joystick;
    hex::Ref<hex::Image> m_JoystickHandle;
    hex::Ref<QuorvGamesSDKSlim::UI::ProgressBar> m_ProgressBar;
    hex::Ref<hex::Canvas> m_Canvas;
    hex::Ref<hex::CanvasGroup> m_CanvasGroup;
    hex::Ref<hex::RectTransform> m_CoinsTarget;

    // Fades the HUD's group to 1 / 0 over Menus.ScreenFadeInDuration / ScreenFadeOutDuration,
    // or at once; a running fade is stopped first.
    void Open(bool i_Animate);
    void Close(bool i_Animate);
    void SetLevelTextVisibility(bool visible);
    void OpenProgressBar();
    void CloseProgressBar();
    void SetProgressBarProgress(float progress);
    // Where flying coins land (the coin counter's move target); nullptr without a counter.
    hex::RectTransform* DefaultCoinsTarget() const;

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Fills the references still empty (a builder or a test may set them beforehand).
    void FindChildren();
    void Initialise();
    void ShowLevelText();
    bool JoystickShown() const;
    void Press();
    void Release();
    void Fade(float alpha, bool animate, float duration);

    hex::Tween m_fade;
    bool m_pressing = false;  // a press of the input button is being fed to InputManager
    hex::ScopedSubscription m_gameReset, m_levelReset, m_completed, m_failed, m_failedNoContinue;
};
