#pragma once
// The ad presentation's pieces, built in code with the UI kit. Each but the cross-promotion
// window is a root overlay canvas of its own, between the game's screens (20, the coin counter
// 30) and the ad SDK's overlay (1000), so an ad always covers them:
//
//   Ads Interstitial Preview (900)  + AdsInterstitialPreview; "Root" (inactive): "Backdrop"
//                                   (dims the game, takes presses), "Card" with "Title"
//                                   ("AD IN"), the gold "Ring" and "Disc" with "Count" (the
//                                   big seconds) and "Hint"
//   Ads Dummy Screens (950)         + AdsScreensDummy; "InterstitialScreen" ("Dummy
//                                   Interstitial", "CloseButton") and "RewardVideoScreen"
//                                   ("Dummy Rewarded Video", "CloseButton", "FailButton"),
//                                   both opaque, full screen and inactive
//   Ads Debug (960)                 + AdsDebugButtons; "Panel" (inactive): a scrim and a card of
//                                   twelve buttons (the ad calls, "DUMMY ADS: {0}", "CLOSE")
//   Ads Banner Panel (990)          one pixel per unit, + AdsBannerBgPanel; "BannerBgPanel" a
//                                   white strip along the bottom, disabled
//
// BuildCrossPromoVid puts the cross-promotion card on the given parent (the welcome screen's
// content): "CrossPromo" (the component's holder) > "Window" (a light card at the left above
// the tap cue: "VideoFrame" > "Video" (RawImage, VideoPlayer, Button) > "Caption" > "PromoText",
// "PlayButton" and a round red "CloseButton" with the cross over its top right corner).
//
// Reference units of the 1080 x 1920 portrait canvas, the kit's size rules (texts at least a
// caption, touch targets at least 44 pt). Call them while a scene is being built (or inside a
// hex::ConstructionScope).

namespace hex {
class Transform;
}

namespace QuorvGamesSDKSlim::Ads {

class AdsBannerBgPanel;
class AdsDebugButtons;
class AdsInterstitialPreview;
class AdsScreensDummy;
class CrossPromoVid;

namespace AdPresentationLayout {
inline constexpr int k_PreviewSortingOrder = 900;
inline constexpr int k_DummyScreensSortingOrder = 950;
inline constexpr int k_DebugSortingOrder = 960;
inline constexpr int k_BannerPanelSortingOrder = 990;
}  // namespace AdPresentationLayout

AdsInterstitialPreview& BuildAdsInterstitialPreview();
AdsScreensDummy& BuildAdsScreensDummy();
AdsDebugButtons& BuildAdsDebugButtons();
AdsBannerBgPanel& BuildAdsBannerBgPanel();
CrossPromoVid& BuildCrossPromoVid(hex::Transform& parent);

// An invisible button stretched over `over` (a heading) whose every tap is one of the test
// panel's counted taps.
void AddTestSuiteTrigger(hex::Transform& over, AdsDebugButtons& panel);

}  // namespace QuorvGamesSDKSlim::Ads
