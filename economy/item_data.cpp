/*
 * Turns an item's fields into store keys and reads or writes its unlock flag and video count
 * through them. Selection is the exception: it is asked of the shop manager and compared by index.
 * Counting a video and unlocking are separate steps, so a caller that gets true from OnAdWatched
 * still has to call UnlockItem.
 */
#include "economy/item_data.h"

#include "economy/shop_manager.h"
#include "economy/shop_parameters_editor.h"
#include "engine/platform/prefs.h"

namespace QuorvGamesSDKSlim::Shop {

std::string ItemData::Identifier() const {
    std::string id = "Shop_";
    id += ToString(ItemType);
    id += '_';
    id += Name;
    id += '_';
    id += std::to_string(Index);
    return id;
}

std::string ItemData::SelectionKey(eItemType type) { return std::string(ToString(type)); }

bool ItemData::IsUnlocked() const {
    const std::string key = IsUnlockedKey();
    const bool stored = hex::Prefs::GetInt(key, 0) == 1;
    // The first item of every shop is owned; writing only when needed spares a commit per read.
    if (Index == 0 && !stored) {
        hex::Prefs::SetInt(key, 1);
        return true;
    }
    return stored;
}

bool ItemData::IsSelected() const {
    const ItemData* selected = ShopManager::Instance().GetSelectedItem(ItemType);
    return selected && selected->Index == Index;
}

int ItemData::WatchedAds() const { return hex::Prefs::GetInt(WatchedAdsKey(), 0); }

void ItemData::SetWatchedAds(int count) const { hex::Prefs::SetInt(WatchedAdsKey(), count); }

bool ItemData::OnAdWatched() const {
    const int watched = WatchedAds() + 1;
    SetWatchedAds(watched);
    // With 3 required, the first two videos give false and the third true; further ones stay true.
    return watched >= RequiredAdsToWatch;
}

void ItemData::UnlockItem() const { hex::Prefs::SetInt(IsUnlockedKey(), 1); }

// On an index-0 item this does not last: the next IsUnlocked writes 1 again.
void ItemData::LockItem() const { hex::Prefs::SetInt(IsUnlockedKey(), 0); }

glm::vec4 ItemData::EditorColorRarity() const {
    return ShopParametersEditor::Instance()->ShopEditorSettings.GetRarityColor(ItemRarity);
}

glm::vec4 ItemData::EditorColorUnlockMethod() const {
    return ShopParametersEditor::Instance()->ShopEditorSettings.GetUnlockMethodColor(UnlockMethod);
}

void ToTraceValue(hex::TraceValueWriter& w, const ItemData& item) { w.String(item.Identifier()); }

}  // namespace QuorvGamesSDKSlim::Shop
