// The board as the game scene lays it out, and its cells sinking, rising and resetting.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "game/board_fixture.h"

namespace hexdrop::testing {
namespace {

// Builds the board alone and checks its layout first, then the motion of its cells. The later
// tests put shapes on cells, call Fall and Fly on the whole board or on one cell, let game time
// pass in whole frames, and read back position, layer, material and shown picture. Start delays
// vary up to a maximum, so the waits are sized for the longest one. Every test calls Load first,
// since it raises the level load that the cells and shapes start from.
TEST_F(BoardTest, SixtyOneTilesOnGroundEachWithItsNeighbourhoodNearestFirst) {
    Load();
    ASSERT_EQ(Board().Cells.size(), 61u);
    const std::size_t needed = static_cast<std::size_t>(GamePlay().MaxCellsPerGroup - 1);
    int interior = 0, corners = 0;
    for (const hex::Ref<Cell>& cell : Board().Cells) {
        EXPECT_EQ(cell->gameObject().layer(), hex::Layers::Ground);
        EXPECT_TRUE(cell->IsVisible()) << cell->name();  // the camera shows the whole board
        EXPECT_NE(cell->GetComponent<hex::MeshCollider>(), nullptr);
        const auto& near = cell->NearCells();
        ASSERT_GE(near.size(), needed) << cell->name();
        // The list starts with the cell itself, so its size is the neighbour count plus one, and
        // the distance loop starts at 1.
        EXPECT_EQ(near.front(), cell.Get());
        const glm::vec3 at = cell->transform().position();
        for (std::size_t i = 1; i < near.size(); ++i) {
            // Only the adjacent cells: the next ring is out of the query's reach.
            EXPECT_NEAR(glm::distance(near[i]->transform().position(), at), 1.05f * 1.7320508f, 1e-3f);
        }
        interior += near.size() == 7 ? 1 : 0;
        corners += near.size() == 4 ? 1 : 0;
    }
    // Rings of 1, 6, 12 and 18 make 37 cells with six neighbours each; the outer ring adds 24, of
    // which 6 are corners with three neighbours and 18 are edge cells with four.
    EXPECT_EQ(interior, 37);  // every cell inside the outer ring
    EXPECT_EQ(corners, 6);

    // Ground all over the board, seams included: a ray down between two tiles hits one.
    const glm::vec3 seam = 0.5f * (CellAt(0).transform().position() + CellAt(1).transform().position());
    EXPECT_TRUE(hex::Physics::Raycast(seam + glm::vec3(0, 2, 0), {0, -1, 0}, 5.0f, hex::LayerMask::Of({hex::Layers::Ground})));

    const hex::NavMeshBuildReport& nav = hex::NavigationWorld::Get().lastBuild();
    EXPECT_EQ(nav.polygons, 61);
    EXPECT_EQ(nav.rejected, 0);
    // The board has (37 x 6 + 18 x 4 + 6 x 3) / 2 = 156 adjacent pairs, so the bound sits just
    // under one link per pair.
    EXPECT_GT(nav.links, 150);  // neighbouring tops joined
}

TEST_F(BoardTest, FallOnAHighlightedCellKeepsItAndItsShapeAndFlyThenOnlyTakesTheShape) {
    Load();
    // A level load leaves no current shape, so one has to be selected before a cell can match it.
    Shapes().SelectShape();
    Cell& kept = CellAt(0);
    Cell& dropped = CellAt(1);
    kept.SetShape(Shapes().CurrentShape);
    dropped.SetShape(Shapes().GetRandomShape());
    ASSERT_TRUE(kept.IsHighlighted());
    ASSERT_FALSE(dropped.IsHighlighted());
    ASSERT_NE(Shown(dropped), nullptr);

    Board().Fall();
    EXPECT_EQ(Shown(dropped), nullptr);  // a sinking cell loses its shape at once
    // Long enough for the start delay and the whole fall, as the height below is compared with the
    // final value.
    Seconds(1.0);
    EXPECT_EQ(kept.transform().position(), kept.StartPosition());
    EXPECT_EQ(Shown(kept), Picture(Shapes().CurrentShape));
    EXPECT_EQ(kept.gameObject().layer(), hex::Layers::Ground);
    EXPECT_FLOAT_EQ(dropped.transform().position().y, GamePlay().FallAnimationYPosition);

    Board().Fly();
    // No frame has run since Fly, so the shape must go within the call itself.
    EXPECT_EQ(Shown(kept), nullptr);
    EXPECT_FALSE(kept.IsHighlighted());
    Seconds(1.0);
    EXPECT_EQ(kept.transform().position(), kept.StartPosition());
    EXPECT_EQ(dropped.transform().position(), dropped.StartPosition());
    for (const hex::Ref<Cell>& cell : Board().Cells) EXPECT_EQ(cell->gameObject().layer(), hex::Layers::Ground);
}

TEST_F(BoardTest, ASinkingTilesLayerChangesAfterItsDelayAndComesBackWhenItsRiseCompletes) {
    Load();
    Cell& cell = CellAt(5);
    const auto& opaque = cell.GetComponent<hex::MeshRenderer>()->sharedMaterial();
    ASSERT_FALSE(opaque->isTransparent());
    // An unchanged build count at the end shows that neither the layer changes nor the motion
    // rebuilt the navigation mesh.
    const int buildsBefore = hex::NavigationWorld::Get().lastBuild().builds;

    cell.Fall();
    EXPECT_EQ(cell.gameObject().layer(), hex::Layers::Ground);  // the delay has not passed
    EXPECT_EQ(cell.GetComponent<hex::MeshRenderer>()->sharedMaterial(), opaque);
    // The extra 0.02 s is a little over one frame at 60 per second, so even the longest delay has
    // run out.
    Seconds(Cell::k_FallMaxDelay + 0.02);
    EXPECT_EQ(cell.gameObject().layer(), hex::Layers::Default);
    EXPECT_TRUE(cell.GetComponent<hex::MeshRenderer>()->sharedMaterial()->isTransparent());
    Seconds(GamePlay().FallAnimationDuration);
    EXPECT_FLOAT_EQ(cell.transform().position().y, GamePlay().FallAnimationYPosition);

    cell.Fly();
    EXPECT_EQ(cell.gameObject().layer(), hex::Layers::Default);
    // After the longest rise delay the tile is opaque and rising, still off the ground.
    Seconds(GamePlay().CellAnimationMaxDelay + 0.02);
    EXPECT_EQ(cell.GetComponent<hex::MeshRenderer>()->sharedMaterial(), opaque);
    // With the longest delay, the rise is now 0.02 - 0.05 = 0.03 s short of its half. The second
    // wait brings the total to the full duration plus 0.02 s, so the rise is over whatever delay
    // was drawn.
    Seconds(0.5 * GamePlay().FlyAnimationDuration - 0.05);
    EXPECT_LT(cell.transform().position().y, cell.StartPosition().y - 0.01f);
    EXPECT_EQ(cell.gameObject().layer(), hex::Layers::Default);
    Seconds(0.5 * GamePlay().FlyAnimationDuration + 0.05);
    EXPECT_EQ(cell.transform().position(), cell.StartPosition());
    EXPECT_EQ(cell.gameObject().layer(), hex::Layers::Ground);

    // The walkable surface stayed as it was built.
    EXPECT_EQ(hex::NavigationWorld::Get().lastBuild().builds, buildsBefore);
}

TEST_F(BoardTest, ALevelLoadPutsEveryCellBackStandingPlainAndOnGround) {
    Load();
    Shapes().SelectShape();
    Shapes().ShowShape();
    Board().Highlight();
    ASSERT_FALSE(Board().HighlightedCells.empty());
    Board().Fall();
    Seconds(0.3);  // sinking

    LevelLoaded();
    // These checks follow the raised event with no frame between, so the handlers must finish the
    // reset before Raise returns.
    EXPECT_TRUE(Board().HighlightedCells.empty());
    EXPECT_EQ(Shapes().CurrentShape, nullptr);
    EXPECT_EQ(Shapes().ShapeHolder()->transform().localScale(), glm::vec3(0.0f));
    const auto check = [&] {
        for (const hex::Ref<Cell>& cell : Board().Cells) {
            EXPECT_EQ(cell->transform().position(), cell->StartPosition()) << cell->name();
            EXPECT_EQ(cell->gameObject().layer(), hex::Layers::Ground) << cell->name();
            EXPECT_FALSE(cell->GetComponent<hex::MeshRenderer>()->sharedMaterial()->isTransparent()) << cell->name();
            EXPECT_FALSE(cell->IsHighlighted()) << cell->name();
            EXPECT_EQ(Shown(*cell), nullptr) << cell->name();
        }
    };
    check();
    Seconds(1.0);  // nothing of the old level's motion goes on
    check();
}

}  // namespace
}  // namespace hexdrop::testing
