#pragma once
// AdsBannerBgPanel: an image behind the banner ad, as tall as the banner, so the banner sits
// on a quiet strip rather than over the game; and the banner's height in any canvas's units,
// so layouts can make room for it.
//
// The component sits on (or below) the ads canvas, an overlay canvas of one pixel per unit
// (no scaler) under the ad SDK's overlay, with BannerBgPanelImage a bottom strip across its
// width, disabled at start. While enabled it follows the banners of the global banner record:
// OnBannerShown sets the image's height to the banner's (BannerHelpManager's rule, pixels),
// enables it and raises StateUpdatedListeners; OnBannerHidden disables it and raises them.
// Every frame a change of the main camera's pixel size (the screen's without a camera) stores
// the new size and, while shown, runs OnBannerShown again.
//
// GetHeight(canvas) is the panel's height in that canvas's units: 0 without the canvas, the
// image or the ads canvas, or while the panel is hidden; otherwise canvas height / ads canvas
// height x panel height. MainHeight() is GetHeight of the main canvas: m_MainCanvas when set,
// else the first canvas in screen-space-camera mode, else the first canvas found (the ads
// canvas itself aside), cached. Main thread only.

#include <string>

#include "ads/ad_events.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_state.h"

namespace hex {
class Canvas;
class Image;
class RectTransform;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class AdsBannerBgPanel final : public hex::Behaviour {
public:
    static inline hex::StaticEvent<AdsBannerBgPanel&> StateUpdatedListeners{};

    hex::Ref<hex::Image> BannerBgPanelImage;  // found as the child "BannerBgPanel" when empty
    hex::Ref<hex::Canvas> m_MainCanvas;       // found and cached when empty

    void OnBannerShown(const std::string& i_Placement);
    void OnBannerHidden(const std::string& i_Placement);

    bool m_IsBannerShown() const { return m_isBannerShown; }
    float GetHeight(const hex::Canvas* i_Canvas) const;
    float MainHeight();
    // The ads canvas's pixel height of the panel (0 while hidden).
    float PanelHeight() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    hex::RectTransform* PanelRect() const;

    hex::Ref<hex::Canvas> m_adsCanvas;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    bool m_isBannerShown = false;
    AdCallbackList<const std::string&>::Token m_shownToken = 0;
    AdCallbackList<const std::string&>::Token m_hiddenToken = 0;
};

}  // namespace QuorvGamesSDKSlim::Ads
