// The HUD counter and the scene around it: what a change shows and bursts, the default
// targets, flights from screen and world points through the manager, earn messages, the
// haptic cool-down and the animation asset's loading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "economy/collectable_earn_message.h"
#include "engine/platform/assets.h"
#include "engine/render/camera.h"
#include "engine/sdk/haptics.h"
#include "engine/ui/canvas.h"
#include "framework/game_config.h"
#include "collectable_test_support.h"

namespace {

using namespace collectabletest;

// Receive() bursts on increases alone by default, so the test first stores an amount to spend,
// lets that burst end, spends, and then raises the amount again to show that bursts still come
// after a quiet change.
TEST_F(CollectableTest, SpendingUpdatesTheTextAndPopsWithoutABurstWhenOnlyIncreasesShow) {
    Load();
    StorageManager::Instance().SetCollectable(eCollectableType::Coin, 500);
    // A burst moves for 0.3 s, so half a second brings its icons back to the pool before they are
    // counted.
    Seconds(0.5);
    // The pop of the first change must be over, otherwise IsPlaying below could be true without
    // the spending having started anything.
    counter->m_IconScaler->StopAnimation();
    ASSERT_EQ(IconsInUse(), 0);

    StorageManager::Instance().SetCollectable(eCollectableType::Coin, 300);
    EXPECT_EQ(counter->m_CollectableText->text(), "300");
    EXPECT_TRUE(counter->m_IconScaler->IsPlaying());
    EXPECT_FALSE(counter->IsReceiving());
    EXPECT_EQ(IconsInUse(), 0);

    // An increase of 20 at an item cost of 10 bursts 20 / 10 = 2 icons.
    StorageManager::Instance().SetCollectable(eCollectableType::Coin, 320);
    EXPECT_EQ(IconsInUse(), 2);
}

// The count is the change divided by the item cost of 10, cut to a whole number and held between 1
// and 15: 3 gives 0 and is raised to 1, 25 gives 2, and 1000 gives 100 and is lowered to 15.
TEST_F(CollectableTest, AReceiveBurstsOneIconPerItemCostClampedToOneAndMaxAmount) {
    const struct {
        int change;
        int icons;
    } cases[] = {{3, 1}, {25, 2}, {1000, 15}};
    for (const auto& c : cases) {
        Restart();
        Load(Animation(LinearSend(8), Receive("Both", 10, 15)));
        StorageManager::Instance().AddCollectable(eCollectableType::Coin, c.change);
        // The burst settings have no delay between icons, so the whole burst is out of the pool as
        // soon as the amount changes, before a frame has run.
        EXPECT_EQ(IconsInUse(), c.icons) << c.change;
        Seconds(0.5);
        EXPECT_EQ(IconsInUse(), 0) << "burst icons return to the pool";
    }
}

TEST_F(CollectableTest, ACounterEnabledLaterShowsTheStoredAmountWithoutPopOrBurst) {
    Load();
    counter->gameObject().SetActive(false);
    // The store changes while the counter is inactive, so the counter has to catch up from the
    // stored amount when it is enabled.
    StorageManager::Instance().SetCollectable(eCollectableType::Coin, 1234);
    // With the scaler stopped here, only the enabling itself could make the check for a pop fail.
    counter->m_IconScaler->StopAnimation();
    counter->gameObject().SetActive(true);
    EXPECT_EQ(counter->m_CollectableText->text(), "1234");
    EXPECT_FALSE(counter->m_IconScaler->IsPlaying());
    EXPECT_EQ(IconsInUse(), 0);
}

// The second counter is added to the HUD after the first, so it comes later among the canvas's
// children and must not take over as the target.
TEST_F(CollectableTest, TheFirstCounterOfAKindInHierarchyOrderIsItsDefaultTarget) {
    Load();
    hex::RectTransform& second = UIKit::AddRect("Coins 2", *hud, UIKit::Place::Centre({100, 100}));
    UIKit::AddLabel("CoinText", second, UIKit::Place::Stretch(), "");
    auto& other = second.gameObject().AddComponent<CollectableUpdater>();
    CollectableManager& manager = CollectableManager::Instance();
    // Load resolved the references before the second counter existed, so they are set again to
    // make the manager choose between the two.
    manager.SetRefs();
    EXPECT_EQ(manager.DefaultCollectableTarget(eCollectableType::Coin), counter.Get());
    EXPECT_EQ(manager.HUDCanvas(), hud->gameObject().GetComponent<hex::Canvas>());
    ASSERT_TRUE(manager.m_CollectableSender);

    // Being the default target matters for flights only; a change of the stored amount reaches the
    // text of both counters.
    StorageManager::Instance().SetCollectable(eCollectableType::Coin, 77);
    EXPECT_EQ(counter->m_CollectableText->text(), "77");
    EXPECT_EQ(other.m_CollectableText->text(), "77");
}

TEST_F(CollectableTest, ACounterOnACanvasOfItsOwnBesideTheHudIsFoundWhenTheHudCanvasHasNone) {
    Load();
    hex::Destroy(counter->gameObject());
    hex::RectTransform& coinsHud = UIKit::AddPortraitCanvas("Coins HUD", 30);
    // The new canvas becomes a sibling of the HUD canvas, under the parent that the HUD shares
    // with the manager.
    coinsHud.SetParent(&CollectableManager::Instance().transform().parent()->gameObject().transform(), false);
    hex::RectTransform& box = UIKit::AddRect("Coins", coinsHud, UIKit::Place::At({1, 1}, {-40, -40}, {260, 100}));
    UIKit::AddRect("CoinMoveTarget", box, UIKit::Place::At({0, 0.5f}, {50, 0}, {90, 90}));
    auto& own = box.gameObject().AddComponent<CollectableUpdater>();
    // The references from Load point at the destroyed counter, so the search has to run again
    // before anything is sent.
    CollectableManager::Instance().SetRefs();
    EXPECT_EQ(CollectableManager::Instance().DefaultCollectableTarget(eCollectableType::Coin), &own);

    const int before = Coins();
    // Eight icons carry 24 as eight shares of 3. The total would be the same if the amount were
    // paid at once, so the number of changes is what proves the flight.
    sender->Set(24);
    sender->Send({});
    Seconds(1.5);
    EXPECT_EQ(Coins(), before + 24);
    EXPECT_EQ(changes.size(), 8u);  // flown, not paid at once
}

// Both sends go through the manager and differ in the last argument: true takes the position as a
// screen point, false as a world point that the main camera projects first.
TEST_F(CollectableTest, TheManagerSendsFromAScreenPointOrAProjectedWorldPointToTheDefaultCounter) {
    Load();
    hex::GameObject& cameraObject = hex::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<hex::Camera>();
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().LookAt({0, 0, 0});

    CollectableManager& manager = CollectableManager::Instance();
    UniversalCollectableSender& universal = *manager.m_CollectableSender;
    // Screen points are in pixels while anchored positions are in canvas units, so the expected
    // values are divided by this scale.
    const float scale = manager.HUDCanvas()->scaleFactor();
    const auto* placed = universal.GetComponent<QuorvGamesSDKSlim::Collectable::UniversalCollectableSender>();
    ASSERT_NE(placed, nullptr);
    auto& rect = static_cast<hex::RectTransform&>(universal.transform());

    const int before = Coins();
    manager.SendCollectables(eCollectableType::Coin, 40, eCollectableSendAnimType::Default, {300, 500, 0}, true);
    // The sender's rect is checked before a frame runs, so it must already have been moved to the
    // start point when the call returns.
    EXPECT_NEAR(rect.anchoredPosition().x, 300 / scale, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition().y, 500 / scale, 1e-3);
    Seconds(1.5);
    EXPECT_EQ(Coins(), before + 40);

    const glm::vec3 world{1, 0, 2};
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // The test settings hold an entry for Default alone, so this send also relies on another type
    // falling back to it.
    manager.SendCollectables(eCollectableType::Coin, 8, eCollectableSendAnimType::Level_Complete_Claim, world, false);
    EXPECT_NEAR(rect.anchoredPosition().x, screen.x / scale, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition().y, screen.y / scale, 1e-3);
    Seconds(1.5);
    // The expected 48 is the 40 of the first send plus the 8 of this one.
    EXPECT_EQ(Coins(), before + 48);
}

TEST_F(CollectableTest, AnEarnMessageShowsThePlusAmountOnTheWorldCanvasRisesAndReturnsToItsPool) {
    Load();
    CollectableManager& manager = CollectableManager::Instance();
    manager.ShowEarnMessage(eCollectableType::Coin, 12500, eCollectableEarnMessageAnimType::Default, {2, 1, 3});
    const auto* list = PoolManager::Instance().ActiveObjects.Find(ePoolType::CollectableEarnMessage);
    // The list may be missing or hold an empty reference, so all three conditions are asserted
    // before its front is used.
    ASSERT_TRUE(list && list->List.size() == 1 && list->List.front());
    hex::GameObject& object = *list->List.front();
    auto* message = object.GetComponent<CollectableEarnMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->m_Text->text(), "+12.5k");
    EXPECT_EQ(object.transform().parent(), &manager.transform());

    float highest = 0;
    // The height is read before each step and the loop ends once the object is inactive, so only
    // positions of a message still showing count. Its three phases of 0.2 s take 0.6 s, well
    // within the 60 frames.
    for (int frame = 0; frame < 60 && object.activeSelf(); ++frame) {
        highest = std::max(highest, object.transform().position().y);
        Frames(1);
    }
    EXPECT_FALSE(object.activeSelf());
    EXPECT_NEAR(highest, 2.5f, 0.05f);  // three rises of 0.5 from 1
}

// Twelve icons land about 0.02 s apart against a cool-down of 0.05 s, so landings 0.02 and 0.04 s
// after a played haptic are dropped and one at 0.06 s may play again.
TEST_F(CollectableTest, HapticsOfLandingsAreDroppedDuringTheCooldown) {
    json send = LinearSend(12);
    send["LinearAnimMode"]["DelayBetween"] = 0.02;
    Load(Animation(send, Receive(), 0.05f));
    hex::Haptics::Clear();
    std::vector<double> played;
    sender->Set(120);
    sender->Send({});
    for (int frame = 0; frame < 120; ++frame) {
        // Requests are logged without a time, so those added during a frame are stamped with the
        // clock right after it.
        const std::size_t before = hex::Haptics::Requests().size();
        Frames(1);
        for (std::size_t i = before; i < hex::Haptics::Requests().size(); ++i) played.push_back(runtime().time().time);
    }
    ASSERT_EQ(changes.size(), 12u);
    // At least two haptics are needed for the loop below to compare a gap, and fewer than twelve
    // show that some were dropped.
    ASSERT_GE(played.size(), 2u);
    EXPECT_LT(played.size(), 12u);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i] - played[i - 1], 0.05 - 1e-4);
}

class CollectableAnimationAsset : public hex::testing::GameTest {};

TEST_F(CollectableAnimationAsset, TheShippedAssetLoadsWithABurstDefaultThatLandsWithinASecond) {
    const auto data = AnimationData::FromJson(hex::Assets::LoadJson("CollectableAnimation.json"), "CollectableAnimation.json");
    const auto* send = data->GetSendAnim(eCollectableSendAnimType::Level_Complete_No_Thanks);
    ASSERT_NE(send, nullptr);
    // The value cast from 7 is expected to get the default burst entry instead of null.
    const auto* fallback = data->GetSendAnim(static_cast<eCollectableSendAnimType>(7));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->AnimMode, AnimationData::SendAnimData::eAnimMode::Burst);
    const auto& burst = fallback->BurstAnimMode;
    EXPECT_EQ(burst.SendAmount, 8);
    // The last of eight icons waits for seven delays before its own burst, size change and final
    // move. The 7 belongs to the SendAmount of 8 checked above, so the two change together.
    const float last = burst.DelayBetween * 7 + burst.BurstDuration + burst.WaitSizeDeltaDuration + burst.FinalAnimData.Duration;
    EXPECT_LE(last, 1.05f);
}

TEST_F(CollectableAnimationAsset, MistakesAreOneLineNamingTheFileAndTheField) {
    const json valid = Animation();
    // The message is returned for an AssetError and an empty string when loading succeeds; another
    // kind of exception fails the test.
    const auto errorOf = [](const json& j) -> std::string {
        try {
            AnimationData::FromJson(j, "anim.json");
        } catch (const hex::AssetError& e) {
            return e.what();
        }
        return "";
    };
    // The unbroken settings must load first, otherwise the errors below could come from something
    // other than the one changed value.
    EXPECT_EQ(errorOf(valid), "");
    const struct {
        json::json_pointer where;
        json value;
        const char* expected;
    } cases[] = {
        {json::json_pointer("/SendAnim/keyData/0"), "Level_Complete_Claim", "anim.json: SendAnim: expected an entry for Default"},
        {json::json_pointer("/SendAnim/valueData/0/LinearAnimMode/SendAmount"), -1, "anim.json: SendAnim.valueData[0].LinearAnimMode.SendAmount"},
        {json::json_pointer("/ReceiveAnim/valueData/0/IncreaseAnimMode/RadiusThickness"), 1.5, "IncreaseAnimMode.RadiusThickness: expected a number from 0 to 1"},
        {json::json_pointer("/ReceiveAnim/valueData/0/ShowMode"), "Sometimes", "anim.json: ReceiveAnim.valueData[0].ShowMode"},
        {json::json_pointer("/Haptics/HapticCooldown"), 1, "anim.json: Haptics.HapticCooldown: unknown field"},
    };
    for (const auto& c : cases) {
        json broken = valid;
        // Assigning through a JSON pointer replaces an existing value or creates a missing key.
        // That is how the misspelt HapticCooldown gets in beside the real HapticsCooldown, and how
        // RadiusThickness, which Receive() leaves out, gets its bad value.
        broken[c.where] = c.value;
        const std::string error = errorOf(broken);
        EXPECT_THAT(error, ::testing::HasSubstr(c.expected)) << c.where;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
