// A revive offer in the whole game: a non-forced failure (the loop's entry the debug action
// uses) opens the revive screen over a level being played; a bot takes the offer, the ad
// network stand-in plays its rewarded video on screen, the bot closes it once it has played
// and the level goes on; declining ends the level through the fail screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/bot_player.h"
#include "app/bots.h"
#include "engine/sdk/ad_sdk.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "game/round_game_fixture.h"
#include "support/tap.h"
#include "support/trace_capture.h"
#include "ui/menu_manager.h"

namespace hexdrop::testing {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::eGameState;

class AdsScenarioTest : public RoundGameTest {
protected:
    static bool Open(const char* screen) { return MenuManager::Instance().IsScreenOpened(screen); }
    static eGameState State() { return GameManager::Instance().GameState(); }
    // Frames until `done` or `seconds` of game time; whether it came.
    template <class Pred>
    bool Until(Pred done, double seconds) {
        // On the unscaled clock: game time stands still while an ad is on screen.
        const double end = runtime().time().unscaledTime + seconds;
        while (!done() && runtime().time().unscaledTime < end) Frames(1);
        return done();
    }
    // The level playing (started by the bot, or by a tap) and a rewarded video loaded.
    void PlayWithAVideoLoaded(const BotPlayer* bot) {
        Load();
        if (!bot) {
            Seconds(1);
            ASSERT_TRUE(hex::testing::Tap("Screens/Tap To Start Button", [this] { Frames(1); }));
        }
        ASSERT_TRUE(Until([] { return State() == eGameState::Playing; }, 30)) << "the level starts";
        ASSERT_TRUE(Until([] { return AdsManager::Instance().IsRewardVideoLoaded(); }, 10));
        Seconds(AdsManager::k_RVAvailbilityCounterCheckerTimer + 0.1);  // the revive button hears of it
    }
};

TEST_F(AdsScenarioTest, ABotTakesTheReviveOfferWatchesTheVideoAndTheLevelGoesOn) {
    hex::testing::TraceCapture trace;
    BotPlayer bot(runtime(), MakeBot("smart", 7));
    PlayWithAVideoLoaded(&bot);
    GameManager::Instance().SimulateLevelFailedWithRevive();
    ASSERT_TRUE(Until([] { return Open("Screen_LevelFailedwithRevive"); }, 2));

    ASSERT_TRUE(Until([] { return hex::AdSdk::IsShowingFullScreenAd(); }, 3)) << "the bot taps REVIVE";
    const float countdown = static_cast<float>(hex::AdSdk::Settings().rewardedSeconds);
    ASSERT_TRUE(Until([] { return !hex::AdSdk::IsShowingFullScreenAd(); }, countdown + 5)) << "and Close once it played";
    ASSERT_TRUE(Until([] { return GameManager::Instance().CurrContinueAmount == 1; }, 2));
    EXPECT_EQ(State(), eGameState::Playing);
    Seconds(1);
    EXPECT_FALSE(Open("Screen_LevelFailedwithRevive"));
    EXPECT_FALSE(Open("Screen_LevelFailed"));
    EXPECT_EQ(StorageManager::Instance().TotalVideosWatched(), 1);

    const auto closed = trace.Events("ad.closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["placement"], "LevelFailedRevive_ReviveRV");
    EXPECT_EQ(closed[0]["rewarded"], true);
    EXPECT_EQ(trace.Events("OnLevelContinue").size(), 1u);
    EXPECT_TRUE(trace.Events("OnLevelFailedNoContinue").empty());
}

TEST_F(AdsScenarioTest, DecliningTheOfferEndsTheLevelThroughTheFailScreen) {
    hex::testing::TraceCapture trace;
    PlayWithAVideoLoaded(nullptr);
    GameManager::Instance().SimulateLevelFailedWithRevive();
    ASSERT_TRUE(Until([] { return Open("Screen_LevelFailedwithRevive"); }, 2));
    Seconds(GameConfig::Instance()->Menus.TimeToShowNoThanks + GameConfig::Instance()->Menus.ShowNoThanksDuration + 0.1);
    ASSERT_TRUE(hex::testing::Tap("Screens/No Thanks Button", [this] { Frames(1); }));
    ASSERT_TRUE(Until([] { return Open("Screen_LevelFailed"); }, 2));
    EXPECT_EQ(State(), eGameState::GameOver);
    EXPECT_FALSE(hex::AdSdk::IsShowingFullScreenAd()) << "no video was asked for";
    ASSERT_TRUE(hex::testing::Tap("Screens/Tap To Restart", [this] { Frames(1); }));
    ASSERT_TRUE(Until([] { return State() == eGameState::Idle; }, 2)) << "the level waits to be played again";
    EXPECT_TRUE(hex::testing::Tap("Screens/Tap To Start Button", [this] { Frames(1); }));
    EXPECT_EQ(trace.Events("OnLevelFailedNoContinue").size(), 1u);
    EXPECT_TRUE(trace.Events("ad.requested").empty() ||
                trace.Events("ad.requested")[0]["kind"] != "rewarded");
}

}  // namespace
}  // namespace hexdrop::testing
