/*
 * Keeps the chosen theme as an index that is redrawn on every level load and turned into a pointer
 * on request.
 */
#include "game/theme_manager.h"

#include "engine/core/random.h"
#include "framework/game_manager.h"

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

const ShapeThemesAsset& ThemeManager::Themes() const { return m_Themes ? *m_Themes : *ShapeThemesAsset::Instance(); }

const ShapeTheme* ThemeManager::SelectedTheme() const {
    const auto& themes = Themes().ShapeThemes;
    // Covers -1 before the first draw, and an index left over after SetThemes supplied a shorter
    // list: 5 of 3 gives nullptr.
    if (m_SelectedTheme < 0 || m_SelectedTheme >= static_cast<int>(themes.size())) return nullptr;
    return &themes[static_cast<std::size_t>(m_SelectedTheme)];
}

void ThemeManager::SelectTheme() { m_SelectedTheme = hex::Random::Range(0, static_cast<int>(Themes().ShapeThemes.size())); }

void ThemeManager::OnEnable() { m_LevelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] { SelectTheme(); }); }

void ThemeManager::OnDisable() { m_LevelLoaded.Reset(); }
