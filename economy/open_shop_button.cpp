/*
 * Keeps a shop button's badge and pulse in step with what the stored coins can buy. GatherRefs
 * finds the children once, OnEnable wires the tap and the subscriptions, and OnDisable drops the
 * subscriptions. Start applies the computed state outright, while coin, collectable, unlock and
 * level events go through Refresh, which acts only on a change. The tab controller's event
 * bypasses the computation and applies the state it carries. The badge object's own active flag is
 * the record of what is shown.
 */
#include "economy/open_shop_button.h"

#include <algorithm>

#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/extension_methods.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button.h"

namespace QuorvGamesSDKSlim::Shop {

void OpenShopButton::Awake() { GatherRefs(); }

void OpenShopButton::GatherRefs() {
    // The flag is set even if a child is absent, so one added later is not looked for again.
    if (m_gathered) return;
    m_gathered = true;
    m_Button = GetComponentInChildren<UI::ExtendedButton>(true);
    m_Scaler = ExtensionMethods::FindDeepChild<Animation::Scaler>(&transform(), "ButtonImage");
    m_Notification = ExtensionMethods::FindDeepChild<hex::GameObject>(&transform(), "Notification");
}

void OpenShopButton::OnEnable() {
    GatherRefs();
    if (m_Button) {
        m_Button->Setup([this] {
            // The manager is looked up when the tap comes; a tap while none exists does nothing.
            if (!ShopManager::IsInstanceNull()) ShopManager::Instance().OpenShop(m_ShopType);
        });
    }
    m_update = ShopTabController::OnUpdateNotification.AddScoped([this](bool show) {
        if (show) {
            ShowNotification();
        } else {
            HideNotification();
        }
    });
    m_coins = StorageManager::OnCoinsAmountChanged.AddScoped([this](int) { Refresh(); });
    m_collectables = StorageManager::OnCollectableAmountChanged.AddScoped(
        [this](Collectable::eCollectableType, int, int) { Refresh(); });
    m_unlocked = ShopManager::OnUnlockItem.AddScoped([this](const ItemData&) { Refresh(); });
    m_levelLoaded = GameManager::OnLevelLoaded.AddScoped([this] { Refresh(); });
}

void OpenShopButton::Start() {
    // Applied without comparing, so it overrides whatever state the badge and the scaler were
    // built in.
    if (ComputeNotification()) {
        ShowNotification();
    } else {
        HideNotification();
    }
}

void OpenShopButton::Refresh() {
    const bool show = ComputeNotification();
    if (show == IsNotificationShown()) return;  // a running pulse is left alone
    if (show) {
        ShowNotification();
    } else {
        HideNotification();
    }
}

void OpenShopButton::OnDisable() {
    m_update = {};
    m_coins = {};
    m_collectables = {};
    m_unlocked = {};
    m_levelLoaded = {};
}

bool OpenShopButton::ComputeNotification() const {
    if (ShopManager::IsInstanceNull()) return false;
    const ShopManager& shop = ShopManager::Instance();
    const ShopData* data = shop.GetShopData(m_ShopType);
    if (!data) return false;
    const int coins = StorageManager::Instance().CoinsAmount();
    for (eItemRarity rarity : data->UsedRarity()) {
        const UniqueTabData* tab = data->ShopTabData().Tabs.Find(rarity);
        // The cost is inclusive: at a RandomSkinCost of 500, 500 coins pass and 499 do not.
        if (!tab || coins < tab->RandomSkinCost) continue;
        const auto& items = data->GetItemsByRarity(rarity);
        if (std::any_of(items.begin(), items.end(), [](const ItemData& item) { return ShopTab::IsEligibleForRandomUnlock(item); })) {
            return true;
        }
    }
    return false;
}

void OpenShopButton::ShowNotification() {
    if (m_Scaler) {
        m_Scaler->ResetValues();
        m_Scaler->StartAnimation();
    }
    if (m_Notification) m_Notification->SetActive(true);
}

void OpenShopButton::HideNotification() {
    if (m_Scaler) {
        m_Scaler->ResetValues();
        m_Scaler->StopAnimation();
        // Set after the stop, so the resting size does not depend on where the pulse was.
        m_Scaler->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (m_Notification) m_Notification->SetActive(false);
}

bool OpenShopButton::IsNotificationShown() const { return m_Notification && m_Notification->activeSelf(); }

}  // namespace QuorvGamesSDKSlim::Shop
