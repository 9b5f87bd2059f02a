// Persisted player values: first launch, counters across a restart, collectable events, the
// interstitial cool-down, failed writes and the level end's sync point.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "engine/core/scene.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "support/game_fixture.h"
#include "support/store_support.h"

namespace {

using QuorvGamesSDKSlim::Collectable::eCollectableType;
using ::testing::ElementsAre;

// Loads the real game scene and checks what the StorageManager keeps, which events its setters
// raise and what reaches the file. Values are changed through its setters or through GameManager
// transitions, then read back, in one test after a restart. The failed-write tests build on the
// same fixture and hold the database locked while a setter runs. The last test follows a level's
// end from event to sync to the snapshot file.
class StorageTest : public hex::testing::GameTest {
protected:
    void Load() {
        hexdrop::RegisterScenes();
        hex::SceneManager::LoadScene("Game");
        // One frame completes start-up, so tests begin with the first level loaded and idle.
        Frames(1);
    }
    StorageManager& Storage() { return StorageManager::Instance(); }
};

TEST_F(StorageTest, FirstLaunchStartsFromTheDefaults) {
    Load();
    EXPECT_EQ(Storage().GameLaunchCount(), 1);
    EXPECT_EQ(Storage().CurrentLevel(), 1);
    EXPECT_EQ(Storage().HighScoreLevel(), 1);
    EXPECT_TRUE(Storage().IsVibrationOn());
    EXPECT_FALSE(Storage().IsMusicMuted());
    EXPECT_FALSE(Storage().IsSFXMuted());
    EXPECT_FALSE(Storage().IsGDPRConsentGiven());
    EXPECT_EQ(Storage().CoinsAmount(), 0);
    EXPECT_EQ(Storage().GetCollectable(eCollectableType::Coin), 0);
    EXPECT_TRUE(Storage().IsFirstAttempt());
}

TEST_F(StorageTest, AttemptsSurviveARestartButTheLevelsAttemptsStartOver) {
    Load();
    auto& game = GameManager::Instance();
    // Two full rounds: the forced failure counts an attempt, and the reset makes the level ready
    // to start again without clearing that count.
    for (int i = 0; i < 2; ++i) {
        game.StartGame();
        game.GameOver(true);
        game.ResetGame();
    }
    EXPECT_EQ(Storage().CurrentLevelAttempts(), 2);
    EXPECT_EQ(Storage().TotalAttempts(), 2);
    Storage().SetIsVibrationOn(false);

    // Ends the running game but keeps the saved data, so the next Load reads what the first one
    // wrote and counts a second launch.
    Restart();
    Load();
    EXPECT_EQ(Storage().GameLaunchCount(), 2);
    EXPECT_EQ(Storage().TotalAttempts(), 2);
    EXPECT_EQ(Storage().CurrentLevelAttempts(), 0);  // setting the resume level zeroes it
    EXPECT_FALSE(Storage().IsVibrationOn());
}

TEST_F(StorageTest, CompletingTheHighestLevelRaisesItAndZeroesAttempts) {
    Load();
    // Jumps straight to level 3, so completing it must give level 4 and a high score of 4.
    Storage().SetCurrentLevel(3);
    GameManager::Instance().StartGame();
    GameManager::Instance().GameOver(true);
    EXPECT_EQ(Storage().CurrentLevelAttempts(), 1);
    GameManager::Instance().LevelCompleted();
    EXPECT_EQ(Storage().CurrentLevel(), 4);
    EXPECT_EQ(Storage().HighScoreLevel(), 4);
    // Moving to the new level clears the attempt that the failure above had counted.
    EXPECT_EQ(Storage().CurrentLevelAttempts(), 0);
    // Lowering the level never lowers the high score.
    Storage().SetCurrentLevel(2);
    EXPECT_EQ(Storage().HighScoreLevel(), 4);
}

TEST_F(StorageTest, SettingCoinsRaisesTheCollectableEventThenTheCoinEvent) {
    Load();
    std::vector<std::string> events;
    auto a = StorageManager::OnCollectableAmountChanged.AddScoped([&](eCollectableType, int change, int amount) {
        events.push_back("collectable " + std::to_string(change) + " " + std::to_string(amount));
    });
    auto b = StorageManager::OnCoinsAmountChanged.AddScoped([&](int amount) { events.push_back("coins " + std::to_string(amount)); });
    // Gives a known amount of 100 first; its events are thrown away so that the change below can
    // be read as 150 - 100 = 50.
    Storage().SetCollectable(eCollectableType::Coin, 100);
    events.clear();
    Storage().SetCollectable(eCollectableType::Coin, 150);
    EXPECT_THAT(events, ElementsAre("collectable 50 150", "coins 150"));
    events.clear();
    // 150 - 200 leaves -50: a subtraction is not stopped at zero, so callers have to check the
    // balance first.
    Storage().SubtractCollectable(eCollectableType::Coin, 200);  // no bound
    EXPECT_EQ(Storage().GetCollectable(eCollectableType::Coin), -50);
    // The plain coin amount (collectables off) raises the coin event alone.
    GameConfig::Instance()->HUD.IsUseCollectables = false;
    events.clear();
    Storage().SetCoinsAmount(7);
    EXPECT_THAT(events, ElementsAre("coins 7"));
    EXPECT_EQ(Storage().CoinsAmount(), 7);
}

TEST_F(StorageTest, CoolDownDropsTheExcessOverEachSecond) {
    Load();
    Storage().InterstitialCoolDownCounter = 3;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the counter never reaches zero.
    while (Storage().InterstitialCoolDownCounter > 0 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // Each second ends on the first frame past 1.0 s: 61 frames at 60 per second.
    EXPECT_EQ(frames, 183);
    Frames(120);
    // Two more seconds of frames leave it at 0; it does not go negative.
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 0);
}

TEST_F(StorageTest, BooleansReadTrueOnlyForOne) {
    Load();
    // Written beneath the StorageManager, because its own setter takes a bool and could not store
    // a 2.
    hex::Prefs::SetInt("IsMusicMuted", 2);
    EXPECT_FALSE(Storage().IsMusicMuted());
    hex::Prefs::SetInt("IsMusicMuted", 1);
    EXPECT_TRUE(Storage().IsMusicMuted());
}

// One setter to try while the file is locked, with the key that the error message must name.
struct FailedWriteCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*write)(StorageManager&);
    const char* key;
};

// GoogleTest finds this by its name and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const FailedWriteCase& c, std::ostream* out) { *out << c.name; }

class StorageFailedWriteTest : public StorageTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(StorageFailedWriteTest, IsReportedOnStderrWithLoggingOffAndRaisesNoEvent) {
    Load();
    ASSERT_FALSE(hex::Log::IsEnabled()) << "the registry switches logging off when it wakes";
    GameConfig::Instance()->HUD.IsUseCollectables = false;  // CoinsAmount as its own entry
    // Both amounts start at 5 before the handlers are added, so this set-up is not counted and a
    // failed write of 9 can be told from a successful one.
    Storage().SetCollectable(eCollectableType::Coin, 5);
    Storage().SetCoinsAmount(5);
    int events = 0;
    auto a = StorageManager::OnCollectableAmountChanged.AddScoped([&](eCollectableType, int, int) { ++events; });
    auto b = StorageManager::OnCoinsAmountChanged.AddScoped([&](int) { ++events; });

    hex::testing::RawDb other(m_dataDir / "prefs.sqlite3");
    // In SQLite this takes the write lock at once, so the game's own connection can still read but
    // its write fails with "database is locked".
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // a second game holding the file
    ::testing::internal::CaptureStderr();
    GetParam().write(Storage());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The lock is released before the checks, so a failing check does not leave the file held.
    ASSERT_TRUE(other.Exec("ROLLBACK"));

    // The message must reach stderr although logging is off, or a player's lost progress would
    // leave no sign.
    EXPECT_NE(printed.find(std::string("set \"") + GetParam().key + "\" failed: database is locked"), std::string::npos)
        << printed;
    EXPECT_EQ(events, 0);
    // The old amount is still returned, so what the game shows agrees with what is stored.
    EXPECT_EQ(Storage().CoinsAmount(), 5);
    EXPECT_EQ(Storage().GetCollectable(eCollectableType::Coin), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageFailedWriteTest,
    ::testing::Values(FailedWriteCase{"CoinsAmount", [](StorageManager& s) { s.SetCoinsAmount(9); }, "CoinsAmount"},
                      FailedWriteCase{"Collectable",
                                      [](StorageManager& s) { s.SetCollectable(eCollectableType::Coin, 9); }, "Coin"}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return info.param.name; });

TEST_F(StorageTest, LevelEndsStartASyncPointAndContinuableFailuresDoNot) {
    Load();
    auto& game = GameManager::Instance();
    std::vector<std::string> points;
    {
        // The trace file lies beside the data directory. The block limits the capture to the
        // transitions, and Stop hands back the recorded lines.
        hex::testing::TraceCapture trace(m_dataDir.string() + ".trace");
        game.StartGame();
        game.LevelCompleted();
        game.ResetGame();
        game.StartGame();
        game.GameOver(false);  // a continue is still possible: the level goes on
        // Forcing the end after the revive was offered makes the same failure final.
        game.GameOver(true);
        for (const auto& line : trace.Stop()) {
            // Keeps sync points and level-end events in one list, so their order relative to each
            // other can be checked.
            if (line["event"] == "store.sync") points.push_back("sync at " + line["point"].get<std::string>());
            if (line["event"] == "OnLevelCompleted" || line["event"] == "OnLevelFailed" ||
                line["event"] == "OnLevelFailedNoContinue") {
                points.push_back(line["event"].get<std::string>());
            }
        }
    }
    // A sync follows the completion and the final failure, but none stands between OnLevelFailed
    // and OnLevelFailedNoContinue.
    EXPECT_THAT(points, ElementsAre("OnLevelCompleted", "sync at level_end", "OnLevelFailed", "OnLevelFailedNoContinue",
                                    "sync at level_end"));
    // The sync may still be running when the transition returns, so the snapshot is read only
    // after waiting for it.
    EXPECT_TRUE(hex::Prefs::Store().WaitForSync());
    EXPECT_EQ(hex::testing::ValueInFileAlone(hex::Prefs::Store().SnapshotPath(), "TotalGameWins"), "1");
    // Two failures were raised but one attempt is stored, since the continuable one does not
    // count.
    EXPECT_EQ(hex::testing::ValueInFileAlone(hex::Prefs::Store().SnapshotPath(), "TotalAttempts"), "1");
}

}  // namespace
