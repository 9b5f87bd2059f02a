// The UI kit drawn offscreen: a gallery of a panel with its header, round and wide buttons
// with icons and labels, and every icon in a grid, on the portrait reference canvas. Each
// piece must reach the screen where it was placed, in its colours, at phone sizes. With
// HEXDROP_SAVE_PICTURES=<folder> the frames are also written there as PNGs, to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "render/gl_test_support.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::Image;
using UIKit::Icon;

constexpr glm::vec4 k_sky{0.40f, 0.72f, 0.96f, 1.0f};

struct IconCell {
    Icon icon;
    glm::vec4 tint;     // white icons: a colour that tells them apart
    glm::vec2 centre;   // canvas units from the lower left
};

constexpr float k_iconSize = 120.0f;
constexpr glm::vec2 k_switch{704, 840}, k_ring{868, 840};

// A piece centred on a point of the canvas (units from its lower-left corner).
UIKit::Place CentredAt(glm::vec2 centre, glm::vec2 size) {
    UIKit::Place p = UIKit::Place::At({0.0f, 0.0f}, centre, size);
    p.pivot = glm::vec2(0.5f);
    return p;
}

std::vector<IconCell> IconCells() {
    const std::vector<std::pair<Icon, glm::vec4>> icons = {
        {Icon::Coin, UIKit::Palette::Paper},           {Icon::Star, UIKit::Palette::Paper},
        {Icon::Hand, UIKit::Palette::Paper},           {Icon::ArrowLeft, UIKit::Palette::Header},
        {Icon::ArrowRight, UIKit::Palette::Header},    {Icon::Gear, UIKit::Palette::InkSoft},
        {Icon::Vibration, {0.56f, 0.32f, 0.86f, 1.0f}}, {Icon::Lock, {0.95f, 0.55f, 0.12f, 1.0f}},
        {Icon::Play, UIKit::Palette::Go},              {Icon::Close, UIKit::Palette::Danger},
        {Icon::Check, UIKit::Palette::Go},             {Icon::Music, {0.92f, 0.32f, 0.62f, 1.0f}},
        {Icon::Sound, {0.1f, 0.64f, 0.66f, 1.0f}},
    };
    std::vector<IconCell> cells;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int column = static_cast<int>(i % 5), row = static_cast<int>(i / 5);
        cells.push_back({icons[i].first, icons[i].second,
                         {540.0f + (static_cast<float>(column) - 2.0f) * 164.0f, 1160.0f - static_cast<float>(row) * 160.0f}});
    }
    return cells;
}

UIKit::ButtonLook RoundIcon(const glm::vec4& color, Icon icon, bool round = true) {
    UIKit::ButtonLook look;
    look.color = color;
    look.hasIcon = true;
    look.icon = icon;
    look.round = round;
    return look;
}

void BuildGallery() {
    hex::GameObject& root = hex::GameObject::CreateWith<hex::RectTransform>("Gallery");
    auto& canvas = root.AddComponent<hex::Canvas>();
    canvas.SetSortingOrder(20);
    auto& scaler = root.AddComponent<hex::CanvasScaler>();
    scaler.SetReferenceResolution({1080.0f, 1920.0f});
    scaler.SetMatchWidthOrHeight(0.0f);
    hex::Transform& screen = root.transform();

    UIKit::AddImage("Sky", screen, UIKit::Place::Stretch(), nullptr, k_sky);

    // The top bar: the level and the coins.
    UIKit::AddLabel("Level", screen, CentredAt({250, 1810}, {440, 110}), "LEVEL 3",
                    {.size = UIKit::Type::Title, .color = UIKit::Palette::Paper, .outline = true});
    hex::Image& wallet = UIKit::AddImage("Wallet", screen, CentredAt({850, 1810}, {330, 104}), UIKit::Pill(),
                                         {0.05f, 0.1f, 0.25f, 0.35f});
    UIKit::AddIcon("Coin", wallet.transform(), UIKit::Place::At({0.0f, 0.5f}, {6, 0}, {92, 92}), Icon::Coin);
    UIKit::AddLabel("Amount", wallet.transform(), UIKit::Place::Insets(104, 0, 20, 0), "1,250",
                    {.size = UIKit::Type::Label, .color = UIKit::Palette::Paper, .outline = true});

    // A popup: header, round toggles, the icon grid on a card, a wide button.
    hex::Image& panel = UIKit::AddPanel("Panel", screen, CentredAt({540, 1040}, {920, 1300}), UIKit::Palette::Panel);
    hex::Transform& body = panel.transform();
    hex::Image& header = UIKit::AddImage("Header", body, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                          .position = {0, -24}, .size = {-48, 150}},
                                         UIKit::RoundedRect(), UIKit::Palette::Header);
    UIKit::AddLabel("Title", header.transform(), UIKit::Place::Stretch(), "SETTINGS",
                    {.size = UIKit::Type::Title, .color = UIKit::Palette::Paper, .outline = true});
    UIKit::AddButtonFace("Close", body, UIKit::Place::At({1, 1}, {30, 30}, {132, 132}),
                         RoundIcon(UIKit::Palette::Danger, Icon::Close));

    const std::pair<Icon, glm::vec4> toggles[] = {{Icon::Music, UIKit::Palette::Go},
                                                  {Icon::Sound, UIKit::Palette::Go},
                                                  {Icon::Vibration, UIKit::Palette::Off},
                                                  {Icon::Gear, UIKit::Palette::Header}};
    for (int i = 0; i < 4; ++i) {
        UIKit::AddButtonFace(("Toggle" + std::to_string(i)).c_str(), body,
                             UIKit::Place::At({0.5f, 1}, {(static_cast<float>(i) - 1.5f) * 200.0f, -250}, {160, 160}),
                             RoundIcon(toggles[i].second, toggles[i].first));
    }

    UIKit::AddImage("Card", screen, CentredAt({540, 1000}, {840, 480}), UIKit::RoundedRect(), UIKit::Palette::PanelLine);
    UIKit::AddImage("CardFrame", screen, CentredAt({540, 1000}, {840, 480}), UIKit::RoundedFrame(), UIKit::Palette::Header);
    // The last row's free cells: a switch (a pill track and a round knob) and a ring round a dot.
    hex::Image& track = UIKit::AddImage("Switch", screen, CentredAt(k_switch, {130, 72}), UIKit::Pill(), UIKit::Palette::Go);
    UIKit::AddImage("Knob", track.transform(), UIKit::Place::At({1, 0.5f}, {-6, 0}, {60, 60}), UIKit::Circle(),
                    UIKit::Palette::Paper);
    UIKit::AddImage("Ring", screen, CentredAt(k_ring, {110, 110}), UIKit::Ring(), UIKit::Palette::Accent);
    UIKit::AddImage("Dot", screen, CentredAt(k_ring, {56, 56}), UIKit::Circle(), UIKit::Palette::Danger);
    for (const IconCell& cell : IconCells()) {
        UIKit::AddIcon("Icon", screen, CentredAt(cell.centre, glm::vec2(k_iconSize)), cell.icon, cell.tint);
    }
    UIKit::AddLabel("Hint", body, UIKit::Place::At({0.5f, 0}, {0, 250}, {800, 90}),
                    "Tap the tiles that show the shape before time runs out!",
                    {.size = UIKit::Type::Label, .color = UIKit::Palette::InkSoft, .bestFit = true});
    UIKit::AddButtonFace("Continue", body, UIKit::Place::At({0.5f, 0}, {0, 55}, {560, 150}),
                         {.color = UIKit::Palette::Header, .label = "CONTINUE"});

    // Below the popup: the big green call to action and a small one.
    UIKit::AddButtonFace("Play", screen, CentredAt({540, 210}, {640, 180}),
                         {.color = UIKit::Palette::Go, .label = "PLAY", .hasIcon = true, .icon = Icon::Play,
                          .labelSize = UIKit::Type::Title});
    UIKit::AddButtonFace("Shop", screen, CentredAt({130, 210}, {150, 150}),
                         RoundIcon({0.62f, 0.38f, 0.92f, 1.0f}, Icon::Star));
    UIKit::AddButtonFace("Back", screen, CentredAt({950, 210}, {150, 150}),
                         RoundIcon(UIKit::Palette::Header, Icon::ArrowLeft, false));
}


class UIKitRenderTest : public hex::testing::PhoneSizeGLTest {
protected:

    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("Gallery", [](hex::Scene&) { BuildGallery(); });
        ASSERT_TRUE(hex::SceneManager::LoadScene("Gallery"));
        Frames(3);
        image = Grab();
        if (const char* folder = std::getenv("HEXDROP_SAVE_PICTURES"); folder && *folder) {
            const std::string name = "ui_kit_gallery_" + std::to_string(Width()) + ".png";
            std::string why;
            EXPECT_TRUE(renderer->SaveScreenshot((std::filesystem::path(folder) / name).string(), &why)) << why;
        }
    }

    float Scale() const { return static_cast<float>(Width()) / 1080.0f; }
    glm::ivec2 Pixel(glm::vec2 units) const {
        return {static_cast<int>(units.x * Scale()), static_cast<int>(units.y * Scale())};
    }
    glm::vec3 Seen(glm::vec2 units, float radiusUnits = 0) const {
        const glm::ivec2 p = Pixel(units);
        return image.Mean(p.x, p.y, static_cast<int>(radiusUnits * Scale()));
    }
    // The share of pixels in the square of `sizeUnits` around `centre` that pass `test`.
    template <class Test>
    float Share(glm::vec2 centre, float sizeUnits, Test test) const {
        const glm::ivec2 lo = Pixel(centre - sizeUnits * 0.5f), hi = Pixel(centre + sizeUnits * 0.5f);
        int n = 0, hits = 0;
        for (int y = lo.y; y < hi.y; ++y) {
            for (int x = lo.x; x < hi.x; ++x) {
                const hex::Color32 c = image.At(x, y);
                hits += test(glm::vec3(c.r, c.g, c.b)) ? 1 : 0;
                ++n;
            }
        }
        return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
    }

    Image image;
};

bool Near(const glm::vec3& seen, const glm::vec4& colour, float tolerance = 24.0f) {
    const glm::vec3 d = glm::abs(seen - glm::vec3(colour) * 255.0f);
    return d.r < tolerance && d.g < tolerance && d.b < tolerance;
}
bool Gold(const glm::vec3& c) { return c.r > 200 && c.g > 120 && c.b < 120 && c.r > c.b + 110; }
bool Skin(const glm::vec3& c) { return c.r > 220 && c.g > 160 && c.g < 225 && c.b > 110 && c.b < 190; }

TEST_P(UIKitRenderTest, TheGalleryIsDrawnInItsColoursWherePlaced) {
    if (!renderer) return;
    // Far from blank: many colours, the sky still showing around the popup.
    std::set<int> colours;
    for (const hex::Color32& c : image.pixels) colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    EXPECT_GT(colours.size(), 400u);
    EXPECT_TRUE(Near(Seen({40, 1000}, 10), k_sky));
    EXPECT_TRUE(Near(Seen({540, 1478}, 10), UIKit::Palette::Panel)) << "the panel's body";
    EXPECT_TRUE(Near(Seen({200, 1590}, 6), UIKit::Palette::Header)) << "the header";

    // The panel's shadow darkens the sky just below it and not far away.
    const glm::vec3 underPanel = Seen({540, 382}), farBelow = Seen({540, 340});
    EXPECT_LT(underPanel.b, farBelow.b - 12) << "shadow under the panel";
    EXPECT_TRUE(Near(farBelow, k_sky, 12));

    // A rounded button: its colour in the body, its darker lip just below, the sky below that.
    const glm::vec3 playBody = Seen({234, 210}, 6), playLip = Seen({540, 114}), belowLip = Seen({540, 96});
    EXPECT_TRUE(Near(playBody, UIKit::Palette::Go)) << playBody.r << " " << playBody.g << " " << playBody.b;
    EXPECT_TRUE(Near(playLip, UIKit::Shade(UIKit::Palette::Go, 0.3f), 30)) << playLip.g;
    EXPECT_TRUE(Near(belowLip, k_sky, 12));
    // Its label: white letters in the right part of the body.
    EXPECT_GT(Share({600, 210}, 120, [](const glm::vec3& c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 0.1f);
    // A round one is round: its colour at the centre's side, the panel at its rect's corner.
    EXPECT_TRUE(Near(Seen({240 - 62, 1360}, 2), UIKit::Palette::Go)) << "music toggle";
    EXPECT_TRUE(Near(Seen({240 - 74, 1360 + 74}, 1), UIKit::Palette::Panel)) << "outside its circle";

    // Every icon lands in its cell in its colours; the card shows between the cells.
    for (const IconCell& cell : IconCells()) {
        const char* what = cell.icon == Icon::Coin ? "coin" : cell.icon == Icon::Star ? "star" : "icon";
        float share = 0;
        if (cell.icon == Icon::Coin || cell.icon == Icon::Star) {
            share = Share(cell.centre, k_iconSize, Gold);
        } else if (cell.icon == Icon::Hand) {
            share = Share(cell.centre, k_iconSize, Skin);
        } else {
            share = Share(cell.centre, k_iconSize, [&](const glm::vec3& c) { return Near(c, cell.tint, 20); });
        }
        EXPECT_GT(share, 0.05f) << what << " " << static_cast<int>(cell.icon);
        EXPECT_TRUE(Near(Seen(cell.centre + glm::vec2(82, 0), 1), UIKit::Palette::PanelLine))
            << "between the cells, right of " << static_cast<int>(cell.icon);
    }
    EXPECT_GT(Share({850 - 165 + 52, 1810}, 80, Gold), 0.3f) << "the wallet's coin";

    // The plain shapes: a frame with an empty middle, a pill, a circle on it, a ring's hole.
    EXPECT_TRUE(Near(Seen({540, 1240 - 4}, 0), UIKit::Palette::Header, 40)) << "the card's frame";
    EXPECT_TRUE(Near(Seen({540, 1240 - 20}, 2), UIKit::Palette::PanelLine)) << "inside the frame";
    EXPECT_TRUE(Near(Seen(k_switch + glm::vec2(-40, 0), 2), UIKit::Palette::Go)) << "the switch's track";
    EXPECT_TRUE(Near(Seen(k_switch + glm::vec2(29, 0), 4), UIKit::Palette::Paper)) << "its knob";
    EXPECT_TRUE(Near(Seen(k_ring + glm::vec2(0, 50), 1), UIKit::Palette::Accent)) << "the ring";
    EXPECT_TRUE(Near(Seen(k_ring + glm::vec2(0, 36), 1), UIKit::Palette::PanelLine)) << "the ring's hole";
    EXPECT_TRUE(Near(Seen(k_ring, 4), UIKit::Palette::Danger)) << "the dot in it";
}

INSTANTIATE_TEST_SUITE_P(Phones, UIKitRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
