#pragma once
// ShapeManager: the round's target shape and the UI image that shows it to the player.
//
// The round loop calls SelectShape at the start of each round (a shape of the level's theme,
// ThemeManager), ShowShape when the round's countdown starts (the image grows in) and
// HideShape when the cells fall (it shrinks away). CellsManager takes decoys from
// GetRandomShape. Level load, completion and final failure hide the image at once and clear
// the target.

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_state.h"
#include "framework/singleton.h"

namespace hex {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace hex

class ShapeManager final : public QuorvGamesSDKSlim::Singleton<ShapeManager> {
public:
    // Raised after a new target shape has been chosen.
    static inline hex::StaticEvent<> OnSelectedShape{"OnSelectedShape"};

    // The round's target shape; empty between levels. Shared with the theme that drew it.
    std::shared_ptr<hex::Sprite> CurrentShape;

    // The image on the scene object "ShapeHolder" that shows the target; designer-set, may be
    // missing (then nothing is shown). Not owned.
    hex::Image* ShapeHolder() const;
    void SetShapeHolder(hex::Image* image);

    // A shape of the selected theme drawn at random (consecutive rounds may repeat one), then
    // OnSelectedShape. Without a selected theme nothing changes and nothing is raised.
    void SelectShape();
    // A shape of the selected theme other than CurrentShape (the same picture, not the same
    // name), drawn at random; empty when the theme has no other shape or none is selected.
    std::shared_ptr<hex::Sprite> GetRandomShape() const;
    // Grows the target in on the shape holder; nothing without a target.
    void ShowShape();
    // Shrinks the shape holder to nothing over ShapeFadeDuration.
    void HideShape();
    // Puts `sprite` on `image`: its scale to zero at once, then a tween to one over
    // ShapeFadeDuration with ShapeFadeEase. Tweens still running on the image stop first.
    void SetShape(hex::Image& image, std::shared_ptr<hex::Sprite> sprite);
    // Assigns the sprite, without animation.
    void SetShape(hex::SpriteRenderer& renderer, std::shared_ptr<hex::Sprite> sprite);
    // Hides the shape holder at once and clears CurrentShape.
    void ResetVariables();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::Ref<hex::Image> m_ShapeHolder;
    std::vector<hex::ScopedSubscription> m_Subscriptions;
};
