/*
 * Shows a background panel while a banner is up and tells other screens how much height it takes.
 * Between OnEnable and OnDisable the global banner events drive it: each one switches the image,
 * traces the room and raises StateUpdatedListeners. Update repeats the shown step when the view
 * size changes, and GetHeight converts the panel's height into the units of another canvas.
 */
#include "ads/ads_banner_bg_panel.h"

#include "ads/ads_manager.h"
#include "ads/banner_help_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

float CanvasHeight(const hex::Canvas& canvas) {
    const hex::RectTransform* rect = canvas.rectTransform();
    return rect ? rect->rect().height : 0.0f;
}

}  // namespace

void AdsBannerBgPanel::Awake() {
    if (!BannerBgPanelImage) {
        if (hex::Transform* child = transform().Find("BannerBgPanel")) {
            BannerBgPanelImage = child->gameObject().GetComponent<hex::Image>();
        }
    }
    // The image's own canvas is preferred, because GetHeight measures the panel against the canvas
    // it lies in.
    m_adsCanvas = BannerBgPanelImage ? BannerBgPanelImage->GetComponentInParent<hex::Canvas>() : GetComponentInParent<hex::Canvas>();
    if (BannerBgPanelImage) BannerBgPanelImage->SetEnabled(false);
}

void AdsBannerBgPanel::OnEnable() {
    // The closures sit in a global list, so they hold a Ref and test it at each call instead of
    // relying on a raw this.
    const hex::Ref<AdsBannerBgPanel> self(this);
    m_shownToken = AdsManagerBase::BannerEventsGlobal().ShownEvent.Add([self](const std::string& placement) {
        if (self) self->OnBannerShown(placement);
    });
    m_hiddenToken = AdsManagerBase::BannerEventsGlobal().HiddenEvent.Add([self](const std::string& placement) {
        if (self) self->OnBannerHidden(placement);
    });
}

void AdsBannerBgPanel::OnDisable() {
    AdsManagerBase::BannerEventsGlobal().ShownEvent.Remove(m_shownToken);
    AdsManagerBase::BannerEventsGlobal().HiddenEvent.Remove(m_hiddenToken);
    m_shownToken = m_hiddenToken = 0;
}

hex::RectTransform* AdsBannerBgPanel::PanelRect() const {
    if (!BannerBgPanelImage) return nullptr;
    // Gives null when the transform is not a RectTransform; callers check for that as well as for
    // a missing image.
    return dynamic_cast<hex::RectTransform*>(&BannerBgPanelImage->transform());
}

void AdsBannerBgPanel::OnBannerShown(const std::string& i_Placement) {
    (void)i_Placement;
    // The flag and the image must be on before the trace and the listeners run, since PanelHeight
    // reads 0 without either.
    m_isBannerShown = true;
    if (BannerBgPanelImage) BannerBgPanelImage->SetEnabled(true);
    if (hex::RectTransform* rect = PanelRect()) {
        rect->SetSizeWithCurrentAnchors(hex::RectTransform::Axis::Vertical,
                                        static_cast<float>(BannerHelpManager::CurrentBannerHeightPixels()));
    }
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.banner_room").Field("pixels", PanelHeight());
    StateUpdatedListeners.Raise(*this);
}

void AdsBannerBgPanel::OnBannerHidden(const std::string& i_Placement) {
    (void)i_Placement;
    m_isBannerShown = false;
    if (BannerBgPanelImage) BannerBgPanelImage->SetEnabled(false);
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.banner_room").Field("pixels", 0);
    StateUpdatedListeners.Raise(*this);
}

void AdsBannerBgPanel::Update() {
    const hex::Camera* camera = hex::Camera::main();
    const int width = camera ? camera->pixelWidth() : hex::Screen::width();
    const int height = camera ? camera->pixelHeight() : hex::Screen::height();
    // Work is done only when the width or height differs from the last frame's values.
    if (width == m_lastWidth && height == m_lastHeight) return;
    m_lastWidth = width;
    m_lastHeight = height;
    // Repeats the resize and notifies the listeners again; the placement passed is ignored by the
    // handler.
    if (m_isBannerShown) OnBannerShown(k_NonePlacement);
}

float AdsBannerBgPanel::PanelHeight() const {
    const hex::RectTransform* rect = PanelRect();
    // The rect test also protects the image access after it, as PanelRect returns null when there
    // is no image.
    if (!rect || !m_isBannerShown || !BannerBgPanelImage->isActiveAndEnabled()) return 0;
    return rect->rect().height;
}

float AdsBannerBgPanel::GetHeight(const hex::Canvas* i_Canvas) const {
    if (!i_Canvas || !m_adsCanvas) return 0;
    const float adsHeight = CanvasHeight(*m_adsCanvas);
    if (adsHeight <= 0) return 0;
    // Scales by the ratio of canvas heights: a panel of 100 on an ads canvas 960 high is 200 on a
    // canvas 1920 high. The check above keeps the divisor positive.
    return CanvasHeight(*i_Canvas) / adsHeight * PanelHeight();
}

// Searches once and keeps the result. The first camera-space canvas wins; failing that, the first
// canvas other than the ads one is taken. If none is found the reference stays empty, the height
// is 0 and the next call searches again.
float AdsBannerBgPanel::MainHeight() {
    if (!m_MainCanvas) {
        hex::Canvas* first = nullptr;
        for (hex::Canvas* canvas : hex::FindObjectsOfType<hex::Canvas>()) {
            if (canvas == m_adsCanvas.Get()) continue;
            if (canvas->renderMode() == hex::CanvasRenderMode::ScreenSpaceCamera) {
                first = canvas;
                break;
            }
            if (!first) first = canvas;
        }
        m_MainCanvas = first;
    }
    return GetHeight(m_MainCanvas.Get());
}

}  // namespace QuorvGamesSDKSlim::Ads
