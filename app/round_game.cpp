#include "app/round_game.h"

#include "app/player_line.h"
#include "app/round_hud.h"
#include "app/stickman_prefab.h"
#include "app/tutorial_hand.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/physics/physics.h"
#include "framework/game_config.h"
#include "framework/pool_manager.h"
#include "game/ai_manager.h"
#include "game/camera_manager.h"
#include "game/hat.h"
#include "game/round_manager.h"
#include "game/stickman_art.h"
#include "game/stickmen_generator.h"

namespace hexdrop {

void BuildRoundGame() {
    using QuorvGamesSDKSlim::ePoolType;
    using QuorvGamesSDKSlim::PoolConfig;
    hex::Physics::IgnoreLayerCollision(hex::Layers::Character, hex::Layers::Ground);

    const std::vector<std::string> skins = CatalogueSkinNames();
    const hex::Prefab stickman = StickmanPrefab(true, skins);
    const hex::Prefab rival = StickmanPrefab(false, skins);
    const hex::Prefab group = AIGroupPrefab();
    for (const hex::Prefab& prefab : {stickman, rival, group}) {
        if (!hex::Prefabs::Find(prefab.name())) hex::Prefabs::Register(prefab);
    }

    const int perGroup = GameConfig::Instance()->Levels.StickmenCount;
    const int groups = GameConfig::Instance()->GamePlay.AIGroupCount;
    PoolManager& pools = PoolManager::Instance();
    const auto pool = [](const hex::Prefab& prefab, int quantity) {
        PoolConfig config;
        config.Template = prefab;
        config.InitialQuantity = quantity;
        return config;
    };
    pools.PoolItemsDefinition.Set(ePoolType::Stickman, pool(stickman, perGroup));
    pools.PoolItemsDefinition.Set(ePoolType::AIGroup, pool(group, groups));
    pools.PoolItemsDefinition.Set(ePoolType::AIStickman, pool(rival, perGroup * groups));

    hex::GameObject& generatorObject = hex::GameObject::Create("StickmenGenerator");
    generatorObject.transform().SetPosition(kPlayerStart);
    auto& generator = generatorObject.AddComponent<StickmenGenerator>();
    generator.ColorMaterial = StickmanArt::RingMaterial("PlayerColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));

    auto& ai = hex::GameObject::Create("AIManager").AddComponent<AIManager>();
    ai.StartPlaces.assign(kRivalStarts.begin(), kRivalStarts.end());

    hex::GameObject::Create("RoundManager").AddComponent<RoundManager>();
    hex::GameObject::Create("HatGenerator").AddComponent<HatGenerator>();
    hex::GameObject::Create("CameraManager").AddComponent<CameraManager>();
    BuildPlayerLine();
    BuildTutorialHand(BuildRoundHud());
}

}  // namespace hexdrop
