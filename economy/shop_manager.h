#pragma once
// ShopManager: the one way into the catalogue for the rest of the game. It knows which shop
// is open, which item of each shop is selected (stored under the type's name, see ItemData),
// unlocks items, answers catalogue queries, picks the item that level progress fills, and
// raises the shop events that the shop screen, the skin selectors and the level-complete
// screens follow. Every event is synchronous: its subscribers have run when the raising call
// returns.
//
// The catalogue is ShopParametersEditor::Instance(); coins go through StorageManager.
// "Screen_Shop" is opened and closed through the screen manager (ui/menu_manager.h) when the
// scene has one; without one the shop opens nothing and still raises its events.
//
// Lookups return nullptr (or an empty list) for a shop type the catalogue lacks. A stored
// selection outside the shop's list (the catalogue shrank since it was stored) reads as the
// shop's first item, which every player owns.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "economy/item_data.h"
#include "economy/shop_data.h"
#include "economy/shop_types.h"
#include "engine/core/static_state.h"
#include "framework/singleton.h"

namespace QuorvGamesSDKSlim::Shop {

class ShopManager final : public Singleton<ShopManager> {
public:
    // The selection shown (also a highlighted locked item), an item unlocked, a cell tapped.
    static inline hex::StaticEvent<const ItemData&> OnSelectItem{"OnSelectItem"};
    static inline hex::StaticEvent<const ItemData&> OnUnlockItem{"OnUnlockItem"};
    static inline hex::StaticEvent<const ItemData&> OnClickItem{"OnClickItem"};
    static inline hex::StaticEvent<eItemType> OnShopOpen{"OnShopOpen"};
    static inline hex::StaticEvent<eItemType> OnShopClose{"OnShopClose"};

    // The stored coin amount (StorageManager's CoinsAmount).
    int CoinsAmount() const;
    void SetCoinsAmount(int amount);
    // The catalogue's shops.
    const ShopsData& ShopData() const;

    // Makes the type the active shop, opens "Screen_Shop", raises OnShopOpen and then
    // OnSelectItem with that shop's selected item (the screen first, so its components are
    // listening when the events come).
    void OpenShop(eItemType i_Type);
    // Makes the type the active shop, closes "Screen_Shop", raises OnShopClose.
    void CloseShop(eItemType i_Type);
    // Only closes "Screen_Shop".
    void CloseShop();

    // Tapping the active shop's selected item (no highlight showing, closing switched on in
    // the settings) closes the screen. A real selection (`i_IsPossible` false) is stored; a
    // possible one only highlights. Then OnSelectItem.
    void SelectItem(const ItemData& i_Item, bool i_IsPossible);
    void ClickItem(const ItemData& i_Item);
    // With a highlight showing: clears it and raises OnSelectItem with the real selection.
    // Otherwise nothing.
    void ResetSelection();
    // Stores the item unlocked, raises OnUnlockItem, then selects it (SelectItem(item, false)).
    void UnlockItem(const ItemData& i_Item);
    // The store's half of a purchase: the item's unlocked flag and, for a cost above 0, the
    // coins paid (StorageManagerBase::SpendCoins, reason `i_Reason`), in one commit, all or
    // nothing. False, with nothing changed, when the coins do not cover the cost or the store
    // refuses the commit. Raises no shop event: the caller follows with UnlockItem once its
    // presentation is done (a stored flag already reads as unlocked).
    bool PurchaseItem(const ItemData& i_Item, int i_Cost, std::string_view i_Reason);

    const ItemData* GetSelectedItem(eItemType i_ItemType) const;
    const ItemData* SelectedItem() const { return GetSelectedItem(m_ActiveShop); }
    eItemType ActiveShop() const { return m_ActiveShop; }
    bool IsPossibleElementSelected() const { return m_IsPossibleElementSelected; }

    const Shop::ShopData* GetShopData(eItemType i_Type) const;
    const std::vector<ItemData>& GetItems(eItemType i_Type) const;
    const std::vector<ItemData>& GetCurrentItems() const { return GetItems(m_ActiveShop); }
    // The catalogue's list of that rarity, in list order.
    const std::vector<ItemData>& GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity) const;
    // The active shop's items of that rarity by ascending Order.
    std::vector<ItemData> GetCurrentItemsByRarity(eItemRarity i_Rarity) const;
    const std::vector<eItemRarity>& GetUsedRarity(eItemType i_Type) const;
    const std::vector<eItemRarity>& GetCurrentUsedRarity() const { return GetUsedRarity(m_ActiveShop); }
    std::vector<std::string> GetItemNames(eItemType i_Type) const;
    bool IsShopItemExist(eItemType i_Type) const;

    // The item level progress fills after level `i_LevelNumber`: over every shop in catalogue
    // order and its items in list order, the smallest RequiredLevel - level >= 0, the first
    // found on ties; nullptr when no item lies ahead. Unlock state and method do not count.
    const ItemData* GetItemToFill(int i_LevelNumber) const;
    // GetItemToFill(stored level - 1).
    const ItemData* GetCurrentItemToFill() const;
    // As GetItemToFill among items with RequiredLevel < level: the nearest one behind.
    const ItemData* GetPreviousItemToFill(int i_LevelNumber) const;
    const ItemData* GetPreviousItemToFill() const;

    // Development operations: store every item of the shop locked / unlocked.
    void LockAllItems(eItemType i_ItemType) const;
    void UnlockAllItems(eItemType i_ItemType) const;

    // Editor colours (white without an entry).
    glm::vec4 GetItemRarityColorEditor(eItemRarity i_Rarity) const;
    glm::vec4 GetUnlockMethodColorEditor(eItemUnlockMethod i_Method) const;

private:
    int StoredLevel() const;

    eItemType m_ActiveShop = eItemType::Skin;
    bool m_IsPossibleElementSelected = false;
};

}  // namespace QuorvGamesSDKSlim::Shop
