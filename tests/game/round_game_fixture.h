#pragma once
// The whole game scene headless (board, pools, stickmen, groups), its first level loaded by
// the game loop as the program does, and helpers to find and poke the stickmen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/game_config.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/ai_player.h"
#include "game/cell.h"
#include "game/cells_manager.h"
#include "game/player.h"
#include "game/stickmen_generator.h"
#include "support/game_fixture.h"

namespace hexdrop::testing {

class RoundGameTest : public hex::testing::GameTest {
protected:
    // Builds the game scene and runs its first frames: the pools fill, the game loop loads
    // the level, the groups stand on the board.
    void Load() {
        hex::SceneManager::RegisterScene("GameUnderTest", [](hex::Scene& s) { BuildGameScene(s); });
        ASSERT_TRUE(hex::SceneManager::LoadScene("GameUnderTest"));
        Frames(3);
    }
    // Exactly one physics step per call.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime().Tick(0.02f);
    }
    // Whole frames until at least `seconds` of game time have passed.
    void Seconds(double seconds) {
        const double end = runtime().time().time + seconds - 1e-6;
        while (runtime().time().time < end) Frames(1);
    }
    static QuorvGamesSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }
    static std::vector<hex::Ref<Player>>& Stickmen() { return StickmenGenerator::Instance().Stickmen; }
    static std::vector<hex::Ref<AIGroupController>>& Groups() { return AIManager::Instance().Groups; }
    static AIPlayer& Rival(std::size_t group, std::size_t bot) { return *Groups().at(group)->Bots.at(bot); }

    // The cell whose collider is under the point, or nullptr.
    static Cell* CellUnder(const glm::vec3& p) {
        hex::RaycastHit hit;
        if (!hex::Physics::Raycast(p + glm::vec3(0, 0.3f, 0), {0, -1, 0}, hit, 5.0f, hex::LayerMask::Of({hex::Layers::Ground}))) {
            return nullptr;
        }
        return hit.collider->gameObject().GetComponent<Cell>();
    }
    static bool HasGround(const glm::vec3& p) { return CellUnder(p) != nullptr; }
    static hex::Animator& AnimatorOf(Character& c) { return *c.Animator(); }
    // Every stickman of the level, the player's and the rivals', dead or alive.
    std::vector<Character*> Everyone() const {
        std::vector<Character*> all;
        for (Character* c : hex::Runtime::Current().FindObjectsOfType<Character>()) all.push_back(c);
        return all;
    }
};

}  // namespace hexdrop::testing
