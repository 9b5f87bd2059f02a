// The game scene as the program builds it: a loaded level puts the player's group and three
// rival groups on the board from the pools, once each; after the board highlights and drops
// its cells every stickman on a sunk cell dies within the next physics steps and is no
// longer counted; a game reset rebuilds the level from the pools without new objects.

#include <gtest/gtest.h>

#include <set>

#include "framework/game_manager.h"
#include "framework/pool_manager.h"
#include "game/round_game_fixture.h"
#include "game/shape_manager.h"

namespace hexdrop::testing {
namespace {

using QuorvGamesSDKSlim::ePoolType;

class RoundGameSceneTest : public RoundGameTest {};

TEST_F(RoundGameSceneTest, ALevelPutsFourGroupsOnTheBoardAndTheSunkCellsTakeTheirStickmen) {
    Load();
    ASSERT_EQ(CellsManager::Instance().Cells.size(), 61u);
    ASSERT_EQ(Stickmen().size(), 15u);
    ASSERT_EQ(Groups().size(), 3u);
    std::set<std::string> names;
    for (const auto& group : Groups()) {
        EXPECT_EQ(group->Bots.size(), 15u);
        names.insert(group->Data.GroupName);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(AIManager::Instance().AICount(), 45);
    std::vector<Character*> all = Everyone();
    ASSERT_EQ(all.size(), 60u);
    for (Character* c : all) {
        EXPECT_TRUE(c->GetComponent<hex::NavMeshAgent>()->isOnNavMesh()) << c->name();
        EXPECT_TRUE(HasGround(c->transform().position())) << c->name() << " is not over a tile";
        EXPECT_FALSE(c->IsDead());
    }

    ShapeManager::Instance().SelectShape();
    CellsManager::Instance().Highlight();
    ASSERT_FALSE(CellsManager::Instance().HighlightedCells.empty());
    // Where each stickman stands, before anything sinks.
    std::vector<std::pair<Character*, Cell*>> standing;
    for (Character* c : all) standing.emplace_back(c, CellUnder(c->transform().position()));
    CellsManager::Instance().Fall();
    // The sink delay is at most 0.1 s; then the ground test fails at the next step and the
    // death is reported at the one after.
    Step(8);
    int sunk = 0, alive = 0;
    for (const auto& [c, cell] : standing) {
        const bool cellSank = cell && !cell->IsHighlighted();
        if (cellSank && !HasGround(c->transform().position())) {
            ++sunk;
            EXPECT_TRUE(c->IsDead()) << c->name();
        }
        alive += c->IsDead() ? 0 : 1;
    }
    EXPECT_GT(sunk, 30) << "most of the board sinks";
    int counted = static_cast<int>(Stickmen().size()) + AIManager::Instance().AICount();
    EXPECT_EQ(counted, alive);
    for (const auto& s : Stickmen()) EXPECT_FALSE(s->IsDead());
    for (const auto& g : Groups()) {
        for (const auto& b : g->Bots) EXPECT_FALSE(b->IsDead());
    }
    // The dead keep falling into the water.
    Step(25);
    for (const auto& [c, cell] : standing) {
        if (c->IsDead()) {
            EXPECT_LT(c->transform().position().y, -1.0f) << c->name();
        }
    }
}

// The groups are taken from their pool (and so enabled and subscribed) while OnLevelLoaded
// is being raised: that raise must not call them, or each would take 15 more stickmen.
TEST_F(RoundGameSceneTest, AResetRebuildsTheLevelFromThePoolsGeneratingEachGroupOnce) {
    Load();
    const std::size_t objects = hex::Runtime::Current().FindObjectsOfType<hex::Transform>(true).size();
    for (int round = 0; round < 2; ++round) {
        GameManager::Instance().ResetGame();
        Frames(2);
        EXPECT_EQ(Stickmen().size(), 15u);
        ASSERT_EQ(Groups().size(), 3u);
        for (const auto& group : Groups()) EXPECT_EQ(group->Bots.size(), 15u) << "generated once";
        EXPECT_EQ(PoolManager::Instance().ActiveObjects[ePoolType::AIStickman].List.size(), 45u);
        EXPECT_EQ(PoolManager::Instance().ActiveObjects[ePoolType::Stickman].List.size(), 15u);
        EXPECT_EQ(hex::Runtime::Current().FindObjectsOfType<hex::Transform>(true).size(), objects);
    }
}

TEST_F(RoundGameSceneTest, AICountCountsOnlyTheLiving) {
    Load();
    AIGroupController& group = *Groups()[1];
    // Sink the ground under the first five rivals of one group: the cells go to "Default".
    std::set<Cell*> cells;
    for (std::size_t i = 0; i < group.Bots.size(); ++i) {
        if (Cell* cell = CellUnder(group.Bots[i]->transform().position())) cells.insert(cell);
    }
    for (Cell* cell : cells) cell->gameObject().SetLayer(hex::Layers::Default);
    Step(3);
    int dead = 0;
    for (Character* c : Everyone()) dead += c->IsDead() && c->GetComponent<AIPlayer>() ? 1 : 0;
    EXPECT_GE(dead, 15);
    EXPECT_TRUE(group.Bots.empty());
    EXPECT_EQ(AIManager::Instance().AICount(), 45 - dead);
    EXPECT_EQ(Groups().size(), 3u) << "a group without stickmen stays";
}

}  // namespace
}  // namespace hexdrop::testing
