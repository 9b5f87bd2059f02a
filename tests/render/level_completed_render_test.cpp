// The level-complete screen drawn offscreen over the game scene at three phone sizes of one
// aspect, in its three variants: the skin filling (the card with the picture half coloured and
// "50%", the gauge with its five sectors and the needle, the green CLAIM button, No thanks),
// the skin won (the picture in full colour, GET IT) and the cash variant (the big coin). With
// HEXDROP_SAVE_PICTURES=<folder> each frame is also written there as
// level_completed_<variant>_<width>x<height>.png, to be looked at.

#include <gtest/gtest.h>

#include <string>

#include "ads/reward_video_facade.h"
#include "app/scenes.h"
#include "economy/screen_level_completed.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "render/gl_test_support.h"
#include "ui/menu_manager.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::Image;
using hex::testing::PixelRect;
using hex::testing::Sample;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

class LevelCompletedRenderTest : public hex::testing::PhoneSizeGLTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("LevelCompletedDrawn", [](hex::Scene& scene) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ScreenFadeInDuration = 0;
            menus.ScreenFadeOutDuration = 0;
            menus.TimeToShowNoThanks = 0.1f;
            menus.ShowNoThanksDuration = 0.1f;
            menus.LevelCompleteFillDuration = 0.2f;
            hexdrop::BuildGameScene(scene);  // the level-complete screens included
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("LevelCompletedDrawn"));
        Frames(3);
        if (hex::GameObject* prompt = hex::GameObject::Find("TapToPlay")) prompt->SetActive(false);
        Video::TestHook::SetLoaded(true);
    }

    // Opens the screen as the game loop does after `level` was won (the stored level is raised
    // just after the opening), and lets the fill run and the buttons fade in.
    Image Won(int level, const char* variant, int frames = 40) {
        StorageManager::Instance().SetCurrentLevel(level);
        MenuManagerBase::Instance().CloseAll();
        Frames(2);
        MenuManagerBase::Instance().OpenMenuScreen("Screen_LevelCompleted");
        StorageManager::Instance().SetCurrentLevel(level + 1);
        Frames(frames);
        Image image = Grab();
        SavePicture(std::string("level_completed_") + variant + "_" + std::to_string(Width()) + "x" +
                    std::to_string(Height()) + ".png");
        return image;
    }
    static Screen_LevelCompleted& Screen() { return *MenuManagerBase::Instance().GetMenuScreen<Screen_LevelCompleted>(); }
    static bool Near(const glm::vec3& seen, const glm::vec4& color, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        return d.r < tolerance && d.g < tolerance && d.b < tolerance;
    }
    static float Area(const glm::vec4& rect) { return rect.z * rect.w; }

    static constexpr const char* kRoot = "Screens/Screen_LevelCompleted/Canvas Group/";
};

// After level 3 of the shipped catalogue (skins at 2 and 4) the skin is half filled: the card,
// the percentage, the gauge's sectors in their colours, the needle, CLAIM and No thanks.
TEST_P(LevelCompletedRenderTest, TheProgressVariantShowsTheFillTheGaugeAndTheButtons) {
    if (!renderer) return;
    const Image image = Won(3, "progress");
    ASSERT_EQ(Screen().Variant(), eLevelCompletedVariant::Progress);
    ASSERT_EQ(Screen().m_FillProgressionText->text(), "50%");
    const std::string r = kRoot;

    const glm::vec4 card = PixelRect(r + "Skin Fill Progress Root/Card");
    EXPECT_TRUE(Near(Sample(image, card, 0.05f, 0.5f), UIKit::Palette::Panel)) << "card";
    const glm::vec4 title = PixelRect(r + "Title Complete");
    EXPECT_GT(CountNear(image, title, UIKit::Palette::Accent, 40), Area(title) * 0.05f) << "COMPLETE!";
    const glm::vec4 bar = PixelRect(r + "Claim RV Button/Multiplier Bar");
    // Near the outer edge of the band at the middle of the outer sectors (60 degrees either side
    // of upright): x2 blue on the left, x6 magenta on the right. The bar is the gauge's upper
    // half, its bottom centre the needle's pivot.
    const float reach = 0.92f * 0.5f;  // of the bar's width, which is the gauge's diameter
    EXPECT_TRUE(Near(Sample(image, bar, 0.5f - reach * 0.866f, 0.92f * 0.5f), UIKit::Palette::Header, 50)) << "x2";
    EXPECT_TRUE(Near(Sample(image, bar, 0.5f + reach * 0.866f, 0.92f * 0.5f), glm::vec4(0.92f, 0.26f, 0.52f, 1), 50)) << "x6";
    const glm::vec4 claim = PixelRect(r + "Claim RV Button/Claim Button");
    EXPECT_TRUE(Near(Sample(image, claim, 0.5f, 0.12f), UIKit::Palette::Go)) << "CLAIM body";
    const glm::vec4 noThanks = PixelRect(r + "No Thanks Button/Label");
    EXPECT_GT(CountNear(image, noThanks, UIKit::Palette::Paper, 40), Area(noThanks) * 0.03f) << "No thanks";
    EXPECT_GT(noThanks.y, Height() * (170.0f / 1920.0f)) << "above the banner strip";
}

// After level 4 the skin of level 4 is won: the complete variant, the picture in colour and
// GET IT.
TEST_P(LevelCompletedRenderTest, TheCompleteVariantShowsTheWonSkinAndGetIt) {
    if (!renderer) return;
    const Image image = Won(4, "complete");
    ASSERT_EQ(Screen().Variant(), eLevelCompletedVariant::Complete);
    const std::string r = kRoot;
    const glm::vec4 get = PixelRect(r + "Get Skin Button");
    EXPECT_TRUE(Near(Sample(image, get, 0.5f, 0.15f), UIKit::Palette::Go)) << "GET IT body";
    const glm::vec4 title = PixelRect(r + "Title New Skin");
    EXPECT_GT(CountNear(image, title, UIKit::Palette::Accent, 40), Area(title) * 0.05f) << "NEW SKIN!";
}

// Past the last skin: the cash variant's coin.
TEST_P(LevelCompletedRenderTest, TheCashVariantShowsTheCoin) {
    if (!renderer) return;
    const Image image = Won(40, "cash");
    ASSERT_EQ(Screen().Variant(), eLevelCompletedVariant::Cash);
    const glm::vec4 coin = PixelRect(std::string(kRoot) + "Cash Root/Coin");
    EXPECT_TRUE(Near(Sample(image, coin, 0.5f, 0.3f), UIKit::Palette::Accent, 70)) << "the coin";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, LevelCompletedRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
