// The main camera in the game scene: it settles on the centre of the box around the player's
// stickmen plus the designer offset (keeping the board in view), zooms after a win by how
// spread out the group is, stays put without stickmen, and goes back to where it was built on a
// reset. The shake moves the camera and always brings it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "framework/game_manager.h"
#include "game/camera_follow.h"
#include "game/camera_shaker.h"
#include "game/round_game_fixture.h"
#include "support/camera_support.h"
#include "support/game_fixture.h"

namespace hexdrop::testing {
namespace {

class CameraFollowTest : public RoundGameTest {
protected:
    // Builds the scene, notes the camera as built, then runs the first frames.
    void LoadAndNoteTheBuiltCamera() {
        hex::SceneManager::RegisterScene("GameUnderTest", [](hex::Scene& s) { BuildGameScene(s); });
        ASSERT_TRUE(hex::SceneManager::LoadScene("GameUnderTest"));
        ASSERT_NE(Camera(), nullptr);
        builtPosition = Camera()->transform().position();
        builtFov = Camera()->fieldOfView();
        Frames(3);
    }
    static hex::Camera* Camera() { return hex::Camera::main(); }
    static CameraFollow& Follow() { return CameraFollow::Instance(); }
    static QuorvGamesSDKSlim::CameraVariablesEditor& Settings() { return GameConfig::Instance()->Camera; }
    // Stops the player's stickmen walking and stands them at the given places, in turn.
    static void Stand(const std::vector<glm::vec3>& places) {
        for (std::size_t i = 0; i < Stickmen().size(); ++i) {
            Player& p = *Stickmen()[i];
            p.GetComponent<hex::NavMeshAgent>()->SetEnabled(false);
            p.transform().SetPosition(places[std::min(i, places.size() - 1)]);
        }
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
        EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                                 << ", " << b.y << ", " << b.z << ")";
    }

    glm::vec3 builtPosition{0.0f};
    float builtFov = 0.0f;
};

// The last two stickmen widen the box to x -3..1, z -4..0: its centre (-1, 0, -2) is not the
// mean of the positions.
const std::vector<glm::vec3> k_lopsided{{1, 0, -4}, {-3, 0, 0}, {-3, 0, -4}};

TEST_F(CameraFollowTest, SettlesOnTheGroupsBoxCentrePlusTheOffsetWithTheBoardInView) {
    LoadAndNoteTheBuiltCamera();
    Stand(k_lopsided);
    EXPECT_EQ(Follow().GetCenterPoint(), glm::vec3(-1, 0, -2));
    EXPECT_FLOAT_EQ(Follow().GetGreatestDistance(), 4.0f);
    Seconds(6);
    ExpectNear(Camera()->transform().position(), glm::vec3(-1, 0, -2) + Settings().CameraCurrentOffset, 1e-3f);
    EXPECT_FLOAT_EQ(Camera()->fieldOfView(), builtFov) << "no zoom before a win";

    // Following the group keeps nearly the whole board on screen, so targets can land anywhere.
    int visible = 0;
    for (const auto& cell : CellsManager::Instance().Cells) visible += cell->IsVisible() ? 1 : 0;
    EXPECT_GE(visible, 55) << "of 61 cells";
}

struct ZoomCase {
    const char* name;
    std::vector<glm::vec3> places;
    float zoomLimiter;
    float expectedFov;
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class CameraZoomTest : public CameraFollowTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoomTest, AfterAWinTheFieldOfViewTendsToTheGroupsSpread) {
    const ZoomCase& c = GetParam();
    LoadAndNoteTheBuiltCamera();
    Settings().ZoomLimiter = c.zoomLimiter;
    Stand(c.places);
    Follow().IsZooming = true;
    Seconds(8);
    EXPECT_NEAR(Camera()->fieldOfView(), c.expectedFov, 0.05f);
}

// Defaults: MaximumZoom 20 for a tight group, MinimumZoom 50 at a spread of ZoomLimiter.
INSTANTIATE_TEST_SUITE_P(Cases, CameraZoomTest,
                         ::testing::Values(ZoomCase{"AllOnOneSpot", {{-2, 0, -3}}, 50.0f, 20.0f},
                                           ZoomCase{"HalfTheLimiter", k_lopsided, 8.0f, 35.0f},
                                           ZoomCase{"BeyondTheLimiter", k_lopsided, 2.0f, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraFollowTest, StaysWithoutStickmenAndGoesBackToItsStartOnAReset) {
    LoadAndNoteTheBuiltCamera();
    Follow().IsZooming = true;
    Seconds(2);
    ASSERT_GT(glm::length(Camera()->transform().position() - builtPosition), 1.0f) << "it followed";
    ASSERT_LT(Camera()->fieldOfView(), builtFov - 5.0f) << "it zoomed";

    Stickmen().clear();
    const glm::vec3 stopped = Camera()->transform().position();
    const float fov = Camera()->fieldOfView();
    Seconds(1);
    EXPECT_EQ(Camera()->transform().position(), stopped);
    EXPECT_EQ(Camera()->fieldOfView(), fov);

    GameManager::Instance().ResetGame();
    EXPECT_FALSE(Follow().IsZooming);
    EXPECT_EQ(Camera()->transform().position(), builtPosition);
    EXPECT_EQ(Camera()->fieldOfView(), builtFov);
    EXPECT_EQ(Follow().StartPosition(), builtPosition);
}

class CameraShakerTest : public hex::testing::GameTest {};

TEST_F(CameraShakerTest, ShakesTheCameraAndBringsItBackEvenWhenShakenAgainMidway) {
    hex::Camera& camera = hex::testing::MakeMainCamera();
    auto& shaker = camera.gameObject().AddComponent<CameraShaker>();
    const glm::vec3 start = camera.transform().position();
    const auto& s = GameConfig::Instance()->Camera;
    const float reach = s.CameraShakeStrength * std::sqrt(3.0f) + 1e-4f;

    float furthest = 0.0f;
    shaker.Shake();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        const float d = glm::length(camera.transform().position() - start);
        furthest = std::max(furthest, d);
        EXPECT_LE(d, reach);
    }
    EXPECT_GT(furthest, 0.1f) << "it moved";

    shaker.Shake();  // cut short: the first one ends where it began before the next starts
    const int frames = static_cast<int>(std::ceil(s.CameraShakeDuration * 60.0f)) + 2;
    Frames(frames);
    EXPECT_LT(glm::length(camera.transform().position() - start), 1e-5f);
}

}  // namespace
}  // namespace hexdrop::testing
