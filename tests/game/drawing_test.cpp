// The player's finger on the board and the first level's tutorial, driven through injected
// pointer events on the whole game scene: a tap sends nobody, a stroke sends everybody; a
// stroke adds points only over standing tiles; while the hand demonstrates, the pointer is
// ignored; the tutorial's texts and flags through the first level, and none of it on the
// second.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/round_game.h"
#include "app/tutorial_hand.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "game/camera_manager.h"
#include "game/hand_tutorial.h"
#include "game/player_drawing_controller.h"
#include "game/round_game_fixture.h"
#include "game/round_manager.h"

namespace hexdrop::testing {
namespace {

class DrawingTest : public RoundGameTest {
protected:
    void StartLevel(int level) {
        StorageManager::Instance().SetCurrentLevel(level);
        GameManager::Instance().StartGame();
        Frames(1);
    }
    static glm::vec2 Screen(const glm::vec3& world) {
        return glm::vec2(CameraManager::Instance().MainCamera()->WorldToScreenPoint(world));
    }
    // Each takes effect in the next frame, which runs.
    void Press(const glm::vec3& world) {
        hex::Input::InjectPointerDown(Screen(world));
        Frames(1);
    }
    void Drag(const glm::vec3& world) {
        hex::Input::InjectPointerMove(Screen(world));
        Frames(1);
    }
    void Release(const glm::vec3& world) {
        hex::Input::InjectPointerUp(Screen(world));
        Frames(1);
    }
    static LineContoller& Line() { return *PlayerDrawingController::Instance().Line; }
    static HandTutorial& Tutorial() { return HandTutorial::Instance(); }
    static std::string Text() { return Tutorial().TutorialText()->text(); }
    // Where each of the player's stickmen is heading.
    static std::vector<glm::vec3> Destinations() {
        std::vector<glm::vec3> all;
        for (const auto& s : Stickmen()) all.push_back(s->GetComponent<hex::NavMeshAgent>()->destination());
        return all;
    }
    // How many of them were given a new destination since `before`.
    static int Sent(const std::vector<glm::vec3>& before) {
        const std::vector<glm::vec3> now = Destinations();
        int sent = 0;
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) sent += glm::distance(now[i], before[i]) > 0.01f ? 1 : 0;
        return sent;
    }
};

TEST_F(DrawingTest, ATapSendsNobodyAndAStrokeSendsEveryStickmanWithTheFirstToItsEnd) {
    Load();
    StartLevel(2);
    Seconds(0.5);  // the stickmen settle where the level put them
    const std::vector<glm::vec3> standing = Destinations();
    const glm::vec3 tap = kPlayerStart + glm::vec3(0.5f, 0.0f, 0.0f);
    Press(tap);
    Frames(3);  // held still: still one point
    Release(tap);
    Frames(2);
    EXPECT_EQ(Line().LinePositions.size(), 1u);
    EXPECT_EQ(Sent(standing), 0) << "a tap moves nobody";

    const glm::vec3 from = kPlayerStart, to{0.0f, 0.0f, 0.0f};
    Press(from);
    EXPECT_EQ(Line().LinePositions.size(), 1u) << "a press starts a new line";
    for (int i = 1; i <= 12; ++i) Drag(glm::mix(from, to, static_cast<float>(i) / 12.0f));
    EXPECT_EQ(Line().LinePositions.size(), 13u) << "a point for every frame the pointer moved";
    Release(to);
    EXPECT_EQ(Sent(standing), static_cast<int>(Stickmen().size()));
    const glm::vec3 end = Stickmen().front()->GetComponent<hex::NavMeshAgent>()->destination();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(to.x, to.z)), 0.4f);
}

TEST_F(DrawingTest, AStrokeFromTheWaterAddsPointsOnlyOverStandingTiles) {
    Load();
    StartLevel(2);
    // A tile on the stroke that has just begun to sink: off "Ground", half a metre down.
    const glm::vec3 from{-11.0f, 0.0f, 0.3f}, to{1.0f, 0.0f, 0.3f};
    Cell* sunk = CellUnder({-3.0f, 0.0f, 0.3f});
    ASSERT_NE(sunk, nullptr);
    const glm::vec3 hole = sunk->transform().position();
    sunk->gameObject().SetLayer(hex::Layers::Default);
    sunk->transform().SetPosition(hole - glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_FALSE(HasGround(from));

    Press(from);
    EXPECT_TRUE(Line().LinePositions.empty()) << "over the water";
    constexpr int k_steps = 48;
    for (int i = 1; i <= k_steps; ++i) Drag(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(k_steps)));
    const auto& points = Line().LinePositions;
    EXPECT_GT(points.size(), 15u);
    // Every point lies on a standing tile: on its top, or on its wall seen through the hole
    // or past the board's edge; none inside the hole.
    for (const glm::vec3& p : points) {
        float nearest = 1e9f;
        for (const auto& cell : CellsManager::Instance().Cells) {
            if (cell.Get() == sunk) continue;
            const glm::vec3 c = cell->transform().position();
            nearest = std::min(nearest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.x, c.z)));
        }
        EXPECT_LT(nearest, 1.08f) << p.x << ", " << p.z;
        EXPECT_GT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(hole.x, hole.z)), 0.85f) << p.x << ", " << p.z;
    }
}

TEST_F(DrawingTest, WhileTheHandDrawsThePointerIsIgnoredEvenItsPress) {
    Load();
    StartLevel(1);
    Seconds(0.5);
    const std::vector<glm::vec3> standing = Destinations();
    ASSERT_TRUE(Tutorial().IsDrawing);
    ASSERT_FALSE(Line().LinePositions.empty());
    const glm::vec3 first = Line().LinePositions.front();
    const glm::vec3 elsewhere{2.0f, 0.0f, 2.0f};
    Press(elsewhere);
    Drag(elsewhere + glm::vec3(0.5f, 0.0f, 0.0f));
    Release(elsewhere + glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(Line().LinePositions.front(), first) << "the press did not empty the hand's line";
    for (const glm::vec3& p : Line().LinePositions) EXPECT_GT(glm::distance(p, elsewhere), 2.0f);
    EXPECT_EQ(Sent(standing), 0) << "the release sent nobody";
    EXPECT_FALSE(Tutorial().PassedDrawingTutorial);
}

TEST_F(DrawingTest, TheFirstLevelDemonstratesThenWaitsForThePlayersFirstPointThenHintsForOneRound) {
    Load();
    EXPECT_FALSE(Tutorial().IsHandShown());
    EXPECT_FALSE(Tutorial().PassedDrawingTutorial);
    StartLevel(1);
    const std::vector<glm::vec3> standing = Destinations();
    EXPECT_TRUE(Tutorial().IsDrawing);
    EXPECT_TRUE(Tutorial().IsHandShown());
    EXPECT_EQ(Text(), "Draw to move players");

    // The stroke (2.4 s) draws from the group towards the centre and sends the group.
    Seconds(3.0);
    EXPECT_FALSE(Tutorial().IsDrawing);
    ASSERT_GT(Line().LinePositions.size(), 20u);
    const glm::vec3 start = Line().LinePositions.front(), last = Line().LinePositions.back();
    EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(kPlayerStart.x, kPlayerStart.z)), 0.5f);
    EXPECT_LT(glm::distance(last, TutorialStrokePoint(1.0f)), 0.5f);
    EXPECT_EQ(Sent(standing), static_cast<int>(Stickmen().size()));
    EXPECT_TRUE(Tutorial().IsHandShown()) << "the hand waits for the player";
    EXPECT_EQ(Text(), "Draw to move players");
    EXPECT_FALSE(Tutorial().PassedDrawingTutorial) << "no round starts before the player draws";

    Press({0.0f, 0.0f, -2.0f});
    EXPECT_EQ(Line().LinePositions.size(), 1u) << "the player's own line";
    EXPECT_TRUE(Tutorial().PassedDrawingTutorial);
    EXPECT_FALSE(Tutorial().IsHandShown());
    EXPECT_EQ(Text(), "");
    Release({0.0f, 0.0f, -2.0f});

    RoundManager::OnHighlighted.Raise();
    EXPECT_EQ(Text(), "Move to the target image");
    RoundManager::OnRoundEnded.Raise();
    EXPECT_TRUE(Tutorial().PassedMatchingTutorial);
    EXPECT_EQ(Text(), "");
    RoundManager::OnHighlighted.Raise();
    EXPECT_EQ(Text(), "") << "one round of hints";
}

TEST_F(DrawingTest, LaterLevelsStartWithTheTutorialDoneAndNoHand) {
    Load();
    StartLevel(2);
    EXPECT_TRUE(Tutorial().PassedDrawingTutorial);
    EXPECT_TRUE(Tutorial().PassedMatchingTutorial);
    EXPECT_FALSE(Tutorial().IsDrawing);
    EXPECT_FALSE(Tutorial().IsHandShown());
    EXPECT_EQ(Text(), "");
    Seconds(3.0);
    EXPECT_TRUE(Line().LinePositions.empty()) << "no demonstration";
    RoundManager::OnHighlighted.Raise();
    EXPECT_EQ(Text(), "");
}

// A level that ends while the hand draws (here: reloaded) starts the next demonstration
// from the group again, not from where the hand stopped.
TEST_F(DrawingTest, AReloadMidStrokeResetsTheTutorialAndTheNextStrokeStartsAtTheGroup) {
    Load();
    StartLevel(1);
    Seconds(1.5);
    GameManager::Instance().ResetGame();
    Frames(2);
    EXPECT_FALSE(Tutorial().IsDrawing);
    EXPECT_FALSE(Tutorial().IsHandShown());
    EXPECT_TRUE(Line().LinePositions.empty());
    EXPECT_FALSE(PlayerDrawingController::Instance().IsActive());
    GameManager::Instance().StartGame();
    Step();  // a physics step before the animator's next step
    Seconds(0.3);
    ASSERT_FALSE(Line().LinePositions.empty());
    const glm::vec3 start = Line().LinePositions.front();
    EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(kPlayerStart.x, kPlayerStart.z)), 0.5f);
}

// The hand's path lies over the board, and the picture's fingertip covers the finger on
// screen while the picture floats above the stickmen.
TEST_F(DrawingTest, TheHandsFingertipRunsOverTheBoardUnderThePicturesTip) {
    Load();
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(HasGround(TutorialStrokePoint(static_cast<float>(i) / 10.0f))) << i;
    StartLevel(1);
    hex::Transform& finger = *Tutorial().Finger();
    hex::Transform& picture = Tutorial().Renderer()->transform();
    for (int sample = 0; sample < 5; ++sample) {
        Seconds(0.5);
        EXPECT_LT(glm::distance(Screen(finger.position()), Screen(picture.position())), 0.5f);
        EXPECT_GT(picture.position().y, 2.0f);
    }
}

}  // namespace
}  // namespace hexdrop::testing
