/*
 * Turns the shop's enumeration values into names by searching the tables of the header, with "?"
 * for a value that no entry holds.
 */
#include "economy/shop_types.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

// N is deduced, so one search serves tables of different lengths.
template <class E, std::size_t N>
std::string_view NameIn(const std::array<hex::AssetEnumName<E>, N>& names, E value) {
    for (const auto& entry : names) {
        if (entry.value == value) return entry.name;
    }
    return "?";
}

}  // namespace

std::string_view ToString(eItemType type) { return NameIn(k_ItemTypeNames, type); }
std::string_view ToString(eItemRarity rarity) { return NameIn(k_ItemRarityNames, rarity); }
std::string_view ToString(eItemUnlockMethod method) { return NameIn(k_ItemUnlockMethodNames, method); }

}  // namespace QuorvGamesSDKSlim::Shop
