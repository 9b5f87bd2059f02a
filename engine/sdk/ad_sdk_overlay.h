#pragma once
// AdSdkOverlay: what the ad SDK stand-in shows, built with the engine's UI alone on one
// overlay canvas above every game canvas (sorting order k_sortingOrder) in a root object of
// its own, "AdSdkOverlay", kept across scene loads.
//
// Three layers under the root, later ones drawn over earlier ones:
//   "Banners"            one strip per shown, filled banner ("Banner <ad unit>"): full width,
//                        k_bannerHeight units tall at the bottom (or top), in the banner's
//                        background colour, saying "Test banner" and the placement;
//   "MediationDebugger"  a full-screen panel listing the ad units and their state, and a
//                        "Close" button;
//   "FullScreenAd"       the placeholder ad: "Test Ad", the kind and the placement, the
//                        countdown ("Closes in 5", "Reward in 15"), then a "Close" button.
// The two full-screen panels are opaque raycast targets that keep presses from the game's UI
// and from the world. Each "Close" is a Button with a Text child saying "Close", so a person,
// a bot or a test finds it by its label and presses its centre.
//
// Sizes are units of the 1080 x 1920 reference canvas, scaled so all of it stays visible on
// any screen: texts are at least 36 units, buttons at least 132 x 132.
//
// The overlay only mirrors the SDK's state: Sync() (the SDK calls it after every call and
// every frame) builds the root on first need, shows and hides the layers and updates their
// texts, touching objects only where something changed. Main thread; the objects belong to
// the runtime's scenes and the overlay holds Refs, rebuilding when they are gone.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/object.h"

namespace hex {

class AdSdkService;
class GameObject;
class Image;
class RectTransform;
class Text;

class AdSdkOverlay {
public:
    static constexpr int k_sortingOrder = 1000;
    static constexpr float k_bannerHeight = 150;  // [reference units]

    // `closeAd` and `closeDebugger` are what the two Close buttons do.
    AdSdkOverlay(const AdSdkService& sdk, std::function<void()> closeAd, std::function<void()> closeDebugger);
    AdSdkOverlay(const AdSdkOverlay&) = delete;
    AdSdkOverlay& operator=(const AdSdkOverlay&) = delete;

    void Sync();

private:
    struct BannerStrip {
        std::uint64_t generation = 0;
        Ref<GameObject> strip;
        Ref<Image> background;
        Ref<Text> title;
        Ref<Text> placement;
        glm::vec4 colour{-1.0f};
        std::string placementText;
    };

    void Build();
    bool Intact() const;
    void SyncAd();
    void SyncBanners();
    void SyncDebugger();
    BannerStrip MakeStrip(const std::string& adUnit, bool top);

    const AdSdkService& m_sdk;
    std::function<void()> m_closeAd;
    std::function<void()> m_closeDebugger;

    Ref<GameObject> m_root;
    Ref<RectTransform> m_bannerLayer;
    Ref<GameObject> m_ad;
    Ref<Text> m_adKind;
    Ref<Text> m_adCountdown;
    Ref<GameObject> m_adClose;
    Ref<GameObject> m_debugger;
    Ref<Text> m_debuggerText;
    std::map<std::string, BannerStrip> m_strips;

    double m_adShownAt = -1;  // which ad the texts were written for
    int m_adSecondsShown = -1;
};

}  // namespace hex
