/*
 * Shows the active tab's items in a fixed set of cells and runs the random unlock as a roulette
 * over them. Events from the shop manager, the buttons and the tabs drive it, through
 * subscriptions that live from OnEnable to OnDisable. A random unlock draws its whole sequence
 * first, pays for and stores the last entry, and only then plays the highlights. The unlock itself
 * follows at the end of the routine, or in OnDisable if the screen goes away earlier.
 */
#include "economy/screen_shop.h"

#include "economy/shop_buttons_controller.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/shop_parameters_editor.h"
#include "economy/shop_tab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "framework/extension_methods.h"
#include "ui/extended_button.h"

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::Shop::ItemData;
using QuorvGamesSDKSlim::Shop::ShopButtonsController;
using QuorvGamesSDKSlim::Shop::ShopItem;
using QuorvGamesSDKSlim::Shop::ShopManager;
using QuorvGamesSDKSlim::Shop::ShopParametersEditor;
using QuorvGamesSDKSlim::Shop::ShopTab;
using QuorvGamesSDKSlim::Shop::ShopTabController;

namespace {

constexpr const char* k_SpendReason = "shop_random_unlock";

// Goes through the editor instance on each call, so no settings are cached in this screen.
const QuorvGamesSDKSlim::Shop::ShopSettings& Settings() { return ShopParametersEditor::Instance()->ShopSettings; }

}  // namespace

void Screen_Shop::Awake() {
    // The close button's handle serves as the sign that the references were already set up.
    if (!m_CloseButton) SetRefs();
}

void Screen_Shop::SetRefs() {
    MenuScreenBase::SetRefs();
    // Cleared first, so setting up again does not list the cells twice. The order found here is
    // the order in which a tab's items are laid out.
    m_ShopItems.clear();
    for (ShopItem* cell : GetComponentsInChildren<ShopItem>(true)) m_ShopItems.emplace_back(cell);
    m_CloseButton = ExtensionMethods::FindDeepChild<QuorvGamesSDKSlim::UI::ExtendedButton>(&transform(), "CloseButton");
    m_TabController = GetComponentInChildren<ShopTabController>(true);
    m_ButtonsController = GetComponentInChildren<ShopButtonsController>(true);
}

void Screen_Shop::OnEnable() {
    MenuScreenBase::OnEnable();
    if (m_CloseButton) {
        // Captures nothing and asks for the manager at the press, which may be gone by then. It
        // closes whichever shop is active through the manager instead of closing this screen
        // directly.
        m_CloseButton->Setup([] {
            if (ShopManager::IsInstanceNull()) return;
            ShopManager& shop = ShopManager::Instance();
            shop.CloseShop(shop.ActiveShop());
        });
    }
    // These callbacks hold this, so their subscriptions are kept in m_subscriptions and dropped
    // when the screen is disabled.
    m_subscriptions.push_back(ShopManager::OnSelectItem.AddScoped([this](const ItemData& item) { onSelectItem(item); }));
    m_subscriptions.push_back(ShopManager::OnUnlockItem.AddScoped([this](const ItemData& item) { onUnlockItem(item); }));
    m_subscriptions.push_back(ShopButtonsController::OnUnlockRandomItem.AddScoped([this](int cost) { onUnlockRandomItem(cost); }));
    m_subscriptions.push_back(ShopButtonsController::OnUnlockSelectedItem.AddScoped([this] { onUnlockSelectedItem(); }));
    m_subscriptions.push_back(
        ShopTabController::OnSelectionChanged.AddScoped([this](ShopTab& tab) { onSelectionChanged(tab); }));
}

void Screen_Shop::OnDisable() {
    // The prize of a roulette cut short is stored already: it is raised and selected now, so
    // the player wears what he paid for.
    if (m_isUnlocking) {
        // The routine is stopped before the unlock is finished here, so it cannot go on and finish
        // it a second time. This also has to come before the subscriptions are cleared, while this
        // screen still hears the events of the unlock.
        StopRoutine(m_sequence);
        if (!ShopManager::IsInstanceNull()) FinishUnlock();
        m_isUnlocking = false;
    }
    m_subscriptions.clear();
    MenuScreenBase::OnDisable();
}

// Moves the highlight to the cell with the item's name. If the shown tab has no such cell, the old
// highlight still goes and m_SelectedItem stays empty.
void Screen_Shop::onSelectItem(const ItemData& i_Item) {
    if (ShopItem* previous = m_SelectedItem.Get()) previous->Deselect();
    m_SelectedItem.Reset();
    for (const auto& cell : m_ShopItems) {
        if (cell && cell->Item() && cell->Item()->Name == i_Item.Name) {
            m_SelectedItem = cell;
            break;
        }
    }
    if (ShopItem* cell = m_SelectedItem.Get()) cell->Select(false, true);
}

void Screen_Shop::onUnlockItem(const ItemData& i_Item) {
    for (const auto& cell : m_ShopItems) {
        // Index and type are compared together, so an item of another type with the same index is
        // not taken for it.
        if (cell && cell->Item() && cell->Item()->Index == i_Item.Index && cell->Item()->ItemType == i_Item.ItemType) {
            cell->UpdateState();
            break;
        }
    }
    // Done whether or not a cell matched; this is what gives the close button back after a
    // roulette has blocked it.
    if (m_CloseButton) m_CloseButton->SetInteractable(true);
}

void Screen_Shop::onSelectionChanged(ShopTab& i_Tab) {
    const auto& items = i_Tab.Items();
    // With 9 cells and 7 items, cells 7 and 8 get a null item; items beyond the number of cells
    // are not shown.
    const std::size_t shown = std::min(items.size(), m_ShopItems.size());
    for (std::size_t i = 0; i < m_ShopItems.size(); ++i) {
        if (!m_ShopItems[i]) continue;
        m_ShopItems[i]->Initialize(i < shown ? &items[i] : nullptr, static_cast<int>(i));
    }
    // The highlight is where the selection now shows, if this tab has it.
    m_SelectedItem.Reset();
    const ItemData* selected = ShopManager::Instance().SelectedItem();
    for (const auto& cell : m_ShopItems) {
        if (selected && cell && cell->Item() && cell->Item()->Name == selected->Name) {
            m_SelectedItem = cell;
            break;
        }
    }
}

// Draws the cells the roulette will visit; the last one is the winner. Only cells of the shown tab
// that are eligible take part, so the list is empty when none is.
void Screen_Shop::BuildUnlockSequence() {
    m_UnlockSequenceList.clear();
    std::vector<ShopItem*> eligible;
    for (const auto& cell : m_ShopItems) {
        if (cell && cell->Item() && ShopTab::IsEligibleForRandomUnlock(*cell->Item())) eligible.push_back(cell.Get());
    }
    ShopItem* previous = nullptr;
    std::vector<ShopItem*> choices;
    for (int step = 0; step < Settings().RandomUnlock.SequenceLength; ++step) {
        choices.clear();
        for (ShopItem* cell : eligible) {
            // Leaves out the cell just picked, so the highlight moves at each step. With a single
            // eligible cell the second step has no choice and the list ends at length 1; with two,
            // the steps alternate.
            if (cell != previous) choices.push_back(cell);
        }
        if (choices.empty()) break;
        ShopItem* pick = choices[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(choices.size())))];
        m_UnlockSequenceList.emplace_back(pick);
        previous = pick;
    }
}

void Screen_Shop::SetUnlockingBlocked(bool i_Blocked) {
    for (const auto& cell : m_ShopItems) {
        if (!cell) continue;
        if (i_Blocked) {
            cell->DisableClick();
        } else {
            cell->EnableClick();
        }
    }
    if (m_CloseButton) m_CloseButton->SetInteractable(!i_Blocked);
}

void Screen_Shop::onUnlockRandomItem(int i_Cost) {
    // A second request during a roulette would replace the list that holds the winner already paid
    // for.
    if (m_isUnlocking) return;
    BuildUnlockSequence();
    // Puts the controls back for each way out that starts no roulette.
    const auto giveBack = [this] {
        m_UnlockSequenceList.clear();
        SetUnlockingBlocked(false);
        if (m_TabController) m_TabController->SetTabsInteractable(true);
        if (m_ButtonsController) m_ButtonsController->Refresh();
    };
    if (m_UnlockSequenceList.empty() || !m_UnlockSequenceList.back()) {
        giveBack();
        return;
    }

    // The winner is known before anything plays: its flag and the payment go into the store
    // together, so no kill can take one without the other.
    const ItemData winner = *m_UnlockSequenceList.back()->Item();
    if (!ShopManager::Instance().PurchaseItem(winner, i_Cost, k_SpendReason)) {
        giveBack();
        return;
    }
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("shop.random_unlock")
            .Field("item", winner)
            .Field("cost", i_Cost)
            .Field("steps", static_cast<int>(m_UnlockSequenceList.size()));
    }
    SetUnlockingBlocked(true);
    // Set before the routine starts, because the routine clears it at its end; set afterwards, it
    // could stay on if the routine had nothing to wait for.
    m_isUnlocking = true;
    m_sequence = StartRoutine(PlayUnlockSequence());
}

hex::Routine Screen_Shop::PlayUnlockSequence() {
    const auto& settings = Settings();
    const auto& punch = settings.Tweens.PunchOnUnlockSelect;
    for (std::size_t i = 0; i < m_UnlockSequenceList.size(); ++i) {
        ShopItem* cell = m_UnlockSequenceList[i].Get();
        // A cell that no longer exists is passed over together with its wait.
        if (!cell) continue;
        cell->Select(true, true);
        cell->PunchScale(1.0f, punch.Power, punch.Duration, punch.Vibration, punch.Elasticity);
        // The pause is evaluated from the step's index, so the settings can change the pace along
        // the sequence.
        co_await hex::Wait(settings.RandomUnlock.Delay.Evaluate(static_cast<float>(i)));
        cell->Deselect();
    }
    // Cleared before the unlock, so that a disabling of the screen caused by it does not finish
    // the same prize again in OnDisable.
    m_isUnlocking = false;
    FinishUnlock();
}

// Shared by the routine's normal end and by OnDisable. It relies on the sequence list being left
// as drawn, since the winner is read from its last entry.
void Screen_Shop::FinishUnlock() {
    m_isUnlocking = false;
    if (m_UnlockSequenceList.empty()) return;
    if (ShopItem* winner = m_UnlockSequenceList.back().Get()) UnlockItem(*winner);
}

void Screen_Shop::UnlockItem(ShopItem& i_ShopItem) {
    if (!i_ShopItem.Item()) return;
    // Copied before the manager is called, as its events run handlers that may change what the
    // cells show.
    const ItemData item = *i_ShopItem.Item();
    ShopManager::Instance().UnlockItem(item);
    const auto& punch = Settings().Tweens.PunchOnUnlock;
    i_ShopItem.PunchScale(1.0f, punch.Power, punch.Duration, punch.Vibration, punch.Elasticity);
    for (const auto& cell : m_ShopItems) {
        // Undoes the click block on the cells only; the close button returns through onUnlockItem.
        if (cell) cell->EnableClick();
    }
}

void Screen_Shop::onUnlockSelectedItem() {
    ShopItem* cell = m_SelectedItem.Get();
    if (!cell || !cell->Item()) return;
    const ItemData item = *cell->Item();
    // A true result means the item can be unlocked now. Otherwise the cell is refreshed and
    // highlighted again, and the item stays locked.
    if (item.OnAdWatched()) {
        ShopManager::Instance().UnlockItem(item);
        return;
    }
    cell->UpdateState();
    cell->Select(false, true);
}
