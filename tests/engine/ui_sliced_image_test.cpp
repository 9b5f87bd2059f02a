// Sliced (9-slice) images: the border strips keep their size in canvas units, the middle
// stretches, small rects shrink the borders, the texture coordinates follow the slices.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// The distinct values of one coordinate of the mesh's vertices, ascending.
std::vector<float> Distinct(const UIMesh& mesh, float (*get)(const UIVertex&)) {
    std::set<float> values;
    for (const UIVertex& v : mesh.vertices) values.insert(get(v));
    return {values.begin(), values.end()};
}
float X(const UIVertex& v) { return v.position.x; }
float Y(const UIVertex& v) { return v.position.y; }
float U(const UIVertex& v) { return v.uv.x; }
float V(const UIVertex& v) { return v.uv.y; }

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " [" << i << "]";
}

float Area(const UIMesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0.0f) << "counter-clockwise, no degenerate triangles";
        area += cross * 0.5f;
    }
    return area;
}

class SlicedImageTest : public EngineTest {
protected:
    Image& MakeImage(std::shared_ptr<Sprite> sprite) {
        GameObject& go = GameObject::CreateWith<RectTransform>("Sliced");
        Image& image = go.AddComponent<Image>();
        image.SetSprite(std::move(sprite));
        image.SetType(Image::Type::Sliced);
        return image;
    }
    static UIMesh Build(Image& image, const Rect& rect) {
        UIMesh mesh;
        image.PopulateMesh(mesh, {}, rect, glm::vec4(1.0f));
        return mesh;
    }

    // A 64 x 64 texture; the sprite is its upper-right 48 x 40 part, with borders
    // left 8, bottom 4, right 12, top 16 pixels.
    std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(64, 64);
    const Rect spriteRect{16, 24, 48, 40};
    const glm::vec4 border{8, 4, 12, 16};
};

TEST_F(SlicedImageTest, BordersKeepTheirSizeInUnitsWhileTheMiddleStretches) {
    struct Case {
        const char* name;
        float pixelsPerUnit;
        float multiplier;
        Rect rect;
        std::vector<float> xs, ys;  // expected slice lines
    };
    const Case cases[] = {
        // 100 pixels per unit: a border pixel is a canvas unit.
        {"reference density", 100, 1, {-150, -100, 300, 200}, {-150, -142, 138, 150}, {-100, -96, 84, 100}},
        // Twice as dense a sprite, or a multiplier of 2: borders half as wide.
        {"dense sprite", 200, 1, {0, 0, 300, 200}, {0, 4, 294, 300}, {0, 2, 192, 200}},
        {"multiplier", 100, 2, {0, 0, 300, 200}, {0, 4, 294, 300}, {0, 2, 192, 200}},
        {"multiplier below one", 100, 0.5f, {0, 0, 300, 200}, {0, 16, 276, 300}, {0, 8, 168, 200}},
        // Narrower than left + right (20 units): both shrink by 10 / 20; the height still fits.
        {"narrow rect", 100, 1, {0, 0, 10, 200}, {0, 4, 10}, {0, 4, 184, 200}},
        // Lower than bottom + top (20 units): 4 : 16 shared out over 5.
        {"low rect", 100, 1, {0, 0, 300, 5}, {0, 8, 288, 300}, {0, 1, 5}},
    };
    for (const Case& c : cases) {
        auto sprite = std::make_shared<Sprite>(texture, spriteRect, glm::vec2(0.5f), c.pixelsPerUnit, "Frame", border);
        Image& image = MakeImage(sprite);
        image.SetPixelsPerUnitMultiplier(c.multiplier);
        const UIMesh mesh = Build(image, c.rect);
        ASSERT_EQ(mesh.vertices.size(), 16u) << c.name;
        ExpectNear(Distinct(mesh, X), c.xs, std::string(c.name) + " x");
        ExpectNear(Distinct(mesh, Y), c.ys, std::string(c.name) + " y");
        EXPECT_NEAR(Area(mesh), c.rect.width * c.rect.height, 1e-2f) << c.name << ": the cells tile the rect";
        // The texture coordinates cut the sprite at its borders, whatever the rect.
        ExpectNear(Distinct(mesh, U), {16.0f / 64, 24.0f / 64, 52.0f / 64, 1.0f}, std::string(c.name) + " u");
        ExpectNear(Distinct(mesh, V), {24.0f / 64, 28.0f / 64, 48.0f / 64, 1.0f}, std::string(c.name) + " v");
        EXPECT_EQ(mesh.texture.get(), texture.get());
    }
}

TEST_F(SlicedImageTest, EachCornerQuadShowsItsCornerOfTheSprite) {
    Image& image = MakeImage(std::make_shared<Sprite>(texture, spriteRect, glm::vec2(0.5f), 100.0f, "Frame", border));
    const UIMesh mesh = Build(image, {-150, -100, 300, 200});
    struct Corner {
        glm::vec2 position, uv;
    };
    const Corner corners[] = {
        {{-150, -100}, {16.0f / 64, 24.0f / 64}}, {{-142, -96}, {24.0f / 64, 28.0f / 64}},  // lower left
        {{150, 100}, {1, 1}},                     {{138, 84}, {52.0f / 64, 48.0f / 64}},    // upper right
        {{-150, 100}, {16.0f / 64, 1}},           {{150, -100}, {1, 24.0f / 64}},
    };
    for (const Corner& c : corners) {
        const auto found = std::find_if(mesh.vertices.begin(), mesh.vertices.end(), [&](const UIVertex& v) {
            return glm::length(v.position - c.position) < 1e-4f;
        });
        ASSERT_NE(found, mesh.vertices.end()) << c.position.x << " " << c.position.y;
        EXPECT_NEAR(found->uv.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(found->uv.y, c.uv.y, 1e-5f);
    }
}

TEST_F(SlicedImageTest, WithoutTheCentreOnlyTheFrameIsDrawn) {
    Image& image = MakeImage(std::make_shared<Sprite>(texture, spriteRect, glm::vec2(0.5f), 100.0f, "Frame", border));
    image.SetFillCenter(false);
    const UIMesh mesh = Build(image, {0, 0, 300, 200});
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    // The rect less the middle (280 x 180 units).
    EXPECT_NEAR(Area(mesh), 300.0f * 200.0f - 280.0f * 180.0f, 1e-2f);
}

TEST_F(SlicedImageTest, SpritesWithoutBordersAndOtherTypesDrawOneQuad) {
    // Sliced without a border: the plain stretched sprite, preserveAspect not applied.
    Image& plain = MakeImage(std::make_shared<Sprite>(texture, spriteRect));
    plain.SetPreserveAspect(true);
    UIMesh mesh = Build(plain, {0, 0, 300, 100});
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectNear(Distinct(mesh, X), {0, 300}, "x");

    // A bordered sprite in a Simple image ignores the border.
    Image& simple = MakeImage(std::make_shared<Sprite>(texture, spriteRect, glm::vec2(0.5f), 100.0f, "Frame", border));
    simple.SetType(Image::Type::Simple);
    mesh = Build(simple, {0, 0, 300, 100});
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectNear(Distinct(mesh, U), {16.0f / 64, 1.0f}, "u");

    EXPECT_TRUE(Build(simple, {0, 0, 0, 100}).vertices.empty());
    simple.SetType(Image::Type::Sliced);
    EXPECT_TRUE(Build(simple, {0, 0, 0, 100}).vertices.empty()) << "no area, nothing drawn";
}

TEST_F(SlicedImageTest, SpriteBordersAreClampedToTheirRect) {
    const auto sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 20, 10}, glm::vec2(0.5f), 100.0f, "S",
                                                 glm::vec4(-3, 8, 30, 8));
    EXPECT_EQ(sprite->border(), glm::vec4(0, 5, 20, 5));
    EXPECT_TRUE(sprite->hasBorder());
    EXPECT_FALSE(Sprite::Create(texture)->hasBorder());
    EXPECT_EQ(Sprite::Create(texture, 100.0f, "S", glm::vec4(1, 2, 3, 4))->border(), glm::vec4(1, 2, 3, 4));
}

TEST_F(SlicedImageTest, OnScreenTheBordersScaleWithTheCanvas) {
    // Through the UI system: a 1080-wide reference canvas on a 540-wide screen draws at half
    // scale, so an 8-unit border is 4 pixels.
    auto& ui = runtime.AddService<UISystem>(runtime);
    runtime.AddService<Screen>(540, 960);
    GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    GameObject& go = GameObject::CreateWith<RectTransform>("Sliced", &root.transform());
    static_cast<RectTransform&>(go.transform()).SetSizeDelta({300, 200});
    Image& image = go.AddComponent<Image>();
    image.SetSprite(std::make_shared<Sprite>(texture, spriteRect, glm::vec2(0.5f), 100.0f, "Frame", border));
    image.SetType(Image::Type::Sliced);
    Frames(1);
    const UIDrawList* list = ui.drawListOf(canvas);
    ASSERT_NE(list, nullptr);
    std::set<float> xs;
    for (const UIVertex& v : list->vertices) xs.insert(v.position.x);
    ExpectNear({xs.begin(), xs.end()}, {195, 199, 339, 345}, "screen x");
}

}  // namespace
}  // namespace hex::testing
