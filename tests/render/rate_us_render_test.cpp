// The rate-us popup drawn offscreen over the game scene at three phone sizes of one aspect:
// as it opens (every star pale, YES faded), then after the fourth star is chosen: the blue
// heading, the panel, four lit stars and one pale one, the green YES, the grey NO and the blue
// LATER. With HEXDROP_SAVE_PICTURES=<folder> the frames are also written there as
// rate_us_open_<width>x<height>.png and rate_us_<width>x<height>.png, to be looked at.

#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "framework/game_config.h"
#include "framework/managers.h"
#include "render/gl_test_support.h"
#include "services/rate_us_popup.h"
#include "ui/interaction_manager.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::PixelRect;
using hex::testing::Sample;

class RateUsRenderTest : public hex::testing::PhoneSizeGLTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("RateUsDrawn", [](hex::Scene& scene) {
            GameConfig::Instance()->Menus.ScreenFadeInDuration = 0;
            hexdrop::BuildGameScene(scene);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("RateUsDrawn"));
        Frames(3);
        if (hex::GameObject* prompt = hex::GameObject::Find("TapToPlay")) prompt->SetActive(false);
    }
    static bool Near(const glm::vec3& seen, const glm::vec4& color, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        return d.r < tolerance && d.g < tolerance && d.b < tolerance;
    }
    static float Area(const glm::vec4& rect) { return rect.z * rect.w; }

    static constexpr const char* kPanel = "RateUs/Root/Panel/";
};

TEST_P(RateUsRenderTest, ThePopupShowsItsHeadingStarsAndAnswers) {
    if (!renderer) return;
    Managers::Instance().InteractionManager->ShowRateUsPopup();
    RateUsPopUp& popup = *Managers::Instance().InteractionManager->RateUsPopup;
    const std::string p = kPanel;
    const std::string size = std::to_string(Width()) + "x" + std::to_string(Height());
    Frames(3);
    // As it opens: every star pale, YES faded over the panel until a star is chosen.
    const hex::testing::Image opened = Grab();
    SavePicture("rate_us_open_" + size + ".png");
    for (int i = 1; i <= 5; ++i) {
        const glm::vec3 middle = Sample(opened, PixelRect(p + "Stars/Star" + std::to_string(i) + "/Star"), 0.5f, 0.45f);
        EXPECT_TRUE(Near(middle, glm::vec4(0.86f, 0.88f, 0.95f, 1), 30)) << "star " << i << " is pale";
    }
    const glm::vec4 faded = 0.45f * UIKit::Palette::Go + 0.55f * UIKit::Palette::Panel;
    EXPECT_TRUE(Near(Sample(opened, PixelRect(p + "YesButton"), 0.06f, 0.5f), faded, 30)) << "YES faded";

    popup.StarButtonOnClick(*popup.StarsButtons[3]);
    Frames(3);
    const hex::testing::Image image = Grab();
    SavePicture("rate_us_" + size + ".png");

    EXPECT_TRUE(Near(Sample(image, PixelRect("RateUs/Root/Panel"), 0.05f, 0.6f), UIKit::Palette::Panel)) << "panel";
    const glm::vec4 heading = PixelRect(p + "Heading");
    EXPECT_TRUE(Near(Sample(image, heading, 0.04f, 0.5f), UIKit::Palette::Header)) << "heading";
    EXPECT_GT(CountNear(image, heading, UIKit::Palette::Paper, 40), Area(heading) * 0.04f) << "the title's letters";
    // The stars' middles: gold where lit, the pale body where not.
    for (int i = 1; i <= 5; ++i) {
        const glm::vec3 middle = Sample(image, PixelRect(p + "Stars/Star" + std::to_string(i) + "/Star"), 0.5f, 0.45f);
        if (i <= 4) {
            EXPECT_GT(middle.r, 200.0f) << "star " << i;
            EXPECT_LT(middle.b, 120.0f) << "star " << i << " is gold";
        } else {
            EXPECT_TRUE(Near(middle, glm::vec4(0.86f, 0.88f, 0.95f, 1), 30)) << "star 5 is pale";
        }
    }
    EXPECT_TRUE(Near(Sample(image, PixelRect(p + "YesButton"), 0.06f, 0.5f), UIKit::Palette::Go)) << "YES";
    EXPECT_TRUE(Near(Sample(image, PixelRect(p + "NoButton"), 0.06f, 0.5f), UIKit::Palette::Off)) << "NO";
    EXPECT_TRUE(Near(Sample(image, PixelRect(p + "LaterButton"), 0.06f, 0.5f), UIKit::Palette::Header)) << "LATER";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, RateUsRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
