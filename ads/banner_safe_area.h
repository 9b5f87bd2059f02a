#pragma once
// BannerSafeArea: keeps a bottom-anchored piece of a layout clear of the banner ad. While a
// banner shows, the rect moves up (Move: its anchored position) or its bottom edge rises
// (RaiseBottom: for a stretched area) by the banner's height in its canvas's units
// (AdsBannerBgPanel::GetHeight), less m_AlreadyClear units the layout already keeps free
// below it; when the banner goes, the rect is back where the layout put it.
//
// It reads the layout's placement when it wakes, finds the scene's AdsBannerBgPanel when
// enabled and follows AdsBannerBgPanel::StateUpdatedListeners while enabled (a disabled piece
// goes back to its place and catches up when enabled again). Without a panel nothing moves.
// Main thread only.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/vec2.hpp>

namespace hex {
class RectTransform;
}

namespace QuorvGamesSDKSlim::Ads {

class AdsBannerBgPanel;

class BannerSafeArea final : public hex::Behaviour {
public:
    enum class eMode { Move, RaiseBottom };
    eMode m_Mode = eMode::Move;
    float m_AlreadyClear = 0;  // [canvas units] kept free below the rect by the layout itself

    // The rise now applied, canvas units.
    float Offset() const { return m_offset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const AdsBannerBgPanel* i_Panel);
    hex::RectTransform* Rect() const;

    glm::vec2 m_basePosition{0};
    glm::vec2 m_baseOffsetMin{0};
    float m_offset = 0;
    hex::Ref<AdsBannerBgPanel> m_panel;
    hex::ScopedSubscription m_state;
};

}  // namespace QuorvGamesSDKSlim::Ads
