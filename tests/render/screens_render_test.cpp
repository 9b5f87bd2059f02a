// The welcome, settings and consent screens drawn offscreen over the game scene and its HUD,
// at three phone sizes of one aspect: the screen is not blank, and its key pieces are where
// the layout puts them in their colours (buttons, panel, switches, the words on them). With
// HEXDROP_SAVE_PICTURES=<folder> each frame is also written there as
// screens_<screen>_<width>x<height>.png, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "render/gl_test_support.h"
#include "ui/menu_manager.h"
#include "ui/hud_layout.h"
#include "ui/hud_manager.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::Image;
using hex::testing::PixelRect;
using hex::testing::Sample;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;


class ScreensRenderTest : public hex::testing::PhoneSizeGLTest {
protected:

    void SetUp() override {
        GLEngineTest::SetUp();
        if (!renderer) return;
        hex::SceneManager::RegisterScene("ScreensDrawn", [](hex::Scene& scene) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ScreenFadeInDuration = 0;
            menus.ScreenFadeOutDuration = 0;
            hexdrop::BuildGameScene(scene);
            // The game scene may bring its own screens and HUD pieces; the picture shows them
            // either way, as the player sees them together.
            if (!hex::FindObjectOfType<MenuManagerBase>()) hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            if (!hex::GameObject::Find("Screens")) BuildMenuScreens();
            hex::GameObject* hud = hex::GameObject::Find("HUD");
            if (hud && !hex::FindObjectOfType<HUDManager>()) BuildHudManager(static_cast<hex::RectTransform&>(hud->transform()));
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("ScreensDrawn"));
        Frames(3);
        // The stand-in start prompt of a scene without screens would sit under the welcome cue.
        if (hex::GameObject* prompt = hex::GameObject::Find("TapToPlay")) prompt->SetActive(false);
        game = Show(nullptr, nullptr);
    }

    // Shows the named screen as the game does (the settings screen instead of the welcome
    // screen and the HUD, the consent screen over the welcome screen), or none.
    Image Show(const char* screen, const char* pictureName) {
        MenuManagerBase& menus = MenuManagerBase::Instance();
        for (const char* name : {"Screen_Welcome", "Screen_Settings", "Screen_GDPR"}) {
            if (auto* s = menus.GetMenuScreen(name); s && s->gameObject().activeSelf()) s->Close(false);
        }
        if (screen && std::string(screen) != "Screen_Settings") menus.OpenMenuScreen("Screen_Welcome");
        if (screen && std::string(screen) != "Screen_Welcome") menus.OpenMenuScreen(screen);
        Frames(4);
        Image image = Grab();
        if (!pictureName) return image;
        SavePicture(std::string("screens_") + pictureName + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png");
        return image;
    }

    static void ExpectNear(const glm::vec3& seen, const glm::vec4& color, const char* what, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        EXPECT_TRUE(d.r < tolerance && d.g < tolerance && d.b < tolerance)
            << what << ": saw " << seen.r << "," << seen.g << "," << seen.b;
    }
    float Area(const glm::vec4& rect) const { return rect.z * rect.w; }
    // How much darker a popup's scrim makes the game at a corner: brightness shown / without.
    float Dimming(const Image& image, int x, int y) const {
        const glm::vec3 plain = game.Mean(x, y, 4), seen = image.Mean(x, y, 4);
        return (seen.r + seen.g + seen.b) / std::max(plain.r + plain.g + plain.b, 1.0f);
    }

    Image game;  // the game scene with no screen open

    static constexpr const char* kWelcome = "Screens/Screen_Welcome/Canvas Group/";
    static constexpr const char* kSettings = "Screens/Screen_Settings/Canvas Group/Panel/";
    static constexpr const char* kConsent = "Screens/Screen_GDPR/Canvas Group/Panel/";
};

// The board stays in view behind the welcome screen; the corner button and the start cue show.
TEST_P(ScreensRenderTest, TheWelcomeScreenShowsTheBoardTheCornerButtonAndTheStartCue) {
    if (!renderer) return;
    GameConfig::Instance()->Menus.UseScreenSettings = true;
    const Image image = Show("Screen_Welcome", "welcome");
    const std::string w = kWelcome;

    // The middle of the screen is the game (tiles and water), not a dimmed or covered view.
    EXPECT_GT(Dimming(image, Width() / 2, Height() / 2), 0.97f) << "the board shows undimmed";
    EXPECT_GT(Dimming(image, 8, 8), 0.97f);

    const glm::vec4 gear = PixelRect(w + "SettingsButton");
    const glm::vec4 level = PixelRect("HUD/Level ID");
    EXPECT_GT(gear.x, level.x + level.z) << "the corner button is clear of the HUD's level label";
    ExpectNear(Sample(image, gear, 0.5f, 0.88f), UIKit::Palette::Header, "settings button body");
    EXPECT_GT(CountNear(image, gear, UIKit::Palette::Paper, 30), Area(gear) * 0.05f) << "the white gear";

    const glm::vec4 label = PixelRect(w + "Tap To Start Button/TapCue/Label");
    EXPECT_GT(CountNear(image, label, UIKit::Palette::Paper, 30), Area(label) * 0.04f) << "TAP TO START";

    // Without the settings screen the corner holds the vibration switch, green while on.
    GameConfig::Instance()->Menus.UseScreenSettings = false;
    const Image vibration = Show("Screen_Welcome", "welcome_vibration");
    const glm::vec4 button = PixelRect(w + "VibrationButton");
    ExpectNear(Sample(vibration, button, 0.5f, 0.88f), UIKit::Palette::Go, "vibration switch body, on");
    EXPECT_GT(CountNear(vibration, button, UIKit::Palette::Paper, 30), Area(button) * 0.03f) << "the white icon";
    StorageManager::Instance().SetIsVibrationOn(false);
    const Image off = Show("Screen_Welcome", "welcome_vibration_off");
    ExpectNear(Sample(off, button, 0.5f, 0.88f), UIKit::Palette::Off, "vibration switch body, off");
    EXPECT_GT(CountNear(off, button, UIKit::Palette::Danger, 40), Area(button) * 0.02f) << "the strike";
}

// A dimmed game behind a light panel with a blue header, three switches (music and vibration
// on: green, knob right; sound muted: grey, knob left) and a red close button.
TEST_P(ScreensRenderTest, TheSettingsScreenShowsItsPanelSwitchesAndCloseButton) {
    if (!renderer) return;
    StorageManager::Instance().SetIsSFXMuted(true);
    const Image image = Show("Screen_Settings", "settings");
    const std::string s = kSettings;

    EXPECT_LT(Dimming(image, 8, 8), 0.6f) << "the scrim dims the game";
    const glm::vec4 panel = PixelRect("Screens/Screen_Settings/Canvas Group/Panel");
    ExpectNear(Sample(image, panel, 0.5f, 0.06f), UIKit::Palette::Panel, "panel body");
    ExpectNear(Sample(image, PixelRect(s + "Heading"), 0.1f, 0.5f), UIKit::Palette::Header, "heading");
    const glm::vec4 heading = PixelRect(s + "Heading/HeadingText");
    EXPECT_GT(CountNear(image, heading, UIKit::Palette::Paper, 30), Area(heading) * 0.04f) << "SETTINGS";

    for (const char* row : {"MusicToggle", "SFXToggle", "VibrationToggle"}) {
        SCOPED_TRACE(row);
        const std::string r = s + "Rows/" + row;
        const bool on = std::string(row) != "SFXToggle";
        const glm::vec4 sw = PixelRect(r + "/Switch");
        ExpectNear(Sample(image, sw, on ? 0.22f : 0.78f, 0.5f), on ? UIKit::Palette::Go : UIKit::Palette::Off, "track");
        ExpectNear(Sample(image, sw, on ? 0.74f : 0.26f, 0.5f), UIKit::Palette::Paper, "knob at its end");
        const glm::vec4 title = PixelRect(r + "/Title");
        EXPECT_GT(CountNear(image, title, UIKit::Palette::Ink, 40), Area(title) * 0.02f) << "row title";
    }
    const glm::vec4 close = PixelRect(s + "CloseButton");
    ExpectNear(Sample(image, close, 0.5f, 0.85f), UIKit::Palette::Danger, "close button");
}

// The consent panel: a title, two blue links, the sentence and a big green Accept.
TEST_P(ScreensRenderTest, TheConsentScreenShowsItsTextsLinksAndAcceptButton) {
    if (!renderer) return;
    const Image image = Show("Screen_GDPR", "consent");
    const std::string c = kConsent;

    EXPECT_LT(Dimming(image, 8, Height() - 8), 0.6f) << "the scrim dims the game";
    const glm::vec4 accept = PixelRect(c + "AcceptButton");
    ExpectNear(Sample(image, accept, 0.08f, 0.6f), UIKit::Palette::Go, "Accept button");
    const glm::vec4 acceptLabel = PixelRect(c + "AcceptButton/Accept");
    EXPECT_GT(CountNear(image, acceptLabel, UIKit::Palette::Paper, 30), Area(acceptLabel) * 0.02f) << "Accept";
    for (const char* link : {"TermsOfServiceButton", "PrivacyPolicyButton"}) {
        const glm::vec4 rect = PixelRect(c + link);
        EXPECT_GT(CountNear(image, rect, UIKit::Palette::Header, 50), Area(rect) * 0.03f) << link;
    }
    const glm::vec4 title = PixelRect(c + "Title");
    EXPECT_GT(CountNear(image, title, UIKit::Palette::Ink, 40), Area(title) * 0.03f) << "title";
    const glm::vec4 body = PixelRect(c + "AgreeCondition");
    EXPECT_GT(CountNear(image, body, UIKit::Palette::InkSoft, 50), Area(body) * 0.01f) << "agreement sentence";
    ExpectNear(Sample(image, PixelRect("Screens/Screen_GDPR/Canvas Group/Panel"), 0.5f, 0.03f), UIKit::Palette::Panel,
               "panel body");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
