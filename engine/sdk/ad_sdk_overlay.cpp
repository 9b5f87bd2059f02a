/*
 * Turns an ad service's state into UI objects: banner strips, a debugger panel and a full-screen
 * ad. Sync is the way in: it throws away a damaged object tree, has Build make a new one once
 * something needs showing, then lets three steps copy the service's state onto the objects. Those
 * steps compare with what was last written, so the values kept for comparison must be reset
 * whenever the objects are rebuilt, as Build does. Control flows back through the two close
 * callbacks; the service itself is held by const reference.
 */
#include "engine/sdk/ad_sdk_overlay.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/sdk/ad_sdk_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hex {
namespace {

constexpr glm::vec2 k_referenceResolution{1080.0f, 1920.0f};
constexpr glm::vec4 k_panelColour{0.07f, 0.08f, 0.11f, 1.0f};
constexpr glm::vec4 k_buttonColour{0.16f, 0.45f, 0.93f, 1.0f};
constexpr glm::vec4 k_white{1.0f};
constexpr glm::vec4 k_darkText{0.08f, 0.08f, 0.1f, 1.0f};

// Layout of one element relative to its parent. The defaults put it in the parent's middle, so
// callers name just the fields that differ; {0, 1} to {1, 1} with pivot {0.5, 1}, for example,
// hangs it from the top edge. Where the anchors are apart, the size is added to the span between
// them: -120 on a 1080-wide parent gives 960.
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};  // the size delta: the size itself for equal anchors
};

Place Stretch() { return {.anchorMin = {0, 0}, .anchorMax = {1, 1}}; }
Place Centred(glm::vec2 position, glm::vec2 size) { return {.position = position, .size = size}; }

RectTransform& AddRect(const char* name, Transform& parent, const Place& place) {
    GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
    // The cast holds because CreateWith was asked for a RectTransform as this object's transform.
    auto& rect = static_cast<RectTransform&>(go.transform());
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

Image& AddImage(const char* name, Transform& parent, const Place& place, const glm::vec4& colour) {
    Image& image = AddRect(name, parent, place).gameObject().AddComponent<Image>();
    image.SetColor(colour);
    return image;
}

Text& AddText(const char* name, Transform& parent, const Place& place, std::string text, int size,
              FontStyle style = FontStyle::Normal, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& label = AddRect(name, parent, place).gameObject().AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontStyle(style);
    label.SetAlignment(alignment);
    label.SetColor(k_white);
    label.SetSupportRichText(false);  // placements and ad unit ids are shown as they are
    label.SetRaycastTarget(false);    // presses go to the panel or the button under it
    return label;
}

// A "Close" button: the image takes the press, the Text child is the label bots read.
GameObject& AddCloseButton(Transform& parent, const Place& place, std::function<void()> onClick) {
    Image& face = AddImage("Close", parent, place, k_buttonColour);
    Button& button = face.gameObject().AddComponent<Button>();
    button.onClick().AddListener(std::move(onClick));
    AddText("Text", face.transform(), Stretch(), "Close", 64, FontStyle::Bold);
    return face.gameObject();
}

// A full-screen panel that takes every press, so nothing under it can be touched.
Image& AddBlockingPanel(const char* name, Transform& parent, const glm::vec4& colour) {
    Image& panel = AddImage(name, parent, Stretch(), colour);
    panel.SetRaycastTarget(true);
    panel.SetBlocksWorldPress(true);
    return panel;
}

// Sync calls this again and again with the same answer, so the object's own flag is compared first
// and an unchanged one is left alone.
void SetActive(GameObject& go, bool active) {
    if (go.activeSelf() != active) go.SetActive(active);
}

// Idle reads "no ad" because the service returns a unit to Idle both after a failed load and once
// its ad has been used.
const char* UnitStateName(AdSdkService::UnitState state) {
    switch (state) {
        case AdSdkService::UnitState::Idle: return "no ad";
        case AdSdkService::UnitState::Loading: return "loading";
        case AdSdkService::UnitState::Loaded: return "loaded";
    }
    return "?";
}

// The shown flag matters after a fill and not before: a banner asked to show while still loading
// reads "loading".
const char* BannerStateName(const AdSdkService::Banner& banner) {
    switch (banner.load) {
        case AdSdkService::BannerLoad::Loading: return "loading";
        case AdSdkService::BannerLoad::Failed: return "no ad";
        case AdSdkService::BannerLoad::Filled: return banner.shown ? "shown" : "hidden";
    }
    return "?";
}

// Dark text on a light banner, white on a dark one.
glm::vec4 TextColourOn(const glm::vec4& background) {
    // The weights add up to 1, so white gives 1 and black 0; alpha plays no part. Pure green gives
    // 0.7152 and gets dark text, pure red gives 0.2126 and gets white.
    const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
    return luminance > 0.5f ? k_darkText : k_white;
}

}  // namespace

// Stores its arguments and nothing more: the service passes itself in while its own members are
// still being initialised, so its state must not be read here.
AdSdkOverlay::AdSdkOverlay(const AdSdkService& sdk, std::function<void()> closeAd, std::function<void()> closeDebugger)
    : m_sdk(sdk), m_closeAd(std::move(closeAd)), m_closeDebugger(std::move(closeDebugger)) {}

// Makes the whole tree and leaves both full-screen panels inactive for the sync steps to switch
// on. Creation order is drawing order, so the ad, made last, covers an open debugger.
void AdSdkOverlay::Build() {
    m_strips.clear();
    // Forgetting which ad was written makes SyncAd fill the new, empty labels even when the same
    // ad is still running.
    m_adShownAt = -1;
    m_adSecondsShown = -1;

    GameObject& root = GameObject::CreateWith<RectTransform>("AdSdkOverlay");
    SceneManager::DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().SetSortingOrder(k_sortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(k_referenceResolution);
    // Expand lets the canvas grow past the reference size in one direction instead of cropping the
    // other, so the fixed offsets below still fit.
    scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    m_root = root;

    m_bannerLayer = AddRect("Banners", root.transform(), Stretch());

    Image& debugger = AddBlockingPanel("MediationDebugger", root.transform(), k_panelColour);
    AddText("Title", debugger.transform(), {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -80}, .size = {-120, 120}},
            "Mediation debugger", 72, FontStyle::Bold);
    // On a 1920-tall panel this is 1300 tall and reaches from 320 to 1620 above the bottom edge.
    // That clears the Close button, which ends at 300, and the title, which begins at 1720; moving
    // one of them means redoing these numbers.
    m_debuggerText = AddText("Units", debugger.transform(),
                             {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 10}, .size = {-160, -620}}, "",
                             44, FontStyle::Normal, TextAnchor::UpperLeft);
    AddCloseButton(debugger.transform(), {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 140}, .size = {420, 160}},
                   [this] { m_closeDebugger(); });
    m_debugger = debugger.gameObject();
    debugger.gameObject().SetActive(false);

    Image& ad = AddBlockingPanel("FullScreenAd", root.transform(), k_panelColour);
    AddText("Title", ad.transform(), Centred({0, 420}, {1000, 180}), "Test Ad", 128, FontStyle::Bold);
    m_adKind = AddText("Kind", ad.transform(), Centred({0, 210}, {1000, 180}), "", 56);
    m_adCountdown = AddText("Countdown", ad.transform(), Centred({0, 20}, {1000, 120}), "", 72, FontStyle::Bold);
    m_adClose = AddCloseButton(ad.transform(), Centred({0, -300}, {420, 160}), [this] { m_closeAd(); });
    m_ad = ad.gameObject();
    ad.gameObject().SetActive(false);
}

// Strips are left out on purpose of the count: SyncBanners checks each strip's own Ref and
// replaces a lost one without a full rebuild.
bool AdSdkOverlay::Intact() const {
    return m_root && m_bannerLayer && m_ad && m_adKind && m_adCountdown && m_adClose && m_debugger && m_debuggerText;
}

void AdSdkOverlay::Sync() {
    if (m_root && !Intact()) {
        // Someone destroyed a piece of it: start over rather than show half an ad.
        Destroy(*m_root);
        // With the Ref cleared, the test below sees no root and can rebuild within this same call.
        m_root.Reset();
    }
    if (!m_root) {
        // The same test as `visible` in SyncBanners; if the two differed, a banner could be due on
        // screen with no root built for it.
        const bool bannerShows = std::any_of(m_sdk.banners().begin(), m_sdk.banners().end(), [](const auto& entry) {
            return entry.second.shown && entry.second.load == AdSdkService::BannerLoad::Filled;
        });
        // With nothing to show, no objects are made. Once built, the root stays, with its layers
        // switched off.
        if (!m_sdk.fullScreenAd() && !m_sdk.showingMediationDebugger() && !bannerShows) return;
        Build();
    }
    SyncBanners();
    SyncDebugger();
    SyncAd();
}

void AdSdkOverlay::SyncAd() {
    const auto& ad = m_sdk.fullScreenAd();
    SetActive(*m_ad, ad.has_value());
    if (!ad) return;
    const bool rewarded = ad->kind == AdSdkAdKind::Rewarded;
    // The start time identifies the ad, so a later ad of the same unit and placement still gets
    // its texts written anew.
    if (ad->shownAt != m_adShownAt) {
        m_adShownAt = ad->shownAt;
        // The countdown is 0 or more while an ad is up, so -1 forces a write below even if the new
        // ad starts at the number the last one left.
        m_adSecondsShown = -1;
        std::string kind = rewarded ? "Rewarded video" : "Interstitial";
        if (!ad->placement.empty()) kind += " \xC2\xB7 " + ad->placement;  // a middle dot
        m_adKind->SetText(std::move(kind));
    }
    // The number changes about once a second, and so does the text. It reaches 0 under the same
    // tolerance that makes CountdownOver true, which is what brings up the closing text.
    const int left = m_sdk.CountdownSecondsLeft();
    if (left != m_adSecondsShown) {
        m_adSecondsShown = left;
        if (!m_sdk.CountdownOver()) {
            m_adCountdown->SetText((rewarded ? "Reward in " : "Closes in ") + std::to_string(left));
        } else {
            m_adCountdown->SetText(rewarded ? "Reward earned" : "");
        }
    }
    SetActive(*m_adClose, m_sdk.CountdownOver());
}

// The edge is chosen here, once. A banner changes its position by being created again, which gives
// it a new generation and so a new strip.
AdSdkOverlay::BannerStrip AdSdkOverlay::MakeStrip(const std::string& adUnit, bool top) {
    const Place place{.anchorMin = {0, top ? 1.0f : 0.0f},
                      .anchorMax = {1, top ? 1.0f : 0.0f},
                      .pivot = {0.5f, top ? 1.0f : 0.0f},
                      .size = {0, k_bannerHeight}};
    BannerStrip strip;
    Image& background = AddImage(("Banner " + adUnit).c_str(), *m_bannerLayer, place, k_white);
    strip.strip = background.gameObject();
    strip.background = background;
    // The two labels share the 150 units: this one covers 75 to 142 above the bottom edge, the
    // placement 8 to 75, leaving 8 free at top and bottom.
    strip.title = AddText("Title", background.transform(), {.anchorMin = {0, 0.5f}, .anchorMax = {1, 1}, .position = {0, -4}, .size = {-40, -8}},
                          "Test banner", 44, FontStyle::Bold);
    strip.placement = AddText("Placement", background.transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .position = {0, 4}, .size = {-40, -8}},
                              "", 36);
    return strip;
}

void AdSdkOverlay::SyncBanners() {
    const auto& banners = m_sdk.banners();
    // Strips of banners destroyed (or made anew) go.
    for (auto it = m_strips.begin(); it != m_strips.end();) {
        const auto banner = banners.find(it->first);
        // Comparing generations catches a banner destroyed and created again between two syncs,
        // which has the same ad unit but perhaps another edge. The end test must come first, as
        // the next one dereferences the iterator.
        if (banner == banners.end() || banner->second.generation != it->second.generation || !it->second.strip) {
            if (GameObject* go = it->second.strip.Get()) Destroy(*go);
            // erase returns the following entry, so the loop steps forward by hand in the other
            // branch alone.
            it = m_strips.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [adUnit, banner] : banners) {
        const bool visible = banner.shown && banner.load == AdSdkService::BannerLoad::Filled;
        auto it = m_strips.find(adUnit);
        if (it == m_strips.end()) {
            if (!visible) continue;  // made when it first shows
            BannerStrip strip = MakeStrip(adUnit, banner.position == AdSdkBannerPosition::TopCenter);
            strip.generation = banner.generation;
            it = m_strips.emplace(adUnit, std::move(strip)).first;
        }
        BannerStrip& strip = it->second;
        // A hidden banner keeps its inactive strip, so showing it again creates no objects.
        SetActive(*strip.strip, visible);
        // A new strip starts with -1 in each channel, which differs from an ordinary colour, so
        // its first pass sets the background and both text colours.
        if (strip.colour != banner.colour) {
            strip.colour = banner.colour;
            strip.background->SetColor(banner.colour);
            strip.title->SetColor(TextColourOn(banner.colour));
            strip.placement->SetColor(TextColourOn(banner.colour));
        }
        if (strip.placementText != banner.placement) {
            strip.placementText = banner.placement;
            strip.placement->SetText(banner.placement);
        }
    }
}

// While the panel is open the whole text is put together again on each sync, and the label is
// touched only if the result differs.
void AdSdkOverlay::SyncDebugger() {
    const bool shown = m_sdk.showingMediationDebugger();
    SetActive(*m_debugger, shown);
    if (!shown) return;
    std::string text = m_sdk.initialized() ? "SDK: initialised\n" : "SDK: not initialised\n";
    text += m_sdk.hasUserConsent() ? "User consent: given\n" : "User consent: not given\n";
    const auto& ad = m_sdk.fullScreenAd();
    bool any = false;
    for (const AdSdkAdKind kind : {AdSdkAdKind::Interstitial, AdSdkAdKind::Rewarded}) {
        for (const auto& [adUnit, state] : m_sdk.units(kind)) {
            // The service sets a unit to Idle the moment its ad goes up, so without this test the
            // ad on screen would be listed as "no ad".
            const bool showing = ad && ad->kind == kind && ad->adUnit == adUnit;
            text += std::string(kind == AdSdkAdKind::Rewarded ? "Rewarded " : "Interstitial ") + adUnit + ": " +
                    (showing ? "showing" : UnitStateName(state)) + "\n";
            any = true;
        }
    }
    for (const auto& [adUnit, banner] : m_sdk.banners()) {
        text += "Banner " + adUnit + ": " + BannerStateName(banner) + "\n";
        any = true;
    }
    if (!any) text += "No ad units yet\n";
    if (m_debuggerText->text() != text) m_debuggerText->SetText(std::move(text));
}

}  // namespace hex
