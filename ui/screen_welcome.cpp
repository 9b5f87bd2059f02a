#include "ui/screen_welcome.h"

#include "engine/core/game_object.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "ui/extended_button.h"

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using QuorvGamesSDKSlim::UI::ExtendedButton;

void Screen_Welcome::SetRefs() {
    MenuScreenBase::SetRefs();
    hex::Transform* root = &transform();
    m_TapToStart = ExtensionMethods::FindDeepChild<ExtendedButton>(root, "Tap To Start Button");
    m_SettingsButton = ExtensionMethods::FindDeepChild<hex::GameObject>(root, "SettingsButton");
    m_VibrationButton = ExtensionMethods::FindDeepChild<hex::GameObject>(root, "VibrationButton");
}

void Screen_Welcome::OnEnable() {
    MenuScreenBase::OnEnable();
    // The level starts from the start button only; the screen hears about it like everyone
    // else and closes then, so a start from anywhere else (a debug key, a bot) closes it too.
    m_levelStarted = GameManagerBase::OnLevelStarted.AddScoped([this] { LevelStarted(); });
    if (m_TapToStart) m_TapToStart->Setup([] { GameManager::Instance().StartGame(); });
    ApplySettingsChoice();
}

void Screen_Welcome::OnDisable() {
    m_levelStarted.Reset();
    MenuScreenBase::OnDisable();
}

void Screen_Welcome::Reset() {
    MenuScreenBase::Reset();
    ApplySettingsChoice();
}

void Screen_Welcome::LevelStarted() { Close(); }

void Screen_Welcome::ApplySettingsChoice() {
    const bool useSettings = m_MenuVars().UseScreenSettings;
    if (m_SettingsButton) m_SettingsButton->SetActive(useSettings);
    if (m_VibrationButton) m_VibrationButton->SetActive(!useSettings);
}
