#include "app/scenes.h"

#include "app/game_app.h"
#include "engine/core/scene.h"

namespace hexdrop {

void RegisterScenes() {
    // The game scene is empty until the game's managers exist.
    hex::SceneManager::RegisterScene(kGameSceneName, [](hex::Scene&) {});
}

}  // namespace hexdrop
