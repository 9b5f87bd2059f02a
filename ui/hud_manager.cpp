/*
 * Connects the HUD's scene objects to the level events and to InputManager. References are
 * resolved on waking; enabling then hooks the input button and the level events, and disabling
 * undoes both. A press travels from the button through Press to InputManager, and Update reads the
 * resulting joystick positions back to place the two images. The m_pressing flag links Press,
 * Release and OnDisable, so that a press cut short by disabling still gets its release. Pieces are
 * tested before use, so a partly built HUD keeps working.
 */
#include "ui/hud_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"
#include "ui/input_manager.h"
#include "ui/toggles.h"

namespace {

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ProgressBar;

// A reference that is already set is kept, so a builder's choice wins over the search by name.
// When nothing matches, the users of the reference skip that piece.
template <class T>
void FindIfMissing(hex::Ref<T>& ref, hex::Transform& root, const char* name) {
    if (!ref) ref = ExtensionMethods::FindDeepChild<T>(&root, name);
}

}  // namespace

void HUDManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    FindChildren();
}

// m_CoinsTarget is not searched for here, because the counter lives on a canvas outside this
// hierarchy.
void HUDManager::FindChildren() {
    hex::Transform& root = transform();
    FindIfMissing(m_InputButton, root, "Input");
    FindIfMissing(m_LevelText, root, "Level ID");
    FindIfMissing(m_Joystick, root, "Joystick");
    FindIfMissing(m_JoystickHandle, root, "JoystickHandle");
    FindIfMissing(m_ProgressBar, root, "ProgressBar");
    // The HUD's own canvas is preferred, and the search above it runs only when there is none.
    // Update needs this canvas for its scale factor.
    if (!m_Canvas) {
        m_Canvas = GetComponent<hex::Canvas>();
        if (!m_Canvas) m_Canvas = hex::Canvas::RootOf(root);
    }
    // Inactive pieces count: the group must be found even while the HUD is built hidden.
    if (!m_CanvasGroup) m_CanvasGroup = gameObject().GetComponentInChildren<hex::CanvasGroup>(true);
}

// The button callbacks and the subscriptions capture this, so they must not outlive the enabled
// state; OnDisable clears them. The closing Initialise brings the label up to date with resets
// that happened while nothing was subscribed.
void HUDManager::OnEnable() {
    if (ExtendedButton* button = m_InputButton.Get()) {
        button->onDown = [this] { Press(); };
        button->onUp = [this] { Release(); };
    }
    m_gameReset = GameManagerBase::OnGameReset.AddScoped([this] { Initialise(); });
    m_levelReset = GameManagerBase::OnLevelReset.AddScoped([this] { Initialise(); });
    m_completed = GameManagerBase::OnLevelCompleted.AddScoped([this] { SetLevelTextVisibility(false); });
    m_failed = GameManagerBase::OnLevelFailed.AddScoped([this] { SetLevelTextVisibility(false); });
    m_failedNoContinue = GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { SetLevelTextVisibility(false); });
    Initialise();
}

void HUDManager::OnDisable() {
    if (ExtendedButton* button = m_InputButton.Get()) {
        button->onDown = {};
        button->onUp = {};
    }
    m_gameReset = {};
    m_levelReset = {};
    m_completed = {};
    m_failed = {};
    m_failedNoContinue = {};
    // The button's release will not reach us any more: end the press here, so the input
    // manager is not left pressed for good.
    if (m_pressing) Release();
}

// Hides the joystick only when its visuals are switched off. With visuals on, Press and Release
// own its active state, so a reset during a press leaves it showing.
void HUDManager::Initialise() {
    if (!JoystickShown() && m_Joystick) m_Joystick->gameObject().SetActive(false);
    ShowLevelText();
}

// The level is read from storage on each call, so the label follows a changed level at the next
// reset: a stored 7 gives "LEVEL 7".
void HUDManager::ShowLevelText() {
    if (hex::Text* text = m_LevelText.Get()) text->SetText(k_LevelPrefix + std::to_string(StorageManager::Instance().CurrentLevel()));
    SetLevelTextVisibility(true);
}

void HUDManager::SetLevelTextVisibility(bool visible) {
    if (hex::Text* text = m_LevelText.Get()) text->gameObject().SetActive(visible);
}

bool HUDManager::JoystickShown() const {
    const auto& input = GameConfig::Instance()->Input;
    return input.IsUseJoystick && input.Joystick.IsShowVisuals;
}

// InputDown runs before the image is activated, so the joystick's base and handle have already
// been computed for this press when it appears.
void HUDManager::Press() {
    m_pressing = true;
    InputManager::Instance().InputDown();
    if (JoystickShown() && m_Joystick) m_Joystick->gameObject().SetActive(true);
}

// Reached from the button and from OnDisable. Clearing m_pressing first means that a disable
// during the InputUp handlers does not release a second time.
void HUDManager::Release() {
    m_pressing = false;
    // At scene teardown the input manager may already be gone; do not make a new one then.
    if (!InputManager::IsInstanceNull()) InputManager::Instance().InputUp();
    if (JoystickShown() && m_Joystick) m_Joystick->gameObject().SetActive(false);
}

void HUDManager::Update() {
    // The null test comes before Instance(), so that drawing the HUD does not bring an input
    // manager into being.
    if (!JoystickShown() || InputManager::IsInstanceNull()) return;
    const InputManager& input = InputManager::Instance();
    const float radius = GameConfig::Instance()->Input.Joystick.Radius;
    if (hex::Image* joystick = m_Joystick.Get()) {
        if (hex::RectTransform* rect = joystick->rectTransform()) {
            const float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
            rect->SetSizeDelta(glm::vec2(2.0f * radius));
            // Pixels become canvas units here: at a scale factor of 0.5, a base at pixel (540,
            // 300) is placed at (1080, 600). A scale that is zero, negative or NaN counts as 1,
            // which keeps the division finite.
            rect->SetAnchoredPosition(input.JoystickPosition() / (scale > 0 ? scale : 1.0f));
        }
    }
    if (hex::Image* handle = m_JoystickHandle.Get()) {
        if (hex::RectTransform* rect = handle->rectTransform()) rect->SetAnchoredPosition(input.JoystickHandlePosition());
    }
}

void HUDManager::Open(bool i_Animate) { Fade(1.0f, i_Animate, GameConfig::Instance()->Menus.ScreenFadeInDuration); }

void HUDManager::Close(bool i_Animate) { Fade(0.0f, i_Animate, GameConfig::Instance()->Menus.ScreenFadeOutDuration); }

// The running fade is killed before anything else, or it would go on writing alpha over the new
// target. Without a group nothing more happens.
void HUDManager::Fade(float alpha, bool animate, float duration) {
    m_fade.Kill();
    hex::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) return;
    // Written as a negated comparison so that a NaN duration also takes the immediate path, along
    // with zero and negative ones.
    if (!animate || !(duration > 0)) {
        group->SetAlpha(alpha);
        return;
    }
    m_fade = hex::Tweens::Fade(*group, alpha, duration);
}

void HUDManager::OpenProgressBar() {
    if (ProgressBar* bar = m_ProgressBar.Get()) bar->Open();
}

void HUDManager::CloseProgressBar() {
    if (ProgressBar* bar = m_ProgressBar.Get()) bar->Close();
}

void HUDManager::SetProgressBarProgress(float progress) {
    if (ProgressBar* bar = m_ProgressBar.Get()) bar->SetProgress(progress);
}

hex::RectTransform* HUDManager::DefaultCoinsTarget() const { return m_CoinsTarget.Get(); }
