// The welcome, settings and consent screens as the player meets them: taps on their buttons
// (injected pointer presses at the buttons' places on screen), what they store and what they
// open and close; the link rule of the consent screen; the size rules of the three layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/round_hud.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "presentation/sound_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"
#include "ui/extended_button.h"
#include "ui/hud_layout.h"
#include "ui/hud_manager.h"
#include "ui/menu_manager.h"
#include "ui/screen_gdpr.h"
#include "ui/screen_layouts.h"
#include "ui/screen_settings.h"
#include "ui/screen_welcome.h"
#include "ui/toggles.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::eGameState;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::UI::ToggleButton2;

// The screens over the managers they talk to (registry, storage, level loop, sound with its
// sources, the screen manager) and the HUD: what the game scene has, without the board.
class ScreensTest : public hex::testing::GameTest {
protected:
    void Load(bool useScreenSettings = true) {
        hex::SceneManager::RegisterScene("ScreensUnderTest", [this, useScreenSettings](hex::Scene&) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.UseScreenSettings = useScreenSettings;
            menus.ExtendedButtonCanDoScaleAnim = false;
            menus.ExtendedButtonCanDoHaptics = false;
            menus.ScreenFadeInDuration = 0.25f;
            menus.ScreenFadeOutDuration = 0.15f;

            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            hex::GameObject& soundObject = hex::GameObject::Create("SoundManager", &registry.transform());
            SoundManager& sound = soundObject.AddComponent<SoundManager>();
            music = &soundObject.AddComponent<hex::AudioSource>();
            sound.MusicSource = music;
            sound.SFXGameAudioSource = &soundObject.AddComponent<hex::AudioSource>();
            sound.SFXUIAudioSource = &soundObject.AddComponent<hex::AudioSource>();
            hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();

            hex::RectTransform& hud = hexdrop::BuildRoundHud();
            BuildHudManager(hud);
            hudGroup = hud.gameObject().GetComponent<hex::CanvasGroup>();

            BuildMenuScreens();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("ScreensUnderTest"));
        Seconds(0.5);  // the manager opens the welcome screen on the first frame; its fade ends
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    static hex::GameObject& Find(const std::string& path) {
        hex::GameObject* go = hex::GameObject::Find(path);
        if (!go) ADD_FAILURE() << "no active object " << path;
        return *go;
    }
    static bool Shown(const std::string& path) {
        hex::GameObject* go = hex::GameObject::Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    // A finger's tap at the middle of the object's rect (screen pixels: an overlay canvas's
    // world space), then a few frames for what it started.
    void Tap(const std::string& path) {
        const auto corners = static_cast<hex::RectTransform&>(Find(path).transform()).GetWorldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        hex::Input::InjectPointerDown(centre);
        Frames(1);
        hex::Input::InjectPointerUp(centre);
        Frames(3);
    }

    static MenuManagerBase& Menus() { return MenuManagerBase::Instance(); }
    static bool Open(const char* screen) { return Menus().IsScreenOpened(screen); }
    static StorageManager& Storage() { return StorageManager::Instance(); }
    static const std::string kWelcome, kSettings, kConsent;

    hex::AudioSource* music = nullptr;
    hex::CanvasGroup* hudGroup = nullptr;
};

const std::string ScreensTest::kWelcome = "Screens/Screen_Welcome/Canvas Group/";
const std::string ScreensTest::kSettings = "Screens/Screen_Settings/Canvas Group/Panel/";
const std::string ScreensTest::kConsent = "Screens/Screen_GDPR/Canvas Group/Panel/";

// Without the settings screen the welcome screen's corner button is the vibration switch; a
// tap flips the stored choice and the picture at once, and the choice outlives the run. The
// choice of button is made again at every reset, so a changed configuration shows.
TEST_F(ScreensTest, WithoutTheSettingsScreenTheVibrationSwitchFlipsTheStoredChoice) {
    Load(false);
    ASSERT_TRUE(Open("Screen_Welcome"));
    EXPECT_FALSE(Shown(kWelcome + "SettingsButton"));
    ASSERT_TRUE(Shown(kWelcome + "VibrationButton"));
    ASSERT_TRUE(Storage().IsVibrationOn());
    EXPECT_TRUE(Shown(kWelcome + "VibrationButton/On"));
    EXPECT_FALSE(Shown(kWelcome + "VibrationButton/Off"));

    Tap(kWelcome + "VibrationButton");
    EXPECT_FALSE(Storage().IsVibrationOn());
    EXPECT_EQ(hex::Prefs::GetInt("IsVibrationOn", -1), 0);
    EXPECT_FALSE(Shown(kWelcome + "VibrationButton/On"));
    EXPECT_TRUE(Shown(kWelcome + "VibrationButton/Off"));
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle) << "the switch is not the start button";
    EXPECT_TRUE(Open("Screen_Welcome"));

    Restart();
    Load(false);
    EXPECT_FALSE(Storage().IsVibrationOn());
    EXPECT_TRUE(Shown(kWelcome + "VibrationButton/Off")) << "the picture shows the stored choice";
    Tap(kWelcome + "VibrationButton");
    EXPECT_TRUE(Storage().IsVibrationOn());
    EXPECT_TRUE(Shown(kWelcome + "VibrationButton/On"));

    GameConfig::Instance()->Menus.UseScreenSettings = true;
    GameManager::Instance().ResetGame();
    Frames(1);
    EXPECT_TRUE(Shown(kWelcome + "SettingsButton"));
    EXPECT_FALSE(Shown(kWelcome + "VibrationButton"));
}

// The start tap starts the level, and the welcome screen closes because the level started
// (the close follows the event), so a start from anywhere closes it. A reset shows it again,
// at full alpha and ready for the next tap.
TEST_F(ScreensTest, TheStartTapClosesTheWelcomeScreenThroughTheLevelStart) {
    hex::testing::TraceCapture trace;
    Load();
    ASSERT_TRUE(Open("Screen_Welcome"));
    Tap("Screens/Screen_Welcome/Canvas Group/Tap To Start Button");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing);
    EXPECT_FALSE(Open("Screen_Welcome"));
    EXPECT_FALSE(Shown("Screens/Screen_Welcome"));

    int started = -1, closed = -1, line = 0;
    for (const auto& l : trace.Lines()) {
        if (l["event"] == "OnLevelStarted" && started < 0) started = line;
        if (l["event"] == "screen.close" && l["name"] == "Screen_Welcome" && closed < 0) closed = line;
        ++line;
    }
    ASSERT_GE(started, 0);
    EXPECT_GT(closed, started) << "the welcome screen closes in answer to OnLevelStarted";

    GameManager::Instance().ResetGame();
    Frames(1);
    ASSERT_TRUE(Shown("Screens/Screen_Welcome"));
    EXPECT_FLOAT_EQ(Menus().GetMenuScreen<Screen_Welcome>()->CanvasGroup()->alpha(), 1.0f);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    GameManager::Instance().StartGame();  // not from the screen: the screen still closes
    Frames(2);
    EXPECT_FALSE(Shown("Screens/Screen_Welcome"));
    GameManager::Instance().ResetGame();
    Frames(1);
    Tap("Screens/Screen_Welcome/Canvas Group/Tap To Start Button");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing) << "the start button is wired after a reset";
}

// The settings button swaps the welcome screen for the settings screen and fades the HUD
// out; the close button brings both back, the welcome screen with a fade.
TEST_F(ScreensTest, SettingsHidesTheWelcomeScreenAndTheHudAndClosingBringsThemBack) {
    Load(true);
    ASSERT_TRUE(Shown(kWelcome + "SettingsButton"));
    EXPECT_FALSE(Shown(kWelcome + "VibrationButton"));
    ASSERT_FLOAT_EQ(hudGroup->alpha(), 1.0f);

    Tap(kWelcome + "SettingsButton");
    Seconds(0.5);
    EXPECT_FALSE(Open("Screen_Welcome"));
    EXPECT_FALSE(Shown("Screens/Screen_Welcome"));
    EXPECT_TRUE(Open("Screen_Settings"));
    EXPECT_FLOAT_EQ(hudGroup->alpha(), 0.0f);
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Idle);

    Tap(kSettings + "CloseButton");
    EXPECT_TRUE(Menus().GetMenuScreen<Screen_Welcome>()->m_AnimateOnOpen()) << "the welcome screen fades in";
    EXPECT_LT(hudGroup->alpha(), 1.0f) << "the HUD fades in";
    Seconds(0.5);
    EXPECT_FALSE(Open("Screen_Settings"));
    EXPECT_FALSE(Shown("Screens/Screen_Settings"));
    EXPECT_TRUE(Open("Screen_Welcome"));
    EXPECT_FLOAT_EQ(hudGroup->alpha(), 1.0f);

    Tap("Screens/Screen_Welcome/Canvas Group/Tap To Start Button");
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::Playing);
}

// Each switch shows its choice as "on = enabled" when the screen first opens, and a tap
// stores the opposite through the owner of that choice.
TEST_F(ScreensTest, TheSwitchesShowTheStoredChoicesAndATapChangesThem) {
    Load(true);
    Storage().SetIsSFXMuted(true);
    Tap(kWelcome + "SettingsButton");
    Seconds(0.5);
    ASSERT_TRUE(Open("Screen_Settings"));

    struct Case {
        const char* row;
        const char* title;
        bool on;
        std::function<bool()> enabled;  // what the stored choice says
    };
    const Case cases[] = {
        {"MusicToggle", "MUSIC", true, [] { return !SoundManager::Instance().IsMusicMuted(); }},
        {"SFXToggle", "SFX", false, [] { return !SoundManager::Instance().IsSFXMuted(); }},
        {"VibrationToggle", "VIBRATION", true, [] { return Storage().IsVibrationOn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string row = kSettings + "Rows/" + c.row;
        const ToggleButton2* toggle = Find(row).GetComponent<ToggleButton2>();
        EXPECT_EQ(Find(row + "/Title").GetComponent<hex::Text>()->text(), c.title);
        EXPECT_EQ(toggle->m_isOn(), c.on);
        EXPECT_EQ(Shown(row + "/Switch/On"), c.on);
        EXPECT_EQ(Shown(row + "/Switch/Off"), !c.on);

        Tap(row);
        EXPECT_EQ(toggle->m_isOn(), !c.on);
        EXPECT_EQ(c.enabled(), !c.on);
        EXPECT_EQ(Shown(row + "/Switch/On"), !c.on);
    }
    EXPECT_TRUE(music->mute()) << "music off mutes the music source";
    EXPECT_EQ(hex::Prefs::GetInt("IsMusicMuted", -1), 1);
}

// Opened again while its closing fade still runs (the player closes the settings and taps
// the settings button at once), the screen's buttons work: the closing had unwired them.
TEST_F(ScreensTest, AScreenReopenedDuringItsClosingFadeKeepsWorkingButtons) {
    Load(true);
    Tap(kWelcome + "SettingsButton");
    Seconds(0.5);
    Screen_Settings& settings = *Menus().GetMenuScreen<Screen_Settings>();
    settings.Close(true);
    Frames(1);
    ASSERT_TRUE(Shown("Screens/Screen_Settings")) << "still fading out";
    Menus().OpenMenuScreen("Screen_Settings");
    Seconds(0.5);
    ASSERT_TRUE(Open("Screen_Settings"));

    Tap(kSettings + "Rows/MusicToggle");
    EXPECT_TRUE(SoundManager::Instance().IsMusicMuted());
    Tap(kSettings + "CloseButton");
    Seconds(0.5);
    EXPECT_FALSE(Shown("Screens/Screen_Settings"));
    EXPECT_TRUE(Open("Screen_Welcome"));
}

// The consent screen shows the configured texts; accepting stores the consent (1 in the
// store), closes the screen and tells whoever listens, and the next launch reads it.
TEST_F(ScreensTest, AcceptingConsentIsStoredAndTheNextLaunchReadsIt) {
    Load();
    QuorvGamesSDKSlim::TextData& text = GameConfig::Instance()->Menus.GDPR.Text;
    text.TitleText = "New terms";
    text.AcceptButtonText = "OK";
    int accepted = 0;
    auto subscription = Screen_GDPR::OnAcceptButtonPressed.AddScoped([&] { ++accepted; });
    ASSERT_FALSE(Storage().IsGDPRConsentGiven());

    Menus().OpenMenuScreen("Screen_GDPR");
    Seconds(0.5);
    ASSERT_TRUE(Open("Screen_GDPR"));
    EXPECT_EQ(Find(kConsent + "Title").GetComponent<hex::Text>()->text(), "New terms");
    EXPECT_EQ(Find(kConsent + "AcceptButton/Accept").GetComponent<hex::Text>()->text(), "OK");
    EXPECT_EQ(Find(kConsent + "TermsOfServiceButton/TermsOfService").GetComponent<hex::Text>()->text(),
              "Terms of Service");
    EXPECT_EQ(Find(kConsent + "PrivacyPolicyButton/PrivacyPolicy").GetComponent<hex::Text>()->text(), "Privacy Policy");

    Tap(kConsent + "AcceptButton");
    Seconds(0.5);
    EXPECT_TRUE(Storage().IsGDPRConsentGiven());
    EXPECT_EQ(hex::Prefs::GetInt("IsGDPRConsentGiven", -1), 1);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(Open("Screen_GDPR"));
    EXPECT_FALSE(Shown("Screens/Screen_GDPR"));

    subscription.Reset();
    Restart();
    Load();
    EXPECT_TRUE(Storage().IsGDPRConsentGiven());
}

TEST(ScreenGDPRLinkTest, OnlyWebAddressesAreOpenable) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org/terms", true},
        {"https://example.org/privacy?lang=en", true},
        {"", false},
        {"https://", false},
        {"https://x y", false},
        {"https://x\ny", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"itms-apps://apps.example/app", false},
        {"HTTPS://EXAMPLE.ORG", false},
        {" https://example.org", false},
        {"-https://example.org", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Screen_GDPR::IsOpenableLink(c.url), c.openable) << '"' << c.url << '"';
}

// The link buttons open web addresses, skip an empty one quietly and refuse anything else with
// one warning, however often it is tapped.
TEST_F(ScreensTest, ConsentLinksOpenWebAddressesAndRefuseTheRestWithOneWarning) {
    Load();
    QuorvGamesSDKSlim::GDPRData& gdpr = GameConfig::Instance()->Menus.GDPR;
    gdpr.TermsOfServiceURL = "https://example.org/terms";
    gdpr.PrivacyPolicyURL = "file:///etc/passwd";
    Menus().OpenMenuScreen("Screen_GDPR");
    Seconds(0.5);

    hex::testing::TraceCapture trace;
    Tap(kConsent + "TermsOfServiceButton");
    Tap(kConsent + "PrivacyPolicyButton");
    Tap(kConsent + "PrivacyPolicyButton");
    gdpr.TermsOfServiceURL.clear();
    Tap(kConsent + "TermsOfServiceButton");
    const auto opened = trace.Events("app.open_url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "https://example.org/terms");
    const auto warnings = trace.StopAndTakeLog("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos);
    EXPECT_TRUE(Open("Screen_GDPR")) << "a link leaves the screen open";
    EXPECT_FALSE(Storage().IsGDPRConsentGiven());
}

// Every screen, open, keeps the size rules on the reference canvas: texts no smaller than a
// caption, buttons no smaller than a fingertip, everything inside the screen; on the welcome
// screen the corner button stays clear of the leaderboard and the top centre.
TEST_F(ScreensTest, EveryScreenKeepsTheSizeRules) {
    Load();
    for (const char* name : {"Screen_Welcome", "Screen_Settings", "Screen_GDPR"}) {
        SCOPED_TRACE(name);
        Menus().CloseAll();
        Menus().OpenMenuScreen(name);
        Seconds(0.5);
        hex::GameObject& screen = Find(std::string("Screens/") + name);
        const float scale = Find("Screens").GetComponent<hex::Canvas>()->scaleFactor();
        const glm::vec2 screenSize = glm::vec2(1080.0f, 1920.0f) * scale;
        for (hex::Text* text : screen.GetComponentsInChildren<hex::Text>()) {
            EXPECT_GE(text->fontSize(), UIKit::Type::Caption) << text->gameObject().name();
            if (text->resizeTextForBestFit()) {
                EXPECT_GE(text->resizeTextMinSize(), UIKit::Type::Caption) << text->gameObject().name();
            }
        }
        for (hex::Graphic* graphic : screen.GetComponentsInChildren<hex::Graphic>()) {
            const auto c = graphic->rectTransform()->GetWorldCorners();
            const char* what = graphic->gameObject().name().c_str();
            if (graphic->gameObject().name() == "Shadow") continue;  // a soft edge may bleed
            EXPECT_GE(std::min(c[0].x, c[2].x), -0.5f) << what;
            EXPECT_GE(std::min(c[0].y, c[2].y), -0.5f) << what;
            EXPECT_LE(std::max(c[0].x, c[2].x), screenSize.x + 0.5f) << what;
            EXPECT_LE(std::max(c[0].y, c[2].y), screenSize.y + 0.5f) << what;
        }
        for (auto* button : screen.GetComponentsInChildren<QuorvGamesSDKSlim::UI::ExtendedButton>()) {
            const auto c = static_cast<hex::RectTransform&>(button->transform()).GetWorldCorners();
            const glm::vec2 size = (glm::vec2(c[2]) - glm::vec2(c[0])) / scale;
            EXPECT_GE(size.x, UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
            EXPECT_GE(size.y, UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
        }
    }
    Menus().CloseAll();
    Menus().OpenMenuScreen("Screen_Welcome");
    Seconds(0.5);
    const float scale = Find("Screens").GetComponent<hex::Canvas>()->scaleFactor();
    const auto c = static_cast<hex::RectTransform&>(Find(kWelcome + "SettingsButton").transform()).GetWorldCorners();
    EXPECT_GT(c[0].x / scale, 660.0f) << "right of the target shape and the level label";
    EXPECT_LT(c[2].y / scale, 1920.0f) << "on screen";
}

}  // namespace
