// A revive offer in the whole game: a non-forced failure (the loop's entry the debug action
// uses) opens the revive screen over a level being played; a bot takes the offer, the ad
// network stand-in plays its rewarded video on screen, the bot closes it once it has played
// and the level goes on; declining ends the level through the fail screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "app/bot_player.h"
#include "app/bots.h"
#include "engine/sdk/ad_sdk.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "game/round_game_fixture.h"
#include "support/command_support.h"
#include "support/store_support.h"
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

namespace hexdrop {
namespace {

using testing::ProcessResult;
using testing::ReadTrace;
using testing::RunHexdrop;

// Whole bot sessions of the program with remote values given as a file.
class AdsSessionTest : public ::testing::Test {
protected:
    hex::testing::ScratchFolder folder;
    std::filesystem::path trace = folder.Path() / "t.jsonl";

    std::vector<nlohmann::json> Session(const std::string& remote, int levels, const std::string& data = "D") {
        std::vector<std::string> args{"--headless", "--max-speed", "--bot", "random", "--levels", std::to_string(levels),
                                      "--seed", "5", "--trace", trace.string(), "--data-dir",
                                      (folder.Path() / data).string()};
        if (!remote.empty()) {
            const auto file = folder.Path() / "remote.json";
            std::ofstream(file) << remote;
            args.insert(args.end(), {"--remote-config", file.string()});
        }
        const ProcessResult r = RunHexdrop(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadTrace(trace);
    }
    static std::size_t Count(const std::vector<nlohmann::json>& lines, const std::string& event,
                             const std::string& kind = "") {
        return std::count_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) {
            return l["event"] == event && (kind.empty() || l.value("kind", "") == kind);
        });
    }
};

// Banner and interstitials switched on, an interstitial every 2 completed and every 2 failed
// levels: the banner shows after start-up, each interstitial comes between a level's end and
// the next start (never in a round, never at the first level), and every lost level shows its
// fail screen.
TEST_F(AdsSessionTest, RemoteSwitchesBringTheBannerAndPacedInterstitialsBetweenLevels) {
    const auto lines = Session(R"({"IsBannerEnabled": true, "IsInterstitialEnabled": true,
                                   "InterstitialLevelCompleteCounter": 2, "InterstitialLevelFailedCounter": 2})",
                               8);
    EXPECT_EQ(Count(lines, "ad.banner_shown"), 1u);
    bool playing = false, levelEnded = false;
    int ends = 0, interstitials = 0, failed = 0, failScreens = 0;
    for (const auto& l : lines) {
        const std::string event = l["event"];
        if (event == "OnLevelStarted") playing = true;
        if (event == "OnLevelCompleted" || event == "OnLevelFailedNoContinue") {
            playing = false;
            levelEnded = true;
            ++ends;
        }
        if (event == "OnLevelFailedNoContinue") ++failed;
        if (event == "screen.open" && l["name"] == "Screen_LevelFailed") ++failScreens;
        if (event == "ad.shown" && l["kind"] == "interstitial") {
            ++interstitials;
            EXPECT_FALSE(playing) << "at " << l["t"] << ": an interstitial during a round";
            EXPECT_TRUE(levelEnded) << "an interstitial before the first level ended";
            EXPECT_GE(ends, 2);
        }
    }
    EXPECT_EQ(ends, 8);
    EXPECT_GE(interstitials, 2) << "eight level ends, every second of a kind";
    EXPECT_EQ(failScreens, failed);
    EXPECT_EQ(Count(lines, "ad.closed", "interstitial"), static_cast<std::size_t>(interstitials));
}

TEST_F(AdsSessionTest, AdsSwitchedOffAskTheNetworkForNothingAndTheDefaultsOnlyLoadRewardedVideos) {
    const auto off = Session(R"({"IsAdsEnabled": false, "IsBannerEnabled": true, "IsInterstitialEnabled": true,
                                 "InterstitialLevelCompleteCounter": 1})",
                             2);
    for (const auto& l : off) {
        const std::string event = l["event"];
        EXPECT_TRUE(event.rfind("adsdk.", 0) != 0 && event != "ad.requested" && event != "ad.init_started")
            << l.dump();
    }
    // Fetched values are kept, as a device keeps them: a run without a file on the same data
    // keeps ads off; a fresh install has the defaults.
    EXPECT_EQ(Count(Session("", 1), "ad.init_started"), 0u);
    const auto defaults = Session("", 2, "Fresh");
    EXPECT_EQ(Count(defaults, "ad.initialized"), 1u);
    EXPECT_EQ(Count(defaults, "adsdk.loaded", "rewarded"), 1u);
    EXPECT_EQ(Count(defaults, "ad.requested", "banner"), 0u);
    EXPECT_EQ(Count(defaults, "ad.requested", "interstitial"), 0u);
    EXPECT_EQ(Count(defaults, "adsdk.load", "interstitial"), 0u);
}

}  // namespace
}  // namespace hexdrop
