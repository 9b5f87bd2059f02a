/*
 * Derives the banner's pixel height from the screen alone, and converts it to canvas units only
 * while the flag driven by the two banner events is set.
 */
#include "ads/banner_help_manager.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

namespace QuorvGamesSDKSlim::Ads {

int BannerHelpManager::BannerHeightPixels(int i_ScreenHeight, float i_Dpi) {
    const float d = (i_Dpi > 0 ? i_Dpi : 160.0f) / 160.0f;
    const float h = static_cast<float>(i_ScreenHeight);
    // Both limits are strict: at 160 DPI a height of 720 gives 50 and 721 gives 90. At 320 DPI and
    // 1280 pixels the limits are 1440 and 800, so 50 dp becomes 100 pixels.
    const float dp = h > 720.0f * d ? 90.0f : h > 400.0f * d ? 50.0f : 32.0f;
    return static_cast<int>(std::lround(d * dp));
}

int BannerHelpManager::CurrentBannerHeightPixels() { return BannerHeightPixels(hex::Screen::height(), hex::Screen::dpi()); }

float BannerHelpManager::GetBannerSize(const hex::RectTransform& i_CanvasRect) const {
    if (!m_isHaveBanner) return 0;
    const float scale = i_CanvasRect.lossyScale().y;
    // Guards the division below; a collapsed canvas reports no banner height.
    if (scale <= 0) return 0;
    return static_cast<float>(CurrentBannerHeightPixels()) / scale;
}

void BannerHelpManager::OnEnable() {
    m_shown = AdsManagerBase::OnBannerShown.AddScoped([this] { m_isHaveBanner = true; });
    m_hidden = AdsManagerBase::OnBannerHidden.AddScoped([this] { m_isHaveBanner = false; });
}

void BannerHelpManager::OnDisable() {
    m_shown.Reset();
    m_hidden.Reset();
}

}  // namespace QuorvGamesSDKSlim::Ads
