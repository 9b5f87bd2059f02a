// The coin mode's counters, coin flights and the level-complete claim block: how an amount is
// split over the coins and lands, when the send completes, haptics under their cooldown, what
// a cut-short send still pays, the needle's sectors and what a watched or failed video pays.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/button_claim_money_rv.h"
#include "economy/coin_container.h"
#include "economy/coin_sender.h"
#include "economy/collectable_sender.h"
#include "economy/earn_object_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/sdk/haptics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "presentation/haptic_manager.h"
#include "presentation/transform_animators.h"
#include "support/game_fixture.h"
#include "ui/extended_button_rv.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::eCoinSenderType;
using QuorvGamesSDKSlim::EarnObjectUIAnimData;
using QuorvGamesSDKSlim::eEarnObjectSpawnMode;
using QuorvGamesSDKSlim::ePoolType;
using QuorvGamesSDKSlim::PoolConfig;
using QuorvGamesSDKSlim::Animation::Rotator;
using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::Collectable::CoinSender;
using QuorvGamesSDKSlim::Collectable::CoinUpdater;
using QuorvGamesSDKSlim::Collectable::CollectableSender;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;

constexpr float kGap = 0.1f;     // seconds between launches
constexpr float kFlight = 0.5f;  // seconds from launch to landing

// Flights of `coins` coins, kGap apart, each landing kFlight after it leaves.
EarnObjectUIAnimData Flights(int coins) {
    EarnObjectUIAnimData data;
    data.SpawnMode = eEarnObjectSpawnMode::Linear;
    data.LinearMode.CoinsNumber = coins;
    data.LinearMode.DelayBetweenCoins = kGap;
    data.LinearMode.DelayBetweenCoinsCurve = hex::AnimationCurve::Constant(0, 1, 1);
    data.LinearMode.FinalAnimData.Duration = kFlight;
    return data;
}

// Coin mode over the registry (storage, haptics), the CoinUI pool, a HUD counter and, per
// test, a sender or a claim block on a canvas.
class CoinUiTest : public hex::testing::GameTest {
protected:
    CoinUiTest() {
        auto& hud = GameConfig::Instance()->HUD;
        hud.IsUseCollectables = false;
        hud.EarnObject.IsPlayHapticsOnReceive = true;
        hud.EarnObject.HapticsCooldown = 0.3f;
        hud.EarnObject.EarnObjectUIAnimData.Set(eCoinSenderType::Default, Flights(8));
    }

    void Load(const std::function<void(hex::Transform& canvas)>& build) {
        hex::SceneManager::RegisterScene("Coins", [this, build](hex::Scene&) {
            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            managers.HapticManager = &hex::GameObject::Create("HapticManager", &registry.transform()).AddComponent<HapticManager>();
            PoolConfig coins;
            coins.Template = QuorvGamesSDKSlim::Collectable::CoinUIPrefab();
            coins.InitialQuantity = 4;
            auto& pools = hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
            pools.PoolItemsDefinition.Set(ePoolType::CoinUI, coins);

            hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Canvas", 10);
            hex::RectTransform& counterRect =
                UIKit::AddRect("Coin Counter", canvas, UIKit::Place::At({1, 1}, {-60, -60}, {300, 120}));
            UIKit::AddLabel(CoinUpdater::k_CoinTextName, counterRect, UIKit::Place::Centre({200, 100}), "0");
            UIKit::AddImage(CoinUpdater::k_CoinIconName, counterRect, UIKit::Place::Centre({96, 96}), nullptr,
                            glm::vec4(1));
            UIKit::AddRect(CoinUpdater::k_CoinMoveTargetName, counterRect, UIKit::Place::Centre({96, 96}));
            counter = &counterRect.gameObject().AddComponent<CoinUpdater>();
            build(canvas);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("Coins"));
        Frames(1);
        m_changes = QuorvGamesSDKSlim::StorageManagerBase::OnCoinsAmountChanged.AddScoped([this](int amount) {
            landings.push_back(amount - m_lastAmount);
            m_lastAmount = amount;
        });
        m_lastAmount = Coins();
        landings.clear();
    }

    // A sender under `parent` with its label and icon, flying to the HUD counter with its
    // own settings.
    CoinSender& AddSender(hex::Transform& parent, int coins) {
        hex::RectTransform& rect = UIKit::AddRect("Sender", parent, UIKit::Place::Centre({300, 120}, {0, -600}));
        UIKit::AddLabel("Coin Text", rect, UIKit::Place::Centre({200, 100}), "");
        UIKit::AddRect("Coin Icon", rect, UIKit::Place::Centre({96, 96}));
        CoinSender& sender = rect.gameObject().AddComponent<CoinSender>();
        sender.m_CoinSenderType = eCoinSenderType::Override;
        sender.m_EarnObjectUIAnimData = Flights(coins);
        sender.m_IsOverrideTarget = true;
        sender.m_CoinsTarget = counter;
        return sender;
    }

    static int Coins() { return StorageManager::Instance().CoinsAmount(); }
    static int Owed() { return StorageManager::Instance().OwedCoins(); }
    static int CoinsInFlight() {
        return static_cast<int>(PoolManager::Instance().ActiveObjects.Find(ePoolType::CoinUI)->List.size());
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    CoinUpdater* counter = nullptr;
    std::vector<int> landings;  // the change of each coin write, in order

private:
    hex::ScopedSubscription m_changes;
    int m_lastAmount = 0;
};

// Sends ----------------------------------------------------------------------------------------

// The amount is split evenly with the remainder on the last coin; each landing writes its
// share; the completion runs once, at the landing that completes the amount; every coin
// goes back to its pool.
TEST_F(CoinUiTest, AnAmountLandsCoinByCoinAndCompletesOnceAtTheLastShare) {
    struct Case {
        int amount;
        int coins;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {90, 8, {11, 11, 11, 11, 11, 11, 11, 13}},
        {5, 8, {0, 0, 0, 0, 0, 0, 0, 5}},
    };
    CoinSender* sender = nullptr;
    Load([&](hex::Transform& canvas) { sender = &AddSender(canvas, 8); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        landings.clear();
        const int before = Coins();
        sender->m_EarnObjectUIAnimData = Flights(c.coins);
        sender->SetCoins(c.amount);
        int completions = 0;
        std::size_t landedAtCompletion = 0;
        sender->SendCoins([&] {
            ++completions;
            landedAtCompletion = landings.size();
        });
        EXPECT_EQ(Owed(), c.amount) << "the whole amount is owed before the first coin lands";
        Seconds(kFlight - 0.05);
        EXPECT_TRUE(landings.empty());
        Seconds(kGap * c.coins + 1.0);
        EXPECT_EQ(landings, c.shares);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(landedAtCompletion, c.shares.size());
        EXPECT_EQ(Coins(), before + c.amount);
        EXPECT_EQ(Owed(), 0);
        EXPECT_EQ(CoinsInFlight(), 0);
        EXPECT_EQ(counter->m_CoinText->text(), std::to_string(Coins()));
    }
}

// A CoinsNumber of 0 launches nothing and never completes; the coins stay owed until the
// send ends (here: the sender is disabled) and are then paid at once.
TEST_F(CoinUiTest, NoCoinsConfiguredLaunchesNothingAndThePromiseIsPaidWhenTheSendEnds) {
    CoinSender* sender = nullptr;
    Load([&](hex::Transform& canvas) { sender = &AddSender(canvas, 0); });
    sender->SetCoins(90);
    bool completed = false;
    sender->SendCoins([&] { completed = true; });
    Seconds(3);
    EXPECT_EQ(CoinsInFlight(), 0);
    EXPECT_TRUE(landings.empty());
    EXPECT_FALSE(completed);
    sender->SetEnabled(false);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(Owed(), 0);
    EXPECT_FALSE(completed);
}

// A send cut short pays what it still owes at once; its coins still in the air pay nothing
// when they land and its completion never runs. A new send on the same sender cuts the old
// one short and then pays its own amount as usual.
TEST_F(CoinUiTest, ASendCutShortPaysTheRestAtOnceAndItsLateCoinsPayNothing) {
    struct Case {
        const char* name;
        std::function<void(CoinSender&, int& secondCompletions)> cut;
        int secondAmount;  // paid by a new send, 0 when the cut is not a send
    };
    const Case cases[] = {
        {"disabled", [](CoinSender& s, int&) { s.SetEnabled(false); }, 0},
        {"object deactivated", [](CoinSender& s, int&) { s.gameObject().SetActive(false); }, 0},
        {"game reset", [](CoinSender&, int&) { GameManagerBase::OnGameReset.Raise(); }, 0},
        {"level reset", [](CoinSender&, int&) { GameManagerBase::OnLevelReset.Raise(); }, 0},
        {"new send",
         [](CoinSender& s, int& done) {
             s.SetCoins(10);
             s.SendCoins([&done] { ++done; });
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinSender* sender = nullptr;
        Load([&](hex::Transform& canvas) { sender = &AddSender(canvas, 8); });
        const int before = Coins();
        sender->SetCoins(90);
        int completions = 0;
        int secondCompletions = 0;
        sender->SendCoins([&] { ++completions; });
        Seconds(kFlight + 2 * kGap + 0.02);  // three coins of 11 have landed
        ASSERT_EQ(landings, (std::vector<int>{11, 11, 11}));

        c.cut(*sender, secondCompletions);
        EXPECT_EQ(Coins(), before + 90) << "the rest is paid at once";
        EXPECT_EQ(Owed(), c.secondAmount);
        landings.clear();
        Seconds(kFlight + 8 * kGap + 0.5);
        // Only the new send's own coins write: none of the old send's late ones.
        const std::vector<int> newSendShares{1, 1, 1, 1, 1, 1, 1, 3};
        EXPECT_EQ(landings, c.secondAmount > 0 ? newSendShares : std::vector<int>());
        EXPECT_EQ(Coins(), before + 90 + c.secondAmount);
        EXPECT_EQ(Owed(), 0);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(secondCompletions, c.secondAmount > 0 ? 1 : 0);
        EXPECT_EQ(CoinsInFlight(), 0);
        runtime().scenes().UnloadAll();
    }
}

// Landings 0.1 s apart under a 0.3 s cooldown: a haptic at most every 0.3 s, each asked
// without the plain-vibration fallback and allowed on legacy devices. With two coins the
// completion's haptic falls inside the first one's cooldown and is dropped.
TEST_F(CoinUiTest, HapticsOfLandingsAreThinnedByTheCooldown) {
    CoinSender* sender = nullptr;
    Load([&](hex::Transform& canvas) { sender = &AddSender(canvas, 8); });
    for (const int coins : {8, 2}) {
        SCOPED_TRACE(coins);
        sender->m_EarnObjectUIAnimData = Flights(coins);
        sender->SetCoins(80);
        Seconds(0.5);  // any cooldown of the last send is over
        hex::Haptics::Clear();
        landings.clear();
        sender->SendCoins({});
        std::vector<double> playedAt;
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            while (playedAt.size() < hex::Haptics::Requests().size()) playedAt.push_back(runtime().time().time);
        }
        ASSERT_EQ(landings.size(), static_cast<std::size_t>(coins));
        const auto requests = hex::Haptics::Requests();
        for (std::size_t i = 1; i < playedAt.size(); ++i) EXPECT_GE(playedAt[i] - playedAt[i - 1], 0.3 - 1e-6);
        for (const hex::HapticRequest& r : requests) {
            EXPECT_FALSE(r.defaultToRegularVibrate);
            EXPECT_TRUE(r.allowVibrationOnLegacyDevices);
        }
        if (coins == 8) {
            // Eight landings over about 0.7 s leave room for two or three haptics.
            EXPECT_GE(requests.size(), 2u);
            EXPECT_LE(requests.size(), 3u);
        } else {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].type, hex::HapticTypes::Selection);
        }
    }
}

// Counters ---------------------------------------------------------------------------------------

// On enable the counter shows the stored amount without a pop (formatted into its label's
// own text), then follows every change with a pop.
TEST_F(CoinUiTest, TheCounterShowsTheStoredAmountAndPopsOnChanges) {
    Scaler* pop = nullptr;
    Load([&](hex::Transform&) {});
    counter->gameObject().SetActive(false);
    counter->m_IsUseTextFormat = true;
    counter->m_CoinText->SetText("{0} coins");
    pop = &counter->m_CoinIcon->gameObject().AddComponent<Scaler>();
    counter->m_IconScaler = pop;
    pop->FinalScale = glm::vec3(1.2f);
    pop->Duration = 0.1f;
    pop->LoopCount = 2;
    pop->LoopType = hex::LoopType::Yoyo;
    StorageManager::Instance().SetCoinsAmount(42);

    counter->gameObject().SetActive(true);
    EXPECT_EQ(counter->m_CoinText->text(), "42 coins");
    EXPECT_FALSE(pop->IsPlaying());
    StorageManager::Instance().SetCoinsAmount(50);
    EXPECT_EQ(counter->m_CoinText->text(), "50 coins");
    EXPECT_TRUE(pop->IsPlaying());
}

// The claim block -----------------------------------------------------------------------------

class ClaimBlockTest : public CoinUiTest {
protected:
    void LoadBlock() {
        Load([this](hex::Transform& canvas) {
            hex::RectTransform& root = UIKit::AddRect("Claim Block", canvas, UIKit::Place::Centre({800, 600}));
            hex::RectTransform& arrow = UIKit::AddRect("Reward Arrow", root, UIKit::Place::Centre({20, 200}));
            needle = &arrow.gameObject().AddComponent<Rotator>();
            hex::RectTransform& group = UIKit::AddRect("Coin Group Reward", root, UIKit::Place::Centre({300, 100}));
            group.gameObject().AddComponent<Scaler>();
            sender = &AddSender(root, 8);
            sender->gameObject().SetName("Claim Button");
            sender->gameObject().AddComponent<hex::Image>();
            claim = &sender->gameObject().AddComponent<ExtendedButton_RV>();
            collectables = &sender->gameObject().AddComponent<CollectableSender>();
            block = &root.gameObject().AddComponent<Button_ClaimMoney_RV_1>();
        });
    }
    float NeedleAngle() const { return block->m_RewardArrowTransform->localEulerAngles().z; }
    void SetNeedle(float degrees) {
        block->m_RewardArrowTransform->SetLocalRotation(hex::Quat::Euler(0, 0, degrees));
    }

    Button_ClaimMoney_RV_1* block = nullptr;
    Rotator* needle = nullptr;
    CoinSender* sender = nullptr;
    ExtendedButton_RV* claim = nullptr;
    CollectableSender* collectables = nullptr;
};

// Sector i of the borders {75, 45, 15, -15, -45, -75} pays x(i + 2); 350 degrees reads as
// -10; an angle outside every sector keeps the multiplier it had.
TEST_F(ClaimBlockTest, TheNeedlesSectorSetsTheMultiplierAndThePayableAmount) {
    LoadBlock();
    EXPECT_EQ(block->MoneyMultiplier(), 2);
    EXPECT_EQ(sender->CoinsValue(), 180);
    EXPECT_EQ(sender->m_PayoutReason, "level_complete_claim");
    EXPECT_EQ(collectables->m_PayoutReason, "level_complete_claim");
    struct Case {
        float angle;
        int sector;
        int multiplier;
    };
    const Case cases[] = {
        {60, 0, 2}, {30, 1, 3}, {0, 2, 4}, {-30, 3, 5}, {-60, 4, 6}, {350, 2, 4}, {80, -1, 4}, {-100, -1, 4}, {45, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(block->SectorOfAngle(c.angle), c.sector);
        SetNeedle(c.angle);
        block->UpdateMultiplierPick();
        EXPECT_EQ(block->MoneyMultiplier(), c.multiplier);
        EXPECT_EQ(block->PayableAmount(), 90 * c.multiplier);
        EXPECT_EQ(sender->CoinsValue(), 90 * c.multiplier);
    }
    // Collectables mode sets the amount on the collectable sender instead.
    GameConfig::Instance()->HUD.IsUseCollectables = true;
    block->SetCoins(50);
    EXPECT_EQ(collectables->CollectableAmount(), 50 * block->MoneyMultiplier());
}

// The needle swings from +70 to -70 and back over RV_NeedleRotationDuration per swing once the
// claim button becomes usable, and pauses when it stops being usable.
TEST_F(ClaimBlockTest, TheNeedleSwingsBetweenTheSwingAnglesWhileTheButtonIsUsable) {
    auto& menus = GameConfig::Instance()->Menus;
    menus.RV_NeedleRotationDuration = 1.0f;
    menus.ClaimNeedleSwingAngle = 70;
    LoadBlock();
    EXPECT_NEAR(NeedleAngle(), 70, 0.01);
    block->OnInteractivityChanged(true, QuorvGamesSDKSlim::UI::eButtonInteractivityChangeReason::RV_Availability);
    float lowest = 180, highest = -180;
    auto watch = [&](double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            Frames(1);
            float a = NeedleAngle();
            if (a > 180) a -= 360;
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        }
    };
    watch(1.0);
    EXPECT_NEAR(lowest, -70, 1.0);
    watch(1.0);
    EXPECT_NEAR(highest, 70, 1.0);
    EXPECT_GE(lowest, -70.01f);
    EXPECT_LE(highest, 70.01f);
    block->OnInteractivityChanged(false, QuorvGamesSDKSlim::UI::eButtonInteractivityChangeReason::Manual);
    const float paused = NeedleAngle();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(NeedleAngle(), paused);
}

// The video is watched: the block pays the multiplier under the needle at the tap (its
// rotation remembered with the request), whatever the needle did meanwhile, then runs the
// success subscribers; the completion subscribers run once the coins have landed.
TEST_F(ClaimBlockTest, AWatchedVideoPaysTheMultiplierUnderTheNeedleAtTheTap) {
    LoadBlock();
    std::vector<std::string> journal;
    block->Set(
        90, [&](QuorvGamesSDKSlim::eRewardVideoCallResult) { journal.push_back("result"); },
        [&] { journal.push_back("success"); }, [&] { journal.push_back("failed"); },
        [&] { journal.push_back("completed"); });
    SetNeedle(-30);  // sector 3: x5
    block->OnRewardVideoCallResult(QuorvGamesSDKSlim::eRewardVideoCallResult::Success);
    SetNeedle(60);  // the needle moved on while the video played
    block->OnClaimSuccess();
    EXPECT_NEAR(NeedleAngle(), 330, 0.01);
    EXPECT_EQ(block->MoneyMultiplier(), 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"result", "success"}));
    Seconds(kFlight + 8 * kGap + 0.5);
    EXPECT_EQ(Coins(), 450);
    EXPECT_EQ(journal, (std::vector<std::string>{"result", "success", "completed"}));
}

// A failed video while the claim button is no longer usable brings back x2 and the needle's
// start; then the failure subscribers run.
TEST_F(ClaimBlockTest, AFailedVideoOnAnUnusableButtonResetsTheMultiplierAndTheNeedle) {
    LoadBlock();
    int failures = 0;
    block->Set(90, {}, {}, [&] { ++failures; }, {});
    ASSERT_FALSE(claim->interactable());
    SetNeedle(-60);
    block->UpdateMultiplierPick();
    ASSERT_EQ(block->MoneyMultiplier(), 6);
    block->OnClaimFailed();
    EXPECT_EQ(block->MoneyMultiplier(), 2);
    EXPECT_EQ(block->LastMultiplierPick(), 0);
    EXPECT_EQ(sender->CoinsValue(), 180);
    EXPECT_NEAR(NeedleAngle(), 70, 0.01);
    EXPECT_FALSE(needle->IsPlaying());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Coins(), 0);
}

// Set adds its callbacks to those already there; ResetEvents (and disabling the block)
// drops them all.
TEST_F(ClaimBlockTest, SetAddsSubscribersAndResetEventsDropsThem) {
    LoadBlock();
    std::vector<std::string> journal;
    block->Set(90, {}, {}, [&] { journal.push_back("first"); }, {});
    block->Set(90, {}, {}, [&] { journal.push_back("second"); }, {});
    block->OnClaimFailed();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    block->ResetEvents();
    block->OnClaimFailed();
    EXPECT_EQ(journal.size(), 2u);
    block->Set(90, {}, {}, [&] { journal.push_back("third"); }, {});
    block->gameObject().SetActive(false);
    block->gameObject().SetActive(true);
    block->OnClaimFailed();
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
