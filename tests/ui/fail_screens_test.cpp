// The fail and revive screens as the player meets them, over the real level loop and screen
// manager: the countdown and its end, a video that pauses it (closed early, or watched), No
// thanks, what the loop does with a final failure while the revive screen is open, the
// restart tap, the level title; the layouts' size rules and what a bot sees of their buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ads/reward_video_facade.h"
#include "app/ui_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"
#include "support/game_fixture.h"
#include "support/tap.h"
#include "ui/extended_button.h"
#include "ui/fail_screen_layouts.h"
#include "ui/fail_screens.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::eGameState;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

constexpr const char* kRevive = "Screen_LevelFailedwithRevive";
constexpr const char* kFailed = "Screen_LevelFailed";
const std::string kReviveButton = "Screens/Screen_LevelFailedwithRevive/Revive Button";
const std::string kNoThanks = "Screens/Screen_LevelFailedwithRevive/No Thanks Button";
const std::string kRestart = "Screens/Screen_LevelFailed/Tap To Restart";

// The screens over the managers they talk to: the registry, storage, the level loop and the
// screen manager, with every menu screen built as the game builds them.
class FailScreensTest : public hex::testing::GameTest {
protected:
    void Load(bool openFailScreenAfterRevive = false) {
        hex::SceneManager::RegisterScene("FailScreens", [openFailScreenAfterRevive](hex::Scene&) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ExtendedButtonCanDoScaleAnim = false;
            menus.ExtendedButtonCanDoHaptics = false;
            menus.TimeToAllowRevive = 10;
            menus.TimeToShowNoThanks = 2;
            menus.ShowNoThanksDuration = 1;
            menus.RV_ButtonBlockDuration = 3;
            menus.OpenLevelFailedScreenAfterReviveScreen = openFailScreenAfterRevive;

            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            BuildMenuScreens();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("FailScreens"));
        Seconds(0.5);
        continues = resets = 0;
        m_continues = GameManagerBase::OnLevelContinue.AddScoped([this] { ++continues; });
        m_resets = GameManagerBase::OnGameReset.AddScoped([this] { ++resets; });
    }

    // A level under way fails with a revive left: the loop opens the revive screen.
    void FailWithRevive() {
        Game().StartGame();
        Game().GameOver(false);
        ASSERT_EQ(Game().GameState(), eGameState::GamePreOver);
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    ::testing::AssertionResult Tap(const std::string& path) {
        return hex::testing::Tap(path, [this] { Frames(1); });
    }

    static GameManager& Game() { return GameManager::Instance(); }
    static MenuManagerBase& Menus() { return MenuManagerBase::Instance(); }
    static bool Open(const char* screen) { return Menus().IsScreenOpened(screen); }
    static bool Shown(const char* screen) {
        auto* s = Menus().GetMenuScreen(screen);
        return s && s->gameObject().activeSelf();
    }
    static Screen_LevelFailedwithRevive& Revive() { return *Menus().GetMenuScreen<Screen_LevelFailedwithRevive>(); }
    static std::string SecondsShown() { return Revive().m_ReviveTime->text(); }
    static bool Interactable(const std::string& path) {
        auto* button = hex::testing::FindUiElement(path)->GetComponent<hex::Selectable>();
        return button->IsInteractable();
    }

    int continues = 0;
    int resets = 0;

private:
    hex::ScopedSubscription m_continues;
    hex::ScopedSubscription m_resets;
};

// With 10 s the label starts at "10", counts down one whole second at a time (rounded up, so
// "1" is the last second), pops at each change while the circle empties, and the end of the
// countdown is the final failure: with the setting on, the fail screen follows.
TEST_F(FailScreensTest, TheCountdownShowsTheSecondsLeftAndItsEndIsTheFinalFailure) {
    Load(/*openFailScreenAfterRevive=*/true);
    FailWithRevive();
    ASSERT_TRUE(Shown(kRevive));
    EXPECT_EQ(SecondsShown(), "10");
    EXPECT_FLOAT_EQ(Revive().m_RVCircle->fillAmount(), 1.0f);

    // Frame by frame (1/60 s each) up to the last frame before the end.
    std::vector<std::string> shown{"10"};
    std::vector<int> changedAtFrame;
    int pops = 0;
    bool popping = false;
    for (int frame = 1; frame < 600; ++frame) {
        Frames(1);
        ASSERT_EQ(Game().GameState(), eGameState::GamePreOver) << "still offering at frame " << frame;
        if (SecondsShown() != shown.back()) {
            shown.push_back(SecondsShown());
            changedAtFrame.push_back(frame);
        }
        const bool nowPopping = Revive().m_ReviveTimeScaler->Tween.IsPlaying();
        pops += nowPopping && !popping ? 1 : 0;
        popping = nowPopping;
        if (frame == 150) {
            EXPECT_NEAR(Revive().m_RVCircle->fillAmount(), 0.75f, 0.01f);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_NEAR(changedAtFrame.front(), 60, 1) << "10 shows for the whole first second";
    EXPECT_NEAR(changedAtFrame.back(), 540, 1) << "1 shows for the whole last second";
    EXPECT_EQ(pops, 9) << "one pop per change";
    EXPECT_TRUE(Open(kRevive));

    Frames(2);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
    Seconds(0.5);
    EXPECT_FALSE(Shown(kRevive));
    EXPECT_TRUE(Open(kFailed));
}

// A video that starts pauses the countdown and blocks the buttons; closed early, the countdown
// goes on from where it stopped, the buttons work again, and the offer still ends by itself.
TEST_F(FailScreensTest, AVideoClosedEarlyResumesTheCountdownFromWhereItPaused) {
    Load(true);
    Video::TestHook::SetLoaded(true);
    FailWithRevive();
    Seconds(3);
    ASSERT_TRUE(Interactable(kNoThanks));
    ASSERT_TRUE(Tap(kReviveButton));
    EXPECT_EQ(Video::TestHook::PendingPlacement(), "LevelFailedRevive_ReviveRV");
    EXPECT_FALSE(Revive().IsCountdownRunning());
    EXPECT_FALSE(Interactable(kNoThanks));
    EXPECT_FALSE(Interactable(kReviveButton));
    const float left = Revive().m_CurrReviveDuration();
    EXPECT_NEAR(left, 7.0f, 0.05f);

    Seconds(20);  // a long video: the offer waits
    EXPECT_FLOAT_EQ(Revive().m_CurrReviveDuration(), left);
    EXPECT_EQ(Game().GameState(), eGameState::GamePreOver);

    Video::TestHook::Finish(/*watched=*/false);
    EXPECT_TRUE(Revive().IsCountdownRunning());
    EXPECT_TRUE(Interactable(kNoThanks));
    EXPECT_TRUE(Interactable(kReviveButton)) << "a video is still loaded";
    EXPECT_EQ(continues, 0);
    Seconds(left - 0.1);
    EXPECT_EQ(Game().GameState(), eGameState::GamePreOver);
    Seconds(0.2);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
}

// A watched video continues the level once and closes the screen; the countdown is gone, so
// nothing fails the level later.
TEST_F(FailScreensTest, AWatchedVideoContinuesTheLevelAndClosesTheScreen) {
    Load();
    Video::TestHook::SetLoaded(true);
    FailWithRevive();
    Seconds(1);
    ASSERT_TRUE(Tap(kReviveButton));
    Video::TestHook::Finish(/*watched=*/true);
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    EXPECT_EQ(Game().CurrContinueAmount, 1);
    EXPECT_EQ(continues, 1);
    Seconds(0.5);
    EXPECT_FALSE(Shown(kRevive));
    Seconds(15);
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    EXPECT_EQ(resets, 0);
}

// No thanks appears after 2 s and ends the offer at once. The loop sees the revive screen open
// when the final failure comes: with the setting off it restarts at once (no fail screen),
// with it on the fail screen opens.
TEST_F(FailScreensTest, NoThanksEndsTheOfferAtOnceWhileTheLoopStillSeesTheScreenOpen) {
    for (const bool openFailScreen : {false, true}) {
        SCOPED_TRACE(openFailScreen ? "fail screen after revive" : "restart after revive");
        Load(openFailScreen);
        FailWithRevive();
        Seconds(1);
        EXPECT_FALSE(Tap(kNoThanks)) << "not yet shown";
        Seconds(1.5);
        ASSERT_TRUE(Tap(kNoThanks));
        Seconds(0.5);
        EXPECT_FALSE(Shown(kRevive));
        if (openFailScreen) {
            EXPECT_EQ(Game().GameState(), eGameState::GameOver);
            EXPECT_TRUE(Open(kFailed));
            EXPECT_EQ(resets, 0);
        } else {
            EXPECT_EQ(Game().GameState(), eGameState::Idle);
            EXPECT_FALSE(Shown(kFailed));
            EXPECT_EQ(resets, 1);
            EXPECT_TRUE(Shown("Screen_Welcome")) << "the reset brings the welcome screen back";
        }
        Seconds(10);
        EXPECT_EQ(resets, openFailScreen ? 0 : 1) << "the countdown ended with the offer";
        Restart();
    }
}

// A video still showing when the offer has ended (the buttons come back after
// RV_ButtonBlockDuration, and No thanks was taken) must not revive the failed level.
TEST_F(FailScreensTest, AVideoWatchedAfterTheOfferEndedChangesNothing) {
    Load(true);
    Video::TestHook::SetLoaded(true);
    FailWithRevive();
    Seconds(2.5);
    ASSERT_TRUE(Tap(kReviveButton));
    Seconds(3.1);
    ASSERT_TRUE(Tap(kNoThanks)) << "the buttons are unblocked after 3 s";
    ASSERT_EQ(Game().GameState(), eGameState::GameOver);
    Video::TestHook::Finish(/*watched=*/true);
    Seconds(0.5);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(Open(kFailed));
}

// A revive screen closed from outside (the screen manager's CloseAll) takes its countdown
// with it: the level is not failed 10 s later by a screen nobody sees. Opened again, the offer
// starts afresh from the full time.
TEST_F(FailScreensTest, AReviveScreenClosedFromOutsideLeavesTheLevelAlone) {
    Load(true);
    FailWithRevive();
    Seconds(4);
    Menus().CloseAll();
    Seconds(12);
    EXPECT_EQ(Game().GameState(), eGameState::GamePreOver);
    EXPECT_FALSE(Shown(kFailed));

    Menus().OpenMenuScreen(kRevive);
    EXPECT_EQ(SecondsShown(), "10");
    EXPECT_FLOAT_EQ(Revive().m_CurrReviveDuration(), 10.0f);
    Seconds(10.1);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
}

// Both screens show the stored level; the fail screen's tap resets the game (the welcome
// screen comes back, the level is the same) and it closes.
TEST_F(FailScreensTest, TheFailScreenShowsTheLevelAndItsTapRestarts) {
    Load(true);
    StorageManager::Instance().SetCurrentLevel(7);
    FailWithRevive();
    EXPECT_EQ(Revive().m_LevelNumber->text(), "LEVEL 7");
    Seconds(2.5);
    ASSERT_TRUE(Tap(kNoThanks));
    Seconds(0.5);
    ASSERT_TRUE(Open(kFailed));
    auto* failed = Menus().GetMenuScreen<Screen_LevelFailed>();
    EXPECT_EQ(failed->m_LevelNumber->text(), "LEVEL 7");

    ASSERT_TRUE(Tap(kRestart));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Game().GameState(), eGameState::Idle);
    Seconds(0.5);
    EXPECT_FALSE(Shown(kFailed));
    EXPECT_FALSE(Open(kFailed));
    EXPECT_TRUE(Shown("Screen_Welcome"));
    EXPECT_EQ(StorageManager::Instance().CurrentLevel(), 7);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Both screens keep the size rules on the reference canvas (texts at least a caption, buttons
// at least a fingertip, all inside the screen, no button over the banner strip), and a bot
// finds their buttons by the words it looks for.
TEST_F(FailScreensTest, TheLayoutsKeepTheSizeRulesAndShowTheWordsTheBotsLookFor) {
    Load();
    Video::TestHook::SetLoaded(true);
    for (const char* name : {kRevive, kFailed}) {
        SCOPED_TRACE(name);
        Menus().CloseAll();
        Seconds(0.5);
        Menus().OpenMenuScreen(name);
        Seconds(3.5);  // No thanks has faded in
        hex::GameObject& screen = Menus().GetMenuScreen(name)->gameObject();
        const float scale = hex::GameObject::Find("Screens")->GetComponent<hex::Canvas>()->scaleFactor();
        for (hex::Text* text : screen.GetComponentsInChildren<hex::Text>()) {
            EXPECT_GE(text->fontSize(), UIKit::Type::Caption) << text->gameObject().name();
            if (text->resizeTextForBestFit()) {
                EXPECT_GE(text->resizeTextMinSize(), UIKit::Type::Caption);
            }
        }
        for (hex::Graphic* graphic : screen.GetComponentsInChildren<hex::Graphic>()) {
            if (graphic->gameObject().name() == "Shadow") continue;  // a soft edge may bleed
            const auto c = graphic->rectTransform()->GetWorldCorners();
            const char* what = graphic->gameObject().name().c_str();
            EXPECT_GE(c[0].x, -0.5f) << what;
            EXPECT_GE(c[0].y, -0.5f) << what;
            EXPECT_LE(c[2].x / scale, 1080.5f) << what;
            EXPECT_LE(c[2].y / scale, 1920.5f) << what;
        }
        for (auto* button : screen.GetComponentsInChildren<QuorvGamesSDKSlim::UI::ExtendedButton>()) {
            const auto c = static_cast<hex::RectTransform&>(button->transform()).GetWorldCorners();
            const glm::vec2 size = (glm::vec2(c[2]) - glm::vec2(c[0])) / scale;
            EXPECT_GE(std::min(size.x, size.y), UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
            EXPECT_GE(c[0].y / scale, FailScreenLayout::k_BannerClearance - 0.5f) << button->gameObject().name();
        }

        std::vector<std::string> labels;
        for (const hexdrop::SeenButton& seen : hexdrop::SeenButtons()) labels.push_back(Upper(seen.label));
        auto has = [&](auto&& match) { return std::ranges::any_of(labels, match); };
        if (name == kRevive) {
            EXPECT_TRUE(has([](const std::string& l) { return l.find("REVIVE") != std::string::npos; }));
            EXPECT_TRUE(has([](const std::string& l) { return l == "NO THANKS"; }));
        } else {
            EXPECT_TRUE(has([](const std::string& l) { return l.find("RESTART") != std::string::npos; }));
        }
    }
}

}  // namespace
