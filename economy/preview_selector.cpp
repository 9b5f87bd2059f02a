/*
 * Adds spinning and dancing to the base selector. Each override runs the base's version first, so
 * Dance asks for the selected skin only after the base has handled the event.
 */
#include "economy/preview_selector.h"

#include "economy/skin.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"

namespace QuorvGamesSDKSlim::Shop {

void PreviewSelector::Dance() {
    Skin* skin = SelectedSkin();
    hex::Animator* animator = skin ? skin->Animator() : nullptr;
    if (!animator) return;
    animator->SetTrigger("Dance");
    if (!m_DanceClips.empty()) {
        // The upper bound must be exclusive: three clips give 0, 1 or 2. Without clips, DanceType
        // keeps its earlier value.
        const int pick = hex::Random::Range(0, static_cast<int>(m_DanceClips.size()));
        animator->SetInteger("DanceType", m_DanceClips[static_cast<std::size_t>(pick)]);
    }
}

void PreviewSelector::Awake() {
    SkinSelector::Awake();
    if (!m_Rotator) m_Rotator = GetComponentInChildren<Animation::Rotator>(true);
}

void PreviewSelector::OnEnable() {
    SkinSelector::OnEnable();
    if (m_Rotator) m_Rotator->SetEnabled(IsRotate);
    if (IsDanceOnSelect) Dance();
}

void PreviewSelector::onSelectItem(const ItemData& i_Item) {
    SkinSelector::onSelectItem(i_Item);
    if (IsDanceOnSelect) Dance();
}

}  // namespace QuorvGamesSDKSlim::Shop
