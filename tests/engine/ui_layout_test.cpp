// Rect layout: canvases scaled from the 1080 x 1920 reference, anchors, pivots, offsets, and
// how placements follow parents, screens and other writers of the transform.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Holds a screen and the UI system but no canvas. Each test makes its own, because the match value
// and the render mode differ between them.
class UILayoutTest : public EngineTest {
protected:
    UILayoutTest() : screen(runtime.AddService<Screen>(540, 960)) { runtime.AddService<UISystem>(runtime); }

    // A match of 0 scales by the width alone and 1 by the height alone. At 540 x 960 both give
    // 0.5.
    Canvas& MakeCanvas(float match = 0.0f) {
        GameObject& go = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas& canvas = go.AddComponent<Canvas>();
        go.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(match);
        return canvas;
    }

    // Size is added to the span between the anchors. With anchors 0 to 1 and a width of -100, the
    // rect is 1080 - 100 = 980 units wide; with both anchors on one point the span is 0 and size
    // is the plain size.
    static RectTransform& Node(Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                               glm::vec2 position, glm::vec2 size, const char* name = "Node") {
        auto& rect = static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>(name, &parent).transform());
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // The rect's world corners as an axis-aligned screen rectangle (overlay: world = pixels).
    static Rect OnScreen(const RectTransform& rect) {
        // Corner 0 is the lower left and corner 2 the upper right, so their difference is the
        // size. This holds for unrotated rects only.
        const auto c = rect.GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    Screen& screen;
};

// The label goes into every message because most callers run through tables or check several
// rects, and the numbers alone would not tell which one failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(UILayoutTest, ScaleFactorFollowsTheScreenAndTheMatch) {
    struct Case {
        int width, height;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // At 1080 x 2400 the ratios are 1 for the width and 1.25 for the height. Halfway in log space
    // is sqrt(1.25), about 1.118, where a plain average would give 1.125. Expand takes the smaller
    // ratio and Shrink the larger, whatever the match says.
    const Case cases[] = {
        {540, 960, M::MatchWidthOrHeight, 0, 0.5f},     // the reference aspect: both matches agree
        {540, 960, M::MatchWidthOrHeight, 1, 0.5f},
        {1080, 1920, M::MatchWidthOrHeight, 0.5f, 1},
        {1080, 2400, M::MatchWidthOrHeight, 0, 1},      // a taller phone
        {1080, 2400, M::MatchWidthOrHeight, 1, 1.25f},
        {1080, 2400, M::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},  // blended in log space
        {1536, 2048, M::MatchWidthOrHeight, 0, 1536.0f / 1080.0f},    // a tablet
        {1536, 2048, M::MatchWidthOrHeight, 1, 2048.0f / 1920.0f},
        {1080, 2400, M::Expand, 0, 1},
        {1080, 2400, M::Shrink, 0, 1.25f},
    };
    Canvas& canvas = MakeCanvas();
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        screen.SetResolution(c.width, c.height);
        scaler.SetScreenMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        // The new resolution and scaler settings are picked up by the layout of the next frame, so
        // the checks have to wait for it.
        Frames(1);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << what;
        // The canvas covers the screen, in canvas units.
        const Rect r = canvas.rectTransform()->rect();
        // At 1080 x 2400 with match 1 the canvas is 1080 / 1.25 = 864 units wide, and 864 * 1.25
        // gives the 1080 pixels back.
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 1e-2f) << what;
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 1e-2f) << what;
        ExpectRect(OnScreen(*canvas.rectTransform()), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, what);
    }
}

TEST_F(UILayoutTest, AnchorsPivotAndSizePlaceRectsOnTheScreen) {
    // 540 x 960 pixels show the 1080 x 1920 reference at half scale.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    };
    // In "pinned top left" the pivot lands at (20, 1920 - 30) = (20, 1890) units, pixel (10, 945).
    // The rect hangs 50 units, or 25 pixels, below it, so its lower edge is at 920. In "band along
    // the top" the width is 1080 - 40 = 1040 units, or 520 pixels.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"pinned top left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {10, 920, 50, 25}},
        {"pinned bottom right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {60, 40}, {505, 5, 30, 20}},
        {"pivot off the anchor", {0.25f, 0.75f}, {0.25f, 0.75f}, {0, 0}, {0, 0}, {100, 100}, {135, 720, 50, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"band along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-40, 200}, {10, 840, 520, 100}},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform& rect = Node(canvas.transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, c.name);
        // No frame is run in this test: a rect has to be in place as soon as it is read.
        ExpectRect(OnScreen(rect), c.screen, c.name);
        EXPECT_TRUE(Vec2::Approximately(rect.anchoredPosition(), c.position)) << c.name;
        // rect() is relative to the pivot, in canvas units (twice the pixels here).
        const Rect local = rect.rect();
        // With the pivot on the right edge and a width of 60, the rect starts at x = -60; with the
        // pivot on the left edge it starts at 0.
        EXPECT_NEAR(local.x, -c.pivot.x * local.width, 1e-3f) << c.name;
        EXPECT_NEAR(local.width, c.screen.width * 2.0f, 1e-3f) << c.name;
    }
}

TEST_F(UILayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = Node(canvas.transform(), {0, 0}, {1, 1}, {0.25f, 0.5f}, {0, 0}, {0, 0});
    // The two corners are set one after the other, so the second call must not disturb the first.
    // The size delta is the difference of the offsets, (-50, -100) - (50, 100) = (-100, -200).
    rect.SetOffsetMin({50, 100});
    rect.SetOffsetMax({-50, -100});
    // Same as a full stretch with an inset of 50 x 100 units, whatever the pivot.
    ExpectRect(OnScreen(rect), {25, 50, 490, 860}, "inset by offsets");
    EXPECT_TRUE(Vec2::Approximately(rect.offsetMin(), {50, 100}));
    EXPECT_TRUE(Vec2::Approximately(rect.offsetMax(), {-50, -100}));
    EXPECT_TRUE(Vec2::Approximately(rect.sizeDelta(), {-100, -200}));

    // The upper corner returns to (540, 960) while the lower stays at (25, 50), which leaves 515 x
    // 910 pixels.
    rect.SetOffsetMax({0, 0});
    ExpectRect(OnScreen(rect), {25, 50, 515, 910}, "upper corner back on the anchor");
    EXPECT_TRUE(Vec2::Approximately(rect.offsetMin(), {50, 100}));
}

TEST_F(UILayoutTest, SizeHelpersKeepTheAnchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& band = Node(canvas.transform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 100});
    // The anchors already span the 1080 units of the canvas, so a width of 300 has to be stored as
    // a size delta of 300 - 1080 = -780.
    band.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(band.rect().width, 300, 1e-3f);
    EXPECT_NEAR(band.sizeDelta().x, 300 - 1080, 1e-3f);
    EXPECT_TRUE(Vec2::Approximately(band.anchorMin(), {0, 0.5f}));

    RectTransform& header = Node(canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The top edge is at 1920 - 20 = 1900 units and the bottom at 1800, which is pixel 900.
    header.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 100);
    // 20 units below the top, 100 tall; x untouched.
    ExpectRect(OnScreen(header), {220, 900, 100, 50}, "inset from the top");
    // The second call sets the x axis alone, so the height and the distance from the top must
    // survive from the first.
    header.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 1080);
    ExpectRect(OnScreen(header), {0, 900, 540, 50}, "then from the left");
}

TEST_F(UILayoutTest, ChildrenFollowTheirParentRectAtOnce) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Node(canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}, "Panel");
    // Hangs from the panel's upper right corner, and the fill below is a child of this badge, so a
    // change to the panel has to pass through two levels.
    RectTransform& badge = Node(panel, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, "Badge");
    RectTransform& fill = Node(badge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, "Fill");
    RectTransform& centred = Node(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}, "Centred");

    // Only the panel is written. It now spans x 340 to 940 and y 810 to 1110 units. The badge's
    // upper right corner is then at (930, 1100), and the fill's centre at (905, 1075), pixel
    // (452.5, 537.5).
    panel.SetSizeDelta({600, 300});
    panel.SetAnchoredPosition({100, 0});
    // Read before any frame, through the plain transform: the children moved with the panel.
    EXPECT_NEAR(fill.position().x, 452.5f, 1e-3f);
    EXPECT_NEAR(fill.position().y, 537.5f, 1e-3f);
    ExpectRect(OnScreen(panel), {170, 405, 300, 150}, "panel");
    ExpectRect(OnScreen(badge), {440, 525, 25, 25}, "badge on the top right corner");
    ExpectRect(OnScreen(fill), {442.5f, 527.5f, 20, 20}, "fill inside the badge");
    ExpectRect(OnScreen(centred), {315, 475, 10, 10}, "centred child");
    EXPECT_TRUE(Vec2::Approximately(badge.anchoredPosition(), {-10, -10}));

    // A new screen size is picked up by the next frame's layout.
    screen.SetResolution(1080, 1920);
    Frames(1);
    // The scale is now 1, so pixels equal units and the badge is at (880, 1050), twice its former
    // position and size.
    ExpectRect(OnScreen(badge), {880, 1050, 50, 50}, "badge after the screen grew");
}

TEST_F(UILayoutTest, OtherWritersOfTheTransformAreRespected) {
    Canvas& canvas = MakeCanvas();
    RectTransform& left = Node(canvas.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 400}, "Left");
    RectTransform& right = Node(canvas.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {400, 400}, "Right");
    RectTransform& icon = Node(left, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}, "Icon");

    // A world write (what position tweens do) reads back as an anchored position.
    icon.SetPosition({150, 500, 0});
    // The left panel's centre is at pixel (100, 480). The icon is (50, 20) pixels away from it,
    // which is (100, 40) units at half scale.
    EXPECT_TRUE(Vec2::Approximately(icon.anchoredPosition(), {100, 40}));
    // The layout pass must keep the written position and not put the icon back to its old anchored
    // one.
    Frames(1);
    EXPECT_NEAR(icon.position().x, 150, 1e-3f);

    // Reparenting keeping the world pose keeps the icon where it is on screen...
    icon.SetParent(&right, true);
    Frames(1);
    EXPECT_NEAR(icon.position().x, 150, 1e-3f);
    EXPECT_NEAR(icon.position().y, 500, 1e-3f);
    // ...and without it keeps the anchored position in the new parent.
    icon.SetAnchoredPosition({0, 0});
    // Under the right panel the icon sat at that panel's centre, x = 440. With false the zero
    // offset is kept, so it has to jump to the left panel's centre.
    icon.SetParent(&left, false);
    // Applies the new placement without running a frame.
    icon.ForceUpdateRectTransforms();
    EXPECT_NEAR(icon.position().x, 100, 1e-3f);  // centre of the left panel
    EXPECT_TRUE(Vec2::Approximately(icon.anchoredPosition(), {0, 0}));
}

TEST_F(UILayoutTest, CameraCanvasFillsTheCameraView) {
    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({3, 2, -5});
    // A turned and shifted camera makes sure the canvas follows the camera's pose and not the
    // world axes.
    eye.transform().SetRotation(Quat::Euler(10, 20, 0));
    Camera& camera = eye.AddComponent<Camera>();

    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(8);
    RectTransform& full = Node(canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& corner = Node(canvas.transform(), {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50});
    Frames(1);

    EXPECT_NEAR(canvas.scaleFactor(), 0.5f, 1e-5f);
    // These corners are world points on a plane in front of the camera, not pixels, so they have
    // to be projected before they can be compared with the screen.
    const auto c = full.GetWorldCorners();
    const glm::vec3 bottomLeft = camera.WorldToScreenPoint(c[0]);
    const glm::vec3 topRight = camera.WorldToScreenPoint(c[2]);
    EXPECT_NEAR(bottomLeft.x, 0, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-2f);
    EXPECT_NEAR(topRight.x, 540, 1e-2f);
    EXPECT_NEAR(topRight.y, 960, 1e-2f);
    // z is the depth along the view direction, so even a corner of the screen has the plane
    // distance of 8 and not the longer straight line from the camera.
    EXPECT_NEAR(bottomLeft.z, 8, 1e-3f);
    // The same layout as on an overlay, seen through the camera.
    const glm::vec3 pinned = camera.WorldToScreenPoint(corner.GetWorldCorners()[1]);
    // Corner 1 is the upper left one: (20, 1890) units at half scale is pixel (10, 945).
    EXPECT_NEAR(pinned.x, 10, 1e-2f);
    EXPECT_NEAR(pinned.y, 945, 1e-2f);
}

}  // namespace
}  // namespace hex::testing
