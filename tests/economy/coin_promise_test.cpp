// Coins in the air: a promise keeps what a flight owes in the store, each landing pays its
// share in one commit with the owed value, a cut-short flight settles at once and a killed
// process is paid at its next start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/scenes.h"
#include "economy/coin_promise.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"

namespace {

using QuorvGamesSDKSlim::Collectable::CoinPromise;
using QuorvGamesSDKSlim::Collectable::eCollectableType;

class CoinPromiseTest : public hex::testing::GameTest {
protected:
    void Load() {
        hexdrop::RegisterScenes();
        hex::SceneManager::LoadScene("Game");
        Frames(1);
    }
    StorageManager& Storage() { return StorageManager::Instance(); }
    int Coins() { return Storage().GetCollectable(eCollectableType::Coin); }
    int Owed() { return Storage().OwedCollectable(eCollectableType::Coin); }
};

TEST_F(CoinPromiseTest, OwesTheWholeAmountAndPaysEachShareWithTheOwedValue) {
    Load();
    hex::testing::TraceCapture trace;
    std::vector<int> changes;
    auto heard = StorageManager::OnCollectableAmountChanged.AddScoped(
        [&](eCollectableType, int change, int) { changes.push_back(change); });

    CoinPromise promise = CoinPromise::ToCollectable(eCollectableType::Coin, 90, "level_complete");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Owed(), 90);
    EXPECT_EQ(promise.Pay(11), 11);
    EXPECT_EQ(Coins(), 11);
    EXPECT_EQ(Owed(), 79);
    // A share beyond what is owed pays only the rest; a landing after that pays nothing but
    // still tells the counter.
    EXPECT_EQ(promise.Pay(200), 79);
    EXPECT_EQ(promise.Pay(5), 0);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(Owed(), 0);
    EXPECT_THAT(changes, ::testing::ElementsAre(11, 79, 0));

    const auto earned = trace.Events("coins.earned");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["amount"], 90);
    EXPECT_EQ(earned[0]["reason"], "level_complete");
}

TEST_F(CoinPromiseTest, ACutShortFlightPaysTheRestAtOnceAndOnlyOnce) {
    Load();
    {
        CoinPromise promise = CoinPromise::ToCollectable(eCollectableType::Coin, 90, "level_complete");
        promise.Pay(30);
        CoinPromise moved = std::move(promise);  // the moved-from promise owes nothing
        EXPECT_EQ(promise.Pay(10), 0);
        moved.Settle();
        EXPECT_EQ(Coins(), 90);
        EXPECT_EQ(moved.Pay(10), 0);
        // A second promise dropped without any landing settles when it is destroyed.
        CoinPromise dropped = CoinPromise::ToCollectable(eCollectableType::Coin, 40, "collect");
        EXPECT_EQ(Owed(), 40);
    }
    EXPECT_EQ(Coins(), 130);
    EXPECT_EQ(Owed(), 0);
}

TEST_F(CoinPromiseTest, WhatAKilledProcessOwedIsPaidAtTheNextStart) {
    // The store as a process killed mid-flight leaves it: some coins landed, the rest owed.
    hex::Prefs::SetInt("Coin", 33);
    hex::Prefs::SetInt("Owed.Coin", 57);
    hex::Prefs::SetInt("CoinsAmount", 4);
    hex::Prefs::SetInt("Owed.CoinsAmount", 6);
    Restart();
    hex::testing::TraceCapture trace;
    Load();
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(Owed(), 0);
    EXPECT_EQ(hex::Prefs::GetInt("CoinsAmount"), 10);
    EXPECT_EQ(hex::Prefs::GetInt("Owed.CoinsAmount"), 0);
    const auto recovered = trace.Events("coins.recovered");
    ASSERT_EQ(recovered.size(), 2u);
    EXPECT_EQ(recovered[0]["amount"], 57);
    // Paid once: a later start finds nothing owed.
    Restart();
    Load();
    EXPECT_EQ(Coins(), 90);
}

TEST_F(CoinPromiseTest, TheCoinAmountFollowsTheCoinMode) {
    Load();
    GameConfig::Instance()->HUD.IsUseCollectables = false;
    {
        CoinPromise promise = CoinPromise::ToCoinsAmount(25, "collect");
        EXPECT_EQ(Storage().OwedCoins(), 25);
        promise.Pay(5);
        EXPECT_EQ(Storage().CoinsAmount(), 5);
    }
    EXPECT_EQ(Storage().CoinsAmount(), 25);
    EXPECT_EQ(Coins(), 0);
    GameConfig::Instance()->HUD.IsUseCollectables = true;
    {
        CoinPromise promise = CoinPromise::ToCoinsAmount(25, "collect");
        EXPECT_EQ(Owed(), 25);
    }
    EXPECT_EQ(Storage().CoinsAmount(), 25);
    EXPECT_EQ(Coins(), 25);
}

}  // namespace
