/*
 * Picks one skin by name, at random or from the shop's selection and makes it the one shown. Each
 * path first obtains a Skin, from the list or as a fresh copy of a template, and then passes it to
 * selectSkin, which removes the previous look and raises OnSelected. With templates, Create leaves
 * its copy in m_pendingCopy for the selectSkin call that must follow.
 */
#include "economy/skin_selector.h"

#include "economy/shop_manager.h"
#include "economy/skin.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace QuorvGamesSDKSlim::Shop {

bool SkinSelector::SelectSkinByName(std::string_view i_Name) {
    Skin* skin = Resolve(i_Name);
    if (skin) selectSkin(*skin);
    return skin != nullptr;
}

void SkinSelector::SelectRandom() {
    const int count = SkinCount();
    if (count == 0) return;
    // The upper bound is exclusive, so the draw is a valid index.
    const int index = hex::Random::Range(0, count);
    Skin* skin = m_IsInsteate ? Create(SkinTemplates[static_cast<std::size_t>(index)])
                              : Skins[static_cast<std::size_t>(index)].Get();
    if (skin) selectSkin(*skin);
}

std::string SkinSelector::GetRandomSkinName() const {
    const int count = SkinCount();
    if (count == 0) return {};
    // With skins A, B, C and the player wearing C, a draw of 2 moves on to (2 + 1) % 3 = 0, which
    // is A, while a draw of 1 stays at B. The step limit ends the loop when every name is the
    // player's.
    int index = hex::Random::Range(0, count);
    const ItemData* players = ShopManager::Instance().GetSelectedItem(eItemType::Skin);
    if (!players) return SkinName(index);
    // The next index, wrapping; further on only when the list names the player's skin twice.
    for (int step = 0; step < count && SkinName(index) == players->Name; ++step) index = (index + 1) % count;
    return SkinName(index);
}

void SkinSelector::DisableAllItems() {
    if (m_IsInsteate) {
        if (m_SelectedCopy) hex::Destroy(*m_SelectedCopy);
        m_SelectedCopy.Reset();
        m_SelectedSkin.Reset();
        return;
    }
    for (const auto& skin : Skins) {
        if (skin) skin->Deactivate();
    }
}

int SkinSelector::SkinCount() const {
    return static_cast<int>(m_IsInsteate ? SkinTemplates.size() : Skins.size());
}

std::string SkinSelector::SkinName(int i_Index) const {
    if (i_Index < 0 || i_Index >= SkinCount()) return {};
    const auto i = static_cast<std::size_t>(i_Index);
    if (m_IsInsteate) return SkinTemplates[i].ItemName;
    return Skins[i] ? Skins[i]->Name() : std::string();
}

void SkinSelector::SetRefs() {
    Skins.clear();
    for (Skin* skin : GetComponentsInChildren<Skin>(true)) Skins.emplace_back(skin);
}

void SkinSelector::Awake() {
    // A list already filled in the scene is kept.
    if (!m_IsInsteate && Skins.empty()) SetRefs();
}

void SkinSelector::OnEnable() {
    if (m_IsManualSelection) return;
    m_selectSubscription = ShopManager::OnSelectItem.AddScoped([this](const ItemData& item) { onSelectItem(item); });
    // Goes through the same handler as the event, so the type and selection checks apply here too.
    if (const ItemData* selected = ShopManager::Instance().GetSelectedItem(m_Type)) onSelectItem(*selected);
}

void SkinSelector::OnDisable() { m_selectSubscription.Reset(); }

void SkinSelector::onSelectItem(const ItemData& i_Item) {
    if (m_IsManualSelection || i_Item.ItemType != m_Type) return;
    // An item that is only highlighted passes when the subclass allows previews.
    if (!i_Item.IsSelected() && !IsAllowPossibleSelection()) return;
    if (Skin* skin = Resolve(i_Item.Name)) selectSkin(*skin);
}

Skin* SkinSelector::Resolve(std::string_view name) {
    if (m_IsInsteate) {
        for (const SkinTemplate& t : SkinTemplates) {
            if (t.ItemName == name) return Create(t);
        }
        return nullptr;
    }
    for (const auto& skin : Skins) {
        if (skin && skin->IsItemToActivate(name)) return skin.Get();
    }
    return nullptr;
}

Skin* SkinSelector::Create(const SkinTemplate& skinTemplate) {
    // Every call makes a new copy, even for the name already shown.
    hex::GameObject* copy = skinTemplate.Template.Instantiate(&transform());
    if (!copy) return nullptr;
    Skin* skin = copy->GetComponentInChildren<Skin>(true);
    if (!skin) {
        hex::Log::Error("SkinSelector: the template '", skinTemplate.Template.name(), "' for '", skinTemplate.ItemName,
                        "' has no Skin");
        hex::Destroy(*copy);
        return nullptr;
    }
    // A name set in the prefab wins over the template's ItemName, though Resolve still matches by
    // ItemName.
    if (skin->Name().empty()) skin->SetItemName(skinTemplate.ItemName);
    m_pendingCopy = copy;
    return skin;
}

void SkinSelector::selectSkin(Skin& skin) {
    if (m_IsInsteate) {
        // The old copy goes only now, when its replacement exists, so a failed Create leaves the
        // previous look in place.
        if (m_SelectedCopy && m_SelectedCopy != m_pendingCopy) hex::Destroy(*m_SelectedCopy);
        m_SelectedCopy = m_pendingCopy;
        m_pendingCopy.Reset();
    } else {
        // The chosen skin stays active, so its animator keeps its state.
        for (const auto& other : Skins) {
            if (other && other.Get() != &skin) other->Deactivate();
        }
    }
    skin.Activate();
    // Recorded before the event, so listeners see the new skin in SelectedSkin().
    m_SelectedSkin = &skin;
    OnSelected.Raise(skin);
}

}  // namespace QuorvGamesSDKSlim::Shop
