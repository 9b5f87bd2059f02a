/*
 * Builds the scene, replaces the shipped animation settings with JSON made here, and records what
 * each payment did to the store. A test calls the fixture's Load, which installs the settings,
 * loads the scene through Build, resolves the manager's references, runs one frame and only then
 * starts listening for changes. From there the test sends or stores amounts, moves time on with
 * Seconds, and compares the recorded changes with the stored and owed amounts. Settings, storage,
 * pools and manager are reached through global instances, so a test that loads several times
 * restarts the runtime in between.
 */
#pragma once
// A small scene for the collectables: the registry with storage and haptics, the pools with
// the real icon and message templates, a HUD canvas (HUDManager) holding one coin counter and
// the universal sender, the collectable manager beside it, and a screen sender. Animation
// settings are written in the test: a linear flight of fixed timing by default, so icons land
// in launch order at known times.

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "economy/collectable_animation_data.h"
#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_prefabs.h"
#include "economy/collectable_sender.h"
#include "economy/collectable_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "presentation/haptic_manager.h"
#include "presentation/transform_animators.h"
#include "support/game_fixture.h"
#include "ui/hud_manager.h"
#include "ui/ui_kit.h"

namespace collectabletest {

using nlohmann::json;
using namespace QuorvGamesSDKSlim::Collectable;
using QuorvGamesSDKSlim::ePoolType;

// Icon i leaves at 0.05 i s and lands 0.5 s later.
inline json LinearSend(int sendAmount, bool specific = true, int itemCost = 0, int maxAmount = 0) {
    // A flight lasts 0.1 s for the first size change, 0.3 s for the move and 0.1 s for the last
    // size change, 0.5 s in all; the eighth icon leaves at 0.35 s and lands at 0.85 s. When
    // specific is false, the count comes from the item cost and the maximum instead of sendAmount.
    return {{"AnimMode", "Linear"},
            {"LinearAnimMode",
             {{"IsSpecificAmount", specific}, {"SendAmount", sendAmount}, {"ItemCost", itemCost},
              {"MaxAmount", maxAmount}, {"DelayBetween", 0.05},
              {"InitialSizeDeltaAmount", 100}, {"InitialSizeDeltaDuration", 0.1}, {"InitialMoveOffset", {0, 50, 0}},
              {"FinalSizeDeltaAmount", 90}, {"FinalSizeDeltaDuration", 0.1},
              {"FinalAnimData", {{"Duration", 0.3}, {"Ease", "Linear"}}}}}};
}

// Increases and decreases share one burst, so the show mode alone decides which changes release
// icons.
inline json Receive(const std::string& showMode = "OnIncreaseAmount", int itemCost = 10, int maxAmount = 15) {
    // Without a delay the whole burst starts together and can be counted right after the change;
    // its 0.3 s is over within the half second that tests wait.
    json burst = {{"ItemCost", itemCost}, {"MaxAmount", maxAmount}, {"DelayBetween", 0},
                  {"BurstRadius", 80},    {"MoveDuration", 0.3},    {"IsFade", true}};
    return {{"ShowMode", showMode}, {"IsPunchIconScale", true}, {"IncreaseAnimMode", burst}, {"DecreaseAnimMode", burst}};
}

inline json Animation(json send = LinearSend(8), json receive = Receive(), float cooldown = 0.05f) {
    // keyData and valueData run in parallel, the key at an index naming the value at the same
    // index. Just Default is given, so other types depend on the fallback. The extra braces around
    // SimpleTextAnimMode make an array with one object in it.
    return {{"SendAnim", {{"keyData", {"Default"}}, {"valueData", {send}}}},
            {"ReceiveAnim", {{"keyData", {"Default"}}, {"valueData", {receive}}}},
            {"EarnMessageAnim",
             {{"keyData", {"Default"}},
              {"valueData",
               {{{"SimpleTextAnimMode",
                  {{"AppearDuration", 0.2}, {"MoveDuration", 0.2}, {"DisappearDuration", 0.2}, {"AppearOffset", 0.5},
                   {"MoveOffset", 0.5}, {"DisappearOffset", 0.5}}}}}}}},
            {"Haptics", {{"HapticsCooldown", cooldown}}}};
}

// The scene's pieces the tests reach.
struct CollectableScene {
    // Build sets these, so they point at nothing until Load has run.
    hex::Ref<CollectableUpdater> counter;
    hex::Ref<CollectableSender> sender;
    hex::Ref<hex::RectTransform> hud;

    void Build() {
        hex::GameObject& registry = hex::GameObject::Create("Managers");
        Managers& managers = registry.AddComponent<Managers>();
        managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
        managers.HapticManager =
            &hex::GameObject::Create("HapticManager", &registry.transform()).AddComponent<HapticManager>();

        PoolManager& pools = hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
        QuorvGamesSDKSlim::PoolConfig icons;
        icons.Template = CollectableUIPrefab();
        // The pool starts with fewer icons than a default send of 8 or a full burst of 15 needs,
        // so the tests also depend on it growing.
        icons.InitialQuantity = 4;
        pools.PoolItemsDefinition.Set(ePoolType::CollectableUI, icons);
        QuorvGamesSDKSlim::PoolConfig messages;
        messages.Template = CollectableEarnMessagePrefab();
        messages.InitialQuantity = 1;
        pools.PoolItemsDefinition.Set(ePoolType::CollectableEarnMessage, messages);

        // The HUD canvas and the manager share this parent, and a test reaches it through the
        // manager to add another canvas beside the HUD.
        hex::GameObject& root = hex::GameObject::Create("Game");
        hex::RectTransform& canvas = UIKit::AddPortraitCanvas("HUD", 0);
        canvas.SetParent(&root.transform(), false);
        hud = &canvas;
        canvas.gameObject().AddComponent<HUDManager>();

        // The label, icon and move target are created before the updater is added to the box, so
        // they are there whenever it looks for them.
        hex::RectTransform& box = UIKit::AddRect("Coins", canvas, UIKit::Place::At({1, 1}, {-40, -40}, {260, 100}));
        UIKit::AddLabel("Collectable Text", box, UIKit::Place::Stretch(), "0");
        UIKit::AddIcon("Collectable Icon", box, UIKit::Place::At({0, 0.5f}, {50, 0}, {90, 90}), UIKit::Icon::Coin)
            .gameObject()
            .AddComponent<QuorvGamesSDKSlim::Animation::Scaler>()
            .Duration = 0.2f;
        UIKit::AddRect("Collectable Move Target", box, UIKit::Place::At({0, 0.5f}, {50, 0}, {90, 90}));
        counter = &box.gameObject().AddComponent<CollectableUpdater>();
        AddUniversalCollectableSender(canvas);
        BuildCollectableManager(root.transform());

        hex::RectTransform& screen = UIKit::AddPortraitCanvas("Screen", 1);
        hex::RectTransform& reward = UIKit::AddRect("Reward", screen, UIKit::Place::Centre({400, 120}));
        UIKit::AddLabel("Collectable Text", reward, UIKit::Place::Stretch(), "+{0}");
        UIKit::AddIcon("Collectable Icon", reward, UIKit::Place::At({0, 0.5f}, {60, 0}, {100, 100}), UIKit::Icon::Coin);
        sender = &reward.gameObject().AddComponent<CollectableSender>();
    }

    // Installs the settings, loads the scene and sets the manager's references up; the caller
    // steps one frame.
    bool Load(const json& animation) {
        // The settings are installed before the scene loads, so the objects made in Build find the
        // test's values and not the shipped ones. The file name appears in error messages.
        AnimationData::SetInstance(AnimationData::FromJson(animation, "test-animation.json"));
        // The callback keeps a pointer to this object, which therefore has to stay alive while the
        // scene can still be loaded.
        hex::SceneManager::RegisterScene("CollectablesUnderTest", [this](hex::Scene&) { Build(); });
        if (!hex::SceneManager::LoadScene("CollectablesUnderTest")) return false;
        // The search needs the counter and the universal sender, so it can only follow a
        // successful load.
        CollectableManager::Instance().SetRefs();
        return true;
    }
};

inline int Coins() { return StorageManager::Instance().GetCollectable(eCollectableType::Coin); }
// The part of running sends that has not landed yet: after three shares of 11 from a send of 90 it
// is 57.
inline int Owed() { return StorageManager::Instance().OwedCollectable(eCollectableType::Coin); }

class CollectableTest : public hex::testing::GameTest {
protected:
    void Load(const json& animation = Animation()) {
        ASSERT_TRUE(scene.Load(animation));
        Frames(1);
        counter = scene.counter;
        sender = scene.sender;
        hud = scene.hud;
        // The records are emptied before listening starts, so amounts set during loading don't
        // count and a second Load begins afresh.
        changes.clear();
        owedAtEachChange.clear();
        // The owed amount is read inside the callback, so both vectors match index by index: in a
        // send of 90, the first change of 11 goes with 79 still owed.
        m_listening = StorageManager::OnCollectableAmountChanged.AddScoped([this](eCollectableType, int change, int) {
            changes.push_back(change);
            owedAtEachChange.push_back(Owed());
        });
    }

    // Steps whole frames until the runtime's clock has passed the given time. The small tolerance
    // keeps a rounding error in the summed frame times from costing one more frame.
    void Seconds(double seconds) {
        const double end = runtime().time().time + seconds - 1e-6;
        while (runtime().time().time < end) Frames(1);
    }
    // Icons out of the pool: flying or bursting.
    int IconsInUse() {
        int n = 0;
        // A missing list means that nothing of this type is in use and counts as zero; empty
        // references and inactive objects are skipped.
        if (const auto* list = PoolManager::Instance().ActiveObjects.Find(ePoolType::CollectableUI)) {
            for (const auto& object : list->List) n += object && object->activeInHierarchy() ? 1 : 0;
        }
        return n;
    }

    CollectableScene scene;
    hex::Ref<CollectableUpdater> counter;
    hex::Ref<CollectableSender> sender;
    hex::Ref<hex::RectTransform> hud;
    std::vector<int> changes;
    std::vector<int> owedAtEachChange;

private:
    // As the last member it is destroyed first, before the vectors that its callback writes to.
    hex::ScopedSubscription m_listening;
};

}  // namespace collectabletest
