#pragma once
// PreviewSelector: the selector of a showcase model in the shop. It shows highlighted items
// that are not owned yet, can spin, and dances when the selection changes.
//
// m_Rotator is the showcase's rotator among its descendants (the presentation layer's
// Rotator); it is held as a plain behaviour and only enabled or disabled here: enabled while
// IsRotate, disabled otherwise. A dance sets the trigger "Dance" and the integer "DanceType"
// (an entry of m_DanceClips drawn uniformly) on the selected skin's animator.

#include <vector>

#include "economy/skin_selector.h"

namespace QuorvGamesSDKSlim::Shop {

class PreviewSelector final : public SkinSelector {
public:
    bool IsRotate = false;
    hex::Ref<hex::Behaviour> m_Rotator;  // not owned; may be empty
    bool IsDanceOnSelect = false;
    std::vector<int> m_DanceClips;  // dance variants the animator knows as "DanceType"

    bool IsAllowPossibleSelection() const override { return true; }
    // Plays a dance on the selected skin; nothing without a skin or an animator.
    void Dance();

protected:
    void OnEnable() override;
    void onSelectItem(const ItemData& i_Item) override;
};

}  // namespace QuorvGamesSDKSlim::Shop
