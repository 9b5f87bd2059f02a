#pragma once
// The shop's enumerations with their stored values. Their names are the designer-data forms
// (Shop.json) and, for eItemType, part of the keys the shop stores per item and per shop.

#include <array>
#include <span>
#include <string_view>

#include "engine/core/trace.h"
#include "engine/platform/asset_reader.h"

namespace QuorvGamesSDKSlim::Shop {

enum class eItemType { Skin = 0, Weapon = 1 };
enum class eItemRarity { Common = 0, Rare = 1, Epic = 2 };
// Random: won by a random unlock or by level progress. WatchAD: unlocked after a number of
// rewarded videos.
enum class eItemUnlockMethod { Random = 0, WatchAD = 1 };

inline constexpr std::array<hex::AssetEnumName<eItemType>, 2> k_ItemTypeNames{
    {{"Skin", eItemType::Skin}, {"Weapon", eItemType::Weapon}}};
inline constexpr std::array<hex::AssetEnumName<eItemRarity>, 3> k_ItemRarityNames{
    {{"Common", eItemRarity::Common}, {"Rare", eItemRarity::Rare}, {"Epic", eItemRarity::Epic}}};
inline constexpr std::array<hex::AssetEnumName<eItemUnlockMethod>, 2> k_ItemUnlockMethodNames{
    {{"Random", eItemUnlockMethod::Random}, {"WatchAD", eItemUnlockMethod::WatchAD}}};

inline std::span<const hex::AssetEnumName<eItemType>> AssetEnumNames(eItemType) { return k_ItemTypeNames; }
inline std::span<const hex::AssetEnumName<eItemRarity>> AssetEnumNames(eItemRarity) { return k_ItemRarityNames; }
inline std::span<const hex::AssetEnumName<eItemUnlockMethod>> AssetEnumNames(eItemUnlockMethod) {
    return k_ItemUnlockMethodNames;
}

// The value's name ("Skin", "Rare", "WatchAD"); "?" for a value outside the enumeration.
std::string_view ToString(eItemType type);
std::string_view ToString(eItemRarity rarity);
std::string_view ToString(eItemUnlockMethod method);

// The trace writes these by name.
inline void ToTraceValue(hex::TraceValueWriter& w, eItemType v) { w.String(ToString(v)); }
inline void ToTraceValue(hex::TraceValueWriter& w, eItemRarity v) { w.String(ToString(v)); }

}  // namespace QuorvGamesSDKSlim::Shop
