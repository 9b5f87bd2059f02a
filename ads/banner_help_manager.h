#pragma once
// BannerHelpManager: whether a banner is on screen, and how tall it is.
//
// The banner's height follows the mediation's rule for adaptive phone banners, in density-
// independent points: d = screen DPI / 160; on a screen h pixels high the banner is 90 dp when
// h > 720 d, 50 dp when 400 d < h <= 720 d and 32 dp below; in pixels that is d x the dp
// height, rounded to the nearest pixel (1080 x 1920 at 480 DPI: 50 dp, 150 px). The DPI is
// the engine's Screen::dpi(), 160 unless the platform reports one (so d = 1 on the desktop
// and headless).
//
// The manager (a Singleton) follows the ads manager's OnBannerShown / OnBannerHidden while
// enabled in m_IsHaveBanner. GetBannerSize(canvasRect) is the banner's height in the units of
// that canvas rect (pixels / its vertical scale), 0 without a banner.

#include "framework/singleton.h"
#include "engine/core/event.h"

namespace hex {
class RectTransform;
}

namespace QuorvGamesSDKSlim::Ads {

class BannerHelpManager final : public Singleton<BannerHelpManager> {
public:
    // The rule above. [screenHeight: pixels; dpi: dots per inch, > 0 (else 160)]
    static int BannerHeightPixels(int i_ScreenHeight, float i_Dpi);
    // The rule for the running screen (Screen::height(), Screen::dpi()).
    static int CurrentBannerHeightPixels();

    bool m_IsHaveBanner() const { return m_isHaveBanner; }
    float GetBannerSize(const hex::RectTransform& i_CanvasRect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_isHaveBanner = false;
    hex::ScopedSubscription m_shown;
    hex::ScopedSubscription m_hidden;
};

}  // namespace QuorvGamesSDKSlim::Ads
