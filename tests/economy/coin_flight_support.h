#pragma once
// The coin counter that result and shop screens send coins to in tests, as the game scene has
// it: top right on its own canvas above the screens, with the pool of flying icons and the
// collectables' manager pointing at it.

#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_prefabs.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "framework/pool_manager.h"
#include "ui/ui_kit.h"

namespace economytest {

inline void BuildCoinFlights() {
    using QuorvGamesSDKSlim::Collectable::eCollectableType;
    using UIKit::Place;
    hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    QuorvGamesSDKSlim::PoolConfig icons;
    icons.Template = QuorvGamesSDKSlim::Collectable::CollectableUIPrefab();
    icons.InitialQuantity = 12;
    if (!hex::Prefabs::Find(icons.Template.name())) hex::Prefabs::Register(icons.Template);
    PoolManager::Instance().PoolItemsDefinition.Set(QuorvGamesSDKSlim::ePoolType::CollectableUI, icons);

    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Counters", 30);
    hex::RectTransform& counter = UIKit::AddRect("Coin Counter", canvas, Place::At({1, 1}, {-40, -24}, {280, 96}));
    UIKit::AddLabel("Collectable Text", counter, Place::Stretch(), "0");
    UIKit::AddIcon("Collectable Icon", counter, Place::At({0, 0.5f}, {0, 0}, {90, 90}), UIKit::Icon::Coin);
    UIKit::AddRect("Collectable Move Target", counter, Place::At({0, 0.5f}, {0, 0}, {90, 90}));
    auto& updater = counter.gameObject().AddComponent<QuorvGamesSDKSlim::Collectable::CollectableUpdater>();
    auto& manager = QuorvGamesSDKSlim::Collectable::BuildCollectableManager(canvas);
    manager.SetRefs();
    manager.m_DefaultCollectableTargetDictionary.Set(eCollectableType::Coin, &updater);
}

}  // namespace economytest
