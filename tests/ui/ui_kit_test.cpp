// The UI kit's rules, headless: touch targets never below k_MinTouch, texts never presses
// and never below k_MinFontSize, what takes presses and what does not, how panels and
// buttons are put together, and the sprites: made once per runtime, tintable where meant.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "ui/ui_kit.h"

namespace {

using UIKit::Icon;
using UIKit::Place;

// Written out by hand: an icon missing here is skipped by the sprite checks below.
constexpr Icon k_allIcons[] = {Icon::Coin, Icon::Star,  Icon::ArrowLeft, Icon::ArrowRight, Icon::Hand,
                               Icon::Gear, Icon::Vibration, Icon::Lock, Icon::Play,      Icon::Close,
                               Icon::Check, Icon::Music, Icon::Sound};

// The cast is unchecked, so the component must sit on an object whose transform is a
// RectTransform. A transform can be passed as well, since it is a component itself.
hex::RectTransform& RectOf(const hex::Component& c) { return static_cast<hex::RectTransform&>(c.transform()); }

// The distinct x (or y) lines of an image's mesh over its rect.
std::vector<float> Lines(hex::Image& image, int axis) {
    // The mesh is built directly from the image's current rect, so corner sizes can be measured
    // without drawing a frame.
    hex::UIMesh mesh;
    image.PopulateMesh(mesh, {}, RectOf(image).rect(), glm::vec4(1.0f));
    std::vector<float> lines;
    for (const hex::UIVertex& v : mesh.vertices) {
        const float at = v.position[axis];
        bool seen = false;
        // Neighbouring quads share their edges, so positions within 0.001 count as one line. A
        // sliced image then gives four lines on an axis, outer, inner, inner, outer, and lines[1]
        // - lines[0] is the width of its corner slice.
        for (float l : lines) seen = seen || std::abs(l - at) < 1e-3f;
        if (!seen) lines.push_back(at);
    }
    // Vertices come in mesh order. The callers index the lines from the lowest to the highest, so
    // they are sorted here.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Gives each test a fresh UI system and a laid-out root canvas. Rects are measured in canvas units
// while raycasts take screen pixels: the middle of the screen is pixel (270, 480), which is 540 by
// 960 units from a corner.
class UIKitTest : public hex::testing::EngineTest {
protected:
    UIKitTest() : ui(runtime.AddService<hex::UISystem>(runtime)) {
        runtime.AddService<hex::Screen>(540, 960);
        hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>("Canvas");
        canvas = &go.AddComponent<hex::Canvas>();
        go.AddComponent<hex::CanvasScaler>();  // 1080 x 1920 units at half scale
        // Lays the root out at once, so a test can read the rects of what it adds without running
        // a frame first.
        canvas->UpdateRootRect();
    }

    hex::Transform& Screen() { return canvas->transform(); }

    hex::UISystem& ui;
    hex::Canvas* canvas = nullptr;
};

TEST_F(UIKitTest, ButtonFacesAreRaisedToTheMinimumTouchSize) {
    hex::RectTransform& strip = UIKit::AddRect("Strip", Screen(), Place::At({0.5f, 0.0f}, {0, 100}, {600, 90}));
    struct Case {
        const char* name;
        hex::Transform* parent;
        Place place;
        glm::vec2 size;  // what the face ends up with
    };
    // The strip case expects 600 - 2 * 10 = 580 units of width. Its height would be 90 - 20 = 70,
    // which the minimum replaces. The table also relies on k_MinTouch lying between 100 and 170,
    // or the second and third rows would not hold.
    const Case cases[] = {
        {"small both ways", &Screen(), Place::Centre({60, 40}), {UIKit::k_MinTouch, UIKit::k_MinTouch}},
        {"too low only", &Screen(), Place::Centre({400, 100}), {400, UIKit::k_MinTouch}},
        {"big enough", &Screen(), Place::Centre({500, 170}), {500, 170}},
        // Stretched in a 90-unit strip: the height grows past the strip, the width is kept.
        {"stretched in a low strip", &strip, Place::Stretch(10), {580, UIKit::k_MinTouch}},
    };
    for (const Case& c : cases) {
        UIKit::ButtonLook look;
        look.label = "OK";
        hex::GameObject& face = UIKit::AddButtonFace(c.name, *c.parent, c.place, look);
        const glm::vec2 size = RectOf(face.transform()).rect().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        // The raise may change the size only: the position asked for in the place has to come
        // through as it was given.
        EXPECT_EQ(RectOf(face.transform()).anchoredPosition(), c.place.position) << c.name << ": not moved";
    }
}

TEST_F(UIKitTest, LayoutsBuiltBeforeTheirCanvasIsLaidOutGetTheirSizesFromTheLayout) {
    // As in a scene build: the root has no enabled canvas yet, so its rect is not the screen.
    hex::GameObject& root = hex::GameObject::CreateWith<hex::RectTransform>("Screens");
    hex::RectTransform& content = UIKit::AddRect("Canvas Group", root.transform(), Place::Stretch());
    // The insets go left, bottom, right, top. On a root of 1080 x 1920 this leaves 1080 - 40 - 40
    // = 1000 units of width and 1920 - 40 - 1000 = 880 of height, the size expected below.
    hex::Image& sheet = UIKit::AddPanel("Sheet", content, Place::Insets(40, 40, 40, 1000), UIKit::Palette::Panel);
    UIKit::ButtonLook look;
    look.label = "GO";
    // Stretched across the sheet, 100 units high: the height is raised, the width is the layout's.
    hex::GameObject& wide = UIKit::AddButtonFace("Wide", sheet.transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 0},
                                                                             .pivot = {0.5f, 0}, .position = {0, 60},
                                                                             .size = {-80, 100}},
                                                 look);
    // The canvas comes last on purpose. Added before the panel and the button, it would give them
    // a proper parent rect while they are built, and the test would no longer cover the early
    // case.
    root.AddComponent<hex::Canvas>();
    root.AddComponent<hex::CanvasScaler>();

    EXPECT_EQ(RectOf(sheet).rect().size(), glm::vec2(1000, 880));
    // The width follows the sheet, 1000 - 80 = 920, while the height of 100 is raised to the
    // minimum.
    EXPECT_EQ(RectOf(wide.transform()).rect().size(), glm::vec2(920, UIKit::k_MinTouch));
    // Neither the sheet's corners nor the button's were shrunk for the rects of before.
    const std::vector<float> xs = Lines(sheet, 0);
    // Four lines mean a sliced mesh with its corners apart. The assertion also protects the
    // indexing that follows.
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[1] - xs[0], UIKit::k_Corner + 1.0f, 1e-3f);
    EXPECT_NEAR(Lines(*wide.GetComponent<hex::Image>(), 0)[1] - Lines(*wide.GetComponent<hex::Image>(), 0)[0],
                UIKit::k_Corner + 1.0f, 1e-3f);
}

TEST_F(UIKitTest, OnlyAButtonsBodyTakesPresses) {
    UIKit::ButtonLook look;
    look.color = UIKit::Palette::Header;
    look.label = "CONTINUE";
    look.hasIcon = true;
    look.icon = Icon::Play;
    hex::GameObject& face = UIKit::AddButtonFace("Continue", Screen(), Place::Centre({560, 150}), look);
    hex::Image* body = face.GetComponent<hex::Image>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->raycastTarget());
    EXPECT_EQ(body->color(), UIKit::Palette::Header);
    EXPECT_EQ(body->type(), hex::Image::Type::Sliced);

    // Just the lip, the icon and the label are expected, so an extra child added by the kit would
    // show up here.
    ASSERT_EQ(face.transform().childCount(), 3);
    const hex::Transform* lip = face.transform().Find("Lip");
    const hex::Transform* icon = face.transform().Find("Icon");
    const hex::Transform* label = face.transform().Find("Label");
    ASSERT_TRUE(lip && icon && label);
    // Siblings are drawn in child order, so the first child lies beneath the later ones.
    EXPECT_EQ(face.transform().GetChild(0), lip) << "the lip first, under the rest";
    EXPECT_FALSE(lip->gameObject().GetComponent<hex::Image>()->raycastTarget());
    EXPECT_FALSE(icon->gameObject().GetComponent<hex::Image>()->raycastTarget());
    const hex::Text* text = label->gameObject().GetComponent<hex::Text>();
    EXPECT_FALSE(text->raycastTarget());
    EXPECT_EQ(text->text(), "CONTINUE");
    EXPECT_EQ(text->color(), UIKit::Palette::Paper);
    ASSERT_NE(label->gameObject().GetComponent<hex::Outline>(), nullptr);
    // The lip is the body's colour, darker, and reaches below the body only.
    EXPECT_LT(lip->gameObject().GetComponent<hex::Image>()->color().b, look.color.b);
    // A negative lower offset reaches past the parent's bottom edge. The zeros checked next keep
    // the left, right and top edges flush with the body.
    EXPECT_LT(RectOf(*lip).offsetMin().y, 0.0f);
    EXPECT_EQ(RectOf(*lip).offsetMin().x, 0.0f);
    EXPECT_EQ(RectOf(*lip).offsetMax(), glm::vec2(0.0f));

    // A press in the middle reaches the body (the label and icon let it through).
    canvas->UpdateRootRect();
    std::vector<hex::UISystem::RaycastHit> hits;
    // The press lands on the screen's centre, where the button sits. One hit, and not several,
    // shows that the lip, icon and label are absent from the result as well as not being first.
    ASSERT_EQ(ui.Raycast({270, 480}, hits), 1);
    EXPECT_EQ(hits[0].graphic, body);
}

TEST_F(UIKitTest, RoundFacesHaveFullyRoundEndsAtAnySize) {
    for (const float height : {132.0f, 160.0f, 240.0f}) {
        UIKit::ButtonLook look;
        look.round = true;
        look.hasIcon = true;
        look.icon = Icon::Gear;
        // A width of twice the height leaves room for both end caps with a straight part between
        // them. At height 132 the caps take 66 units each out of 264.
        hex::GameObject& face = UIKit::AddButtonFace("Round", Screen(), Place::Centre({height * 2.0f, height}), look);
        hex::Image& body = *face.GetComponent<hex::Image>();
        EXPECT_EQ(body.sprite(), UIKit::Pill());
        // The end caps are squares of half the height: slices at -w/2, -w/2 + h/2, ...
        const std::vector<float> xs = Lines(body, 0), ys = Lines(body, 1);
        ASSERT_EQ(xs.size(), 4u) << height;
        EXPECT_NEAR(xs[1] - xs[0], height * 0.5f, 1e-3f) << height;
        EXPECT_NEAR(xs[3] - xs[2], height * 0.5f, 1e-3f) << height;
        // Caps of half the height meet in the middle, so the inner y lines may merge into one.
        // That is why the outer distance is checked here and not the number of lines.
        EXPECT_NEAR(ys.back() - ys.front(), height, 1e-3f) << height;
        // The lip scales with it, so it meets the body the same way at every size.
        hex::Image& lip = *face.transform().Find("Lip")->gameObject().GetComponent<hex::Image>();
        // The multiplier sets how large the sprite's border comes out. Were it different on the
        // lip, its caps would have another radius than the body's and the two outlines would part
        // at the ends.
        EXPECT_FLOAT_EQ(lip.pixelsPerUnitMultiplier(), body.pixelsPerUnitMultiplier());
        const hex::Transform* icon = face.transform().Find("Icon");
        ASSERT_NE(icon, nullptr);
        // For a face 160 high the icon is 96 high. The look has no label text, which is what makes
        // this the icon-alone layout.
        EXPECT_NEAR(RectOf(*icon).rect().height, height * 0.6f, 1e-3f) << "an icon alone is centred, 0.6 of the face";
    }
}

TEST_F(UIKitTest, LabelsNeverTakePressesNorGoBelowTheSmallestSize) {
    struct Case {
        const char* name;
        UIKit::LabelStyle style;
        // What the label should end up with. A bestFitMax of 0 marks a row without best fit, and
        // the size range is then not looked at.
        int fontSize, bestFitMax;
    };
    const Case cases[] = {
        {"body", {.size = UIKit::Type::Body}, UIKit::Type::Body, 0},
        {"too small", {.size = 20}, UIKit::k_MinFontSize, 0},
        {"best fit", {.size = UIKit::Type::Title, .bestFit = true}, UIKit::Type::Title, UIKit::Type::Title},
        {"too small best fit", {.size = 24, .bestFit = true}, UIKit::k_MinFontSize, UIKit::k_MinFontSize},
    };
    // The last row asks for 24 with best fit. Both ends of its range must come out as
    // k_MinFontSize, since raising just the lower end would leave a minimum above the maximum.
    for (const Case& c : cases) {
        hex::Text& label = UIKit::AddLabel(c.name, Screen(), Place::Centre({400, 100}), "Hello", c.style);
        EXPECT_FALSE(label.raycastTarget()) << c.name;
        EXPECT_EQ(label.fontSize(), c.fontSize) << c.name;
        EXPECT_EQ(label.resizeTextForBestFit(), c.bestFitMax > 0) << c.name;
        if (c.bestFitMax > 0) {
            EXPECT_EQ(label.resizeTextMinSize(), UIKit::k_MinFontSize) << c.name;
            EXPECT_EQ(label.resizeTextMaxSize(), c.bestFitMax) << c.name;
        }
        EXPECT_EQ(label.gameObject().GetComponent<hex::Outline>(), nullptr) << c.name;
    }
    UIKit::LabelStyle outlined;
    outlined.outline = true;
    hex::Text& light = UIKit::AddLabel("Outlined", Screen(), Place::Centre({400, 100}), "Hello", outlined);
    ASSERT_NE(light.gameObject().GetComponent<hex::Outline>(), nullptr);
    EXPECT_EQ(light.gameObject().GetComponent<hex::Outline>()->effectColor(), UIKit::Palette::TextOutline);

    std::vector<hex::UISystem::RaycastHit> hits;
    // Five labels overlap at this point by now, the four of the table and the outlined one, and
    // none of them may be hit.
    EXPECT_EQ(ui.Raycast({270, 480}, hits), 0) << "texts let presses through";
}

TEST_F(UIKitTest, BestFitShrinksALongTextButNotBelowTheSmallestSize) {
    // The fitted size depends on real glyph widths, so without the font there is nothing to
    // measure and the test is skipped rather than failed.
    if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UIKit::LabelStyle style;
    style.size = UIKit::Type::Title;
    style.bestFit = true;
    hex::Text& fits = UIKit::AddLabel("Fits", Screen(), Place::Centre({900, 200}, {0, 400}), "PLAY", style);
    hex::Text& squeezed = UIKit::AddLabel("Squeezed", Screen(), Place::Centre({300, 80}), "A long sentence that cannot fit", style);
    // The pixel size is read back from the last time the text was laid out, so one frame has to
    // run before the checks.
    Frames(1);
    // Half scale: units are two pixels each.
    EXPECT_EQ(fits.lastPixelSize(), UIKit::Type::Title / 2);
    // The sentence does not fit its 300 x 80 box even at the smallest size. Best fit has to stop
    // there and let the text overflow instead of shrinking it further.
    EXPECT_EQ(squeezed.lastPixelSize(), UIKit::k_MinFontSize / 2);
}

TEST_F(UIKitTest, PanelsCastAShadowThatTakesNoPressesAndDrawsFirst) {
    hex::Image& panel = UIKit::AddPanel("Popup", Screen(), Place::Centre({800, 1000}), UIKit::Palette::Panel);
    // Added after the panel was built, so the checks below also show that the shadow stays first,
    // beneath content that arrives later.
    UIKit::AddLabel("Title", panel.transform(), Place::Stretch(), "SETTINGS");
    EXPECT_EQ(panel.gameObject().name(), "Popup");
    EXPECT_EQ(panel.sprite(), UIKit::RoundedRect());
    EXPECT_TRUE(panel.raycastTarget()) << "a popup's body catches presses";
    ASSERT_EQ(panel.transform().childCount(), 2);
    const hex::Transform* shadow = panel.transform().GetChild(0);
    EXPECT_EQ(shadow->name(), "Shadow");
    const hex::Image* shadowImage = shadow->gameObject().GetComponent<hex::Image>();
    EXPECT_FALSE(shadowImage->raycastTarget());
    EXPECT_EQ(shadowImage->type(), hex::Image::Type::Sliced);
    // The shadow has to stay see-through: less than half opaque.
    EXPECT_LT(shadowImage->color().a, 0.5f);
    // It reaches past the panel on every side, furthest at the bottom, and follows its size.
    const glm::vec2 lo = RectOf(*shadow).offsetMin(), hi = RectOf(*shadow).offsetMax();
    EXPECT_LT(lo.x, 0.0f);
    // Offsets below the left and bottom edges are negative, so a smaller number reaches further:
    // the shadow extends more at the bottom than at the left. At the top it extends less than at
    // the right, which makes it look dropped downwards.
    EXPECT_LT(lo.y, lo.x);
    EXPECT_GT(hi.x, 0.0f);
    EXPECT_GT(hi.y, 0.0f);
    EXPECT_LT(hi.y, hi.x);
    // With anchors on the parent's corners the offsets are fixed distances from its edges, so a
    // resized panel keeps its shadow without further work.
    EXPECT_EQ(RectOf(*shadow).anchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(RectOf(*shadow).anchorMax(), glm::vec2(1.0f));
}

TEST_F(UIKitTest, AScrimCoversItsParentAndTakesPresses) {
    // A plain rect carries no graphic, so it adds nothing to the hits counted below.
    hex::RectTransform& screen = UIKit::AddRect("Screen_X", Screen(), Place::Stretch());
    hex::Image& scrim = UIKit::AddScrim("Scrim", screen);
    EXPECT_EQ(RectOf(scrim).rect().size(), glm::vec2(1080, 1920));
    EXPECT_EQ(scrim.color(), UIKit::Palette::Scrim);
    std::vector<hex::UISystem::RaycastHit> hits;
    // Screen pixels: one pixel in from two opposite corners, and the centre. A scrim that was too
    // small or shifted would miss at least one of them.
    for (const glm::vec2 at : {glm::vec2(1, 1), glm::vec2(270, 480), glm::vec2(539, 959)}) {
        ASSERT_EQ(ui.Raycast(at, hits), 1) << at.x << " " << at.y;
        EXPECT_EQ(hits[0].graphic, &scrim);
    }
}

TEST_F(UIKitTest, ImagesOfBorderedSpritesAreSlicedWithRoundCorners) {
    hex::Image& card = UIKit::AddImage("Card", Screen(), Place::Centre({600, 300}), UIKit::RoundedRect(), UIKit::Palette::Panel);
    EXPECT_EQ(card.type(), hex::Image::Type::Sliced);
    // The corner slice is the corner radius plus the picture's one-unit margin.
    const std::vector<float> xs = Lines(card, 0);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[1] - xs[0], UIKit::k_Corner + 1.0f, 1e-3f);
    // Too small for two corners: they shrink together and stay round.
    hex::Image& chip = UIKit::AddImage("Chip", Screen(), Place::Centre({300, 50}), UIKit::RoundedRect(), UIKit::Palette::Panel);
    // Two full corners do not fit in a height of 50, so each gets 50 / 2 = 25. The width of 300
    // has room to spare, but its corners must shrink to 25 as well, or they would turn into
    // ellipses.
    const std::vector<float> cx = Lines(chip, 0), cy = Lines(chip, 1);
    EXPECT_NEAR(cx[1] - cx[0], 25.0f, 1e-3f);
    EXPECT_NEAR(cy[1] - cy[0], 25.0f, 1e-3f);

    hex::Image& frame = UIKit::AddImage("Frame", Screen(), Place::Centre({600, 300}), UIKit::RoundedFrame(), UIKit::Palette::PanelLine);
    // With the centre left out only the border slices are drawn, so what lies behind the frame
    // stays visible.
    EXPECT_FALSE(frame.fillCenter());
    hex::Image& disc = UIKit::AddImage("Disc", Screen(), Place::Centre({100, 100}), UIKit::Circle(), UIKit::Palette::Go);
    EXPECT_EQ(disc.type(), hex::Image::Type::Simple);
    hex::Image& icon = UIKit::AddIcon("Icon", Screen(), Place::Centre({100, 100}), Icon::Gear, UIKit::Palette::Ink);
    EXPECT_EQ(icon.type(), hex::Image::Type::Simple);
    // Keeps the icon's proportions when its rect is not of the same shape.
    EXPECT_TRUE(icon.preserveAspect());
    EXPECT_FALSE(icon.raycastTarget());
    EXPECT_EQ(icon.color(), UIKit::Palette::Ink);
}

TEST_F(UIKitTest, SpritesAreMadeOncePerRuntimeAndTintableOnesAreWhite) {
    std::vector<std::shared_ptr<hex::Sprite>> shapes = {UIKit::RoundedRect(), UIKit::RoundedFrame(), UIKit::Pill(),
                                                        UIKit::Circle(), UIKit::Ring()};
    for (const Icon icon : k_allIcons) shapes.push_back(UIKit::IconSprite(icon));
    // Compares pointers: a second call must return the cached sprite and not an equal copy.
    EXPECT_EQ(UIKit::RoundedRect(), shapes[0]) << "the same sprite on every call";
    EXPECT_EQ(UIKit::IconSprite(Icon::Lock), UIKit::IconSprite(Icon::Lock));
    EXPECT_NE(UIKit::IconSprite(Icon::Lock), UIKit::IconSprite(Icon::Play));
    // Both sprites share one texture, so the difference between them lies in how the picture is
    // cut.
    EXPECT_EQ(UIKit::Pill()->texture(), UIKit::Circle()->texture()) << "the pill is the circle, sliced";

    for (const auto& sprite : shapes) {
        const hex::Texture2D& texture = *sprite->texture();
        EXPECT_EQ(texture.filterMode(), hex::FilterMode::Trilinear) << sprite->name();
        EXPECT_EQ(texture.wrapMode(), hex::TextureWrapMode::Clamp) << sprite->name();
        EXPECT_GE(std::min(texture.width(), texture.height()), 128) << sprite->name();
        int opaque = 0, coloured = 0;
        for (const hex::Color32& c : texture.pixels()) {
            // Counts fully opaque texels, and visible ones that are not near white. Fully
            // transparent texels are left out of the second count because their colour cannot be
            // seen, and the limit of 250 leaves some slack below 255.
            opaque += c.a == 255 ? 1 : 0;
            coloured += (c.a > 0 && (c.r < 250 || c.g < 250 || c.b < 250)) ? 1 : 0;
        }
        EXPECT_GT(opaque, 0) << sprite->name() << " draws something";
        // Clamp wrapping repeats the edge texels outwards, so a corner with any alpha could smear
        // past the shape.
        EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f) << sprite->name() << " keeps clear of its edges";
        // The coin, the star and the hand are painted in several colours. Comparing pointers is
        // enough to recognise them, because a runtime hands out the same sprite for an icon each
        // time.
        const bool ownColours = sprite == UIKit::IconSprite(Icon::Coin) || sprite == UIKit::IconSprite(Icon::Star) ||
                                sprite == UIKit::IconSprite(Icon::Hand);
        if (ownColours) {
            EXPECT_GT(coloured, opaque / 2) << sprite->name() << " has its own colours";
        } else {
            // An image's colour multiplies the texel: white gives exactly that colour, while any
            // other texel would shift it.
            EXPECT_EQ(coloured, 0) << sprite->name() << " is white, so its image's colour tints it";
        }
    }

}

TEST(UIKitSprites, EachRuntimeMakesItsOwnFromTheSameTexels) {
    // Held past the end of its runtime. This keeps the old texels readable for the comparison and
    // the old sprite's address in use, so the new sprite cannot land on it and pass for the same
    // one.
    std::shared_ptr<hex::Sprite> first;
    {
        // The inner scope ends this runtime before the next one is made, so the two never exist
        // side by side.
        hex::Runtime runtime(hex::RuntimeConfig{.seed = 1, .seeded = true});
        first = UIKit::RoundedRect();
    }
    hex::Runtime runtime(hex::RuntimeConfig{.seed = 1, .seeded = true});
    const std::shared_ptr<hex::Sprite>& again = UIKit::RoundedRect();
    EXPECT_NE(again, first);
    EXPECT_NE(again->texture(), first->texture());
    const auto a = first->texture()->pixels(), b = again->texture()->pixels();
    // The form of std::equal with both ends given also fails when the lengths differ, where the
    // shorter form could read past the end.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    EXPECT_EQ(again->border(), first->border());
}

TEST(UIKitPlace, PlacesAndShades) {
    const Place inset = Place::Insets(10, 20, 30, 40);
    EXPECT_EQ(inset.anchorMin, glm::vec2(0.0f));
    EXPECT_EQ(inset.anchorMax, glm::vec2(1.0f));
    // The size is relative to the anchors, so insets make it negative: -(10 + 30) and -(20 + 40).
    EXPECT_EQ(inset.size, glm::vec2(-40, -60));
    // With a centred pivot the position is half the difference of opposite insets: (10 - 30) / 2
    // and (20 - 40) / 2.
    EXPECT_EQ(inset.position, glm::vec2(-10, -10));
    EXPECT_EQ(Place::Stretch(5).size, glm::vec2(-10));
    const Place at = Place::At({1, 0}, {-20, 30}, {100, 50});
    EXPECT_EQ(at.pivot, glm::vec2(1, 0));
    // One point serves as both anchors and the pivot, so the rect keeps its corner at that point
    // of the parent whatever its size.
    EXPECT_EQ(at.anchorMin, at.anchorMax);

    // Shading by 0.2 keeps 0.8 of each colour channel, so 0.5 becomes 0.4 and 1.0 becomes 0.8. The
    // alpha is left alone.
    const glm::vec4 shaded = UIKit::Shade({0.5f, 1.0f, 0.2f, 0.7f}, 0.2f);
    EXPECT_NEAR(shaded.r, 0.4f, 1e-6f);
    EXPECT_NEAR(shaded.g, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(shaded.a, 0.7f);
    // An amount of 2 would scale the channels by -1. They stop at 0 instead, which gives black
    // with the alpha kept.
    EXPECT_EQ(UIKit::Shade(UIKit::Palette::Go, 2.0f), glm::vec4(0, 0, 0, 1)) << "clamped";
}

}  // namespace
