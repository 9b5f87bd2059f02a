#pragma once
// SkinSelector: shows exactly one skin of a character or showcase.
//
// Following the shop (m_IsManualSelection off): while enabled it listens to
// ShopManager::OnSelectItem, and on every enable it applies the stored selection of its Type at
// once, so characters made or re-enabled from pools always wear the current selection. An item
// of another type is ignored, and so is a highlighted item that is not the stored selection
// unless IsAllowPossibleSelection() (a plain selector ignores highlights of locked items, a
// preview shows them). Manual selectors keep their look until SelectSkinByName / SelectRandom.
//
// Two ways to hold the skins:
// - in place (m_IsInsteate off): Skins are Skin components below the selector (collected by
//   SetRefs() when it wakes with an empty list); selecting hides every other one and shows
//   the chosen one;
// - by template (m_IsInsteate on): SkinTemplates name prefabs; selecting creates a copy under
//   the selector (local position zero, no rotation) and destroys the previous copy.
//
// A name no skin has changes nothing (the previous look stays). Selecting raises OnSelected
// after the skin is shown.

#include <string>
#include <string_view>
#include <vector>

#include "economy/item_data.h"
#include "economy/shop_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace QuorvGamesSDKSlim::Shop {

class Skin;

// A skin model built from a prefab; ItemName is the catalogue item it stands for (the copy's
// Skin takes it when its own name is empty).
struct SkinTemplate {
    std::string ItemName;
    hex::Prefab Template;
};

class SkinSelector : public hex::Behaviour {
public:
    // Raised after a skin is shown.
    hex::Event<Skin&> OnSelected;

    std::vector<hex::Ref<Skin>> Skins;        // in place (not owned)
    std::vector<SkinTemplate> SkinTemplates;  // with m_IsInsteate
    bool m_IsManualSelection = false;         // the owner selects by name; the shop is not followed
    bool m_IsInsteate = false;                // create the chosen skin from SkinTemplates

    eItemType Type() const { return m_Type; }
    void SetType(eItemType i_Type) { m_Type = i_Type; }
    // The skin shown now, or nullptr.
    Skin* SelectedSkin() const { return m_SelectedSkin.Get(); }

    // Shows the first skin standing for `i_Name`; false (nothing changes) when there is none.
    bool SelectSkinByName(std::string_view i_Name);
    // Shows a skin drawn uniformly from the list.
    void SelectRandom();
    // A skin name drawn uniformly, moved on to the next one (wrapping) while it is the player's
    // selected Skin-type item, so it is never the player's while another name exists; with only
    // the player's skin it is that one. Empty without skins.
    std::string GetRandomSkinName() const;
    // Hides every skin in place; with templates, destroys the copy shown.
    void DisableAllItems();

    // The number of skins to choose from, and each one's item name (in place or templates).
    int SkinCount() const;
    std::string SkinName(int i_Index) const;

    virtual bool IsAllowPossibleSelection() const { return false; }
    // Fills Skins with every Skin below the selector (inactive ones included), in hierarchy order.
    virtual void SetRefs();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void onSelectItem(const ItemData& i_Item);

private:
    // The first skin standing for the name, created under the selector with templates.
    Skin* Resolve(std::string_view name);
    Skin* Create(const SkinTemplate& skinTemplate);
    void selectSkin(Skin& skin);

    eItemType m_Type = eItemType::Skin;
    hex::Ref<Skin> m_SelectedSkin;
    hex::Ref<hex::GameObject> m_SelectedCopy;  // the template copy shown (templates only)
    hex::Ref<hex::GameObject> m_pendingCopy;   // made by Create, shown by the next selectSkin
    hex::ScopedSubscription m_selectSubscription;
};

}  // namespace QuorvGamesSDKSlim::Shop
