// The level loop: start-up order, the first frame, the transition table and what each
// transition tells storage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/tween/tweens.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "framework/tween_ids.h"
#include "support/game_fixture.h"

namespace {

using ::testing::ElementsAre;
using QuorvGamesSDKSlim::GameManagerV1::eGameState;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

// A default-priority component that listens to every level event while enabled.
class Listener : public hex::Behaviour {
public:
    // Event names in the order they were raised. Tests clear it after start-up when they want to
    // see only the events they cause.
    std::vector<std::string> heard;
    // True if no event had arrived by the time this component was enabled, meaning that it missed
    // none.
    bool enabledBeforeLoaded = false;
    // Optional hook run inside the LevelCompleted handler, so a test can look at storage while the
    // event is still being raised.
    std::function<void()> onCompleted;

protected:
    void OnEnable() override {
        enabledBeforeLoaded = heard.empty();
        Listen(GameManagerBase::OnGameReset, "GameReset");
        Listen(GameManagerBase::OnGamePause, "GamePause");
        Listen(GameManagerBase::OnGameUnPause, "GameUnPause");
        Listen(GameManagerBase::OnLevelReset, "LevelReset");
        Listen(GameManagerBase::OnLevelContinue, "LevelContinue");
        Listen(GameManagerBase::OnLevelStarted, "LevelStarted");
        Listen(GameManagerBase::OnLevelLoaded, "LevelLoaded");
        Listen(GameManagerBase::OnLevelFailed, "LevelFailed");
        Listen(GameManagerBase::OnLevelFailedNoContinue, "LevelFailedNoContinue");
        // Subscribed without Listen because it has to run the hook as well as record the name. The
        // hook is empty in most tests and is checked before the call.
        m_subs.push_back(GameManagerBase::OnLevelCompleted.AddScoped([this] {
            heard.push_back("LevelCompleted");
            if (onCompleted) onCompleted();
        }));
    }
    // Dropping the scoped subscriptions unsubscribes the handlers, which capture this and must not
    // outlive the component.
    void OnDisable() override { m_subs.clear(); }

private:
    // The handler keeps the name as a bare pointer, so callers have to pass string literals or
    // other text that outlives the subscription.
    void Listen(hex::Event<>& e, const char* name) {
        m_subs.push_back(e.AddScoped([this, name] { heard.push_back(name); }));
    }
    std::vector<hex::ScopedSubscription> m_subs;
};

// Runs the real game scene with one Listener added, so that a transition can be checked from three
// sides: the game state, the events heard and the values in storage. Tests call Load first, since
// it fills the listener pointer, and then step a frame to get past start-up.
class GameLoopTest : public hex::testing::GameTest {
protected:
    // The listener is created after the game's own objects. Loading enables the components but
    // runs no frame, which is why callers step the first frame themselves.
    void Load() {
        hex::SceneManager::RegisterScene("T", [this](hex::Scene& scene) {
            hexdrop::BuildGameScene(scene);
            listener = &hex::GameObject::Create("listener").AddComponent<Listener>();
        });
        hex::SceneManager::LoadScene("T");
    }
    GameManager& Game() { return GameManager::Instance(); }
    StorageManager& Storage() { return StorageManager::Instance(); }
    Listener* listener = nullptr;
};

TEST_F(GameLoopTest, FirstFrameRaisesLevelLoadedOnceAfterEverySubscriberIsEnabled) {
    Load();
    EXPECT_TRUE(listener->isActiveAndEnabled());
    // LevelLoaded is held back until the first frame; raised during loading, it could miss
    // components that are enabled later.
    EXPECT_TRUE(listener->heard.empty());
    Frames(1);
    EXPECT_TRUE(listener->enabledBeforeLoaded);
    EXPECT_THAT(listener->heard, ElementsAre("LevelLoaded"));
    // Half a second of further frames would reveal a second raise.
    Frames(30);
    EXPECT_THAT(listener->heard, ElementsAre("LevelLoaded"));
    EXPECT_EQ(Game().GameState(), eGameState::Idle);
    EXPECT_EQ(Storage().CurrentLevel(), 1);
    EXPECT_EQ(hex::Application::targetFrameRate(), 60);
}

TEST_F(GameLoopTest, ReviveThenFinalFailureThenReset) {
    Load();
    Frames(1);
    // Drops the LevelLoaded of the first frame, so the list at the end starts with LevelStarted.
    listener->heard.clear();
    Game().StartGame();
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    Game().GameOver(false);  // a revive is left: offered
    EXPECT_EQ(Game().GameState(), eGameState::GamePreOver);
    // A failure that can still be continued is not counted as an attempt; only the final one below
    // raises the counters to 1.
    EXPECT_EQ(Storage().TotalAttempts(), 0);
    Game().LevelContinue();
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    // The single continue is now used up, so the same GameOver(false) call that offered a revive
    // before ends the level next time.
    EXPECT_EQ(Game().CurrContinueAmount, 1);
    Game().GameOver(false);  // none left: final
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
    EXPECT_EQ(Storage().TotalAttempts(), 1);
    EXPECT_EQ(Storage().CurrentLevelAttempts(), 1);
    EXPECT_FALSE(Storage().IsFirstAttempt());
    Game().ResetGame();
    EXPECT_EQ(Game().GameState(), eGameState::Idle);
    // A reset gives the revive back for the next run. It also raises GameReset and then
    // LevelLoaded, without loading the scene again.
    EXPECT_EQ(Game().CurrContinueAmount, 0);
    EXPECT_THAT(listener->heard, ElementsAre("LevelStarted", "LevelFailed", "LevelContinue",
                                             "LevelFailedNoContinue", "GameReset", "LevelLoaded"));
}

TEST_F(GameLoopTest, NoReviveAllowedMakesEveryFailureFinal) {
    Load();
    Frames(1);
    // With no continues allowed, the first failure skips GamePreOver and goes straight to
    // GameOver.
    Game().SetMaxContinueAmount(0);
    Game().StartGame();
    Game().GameOver(false);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
    // Forced failures ignore revives left.
    Game().SetMaxContinueAmount(3);
    Game().ResetGame();
    Game().StartGame();
    // Three continues are allowed and none is used, yet passing true ends the level at once.
    Game().GameOver(true);
    EXPECT_EQ(Game().GameState(), eGameState::GameOver);
}

TEST_F(GameLoopTest, CompletionAdvancesTheLevelOnlyAfterItsHandlersRan) {
    Load();
    Frames(1);
    // Starts at 0, which is no level number, so a handler that never ran would be noticed.
    int levelSeenByHandler = 0;
    listener->onCompleted = [&] { levelSeenByHandler = Storage().CurrentLevel(); };
    Game().StartGame();
    Game().LevelCompleted();
    // The handler still sees level 1, while storage holds 2 once LevelCompleted returns. Handlers
    // that ask for the current level thus get the one just finished.
    EXPECT_EQ(levelSeenByHandler, 1);
    EXPECT_EQ(Storage().CurrentLevel(), 2);
    EXPECT_EQ(Storage().HighScoreLevel(), 2);
    EXPECT_EQ(Storage().TotalGameWins(), 1);
    EXPECT_EQ(Game().GameState(), eGameState::Finished);
}

TEST_F(GameLoopTest, PauseOnlyChangesStateWhilePlayingButAlwaysRaises) {
    Load();
    Frames(1);
    listener->heard.clear();
    Game().PauseGame();
    // The level has not started, so the state stays Idle, though the first GamePause in the list
    // below comes from this call.
    EXPECT_EQ(Game().GameState(), eGameState::Idle);
    Game().StartGame();
    Game().PauseGame();
    EXPECT_EQ(Game().GameState(), eGameState::Paused);
    Game().UnPauseGame();
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    // Already playing: the state does not change, but the event goes out a second time.
    Game().UnPauseGame();
    EXPECT_EQ(Game().GameState(), eGameState::Playing);
    EXPECT_THAT(listener->heard, ElementsAre("GamePause", "LevelStarted", "GamePause", "GameUnPause", "GameUnPause"));
}

TEST_F(GameLoopTest, ResetKillsTweensButTheReservedOnesAndRestoresTimeScale) {
    Load();
    Frames(1);
    float values[4] = {};
    const int ids[] = {TweenIDs::RateUsRays, TweenIDs::NoKillOnReset, TweenIDs::Default, TweenIDs::Example};
    std::vector<hex::Tween> tweens;
    for (int i = 0; i < 4; ++i) {
        // Five seconds is long enough that no tween ends by itself; one found inactive later was
        // killed by the reset.
        tweens.push_back(hex::Tweens::To(nullptr, [&, i] { return values[i]; }, [&, i](float v) { values[i] = v; }, 1.0f, 5.0f)
                             .SetId(ids[i]));
    }
    // A tween without an id is not protected and is killed like the one with the Default id.
    hex::Tween anonymous = hex::Tweens::To(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f);
    // Slow motion left on when the level ends must not carry over into the next run.
    hex::Time::SetTimeScale(0.25f);
    Game().ResetGame();
    EXPECT_EQ(hex::Time::timeScale(), 1.0f);
    EXPECT_TRUE(tweens[0].IsActive());
    EXPECT_TRUE(tweens[1].IsActive());
    EXPECT_FALSE(tweens[2].IsActive());
    EXPECT_TRUE(tweens[3].IsActive());
    EXPECT_FALSE(anonymous.IsActive());
    const auto excluded = TweenIDs::IdsToExcludeFromGameReset();
    // Three ids are kept, matching the three tagged tweens that survived above. Adding an id to
    // the list changes what lives on after a reset.
    EXPECT_THAT(std::vector<int>(excluded.begin(), excluded.end()), ElementsAre(-100, -90, 1));
}

TEST_F(GameLoopTest, SimulateEntriesStartTheLevelWhenNeeded) {
    Load();
    Frames(1);
    listener->heard.clear();
    // With 0 continues the failure would be final, so the simulated revive has to raise the limit
    // itself; the next check finds it at 1.
    Game().SetMaxContinueAmount(0);
    Game().SimulateLevelFailedWithRevive();
    EXPECT_EQ(Game().MaxContinueAmount(), 1);
    EXPECT_EQ(Game().GameState(), eGameState::GamePreOver);
    // The level was idle, so the call resets and starts it before failing it.
    EXPECT_THAT(listener->heard, ElementsAre("GameReset", "LevelLoaded", "LevelStarted", "LevelFailed"));
    Game().SimulateNextLevel();
    EXPECT_EQ(Storage().CurrentLevel(), 2);
    Game().SimulatePrevLevel();
    // The first call goes from level 2 to 1 and this one stays at 1.
    Game().SimulatePrevLevel();
    EXPECT_EQ(Storage().CurrentLevel(), 1);  // never below the first level
}

}  // namespace
