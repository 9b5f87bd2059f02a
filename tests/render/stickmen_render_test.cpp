// The game scene drawn offscreen at phone size: every group's stickmen reach the screen in
// their skin's colour, standing on the board, with the round's target shape on the
// highlighted cells. With HEXDROP_SCREENSHOT_DIR set the picture is kept there as
// game_scene.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/scenes.h"
#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/ai_player.h"
#include "game/cells_manager.h"
#include "game/player.h"
#include "game/shape_manager.h"
#include "game/skin_looks.h"
#include "game/stickmen_generator.h"
#include "render/gl_test_support.h"

namespace hexdrop {
namespace {

class StickmenRenderTest : public hex::testing::GLEngineTest {
protected:
    int Width() const override { return 540; }
    int Height() const override { return 960; }
};

// How many of a group's stickmen show their body colour at their torso's pixel: the colour
// lit brighter or darker (0.55 to 1.5 times, clamped) within 40 of each 0..255 channel.
int ShownInColour(const hex::testing::Image& image, const std::vector<Character*>& stickmen) {
    int shown = 0;
    for (Character* c : stickmen) {
        const SkinLook* look = SkinLooks::Instance()->Find(c->SkinSelector()->SelectedSkin()->Name());
        const glm::vec3 torso = c->transform().Find("Hips/Torso")->TransformPoint({0, 0.25f, 0});
        const glm::vec3 p = hex::Camera::main()->WorldToScreenPoint(torso);
        const glm::vec3 seen = image.Mean(static_cast<int>(p.x), static_cast<int>(p.y), 0);
        bool match = false;
        for (float light = 0.55f; light <= 1.5f && !match; light += 0.05f) {
            const glm::vec3 body = glm::min(glm::vec3(look->Body) * 255.0f * light + 12.0f, glm::vec3(255.0f));
            const glm::vec3 d = glm::abs(seen - body);
            match = d.r < 40 && d.g < 40 && d.b < 40;
        }
        shown += match ? 1 : 0;
    }
    return shown;
}

TEST_F(StickmenRenderTest, EveryGroupReachesTheScreenInItsSkinsColour) {
    hex::SceneManager::RegisterScene("GameDrawn", [](hex::Scene& s) { BuildGameScene(s); });
    ASSERT_TRUE(hex::SceneManager::LoadScene("GameDrawn"));
    Frames(40);
    ShapeManager::Instance().SelectShape();
    CellsManager::Instance().Highlight();
    // The rival groups draw their lines (a cell every 0.1 s) and set off along them.
    for (const auto& group : AIManager::Instance().Groups) group->RandomMove();
    Frames(40);
    const hex::testing::Image image = Grab();
    if (const char* dir = std::getenv("HEXDROP_SCREENSHOT_DIR")) {
        std::string why;
        EXPECT_TRUE(renderer->SaveScreenshot((std::filesystem::path(dir) / "game_scene.png").string(), &why)) << why;
    }

    std::vector<Character*> players;
    for (const auto& s : StickmenGenerator::Instance().Stickmen) players.push_back(s.Get());
    EXPECT_GE(ShownInColour(image, players), 10) << "player's group";
    for (const auto& group : AIManager::Instance().Groups) {
        std::vector<Character*> bots;
        for (const auto& b : group->Bots) bots.push_back(b.Get());
        EXPECT_GE(ShownInColour(image, bots), 10) << group->Data.GroupName;
    }
}

}  // namespace
}  // namespace hexdrop
