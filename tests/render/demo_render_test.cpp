// The demo scene drawn offscreen at phone size: sky, water and board where the camera puts
// them, a PNG that reads back as what was drawn, and a sinking tile changing its pixels.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "app/demo_scene.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "render/gl_test_support.h"

namespace hexdrop {
namespace {

using hex::testing::Image;

bool SkyLike(const glm::vec3& c) { return c.b > 200 && c.b >= c.r && c.b >= c.g && c.r > 90; }
bool WaterLike(const glm::vec3& c) { return c.b > 150 && c.b > c.r + 50 && c.b > c.g; }
bool TileTopLike(const glm::vec3& c) { return c.r > 200 && c.g > 140 && c.b < 170 && c.r > c.b + 70; }

class DemoRenderTest : public hex::testing::GLEngineTest {
protected:
    int Width() const override { return 540; }
    int Height() const override { return 960; }

    void Load(const DemoOptions& options) {
        hex::SceneManager::RegisterScene("DemoUnderTest", [options](hex::Scene& s) { BuildDemoScene(s, options); });
        ASSERT_TRUE(hex::SceneManager::LoadScene("DemoUnderTest"));
        board = hex::Runtime::Current().FindObjectsOfType<DemoBoard>().front();
    }
    // Pixel of a world point, origin bottom left.
    glm::ivec2 Pixel(const glm::vec3& world) const {
        const glm::vec3 p = hex::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    DemoBoard* board = nullptr;
};

TEST_F(DemoRenderTest, SkyWaterAndBoardAppearWhereTheCameraPutsThem) {
    Load({.characters = 6, .autoSink = false});
    Frames(20);
    const Image image = Grab();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Not blank: many different colours.
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i < image.pixels.size(); i += 97) {
        const hex::Color32 c = image.pixels[i];
        seen.push_back((c.r << 16) | (c.g << 8) | c.b);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 200);

    for (const int x : {20, 270, 520}) {
        const glm::vec3 top = image.Mean(x, 950, 6);
        EXPECT_TRUE(SkyLike(top)) << "top row at x " << x << ": " << top.r << " " << top.g << " " << top.b;
    }
    for (const int x : {15, 525}) {
        const glm::vec3 corner = image.Mean(x, 15, 8);
        EXPECT_TRUE(WaterLike(corner)) << "bottom corner at x " << x << ": " << corner.r << " " << corner.g << " "
                                       << corner.b;
    }
    // The top of every tile of the inner rings, at its centre (walkers may stand on a few).
    int tops = 0, checked = 0;
    for (int i = 0; i < 19; ++i) {
        const glm::ivec2 p = Pixel(board->tiles()[static_cast<std::size_t>(i)].home);
        ASSERT_TRUE(p.x > 0 && p.x < 540 && p.y > 0 && p.y < 960) << "tile " << i << " off screen";
        ++checked;
        tops += TileTopLike(image.Mean(p.x, p.y, 3)) ? 1 : 0;
    }
    EXPECT_GE(tops, checked - 4);
    EXPECT_TRUE(TileTopLike(image.Mean(Pixel(board->tiles()[0].home).x, Pixel(board->tiles()[0].home).y, 4)));
}

TEST_F(DemoRenderTest, ASunkTileShowsWaterWhereItsTopWas) {
    Load({.characters = 0, .autoSink = false});
    Frames(5);
    const int tile = 1;
    const glm::ivec2 p = Pixel(board->tiles()[tile].home);
    const glm::vec3 before = Grab().Mean(p.x, p.y, 5);
    ASSERT_TRUE(TileTopLike(before));

    ASSERT_TRUE(board->Sink(tile));
    EXPECT_FALSE(board->Sink(tile));
    Frames(90);
    const Image sunk = Grab();
    const glm::vec3 after = sunk.Mean(p.x, p.y, 5);
    EXPECT_TRUE(WaterLike(after)) << after.r << " " << after.g << " " << after.b;
    // Its neighbours did not move.
    const glm::ivec2 q = Pixel(board->tiles()[0].home);
    EXPECT_TRUE(TileTopLike(sunk.Mean(q.x, q.y, 5)));

    ASSERT_TRUE(board->Raise(tile));
    Frames(90);
    EXPECT_TRUE(TileTopLike(Grab().Mean(p.x, p.y, 5)));
}

// White pixels in a box (origin bottom left).
int WhitePixels(const Image& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const hex::Color32 c = image.At(x, y);
            n += (c.r > 245 && c.g > 245 && c.b > 245) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(DemoRenderTest, TheHudTitleIsDrawnOverTheWorldThroughTheUISystem) {
    // The title sits 85 px below the top edge at this size; the world there is pale haze.
    Load({.characters = 0, .autoSink = false, .hud = true});
    Frames(3);
    EXPECT_GT(WhitePixels(Grab(), 130, 850, 410, 905), 1500);

    hex::SceneManager::RegisterScene("DemoWithoutHud", [](hex::Scene& s) {
        BuildDemoScene(s, {.characters = 0, .autoSink = false, .hud = false});
    });
    ASSERT_TRUE(hex::SceneManager::LoadScene("DemoWithoutHud"));
    Frames(3);
    EXPECT_LT(WhitePixels(Grab(), 130, 850, 410, 905), 20);
}

TEST_F(DemoRenderTest, TheScreenshotFileHoldsTheFrameTopRowFirst) {
    Load({.characters = 3, .autoSink = true});
    Frames(10);
    const Image image = Grab();
    const auto path = dataDir / "shot.png";
    std::string why;
    ASSERT_TRUE(renderer->SaveScreenshot(path.string(), &why)) << why;

    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // File row 0 is the image's top row, the renderer's row h - 1.
    int mismatches = 0;
    for (int y = 0; y < h; y += 37) {
        for (int x = 0; x < w; x += 29) {
            const stbi_uc* f = data + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            const hex::Color32 c = image.At(x, h - 1 - y);
            mismatches += (f[0] != c.r || f[1] != c.g || f[2] != c.b || f[3] != 255) ? 1 : 0;
        }
    }
    stbi_image_free(data);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace hexdrop
