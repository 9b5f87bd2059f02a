// The level flow before the screens: a tap starts a waiting level, and a level's end shows
// its result and resets into the next level after a short pause.

#include <gtest/gtest.h>

#include "app/level_flow.h"
#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "game/round_game_fixture.h"

namespace hexdrop::testing {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::eGameState;

class LevelFlowTest : public RoundGameTest {
protected:
    static hex::GameObject& Find(const char* name) {
        hex::GameObject* go = hex::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    static std::string TextOf(const char* name) { return Find(name).GetComponent<hex::Text>()->text(); }
    static bool Shown(const char* name) {
        hex::GameObject* go = hex::GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }
    void Tap(glm::vec2 at) {
        hex::Input::InjectPointerDown(at);
        Frames(1);
        hex::Input::InjectPointerUp(at);
        Frames(2);
    }
};

TEST_F(LevelFlowTest, ATapStartsTheLevelAndItsEndLeadsToTheNext) {
    Load();
    ASSERT_TRUE(Shown("TapToPlay"));
    EXPECT_EQ(TextOf("TapToPlay"), "Level 1\nTap to play");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    hex::Input::InjectPointerDown({270, 480});
    Frames(2);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle) << "a press alone starts nothing";
    hex::Input::InjectPointerUp({270, 480});
    Frames(2);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing);
    EXPECT_FALSE(Shown("TapToPlay"));

    Tap({100, 100});
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing) << "taps while playing start nothing";

    GameManager::Instance().LevelCompleted();
    Frames(1);
    EXPECT_TRUE(Shown("LevelResult"));
    EXPECT_EQ(TextOf("LevelResult"), "Level 1 complete!");
    Seconds(TapToPlayFlow::k_PauseAfterLevel + 0.1);
    EXPECT_FALSE(Shown("LevelResult"));
    EXPECT_TRUE(Shown("TapToPlay"));
    EXPECT_EQ(TextOf("TapToPlay"), "Level 2\nTap to play");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    Tap({270, 480});
    GameManager::Instance().GameOver(true);
    Frames(1);
    EXPECT_EQ(TextOf("LevelResult"), "Level 2 failed");
    Seconds(TapToPlayFlow::k_PauseAfterLevel + 0.1);
    EXPECT_EQ(TextOf("TapToPlay"), "Level 2\nTap to play") << "a lost level is played again";
}

}  // namespace
}  // namespace hexdrop::testing
