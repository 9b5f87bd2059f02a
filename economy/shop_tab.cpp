/*
 * Runs the rarity tabs of the shop. Opening a shop makes the controller hand its tab objects out
 * to the shop's rarities, in order, and select the tab of the selected item. A tap travels through
 * the static OnSelect event to the controller, which switches the looks and announces the new
 * selection. Each tab works out its own notification from the stored coins, the level and its
 * items, and the controller merges these into one flag. Subscriptions last from enable to disable.
 */
#include "economy/shop_tab.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "economy/shop_buttons_controller.h"
#include "economy/shop_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/extension_methods.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

const std::vector<ItemData> k_noItems;

bool AnyEligible(const std::vector<ItemData>& items) {
    return std::any_of(items.begin(), items.end(), [](const ItemData& item) { return ShopTab::IsEligibleForRandomUnlock(item); });
}

}  // namespace

bool ShopTab::IsEligibleForRandomUnlock(const ItemData& i_Item) {
    // The level bound is inclusive: an item with RequiredLevel 5 is out at stored level 4 and in
    // at level 5.
    return i_Item.UnlockMethod == eItemUnlockMethod::Random && !i_Item.IsUnlocked() &&
           StorageManager::Instance().CurrentLevel() >= i_Item.RequiredLevel;
}

// --- ShopTab ------------------------------------------------------------------------------

void ShopTab::Awake() { GatherRefs(); }

void ShopTab::GatherRefs() {
    // Awake, OnEnable and Initialize all call this; whichever runs first does the lookup, and a
    // part it did not find is not searched for again.
    if (m_gathered) return;
    m_gathered = true;
    m_TabText = GetComponentInChildren<hex::Text>(true);
    m_TabPanel = gameObject().GetComponent<hex::Image>();
    m_TabButton = gameObject().GetComponent<UI::ExtendedButton>();
    m_Notification = ExtensionMethods::FindDeepChild<hex::GameObject>(&transform(), "Notification");
}

void ShopTab::OnEnable() {
    GatherRefs();
    if (m_TabButton) m_TabButton->Setup([this] { OnSelect.Raise(*this); });
    m_subscriptions.push_back(StorageManagerBase::OnCoinsAmountChanged.AddScoped([this](int) { UpdateNotification(); }));
    m_subscriptions.push_back(ShopManager::OnUnlockItem.AddScoped([this](const ItemData&) {
        UpdateNotification();
        if (m_TabButton) m_TabButton->SetInteractable(true);
    }));
    m_subscriptions.push_back(ShopButtonsController::OnUnlockRandomItem.AddScoped([this](int) {
        // Only an unlock that will play takes the tabs away until its winner is unlocked; one
        // that finds nothing to win in the tab shown changes nothing.
        const auto* controller = GetComponentInParent<ShopTabController>(true);
        // Every tab hears this event, so each judges the tab being shown and not its own items;
        // that way they all reach the same answer. A tab with no controller above it judges
        // itself.
        const ShopTab* shown = controller ? controller->ActiveTab() : this;
        if (shown && !AnyEligible(shown->Items())) return;
        if (m_TabButton) m_TabButton->SetInteractable(false);
    }));
}

// Dropping the scoped subscriptions ends them; OnEnable makes new ones, so a tab enabled again
// does not react twice.
void ShopTab::OnDisable() { m_subscriptions.clear(); }

const UniqueTabData* ShopTab::TabData() const {
    // Reads the shop manager's active shop on each call, so the result changes with the shop, and
    // is nullptr when the shop or its entry for this rarity is missing.
    const ShopData* shop = ShopManager::Instance().GetShopData(ShopManager::Instance().ActiveShop());
    return shop ? shop->ShopTabData().Tabs.Find(m_TabRarity) : nullptr;
}

void ShopTab::Initialize(eItemRarity i_TabRarity) {
    GatherRefs();
    m_TabRarity = i_TabRarity;
    const UniqueTabData* data = TabData();
    // Captions are capitals, as every caption of the UI.
    std::string caption = data ? data->Label : std::string(ToString(i_TabRarity));
    // The cast matters: toupper is undefined for negative values, which bytes above 127 become
    // where char is signed.
    for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (m_TabText) m_TabText->SetText(caption);
    // The items must be loaded before UpdateNotification below, which searches them.
    m_Items = ShopManager::Instance().GetCurrentItemsByRarity(i_TabRarity);
    m_IsActive = true;  // so the deactivation below applies its look
    Deactivate(false);
    UpdateNotification();
    if (m_TabButton) m_TabButton->SetInteractable(true);
}

void ShopTab::Activate(bool i_IsAnimate) {
    // Only an animated call is skipped when the tab is already active; one without animation
    // applies the look again.
    if (i_IsAnimate && m_IsActive) return;
    m_IsActive = true;
    SetLook(true, i_IsAnimate);
}

void ShopTab::Deactivate(bool i_IsAnimate) {
    if (i_IsAnimate && !m_IsActive) return;
    m_IsActive = false;
    SetLook(false, i_IsAnimate);
}

void ShopTab::SetLook(bool active, bool animate) {
    const UniqueTabData* data = TabData();
    if (!data) return;
    // Not null here, since TabData() found its entry through the same shop.
    const ShopData* shop = ShopManager::Instance().GetShopData(ShopManager::Instance().ActiveShop());
    const TweenParameters& tween = active ? shop->ShopTabData().TabAnimationData.ActivateColor
                                          : shop->ShopTabData().TabAnimationData.DeactivateColor;
    const glm::vec4 text = active ? data->Colors.TextActiveColor : data->Colors.TextInactiveColor;
    const glm::vec4 panel = active ? data->Colors.PanelActiveColor : data->Colors.PanelInactiveColor;
    // A tween still running from the last switch would keep writing its colour over the new one.
    m_textTween.Kill();
    m_panelTween.Kill();
    if (animate && tween.Duration > 0) {
        if (m_TabText) m_textTween = hex::Tweens::Color(*m_TabText, text, tween.Duration).SetEase(tween.Ease);
        if (m_TabPanel) m_panelTween = hex::Tweens::Color(*m_TabPanel, panel, tween.Duration).SetEase(tween.Ease);
        return;
    }
    if (m_TabText) m_TabText->SetColor(text);
    if (m_TabPanel) m_TabPanel->SetColor(panel);
}

void ShopTab::UpdateNotification() {
    const UniqueTabData* data = TabData();
    // With a RandomSkinCost of 500, 499 coins show nothing, while 500 show the notification if an
    // item is eligible.
    const bool show = data && StorageManager::Instance().CoinsAmount() >= data->RandomSkinCost && AnyEligible(m_Items);
    m_IsShowNotification = show;
    const bool visible = m_Notification && m_Notification->activeSelf();
    // The flag is already updated when this is raised, because the controller reads
    // IsShowNotification() inside the event. The comparison uses the object's own state, so a
    // notification left on in the scene counts as shown.
    if (show != visible) OnNotificationStateChanged.Raise(*this);
    if (m_Notification) m_Notification->SetActive(show);
}

// --- ShopTabController --------------------------------------------------------------------

void ShopTabController::Awake() {
    // Inactive tabs are included. The order found here decides which object takes which place in
    // BuildTabs.
    for (ShopTab* tab : GetComponentsInChildren<ShopTab>(true)) m_AllTabs.emplace_back(tab);
}

void ShopTabController::OnEnable() {
    m_subscriptions.push_back(ShopTab::OnSelect.AddScoped([this](ShopTab& tab) { onTabSelect(tab); }));
    m_subscriptions.push_back(ShopTab::OnNotificationStateChanged.AddScoped([this](ShopTab&) { UpdateNotification(); }));
    m_subscriptions.push_back(ShopManager::OnShopOpen.AddScoped([this](eItemType type) { BuildTabs(type); }));
}

void ShopTabController::OnDisable() { m_subscriptions.clear(); }

ShopTab* ShopTabController::Tab(eItemRarity i_Rarity) const {
    const auto found = m_Tabs.find(i_Rarity);
    return found == m_Tabs.end() ? nullptr : found->second.Get();
}

void ShopTabController::SetTabsInteractable(bool i_Interactable) {
    for (const auto& [rarity, tab] : m_Tabs) {
        if (tab && tab->Button()) tab->Button()->SetInteractable(i_Interactable);
    }
}

void ShopTabController::BuildTabs(eItemType i_Type) {
    // All tabs go off first, so those a shop with fewer rarities does not need stay hidden.
    for (const auto& tab : m_AllTabs) {
        if (tab) tab->gameObject().SetActive(false);
    }
    m_Tabs.clear();
    // Tab objects are reused between shops. Without the reset, onTabSelect would take the same
    // object for the current tab and return before raising OnSelectionChanged.
    m_ActiveTab.Reset();

    ShopManager& shop = ShopManager::Instance();
    const ShopData* data = shop.GetShopData(i_Type);
    if (!data) return;
    std::vector<eItemRarity> rarities = data->UsedRarity();
    const auto order = [&](eItemRarity r) {
        const UniqueTabData* tab = data->ShopTabData().Tabs.Find(r);
        return tab ? tab->Order : 0;
    };
    // Equal orders keep the sequence of UsedRarity(), and a rarity without an entry counts as 0.
    // For example, Common with 2, Rare with 0 and Epic without an entry become Rare, Epic, Common.
    std::stable_sort(rarities.begin(), rarities.end(), [&](eItemRarity a, eItemRarity b) { return order(a) < order(b); });
    if (rarities.size() > m_AllTabs.size()) return;

    for (std::size_t i = 0; i < rarities.size(); ++i) {
        ShopTab* tab = m_AllTabs[i].Get();
        if (!tab) continue;
        tab->gameObject().SetActive(true);
        // Initialize reads the manager's active shop, not i_Type, so the two must already agree
        // when OnShopOpen is raised.
        tab->Initialize(rarities[i]);
        m_Tabs[rarities[i]] = tab;
    }
    // A change raised inside Initialize comes before that tab is in m_Tabs, so the merged flag is
    // sent again once the map is complete.
    UpdateNotification();
    if (const ItemData* selected = shop.GetSelectedItem(i_Type)) {
        if (ShopTab* tab = Tab(selected->ItemRarity)) onTabSelect(*tab);
    }
}

void ShopTabController::onTabSelect(ShopTab& i_Tab) {
    if (m_ActiveTab.Get() == &i_Tab) return;
    // Set before the event below, so listeners that ask for ActiveTab() get the new tab.
    m_ActiveTab = &i_Tab;
    for (const auto& [rarity, tab] : m_Tabs) {
        // The loop also reaches i_Tab, but an animated Deactivate returns at once on a tab that is
        // not active.
        if (tab) tab->Deactivate(true);
    }
    i_Tab.Activate(true);
    OnSelectionChanged.Raise(i_Tab);
}

void ShopTabController::UpdateNotification() {
    bool any = false;
    for (const auto& [rarity, tab] : m_Tabs) {
        if (tab && tab->IsShowNotification()) any = true;
    }
    // Raised on every call, even when the merged value has not changed.
    OnUpdateNotification.Raise(any);
}

}  // namespace QuorvGamesSDKSlim::Shop
