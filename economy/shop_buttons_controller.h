#pragma once
// ShopButtonsController: the unlock buttons under the shop grid, for the active tab.
//
//   "RV Cash Button"            ExtendedButton_RV: coins for a video ("WATCH" + the coins, its
//                               "Collectable Text"), offered when the tab gives coins for a
//                               video, pressable only while the player cannot pay a random
//                               unlock; the coins fly to the HUD counter (m_CoinSender, the
//                               first CollectableSender below the controller)
//   "RV Unlock Random Button"   ExtendedButton_RV: a random unlock for a video
//                               ("WATCH TO UNLOCK"), offered when the tab gives no coins
//   "Unlock Cash Random Button" ExtendedButton: a random unlock for coins ("UNLOCK RANDOM"
//                               with "Random Skin Cost Text"), pressable while coins >= cost
//   "RV Unlock Button"          ExtendedButton_RV: one video towards the highlighted WatchAD
//                               item ("WATCH AD"), shown instead of the three above
//   m_LoseFocusButton           a plain press area behind the grid: back to the offers
//   "Nothing To Unlock Text"    optional: shown while none of the four buttons is, so the
//                               row says why it is empty
//
// States: Idle (the random-unlock offers shown) and RV (a video item highlighted: only its
// video button). The three random buttons are hidden whenever no item of the active tab is
// eligible for a random unlock.
//
// A random unlock is handed to the screen with OnUnlockRandomItem(coins to pay): the cost for
// the coin button (0 for a video). The controller spends nothing itself: the screen spends the
// coins in the same store commit that unlocks the winner, once it knows there is one, so an
// unlock that finds nothing to win costs nothing and a kill during the roulette leaves both
// the payment and the prize stored. A tap the player cannot afford does nothing.
//
// While enabled it follows the shop's OnSelectItem, OnClickItem, OnUnlockItem, OnShopOpen and
// the tabs' OnSelectionChanged; disabling resets all five buttons. Videos use the placement
// "None".

#include <vector>

#include "economy/item_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_state.h"

#include <optional>

namespace hex {
class GameObject;
class Text;
}  // namespace hex
namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
class ExtendedButton_RV;
}  // namespace QuorvGamesSDKSlim::UI
namespace QuorvGamesSDKSlim::Collectable {
class CollectableSender;
}

namespace QuorvGamesSDKSlim::Shop {

class ShopTab;

// The placement of every shop video.
inline constexpr const char* k_ShopVideoPlacement = "None";

class ShopButtonsController final : public hex::Behaviour {
public:
    enum class eState { Idle = 0, Cash = 1, RV = 2 };

    // A random unlock is asked for; the argument is the coins it costs (0: paid by a video).
    static inline hex::StaticEvent<int> OnUnlockRandomItem{"OnUnlockRandomItem"};
    // A video was watched towards the highlighted item.
    static inline hex::StaticEvent<> OnUnlockSelectedItem{"OnUnlockSelectedItem"};

    // Designer reference: the press area that takes the focus away from a video item.
    hex::Ref<UI::ExtendedButton> m_LoseFocusButton;

    void SetIdleState();
    void SetRVState();
    // Interactivity from the coins, then hides the random offers when nothing can be won.
    void Refresh();
    // The random offers off while an unlock runs.
    void Block();

    eState State() const { return m_State; }
    ShopTab* ActiveShopTab() const { return m_ActiveShopTab.Get(); }
    // The active tab's coins per video and random-unlock price (0 without a tab).
    int CoinsPerVideo() const;
    int RandomCost() const;
    // Some item of the active tab can be won by a random unlock.
    bool CanUnlockRandom() const;

    // The handlers the buttons are wired to (public so the screen's tests can drive them).
    void onUnlockRandomCashClick();
    void onUnlockRandomRVSuccess();
    void onRVCashSuccess();
    void onRVUnlockSuccess();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void GatherRefs();
    void HideWhenNothingToUnlock();
    void UpdateNothingToUnlockText();
    void SetupButtons();
    void onSelectionChanged(ShopTab& i_Tab);
    void onSelectItem(const ItemData& i_Item);
    void onClickItem(const ItemData& i_Item);

    hex::Ref<Collectable::CollectableSender> m_CoinSender;
    hex::Ref<UI::ExtendedButton_RV> m_RVCashButton;
    hex::Ref<UI::ExtendedButton_RV> m_RVUnlockRandomButton;
    hex::Ref<UI::ExtendedButton> m_UnlockCashRandomButton;
    hex::Ref<UI::ExtendedButton_RV> m_RVUnlockButton;
    hex::Ref<hex::Text> m_RVCashText;
    hex::Ref<hex::Text> m_RandomSkinCostText;
    hex::Ref<hex::Text> m_SkinCostText;  // authored, not written
    hex::Ref<hex::GameObject> m_NothingToUnlockText;
    hex::Ref<ShopTab> m_ActiveShopTab;
    std::optional<ItemData> m_PreviousSelectedItem;
    eState m_State = eState::Idle;
    bool m_gathered = false;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};

}  // namespace QuorvGamesSDKSlim::Shop
