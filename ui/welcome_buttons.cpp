/*
 * Connects two small button components to shared managers. Awake fills references that are still
 * empty from the child objects, and OnEnable then installs the click handlers. The vibration state
 * is kept in StorageManager, and the image is set from it.
 */
#include "ui/welcome_buttons.h"

#include "engine/core/game_object.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"
#include "ui/hud_manager.h"
#include "ui/menu_manager.h"
#include "ui/screen_settings.h"
#include "ui/screen_welcome.h"
#include "ui/toggles.h"

using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ImageToggle;

void SettingsButton::Awake() {
    if (!m_SettingsButton) m_SettingsButton = GetComponentInChildren<ExtendedButton>(true);
}

void SettingsButton::OnEnable() {
    if (!m_SettingsButton) return;
    m_SettingsButton->Setup([] {
        // Managers are looked up at click time and checked separately, so a missing one skips just
        // its own step.
        if (!MenuManagerBase::IsInstanceNull()) {
            MenuManagerBase& menus = MenuManagerBase::Instance();
            menus.CloseMenuScreen(Screen_Welcome::k_ScreenName);
            menus.OpenMenuScreen(Screen_Settings::k_ScreenName);
        }
        if (!HUDManager::IsInstanceNull()) HUDManager::Instance().Close(true);
    });
}

void VibrationButton::Awake() {
    if (!m_VibrationButton) m_VibrationButton = GetComponentInChildren<ExtendedButton>(true);
    if (!m_VibrationImageToggle) m_VibrationImageToggle = GetComponentInChildren<ImageToggle>(true);
}

void VibrationButton::OnEnable() {
    if (m_VibrationButton) {
        m_VibrationButton->Setup([this] {
            StorageManager& storage = StorageManager::Instance();
            // Store first: UpdateImage reads the value back, so on becomes off and the toggle gets
            // false.
            storage.SetIsVibrationOn(!storage.IsVibrationOn());
            UpdateImage();
        });
    }
    // Outside the button check, so the image follows the stored setting even without a button.
    UpdateImage();
}

void VibrationButton::UpdateImage() {
    if (m_VibrationImageToggle) m_VibrationImageToggle->Set(StorageManager::Instance().IsVibrationOn());
}
