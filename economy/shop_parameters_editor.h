#pragma once
// ShopParametersEditor: the shop catalogue asset, read from assets/Shop.json and normalised
// after loading. It is its own configuration asset (the framework's GameConfig does not
// know the shop); the shop manager and the skins reach it through Instance().
//
// The file, by example (sprites are named; colours are "#RRGGBB" or "#RRGGBBAA"):
//
//   {"Shops": {"ShopData": {"keyData": ["Skin"], "valueData": [{
//        "m_Items": [{"Name": "Skin_Common_0", "ItemRarity": "Common", "UnlockMethod": "Random",
//                     "RequiredLevel": 0, "ShopSprite": "...", "RewardSprite": "..."}, ...],
//        "m_ShopTabData": {"Tabs": {"keyData": ["Common"], "valueData": [{"RandomSkinCost": 200,
//                          "Colors": {"PanelActiveColor": "#3FA9F5", ...}}]},
//                          "TabAnimationData": {...}}}]}},
//    "ShopSettings": {"General": {...}, "Appear": {...}, "RandomUnlock": {...}, "Tweens": {...}},
//    "ShopEditorSettings": {"RarityColors": {...}, "UnlockMethodColors": {...}}}
//
// Rules beyond the field types, each reported in one line naming the file and the field:
// at least one shop, each type once; a shop's optional "m_ItemType" and an item's optional
// "ItemType" equal the shop's key; at least one item per shop; item names non-empty and unique
// within their shop; Name, ItemRarity, UnlockMethod and RequiredLevel (>= 0) given for every
// item, RequiredAdsToWatch (>= 1) for WatchAD items; a tab for every rarity the items use.
// Index, Order, Label and the rarity table are derived, never read.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "economy/shop_data.h"
#include "economy/shop_settings.h"
#include "framework/singleton.h"

namespace QuorvGamesSDKSlim::Shop {

class ShopParametersEditor final : public SingletonConfigAsset<ShopParametersEditor> {
public:
    static constexpr const char* k_FileName = "Shop.json";

    ShopsData Shops;
    Shop::ShopSettings ShopSettings;
    Shop::ShopEditorSettings ShopEditorSettings;

    // Reads assets/Shop.json; throws hex::AssetError naming the field that is wrong.
    static std::unique_ptr<ShopParametersEditor> Load();
    // Reads a catalogue from JSON already parsed; `fileName` is for messages.
    static std::unique_ptr<ShopParametersEditor> FromJson(const nlohmann::json& json,
                                                          const std::string& fileName = k_FileName);
};

}  // namespace QuorvGamesSDKSlim::Shop
