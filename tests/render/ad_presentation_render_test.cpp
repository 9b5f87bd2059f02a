// The ad presentation drawn offscreen over the game scene at the three phone sizes: the
// interstitial count-down (the dimmed game, the card, "AD IN", the gold ring and the blue disc
// with the big 3) and the cross-promotion card on the welcome screen (the video's first frames,
// the text, PLAY and the round close button). With HEXDROP_SAVE_PICTURES=<folder> each frame
// is also written there as ad_<piece>_<width>x<height>.png, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ads_interstitial_preview.h"
#include "ads/cross_promo_vid.h"
#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "render/gl_test_support.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::Image;
using hex::testing::PixelRect;
using hex::testing::Sample;
using namespace QuorvGamesSDKSlim::Ads;

class AdPresentationRenderTest : public hex::testing::PhoneSizeGLTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("AdPresentationDrawn", [](hex::Scene& scene) {
            GameConfig::Instance()->Menus.ScreenFadeInDuration = 0;
            hexdrop::BuildGameScene(scene);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("AdPresentationDrawn"));
        Frames(3);
    }
    Image Picture(const char* piece) {
        Image image = Grab();
        SavePicture(std::string("ad_") + piece + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png");
        return image;
    }
    static bool Near(const glm::vec3& seen, const glm::vec4& color, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        return d.r < tolerance && d.g < tolerance && d.b < tolerance;
    }
};

TEST_P(AdPresentationRenderTest, TheCountDownDimsTheGameAndShowsTheBigNumber) {
    if (!renderer) return;
    AdsInterstitialPreview& preview = *hex::FindObjectOfType<AdsInterstitialPreview>();
    preview.Show();
    Frames(2);
    const Image image = Picture("preview");
    const std::string root = "Ads Interstitial Preview/Root/";
    const glm::vec4 card = PixelRect(root + "Card");
    EXPECT_TRUE(Near(Sample(image, card, 0.06f, 0.5f), UIKit::Palette::Panel)) << "the card";
    const glm::vec4 dial = PixelRect(root + "Card/Dial");
    EXPECT_TRUE(Near(Sample(image, dial, 0.5f, 0.97f), UIKit::Palette::Accent, 60)) << "the ring's top";
    EXPECT_TRUE(Near(Sample(image, dial, 0.2f, 0.5f), UIKit::Palette::Header, 50)) << "the disc";
    const glm::vec4 count = PixelRect(root + "Card/Dial/Count");
    EXPECT_GT(CountNear(image, count, UIKit::Palette::Paper, 40), count.z * count.w * 0.04f) << "the 3";
    const glm::vec4 title = PixelRect(root + "Card/Title");
    EXPECT_GT(CountNear(image, title, UIKit::Palette::InkSoft, 50), 20) << "AD IN";
    // The game outside the card is dimmed well below its own brightness.
    const glm::vec3 outside = image.Mean(Width() / 2, static_cast<int>(card.y * 0.5f), 3);
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 90.0f);
}

TEST_P(AdPresentationRenderTest, TheCrossPromotionCardShowsTheVideoTheTextAndItsButtons) {
    if (!renderer) return;
    CrossPromoVid& promo = *hex::FindObjectOfType<CrossPromoVid>(true);
    promo.Show();
    Frames(30);  // slid in, a few frames of the video
    const Image image = Picture("cross_promo");
    const std::string root = "Screens/Screen_Welcome/Canvas Group/CrossPromo/Window/";
    const glm::vec4 window = PixelRect(root.substr(0, root.size() - 1));
    EXPECT_GT(window.x, 0) << "slid fully in";
    EXPECT_TRUE(Near(Sample(image, window, 0.02f, 0.5f), UIKit::Palette::Panel)) << "the card";
    const glm::vec4 video = PixelRect(root + "VideoFrame/Video");
    // Water fills the corners of the video; the board's cells and the stickman are in the middle.
    const glm::vec3 water = Sample(image, video, 0.05f, 0.9f);
    EXPECT_GT(water.b, water.r + 60) << "water";
    EXPECT_GT(CountNear(image, video, glm::vec4(0.96f, 0.88f, 0.66f, 1), 40), video.z * video.w * 0.1f) << "the cells";
    const glm::vec4 play = PixelRect(root + "PlayButton");
    EXPECT_TRUE(Near(Sample(image, play, 0.5f, 0.12f), UIKit::Palette::Go)) << "PLAY";
    const glm::vec4 close = PixelRect(root + "CloseButton");
    EXPECT_TRUE(Near(Sample(image, close, 0.5f, 0.2f), UIKit::Palette::Danger, 50)) << "the close button";
    // Clear of the start cue: above its words, left of its hand and ring.
    const std::string cue = "Screens/Screen_Welcome/Canvas Group/Tap To Start Button/TapCue/";
    const glm::vec4 words = PixelRect(cue + "Label"), ring = PixelRect(cue + "Ring"), hand = PixelRect(cue + "Hand");
    EXPECT_GT(window.y, words.y + words.w);
    EXPECT_LT(window.x + window.z, std::min(ring.x, hand.x));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AdPresentationRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
