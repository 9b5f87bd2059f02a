/*
 * Looks up the marker colour for a rarity or an unlock method, copying the stored entry out and
 * falling back to white when there is none.
 */
#include "economy/shop_settings.h"

#include "engine/render/color.h"

namespace QuorvGamesSDKSlim::Shop {

glm::vec4 ShopEditorSettings::GetRarityColor(eItemRarity rarity) const {
    const glm::vec4* color = RarityColors.Find(rarity);
    return color ? *color : hex::Colors::white;
}

glm::vec4 ShopEditorSettings::GetUnlockMethodColor(eItemUnlockMethod method) const {
    const glm::vec4* color = UnlockMethodColors.Find(method);
    return color ? *color : hex::Colors::white;
}

}  // namespace QuorvGamesSDKSlim::Shop
