/*
 * Answers shop queries from the loaded catalogue and keeps what the player changes in the
 * preferences and StorageManager; the only state held here is the active shop and whether a
 * highlight is showing. Lookups by type go through GetShopData and fall back to a shared empty
 * list, so most getters can return references. Selections and unlocks are stored before their
 * event goes out, so a subscriber that queries back sees the new state. UnlockItem ends in
 * SelectItem, which makes a newly won item the stored selection too.
 */
#include "economy/shop_manager.h"

#include <algorithm>

#include "economy/shop_parameters_editor.h"
#include "engine/platform/prefs.h"
#include "framework/storage_manager.h"
#include "ui/menu_manager.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

constexpr const char* k_ShopScreen = "Screen_Shop";

using MenuManagerV1::MenuManagerBase;

// Screens are opened and closed by name through the screen manager; without one (a scene
// that has no screens) nothing happens, and the shop never makes a manager.
void OpenMenuScreen(const char* name) {
    if (!MenuManagerBase::IsInstanceNull()) MenuManagerBase::Instance().OpenMenuScreen(name);
}
void CloseMenuScreen(const char* name) {
    if (!MenuManagerBase::IsInstanceNull()) MenuManagerBase::Instance().CloseMenuScreen(name);
}

const ShopParametersEditor& Catalogue() { return *ShopParametersEditor::Instance(); }

// Keeps the item with the smallest distance. A negative distance rules an item out, so the
// caller's formula decides both the direction and the range of the search: distances -1, 2, 0, 0
// give the third item. The result points into the catalogue, or is null when nothing qualifies.
template <class Keep>
const ItemData* NearestItem(const ShopsData& shops, Keep distance) {
    const ItemData* best = nullptr;
    int bestDistance = 0;
    for (const auto& [type, shop] : shops.ShopData) {
        for (const ItemData& item : shop.Items()) {
            const int d = distance(item);
            if (d < 0) continue;
            // Strictly smaller only: the first found wins ties.
            if (!best || d < bestDistance) {
                best = &item;
                bestDistance = d;
            }
        }
    }
    return best;
}

// The getters return references, so the empty results for a missing shop must outlive the call.
const std::vector<ItemData> k_noItems;
const std::vector<eItemRarity> k_noRarities;

}  // namespace

int ShopManager::CoinsAmount() const { return StorageManager::Instance().CoinsAmount(); }

void ShopManager::SetCoinsAmount(int amount) { StorageManager::Instance().SetCoinsAmount(amount); }

const ShopsData& ShopManager::ShopData() const { return Catalogue().Shops; }

void ShopManager::OpenShop(eItemType i_Type) {
    // Set before the events, so SelectedItem and the GetCurrent queries already answer for this
    // shop inside the handlers.
    m_ActiveShop = i_Type;
    OpenMenuScreen(k_ShopScreen);
    OnShopOpen.Raise(i_Type);
    if (const ItemData* selected = GetSelectedItem(i_Type)) OnSelectItem.Raise(*selected);
}

void ShopManager::CloseShop(eItemType i_Type) {
    m_ActiveShop = i_Type;
    CloseMenuScreen(k_ShopScreen);
    OnShopClose.Raise(i_Type);
}

void ShopManager::CloseShop() { CloseMenuScreen(k_ShopScreen); }

void ShopManager::SelectItem(const ItemData& i_Item, bool i_IsPossible) {
    // This test has to come before the writes below: once a real tap is stored, the tapped item
    // would match the selection and close the screen at once. It also needs the old flag, because
    // a tap made while a highlight shows does not count as a second tap on the selected item.
    // Closing does not return early, so the event still goes out.
    if (!m_IsPossibleElementSelected && Catalogue().ShopSettings.General.IsCloseShopOnClickingSelectedItem) {
        const ItemData* selected = SelectedItem();
        if (selected && selected->Name == i_Item.Name) CloseShop();
    }
    // The value is a position that GetSelectedItem uses to index the shop's list, so reordering a
    // shop's items changes what a stored selection means.
    if (!i_IsPossible) hex::Prefs::SetInt(ItemData::SelectionKey(i_Item.ItemType), i_Item.Index);
    m_IsPossibleElementSelected = i_IsPossible;
    OnSelectItem.Raise(i_Item);
}

void ShopManager::ClickItem(const ItemData& i_Item) { OnClickItem.Raise(i_Item); }

void ShopManager::ResetSelection() {
    if (!m_IsPossibleElementSelected) return;
    // Cleared before the event so handlers see no highlight. Highlighting never touched the stored
    // index, so the real selection is still there to return to.
    m_IsPossibleElementSelected = false;
    if (const ItemData* selected = SelectedItem()) OnSelectItem.Raise(*selected);
}

void ShopManager::UnlockItem(const ItemData& i_Item) {
    i_Item.UnlockItem();
    OnUnlockItem.Raise(i_Item);
    SelectItem(i_Item, false);
}

bool ShopManager::PurchaseItem(const ItemData& i_Item, int i_Cost, std::string_view i_Reason) {
    // The flag travels in the same batch as the coins, so payment and unlock succeed or fail
    // together. A cost of 0 or less skips SpendCoins and commits the flag alone.
    hex::Prefs::Batch batch;
    batch.SetInt(i_Item.IsUnlockedKey(), 1);
    if (i_Cost > 0) return StorageManager::Instance().SpendCoins(i_Cost, i_Reason, batch);
    return batch.Commit();
}

const ItemData* ShopManager::GetSelectedItem(eItemType i_ItemType) const {
    const std::vector<ItemData>& items = GetItems(i_ItemType);
    if (items.empty()) return nullptr;
    const int index = hex::Prefs::GetInt(ItemData::SelectionKey(i_ItemType), 0);
    if (index < 0 || index >= static_cast<int>(items.size())) return &items.front();
    return &items[static_cast<std::size_t>(index)];
}

const Shop::ShopData* ShopManager::GetShopData(eItemType i_Type) const { return ShopData().Find(i_Type); }

const std::vector<ItemData>& ShopManager::GetItems(eItemType i_Type) const {
    const Shop::ShopData* shop = GetShopData(i_Type);
    return shop ? shop->Items() : k_noItems;
}

const std::vector<ItemData>& ShopManager::GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity) const {
    const Shop::ShopData* shop = GetShopData(i_Type);
    return shop ? shop->GetItemsByRarity(i_Rarity) : k_noItems;
}

std::vector<ItemData> ShopManager::GetCurrentItemsByRarity(eItemRarity i_Rarity) const {
    // Sorted as a copy because the catalogue's own list is const and shared; the stable sort keeps
    // list order among equal Order values.
    std::vector<ItemData> items = GetItemsByRarity(m_ActiveShop, i_Rarity);
    std::stable_sort(items.begin(), items.end(), [](const ItemData& a, const ItemData& b) { return a.Order < b.Order; });
    return items;
}

const std::vector<eItemRarity>& ShopManager::GetUsedRarity(eItemType i_Type) const {
    const Shop::ShopData* shop = GetShopData(i_Type);
    return shop ? shop->UsedRarity() : k_noRarities;
}

std::vector<std::string> ShopManager::GetItemNames(eItemType i_Type) const {
    std::vector<std::string> names;
    for (const ItemData& item : GetItems(i_Type)) names.push_back(item.Name);
    return names;
}

bool ShopManager::IsShopItemExist(eItemType i_Type) const { return GetShopData(i_Type) != nullptr; }

const ItemData* ShopManager::GetItemToFill(int i_LevelNumber) const {
    // With level 4 and required levels 3, 5 and 9 the distances are -1, 1 and 5, so the item at 5
    // is next.
    return NearestItem(ShopData(), [&](const ItemData& item) { return item.RequiredLevel - i_LevelNumber; });
}

const ItemData* ShopManager::GetCurrentItemToFill() const { return GetItemToFill(StoredLevel() - 1); }

// The extra 1 excludes the level itself: at level 5 a required level of 5 gives -1 and is out,
// while 4 gives 0 and beats 2, which gives 2.
const ItemData* ShopManager::GetPreviousItemToFill(int i_LevelNumber) const {
    // Items at or past the level get a negative distance and are skipped.
    return NearestItem(ShopData(), [&](const ItemData& item) { return i_LevelNumber - item.RequiredLevel - 1; });
}

const ItemData* ShopManager::GetPreviousItemToFill() const { return GetPreviousItemToFill(StoredLevel() - 1); }

void ShopManager::LockAllItems(eItemType i_ItemType) const {
    if (const Shop::ShopData* shop = GetShopData(i_ItemType)) shop->LockAllItems();
}

void ShopManager::UnlockAllItems(eItemType i_ItemType) const {
    if (const Shop::ShopData* shop = GetShopData(i_ItemType)) shop->UnlockAllItems();
}

glm::vec4 ShopManager::GetItemRarityColorEditor(eItemRarity i_Rarity) const {
    return Catalogue().ShopEditorSettings.GetRarityColor(i_Rarity);
}

glm::vec4 ShopManager::GetUnlockMethodColorEditor(eItemUnlockMethod i_Method) const {
    return Catalogue().ShopEditorSettings.GetUnlockMethodColor(i_Method);
}

int ShopManager::StoredLevel() const { return StorageManager::Instance().CurrentLevel(); }

}  // namespace QuorvGamesSDKSlim::Shop
