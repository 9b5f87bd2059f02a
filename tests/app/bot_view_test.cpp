// What a bot sees and how its finger presses: the screen read from the real game scene (the
// prompt, the tiles and their pictures, the target at the top, the player's stickmen), and
// gestures made one pointer event a frame through the engine's injected input.

#include <gtest/gtest.h>

#include <vector>

#include "app/bot_player.h"
#include "app/bot_view.h"
#include "app/bots.h"
#include "engine/core/phase_order.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite.h"
#include "game/cells_manager.h"
#include "game/round_game_fixture.h"
#include "game/shape_manager.h"
#include "support/engine_fixture.h"
#include "support/trace_capture.h"

namespace hexdrop::testing {
namespace {

class BotViewTest : public RoundGameTest {
protected:
    ScreenView Look() {
        ScreenView view;
        reader.Read(view);
        return view;
    }
    ScreenReader reader;
};

TEST_F(BotViewTest, TheViewHoldsTheButtonsTheTilesTheTargetAndTheGroupAsShown) {
    Load();
    Seconds(0.5);
    ScreenView view = Look();
    // The welcome screen: its start cue in the lower half, the gear in the top corner and the
    // shop button under it; the HUD's invisible input catcher shows nothing and is not seen.
    ASSERT_EQ(view.buttons.size(), 3u);
    const SeenButton& gear = view.buttons[0];
    const SeenButton& shop = view.buttons[1];
    const SeenButton& start = view.buttons[2];
    EXPECT_NE(shop.label.find("SHOP"), std::string::npos) << shop.label;
    EXPECT_LT(shop.centre.y, gear.centre.y);
    EXPECT_TRUE(IsSettingsButton(gear));
    EXPECT_GT(gear.centre.y, static_cast<float>(hex::Screen::height()) * 0.8f);
    EXPECT_GT(gear.centre.x, static_cast<float>(hex::Screen::width()) * 0.7f);
    EXPECT_TRUE(IsStartButton(start)) << start.label;
    EXPECT_GT(start.centre.x, 0.0f);
    EXPECT_LT(start.centre.x, static_cast<float>(hex::Screen::width()));
    EXPECT_GT(start.centre.y, 0.0f);
    EXPECT_LT(start.centre.y, static_cast<float>(hex::Screen::height()) / 2) << "in the lower half";
    EXPECT_EQ(view.target, nullptr);
    ASSERT_EQ(view.group.size(), Stickmen().size());
    for (std::size_t i = 0; i < view.group.size(); ++i) EXPECT_EQ(view.group[i], Stickmen()[i]->transform().position());
    int visible = 0;
    for (const auto& cell : CellsManager::Instance().Cells) visible += cell->IsVisible() ? 1 : 0;
    EXPECT_GT(visible, 30);
    EXPECT_EQ(view.tiles.size(), static_cast<std::size_t>(visible)) << "only the tiles the camera shows";
    for (const auto& tile : view.tiles) {
        EXPECT_TRUE(tile.standing);
        EXPECT_EQ(tile.picture, nullptr);
    }

    // A round's shapes: the target on the highlighted tiles only, decoys elsewhere, and the
    // target at the top once it has grown in.
    ShapeManager::Instance().SelectShape();
    CellsManager::Instance().Highlight();
    Frames(1);
    view = Look();
    EXPECT_EQ(view.target, nullptr) << "the board shows shapes before the target is shown";
    ShapeManager::Instance().ShowShape();
    Seconds(1);
    view = Look();
    const hex::Texture* target = ShapeManager::Instance().CurrentShape->texture().get();
    ASSERT_EQ(view.target, target);
    int targets = 0, decoys = 0;
    for (const auto& tile : view.tiles) {
        Cell* cell = CellUnder(tile.position);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(tile.picture == target, cell->IsHighlighted()) << cell->name();
        targets += tile.picture == target ? 1 : 0;
        decoys += tile.picture && tile.picture != target ? 1 : 0;
    }
    EXPECT_GE(targets, 6);
    EXPECT_GT(decoys, 0);

    ShapeManager::Instance().HideShape();
    CellsManager::Instance().Fall();
    Seconds(1);
    view = Look();
    EXPECT_EQ(view.target, nullptr) << "the target has shrunk away";
    int standing = 0;
    for (const auto& tile : view.tiles) {
        standing += tile.standing ? 1 : 0;
        EXPECT_EQ(tile.standing, tile.picture == target) << "only the target's tiles stay up, with their picture";
    }
    EXPECT_EQ(standing, targets);
}

// A bot that makes the gestures it is given, one after the other.
class ScriptedBot final : public Bot {
public:
    explicit ScriptedBot(std::vector<Gesture> script) : Bot("scripted", 1), m_script(std::move(script)) {}

protected:
    std::optional<Gesture> Play(const ScreenView&, double) override {
        if (m_next >= m_script.size()) return std::nullopt;
        return m_script[m_next++];
    }

private:
    std::vector<Gesture> m_script;
    std::size_t m_next = 0;
};

class BotFingerTest : public hex::testing::EngineTest {
protected:
    BotFingerTest() {
        runtime.AddService<hex::Screen>(540, 960);
        runtime.AddService<hex::Input>(runtime);
        // What the game sees of the pointer in each frame, right after input is applied.
        runtime.AddHook(hex::Phase::Input, hex::phase_order::k_input + 1, [this] {
            const char* what = hex::Input::GetMouseButtonDown(0) ? "down"
                               : hex::Input::GetMouseButtonUp(0) ? "up"
                               : hex::Input::GetMouseButton(0)   ? "held"
                                                                 : "free";
            seen.push_back({what, glm::vec2(hex::Input::mousePosition())});
        });
    }
    struct Seen {
        std::string what;
        glm::vec2 at;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
};

TEST_F(BotFingerTest, AGestureIsPressedMovedAndReleasedOneEventAFrameAndEachPressIsTraced) {
    hex::testing::TraceCapture trace;
    Gesture stroke;
    for (glm::vec2 p : {glm::vec2(10, 20), glm::vec2(30, 40), glm::vec2(600, -5)}) stroke.points.push_back({glm::vec3(p, 0), true});
    BotPlayer player(runtime, std::make_unique<ScriptedBot>(std::vector{Gesture::Tap({100, 200}), stroke}));
    Frames(9);
    // Frame 1 only looks; each event shows in the frame after the one that made it.
    const std::vector<Seen> expected{
        {"free", {0, 0}},   {"down", {100, 200}}, {"up", {100, 200}}, {"down", {10, 20}}, {"held", {30, 40}},
        {"held", {539, 0}}, {"up", {539, 0}},     {"free", {539, 0}}, {"free", {539, 0}},
    };
    EXPECT_EQ(seen, expected) << "a point off the screen is held to its edge";
    const auto presses = trace.Events("bot.press");
    ASSERT_EQ(presses.size(), 4u);
    const std::vector<std::pair<std::string, glm::vec2>> traced{
        {"down", {100, 200}}, {"up", {100, 200}}, {"down", {10, 20}}, {"up", {539, 0}}};
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(presses[i]["bot"], "scripted");
        EXPECT_EQ(presses[i]["action"], traced[i].first);
        EXPECT_EQ(presses[i]["x"], traced[i].second.x);
        EXPECT_EQ(presses[i]["y"], traced[i].second.y);
    }
}

}  // namespace
}  // namespace hexdrop::testing
