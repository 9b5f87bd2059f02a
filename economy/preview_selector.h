#pragma once
// PreviewSelector: the selector of a showcase model in the shop. It shows highlighted items
// that are not owned yet, can spin, and dances when the selection changes.
//
// m_Rotator is the showcase's Rotator among its descendants (found when the selector wakes,
// unless set before); it is enabled while IsRotate and disabled otherwise. A dance sets the trigger "Dance" and the integer "DanceType"
// (an entry of m_DanceClips drawn uniformly) on the selected skin's animator.

#include <vector>

#include "economy/skin_selector.h"
#include "presentation/transform_animators.h"

namespace QuorvGamesSDKSlim::Shop {

class PreviewSelector final : public SkinSelector {
public:
    bool IsRotate = false;
    hex::Ref<Animation::Rotator> m_Rotator;  // not owned; may be empty
    bool IsDanceOnSelect = false;
    std::vector<int> m_DanceClips;  // dance variants the animator knows as "DanceType"

    bool IsAllowPossibleSelection() const override { return true; }
    // Plays a dance on the selected skin; nothing without a skin or an animator.
    void Dance();

protected:
    // The base's set-up, then the rotator below the showcase when none was given.
    void Awake() override;
    void OnEnable() override;
    void onSelectItem(const ItemData& i_Item) override;
};

}  // namespace QuorvGamesSDKSlim::Shop
