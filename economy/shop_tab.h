#pragma once
// The rarity tabs over the shop grid.
//
// ShopTab: one tab. Its caption is the first text below it, its panel its own image, its
// button its own ExtendedButton, its notification the child "Notification" (shown exactly
// when the stored coins reach the tab's RandomSkinCost and some item of the tab is eligible
// for a random unlock: locked, method Random, stored level >= RequiredLevel). A tap raises
// OnSelect. While enabled it follows the coins, the shop's unlocks (notification again, button
// back on) and OnUnlockRandomItem (button off until the winner is unlocked).
//
// ShopTabController: every ShopTab below it, shown for the rarities of the shop being opened
// (OnShopOpen) ordered by their tabs' Order, the one of the selected item's rarity active.
// Selecting another tab deactivates the rest (colour tweens) and raises OnSelectionChanged,
// which fills the grid and the unlock buttons. OnUpdateNotification(any tab notifying) follows
// every tab's change; the shop button on the welcome screen shows it.
//
// A shop with more rarities than tab objects shows no tab at all (and the grid keeps what
// it showed).

#include <map>
#include <vector>

#include "economy/item_data.h"
#include "economy/shop_data.h"
#include "economy/shop_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_state.h"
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

class ShopTab final : public hex::Behaviour {
public:
    static inline hex::StaticEvent<ShopTab&> OnSelect{"ShopTab.OnSelect"};
    static inline hex::StaticEvent<ShopTab&> OnNotificationStateChanged{"ShopTab.OnNotificationStateChanged"};

    // Caption, items of the rarity (by Order), inactive look at once, notification, button on.
    void Initialize(eItemRarity i_TabRarity);
    void Activate(bool i_IsAnimate);
    void Deactivate(bool i_IsAnimate);
    // Recomputes the notification (raising OnNotificationStateChanged first on a change).
    void UpdateNotification();

    // The active shop's tab settings of this rarity, or nullptr.
    const UniqueTabData* TabData() const;
    const std::vector<ItemData>& Items() const { return m_Items; }
    bool IsActive() const { return m_IsActive; }
    bool IsShowNotification() const { return m_IsShowNotification; }
    eItemRarity TabRarity() const { return m_TabRarity; }
    UI::ExtendedButton* Button() const { return m_TabButton.Get(); }

    // Whether the item may be won by a random unlock now.
    static bool IsEligibleForRandomUnlock(const ItemData& i_Item);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void GatherRefs();
    void SetLook(bool active, bool animate);

    hex::Ref<hex::Text> m_TabText;
    hex::Ref<hex::Image> m_TabPanel;
    hex::Ref<UI::ExtendedButton> m_TabButton;
    hex::Ref<hex::GameObject> m_Notification;
    bool m_IsShowNotification = false;
    std::vector<ItemData> m_Items;
    bool m_IsActive = false;
    eItemRarity m_TabRarity = eItemRarity::Common;
    bool m_gathered = false;
    hex::Tween m_textTween;
    hex::Tween m_panelTween;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};

class ShopTabController final : public hex::Behaviour {
public:
    static inline hex::StaticEvent<ShopTab&> OnSelectionChanged{"ShopTabController.OnSelectionChanged"};
    static inline hex::StaticEvent<bool> OnUpdateNotification{"ShopTabController.OnUpdateNotification"};

    ShopTab* ActiveTab() const { return m_ActiveTab.Get(); }
    ShopTab* Tab(eItemRarity i_Rarity) const;
    const std::vector<hex::Ref<ShopTab>>& AllTabs() const { return m_AllTabs; }
    // Every tab in use interactable or not (an empty random unlock gives them back).
    void SetTabsInteractable(bool i_Interactable);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildTabs(eItemType i_Type);
    void onTabSelect(ShopTab& i_Tab);
    void UpdateNotification();

    std::map<eItemRarity, hex::Ref<ShopTab>> m_Tabs;
    std::vector<hex::Ref<ShopTab>> m_AllTabs;
    hex::Ref<ShopTab> m_ActiveTab;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};

}  // namespace QuorvGamesSDKSlim::Shop
