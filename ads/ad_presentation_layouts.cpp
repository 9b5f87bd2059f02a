/*
 * Builds the ad overlays as object trees in code: interstitial countdown, dummy ad screens, debug
 * panel, banner strip and cross-promotion window. Each builder opens a ConstructionScope, lays out
 * its parts with UIKit, attaches the component that drives them and returns it. Parts reach that
 * component in two ways: the dummy screens, banner and promo window store pointers in its fields,
 * while the debug panel binds its button listeners here. AddTestSuiteTrigger needs the debug panel
 * to exist already, since it forwards clicks to it.
 */
#include "ads/ad_presentation_layouts.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_configuration.h"
#include "ads/ads_banner_bg_panel.h"
#include "ads/ads_debug_buttons.h"
#include "ads/ads_interstitial_preview.h"
#include "ads/ads_screens_dummy.h"
#include "ads/cross_promo_vid.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/video_player.h"
#include "engine/render/video_clip.h"
#include "ui/ui_kit.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

using UIKit::Icon;
using UIKit::Place;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;

// The kit's label style, fitted to its rect by default: these overlays hold short, bold words.
UIKit::LabelStyle Style(int size, glm::vec4 color, bool outline = false, bool bestFit = true) {
    // Pass bestFit as false where the size must hold exactly, as the countdown digit does.
    return UIKit::Style(size, color, outline, bestFit);
}

// Returns the button with no listener; the caller binds onClick or hands the pointer to a
// component. Arguments are positional, so callers that only want another labelSize still pass
// false and an icon, which goes into the look with hasIcon off.
hex::Button& AddButton(const char* name, hex::Transform& parent, const Place& place, const glm::vec4& color,
                       std::string label, bool hasIcon = false, Icon icon = Icon::Play, int labelSize = Type::Button) {
    UIKit::ButtonLook look;
    look.color = color;
    look.label = std::move(label);
    look.hasIcon = hasIcon;
    look.icon = icon;
    look.labelSize = labelSize;
    return UIKit::AddButtonFace(name, parent, place, look).AddComponent<hex::Button>();
}

// The look gets no label, only the icon, and the object's name is fixed to "CloseButton".
hex::Button& AddRoundClose(hex::Transform& parent, const Place& place) {
    UIKit::ButtonLook look;
    look.color = Palette::Danger;
    look.round = true;
    look.hasIcon = true;
    look.icon = Icon::Close;
    return UIKit::AddButtonFace("CloseButton", parent, place, look).AddComponent<hex::Button>();
}

// An opaque full-screen stand-in for an ad: a dark page, the title, a line saying what it is.
hex::RectTransform& AddDummyScreen(const char* name, hex::Transform& canvas, const char* title) {
    // Title and hint sit above the centre, leaving the lower half for the buttons that
    // BuildAdsScreensDummy adds.
    hex::Image& page = UIKit::AddImage(name, canvas, Place::Stretch(), nullptr, glm::vec4(0.06f, 0.08f, 0.16f, 1.0f));
    hex::Transform& p = page.transform();
    UIKit::AddLabel("Title", p, Place::Centre({960, 200}, {0, 300}), title, Style(Type::Title, Palette::Paper));
    UIKit::LabelStyle hint = Style(Type::Body, glm::vec4(1, 1, 1, 0.7f));
    hint.bold = false;
    UIKit::AddLabel("Hint", p, Place::Centre({960, 90}, {0, 150}), "No ad network is asked in dummy mode", hint);
    // Starts hidden. The caller still adds its buttons under the inactive page afterwards.
    page.gameObject().SetActive(false);
    // The cast is unchecked and relies on a UI image's object having a RectTransform.
    return static_cast<hex::RectTransform&>(p);
}

}  // namespace

AdsInterstitialPreview& BuildAdsInterstitialPreview() {
    hex::ConstructionScope scope;
    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Ads Interstitial Preview", AdPresentationLayout::k_PreviewSortingOrder);
    // Everything visible hangs under Root, so the whole preview can be shown or hidden through one
    // object.
    hex::RectTransform& root = UIKit::AddRect("Root", canvas, Place::Stretch());
    // Dims the game and keeps presses from it: the ad is on its way.
    UIKit::AddImage("Backdrop", root, Place::Insets(-400, -400, -400, -400), nullptr, glm::vec4(0.02f, 0.04f, 0.10f, 0.78f));

    hex::Image& card = UIKit::AddPanel("Card", root, Place::Centre({640, 760}, {0, 40}), Palette::Panel);
    // The card takes no presses itself, leaving them to the backdrop behind it.
    card.SetRaycastTarget(false);
    hex::Transform& c = card.transform();
    UIKit::AddLabel("Title", c, Place::At({0.5f, 1.0f}, {0, -50}, {560, 120}), "AD IN", Style(Type::Title, Palette::InkSoft));
    // Ring, disc and digit share this 400-unit square and its centre. The disc is inset by 44 on
    // each side, so it is 312 across and leaves a 44-unit band of the ring showing; the digit's
    // box is 280.
    hex::RectTransform& dial = UIKit::AddRect("Dial", c, Place::Centre({400, 400}, {0, -10}));
    UIKit::AddImage("Ring", dial, Place::Stretch(), UIKit::Ring(), Palette::Accent).SetRaycastTarget(false);
    UIKit::AddImage("Disc", dial, Place::Stretch(44), UIKit::Circle(), Palette::Header).SetRaycastTarget(false);
    // "3" is only the starting text. Best fit is off, so the digits stay at size 220 instead of
    // being scaled to the box.
    UIKit::AddLabel("Count", dial, Place::Stretch(60), "3", Style(220, Palette::Paper, true, false));
    UIKit::LabelStyle hint = Style(Type::Body, Palette::InkSoft);
    hint.bold = false;
    UIKit::AddLabel("Hint", c, Place::At({0.5f, 0.0f}, {0, 50}, {560, 80}), "The game goes on after it", hint);

    // Attached to the canvas and not to Root, so hiding Root below leaves the object that carries
    // the component active.
    auto& preview = canvas.gameObject().AddComponent<AdsInterstitialPreview>();
    root.gameObject().SetActive(false);
    return preview;
}

AdsScreensDummy& BuildAdsScreensDummy() {
    hex::ConstructionScope scope;
    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Ads Dummy Screens", AdPresentationLayout::k_DummyScreensSortingOrder);
    // The component's fields are filled in below as each screen is built, so it must not be used
    // before this function returns.
    auto& dummy = canvas.gameObject().AddComponent<AdsScreensDummy>();

    hex::RectTransform& interstitial = AddDummyScreen("InterstitialScreen", canvas, "Dummy Interstitial");
    // No listener is bound here: the component receives the buttons and the screen objects. The
    // two screens are siblings, so one can be shown without the other.
    dummy.InterstitialScreenCloseButton =
        &AddButton("CloseButton", interstitial, Place::Centre({520, 170}, {0, -200}), Palette::Danger, "CLOSE", true, Icon::Close);
    dummy.InterstitialScreen = &interstitial.gameObject();

    hex::RectTransform& rewarded = AddDummyScreen("RewardVideoScreen", canvas, "Dummy Rewarded Video");
    // The rewarded screen has two ways out, so it gets two buttons. They are 220 apart and 170
    // tall, which leaves a gap of 50 between them.
    dummy.RewardVideoScreenCloseButton =
        &AddButton("CloseButton", rewarded, Place::Centre({520, 170}, {0, -200}), Palette::Go, "CLOSE", true, Icon::Check);
    dummy.RewardVideoScreenFailButton =
        &AddButton("FailButton", rewarded, Place::Centre({520, 170}, {0, -420}), Palette::Danger, "FAIL", true, Icon::Close);
    dummy.RewardVideoScreen = &rewarded.gameObject();
    return dummy;
}

AdsDebugButtons& BuildAdsDebugButtons() {
    hex::ConstructionScope scope;
    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Ads Debug", AdPresentationLayout::k_DebugSortingOrder);
    // Scrim and card go under this one rect, while the component sits on the canvas above it.
    hex::RectTransform& panel = UIKit::AddRect("Panel", canvas, Place::Stretch());
    UIKit::AddScrim("Scrim", panel);
    // Above the banner strip at the bottom: the banner calls must stay reachable with a banner up.
    hex::Image& card = UIKit::AddPanel("Card", panel, Place::Centre({960, 1500}, {0, 110}), Palette::Panel);
    hex::Transform& c = card.transform();
    UIKit::AddLabel("Title", c, Place::At({0.5f, 1.0f}, {0, -30}, {880, 110}), "AD TEST", Style(Type::Title, Palette::Ink));

    // Added before the buttons are bound, so the callbacks below capture a live component.
    auto& debug = canvas.gameObject().AddComponent<AdsDebugButtons>();
    // The listeners capture this Ref and test it at each press, so a press does nothing once the
    // component is gone.
    const hex::Ref<AdsDebugButtons> self(&debug);
    struct Entry {
        const char* name;
        const char* label;
        glm::vec4 color;
        // A pointer to a member function, so one loop can bind every row of the table to its own
        // method.
        void (AdsDebugButtons::*call)();
    };
    const glm::vec4 banner = Palette::Header, interstitial = glm::vec4(0.56f, 0.38f, 0.90f, 1), rewarded = Palette::Go;
    // The order here is the order on screen: entries fill the grid from left to right, two to a
    // row.
    const Entry entries[] = {
        {"ShowBanner", "SHOW BANNER", banner, &AdsDebugButtons::OnShowBanner},
        {"HideBanner", "HIDE BANNER", banner, &AdsDebugButtons::OnHideBanner},
        {"DestroyBanner", "DESTROY BANNER", banner, &AdsDebugButtons::OnDestroyBanner},
        {"FailBanner", "FAIL BANNER", banner, &AdsDebugButtons::OnSimulateBannerFailure},
        {"LoadInterstitial", "LOAD INTER", interstitial, &AdsDebugButtons::OnLoadInterstitial},
        {"ShowInterstitial", "SHOW INTER", interstitial, &AdsDebugButtons::OnShowInterstitial},
        {"FailInterstitial", "FAIL INTER", interstitial, &AdsDebugButtons::OnSimulateInterstitialFailure},
        {"ShowRewardVideo", "SHOW RV", rewarded, &AdsDebugButtons::OnShowRewardVideo},
        {"FailRewardVideo", "FAIL RV", rewarded, &AdsDebugButtons::OnSimulateRewardVideoFailure},
        {"MediationDebugger", "DEBUGGER", Palette::InkSoft, &AdsDebugButtons::OnOpenMediationDebugger},
    };
    // Two columns and the gap take 2 x 420 + 24 = 864 units of the 960-unit card.
    const glm::vec2 size{420, 150};
    const float top = -170, gap = 24;
    int index = 0;
    for (const Entry& entry : entries) {
        const float x = (index % 2 == 0) ? -(size.x + gap) * 0.5f : (size.x + gap) * 0.5f;
        // index / 2 is meant as whole-number division: it gives the row. Entry 3 is in row 1,
        // right column, so x = 222 and y = -170 - 174 - 75 = -419.
        const float y = top - (size.y + gap) * static_cast<float>(index / 2) - size.y * 0.5f;
        hex::Button& button = AddButton(entry.name, c, Place::At({0.5f, 1.0f}, {x, y}, size), entry.color, entry.label,
                                        false, Icon::Play, Type::Label);
        // Copied because the listener outlives both the loop's reference and the entries array,
        // which end with this function.
        const auto call = entry.call;
        button.onClick().AddListener([self, call] {
            if (self) (self.Get()->*call)();
        });
        ++index;
    }
    // The 5 is the number of grid rows, ten entries in two columns, and puts this button at y =
    // -1115. It has to grow with the table: an eleventh entry would get the same y and lie on top
    // of it.
    const float row = top - (size.y + gap) * 5.0f - size.y * 0.5f;
    hex::Button& toggle = AddButton("DummyAds", c, Place::At({0.5f, 1.0f}, {0, row}, {size.x * 2 + gap, size.y}),
                                    Palette::Accent, "DUMMY ADS: {0}", false, Icon::Play, Type::Label);
    toggle.onClick().AddListener([self] {
        if (self) self->OnToggleDummyAds();
    });
    // The label still holds a raw "{0}" here; the component gets the Text so that the state can be
    // written into it.
    debug.ForceDummyAds = toggle.GetComponentInChildren<hex::Text>();
    // One step of 150 + 24 below the toggle, at y = -1289, and as wide as both columns together.
    hex::Button& close = AddButton("CloseButton", c, Place::At({0.5f, 1.0f}, {0, row - size.y - gap}, {size.x * 2 + gap, size.y}),
                                   Palette::Danger, "CLOSE", true, Icon::Close, Type::Label);
    close.onClick().AddListener([self] {
        if (self) self->Close();
    });
    return debug;
}

AdsBannerBgPanel& BuildAdsBannerBgPanel() {
    hex::ConstructionScope scope;
    // One pixel per unit: the banner's height is set in pixels.
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>("Ads Banner Panel");
    // The canvas is set up by hand, without AddPortraitCanvas, to keep its units equal to pixels.
    go.AddComponent<hex::Canvas>().SetSortingOrder(AdPresentationLayout::k_BannerPanelSortingOrder);
    // This cast holds because the object was created with a RectTransform just above.
    hex::RectTransform& canvas = static_cast<hex::RectTransform&>(go.transform());
    // Anchored to both ends of the bottom edge, so a width of 0 means no extra beyond the parent's
    // full width. With the pivot at the bottom, the 150 units of height grow upward from the edge.
    Place strip;
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    strip.size = {0, 150};
    hex::Image& image = UIKit::AddImage("BannerBgPanel", canvas, strip, nullptr, Palette::Paper);
    // The banner itself takes the presses on it; the strip around a smaller one takes them too.
    image.SetRaycastTarget(true);
    auto& panel = go.AddComponent<AdsBannerBgPanel>();
    // The component gets the image itself, so it can reach the strip without searching for it.
    panel.BannerBgPanelImage = &image;
    return panel;
}

CrossPromoVid& BuildCrossPromoVid(hex::Transform& parent) {
    hex::ConstructionScope scope;
    // Built inside the given parent with no canvas of its own, so it belongs to the parent's
    // screen and is shown and hidden with it.
    hex::RectTransform& holder = UIKit::AddRect("CrossPromo", parent, Place::Stretch());
    // Bottom left, above the "TAP TO START" words and left of the hand and ring, so neither
    // the start cue nor the board's middle is covered.
    const glm::vec2 size{400, 380};
    hex::Image& window = UIKit::AddPanel("Window", holder, Place::At({0, 0}, {30, 345}, size), Palette::Panel);
    hex::Transform& w = window.transform();

    const glm::vec2 videoSize{360, 190};
    hex::Image& frame = UIKit::AddImage("VideoFrame", w, Place::At({0.5f, 1.0f}, {0, -20}, videoSize), UIKit::RoundedRect(),
                                        Palette::Ink);
    frame.SetRaycastTarget(false);
    // The inset of 6 leaves a 348 x 178 picture inside the frame. The - 12 in the band calculation
    // below is this inset on both sides, so the two must change together.
    hex::RectTransform& video = UIKit::AddRect("Video", frame.transform(), Place::Stretch(6));
    auto& raw = video.gameObject().AddComponent<hex::RawImage>();
    // The clip is 16:10, the frame wider: show its middle band rather than squash it.
    const std::shared_ptr<const hex::VideoClip> clip = CrossPromoClip();
    // Converted to float before dividing, as 256 / 160 in whole numbers would be 1 instead of 1.6.
    const float clipAspect = static_cast<float>(clip->width()) / static_cast<float>(clip->height());
    // The picture area's aspect is 348 / 178 = 1.955, so shown = 1.6 / 1.955, about 0.82: roughly
    // 9% of the clip is trimmed at the top and at the bottom. The min stops the band from
    // exceeding the clip's height.
    const float shown = std::min(1.0f, clipAspect / ((videoSize.x - 12) / (videoSize.y - 12)));
    raw.SetUvRect({0, (1 - shown) * 0.5f, 1, shown});
    // The button shares the picture's object, so the video itself can be clicked as well as PLAY.
    auto& videoButton = video.gameObject().AddComponent<hex::Button>();
    auto& player = video.gameObject().AddComponent<hex::VideoPlayer>();
    player.SetTargetImage(&raw);
    player.SetLooping(true);
    // Plays again whenever the welcome screen comes back with the window up.
    player.SetPlayOnEnable(true);
    // The promo line as a caption over the video's bottom.
    hex::Image& caption = UIKit::AddImage("Caption", video, Place::Insets(0, 0, 0, 122), nullptr, glm::vec4(0.04f, 0.07f, 0.16f, 0.6f));
    // The caption lies over the lowest 178 - 122 = 56 units of the video. With raycasts off,
    // presses on it reach the video's button.
    caption.SetRaycastTarget(false);
    hex::Text& text = UIKit::AddLabel("PromoText", caption.transform(), Place::Insets(16, 2, 16, 2), "NEW GAME!",
                                      Style(Type::Label, Palette::Paper, true));

    hex::Button& play = AddButton("PlayButton", w, Place::At({0.5f, 0.0f}, {0, 22}, {360, 132}), Palette::Go, "PLAY", true,
                                  Icon::Play, Type::Button);
    // Placed 40 units past the window's top right corner, so it overhangs the edge and covers less
    // of the video.
    hex::Button& close = AddRoundClose(w, Place::At({1, 1}, {40, 40}, {132, 132}));

    auto& promo = holder.gameObject().AddComponent<CrossPromoVid>();
    // The component lives on the holder but is given the window, so the window can be hidden while
    // the holder stays active.
    promo.m_Parent = &static_cast<hex::RectTransform&>(w);
    promo.m_PlayBtn = &play;
    promo.m_CloseBtn = &close;
    promo.m_Promotext = &text;
    promo.m_VideoPlayer = &player;
    promo.m_VideoButton = &videoButton;
    // The first text matches the caption's starting text, so the label reads properly before the
    // component changes it.
    promo.m_PromoTexts = {"NEW GAME!", "TRY HEX RUN!", "PLAY FREE!"};
    // The configuration carries the same clip that the visible band was worked out from. A
    // promoted game with a clip of another shape would need its own UV rect.
    promo.m_AdConfigs = CrossPromoConfigurations();
    return promo;
}

// Lays an invisible button over the whole of the given transform. The image's alpha is 0, but it
// still has to be a raycast target, because it is what receives the presses.
void AddTestSuiteTrigger(hex::Transform& over, AdsDebugButtons& panel) {
    hex::Image& area = UIKit::AddImage("TestSuiteTrigger", over, Place::Stretch(), nullptr, glm::vec4(1, 1, 1, 0));
    area.SetRaycastTarget(true);
    const hex::Ref<AdsDebugButtons> target(&panel);
    // A click is only forwarded; what comes of it is decided in the panel. The Ref is tested first
    // because the trigger hangs under another object and may outlast the panel.
    area.gameObject().AddComponent<hex::Button>().onClick().AddListener([target] {
        if (target) target->TryOpenTestSuiteClicked();
    });
}

}  // namespace QuorvGamesSDKSlim::Ads
