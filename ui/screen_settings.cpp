/*
 * Fills three switch rows from the stored sound and vibration choices and sends each flip straight
 * back to the sound or storage manager. SetRefs finds the toggles and the close button; OnEnable
 * wires the close button at each enabling, while Start fills the rows. Closing hands over to the
 * welcome screen and the HUD.
 */
#include "ui/screen_settings.h"

#include "engine/core/game_object.h"
#include "framework/extension_methods.h"
#include "framework/storage_manager.h"
#include "presentation/sound_manager.h"
#include "ui/extended_button.h"
#include "ui/hud_manager.h"
#include "ui/menu_manager.h"
#include "ui/screen_welcome.h"
#include "ui/toggles.h"

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ToggleButton2;

void Screen_Settings::SetRefs() {
    MenuScreenBase::SetRefs();
    m_Toggles.clear();
    // Start matches rows to this list by position, not by name: the first toggle found becomes
    // MUSIC, the second SFX, the third VIBRATION.
    for (ToggleButton2* toggle : gameObject().GetComponentsInChildren<ToggleButton2>(true)) m_Toggles.emplace_back(toggle);
    m_CloseButton = ExtensionMethods::FindDeepChild<ExtendedButton>(&transform(), "CloseButton");
}

void Screen_Settings::OnEnable() {
    MenuScreenBase::OnEnable();
    if (m_CloseButton) m_CloseButton->Setup([this] { Close(); });
}

// Once, at the first opening: the switches show the stored choices, and from then on they
// keep the state the player left them in (each change is stored at once).
void Screen_Settings::Start() {
    MenuScreenBase::Start();
    SoundManager& sound = SoundManager::Instance();
    StorageManager& storage = StorageManager::Instance();
    struct Row {
        const char* title;
        bool state;
        std::function<void(bool)> onToggle;
    };
    // The sound manager keeps mutes while a switch shows enabled, so both directions are negated:
    // muted music gives state false, and switching it on calls SetMusicMute(false).
    const Row rows[] = {
        {"MUSIC", !sound.IsMusicMuted(), [](bool on) { SoundManager::Instance().SetMusicMute(!on); }},
        {"SFX", !sound.IsSFXMuted(), [](bool on) { SoundManager::Instance().SetSFXMute(!on); }},
        {"VIBRATION", storage.IsVibrationOn(), [](bool on) { StorageManager::Instance().SetIsVibrationOn(on); }},
    };
    // With fewer toggles than rows the last rows are dropped; surplus toggles stay unconfigured.
    for (std::size_t i = 0; i < std::size(rows) && i < m_Toggles.size(); ++i) {
        if (ToggleButton2* toggle = m_Toggles[i].Get()) toggle->Set(rows[i].title, rows[i].state, rows[i].onToggle);
    }
}

void Screen_Settings::Close() {
    MenuScreenBase::Close();
    if (!MenuManagerBase::IsInstanceNull()) MenuManagerBase::Instance().OpenMenuScreen(Screen_Welcome::k_ScreenName, true);
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().Open(true);
}
