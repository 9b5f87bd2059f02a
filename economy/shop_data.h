#pragma once
// The catalogue: one ShopData per item type, its items grouped into rarity tabs, the tabs' look
// and prices. ShopsData maps item types to shops; its order is the order in which operations
// over every shop visit them.
//
// Normalisation keeps the derived fields true and runs after the catalogue is loaded or
// edited (AutoFillNames, SortByRarity):
//   1. every shop's ItemType is its key in ShopsData;
//   2. every item's Index is its position in the shop's list, its ItemType the shop's;
//   3. items are grouped by rarity in order of first appearance: the rarity table holds each
//      group in list order, each item's Order is its position in its group, UsedRarity lists
//      the groups' rarities in that order;
//   4. every tab's Label is its rarity's name and its Order its position in the tab table.
// The catalogue is read-only while the game runs; only the items' stored state changes.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "economy/item_data.h"
#include "economy/shop_types.h"
#include "engine/render/color.h"
#include "engine/tween/ease.h"
#include "framework/serialized_dictionary.h"

namespace QuorvGamesSDKSlim::Shop {

class ShopsLoader;

// The items of one rarity: copies of the shop's items, refreshed by normalisation.
struct ItemDataArray {
    std::vector<ItemData> Items;
};

// Tab and cell colours of one rarity tab; sprites by name.
struct ColorsData {
    glm::vec4 PanelInactiveColor = hex::Colors::white;
    glm::vec4 PanelActiveColor = hex::Colors::white;
    glm::vec4 TextInactiveColor = hex::Colors::white;
    glm::vec4 TextActiveColor = hex::Colors::white;
    glm::vec4 ItemPanelColor = hex::Colors::white;
    glm::vec4 ItemFrameColor = hex::Colors::white;
    glm::vec4 SilhoetteColor = hex::Colors::white;
    std::string RVButtonSprite;  // the video badge on locked cells
};

class UniqueTabData {
public:
    std::string Label;  // the rarity's name (normalisation)
    int Order = 0;      // position in the tab table (normalisation); tabs show by Order
    // The tab offers a random unlock for a rewarded video instead of coins for one.
    bool IsRvUnlockRandom = true;
    int RandomSkinCost = 200;  // coins for a random unlock in this tab, >= 0
    ColorsData Colors;

    // Coins given for a video: 0 while IsRvUnlockRandom is on.
    int CashPerRV() const { return IsRvUnlockRandom ? 0 : m_CashPerRV; }

private:
    friend class ShopsLoader;
    int m_CashPerRV = 0;
};

struct TweenParameters {
    float Duration = 0;  // seconds
    hex::Ease Ease = hex::Ease::Unset;
};

struct AnimateTabParameters {
    TweenParameters ActivateColor;
    TweenParameters DeactivateColor;
};

using ItemRarityShopTabDataDictionary = SerializedDictionary<eItemRarity, UniqueTabData>;
using ItemRarityItemDataArrayDictionary = SerializedDictionary<eItemRarity, ItemDataArray>;

struct TabData {
    ItemRarityShopTabDataDictionary Tabs;
    AnimateTabParameters TabAnimationData;
};

class ShopData {
public:
    const std::vector<ItemData>& Items() const { return m_Items; }
    const TabData& ShopTabData() const { return m_ShopTabData; }
    eItemType ItemType() const { return m_ItemType; }
    const std::vector<eItemRarity>& UsedRarity() const { return m_UsedRarity; }
    // The items of that rarity in list order; empty for a rarity the shop does not use.
    const std::vector<ItemData>& GetItemsByRarity(eItemRarity rarity) const;

    void SetShopType(eItemType type) { m_ItemType = type; }
    // Replaces the items (tools and tests); call Normalize() after.
    void SetItems(std::vector<ItemData> items) { m_Items = std::move(items); }
    TabData& EditTabData() { return m_ShopTabData; }

    // Steps 2 to 4 above.
    void Normalize();
    // Names every item "<type>_<rarity>_<k>", k counting within its rarity; then normalises.
    void AutoFillNames();
    // Orders the items by ascending rarity, keeping the order within a rarity; then normalises
    // (indexes change, and with them the items' store keys).
    void SortByRarity();

    // Development operations: store every item as locked / unlocked.
    void LockAllItems() const;
    void UnlockAllItems() const;

private:
    friend class ShopsLoader;

    std::vector<ItemData> m_Items;
    TabData m_ShopTabData;
    eItemType m_ItemType = eItemType::Skin;
    ItemRarityItemDataArrayDictionary m_ItemsDictionary;
    std::vector<eItemRarity> m_UsedRarity;
};

using ItemTypeShopDataDictionary = SerializedDictionary<eItemType, Shop::ShopData>;

class ShopsData {
public:
    ItemTypeShopDataDictionary ShopData;

    // The shop of that type, or nullptr.
    const Shop::ShopData* Find(eItemType type) const { return ShopData.Find(type); }

    // Steps 1 to 4 above, for every shop.
    void Normalize();
    // Development operations over every shop.
    void LockAllItems() const;
    void UnlockAllItems() const;
};

}  // namespace QuorvGamesSDKSlim::Shop
