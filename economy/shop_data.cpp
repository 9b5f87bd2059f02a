/*
 * Builds the derived side of the catalogue from each shop's flat item list: indexes, rarity groups
 * and tab labels. The groups hold copies, so edits to the list reach GetItemsByRarity only through
 * Normalize, which the naming and sorting operations call last.
 */
#include "economy/shop_data.h"

#include <algorithm>

namespace QuorvGamesSDKSlim::Shop {

// The static empty list keeps the returned reference valid for an unused rarity. Do not hold a
// group's reference across Normalize, which clears the table.
const std::vector<ItemData>& ShopData::GetItemsByRarity(eItemRarity rarity) const {
    static const std::vector<ItemData> k_none;
    const ItemDataArray* group = m_ItemsDictionary.Find(rarity);
    return group ? group->Items : k_none;
}

void ShopData::Normalize() {
    m_ItemsDictionary.Clear();
    m_UsedRarity.clear();
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        ItemData& item = m_Items[i];
        item.Index = static_cast<int>(i);
        item.ItemType = m_ItemType;
        // Tested before the indexing below, which creates the entry. Rarities A, B, A give
        // UsedRarity A, B and Orders 0, 0, 1.
        if (!m_ItemsDictionary.ContainsKey(item.ItemRarity)) m_UsedRarity.push_back(item.ItemRarity);
        ItemDataArray& group = m_ItemsDictionary[item.ItemRarity];
        item.Order = static_cast<int>(group.Items.size());
        // Copied last, so the group's copy carries the fields set above.
        group.Items.push_back(item);
    }
    int order = 0;
    for (auto& [rarity, tab] : m_ShopTabData.Tabs) {
        tab.Label = std::string(ToString(rarity));
        tab.Order = order++;
    }
}

void ShopData::AutoFillNames() {
    std::vector<std::pair<eItemRarity, int>> counts;
    for (ItemData& item : m_Items) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == item.ItemRarity; });
        if (it == counts.end()) it = counts.insert(counts.end(), {item.ItemRarity, 0});
        // The post-increment numbers each rarity from 0.
        item.Name = std::string(ToString(m_ItemType)) + "_" + std::string(ToString(item.ItemRarity)) + "_" +
                    std::to_string(it->second++);
    }
    Normalize();
}

void ShopData::SortByRarity() {
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const ItemData& a, const ItemData& b) { return a.ItemRarity < b.ItemRarity; });
    Normalize();
}

void ShopData::LockAllItems() const {
    for (const ItemData& item : m_Items) item.LockItem();
}

void ShopData::UnlockAllItems() const {
    for (const ItemData& item : m_Items) item.UnlockItem();
}

void ShopsData::Normalize() {
    for (auto& [type, shop] : ShopData) {
        // The type goes first because Normalize copies it into every item.
        shop.SetShopType(type);
        shop.Normalize();
    }
}

void ShopsData::LockAllItems() const {
    for (const auto& [type, shop] : ShopData) shop.LockAllItems();
}

void ShopsData::UnlockAllItems() const {
    for (const auto& [type, shop] : ShopData) shop.UnlockAllItems();
}

}  // namespace QuorvGamesSDKSlim::Shop
