// The level loop through the screens: a loaded level waits behind the welcome screen, a tap on
// its start button starts it, settings open and close over it, a won level pays its coins on
// the level-complete screen, whose close resets into the next level behind the welcome screen
// again, and a lost one waits on its fail screen until a tap restarts it.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "game/round_game_fixture.h"
#include "support/tap.h"
#include "ui/hud_manager.h"
#include "ui/menu_manager.h"

namespace hexdrop::testing {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::eGameState;
using hex::testing::Tap;

// Plays through the menu screens with injected pointer input and stepped time, then reads the
// outcome from label texts, the menu manager, the game state and the stored coins. Each test loads
// the level first and lets half a second pass before it looks at anything, because a screen that
// is still fading counts as active. Wins and losses are triggered by direct calls on the game
// manager, while buttons are pressed through the scene, so a tap can also be refused.
class LevelFlowTest : public RoundGameTest {
protected:
    // A name that is not found fails the test but returns an empty string instead of crashing. The
    // object found must carry the Text component itself.
    static std::string TextOf(const char* name) {
        hex::GameObject* go = hex::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<hex::Text>()->text() : std::string();
    }
    // A missing object counts as not shown, the same as an inactive one.
    static bool Shown(const char* name) {
        hex::GameObject* go = hex::GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }
    // Asks the menu manager rather than the scene, so it can differ from ActiveScreens while a
    // screen fades.
    static bool Open(const char* screen) { return MenuManager::Instance().IsScreenOpened(screen); }
    // The screens that are active (shown or fading), by name.
    static std::vector<std::string> ActiveScreens() {
        std::vector<std::string> active;
        for (const auto& [name, screen] : MenuManager::Instance().m_MenuScreensRefs->MenuScreenList) {
            if (screen && screen->gameObject().activeInHierarchy()) active.push_back(name);
        }
        return active;
    }
    ::testing::AssertionResult TapOn(const char* path) {
        // Tap gets a way to advance the game by a frame, so the game can take in the injected
        // input.
        return Tap(path, [this] { Frames(1); });
    }
    static float HudAlpha() { return HUDManager::Instance().m_CanvasGroup->alpha(); }
};

TEST_F(LevelFlowTest, TheStartButtonStartsTheLevelAndItsEndLeadsBackToTheWelcomeScreen) {
    Load();
    Seconds(0.5);
    EXPECT_TRUE(Open("Screen_Welcome"));
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Screen_Welcome"});
    EXPECT_EQ(TextOf("Level ID"), "LEVEL 1");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    // Press and release are sent by hand instead of through TapOn, so that the state between them
    // can be checked. The point has to lie on the start button.
    hex::Input::InjectPointerDown({270, 480});
    Frames(2);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle) << "a press alone starts nothing";
    hex::Input::InjectPointerUp({270, 480});
    Frames(2);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing) << "the tap's release starts the level";
    EXPECT_FALSE(Open("Screen_Welcome"));
    EXPECT_TRUE(ActiveScreens().empty());

    EXPECT_FALSE(TapOn("Screens/Tap To Start Button")) << "a closed screen's button cannot be tapped";

    // The balance is noted before the win, because the reward of 90 is checked as a difference.
    const int coins = StorageManager::Instance().CoinsAmount();
    GameManager::Instance().LevelCompleted();
    Frames(1);
    EXPECT_FALSE(Shown("Level ID")) << "the level label hides when the level ends";
    Seconds(0.5);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Screen_LevelCompleted"});
    EXPECT_EQ(TextOf("Title Level"), "LEVEL 1");
    EXPECT_FALSE(TapOn("Screens/Screen_LevelCompleted/No Thanks Button")) << "No thanks fades in after a while";
    Seconds(3.0);
    ASSERT_TRUE(TapOn("Screens/Screen_LevelCompleted/No Thanks Button"));
    // Two checks in time: shortly after the tap the sum must still be incomplete, and four seconds
    // later it must be exact with nothing left owing.
    Seconds(0.2);
    EXPECT_LT(StorageManager::Instance().CoinsAmount(), coins + 90) << "the coins land one by one";
    Seconds(4.0);
    EXPECT_EQ(StorageManager::Instance().CoinsAmount(), coins + 90);
    EXPECT_EQ(StorageManager::Instance().OwedCoins(), 0);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Screen_Welcome"}) << "the close resets into the next level";
    EXPECT_EQ(TextOf("Level ID"), "LEVEL 2");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    ASSERT_TRUE(TapOn("Screens/Tap To Start Button"));
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing);
    GameManager::Instance().GameOver(true);
    Seconds(2.0);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Screen_LevelFailed"}) << "a lost level waits on its fail screen";
    ASSERT_TRUE(TapOn("Screens/Screen_LevelFailed/Tap To Restart"));
    Seconds(0.5);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Screen_Welcome"});
    EXPECT_EQ(TextOf("Level ID"), "LEVEL 2") << "a lost level is played again";
    EXPECT_TRUE(TapOn("Screens/Tap To Start Button"));
}

TEST_F(LevelFlowTest, SettingsHideTheWelcomeScreenAndTheHudAndCloseBackToBoth) {
    Load();
    Seconds(0.5);
    ASSERT_TRUE(TapOn("Screens/SettingsButton"));
    Seconds(0.5);
    EXPECT_FALSE(Open("Screen_Welcome"));
    EXPECT_TRUE(Open("Screen_Settings"));
    // An exact 0 after half a second means the fade has finished, not merely begun.
    EXPECT_EQ(HudAlpha(), 0.0f);
    EXPECT_FALSE(TapOn("Screens/Tap To Start Button")) << "the closed welcome screen takes no tap";

    ASSERT_TRUE(TapOn("Screens/Screen_Settings/CloseButton"));
    Seconds(0.5);
    EXPECT_TRUE(Open("Screen_Welcome"));
    EXPECT_FALSE(Open("Screen_Settings"));
    EXPECT_EQ(HudAlpha(), 1.0f);
    // The tap on the close button must not reach the start button of the welcome screen that comes
    // back.
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle) << "nothing started the level";
    ASSERT_TRUE(TapOn("Screens/Tap To Start Button"));
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing);
}

TEST_F(LevelFlowTest, ATapThatCannotLandSaysWhy) {
    Load();
    Seconds(0.5);
    // message() returns a C string, and EXPECT_EQ would compare such pointers by address, so it is
    // turned into a std::string first.
    const auto message = [](const ::testing::AssertionResult& r) { return std::string(r.message()); };
    EXPECT_EQ(message(TapOn("Screens/No Such Button")), "Tap(\"Screens/No Such Button\"): no such element");
    EXPECT_EQ(message(TapOn("Screens/Screen_Settings/CloseButton")),
              "Tap(\"Screens/Screen_Settings/CloseButton\"): hidden (inactive)");
    // Opened through the manager on top of the welcome screen, so the settings button stays active
    // but lies under the scrim.
    MenuManager::Instance().OpenMenuScreen("Screen_GDPR");
    Seconds(0.5);
    EXPECT_EQ(message(TapOn("Screens/SettingsButton")), "Tap(\"Screens/SettingsButton\"): covered by \"Scrim\"");
    auto* consent = MenuManager::Instance().GetMenuScreen("Screen_GDPR");
    consent->SetButtonsInteractivityOff(false);
    EXPECT_EQ(message(TapOn("Screens/AcceptButton")), "Tap(\"Screens/AcceptButton\"): not interactable");
    consent->SetButtonsInteractivityOn();
    // The same button takes the tap once interactivity is back, which shows that nothing else had
    // held it off.
    EXPECT_TRUE(TapOn("Screens/AcceptButton"));
}

}  // namespace
}  // namespace hexdrop::testing
