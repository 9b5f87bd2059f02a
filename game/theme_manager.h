#pragma once
// ThemeManager: picks the shape theme of each level. On every level load it draws one theme of
// the themes asset at random; the round's shapes (ShapeManager) come from it.

#include "engine/core/event.h"
#include "framework/singleton.h"
#include "game/shape_themes_asset.h"

class ThemeManager final : public QuorvGamesSDKSlim::Singleton<ThemeManager> {
public:
    // The themes to draw from: designer-set; when unset, the loaded ShapeThemesAsset. Not
    // owned; the asset lives as long as the runtime that loaded it.
    const ShapeThemesAsset& Themes() const;
    void SetThemes(const ShapeThemesAsset* themes) { m_Themes = themes; }

    // The theme of the current level; nullptr before the first level has loaded.
    const ShapeTheme* SelectedTheme() const;
    // Draws the theme (what the level-loaded handler does).
    void SelectTheme();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const ShapeThemesAsset* m_Themes = nullptr;
    int m_SelectedTheme = -1;  // index into Themes().ShapeThemes
    hex::ScopedSubscription m_LevelLoaded;
};
