// UI draw lists: what the UI system hands the renderer for images, fills, groups, canvases of
// every mode, and which graphics it leaves out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Checks the draw lists the UI system builds from canvases and their graphics: vertices, indices,
// commands, order and version. The fixture sets up a 540 x 960 screen and one canvas scaled
// against a 1080 x 1920 reference, so one canvas unit is half a pixel and the screen centre is
// (270, 480), with y pointing up. A test places images, runs a frame so that the system lays them
// out and rebuilds its lists, then reads the result through List. Changes to a graphic show up
// there after the next frame, not at once.
class UIDrawTest : public EngineTest {
protected:
    UIDrawTest() : ui(runtime.AddService<UISystem>(runtime)) {
        runtime.AddService<Screen>(540, 960);
        canvas = &MakeCanvas("Canvas");
    }

    // Builds the object with a RectTransform in place of the plain Transform, which the casts to
    // RectTransform in these tests rely on.
    static Canvas& MakeCanvas(const char* name) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name);
        Canvas& c = go.AddComponent<Canvas>();
        go.AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half scale on 540 x 960
        return c;
    }

    // A point-anchored image in the middle of `parent`, `size` canvas units, at `position`.
    static Image& MakeImage(Transform& parent, glm::vec2 size, glm::vec2 position = {0, 0}, const char* name = "Image") {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
        auto& rect = static_cast<RectTransform&>(go.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return go.AddComponent<Image>();
    }

    // The cast is unchecked, so the component must sit on an object made with
    // CreateWith<RectTransform>.
    static RectTransform& RectOf(Component& c) { return static_cast<RectTransform&>(c.transform()); }

    // A missing list is recorded as a failure, and an empty one is returned so that the caller can
    // go on without a null pointer. Otherwise the result refers to the system's own list, whose
    // contents can change with the next frame.
    const UIDrawList& List(const Canvas& c) const {
        const UIDrawList* list = ui.drawListOf(c);
        EXPECT_NE(list, nullptr);
        static const UIDrawList empty;
        return list ? *list : empty;
    }

    UISystem& ui;
    Canvas* canvas = nullptr;
};

// Lower left corner of the box around the vertices. An empty list leaves the huge start value, so
// check the vertex count first where that matters.
glm::vec2 MinOf(const UIDrawList& list) {
    glm::vec2 lo(1e9f);
    for (const UIVertex& v : list.vertices) lo = glm::min(lo, v.position);
    return lo;
}
// Upper right corner of the same box; an empty list gives -1e9.
glm::vec2 MaxOf(const UIDrawList& list) {
    glm::vec2 hi(-1e9f);
    for (const UIVertex& v : list.vertices) hi = glm::max(hi, v.position);
    return hi;
}
// Twice the signed area of the triangle a, b, c: positive when it runs counter-clockwise with y
// up, zero when the points lie on a line.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const glm::vec2 u = b - a, v = c - a;
    return u.x * v.y - u.y * v.x;
}

TEST_F(UIDrawTest, ImageIsAQuadInScreenPixelsWithGroupAlpha) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    // The sprite covers pixels 16 to 48 of a 64 pixel texture, so its uvs must run from 0.25 to
    // 0.75, which is the 0.25 + t * 0.5 checked below.
    auto sprite = std::make_shared<Sprite>(texture, Rect{16, 16, 32, 32});
    GameObject& outer = GameObject::CreateWith<RectTransform>("Outer", &canvas->transform());
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = GameObject::CreateWith<RectTransform>("Inner", &outer.transform());
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Image& image = MakeImage(inner.transform(), {200, 100}, {100, 0});
    image.SetSprite(sprite);
    image.SetColor({1, 0, 0, 0.8f});
    Frames(1);

    const UIDrawList& list = List(*canvas);
    ASSERT_EQ(list.vertices.size(), 4u);
    ASSERT_EQ(list.indices.size(), 6u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture.get(), texture.get());
    EXPECT_EQ(list.commands[0].firstIndex, 0u);
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_LT(list.commands[0].clip.z, 0.0f);  // no scissor
    // 200 x 100 units at half scale, 50 px right of the screen centre (270, 480).
    EXPECT_TRUE(Vec2::Approximately(MinOf(list), {270, 455}));
    EXPECT_TRUE(Vec2::Approximately(MaxOf(list), {370, 505}));
    for (const UIVertex& v : list.vertices) {
        // Each corner shows the matching corner of the sprite's part of the texture.
        const glm::vec2 t = (v.position - glm::vec2(270, 455)) / glm::vec2(100, 50);
        EXPECT_TRUE(Vec2::Approximately(v.uv, glm::vec2(0.25f) + t * 0.5f));
        // The image's alpha is multiplied by both nested groups: 0.8 * 0.5 * 0.5 = 0.2. Once the
        // inner group ignores its parents, the outer factor drops out and 0.4 remains.
        EXPECT_NEAR(v.color.a, 0.8f * 0.5f * 0.5f, 1e-6f);
        EXPECT_EQ(glm::vec3(v.color), glm::vec3(1, 0, 0));
    }
    for (std::size_t i = 0; i < list.indices.size(); i += 3) {
        EXPECT_GT(Cross(list.vertices[list.indices[i]].position, list.vertices[list.indices[i + 1]].position,
                        list.vertices[list.indices[i + 2]].position),
                    0.0f)
            << "counter-clockwise on screen";
    }

    innerGroup.SetIgnoreParentGroups(true);
    Frames(1);
    EXPECT_NEAR(List(*canvas).vertices[0].color.a, 0.8f * 0.5f, 1e-6f);
}

// The fan has the rect's centre as its hub and gets an extra triangle at each corner it passes.
// From the middle of the bottom side, a quarter passes one corner and needs 2 triangles, a half
// passes two and needs 3, three quarters pass three and need 4.
TEST_F(UIDrawTest, RadialFillIsCutIntoAFanOfTheCoveredAngle) {
    Image& image = MakeImage(canvas->transform(), {400, 400});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(Image::Radial360Bottom);
    struct Case {
        float amount;
        std::size_t triangles;
        float degrees;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0.25f, 2, 90}, Case{0.5f, 3, 180}, Case{0.75f, 4, 270}, Case{1, 2, 360}}) {
        const std::string what = "fill " + std::to_string(c.amount);
        image.SetFillAmount(c.amount);
        Frames(1);
        const UIDrawList& list = List(*canvas);
        if (c.amount >= 1.0f) {
            EXPECT_EQ(list.indices.size(), 6u) << "a full fill is the plain quad";
            continue;
        }
        ASSERT_EQ(list.indices.size(), c.triangles * 3) << what;
        const glm::vec2 centre(270, 480);
        float covered = 0;
        // Every triangle must start at the centre and run counter-clockwise, even though the fill
        // itself advances clockwise. The angles at the centre are summed to give the covered part
        // of the circle.
        for (std::size_t i = 0; i < list.indices.size(); i += 3) {
            const glm::vec2 a = list.vertices[list.indices[i]].position;
            const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
            const glm::vec2 d = list.vertices[list.indices[i + 2]].position;
            EXPECT_TRUE(Vec2::Approximately(a, centre)) << what;
            EXPECT_GT(Cross(a, b, d), 0.0f) << what;
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // return NaN, so it is clamped first.
            covered += std::acos(std::clamp(glm::dot(glm::normalize(b - a), glm::normalize(d - a)), -1.0f, 1.0f));
        }
        EXPECT_NEAR(covered * Mathf::Rad2Deg, c.degrees, 1e-2f) << what;
        // Clockwise from the bottom the first quarter lies left of the centre.
        if (c.amount > 0 && c.amount <= 0.25f) {
            EXPECT_LE(MaxOf(list).x, centre.x + 1e-3f) << what;
        }
    }

    // Counter-clockwise goes right; on a wide rect a quarter still ends mid-side.
    image.SetFillClockwise(false);
    image.SetFillAmount(0.25f);
    RectOf(image).SetSizeDelta({800, 200});
    Frames(1);
    const UIDrawList& list = List(*canvas);
    EXPECT_GE(MinOf(list).x, 270 - 1e-3f);
    // 800 x 200 units are 400 x 100 px, so the rect spans x from 70 to 470 and y from 430 to 530.
    // A quarter from the bottom ends in the middle of the right side, at (470, 480) with uv (1,
    // 0.5).
    EXPECT_TRUE(Vec2::Approximately(list.vertices.back().position, {470, 480}));
    EXPECT_NEAR(list.vertices.back().uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(list.vertices.back().uv.y, 0.5f, 1e-6f);
}

// The image covers x from 170 to 370 and y from 430 to 530. A quarter fill keeps 50 px of the
// width or 25 px of the height, measured from the chosen origin, and the uvs must be cut by the
// same share so that the picture is cropped and not squeezed.
TEST_F(UIDrawTest, LinearFillsCutTheQuadAndItsUvs) {
    Image& image = MakeImage(canvas->transform(), {400, 200});
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.25f);
    struct Case {
        Image::FillMethod method;
        int origin;
        glm::vec2 min, max, uvMin, uvMax;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, {170, 430}, {220, 530}, {0, 0}, {0.25f, 1}},
        {Image::FillMethod::Horizontal, Image::Right, {320, 430}, {370, 530}, {0.75f, 0}, {1, 1}},
        {Image::FillMethod::Vertical, Image::Bottom, {170, 430}, {370, 455}, {0, 0}, {1, 0.25f}},
        {Image::FillMethod::Vertical, Image::Top, {170, 505}, {370, 530}, {0, 0.75f}, {1, 1}},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        Frames(1);
        const UIDrawList& list = List(*canvas);
        ASSERT_EQ(list.vertices.size(), 4u);
        EXPECT_TRUE(Vec2::Approximately(MinOf(list), c.min)) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_TRUE(Vec2::Approximately(MaxOf(list), c.max)) << static_cast<int>(c.method) << "/" << c.origin;
        // The uv box is gathered separately from the position box. Together they show which part
        // of the picture lands in the visible part.
        glm::vec2 uvLo(1e9f), uvHi(-1e9f);
        for (const UIVertex& v : list.vertices) {
            uvLo = glm::min(uvLo, v.uv);
            uvHi = glm::max(uvHi, v.uv);
        }
        EXPECT_TRUE(Vec2::Approximately(uvLo, c.uvMin));
        EXPECT_TRUE(Vec2::Approximately(uvHi, c.uvMax));
    }
}

TEST_F(UIDrawTest, PreserveAspectFitsTheSpriteByThePivot) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(64, 32));
    Image& image = MakeImage(canvas->transform(), {400, 400});  // 200 x 200 px around (270, 480)
    image.SetSprite(sprite);
    // A 2:1 sprite in a 200 x 200 px square keeps the full width and gets half the height. With
    // the pivot in the middle it is centred, from y = 430 to 530.
    image.SetPreserveAspect(true);
    Frames(1);
    EXPECT_TRUE(Vec2::Approximately(MinOf(List(*canvas)), {170, 430}));
    EXPECT_TRUE(Vec2::Approximately(MaxOf(List(*canvas)), {370, 530}));
    RectOf(image).SetPivot({0, 0});  // the rect now starts at the centre; the sprite sits at its bottom
    Frames(1);
    EXPECT_TRUE(Vec2::Approximately(MinOf(List(*canvas)), {270, 480}));
    EXPECT_TRUE(Vec2::Approximately(MaxOf(List(*canvas)), {470, 580}));
    image.SetNativeSize();
    // The native size is the sprite's own 64 x 32 and is written straight to the size delta, so no
    // frame is needed before the check.
    EXPECT_EQ(RectOf(image).sizeDelta(), glm::vec2(64, 32));
}

TEST_F(UIDrawTest, OnlyVisibleGraphicsAreDrawn) {
    // Stays visible throughout, so each case must bring the count from 2 down to 1 and leave
    // exactly this image's four vertices.
    MakeImage(canvas->transform(), {100, 100}, {0, 0}, "Reference");
    struct Case {
        const char* name;
        std::function<void(Image&)> hide;
    };
    // The off-screen offsets clear the edge by the image's half size of 25 px. -700 units put its
    // centre at 270 - 350 = -80 px, and 1100 units at 480 + 550 = 1030 px, above the 960 px
    // screen.
    const Case cases[] = {
        {"inactive object", [](Image& i) { i.gameObject().SetActive(false); }},
        {"inactive parent", [](Image& i) { i.transform().parent()->gameObject().SetActive(false); }},
        {"disabled image", [](Image& i) { i.SetEnabled(false); }},
        {"transparent colour", [](Image& i) { i.SetAlpha(0); }},
        {"transparent group", [](Image& i) { i.gameObject().AddComponent<CanvasGroup>().SetAlpha(0); }},
        {"left of the screen", [](Image& i) { RectOf(i).SetAnchoredPosition({-700, 0}); }},
        {"above the screen", [](Image& i) { RectOf(i).SetAnchoredPosition({0, 1100}); }},
        {"no area", [](Image& i) { RectOf(i).SetSizeDelta({0, 100}); }},
    };
    for (const Case& c : cases) {
        // A new parent for each case lets "inactive parent" hide the image without touching the
        // reference image, and one Destroy removes the whole case.
        GameObject& holder = GameObject::CreateWith<RectTransform>("Holder", &canvas->transform());
        Image& image = MakeImage(holder.transform(), {100, 100}, {0, 0}, c.name);
        Frames(1);
        // Guards against a false pass: an image that was never drawn would also give a count of 1
        // after hiding.
        EXPECT_EQ(ui.drawnGraphics(), 2) << c.name << ": drawn before hiding";
        c.hide(image);
        Frames(1);
        EXPECT_EQ(ui.drawnGraphics(), 1) << c.name;
        EXPECT_EQ(List(*canvas).vertices.size(), 4u) << c.name;
        Destroy(holder);
        Frames(1);
    }
    // Partly on screen still counts.
    Image& edge = MakeImage(canvas->transform(), {100, 100}, {-580, 0});
    Frames(1);
    // The centre lies at 270 - 290 = -20 px and the image reaches 25 px to either side, so a strip
    // of 5 px is still on screen.
    EXPECT_EQ(ui.drawnGraphics(), 2);
    Destroy(edge.gameObject());
}

// Lists come in the order they are drawn, lowest first, so the last one ends up on top. Within a
// list, neighbouring graphics with the same texture share one command.
TEST_F(UIDrawTest, ListsComeInDrawingOrderAndGraphicsShareCommands) {
    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& front = MakeCanvas("Front");
    front.SetSortingOrder(5);
    Canvas& world = MakeCanvas("World");
    world.SetRenderMode(CanvasRenderMode::WorldSpace);
    world.SetWorldCamera(&camera);
    // The fixture's canvas (order 0) stays an overlay.

    auto texture = std::make_shared<Texture2D>(8, 8);
    MakeImage(canvas->transform(), {10, 10}, {-100, 0}, "A");
    Image& b = MakeImage(canvas->transform(), {10, 10}, {0, 0}, "B");
    // The child sits 20 units to the right of B, between B and C, so drawing order and position
    // from left to right agree for the last check.
    MakeImage(b.transform(), {10, 10}, {20, 0}, "B child");
    MakeImage(canvas->transform(), {10, 10}, {100, 0}, "C").SetSprite(Sprite::Create(texture));
    MakeImage(canvas->transform(), {10, 10}, {200, 0}, "D");
    Frames(1);

    const auto& lists = ui.drawLists();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], ui.drawListOf(world)) << "at equal orders projected canvases go under overlays";
    EXPECT_EQ(lists[1], ui.drawListOf(*canvas));
    EXPECT_EQ(lists[2], ui.drawListOf(front));
    EXPECT_EQ(lists[2]->sortingOrder, 5);
    world.SetSortingOrder(10);
    Frames(1);
    // A higher sorting order outranks the rule for equal orders: at 10 the projected canvas goes
    // above both overlays.
    EXPECT_EQ(ui.drawLists().back(), ui.drawListOf(world));

    const UIDrawList& list = List(*canvas);
    // A, B and B's child share the first command with 3 * 6 = 18 indices. C's quad takes indices
    // 18 to 23, and D starts at 24. D has no texture either, but joining it to the first command
    // would draw it before C.
    ASSERT_EQ(list.commands.size(), 3u) << "white, the texture, white again";
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[0].indexCount, 18u);
    EXPECT_EQ(list.commands[1].texture.get(), texture.get());
    EXPECT_EQ(list.commands[1].firstIndex, 18u);
    EXPECT_EQ(list.commands[2].firstIndex, 24u);
    // Hierarchy order: A, B, B's child, C, D from left to right.
    for (std::size_t quad = 1; quad < 5; ++quad) {
        // Each quad has four vertices, so stepping by 4 compares the same corner of two
        // neighbouring quads.
        EXPECT_GT(list.vertices[quad * 4].position.x, list.vertices[quad * 4 - 4].position.x) << quad;
    }
}

TEST_F(UIDrawTest, VersionChangesOnlyWithTheContents) {
    Image& image = MakeImage(canvas->transform(), {100, 100});
    Frames(1);
    const UIDrawList& list = List(*canvas);
    // Copied by value, because list refers to the live object and its version moves on with later
    // frames.
    const std::uint64_t first = list.version;
    // Same address, same buffer: the later check uses it to see that idle frames did not replace
    // the vertex storage.
    const UIVertex* storage = list.vertices.data();
    Frames(3);
    EXPECT_EQ(List(*canvas).version, first);
    EXPECT_EQ(List(*canvas).vertices.data(), storage) << "an unchanged list is left alone";

    image.SetColor({0, 1, 0, 1});
    Frames(1);
    // One change of colour raises the version by one in the frame that picks it up, and the two
    // idle frames after it add nothing. Moving the image counts as a change of contents as well.
    EXPECT_EQ(List(*canvas).version, first + 1);
    Frames(2);
    EXPECT_EQ(List(*canvas).version, first + 1);
    RectOf(image).SetAnchoredPosition({10, 0});
    Frames(1);
    EXPECT_EQ(List(*canvas).version, first + 2);
}

TEST_F(UIDrawTest, WorldCanvasIsProjectedThroughItsCamera) {
    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({1, 2, -10});
    eye.transform().LookAt(glm::vec3(0.0f));
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& world = MakeCanvas("World");
    world.SetRenderMode(CanvasRenderMode::WorldSpace);
    world.SetWorldCamera(&camera);
    auto& root = *world.rectTransform();
    root.SetPosition({0, 0, 0});  // it was laid out as an overlay until its mode changed
    root.SetSizeDelta({200, 100});
    root.SetLocalScale(glm::vec3(0.01f));  // 2 x 1 metres
    root.SetRotation(Quat::Euler(0, 30, 0));
    GameObject& fill = GameObject::CreateWith<RectTransform>("Fill", &root);
    auto& fillRect = static_cast<RectTransform&>(fill.transform());
    // Anchors from corner to corner with a zero size delta stretch the image over the whole
    // canvas, so its world corners are also the canvas corners.
    fillRect.SetAnchors({0, 0}, {1, 1});
    fillRect.SetSizeDelta({0, 0});
    fill.AddComponent<Image>();
    Frames(1);

    const UIDrawList& list = List(world);
    ASSERT_EQ(list.vertices.size(), 4u);
    const auto corners = fillRect.GetWorldCorners();
    for (const glm::vec3& corner : corners) {
        // The camera's own projection gives the expected pixel; turning the result into a vec2
        // drops the depth. A match with any vertex is enough, as the vertex order is not under
        // test here.
        const glm::vec2 expected(camera.WorldToScreenPoint(corner));
        const bool found = std::any_of(list.vertices.begin(), list.vertices.end(),
                                       [&](const UIVertex& v) { return glm::distance(v.position, expected) < 1e-2f; });
        EXPECT_TRUE(found) << "corner at " << expected.x << ", " << expected.y;
    }

    // Behind the camera nothing is drawn.
    eye.transform().LookAt(glm::vec3(2, 4, -20));
    Frames(1);
    // The camera now looks along (1, 2, -10), directly away from the origin. A perspective divide
    // would mirror points behind the camera back onto the screen, so the list has to be empty
    // rather than hold a flipped quad.
    EXPECT_TRUE(List(world).vertices.empty());
}

TEST_F(UIDrawTest, OutlineDrawsFourShiftedCopiesUnderTheGraphic) {
    Image& image = MakeImage(canvas->transform(), {100, 100});
    image.SetColor({1, 1, 1, 0.5f});
    Outline& outline = image.gameObject().AddComponent<Outline>();
    outline.SetEffectColor({0, 0, 1, 0.8f});
    outline.SetEffectDistance({4, -4});  // 2 px at half scale
    Frames(1);

    const UIDrawList& list = List(*canvas);
    // Four outline copies and the graphic make five quads: 20 vertices and 30 indices. The graphic
    // is the last quad and starts at vertex 16.
    ASSERT_EQ(list.vertices.size(), 20u);
    ASSERT_EQ(list.indices.size(), 30u);
    const glm::vec2 original = list.vertices[16].position;
    for (std::size_t k = 0; k < 4; ++k) {
        const UIVertex& copy = list.vertices[k * 4];
        // Vertex k * 4 is the same corner in each copy as vertex 16 is in the graphic. The
        // absolute value leaves open which copy goes to which diagonal.
        const glm::vec2 shift = copy.position - original;
        EXPECT_NEAR(std::abs(shift.x), 2, 1e-4f);
        EXPECT_NEAR(std::abs(shift.y), 2, 1e-4f);
        // The outline's alpha is scaled by the image's own, 0.8 * 0.5 = 0.4, so the outline fades
        // along with the graphic.
        EXPECT_NEAR(copy.color.a, 0.8f * 0.5f, 1e-6f);
        EXPECT_EQ(glm::vec3(copy.color), glm::vec3(0, 0, 1));
    }
    EXPECT_EQ(list.vertices[16].color, glm::vec4(1, 1, 1, 0.5f)) << "the graphic itself comes last";
    // The last six indices must point at the graphic's own vertices, so it is drawn over its
    // outline.
    for (std::size_t i = 24; i < 30; ++i) EXPECT_GE(list.indices[i], 16u);
}

TEST_F(UIDrawTest, TweenShortcutsDriveWhatIsDrawn) {
    // The fixture has no tween manager, so it is added here, before the first Tweens call.
    runtime.AddService<TweenManager>(runtime);
    GameObject& panel = GameObject::CreateWith<RectTransform>("Panel", &canvas->transform());
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Image& image = MakeImage(panel.transform(), {100, 100});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0);

    Tweens::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::AnchorPos(RectOf(image), {200, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(RectOf(image), {200, 200}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.02f);
    // Compared with the group's current alpha and not with 0.5, which allows a tight tolerance:
    // the list must already hold the value the tween wrote in this same frame.
    EXPECT_NEAR(List(*canvas).vertices[0].color.a, group.alpha(), 1e-6f);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(RectOf(image).anchoredPosition().x, 100, 2);
    // Runs to 1.1 s, past the end of all four tweens, so position and size can be compared
    // exactly.
    Seconds(0.6);
    EXPECT_EQ(RectOf(image).anchoredPosition(), glm::vec2(200, 0));
    EXPECT_EQ(RectOf(image).sizeDelta(), glm::vec2(200, 200));
    EXPECT_EQ(ui.drawnGraphics(), 0) << "faded out";

    Tweens::Fade(image, 0.0f, 1.0f);
    // Takes the image with it as a child of the panel, while the fade on that image still has most
    // of its second to play.
    Destroy(panel);
    Frames(2);  // the tween dies with its target
    // The four earlier tweens have finished, so zero means that the fade on the destroyed image is
    // gone too.
    EXPECT_EQ(Tweens::TotalCount(), 0);
}

}  // namespace
}  // namespace hex::testing
