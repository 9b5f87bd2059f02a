#pragma once
// Screen_Shop: one shop (ShopManager's active type) as rarity tabs over a grid of item cells,
// with the unlock buttons below (economy/shop_buttons_controller.h) and a close button.
//
// While enabled it follows:
//   ShopManager::OnSelectItem          the highlight moves to the first cell of that Name
//   ShopManager::OnUnlockItem          that cell refreshes; the close button is pressable
//   OnUnlockRandomItem(coins)          the random unlock (below)
//   OnUnlockSelectedItem               one video counted for the highlighted item; at
//                                      RequiredAdsToWatch it is unlocked (and selected)
//   ShopTabController::OnSelectionChanged  the grid shows the tab's items, one per cell
//
// Random unlock: the roulette is built first, up to SequenceLength picks, each uniform among
// the cells whose item is eligible (locked, Random, level reached) and never the previous
// pick. An empty roulette changes nothing and gives the tabs, cells, close and unlock buttons
// back. Otherwise the winner (the last pick) is known: the coins and its unlocked flag are
// written in one store commit (ShopManager::PurchaseItem; a commit that fails, or coins
// that no longer cover the price, stops here with nothing changed). Then the roulette plays as
// presentation, taps and the close button blocked: per step the cell is highlighted, punched
// (PunchOnUnlockSelect) and held RandomUnlock.Delay(step) seconds of game time. At its end
// UnlockItem raises the shop's unlock (OnUnlockItem, then the selection). A screen disabled
// mid-roulette finishes the unlock at once, so the paid prize is always raised and selected.
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "economy/item_data.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}
namespace QuorvGamesSDKSlim::Shop {
class ShopItem;
class ShopTab;
class ShopTabController;
class ShopButtonsController;
}  // namespace QuorvGamesSDKSlim::Shop

class Screen_Shop final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_Shop";
    std::string ScreenName() const override { return k_ScreenName; }

    void SetRefs() override;
    // The shop manager's unlock of the cell's item, the unlock punch, taps back on.
    void UnlockItem(QuorvGamesSDKSlim::Shop::ShopItem& i_ShopItem);

    const std::vector<hex::Ref<QuorvGamesSDKSlim::Shop::ShopItem>>& ShopItems() const { return m_ShopItems; }
    const std::vector<hex::Ref<QuorvGamesSDKSlim::Shop::ShopItem>>& UnlockSequence() const {
        return m_UnlockSequenceList;
    }
    QuorvGamesSDKSlim::Shop::ShopItem* SelectedItem() const { return m_SelectedItem.Get(); }
    // A roulette is playing (its winner already stored).
    bool IsUnlocking() const { return m_isUnlocking; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void onSelectItem(const QuorvGamesSDKSlim::Shop::ItemData& i_Item);
    void onUnlockItem(const QuorvGamesSDKSlim::Shop::ItemData& i_Item);
    void onUnlockRandomItem(int i_Cost);
    void onUnlockSelectedItem();
    void onSelectionChanged(QuorvGamesSDKSlim::Shop::ShopTab& i_Tab);
    void BuildUnlockSequence();
    void SetUnlockingBlocked(bool i_Blocked);
    hex::Routine PlayUnlockSequence();
    void FinishUnlock();

    std::vector<hex::Ref<QuorvGamesSDKSlim::Shop::ShopItem>> m_ShopItems;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_CloseButton;
    std::vector<hex::Ref<QuorvGamesSDKSlim::Shop::ShopItem>> m_UnlockSequenceList;
    hex::Ref<QuorvGamesSDKSlim::Shop::ShopItem> m_SelectedItem;
    hex::Ref<QuorvGamesSDKSlim::Shop::ShopTabController> m_TabController;
    hex::Ref<QuorvGamesSDKSlim::Shop::ShopButtonsController> m_ButtonsController;
    bool m_isUnlocking = false;
    hex::RoutineHandle m_sequence;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};
