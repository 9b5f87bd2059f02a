// The fail and revive screens drawn offscreen over the game scene, reached as the game reaches
// them (a level under way fails through the game loop), at three phone sizes of one aspect:
// the game behind is dimmed and the key pieces are where the layout puts them, in their
// colours (the countdown ring part filled, the seconds, the buttons and the words on them).
// With HEXDROP_SAVE_PICTURES=<folder> each frame is also written there as
// fail_screens_<screen>_<width>x<height>.png, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/reward_video_facade.h"
#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "render/gl_test_support.h"
#include "ui/fail_screens.h"
#include "ui/hud_layout.h"
#include "ui/hud_manager.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::Image;
using hex::testing::PixelRect;
using hex::testing::Sample;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

class FailScreensRenderTest : public hex::testing::PhoneSizeGLTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("FailScreensDrawn", [](hex::Scene& scene) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ScreenFadeInDuration = 0;
            menus.ScreenFadeOutDuration = 0;
            menus.TimeToAllowRevive = 10;
            hexdrop::BuildGameScene(scene);
            if (!hex::FindObjectOfType<MenuManagerBase>()) hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            if (!hex::GameObject::Find("Screens")) BuildMenuScreens();
            hex::GameObject* hud = hex::GameObject::Find("HUD");
            if (hud && !hex::FindObjectOfType<HUDManager>()) BuildHudManager(static_cast<hex::RectTransform&>(hud->transform()));
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("FailScreensDrawn"));
        Frames(3);
        if (hex::GameObject* prompt = hex::GameObject::Find("TapToPlay")) prompt->SetActive(false);
        StorageManager::Instance().SetCurrentLevel(12);
        GameManager::Instance().StartGame();
        Frames(30);
        game = Grab();  // the level under way, no screen over it
    }

    Image Picture(const char* name) {
        Image image = Grab();
        SavePicture(std::string("fail_screens_") + name + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png");
        return image;
    }

    static bool Near(const glm::vec3& seen, const glm::vec4& color, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        return d.r < tolerance && d.g < tolerance && d.b < tolerance;
    }
    static float Area(const glm::vec4& rect) { return rect.z * rect.w; }
    float Dimming(const Image& image, int x, int y) const {
        const glm::vec3 plain = game.Mean(x, y, 4), seen = image.Mean(x, y, 4);
        return (seen.r + seen.g + seen.b) / std::max(plain.r + plain.g + plain.b, 1.0f);
    }

    Image game;

    static constexpr const char* kRevive = "Screens/Screen_LevelFailedwithRevive/Canvas Group/";
    static constexpr const char* kFailed = "Screens/Screen_LevelFailed/Canvas Group/";
};

// 3.5 s into the offer: "7" on the blue disc, the gold ring two thirds full (from the top,
// clockwise, so the right side is gold and the upper left empty), the green REVIVE button and
// No thanks faded in; without a video the revive button shows its disabled look.
TEST_P(FailScreensRenderTest, TheReviveScreenShowsTheCountdownAndBothButtons) {
    if (!renderer) return;
    Video::TestHook::SetLoaded(true);
    // 3.5 s of the countdown in 21 frames (game time runs ten times as fast); No thanks, on
    // real time, is told to come sooner.
    GameConfig::Instance()->Menus.TimeToShowNoThanks = 0.1f;
    GameConfig::Instance()->Menus.ShowNoThanksDuration = 0.2f;
    hex::Time::SetTimeScale(10);
    GameManager::Instance().GameOver(false);
    Frames(21);
    hex::Time::SetTimeScale(1);
    const Image image = Picture("revive");
    const std::string r = kRevive;

    EXPECT_LT(Dimming(image, 8, Height() / 2), 0.6f) << "the scrim dims the game";
    ASSERT_EQ(MenuManagerBase::Instance().GetMenuScreen<Screen_LevelFailedwithRevive>()->m_ReviveTime->text(), "7");
    const glm::vec4 ring = PixelRect(r + "Countdown");
    EXPECT_TRUE(Near(Sample(image, ring, 0.96f, 0.5f), UIKit::Palette::Accent)) << "the ring at three o'clock";
    EXPECT_FALSE(Near(Sample(image, ring, 0.5f - 0.33f, 0.5f + 0.33f), UIKit::Palette::Accent)) << "empty at half past ten";
    EXPECT_TRUE(Near(Sample(image, ring, 0.5f, 0.22f), UIKit::Palette::Header)) << "the disc";
    const glm::vec4 seconds = PixelRect(r + "Countdown/Revive Time");
    EXPECT_GT(CountNear(image, seconds, UIKit::Palette::Paper, 30), Area(seconds) * 0.05f) << "the seconds";
    for (const char* text : {"LevelBadge/Level ID", "Heading", "No Thanks Button/Label"}) {
        const glm::vec4 rect = PixelRect(r + text);
        EXPECT_GT(CountNear(image, rect, UIKit::Palette::Paper, 40), Area(rect) * 0.03f) << text;
    }
    const glm::vec4 revive = PixelRect(r + "Revive Button");
    const glm::vec3 body = Sample(image, revive, 0.06f, 0.6f);
    EXPECT_TRUE(Near(body, UIKit::Palette::Go)) << "REVIVE body";
    const glm::vec4 label = PixelRect(r + "Revive Button/Label");
    EXPECT_GT(CountNear(image, label, UIKit::Palette::Paper, 30), Area(label) * 0.04f) << "REVIVE";

    Video::TestHook::SetLoaded(false);
    Frames(2);
    const Image disabled = Picture("revive_no_video");
    EXPECT_FALSE(Near(Sample(disabled, revive, 0.06f, 0.6f), UIKit::Palette::Go, 25)) << "no video: not the live green";
}

// The fail screen: the dimmed game, the card with the red badge, the level and "FAILED", and
// the restart cue near the bottom, above the banner strip.
TEST_P(FailScreensRenderTest, TheFailScreenShowsTheLevelTheHeadingAndTheRestartCue) {
    if (!renderer) return;
    GameManager::Instance().GameOver(true);
    Frames(20);
    const Image image = Picture("failed");
    const std::string f = kFailed;

    EXPECT_LT(Dimming(image, 8, Height() - 8), 0.6f) << "the scrim dims the game";
    const glm::vec4 panel = PixelRect(f + "Panel");
    EXPECT_TRUE(Near(Sample(image, panel, 0.5f, 0.06f), UIKit::Palette::Panel)) << "panel body";
    EXPECT_TRUE(Near(Sample(image, PixelRect(f + "Panel/Badge"), 0.5f, 0.85f), UIKit::Palette::Danger)) << "badge";
    const glm::vec4 heading = PixelRect(f + "Panel/Heading");
    EXPECT_GT(CountNear(image, heading, UIKit::Palette::Danger, 40), Area(heading) * 0.05f) << "FAILED";
    const glm::vec4 level = PixelRect(f + "Panel/Level ID");
    EXPECT_GT(CountNear(image, level, UIKit::Palette::InkSoft, 40), Area(level) * 0.03f) << "LEVEL 12";
    const glm::vec4 cue = PixelRect(f + "Tap To Restart/TapCue/Label");
    EXPECT_GT(CountNear(image, cue, UIKit::Palette::Paper, 30), Area(cue) * 0.04f) << "TAP TO RESTART";
    EXPECT_GT(cue.y, Height() * (170.0f / 1920.0f)) << "above the banner strip";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, FailScreensRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
