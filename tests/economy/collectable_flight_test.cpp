// Sends of collectables: how an amount splits into icons, that it reaches the store piece by
// piece as icons land and completes once, and that a flight cut short (sender disabled, game
// or level reset, a new send, a killed process) loses nothing and pays nothing twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "engine/engine.h"
#include "engine/sdk/haptics.h"
#include "framework/game_manager.h"
#include "support/store_support.h"
#include "collectable_test_support.h"

namespace {

using namespace collectabletest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Each;

TEST_F(CollectableTest, NinetyInEightIconsLandsAsSevenElevensAndAThirteenAndCompletesOnceAfterTheLast) {
    Load();
    const int before = Coins();
    int completions = 0;
    int landedAtCompletion = -1;
    sender->Set(90);
    EXPECT_EQ(sender->m_CollectableText->text(), "90");
    sender->Send([&] {
        ++completions;
        landedAtCompletion = static_cast<int>(changes.size());
    });
    EXPECT_TRUE(sender->IsSending());
    // The whole amount is owed before the first icon lands, and every landing pays its share.
    EXPECT_EQ(Owed(), 90);
    Seconds(0.4);
    EXPECT_TRUE(changes.empty());
    Seconds(1.0);

    EXPECT_THAT(changes, ElementsAre(11, 11, 11, 11, 11, 11, 11, 13));
    EXPECT_THAT(owedAtEachChange, ElementsAre(79, 68, 57, 46, 35, 24, 13, 0));
    EXPECT_EQ(Coins(), before + 90);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(landedAtCompletion, 8);
    EXPECT_FALSE(sender->IsSending());
    EXPECT_EQ(counter->m_CollectableText->text(), std::to_string(before + 90));
}

TEST_F(CollectableTest, TheIconCountAndSharesFollowTheSendSettings) {
    const struct {
        json send;
        int amount;
        std::vector<int> shares;
    } cases[] = {
        {LinearSend(7), 90, {12, 12, 12, 12, 12, 12, 18}},
        {LinearSend(0, false, 10, 15), 180, std::vector<int>(15, 12)},
        {LinearSend(0, false, 10, 15), 7, {7}},   // a derived count of 0: one icon carries it all
        {LinearSend(3), 0, {0}},                 // icons of 0 still land: completion at the first
    };
    for (const auto& c : cases) {
        Restart();
        Load(Animation(c.send));
        int completions = 0;
        sender->Set(c.amount);
        sender->Send([&] { ++completions; });
        Seconds(2.0);
        EXPECT_THAT(changes, ElementsAreArray(c.shares)) << c.amount;
        EXPECT_EQ(std::accumulate(changes.begin(), changes.end(), 0), c.amount);
        EXPECT_EQ(completions, 1) << c.amount;
        EXPECT_EQ(Owed(), 0);
    }
}

TEST_F(CollectableTest, ASpecificCountOfZeroLaunchesNothingNeverCompletesAndPaysTheAmountAtOnce) {
    Load(Animation(LinearSend(0), Receive("None")));
    const int before = Coins();
    int completions = 0;
    sender->Set(40);
    sender->Send([&] { ++completions; });
    EXPECT_EQ(IconsInUse(), 0);
    EXPECT_EQ(Coins(), before + 40);
    EXPECT_EQ(Owed(), 0);
    Seconds(1.5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(sender->IsSending());
}

TEST_F(CollectableTest, ADisabledSenderPaysTheRestAtOnceAndItsLateIconsPayNothing) {
    Load();
    const int before = Coins();
    int completions = 0;
    sender->Set(90);
    sender->Send([&] { ++completions; });
    Seconds(0.6);  // the first icons have landed
    ASSERT_FALSE(changes.empty());
    const int landed = std::accumulate(changes.begin(), changes.end(), 0);
    ASSERT_LT(landed, 90);

    sender->SetEnabled(false);
    EXPECT_EQ(Coins(), before + 90);
    EXPECT_EQ(Owed(), 0);
    const std::size_t changesAtCut = changes.size();
    Seconds(1.0);  // the icons already in the air still land on the counter
    EXPECT_EQ(changes.size(), changesAtCut);
    EXPECT_EQ(Coins(), before + 90);
    EXPECT_EQ(completions, 0);
}

TEST_F(CollectableTest, AGameOrLevelResetMidFlightPaysTheRestAndEndsTheSend) {
    Load();
    for (auto* reset : {&QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnGameReset,
                        &QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelReset}) {
        const int before = Coins();
        int completions = 0;
        sender->Set(90);
        sender->Send([&] { ++completions; });
        Seconds(0.6);
        reset->Raise();
        EXPECT_EQ(Coins(), before + 90);
        EXPECT_EQ(Owed(), 0);
        EXPECT_FALSE(sender->IsSending());
        Seconds(1.0);
        EXPECT_EQ(Coins(), before + 90);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(CollectableTest, ANewSendSettlesTheRunningOneAndOnlyTheNewOneCompletes) {
    Load();
    const int before = Coins();
    std::vector<std::string> completed;
    sender->Set(90);
    sender->Send([&] { completed.push_back("first"); });
    Seconds(0.6);
    const std::size_t landedOfFirst = changes.size();
    sender->Set(16);
    sender->Send([&] { completed.push_back("second"); });
    EXPECT_EQ(Coins(), before + 90);
    EXPECT_EQ(Owed(), 16);
    // The first send's icons still in the air land now; they must not pay into the second.
    Seconds(0.4);
    EXPECT_EQ(Owed(), 16);
    EXPECT_TRUE(sender->IsSending());
    Seconds(1.1);
    EXPECT_EQ(Coins(), before + 106);
    EXPECT_THAT(completed, ElementsAre("second"));
    // After the first send's landings: its settlement, then the second's eight shares of 2.
    const std::vector<int> afterCut(changes.begin() + static_cast<std::ptrdiff_t>(landedOfFirst) + 1, changes.end());
    EXPECT_THAT(afterCut, ElementsAre(2, 2, 2, 2, 2, 2, 2, 2));
}

// What a flight still owes when the process dies is paid at the next start.
TEST(CollectableKilledFlight, CoinsOfIconsStillInTheAirArePaidAtTheNextStart) {
    hex::testing::ScratchFolder folder;
    const auto startEngine = [&] {
        hex::EngineConfig config;
        config.runtime = hex::RuntimeConfig{.seed = 5, .seeded = true};
        config.headless = true;
        config.dataDir = folder.Path().string();
        return std::make_unique<hex::Engine>(config);
    };
    const std::string report = hex::testing::RunAndKill([&] {
        auto engine = startEngine();
        CollectableScene scene;
        if (!scene.Load(Animation())) hex::testing::ReportAndWaitForKill("no scene");
        engine->Step();
        scene.sender->Set(90);
        scene.sender->Send({});
        while (Coins() < 33) engine->Step();  // three icons have landed
        hex::testing::ReportAndWaitForKill("coins " + std::to_string(Coins()) + " owed " + std::to_string(Owed()));
    });
    ASSERT_EQ(report, "coins 33 owed 57");

    auto engine = startEngine();
    EXPECT_EQ(Owed(), 0);
    EXPECT_EQ(Coins(), 90);
    engine->runtime().scenes().UnloadAll();
}

}  // namespace
