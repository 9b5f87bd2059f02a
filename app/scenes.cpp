#include "app/scenes.h"

#include "app/environment.h"
#include "app/game_app.h"
#include "economy/shop_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "game/board_builder.h"

namespace hexdrop {

// The game scene: the world (sky, sea, camera, sun), the registry object with its service
// managers as children, the pools, the shop, and the board with its shape managers. Every
// component wakes by its start-up priority once the whole scene exists.
void BuildGameScene(hex::Scene&) {
    BuildSeaAndSky();

    hex::GameObject& registry = hex::GameObject::Create("Managers");
    Managers& managers = registry.AddComponent<Managers>();

    StorageManager& storage = hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
    GameManager& game = hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
    managers.Storage = &storage;
    managers.GameManager = &game;

    hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    hex::GameObject::Create("ShopManager").AddComponent<QuorvGamesSDKSlim::Shop::ShopManager>();

    BuildShapeManagers();
    BuildBoard();
}

void RegisterScenes() { hex::SceneManager::RegisterScene(kGameSceneName, BuildGameScene); }

}  // namespace hexdrop
