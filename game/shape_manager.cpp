/*
 * Picks the target sprite from the selected theme and animates it on a UI image by scale alone:
 * zero hides it, one shows it. CurrentShape links the steps: selection sets it, showing reads it
 * and the decoy draw leaves it out, so selection has to come first. Both fades go through one
 * helper that kills the running tween on the image's transform.
 */
#include "game/shape_manager.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/theme_manager.h"

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

namespace {

const QuorvGamesSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }

// The scale of the holder; one tween at a time, so a shrink never fights a grow.
hex::Tween ScaleTo(hex::Image& image, float scale, float duration) {
    hex::Transform& t = image.transform();
    hex::Tweens::KillTarget(t);
    return hex::Tweens::Scale(t, scale, duration).SetEase(GamePlay().ShapeFadeEase);
}

}  // namespace

hex::Image* ShapeManager::ShapeHolder() const { return m_ShapeHolder.Get(); }

void ShapeManager::SetShapeHolder(hex::Image* image) { m_ShapeHolder = image; }

void ShapeManager::SelectShape() {
    const ShapeTheme* theme = ThemeManager::Instance().SelectedTheme();
    // A theme with no shapes also leaves the old target in place and raises nothing.
    if (!theme || theme->Shapes.empty()) return;
    // The upper bound is exclusive: four shapes give an index from 0 to 3.
    CurrentShape = theme->Shapes[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(theme->Shapes.size())))];
    OnSelectedShape.Raise();
}

std::shared_ptr<hex::Sprite> ShapeManager::GetRandomShape() const {
    const ShapeTheme* theme = ThemeManager::Instance().SelectedTheme();
    if (!theme) return nullptr;
    // Holds addresses into the theme's list; the shared pointer itself is copied only for the
    // pick, on return.
    std::vector<const std::shared_ptr<hex::Sprite>*> others;
    others.reserve(theme->Shapes.size());
    for (const auto& shape : theme->Shapes) {
        // Compares sprite pointers, so a target listed twice in the theme is left out twice.
        if (shape != CurrentShape) others.push_back(&shape);
    }
    if (others.empty()) return nullptr;
    return *others[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(others.size())))];
}

void ShapeManager::ShowShape() {
    if (hex::Image* image = m_ShapeHolder.Get(); image && CurrentShape) SetShape(*image, CurrentShape);
}

void ShapeManager::HideShape() {
    if (hex::Image* image = m_ShapeHolder.Get()) ScaleTo(*image, 0.0f, GamePlay().ShapeFadeDuration);
}

void ShapeManager::SetShape(hex::Image& image, std::shared_ptr<hex::Sprite> sprite) {
    hex::Tweens::KillTarget(image.transform());
    // Zeroed before the new sprite goes on, so it is not seen at the old one's size.
    image.transform().SetLocalScale(glm::vec3(0.0f));
    image.SetSprite(std::move(sprite));
    ScaleTo(image, 1.0f, GamePlay().ShapeFadeDuration);
}

void ShapeManager::SetShape(hex::SpriteRenderer& renderer, std::shared_ptr<hex::Sprite> sprite) {
    renderer.SetSprite(std::move(sprite));
}

void ShapeManager::ResetVariables() {
    if (hex::Image* image = m_ShapeHolder.Get()) {
        // A tween left running would write its own scale over the zero below.
        hex::Tweens::KillTarget(image->transform());
        image->transform().SetLocalScale(glm::vec3(0.0f));
    }
    CurrentShape.reset();
}

void ShapeManager::OnEnable() {
    m_Subscriptions.push_back(GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetVariables(); }));
    m_Subscriptions.push_back(GameManagerBase::OnLevelCompleted.AddScoped([this] { ResetVariables(); }));
    m_Subscriptions.push_back(GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { ResetVariables(); }));
}

// Dropping the handles ends the subscriptions; otherwise enabling again would add a second set.
void ShapeManager::OnDisable() { m_Subscriptions.clear(); }
