// The board drawn offscreen at phone size, as the game scene lays it out: every tile's top
// where the camera projects its centre, and shapes that change the pixels of exactly the
// tiles that show them. With HEXDROP_SAVE_PICTURES=<folder> the frames are also written
// there as PNGs, to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/environment.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "framework/game_manager.h"
#include "game/board_builder.h"
#include "game/cells_manager.h"
#include "game/shape_manager.h"
#include "render/gl_test_support.h"

namespace {

using hex::testing::Image;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

bool TileTopLike(const glm::vec3& c) { return c.r > 200 && c.g > 140 && c.b < 170 && c.r > c.b + 70; }
// Water, brighter or darker (over a standing tile's side below the surface).
bool WaterLike(const glm::vec3& c) { return c.b > c.r + 50 && c.b > c.g; }

class BoardRenderTest : public hex::testing::GLEngineTest {
protected:
    int Width() const override { return 540; }
    int Height() const override { return 960; }

    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("Board", [](hex::Scene&) {
            hexdrop::BuildSeaAndSky();
            BuildShapeManagers();
            BuildBoard();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("Board"));
        GameManagerBase::OnLevelLoaded.Raise();
    }

    glm::ivec2 Pixel(const glm::vec3& world) const {
        const glm::vec3 p = hex::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    glm::ivec2 Centre(const Cell& cell) const { return Pixel(cell.transform().position()); }

    // Pixels within `r` of (x, y) that are not the plain tile top.
    static int Marked(const Image& image, glm::ivec2 at, int r) {
        int n = 0;
        for (int y = at.y - r; y <= at.y + r; ++y) {
            for (int x = at.x - r; x <= at.x + r; ++x) {
                const hex::Color32 c = image.At(x, y);
                n += TileTopLike(glm::vec3(c.r, c.g, c.b)) ? 0 : 1;
            }
        }
        return n;
    }

    void Save(const char* name) {
        const char* folder = std::getenv("HEXDROP_SAVE_PICTURES");
        if (!folder || !*folder) return;
        std::string why;
        EXPECT_TRUE(renderer->SaveScreenshot((std::filesystem::path(folder) / name).string(), &why)) << why;
    }
};

TEST_F(BoardRenderTest, EveryTileTopStandsOutFromTheWaterAtItsProjectedCentre) {
    Frames(5);
    const Image image = Grab();
    Save("board.png");
    const auto& cells = CellsManager::Instance().Cells;
    ASSERT_EQ(cells.size(), 61u);
    for (const hex::Ref<Cell>& cell : cells) {
        const glm::ivec2 p = Centre(*cell);
        ASSERT_TRUE(p.x > 4 && p.x < 536 && p.y > 4 && p.y < 956) << cell->name() << " off screen";
        const glm::vec3 top = image.Mean(p.x, p.y, 3);
        EXPECT_TRUE(TileTopLike(top)) << cell->name() << ": " << top.r << " " << top.g << " " << top.b;
        EXPECT_EQ(Marked(image, p, 8), 0) << cell->name();
    }
}

TEST_F(BoardRenderTest, ShapedTilesShowTheirShapesTheTargetGrowsInAtTheTopAndTheRestSinkUnderTheWater) {
    Frames(3);
    const Image before = Grab();
    ShapeManager& shapes = ShapeManager::Instance();
    shapes.SelectShape();
    CellsManager::Instance().Highlight();
    shapes.ShowShape();
    Frames(45);  // the holder's grow tween (0.5 s) is over
    const Image after = Grab();
    Save("board_highlighted.png");

    int shaped = 0;
    for (const hex::Ref<Cell>& cell : CellsManager::Instance().Cells) {
        const glm::ivec2 p = Centre(*cell);
        const bool showsShape = cell->ShapeHolder->enabled();
        shaped += showsShape ? 1 : 0;
        // A picture covers a good part of the top (its outline at least); a plain top none.
        if (showsShape) {
            EXPECT_GT(Marked(after, p, 10), 40) << cell->name();
        } else {
            EXPECT_EQ(Marked(after, p, 8), 0) << cell->name();
        }
    }
    EXPECT_GE(shaped, static_cast<int>(CellsManager::Instance().HighlightedCells.size()) + 6);
    for (const hex::Ref<Cell>& cell : CellsManager::Instance().HighlightedCells) {
        EXPECT_GT(Marked(after, Centre(*cell), 10), 40) << cell->name();
    }

    // The target at the top centre, where the overlay was plain water before.
    const glm::ivec2 top{270, 960 - 115};
    int changed = 0;
    for (int y = top.y - 50; y <= top.y + 50; y += 2) {
        for (int x = top.x - 50; x <= top.x + 50; x += 2) {
            const hex::Color32 a = before.At(x, y), b = after.At(x, y);
            changed += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 600);
    ASSERT_NE(shapes.ShapeHolder(), nullptr);
    EXPECT_FLOAT_EQ(shapes.ShapeHolder()->transform().localScale().x, 1.0f);

    // Time is up: the highlighted tiles stand with their shape, the rest show water above them.
    CellsManager::Instance().Fall();
    Frames(60);
    const Image fallen = Grab();
    Save("board_fallen.png");
    for (const hex::Ref<Cell>& cell : CellsManager::Instance().Cells) {
        const glm::ivec2 p = Centre(*cell);
        if (cell->IsHighlighted()) {
            EXPECT_GT(Marked(fallen, p, 10), 40) << cell->name();
        } else {
            const glm::vec3 c = fallen.Mean(p.x, p.y, 3);
            EXPECT_TRUE(WaterLike(c)) << cell->name() << ": " << c.r << " " << c.g << " " << c.b;
        }
    }
}

}  // namespace
