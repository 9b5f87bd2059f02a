#pragma once
// ShopItem: one cell of the shop grid. It shows one catalogue item (or nothing, hidden) in
// one of its states, highlights it as the selection or as a possible choice, punches on taps,
// pops in when the grid is filled, and turns a tap into the shop manager's calls.
//
// Children, found by name when the cell wakes (any depth below it):
//   "Background Panel Image", "Frame Selected Image", "Frame Possible Selected Image",
//   "Silhouette Image", "RV Button Image" (the video badge; its object is the ads root),
//   "Required Level Text" ("Lv 12"), "Watched Ads Text" ("1/3"), "Money Root",
//   "Required Level Root", "Button" (ExtendedButton), "Opened Image",
//   "Closed Image Question Mark", "Closed Image Silhouette".
//
// Visibility per state (L the stored level, R the item's RequiredLevel; the closed image is
// the silhouette when ShopSettings.General.IsShowLockedItemSilhouettes, else the question
// mark, and the other closed image is always hidden):
//
//   state      opened image   closed image   video badge   money root
//   Unlocked   shown          L < R          hidden        hidden
//   Locked     hidden         shown          hidden        hidden
//   Ads        L >= R         L < R          L >= R        hidden
//   Money      L >= R         L < R          hidden        shown
//   None       hidden         hidden         hidden        hidden
//
// A cell's lock state is the one its last UpdateState read: a random unlock commits the
// winner's flag before its roulette plays, and the cell keeps showing it locked (and its
// possible-choice frame) until the screen unlocks it at the roulette's end.
//
// Main thread only. The item is a copy of the catalogue entry; its stored state is read
// through it at each use.

#include <optional>
#include <string>

#include "economy/item_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace hex {
class GameObject;
class Image;
class Text;
}  // namespace hex
namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}

namespace QuorvGamesSDKSlim::Shop {

class ShopItem final : public hex::Behaviour {
public:
    enum class eState { None = 0, Unlocked = 1, Locked = 2, Ads = 3, Money = 4 };

    // No item: forgets it and hides the cell. Otherwise shows the item at grid position
    // `i_ShopItemIndex` (the pop-in delay is evaluated there): taps on, state, colours and
    // sprites of its rarity's tab, texts, the pop-in.
    void Initialize(const ItemData* i_Item, int i_ShopItemIndex);
    // The state from the item's stored flag and method, the selection frame, the watched text
    // and the required-level root. Nothing without an item.
    void UpdateState();
    // The selected frame when the item is the shop's selection; the possible frame when the
    // cell is locked and either forced or a WatchAD item. With i_IsAnim (and not popping in),
    // the select punch.
    void Select(bool i_ForcePossibleSelect, bool i_IsAnim);
    void Deselect();
    void EnableClick() { m_isClickDisabled = false; }
    void DisableClick() { m_isClickDisabled = true; }
    // Kills the cell's tweens, then punches its scale by i_ScalePower on every axis; the
    // scale is i_FromScale when the punch starts (after i_Delay) and 1 when it ends or is
    // killed.
    hex::Tween PunchScale(float i_FromScale, float i_ScalePower, float i_ScaleDuration, int i_Vibration,
                          float i_Elasticity, float i_Delay = 0);

    eState State() const { return m_State; }
    const ItemData* Item() const { return m_Item ? &*m_Item : nullptr; }
    bool IsClickDisabled() const { return m_isClickDisabled; }
    bool IsAppearing() const { return m_IsAppearing; }
    bool IsLockedInView() const { return m_Item && m_State != eState::Unlocked; }
    // What the cell's tap does (the button's click): punch, then the shop manager's calls.
    void OnClick();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void GatherRefs();
    void ApplyVisibility();
    bool IsBelowRequiredLevel() const;

    hex::Ref<hex::Image> m_BackgroundPanelImage;
    hex::Ref<hex::Image> m_FrameSelectedImage;
    hex::Ref<hex::Image> m_FramePossibleSelectedImage;
    hex::Ref<hex::Image> m_SilhouetteImage;
    hex::Ref<hex::Image> m_RVButtonImage;
    hex::Ref<hex::GameObject> m_AdsRoot;
    hex::Ref<hex::Text> m_RequiredLevelText;
    hex::Ref<hex::Text> m_WatchedAdsText;
    hex::Ref<hex::GameObject> m_MoneyRoot;
    hex::Ref<hex::GameObject> m_RequiredLevelRoot;
    hex::Ref<UI::ExtendedButton> m_Button;
    hex::Ref<hex::Image> m_OpenedImage;
    hex::Ref<hex::Image> m_ClosedImageQuestionMark;
    hex::Ref<hex::Image> m_ClosedImageSilhouette;

    std::optional<ItemData> m_Item;
    bool m_isClickDisabled = false;
    bool m_IsAppearing = false;
    eState m_State = eState::None;
    bool m_gathered = false;
    hex::Tween m_appear;
};

}  // namespace QuorvGamesSDKSlim::Shop
