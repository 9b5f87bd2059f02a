/*
 * Lifts a layout rect by an amount recomputed from the panel at each state update and added to the
 * placement saved in Awake, so repeated updates never add up.
 */
#include "ads/banner_safe_area.h"

#include <algorithm>

#include "ads/ads_banner_bg_panel.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace QuorvGamesSDKSlim::Ads {

hex::RectTransform* BannerSafeArea::Rect() const { return dynamic_cast<hex::RectTransform*>(&transform()); }

void BannerSafeArea::Awake() {
    if (hex::RectTransform* rect = Rect()) {
        m_basePosition = rect->anchoredPosition();
        m_baseOffsetMin = rect->offsetMin();
    }
}

void BannerSafeArea::OnEnable() {
    // Inactive panels count too, so a panel that is hidden at this moment is still found.
    if (!m_panel) m_panel = hex::FindObjectOfType<AdsBannerBgPanel>(/*includeInactive=*/true);
    m_state = AdsBannerBgPanel::StateUpdatedListeners.AddScoped([this](AdsBannerBgPanel& panel) {
        m_panel = &panel;
        Apply(&panel);
    });
    // Applies the current state at once, because the listener hears only later updates.
    Apply(m_panel.Get());
}

void BannerSafeArea::OnDisable() {
    m_state.Reset();
    Apply(nullptr);
}

void BannerSafeArea::Apply(const AdsBannerBgPanel* i_Panel) {
    hex::RectTransform* rect = Rect();
    if (!rect) return;
    float rise = 0;
    if (i_Panel) {
        const hex::Canvas* canvas = hex::Canvas::RootOf(*rect);
        // With 40 units already clear, a height of 150 gives a rise of 110, and a height of 30
        // gives 0 instead of a downward move.
        rise = std::max(0.0f, i_Panel->GetHeight(canvas) - m_AlreadyClear);
    }
    if (rise == m_offset) return;
    m_offset = rise;
    if (m_Mode == eMode::Move) {
        rect->SetAnchoredPosition(m_basePosition + glm::vec2(0, rise));
    } else {
        rect->SetOffsetMin(m_baseOffsetMin + glm::vec2(0, rise));
    }
}

}  // namespace QuorvGamesSDKSlim::Ads
