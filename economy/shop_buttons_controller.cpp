/*
 * Decides which unlock offers are visible and which can be pressed, as two separate questions:
 * SetIdleState and SetRVState choose visibility, Refresh and Block choose interactivity, and all
 * four end in HideWhenNothingToUnlock. A tab change stores the tab first, because coins per video,
 * price and eligibility are all read through it. Item events then move between the two states,
 * while the button callbacks block the random offers before they raise a static event or send
 * coins.
 */
#include "economy/shop_buttons_controller.h"

#include <algorithm>
#include <string>

#include "economy/collectable_sender.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"
#include "ui/extended_button_rv.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

// A failed lookup is carried as an empty Ref, so code using these members tests them before each
// use.
template <class T>
hex::Ref<T> Child(hex::Transform& root, std::string_view name) {
    return hex::Ref<T>(ExtensionMethods::FindDeepChild<T>(&root, name));
}

template <class B>
void Show(const hex::Ref<B>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

int Coins() { return StorageManager::Instance().CoinsAmount(); }

}  // namespace

void ShopButtonsController::Awake() { GatherRefs(); }

// Runs from both Awake and OnEnable; the latch makes the lookups happen once, so children added or
// renamed later are not picked up.
void ShopButtonsController::GatherRefs() {
    if (m_gathered) return;
    m_gathered = true;
    hex::Transform& root = transform();
    m_CoinSender = GetComponentInChildren<Collectable::CollectableSender>(true);
    m_RVCashButton = Child<UI::ExtendedButton_RV>(root, "RV Cash Button");
    m_RVUnlockRandomButton = Child<UI::ExtendedButton_RV>(root, "RV Unlock Random Button");
    m_UnlockCashRandomButton = Child<UI::ExtendedButton>(root, "Unlock Cash Random Button");
    m_RVUnlockButton = Child<UI::ExtendedButton_RV>(root, "RV Unlock Button");
    // Searched below the cash button rather than the root, so a "Collectable Text" elsewhere in
    // the row cannot be taken instead.
    if (m_RVCashButton) m_RVCashText = Child<hex::Text>(m_RVCashButton->transform(), "Collectable Text");
    m_RandomSkinCostText = Child<hex::Text>(root, "Random Skin Cost Text");
    m_SkinCostText = Child<hex::Text>(root, "Skin Cost Text");
    m_NothingToUnlockText = Child<hex::GameObject>(root, "Nothing To Unlock Text");
}

void ShopButtonsController::OnEnable() {
    GatherRefs();
    m_subscriptions.push_back(ShopManager::OnSelectItem.AddScoped([this](const ItemData& item) { onSelectItem(item); }));
    m_subscriptions.push_back(ShopManager::OnClickItem.AddScoped([this](const ItemData& item) { onClickItem(item); }));
    m_subscriptions.push_back(ShopManager::OnUnlockItem.AddScoped([this](const ItemData&) { Refresh(); }));
    // Forgetting the last item keeps the first tap in a newly opened shop from counting as a
    // second tap on the same item.
    m_subscriptions.push_back(ShopManager::OnShopOpen.AddScoped([this](eItemType) { m_PreviousSelectedItem.reset(); }));
    m_subscriptions.push_back(
        ShopTabController::OnSelectionChanged.AddScoped([this](ShopTab& tab) { onSelectionChanged(tab); }));
    m_State = eState::Idle;
    // Needed on every enable, since OnDisable resets the buttons and their callbacks have to be
    // wired again.
    SetupButtons();
}

void ShopButtonsController::SetupButtons() {
    if (m_RVCashButton) m_RVCashButton->Setup({}, [this] { onRVCashSuccess(); }, {}, k_ShopVideoPlacement);
    if (m_RVUnlockRandomButton) {
        m_RVUnlockRandomButton->Setup({}, [this] { onUnlockRandomRVSuccess(); }, {}, k_ShopVideoPlacement);
    }
    if (m_RVUnlockButton) {
        m_RVUnlockButton->Setup({}, [this] { onRVUnlockSuccess(); }, [this] { Refresh(); }, k_ShopVideoPlacement);
    }
    if (m_UnlockCashRandomButton) m_UnlockCashRandomButton->Setup([this] { onUnlockRandomCashClick(); });
    if (m_LoseFocusButton) m_LoseFocusButton->Setup([this] { SetIdleState(); });
}

void ShopButtonsController::OnDisable() {
    m_subscriptions.clear();
    // The casts give the list a single element type, as a braced list cannot mix the two button
    // classes.
    for (UI::ExtendedButton* button : {static_cast<UI::ExtendedButton*>(m_RVCashButton.Get()),
                                       static_cast<UI::ExtendedButton*>(m_RVUnlockRandomButton.Get()),
                                       m_UnlockCashRandomButton.Get(),
                                       static_cast<UI::ExtendedButton*>(m_RVUnlockButton.Get()), m_LoseFocusButton.Get()}) {
        if (button) button->ResetState();
    }
}

int ShopButtonsController::CoinsPerVideo() const {
    const UniqueTabData* tab = m_ActiveShopTab ? m_ActiveShopTab->TabData() : nullptr;
    return tab ? tab->CashPerRV() : 0;
}

int ShopButtonsController::RandomCost() const {
    const UniqueTabData* tab = m_ActiveShopTab ? m_ActiveShopTab->TabData() : nullptr;
    return tab ? tab->RandomSkinCost : 0;
}

// False without a tab and for a tab with no items, which hides the random offers in both cases.
bool ShopButtonsController::CanUnlockRandom() const {
    if (!m_ActiveShopTab) return false;
    const auto& items = m_ActiveShopTab->Items();
    return std::any_of(items.begin(), items.end(), [](const ItemData& item) { return ShopTab::IsEligibleForRandomUnlock(item); });
}

// SetIdleState has to come before Refresh: the first chooses which offers this tab shows, the
// second sets whether they can be pressed for its price.
void ShopButtonsController::onSelectionChanged(ShopTab& i_Tab) {
    m_ActiveShopTab = &i_Tab;
    const int perVideo = CoinsPerVideo();
    if (m_CoinSender) m_CoinSender->Set(perVideo);  // also writes its label, the RV cash text
    if (m_RVCashText) m_RVCashText->SetText(std::to_string(perVideo));
    if (m_RandomSkinCostText) m_RandomSkinCostText->SetText(std::to_string(RandomCost()));
    SetIdleState();
    Refresh();
}

// Exactly one of the two video offers is chosen: a tab giving 50 coins per video shows the cash
// button, one giving 0 shows the random unlock. The final call may hide both again.
void ShopButtonsController::SetIdleState() {
    const bool coinsForVideo = CoinsPerVideo() != 0;
    Show(m_RVCashButton, coinsForVideo);
    Show(m_RVUnlockRandomButton, !coinsForVideo);
    Show(m_UnlockCashRandomButton, true);
    Show(m_RVUnlockButton, false);
    m_State = eState::Idle;
    if (!ShopManager::IsInstanceNull()) ShopManager::Instance().ResetSelection();
    HideWhenNothingToUnlock();
}

void ShopButtonsController::SetRVState() {
    Show(m_RVCashButton, false);
    Show(m_RVUnlockRandomButton, false);
    Show(m_UnlockCashRandomButton, false);
    Show(m_RVUnlockButton, true);
    m_State = eState::RV;
    HideWhenNothingToUnlock();
}

// Only ever hides, so offers hidden here return through SetIdleState, not through Refresh. The
// item's own video button is left alone, as it does not depend on random eligibility.
void ShopButtonsController::HideWhenNothingToUnlock() {
    if (!CanUnlockRandom()) {
        Show(m_RVCashButton, false);
        Show(m_RVUnlockRandomButton, false);
        Show(m_UnlockCashRandomButton, false);
    }
    UpdateNothingToUnlockText();
}

// Reads the active flags just set by Show, so it must run after the visibility changes. A missing
// button counts as hidden.
void ShopButtonsController::UpdateNothingToUnlockText() {
    if (!m_NothingToUnlockText) return;
    const auto shown = [](const auto& button) { return button && button->gameObject().activeSelf(); };
    m_NothingToUnlockText->SetActive(!shown(m_RVCashButton) && !shown(m_RVUnlockRandomButton) &&
                                     !shown(m_UnlockCashRandomButton) && !shown(m_RVUnlockButton));
}

// With a price of 200, 150 coins enable the cash video and disable the coin unlock; at exactly 200
// the two swap.
void ShopButtonsController::Refresh() {
    const int coins = Coins();
    const int cost = RandomCost();
    // Coins for a video only while the player cannot pay.
    if (m_RVCashButton) m_RVCashButton->SetInteractable(coins < cost);
    if (m_RVUnlockRandomButton) m_RVUnlockRandomButton->SetInteractable(true);
    if (m_UnlockCashRandomButton) m_UnlockCashRandomButton->SetInteractable(coins >= cost);
    if (m_RVUnlockButton) m_RVUnlockButton->SetInteractable(true);
    HideWhenNothingToUnlock();
}

// Leaves the item's video button pressable. Callers need a later Refresh to make the random offers
// pressable again.
void ShopButtonsController::Block() {
    if (m_RVCashButton) m_RVCashButton->SetInteractable(false);
    if (m_RVUnlockRandomButton) m_RVUnlockRandomButton->SetInteractable(false);
    if (m_UnlockCashRandomButton) m_UnlockCashRandomButton->SetInteractable(false);
    m_State = eState::Idle;
    HideWhenNothingToUnlock();
}

// Tapping one locked video item repeatedly alternates the states: RV, Idle, RV. A locked item with
// another unlock method changes no state here but is still remembered.
void ShopButtonsController::onSelectItem(const ItemData& i_Item) {
    if (!m_ActiveShopTab) return;
    if (i_Item.IsUnlocked()) {
        SetIdleState();
    } else if (i_Item.UnlockMethod == eItemUnlockMethod::WatchAD) {
        // Type and index together identify the item, since an index alone repeats between shops.
        const bool again = m_PreviousSelectedItem && m_PreviousSelectedItem->ItemType == i_Item.ItemType &&
                           m_PreviousSelectedItem->Index == i_Item.Index;
        if (again && m_State == eState::RV) {
            SetIdleState();  // a second tap on the video item gives the offers back
        } else {
            SetRVState();
        }
    }
    // Stored last, because the comparison above needs the item from the previous selection.
    m_PreviousSelectedItem = i_Item;
}

// Covers taps on locked items that cannot lead to a video. With RequiredLevel 5, a player at level
// 4 goes back to Idle, while at level 5 nothing happens here.
void ShopButtonsController::onClickItem(const ItemData& i_Item) {
    if (i_Item.IsUnlocked()) return;
    if (i_Item.UnlockMethod == eItemUnlockMethod::Random) {
        SetIdleState();
        return;
    }
    if (StorageManager::Instance().CurrentLevel() < i_Item.RequiredLevel) SetIdleState();
}

void ShopButtonsController::onUnlockRandomCashClick() {
    const int cost = RandomCost();
    // Unaffordable, or nothing left to win: nothing happens and nothing is spent.
    if (Coins() < cost || !CanUnlockRandom()) return;
    // Blocking comes before the event so that a listener giving the buttons back during it is not
    // overridden afterwards.
    Block();
    if (hex::Trace::IsOn()) hex::Trace::Line("shop.unlock_random_requested").Field("cost", cost).Field("paid_by", "coins");
    OnUnlockRandomItem.Raise(cost);
}

void ShopButtonsController::onUnlockRandomRVSuccess() {
    Block();
    if (hex::Trace::IsOn()) hex::Trace::Line("shop.unlock_random_requested").Field("cost", 0).Field("paid_by", "video");
    OnUnlockRandomItem.Raise(0);
}

void ShopButtonsController::onRVCashSuccess() {
    Block();
    // Without a sender no completion callback would come, so the buttons are given back at once.
    if (!m_CoinSender) {
        Refresh();
        return;
    }
    // The Ref is tested on completion because the coins may arrive after the controller is gone.
    m_CoinSender->Send([self = hex::Ref<ShopButtonsController>(this)] {
        if (self) self->Refresh();
    });
}

void ShopButtonsController::onRVUnlockSuccess() {
    Block();
    OnUnlockSelectedItem.Raise();
    Refresh();
}

}  // namespace QuorvGamesSDKSlim::Shop
