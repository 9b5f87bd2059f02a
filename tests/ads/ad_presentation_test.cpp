// The ad presentation: the interstitial count-down and its place in the ads manager, the dummy
// ad screens and their switch, the hidden test panel's taps, the banner's height and the room
// the layouts make for it, and the cross-promotion window's showing rules. Most run the whole
// game scene over the ad SDK stand-in; the count-down's timing runs on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_presentation_layouts.h"
#include "ads/ads_banner_bg_panel.h"
#include "ads/ads_debug_buttons.h"
#include "ads/ads_interstitial_preview.h"
#include "ads/ads_manager.h"
#include "ads/ads_screens_dummy.h"
#include "ads/banner_help_manager.h"
#include "ads/banner_safe_area.h"
#include "ads/cross_promo_vid.h"
#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/video_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/video_player.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "services/remote_settings_manager.h"
#include "support/fake_mediation.h"
#include "support/game_fixture.h"
#include "support/tap.h"
#include "support/trace_capture.h"
#include "ui/menu_manager.h"

namespace {

using namespace QuorvGamesSDKSlim::Ads;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase;

FirebaseRemoteConfigBase& Remote() { return RemoteSettingsManager::Instance().FirebaseRemoteConfig(); }

hex::GameObject& Object(const std::string& path) {
    hex::GameObject* found = hex::testing::FindUiElement(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

// --- The count-down on its own -----------------------------------------------------------------

class PreviewTest : public hex::testing::GameTest {
protected:
    PreviewTest() {
        hex::ConstructionScope scope;
        preview = &BuildAdsInterstitialPreview();
    }
    std::string Count() const { return preview->CountText ? preview->CountText->text() : "?"; }
    bool Shown() const { return preview->Root && preview->Root->activeSelf(); }

    // Runs frames of 1/60 s until `seconds` of unscaled time passed, noting when each text
    // first showed.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (Shown() && Count() != lastText) {
                lastText = Count();
                shownAt.push_back({lastText, hex::Time::unscaledTime() - started});
            }
        }
    }
    void Start(std::function<void()> showAd, std::function<void()> close) {
        started = hex::Time::unscaledTime();
        preview->Show(std::move(showAd), std::move(close));
        lastText = Count();
        shownAt = {{lastText, 0.0f}};
    }
    float Now() const { return hex::Time::unscaledTime() - started; }

    AdsInterstitialPreview* preview = nullptr;
    float started = 0;
    std::string lastText;
    std::vector<std::pair<std::string, float>> shownAt;
};

// 3, 2, 1 half a second apart on unscaled time (the game is paused here), the ad asked for at
// 1.5 s with 0 behind it, the overlay closed half a second later, each action once.
TEST_F(PreviewTest, TheCountDownStepsOnUnscaledTimeAsksForTheAdAtOneAndAHalfSecondsAndCloses) {
    Frames(1);
    EXPECT_FALSE(Shown()) << "hidden until shown";
    hex::Time::SetTimeScale(0);
    float adAt = -1, closedAt = -1;
    int ads = 0, closes = 0;
    Start([&] { ++ads, adAt = Now(); }, [&] { ++closes, closedAt = Now(); });
    EXPECT_TRUE(Shown());
    Run(3);
    ASSERT_EQ(shownAt.size(), 4u);
    const char* texts[] = {"3", "2", "1", "0"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shownAt[i].first, texts[i]);
        EXPECT_NEAR(shownAt[i].second, 0.5f * static_cast<float>(i), 1.5f / 60) << texts[i];
    }
    EXPECT_EQ(ads, 1);
    EXPECT_NEAR(adAt, 1.5f, 1.5f / 60);
    EXPECT_EQ(closes, 1);
    EXPECT_NEAR(closedAt, 2.0f, 1.5f / 60);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(preview->IsCounting());
}

// Switched off: both actions at once, nothing shown. Closed early: the close action once and no
// ad ever. Shown again while counting: it starts over with the new actions only.
TEST_F(PreviewTest, SwitchedOffItRunsBothAtOnceClosedEarlyNoAdComesAndAShowStartsOver) {
    Frames(1);
    std::vector<std::string> calls;
    preview->IsEnabled = false;
    preview->Show([&] { calls.push_back("ad"); }, [&] { calls.push_back("close"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"ad", "close"}));
    EXPECT_FALSE(Shown());

    calls.clear();
    preview->IsEnabled = true;
    Start([&] { calls.push_back("ad"); }, [&] { calls.push_back("close"); });
    Run(1.0);
    preview->Close();
    preview->Close();
    Run(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(Shown());

    calls.clear();
    Start([&] { calls.push_back("first ad"); }, [&] { calls.push_back("first close"); });
    Run(1.0);
    Start([&] { calls.push_back("second ad"); }, {});
    Run(1.0);
    EXPECT_TRUE(calls.empty()) << "the second count-down started from 3";
    Run(2.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second ad"}));
    EXPECT_FALSE(Shown());
}

// The ads manager puts the count-down before a real interstitial (not before a dummy one, nor
// with the preview switched off).
TEST_F(PreviewTest, TheAdsManagerAsksForARealInterstitialWhenTheCountDownReachesIt) {
    Remote().IsInterstitialEnabled.SetValue(true);
    hex::testing::FakeMediation fake;
    fake.interstitialAvailable = true;
    hex::GameObject& go = hex::GameObject::Create("AdsManager");
    go.SetActive(false);
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.m_IMediationNetwork = &fake;
    ads.m_AdsInterstitialPreview = preview;
    go.SetActive(true);
    Frames(1);
    fake.ReportInitialized();

    ads.ShowInterstitial();
    EXPECT_TRUE(Shown());
    Frames(60);
    EXPECT_EQ(fake.Count("ShowInterstitial"), 0) << "one second in";
    Frames(35);
    EXPECT_EQ(fake.Count("ShowInterstitial"), 1);
    Frames(60);
    EXPECT_FALSE(Shown());

    ads.ShowInterstitialPreview = false;
    ads.ShowInterstitial();
    EXPECT_EQ(fake.Count("ShowInterstitial"), 2) << "at once";
    EXPECT_FALSE(Shown());

    ads.ShowInterstitialPreview = true;
    GameConfig::Instance()->AdsMediation.m_UseDummyAdsOnDevice = true;
    ads.ShowInterstitial();
    EXPECT_EQ(fake.Count("ShowInterstitial(dummy)"), hex::Application::isDebugBuild() ? 1 : 0);
    EXPECT_NE(Shown(), hex::Application::isDebugBuild());
    GameConfig::Instance()->AdsMediation.m_UseDummyAdsOnDevice = false;
}

// --- The whole game scene ----------------------------------------------------------------------

class AdPresentationTest : public hex::testing::GameTest {
protected:
    void Load(const std::function<void()>& before = {}) {
        hex::SceneManager::RegisterScene("AdPresentation", [before](hex::Scene& scene) {
            if (before) before();
            hexdrop::BuildGameScene(scene);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("AdPresentation"));
        Frames(2);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // The ads manager initialised over the SDK stand-in.
    void Initialise() {
        Seconds(3);
        ASSERT_TRUE(AdsManager::Instance().IsInit);
    }
    ::testing::AssertionResult Tap(const std::string& path) {
        return hex::testing::Tap(path, [this] { Frames(1); });
    }
    static void Click(const std::string& path) { Object(path).GetComponent<hex::Button>()->onClick().Invoke(); }
    static bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
};

// Dummy mode: an interstitial and a rewarded video open their dummy screens; the screens' buttons
// end the ads through the adapter (the video watched or failed) and hide their screen. Switched
// off, the screens are unregistered at once; on again, registered again; the switch is put back
// when the component goes.
TEST_F(AdPresentationTest, DummyScreensTakeTheAdsPlaceOnlyWhileDummyModeIsOn) {
    if (!hex::Application::isDebugBuild()) GTEST_SKIP() << "a release build never uses dummy ads";
    Load([] { GameConfig::Instance()->AdsMediation.m_UseDummyAdsOnDevice = true; });
    Remote().IsInterstitialEnabled.SetValue(true);
    Initialise();
    AdsScreensDummy& dummy = *hex::FindObjectOfType<AdsScreensDummy>();
    EXPECT_TRUE(dummy.IsRegistered());
    AdsManager& ads = AdsManager::Instance();
    const std::string root = "Ads Dummy Screens/";

    ads.ShowInterstitial();
    EXPECT_TRUE(Active(root + "InterstitialScreen"));
    hex::testing::TraceCapture trace;
    ASSERT_TRUE(Tap(root + "InterstitialScreen/CloseButton"));
    Frames(2);
    EXPECT_FALSE(Active(root + "InterstitialScreen"));
    EXPECT_EQ(trace.Events("ad.closed").size(), 1u) << "the adapter ended the ad";

    std::vector<std::string> outcomes;
    auto video = [&] {
        return ads.ShowRewardVideo([&] { outcomes.push_back("watched"); }, [&] { outcomes.push_back("not watched"); },
                                   "LevelCompleted_ClaimRV");
    };
    ASSERT_EQ(video(), QuorvGamesSDKSlim::eRewardVideoCallResult::Success);
    Frames(2);
    ASSERT_TRUE(Active(root + "RewardVideoScreen"));
    ASSERT_TRUE(Tap(root + "RewardVideoScreen/CloseButton"));
    Seconds(0.2);
    ASSERT_EQ(video(), QuorvGamesSDKSlim::eRewardVideoCallResult::Success);
    Frames(2);
    ASSERT_TRUE(Tap(root + "RewardVideoScreen/FailButton"));
    Seconds(0.2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"watched", "not watched"}));
    EXPECT_FALSE(Active(root + "RewardVideoScreen"));

    // Off: nothing registered, an opened answer shows nothing and the buttons end nothing.
    GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);
    EXPECT_FALSE(dummy.IsRegistered());
    AdsManagerBase::InterstitialEventsGlobal().OnOpened();
    EXPECT_FALSE(Active(root + "InterstitialScreen"));
    Object(root + "RewardVideoScreen").SetActive(true);
    Click(root + "RewardVideoScreen/CloseButton");
    Seconds(0.2);
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(Active(root + "RewardVideoScreen")) << "nobody hides it now";
    Object(root + "RewardVideoScreen").SetActive(false);

    GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
    EXPECT_TRUE(dummy.IsRegistered());
    AdsManagerBase::InterstitialEventsGlobal().OnOpened();
    EXPECT_TRUE(Active(root + "InterstitialScreen"));

    GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);
    hex::Destroy(dummy.gameObject());
    Frames(1);
    EXPECT_TRUE(GameConfig::Instance()->AdsMediation.m_UseDummyAdsOnDevice) << "as it was when the component woke";
}

TEST(BannerHeight, FollowsTheScreenHeightInDensityIndependentPoints) {
    struct Case {
        int height;
        float dpi;
        int pixels;
    } cases[] = {
        {1920, 480, 150},  // d 3, 640 dp high: 50 dp
        {1920, 160, 90},   // d 1, taller than 720 dp
        {960, 480, 96},    // d 3, 320 dp: 32 dp
        {1280, 320, 100},  // d 2, 640 dp
        {1000, 240, 75},   // d 1.5, 50 dp rounded
        {721, 160, 90},  {720, 160, 50}, {401, 160, 50}, {400, 160, 32},
        {1920, 0, 90},     // no DPI reported: 160
        {2960, 560, 315},  // d 3.5, 846 dp: 90 dp
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BannerHelpManager::BannerHeightPixels(c.height, c.dpi), c.pixels) << c.height << " px at " << c.dpi;
    }
}

// A 1080 x 1920 phone at 480 DPI: the banner is 150 px, the strip behind it as tall, and the
// welcome screen's cue and the HUD's progress bar move up by it while it shows and come back
// when it is hidden; the fail screen's tap area, which keeps 170 units free already, only moves
// for a taller banner (640 DPI: 200 px).
TEST_F(AdPresentationTest, TheBannerRoomMovesBottomContentUpWhileABannerShows) {
    runtime().FindService<hex::Screen>()->SetResolution(1080, 1920);
    runtime().FindService<hex::Screen>()->SetDpi(480);
    Load();
    Remote().IsBannerEnabled.SetValue(false);
    Initialise();
    const std::string cue = "Screens/Screen_Welcome/Canvas Group/Tap To Start Button/TapCue";
    auto& cueRect = static_cast<hex::RectTransform&>(Object(cue).transform());
    auto& bar = static_cast<hex::RectTransform&>(Object("HUD/ProgressBar").transform());
    const float cueY = cueRect.anchoredPosition().y, barY = bar.anchoredPosition().y;
    AdsBannerBgPanel& panel = *hex::FindObjectOfType<AdsBannerBgPanel>();
    BannerHelpManager& help = BannerHelpManager::Instance();
    EXPECT_FALSE(panel.m_IsBannerShown());
    EXPECT_EQ(panel.MainHeight(), 0.0f);

    Remote().IsBannerEnabled.SetValue(true);
    AdsManager::Instance().ShowBanner();
    Frames(2);
    EXPECT_TRUE(help.m_IsHaveBanner());
    EXPECT_TRUE(panel.BannerBgPanelImage->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(panel.PanelHeight(), 150);
    EXPECT_NEAR(panel.MainHeight(), 150, 0.01f) << "one unit a pixel at 1080 x 1920";
    auto& screens = static_cast<hex::RectTransform&>(Object("Screens").transform());
    EXPECT_NEAR(help.GetBannerSize(screens), 150, 0.01f);
    EXPECT_NEAR(cueRect.anchoredPosition().y, cueY + 150, 0.01f);
    EXPECT_NEAR(bar.anchoredPosition().y, barY, 0.01f) << "inactive: not woken yet";
    bar.gameObject().SetActive(true);
    EXPECT_NEAR(bar.anchoredPosition().y, barY + 150, 0.01f) << "catches up when enabled";

    // The fail screen opens while the banner shows: already clear of a 150 px banner.
    MenuManagerBase::Instance().OpenMenuScreen("Screen_LevelFailed");
    Frames(2);
    const std::string tap = "Screens/Screen_LevelFailed/Canvas Group/Tap To Restart";
    auto& tapRect = static_cast<hex::RectTransform&>(Object(tap).transform());
    EXPECT_NEAR(tapRect.offsetMin().y, 170, 0.01f);
    runtime().FindService<hex::Screen>()->SetDpi(640);
    Frames(1);
    runtime().FindService<hex::Screen>()->SetResolution(1081, 1920);  // the panel measures again on a size change
    Frames(2);
    runtime().FindService<hex::Screen>()->SetResolution(1080, 1920);
    Frames(2);
    EXPECT_FLOAT_EQ(panel.PanelHeight(), 200);
    EXPECT_NEAR(tapRect.offsetMin().y, 200, 0.01f);

    AdsManager::Instance().HideBanner();
    Frames(1);
    EXPECT_FALSE(help.m_IsHaveBanner());
    EXPECT_FALSE(panel.BannerBgPanelImage->isActiveAndEnabled());
    EXPECT_EQ(help.GetBannerSize(screens), 0.0f);
    EXPECT_NEAR(tapRect.offsetMin().y, 170, 0.01f);
    EXPECT_NEAR(cueRect.anchoredPosition().y, cueY, 0.01f);
    EXPECT_NEAR(bar.anchoredPosition().y, barY, 0.01f);
    bar.gameObject().SetActive(false);
}

// Six quick taps on the settings screen's heading open the test panel, only with the remote
// switch on; slow taps never do; the panel's buttons reach the ads manager and the dummy-ads
// label shows the state through its own format.
TEST_F(AdPresentationTest, SixQuickTapsOnTheSettingsHeadingOpenTheTestPanelWhenRemotelyAllowed) {
    Load();
    Initialise();
    MenuManagerBase::Instance().OpenMenuScreen("Screen_Settings");
    Seconds(1);
    AdsDebugButtons& debug = *hex::FindObjectOfType<AdsDebugButtons>();
    const std::string trigger = "Screens/Screen_Settings/Canvas Group/Panel/Heading/TestSuiteTrigger";
    // The trigger shows nothing: a finger taps the middle of the heading it lies over.
    auto& heading = static_cast<hex::RectTransform&>(Object("Screens/Screen_Settings/Canvas Group/Panel/Heading").transform());
    const auto corners = heading.GetWorldCorners();
    const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    ASSERT_EQ(hexdrop::PressTargetAt(middle).selectable, Object(trigger).GetComponent<hex::Selectable>());
    auto taps = [&](int n, double apart) {
        for (int i = 0; i < n; ++i) {
            hex::Input::InjectPointerDown(middle);
            Frames(1);
            hex::Input::InjectPointerUp(middle);
            Frames(1);
            if (i + 1 < n) Seconds(apart);
        }
    };
    EXPECT_FALSE(debug.IsOpen());
    taps(6, 0.2);
    EXPECT_FALSE(debug.IsOpen()) << "IsTestSuiteEnabled is off by default";

    Remote().IsTestSuiteEnabled.SetValue(true);
    taps(6, 2.5);
    EXPECT_FALSE(debug.IsOpen()) << "slow taps start over";
    Seconds(3);
    taps(5, 0.3);
    EXPECT_FALSE(debug.IsOpen()) << "five quick taps";
    Seconds(3);
    hex::testing::TraceCapture trace;
    taps(6, 0.3);
    EXPECT_TRUE(debug.IsOpen());
    EXPECT_EQ(trace.Events("ad.test_panel").size(), 1u);
    Frames(1);
    debug.TryOpenTestSuiteClicked();
    EXPECT_EQ(trace.Events("ad.test_panel").size(), 1u) << "a seventh tap counts afresh";

    const std::string card = "Ads Debug/Panel/Card/";
    EXPECT_EQ(debug.ForceDummyAds->text(), "DUMMY ADS: OFF");
    ASSERT_TRUE(Tap(card + "DummyAds"));
    EXPECT_EQ(debug.ForceDummyAds->text(), hex::Application::isDebugBuild() ? "DUMMY ADS: ON" : "DUMMY ADS: OFF");
    ASSERT_TRUE(Tap(card + "DummyAds"));
    EXPECT_EQ(debug.ForceDummyAds->text(), "DUMMY ADS: OFF");
    ASSERT_TRUE(Tap(card + "MediationDebugger"));
    Frames(2);
    EXPECT_TRUE(Active("AdSdkOverlay/MediationDebugger"));
    ASSERT_TRUE(Tap("AdSdkOverlay/MediationDebugger/Close"));
    ASSERT_TRUE(Tap(card + "ShowRewardVideo"));
    bool asked = false;
    for (const auto& line : trace.Lines()) {
        if (line.value("placement", "") == AdsDebugButtons::k_TestPlacement) asked = true;
    }
    EXPECT_TRUE(asked) << "a rewarded video for TestPlacement";
    debug.Close();
    EXPECT_FALSE(debug.IsOpen());
}

// Cross-promotion: on the first launch the window stays hidden until three levels failed (or
// three completed); it hides when a level starts. From the second launch on it shows at once
// and at every level load until closed, and after a close comes back after three completed
// levels. Each showing slides it in from the mirrored place over 0.25 s of unscaled time.
TEST_F(AdPresentationTest, TheCrossPromotionWindowFollowsTheFirstLaunchRuleAndTheLevelCounters) {
    Load();
    CrossPromoVid* promo = hex::FindObjectOfType<CrossPromoVid>(true);
    ASSERT_NE(promo, nullptr);
    auto fail = [&] {
        GameManager& game = GameManager::Instance();
        game.StartGame();
        Frames(1);
        EXPECT_FALSE(promo->IsShown()) << "hidden while a level runs";
        game.GameOver(true);
        Frames(1);
        game.ResetGame();
        Frames(2);
    };
    auto win = [&] {
        GameManager& game = GameManager::Instance();
        game.StartGame();
        Frames(1);
        game.LevelCompleted();
        Frames(1);
        game.ResetGame();
        Frames(2);
    };
    ASSERT_EQ(StorageManager::Instance().GameLaunchCount(), 1);
    EXPECT_FALSE(promo->IsShown()) << "first launch";
    fail();
    fail();
    EXPECT_FALSE(promo->IsShown());
    EXPECT_EQ(promo->m_GameOverCounter(), 2);
    fail();
    EXPECT_TRUE(promo->IsShown()) << "after three failed levels";
    EXPECT_EQ(promo->m_GameOverCounter(), 0);
    win();
    win();
    EXPECT_FALSE(promo->IsShown()) << "still the first launch: three more levels of a kind";
    win();
    EXPECT_TRUE(promo->IsShown()) << "after three completed levels";

    Restart();
    Load();
    promo = hex::FindObjectOfType<CrossPromoVid>(true);
    ASSERT_EQ(StorageManager::Instance().GameLaunchCount(), 2);
    EXPECT_TRUE(promo->IsShown()) << "second launch";
    auto& window = *promo->m_Parent;
    promo->closeWindow();
    EXPECT_FALSE(promo->IsShown());
    win();
    EXPECT_FALSE(promo->IsShown()) << "closed: it waits for the counters";
    fail();
    win();
    EXPECT_FALSE(promo->IsShown());
    hex::Time::SetTimeScale(0.1f);
    win();
    ASSERT_TRUE(promo->IsShown()) << "three completed levels since the close";
    const float placed = 30;  // the layout's place: 30 units from the left edge
    EXPECT_LT(window.anchoredPosition().x, placed - 1) << "sliding in from the left";
    Frames(17);
    EXPECT_NEAR(window.anchoredPosition().x, placed, 0.5f) << "0.25 s unscaled, whatever the time scale";
    hex::Time::SetTimeScale(1);

    // The video plays the clip made in code and the card's texts are in place.
    hex::VideoPlayer& player = *promo->m_VideoPlayer;
    EXPECT_TRUE(player.isPrepared());
    EXPECT_TRUE(player.isPlaying());
    const int frame = player.frame();
    Seconds(0.5);
    EXPECT_NE(player.frame(), frame);
    EXPECT_FALSE(promo->m_Promotext->text().empty());
    ASSERT_NE(promo->m_CurrentAd(), nullptr);

    // PLAY opens the promoted game's store page (pressed through its button: the rate-us
    // popup may be up over the welcome screen by now).
    hex::testing::TraceCapture trace;
    promo->m_PlayBtn->onClick().Invoke();
    const auto opened = trace.Events("app.open_url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].dump().find(promo->m_CurrentAd()->AndroidAppID), std::string::npos) << opened[0].dump();
}

}  // namespace
