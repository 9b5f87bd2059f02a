#pragma once
// ShopRewardController: the panel that offers a new skin for a rewarded video. It switches
// between two groups of objects: the "simple" group (progress only) and the "new skin" group
// (decline / get by video). Its content is scene data; nothing in the game sets its progress
// or items yet.
//
// The rewarded-video request goes through the ads facade (ads/reward_video_facade.h); a
// watched, failed or refused video shows the simple group again, as a declined one does. Until
// the ads manager exists every request is refused ("not available").

#include <optional>
#include <vector>

#include "economy/item_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace hex {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Shop {

class ShopRewardController final : public hex::Behaviour {
public:
    static constexpr const char* k_Placement = "LevelCompleted_ClaimItem";

    hex::Ref<hex::GameObject> m_Root;
    hex::Ref<hex::GameObject> m_SimplePanel;
    hex::Ref<hex::Image> m_FillImage;
    hex::Ref<hex::Image> m_OutlineImage;
    hex::Ref<hex::Image> m_CompleteFillImage;
    hex::Ref<hex::Image> m_CompleteOutlineImage;
    hex::Ref<hex::Text> m_PercenteText;
    std::vector<hex::Ref<hex::GameObject>> m_NewSkinItems;
    std::vector<hex::Ref<hex::GameObject>> m_SimpleItems;
    hex::Ref<hex::Button> m_LoseNewSkinButton;
    hex::Ref<hex::Button> m_GetNewSkinButton;
    float m_FillDuration = 0;  // seconds; designer data, not read
    hex::Ease m_FillEase = hex::Ease::Unset;
    float m_Progress = 0;  // 0 .. 1 and beyond; >= 1 after a fill shows the new-skin group
    std::optional<ItemData> m_PreviousItem;
    std::optional<ItemData> m_NextItem;

    // Hides every new-skin object and shows every simple one; ShowNewSkinGroup the opposite.
    void ShowSimpleGroup();
    void ShowNewSkinGroup();
    // After a fill: a full bar offers the new skin.
    void OnFillCompleted();
    // Hides the simple panel when there is no next item.
    void UpdateGraphics();
    // Kept for the panel's callers; they do nothing.
    void Open() {}
    void SelectItem() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RequestNewSkinVideo();
};

}  // namespace QuorvGamesSDKSlim::Shop
