/*
 * Drives one cell of the shop grid, from the item it is given to the tap it reports. Initialize
 * copies the item in, works out the state, dresses the children and starts the pop-in; UpdateState
 * reruns just the state part, ending in ApplyVisibility, which switches the pictures and badges. A
 * tap runs OnClick, which punches the cell and passes the item to ShopManager. Child references
 * are looked up once and tested at each use, so a prefab without one of them still works. The
 * pop-in and the punch both animate the cell's own scale, so each kills what is running there
 * before it starts.
 */
#include "economy/shop_item.h"

#include <string>

#include "economy/shop_manager.h"
#include "economy/shop_parameters_editor.h"
#include "economy/shop_pictures.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

const ShopSettings& Settings() { return ShopParametersEditor::Instance()->ShopSettings; }

template <class T>
hex::Ref<T> Child(hex::Transform& root, std::string_view name) {
    return hex::Ref<T>(ExtensionMethods::FindDeepChild<T>(&root, name));
}

void Show(const hex::Ref<hex::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// Switches the component's whole object, so whatever hangs under it goes too: hiding the selected
// frame also hides its check mark.
template <class T>
void Show(const hex::Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

int StoredLevel() { return StorageManager::Instance().CurrentLevel(); }

}  // namespace

void ShopItem::Awake() { GatherRefs(); }

void ShopItem::GatherRefs() {
    // Awake and Initialize both come here, and whichever runs first does the search. A cell filled
    // before it wakes therefore already has its references.
    if (m_gathered) return;
    m_gathered = true;
    hex::Transform& root = transform();
    m_BackgroundPanelImage = Child<hex::Image>(root, "Background Panel Image");
    m_FrameSelectedImage = Child<hex::Image>(root, "Frame Selected Image");
    m_FramePossibleSelectedImage = Child<hex::Image>(root, "Frame Possible Selected Image");
    m_SilhouetteImage = Child<hex::Image>(root, "Silhouette Image");
    m_RVButtonImage = Child<hex::Image>(root, "RV Button Image");
    if (m_RVButtonImage) m_AdsRoot = &m_RVButtonImage->gameObject();
    m_RequiredLevelText = Child<hex::Text>(root, "Required Level Text");
    m_WatchedAdsText = Child<hex::Text>(root, "Watched Ads Text");
    m_MoneyRoot = Child<hex::GameObject>(root, "Money Root");
    m_RequiredLevelRoot = Child<hex::GameObject>(root, "Required Level Root");
    m_Button = Child<UI::ExtendedButton>(root, "Button");
    m_OpenedImage = Child<hex::Image>(root, "Opened Image");
    m_ClosedImageQuestionMark = Child<hex::Image>(root, "Closed Image Question Mark");
    m_ClosedImageSilhouette = Child<hex::Image>(root, "Closed Image Silhouette");
}

void ShopItem::OnDisable() {
    // A pop-in cut short leaves the cell at rest, not half grown.
    hex::Tweens::KillTarget(transform());
    transform().SetLocalScale(glm::vec3(1.0f));
    // Left true, this would keep Select from ever punching until the next pop-in ended.
    m_IsAppearing = false;
}

void ShopItem::Initialize(const ItemData* i_Item, int i_ShopItemIndex) {
    GatherRefs();
    if (!i_Item) {
        // With no item and state None, UpdateState and Select return early and a tap reaches no
        // manager call.
        m_Item.reset();
        m_State = eState::None;
        gameObject().SetActive(false);
        return;
    }
    // DisableClick outlasts the item it was called for, so a refilled cell has to be opened to
    // taps again.
    EnableClick();
    gameObject().SetActive(true);
    m_Item = *i_Item;
    // Wired for every item shown; a second setup while wired changes nothing.
    if (m_Button) m_Button->Setup([this] { OnClick(); });
    // Needs m_Item in place. It selects without animation, so no punch is started just ahead of
    // the pop-in below.
    UpdateState();

    const ShopData* shop = ShopManager::Instance().GetShopData(m_Item->ItemType);
    const UniqueTabData* tab = shop ? shop->ShopTabData().Tabs.Find(m_Item->ItemRarity) : nullptr;
    // Without shop data or a tab for this rarity the cell keeps the colours it already has; the
    // picture, the level text and the pop-in still follow.
    if (tab) {
        const ColorsData& colors = tab->Colors;
        if (m_RVButtonImage) m_RVButtonImage->SetSprite(ShopPictures::Badge(colors.RVButtonSprite));
        if (m_BackgroundPanelImage) m_BackgroundPanelImage->SetColor(colors.ItemPanelColor);
        if (m_FrameSelectedImage) m_FrameSelectedImage->SetColor(colors.ItemFrameColor);
        if (m_FramePossibleSelectedImage) m_FramePossibleSelectedImage->SetColor(colors.ItemFrameColor);
        if (m_SilhouetteImage) m_SilhouetteImage->SetColor(colors.SilhoetteColor);
        // The closed picture is the skin's figure in the silhouette colour.
        if (m_ClosedImageSilhouette) m_ClosedImageSilhouette->SetColor(colors.SilhoetteColor);
    }
    const auto& picture = ShopPictures::Cell(*m_Item);
    if (m_OpenedImage) m_OpenedImage->SetSprite(picture);
    if (m_ClosedImageSilhouette) m_ClosedImageSilhouette->SetSprite(picture);
    if (m_RequiredLevelText) m_RequiredLevelText->SetText("Lv " + std::to_string(m_Item->RequiredLevel));

    // Pop-in, cascading by the cell's place in the grid.
    const ShopAppearSettings& appear = Settings().Appear;
    hex::Transform& t = transform();
    // The kill has to come first. The callbacks of an older tween clear m_IsAppearing or put the
    // scale back to 1, which would undo the two lines after it.
    hex::Tweens::KillTarget(t);
    m_IsAppearing = true;
    t.SetLocalScale(glm::vec3(0.0f));
    // The flag is cleared on completion and on a kill alike, and both callbacks test their
    // reference before touching the cell.
    m_appear = hex::Tweens::Scale(t, 1.0f, appear.AppearDuration)
                   .SetEase(appear.AppearEase)
                   .SetDelay(appear.AppearDelay.Evaluate(static_cast<float>(i_ShopItemIndex)))
                   .OnComplete([self = hex::Ref<ShopItem>(this)] {
                       if (self) self->m_IsAppearing = false;
                   })
                   .OnKill([self = hex::Ref<ShopItem>(this)] {
                       if (self) self->m_IsAppearing = false;
                   });
}

// Strictly below: with RequiredLevel 5, a stored level of 4 is below and 5 is not. False without
// an item.
bool ShopItem::IsBelowRequiredLevel() const { return m_Item && StoredLevel() < m_Item->RequiredLevel; }

void ShopItem::UpdateState() {
    if (!m_Item) return;
    // The stored flag outranks the unlock method, so a WatchAD item already won shows as Unlocked.
    // A locked item with any other method becomes Locked.
    if (m_Item->IsUnlocked()) {
        m_State = eState::Unlocked;
    } else {
        m_State = m_Item->UnlockMethod == eItemUnlockMethod::WatchAD ? eState::Ads : eState::Locked;
    }
    // m_State must be settled by now, because Select reads it to decide on the possible-choice
    // frame.
    if (m_Item->IsSelected()) {
        Select(false, false);
    } else {
        Deselect();
    }
    if (m_WatchedAdsText) {
        m_WatchedAdsText->SetText(std::to_string(m_Item->WatchedAds()) + "/" + std::to_string(m_Item->RequiredAdsToWatch));
    }
    // Owning the item hides the level plate whatever the level: at level 3 a locked item needing 5
    // shows it, an unlocked one does not.
    Show(m_RequiredLevelRoot, IsBelowRequiredLevel() && m_State != eState::Unlocked);
    ApplyVisibility();
}

void ShopItem::ApplyVisibility() {
    const bool below = IsBelowRequiredLevel();
    bool opened = false, closed = false, badge = false, money = false;
    switch (m_State) {
        case eState::Unlocked: opened = true; closed = below; break;
        case eState::Locked: closed = true; break;
        case eState::Ads: opened = !below; closed = below; badge = !below; break;
        case eState::Money: opened = !below; closed = below; money = true; break;
        case eState::None: break;
    }
    const bool silhouettes = Settings().General.IsShowLockedItemSilhouettes;
    // Every root is written on each call, shown or hidden, so nothing from the previous state
    // stays up.
    Show(m_OpenedImage, opened);
    Show(m_ClosedImageSilhouette, closed && silhouettes);
    Show(m_ClosedImageQuestionMark, closed && !silhouettes);
    Show(m_AdsRoot, badge);
    Show(m_MoneyRoot, money);
}

void ShopItem::Select(bool i_ForcePossibleSelect, bool i_IsAnim) {
    if (!m_Item) return;
    // A punch kills the cell's tweens and jumps to full size, which would cut the pop-in short.
    if (i_IsAnim && !m_IsAppearing) {
        const PunchTweenParameters& p = Settings().Tweens.PunchOnSelect;
        PunchScale(1.0f, p.Power, p.Duration, p.Vibration, p.Elasticity);
    }
    // Follows the stored selection, not the call: selecting a locked item that is not the shop's
    // selection lights the possible-choice frame at most.
    Show(m_FrameSelectedImage, m_Item->IsSelected());
    const bool locked = m_State != eState::Unlocked;
    Show(m_FramePossibleSelectedImage,
         locked && (i_ForcePossibleSelect || m_Item->UnlockMethod == eItemUnlockMethod::WatchAD));
}

// Changes the frames only; the stored selection stays as it is.
void ShopItem::Deselect() {
    Show(m_FrameSelectedImage, false);
    Show(m_FramePossibleSelectedImage, false);
}

hex::Tween ShopItem::PunchScale(float i_FromScale, float i_ScalePower, float i_ScaleDuration, int i_Vibration,
                                float i_Elasticity, float i_Delay) {
    hex::Transform& t = transform();
    hex::Tweens::KillTarget(t);
    // Back to rest before the new punch is built, so that repeated taps do not start from a
    // half-swung scale.
    t.SetLocalScale(glm::vec3(1.0f));
    hex::Ref<hex::Transform> target(&t);
    return hex::Tweens::PunchScale(t, glm::vec3(i_ScalePower), i_ScaleDuration, i_Vibration, i_Elasticity)
        .SetDelay(i_Delay)
        .OnStart([target, i_FromScale] {
            if (target) target->SetLocalScale(glm::vec3(i_FromScale));
        })
        .OnComplete([target] {
            if (target) target->SetLocalScale(glm::vec3(1.0f));
        })
        .OnKill([target] {
            // A kill can land in mid-swing; without this the cell would stay at whatever scale it
            // had reached.
            if (target) target->SetLocalScale(glm::vec3(1.0f));
        });
}

void ShopItem::OnClick() {
    const PunchTweenParameters& p = Settings().Tweens.PunchOnSelect;
    // Comes before the checks, so even a cell with taps disabled answers with a punch. During the
    // pop-in it ends the pop-in, whose kill callback clears m_IsAppearing.
    PunchScale(1.0f, p.Power, p.Duration, p.Vibration, p.Elasticity);
    if (m_isClickDisabled || !m_Item) return;
    // A copy: the calls below may refill the grid.
    const ItemData item = *m_Item;
    ShopManager& shop = ShopManager::Instance();
    shop.ClickItem(item);
    switch (m_State) {
        case eState::Ads:
        case eState::Money:
            // A tap on an item above the player's level ends with ClickItem: at level 3 an item
            // needing 5 is reported but not selected.
            if (StoredLevel() < item.RequiredLevel) return;
            shop.SelectItem(item, true);
            return;
        case eState::Unlocked: shop.SelectItem(item, false); return;
        case eState::Locked:
        case eState::None: return;
    }
}

}  // namespace QuorvGamesSDKSlim::Shop
