// Texts: glyph quads from the shared atlas placed inside their rect, alignment, wrapping, best
// fit, rich text, and when layouts and rasterising happen. Needs fonts-dejavu-core.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// These tests run real texts through the UI system and judge them by the vertices and commands in
// the canvas's draw list. Each fixture test makes labels under one half-scale canvas, runs a frame
// so that layout and drawing happen, then reads the list and compares it with the label's screen
// rect. Changing a text's property shows in the list only after another frame, so every change is
// followed by a call to Frames. The glyph atlas is shared by the texts of a test, which is why
// some checks count rasterised glyphs before and after a change. The last test builds its own
// runtime to cover the case with no fonts.
class UITextTest : public EngineTest {
protected:
    // The UI system is a reference member, so it is bound in the initialiser list; the runtime it
    // comes from belongs to the base class and already exists by then.
    UITextTest() : ui(runtime.AddService<UISystem>(runtime)) {
        runtime.AddService<Screen>(540, 960);
        GameObject& go = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &go.AddComponent<Canvas>();
        go.AddComponent<CanvasScaler>();  // half scale: 60-unit text is 30 px on screen
    }

    void RequireFonts() {
        if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }

    // A label of `size` canvas units in the middle of the screen.
    Text& MakeText(std::string s, glm::vec2 size = {800, 200}, int fontSize = 60, glm::vec2 position = {0, 0}) {
        // Parenting to the canvas makes the label take the canvas scale: the default 800 x 200
        // units cover 400 x 100 pixels.
        GameObject& go = GameObject::CreateWith<RectTransform>("Label", &canvas->transform());
        auto& rect = static_cast<RectTransform&>(go.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        Text& text = go.AddComponent<Text>();
        text.SetText(std::move(s));
        text.SetFontSize(fontSize);
        return text;
    }

    // The result is dereferenced unchecked, so a frame must have run with the canvas in place
    // before this is called.
    const UIDrawList& List() const { return *ui.drawListOf(*canvas); }

    // Screen box of a rect.
    static Rect OnScreen(const Component& c) {
        // Corners 0 and 2 are diagonal opposites, lower left and upper right, so their difference
        // is the size.
        const auto corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }

    UISystem& ui;
    Canvas* canvas = nullptr;
};

struct Box {
    // The limits start inverted so that the first vertex replaces both; an empty list leaves min
    // above max.
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
};
Box Bounds(const UIDrawList& list, std::size_t first = 0, std::size_t count = ~std::size_t{0}) {
    Box b;
    // The count is capped before first is added, because the default count is the largest size_t
    // and the sum would wrap: with first 4 it would come to 3 and no vertex would be read.
    const std::size_t end = std::min(list.vertices.size(), first + std::min(count, list.vertices.size()));
    for (std::size_t i = first; i < end; ++i) {
        b.min = glm::min(b.min, list.vertices[i].position);
        b.max = glm::max(b.max, list.vertices[i].position);
    }
    return b;
}
// Lines of text: glyph centres cluster per line, a line height (about 35 px here) apart.
int Rows(const UIDrawList& list) {
    std::vector<float> centres;
    for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        // Vertices q and q + 2 are opposite corners of a glyph's quad, so their mean height is its
        // centre.
        centres.push_back((list.vertices[q].position.y + list.vertices[q + 2].position.y) * 0.5f);
    }
    std::sort(centres.begin(), centres.end());
    int rows = centres.empty() ? 0 : 1;
    // After sorting, a gap above 15 pixels starts a new row: centres 100, 104, 137, 140 have gaps
    // 4, 33, 3 and give 2 rows. The threshold suits 30-pixel text; much smaller text would have
    // its lines merged.
    for (std::size_t i = 1; i < centres.size(); ++i) rows += centres[i] - centres[i - 1] > 15.0f ? 1 : 0;
    return rows;
}

TEST_F(UITextTest, GlyphQuadsComeFromTheAtlasAndStayInsideTheRect) {
    RequireFonts();
    Text& text = MakeText("Hello world");
    Frames(1);

    const UIDrawList& list = List();
    ASSERT_EQ(list.vertices.size(), 10u * 4u) << "one quad per inked letter, none for the space";
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& atlas = ui.fonts().atlas();
    EXPECT_EQ(list.commands[0].texture.get(), atlas.get());
    // 60 units at half scale.
    EXPECT_EQ(text.lastPixelSize(), 30);

    const Rect rect = OnScreen(text);
    for (std::size_t q = 0; q < list.vertices.size(); q += 4) {
        const UIVertex& bl = list.vertices[q];
        const UIVertex& tr = list.vertices[q + 2];
        // The upper right corner is pulled in by a thousandth of a pixel so that a quad ending
        // exactly on the rect's edge still counts as inside.
        EXPECT_TRUE(rect.Contains(bl.position) && rect.Contains(tr.position - glm::vec2(1e-3f))) << "quad " << q / 4;
        // Glyphs are rasterised at their screen size: one texel per pixel.
        EXPECT_NEAR((tr.uv.x - bl.uv.x) * static_cast<float>(atlas->width()), tr.position.x - bl.position.x, 1e-3f);
        EXPECT_NEAR((tr.uv.y - bl.uv.y) * static_cast<float>(atlas->height()), tr.position.y - bl.position.y, 1e-3f);
        // And land on whole pixels.
        EXPECT_EQ(bl.position.x, std::round(bl.position.x));
    }
    // The atlas holds the coverage in alpha of white texels.
    const Color32 sample = atlas->pixels()[0];
    EXPECT_EQ(sample.a, 0);
    // The loop stops at the first texel with coverage, and the flag makes sure there was one;
    // otherwise an empty atlas would pass the colour check.
    bool inked = false;
    for (const Color32& p : atlas->pixels()) {
        if (p.a == 0) continue;
        inked = true;
        EXPECT_EQ(p.r, 255);
        break;
    }
    EXPECT_TRUE(inked);
}

TEST_F(UITextTest, AlignmentMovesTheGlyphsWithinTheRect) {
    RequireFonts();
    Text& text = MakeText("Hello", {800, 400});
    const Rect rect = OnScreen(text);
    Box boxes[9];
    for (int a = 0; a < 9; ++a) {
        // The cast relies on TextAnchor numbering its nine values from 0 to 8; the lambda below
        // indexes the boxes by the same numbers.
        text.SetAlignment(static_cast<TextAnchor>(a));
        Frames(1);
        boxes[a] = Bounds(List());
        EXPECT_GE(boxes[a].min.x, rect.x) << a;
        EXPECT_LE(boxes[a].max.x, rect.x + rect.width) << a;
        EXPECT_GE(boxes[a].min.y, rect.y) << a;
        EXPECT_LE(boxes[a].max.y, rect.y + rect.height) << a;
    }
    const auto at = [&](TextAnchor a) { return boxes[static_cast<int>(a)]; };
    // Left, centre and right columns: same size, spaced evenly, hugging their sides.
    const float left = at(TextAnchor::MiddleLeft).min.x, centre = at(TextAnchor::MiddleCenter).min.x,
                right = at(TextAnchor::MiddleRight).min.x;
    EXPECT_LT(left, centre);
    // With W the rect's width and w the ink's, the left edges sit near 0, (W - w) / 2 and W - w.
    // Glyphs land on whole pixels, so an odd remainder such as 331 can make the two steps differ
    // by one pixel.
    EXPECT_NEAR(centre - left, right - centre, 1.0f);
    EXPECT_LT(left - rect.x, 4.0f);
    EXPECT_LT(rect.x + rect.width - at(TextAnchor::MiddleRight).max.x, 4.0f);
    EXPECT_NEAR(at(TextAnchor::MiddleCenter).center().x, rect.x + rect.width / 2, 1.5f);
    // Upper, middle and lower rows likewise (the ink sits in the line box, so allow its margins).
    const float upper = at(TextAnchor::UpperCenter).min.y, middle = at(TextAnchor::MiddleCenter).min.y,
                lower = at(TextAnchor::LowerCenter).min.y;
    // Screen y grows upwards, so the upper row has the larger values.
    EXPECT_GT(upper, middle);
    EXPECT_GT(middle, lower);
    EXPECT_NEAR(upper - middle, middle - lower, 1.0f);
    EXPECT_LT(rect.y + rect.height - at(TextAnchor::UpperLeft).max.y, 10.0f);
    EXPECT_LT(at(TextAnchor::LowerRight).min.y - rect.y, 10.0f);
    // Rows keep their column and columns their row.
    EXPECT_EQ(at(TextAnchor::UpperLeft).min.x, left);
    EXPECT_EQ(at(TextAnchor::LowerLeft).min.x, left);
    EXPECT_EQ(at(TextAnchor::MiddleRight).min.y, middle);
}

TEST_F(UITextTest, TheAtlasIsSharedAndLayoutsHappenOnlyOnChanges) {
    RequireFonts();
    Text& hello = MakeText("HELLO", {800, 200}, 60, {0, 200});
    Frames(1);
    const int afterHello = ui.fonts().rasterizedGlyphs();
    // The second L reuses the first one's glyph, so five letters cost four.
    EXPECT_EQ(afterHello, 4) << "H, E, L, O";
    const std::uint32_t atlasVersion = ui.fonts().atlas()->version();

    Text& hole = MakeText("HOLE", {800, 200}, 60, {0, -200});
    Frames(1);
    EXPECT_EQ(ui.fonts().rasterizedGlyphs(), afterHello) << "every letter was in the atlas already";
    EXPECT_EQ(ui.fonts().atlas()->version(), atlasVersion) << "nothing new to upload";
    ASSERT_EQ(List().commands.size(), 1u) << "both texts draw in one command";
    // Five quads of HELLO and four of HOLE, six indices each.
    EXPECT_EQ(List().commands[0].indexCount, 9u * 6u);

    // Idle frames neither lay out nor change the list.
    const int layouts = hello.layoutCount() + hole.layoutCount();
    const std::uint64_t version = List().version;
    Frames(5);
    EXPECT_EQ(hello.layoutCount() + hole.layoutCount(), layouts);
    EXPECT_EQ(List().version, version);
    // Moving a text moves its quads without a new layout; resizing its rect lays it out.
    static_cast<RectTransform&>(hole.transform()).SetAnchoredPosition({40, -200});
    Frames(1);
    // The single layout is the one from the text's first frame.
    EXPECT_EQ(hole.layoutCount(), 1);
    static_cast<RectTransform&>(hole.transform()).SetSizeDelta({600, 200});
    Frames(1);
    EXPECT_EQ(hole.layoutCount(), 2);

    hole.SetText("HOLE!");
    Frames(1);
    // Only the exclamation mark is new.
    EXPECT_EQ(ui.fonts().rasterizedGlyphs(), afterHello + 1);
    hole.SetFontSize(80);
    Frames(1);
    EXPECT_EQ(ui.fonts().rasterizedGlyphs(), afterHello + 1 + 5) << "another size is another set of glyphs";
    // Neither the other text's edits nor the glyphs added to the atlas made this one lay out
    // again.
    EXPECT_EQ(hello.layoutCount(), 1);
}

TEST_F(UITextTest, LongTextWrapsTruncatesOrFitsAsAsked) {
    RequireFonts();
    const std::string sentence = "move your men onto the marked cells before the time is up";
    Text& text = MakeText(sentence, {600, 600});
    Frames(1);
    const Rect rect = OnScreen(text);
    const int wrappedRows = Rows(List());
    EXPECT_GE(wrappedRows, 3);
    EXPECT_GE(Bounds(List()).min.x, rect.x);
    EXPECT_LE(Bounds(List()).max.x, rect.x + rect.width);

    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Frames(1);
    EXPECT_EQ(Rows(List()), 1);
    EXPECT_GT(Bounds(List()).max.x - Bounds(List()).min.x, rect.width);

    text.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // 100 units are 50 pixels: room for one line of about 35 pixels but not for two.
    static_cast<RectTransform&>(text.transform()).SetSizeDelta({600, 100});
    Frames(1);
    EXPECT_GE(Rows(List()), 3) << "vertical overflow is allowed by default";
    text.SetVerticalOverflow(VerticalWrapMode::Truncate);
    Frames(1);
    EXPECT_EQ(Rows(List()), 1) << "only the line that fits";

    // Truncation has to be off again here, since it would keep the ink inside the rect even if
    // best fit shrank nothing.
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(10);
    text.SetResizeTextMaxSize(80);
    Frames(1);
    EXPECT_LT(text.lastPixelSize(), 30);
    // The rect is measured anew because the one above still has the height of 600 units.
    const Rect small = OnScreen(text);
    const Box fitted = Bounds(List());
    EXPECT_GE(fitted.min.y, small.y);
    EXPECT_LE(fitted.max.y, small.y + small.height);
    text.SetText("GO");
    Frames(1);
    // Best fit may also enlarge: the text's own font size is 60, yet the limit of 80 units gives
    // 40 pixels.
    EXPECT_EQ(text.lastPixelSize(), 40) << "a short text takes the largest size (80 units)";
}

TEST_F(UITextTest, RichTextColoursAndTags) {
    RequireFonts();
    Text& text = MakeText("<color=#ff000080>A</color><b>B</b>C<x>");
    text.SetColor({0, 1, 0, 0.5f});
    Frames(1);
    const UIDrawList& list = List();
    ASSERT_EQ(list.vertices.size(), 6u * 4u) << "A, B, C and the unknown tag's three characters";
    EXPECT_EQ(glm::vec3(list.vertices[0].color), glm::vec3(1, 0, 0));
    // The tag's colour replaces the text's, but the alphas multiply: 0x80 / 255 is about 0.502,
    // times 0.5 gives 0.251.
    EXPECT_NEAR(list.vertices[0].color.a, 0.5f * 0.5f, 1e-2f);
    // Vertex 4 begins the second quad, B, which is outside the colour tag and so has the text's
    // own colour.
    EXPECT_EQ(list.vertices[4].color, glm::vec4(0, 1, 0, 0.5f));

    text.SetSupportRichText(false);
    Frames(1);
    // The string has 38 characters and no spaces, far more than the six quads drawn with tags
    // applied.
    EXPECT_GT(List().vertices.size(), 20u * 4u) << "tags drawn as typed";
}

TEST_F(UITextTest, OutlineAndPreferredSize) {
    RequireFonts();
    Text& text = MakeText("Hi");
    Frames(1);
    ASSERT_EQ(List().vertices.size(), 8u);
    text.gameObject().AddComponent<Outline>();
    Frames(1);
    // Five times the two glyph quads: the text itself plus four copies for the outline.
    EXPECT_EQ(List().vertices.size(), 40u);

    Text& wide = MakeText("Hi Hi", {10, 10});
    // The preferred width ignores the rect, here only 10 units wide, and is available without
    // running a frame.
    EXPECT_GT(wide.preferredWidth(), 1.5f * text.preferredWidth());
    EXPECT_GT(text.preferredHeight(), 60.0f) << "a line is taller than the em";
    EXPECT_LT(text.preferredHeight(), 90.0f);
}

TEST(UITextFontsTest, WithoutFontsTextsDrawNothingAndTheRestStillDraws) {
    Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
    runtime.AddService<Screen>();
    UISystem& ui = runtime.AddService<UISystem>(runtime);
    // The folder is replaced before the first tick, so no font has been found by the time the
    // label is drawn.
    ui.fonts().SetSearchDirectories({"/nonexistent-font-folder"});
    GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    GameObject::CreateWith<RectTransform>("Label", &root.transform()).AddComponent<Text>().SetText("Hello");
    GameObject::CreateWith<RectTransform>("Panel", &root.transform()).AddComponent<Image>();
    runtime.Tick(1.0f / 60);
    EXPECT_FALSE(ui.fonts().available());
    // Only the panel counts as drawn; it comes after the label, so a text without fonts must not
    // stop its later siblings.
    EXPECT_EQ(ui.drawnGraphics(), 1);
    EXPECT_EQ(ui.drawListOf(canvas)->vertices.size(), 4u);
    // Without the fixture the test unloads its own objects, while the runtime and its services
    // still exist.
    runtime.scenes().UnloadAll();
}

}  // namespace
}  // namespace hex::testing
