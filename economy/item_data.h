#pragma once
// ItemData: one item of a shop and its persisted state.
//
// The catalogue (ShopData's normalisation) maintains Index, Order and ItemType; the rest is
// designer data. The item's state lives in the player's key-value store under keys built from
// its identifier, "Shop_<type>_<Name>_<Index>":
//
//   "IsUnlocked" + identifier   1 unlocked, 0 locked (default 0; an index-0 item writes 1 the
//                               first time it is read, so every shop's first item is owned)
//   "WatchedAds" + identifier   rewarded videos watched for the item (default 0)
//   "<type>" ("Skin", ...)      Index of the shop's selected item (default 0)
//
// Renaming or reordering items changes their identifiers: their stored flags and counts no
// longer apply to them. Every call reads or writes the store at once; nothing is cached.

#include <string>

#include <glm/vec4.hpp>

#include "economy/shop_types.h"
#include "engine/core/trace.h"

namespace QuorvGamesSDKSlim::Shop {

class ItemData {
public:
    int Index = 0;  // position in the shop's item list
    int Order = 0;  // position among the shop's items of the same rarity; tabs show by Order
    eItemType ItemType = eItemType::Skin;
    std::string Name;  // the skin model with this name is the item's look
    eItemRarity ItemRarity = eItemRarity::Common;
    eItemUnlockMethod UnlockMethod = eItemUnlockMethod::Random;
    int RequiredAdsToWatch = 0;  // videos needed by a WatchAD item, >= 1 for those
    int RequiredLevel = 0;       // level from which it may be unlocked, and at which progress wins it
    std::string ShopSprite;      // picture in the shop grid, by name
    std::string RewardSprite;    // picture on the level-complete progress panel, by name

    // "Shop_" + type name + "_" + Name + "_" + Index.
    std::string Identifier() const;
    std::string IsUnlockedKey() const { return "IsUnlocked" + Identifier(); }
    std::string WatchedAdsKey() const { return "WatchedAds" + Identifier(); }
    // The key of a shop's selected index: the type's name.
    static std::string SelectionKey(eItemType type);

    // The stored flag equals 1. For the item at Index 0 it stores 1 first.
    bool IsUnlocked() const;
    // The shop manager's selected item of this item's type has this item's Index.
    bool IsSelected() const;
    int WatchedAds() const;
    void SetWatchedAds(int count) const;
    // Stores count + 1; true once that reaches RequiredAdsToWatch.
    bool OnAdWatched() const;
    void UnlockItem() const;
    void LockItem() const;

    // Editor colours of the item's rarity and unlock method (white without an entry).
    glm::vec4 EditorColorRarity() const;
    glm::vec4 EditorColorUnlockMethod() const;
};

// The trace writes an item as its identifier.
void ToTraceValue(hex::TraceValueWriter& w, const ItemData& item);

}  // namespace QuorvGamesSDKSlim::Shop
