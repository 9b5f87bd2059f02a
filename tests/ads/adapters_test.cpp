// The network adapters over the ad SDK stand-in: the MAX adapter's retries, the late reward,
// the banner's creation, dummy rewarded videos, answers that come twice or for no ad, the
// consent the SDK is told and the consent screen; the SDK's answers from other threads
// (suite AdapterThreadTest, also run under the thread sanitizer); the rows in which the two
// shell adapters differ.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_events.h"
#include "ads/ads_manager.h"
#include "ads/adapters/ironsource_mediation.h"
#include "ads/adapters/max_mediation.h"
#include "ads/adapters/max_units.h"
#include "ads/adapters/ostrel_mediation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/asset_reader.h"
#include "engine/sdk/ad_sdk.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"
#include "framework/menu_screens.h"
#include "framework/storage_manager.h"
#include "services/remote_settings_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"
#include "ui/screen_gdpr.h"

namespace {

using namespace QuorvGamesSDKSlim::Ads;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ConsentDialogState = hex::AdSdkSettings::ConsentDialogState;

// What a record's callbacks were told, in order: "opened P", "success P", "closed P watched",
// "fail P 2000 : unit", ...
struct Heard {
    std::vector<std::string> lines;

    void Listen(RewardVideoEvents& r) {
        r.OpenEvent.Add([this](const std::string& p) { lines.push_back("opened " + p); });
        r.SuccessEvent.Add([this](const std::string& p) { lines.push_back("success " + p); });
        r.CloseEvent.Add([this](const std::string& p, bool watched) {
            lines.push_back("closed " + p + (watched ? " watched" : " not watched"));
        });
        r.FailEvent.Add([this](const std::string& p, const IAdNetworkError& e) {
            lines.push_back("fail " + p + " " + e.ToString());
        });
    }
    void Listen(InterstitialEvents& r) {
        r.OpenEvent.Add([this](const std::string& p) { lines.push_back("opened " + p); });
        r.ShownEvent.Add([this](const std::string& p) { lines.push_back("shown " + p); });
        r.CloseEvent.Add([this](const std::string& p) { lines.push_back("closed " + p); });
        r.ShownFailEvent.Add([this](const std::string& p, const IAdNetworkError& e) {
            lines.push_back("shown-fail " + p + " " + e.ToString());
        });
    }
    void Listen(BannerEvents& r) {
        r.ShownEvent.Add([this](const std::string& p) { lines.push_back("shown " + p); });
        r.HiddenEvent.Add([this](const std::string& p) { lines.push_back("hidden " + p); });
        r.DestroyedEvent.Add([this](const std::string& p) { lines.push_back("destroyed " + p); });
        r.FailedEvent.Add([this](const std::string& p, const IAdNetworkError& e) {
            lines.push_back("failed " + p + " " + e.ToString());
        });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Stands in for the screen manager: records what it was asked to open.
class FakeScreens final : public hex::Behaviour, public QuorvGamesSDKSlim::IMenuScreens {
public:
    std::vector<std::string> opened;
    void OpenMenuScreen(const std::string& i_MenuScreen) override { opened.push_back(i_MenuScreen); }
    bool IsScreenOpened(const std::string& i_MenuScreen) const override {
        return std::find(opened.begin(), opened.end(), i_MenuScreen) != opened.end();
    }

protected:
    void Awake() override { Register(*this, *this); }
};

// A network that answers at once and shows ads without a countdown.
hex::AdSdkSettings Prompt() {
    hex::AdSdkSettings s;
    s.initDelay = 0;
    s.loadLatency = 0;
    s.callbackLatency = 0;
    s.interstitialSeconds = 0;
    s.rewardedSeconds = 0;
    return s;
}

// The MAX adapter as the ads manager's object carries it: the root with its units on child
// objects (the rewarded video's inactive, which the root still finds), over a playing sound.
class AdapterTest : public hex::testing::GameTest {
protected:
    void Load(const hex::AdSdkSettings& settings = Prompt(), bool withScreens = false) {
        hex::SceneManager::RegisterScene("AdaptersUnderTest", [this, withScreens](hex::Scene&) {
            hex::GameObject& root = hex::GameObject::Create("MAXMediation");
            banner = &hex::GameObject::Create("MAXBanner", &root.transform()).AddComponent<MAXBanner>();
            interstitial = &hex::GameObject::Create("MAXInterstitial", &root.transform()).AddComponent<MAXInterstitial>();
            hex::GameObject& rewardedObject = hex::GameObject::Create("MAXRewardVideo", &root.transform());
            rewardedObject.SetActive(false);
            rewarded = &rewardedObject.AddComponent<MAXRewardVideo>();
            max = &root.AddComponent<MAXMediation>();
            if (withScreens) screens = &hex::GameObject::Create("MenuManager").AddComponent<FakeScreens>();

            auto clip = std::make_shared<hex::AudioClip>("tone", 100, std::vector<float>(1000, 0.0f));
            music = &hex::GameObject::Create("Music").AddComponent<hex::AudioSource>();
            music->SetClip(clip);
            music->SetLoop(true);
            music->Play();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("AdaptersUnderTest"));
        hex::AdSdk::Configure(settings);
        Frames(1);
    }
    // Starts the SDK and waits for its ready answer and the first rewarded load.
    void Init() {
        max->Init([this] { ++initialized; });
        Frames(3);
        ASSERT_TRUE(max->IsInit());
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    MAXMediation* max = nullptr;
    MAXBanner* banner = nullptr;
    MAXInterstitial* interstitial = nullptr;
    MAXRewardVideo* rewarded = nullptr;
    FakeScreens* screens = nullptr;
    hex::AudioSource* music = nullptr;
    int initialized = 0;
    Heard heard;
};

TEST_F(AdapterTest, TheRootFindsItsUnitsAndTheRunningPlatformsAdUnits) {
    Load();
    EXPECT_EQ(max->Banner(), banner);
    EXPECT_EQ(max->Interstitial(), interstitial);
    EXPECT_EQ(max->RewardVideo(), rewarded) << "an inactive unit is found too";
    // This build runs on a desktop: the iOS set of the settings asset.
    EXPECT_EQ(MAXBanner::AdUnitId(), "banner-unit-ios");
    EXPECT_EQ(MAXInterstitial::AdUnitId(), "interstitial-unit-ios");
    EXPECT_EQ(MAXRewardVideo::AdUnitId(), "rewarded-unit-ios");
    const QuorvGamesSDKSlim::MAXSettings& settings = GameSettings::Instance()->AdsMediation.MAX;
    EXPECT_EQ(settings.AdUnitsFor(true).RewardedAdUnitId, "rewarded-unit-android");

    // Unset ids read as the placeholder; a misspelt field is one line naming it.
    const auto empty = GameSettings::FromJson(nlohmann::json::object());
    EXPECT_EQ(empty->AdsMediation.MAX.AdUnits().BannerAdUnitId, "[Please Set]");
    EXPECT_EQ(empty->AdsMediation.MAX.SdkKey, "[Please Set]");
    try {
        GameSettings::FromJson(nlohmann::json::parse(R"({"AdsMediation": {"MAX": {"IOS": {"BanerAdUnitId": "x"}}}})"));
        ADD_FAILURE() << "a misspelt field is refused";
    } catch (const hex::AssetError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("AdsMediation.MAX.IOS.BanerAdUnitId"));
    }

    Init();
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(max->IsRewardVideoAvailable()) << "the rewarded video loads as soon as the SDK is ready";
    EXPECT_FALSE(max->IsInterstitialAvailable()) << "the first interstitial load is the ads manager's";
}

// Failed loads retry after 2, 4, 8, then 16 s for ever; a load that succeeds starts over, so
// the next failure waits 2 s again. The same for both kinds.
TEST_F(AdapterTest, FailedLoadsRetryWithABackOffThatASuccessResets) {
    hex::AdSdkSettings failing = Prompt();
    failing.loadFailureRate = 1;
    Load(failing);
    hex::testing::TraceCapture trace;
    Init();
    max->LoadInterstitial();
    Seconds(2 + 4 + 8 + 16 + 16 + 16 + 1);

    struct Kind {
        const char* name;
        std::string adUnit;
        std::function<int()> attempt;
    };
    const Kind kinds[] = {{"interstitial", MAXInterstitial::AdUnitId(), [&] { return interstitial->m_RetryAttempt(); }},
                          {"rewarded", MAXRewardVideo::AdUnitId(), [&] { return rewarded->m_RetryAttempt(); }}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<double> delays, loads;
        for (const auto& line : trace.Events("ad.retry")) {
            if (line["kind"] == kind.name) delays.push_back(line["delay"].get<double>());
        }
        for (const auto& line : trace.Events("adsdk.load")) {
            if (line["ad_unit"] == kind.adUnit) loads.push_back(line["t"].get<double>());
        }
        EXPECT_THAT(delays, ElementsAre(2, 4, 8, 16, 16, 16, 16));
        ASSERT_EQ(loads.size(), 7u);
        for (std::size_t i = 1; i < loads.size(); ++i) {
            EXPECT_NEAR(loads[i] - loads[i - 1], delays[i - 1], 0.05) << "load " << i;
        }
        EXPECT_EQ(kind.attempt(), 7);
    }

    hex::AdSdk::Configure(Prompt());
    Seconds(16.5);
    EXPECT_EQ(interstitial->m_RetryAttempt(), 0);
    EXPECT_EQ(rewarded->m_RetryAttempt(), 0);

    // Both ads shown and closed; the loads after them fail again and start from 2 s.
    hex::AdSdk::Configure(failing);
    InterstitialEvents interstitialRecord;
    RewardVideoEvents rewardedRecord;
    max->ShowInterstitial(interstitialRecord, false);
    Frames(2);
    hex::AdSdk::CloseFullScreenAd();
    Frames(2);
    max->ShowRewardVideo(rewardedRecord, false);
    Frames(2);
    hex::AdSdk::CloseFullScreenAd();
    Seconds(0.5);
    EXPECT_EQ(interstitial->m_RetryAttempt(), 1);
    EXPECT_EQ(interstitial->m_RetryDelay(), 2);
    EXPECT_EQ(rewarded->m_RetryAttempt(), 1);
    EXPECT_EQ(rewarded->m_RetryDelay(), 2);
}

// The reward answer comes a moment after the hide. Within the 0.05 s the closed answer waits
// it still counts; later it changes nothing, not even the next ad. Every answer twice counts
// once. The sound is off while the ad shows and back after it.
TEST_F(AdapterTest, ARewardCountsOnceAndOnlyUntilTheClosedAnswer) {
    const struct {
        double rewardAfterHide;
        double duplicateRate;
        bool watched;
    } cases[] = {{0.0, 0, true}, {0.03, 0, true}, {0.03, 1, true}, {0.15, 0, false}, {0.15, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "reward " << c.rewardAfterHide << " s after the hide, duplicates "
                                        << c.duplicateRate);
        hex::AdSdkSettings settings = Prompt();
        settings.rewardAfterHide = c.rewardAfterHide;
        settings.duplicateRate = c.duplicateRate;
        Load(settings);
        Init();
        RewardVideoEvents record;
        record.PlacementId = "LevelCompleted_ClaimRV";
        heard.Listen(record);

        max->ShowRewardVideo(record, false);
        Frames(2);
        EXPECT_THAT(heard.lines, ElementsAre("opened LevelCompleted_ClaimRV"));
        EXPECT_TRUE(music->mute());
        hex::AdSdk::CloseFullScreenAd();
        Seconds(0.5);
        if (c.watched) {
            EXPECT_THAT(heard.Take(), ElementsAre("opened LevelCompleted_ClaimRV", "success LevelCompleted_ClaimRV",
                                                  "closed LevelCompleted_ClaimRV watched"));
        } else {
            EXPECT_THAT(heard.Take(),
                        ElementsAre("opened LevelCompleted_ClaimRV", "closed LevelCompleted_ClaimRV not watched"));
        }
        EXPECT_FALSE(music->mute());
        EXPECT_FALSE(rewarded->m_IsRVSuccess());

        // A reward with no ad on screen, and the next ad, closed before its reward.
        hex::AdSdk::InjectCallback(hex::AdSdkCallbackKind::RewardedAdReceivedReward, MAXRewardVideo::AdUnitId());
        Frames(2);
        EXPECT_THAT(heard.lines, IsEmpty());
        settings.rewardedSeconds = 10;
        hex::AdSdk::Configure(settings);
        ASSERT_TRUE(max->IsRewardVideoAvailable());
        max->ShowRewardVideo(record, false);
        Frames(2);
        hex::AdSdk::CloseFullScreenAd(/*early=*/true);
        Seconds(0.5);
        EXPECT_THAT(heard.Take(), ElementsAre("opened LevelCompleted_ClaimRV", "closed LevelCompleted_ClaimRV not watched"));
        Restart();
    }
}

// The interstitial opens at the request, is shown when displayed (sound off) and closed when
// hidden (sound back, next load). A display failure says so with the SDK's code and the ad
// unit. Without a ready ad a request only starts a load.
TEST_F(AdapterTest, AnInterstitialAnswersOncePerAdAndItsFailureNamesTheAdUnit) {
    for (const double duplicates : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "duplicates " << duplicates);
        hex::AdSdkSettings settings = Prompt();
        settings.duplicateRate = duplicates;
        Load(settings);
        Init();
        InterstitialEvents record;
        heard.Listen(record);
        max->ShowInterstitial(record, false);
        EXPECT_THAT(heard.Take(), IsEmpty()) << "nothing loaded: only a load";
        Frames(2);
        ASSERT_TRUE(max->IsInterstitialAvailable());

        max->ShowInterstitial(record, false);
        EXPECT_THAT(heard.lines, ElementsAre("opened None"));
        Frames(2);
        EXPECT_TRUE(music->mute());
        hex::AdSdk::CloseFullScreenAd();
        Frames(2);
        EXPECT_THAT(heard.Take(), ElementsAre("opened None", "shown None", "closed None"));
        EXPECT_FALSE(music->mute());
        EXPECT_TRUE(max->IsInterstitialAvailable()) << "the next ad loaded after the close";

        settings.displayFailureRate = 1;
        hex::AdSdk::Configure(settings);
        max->ShowInterstitial(record, false);
        Frames(2);
        EXPECT_THAT(heard.Take(), ElementsAre("opened None", "shown-fail None 2000 : interstitial-unit-ios"));
        EXPECT_FALSE(music->mute());
        Restart();
    }
}

// A rewarded video that fails to display ends: fail, then closed unwatched, so the caller is
// not left waiting; the next load starts.
TEST_F(AdapterTest, ARewardedVideoThatFailsToDisplayIsClosedUnwatched) {
    hex::AdSdkSettings settings = Prompt();
    settings.displayFailureRate = 1;
    Load(settings);
    Init();
    RewardVideoEvents record;
    heard.Listen(record);
    max->ShowRewardVideo(record, false);
    Seconds(0.5);
    EXPECT_THAT(heard.Take(), ElementsAre("fail None 2000 : rewarded-unit-ios", "closed None not watched"));
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(max->IsRewardVideoAvailable());
}

// The banner is made once, placed by the record of its first show ("None": the default
// placement); a destroy makes the next show create a new one with the record's placement then.
TEST_F(AdapterTest, TheBannerIsCreatedOnceAndAgainAfterADestroy) {
    Load();
    Init();
    hex::testing::TraceCapture trace;
    BannerEvents record;
    heard.Listen(record);

    max->ShowBanner(record);
    record.PlacementId = "Later";
    max->ShowBanner(record);
    EXPECT_THAT(heard.Take(), ElementsAre("shown None", "shown Later"));
    EXPECT_EQ(trace.Events("adsdk.banner_create").size(), 1u);
    EXPECT_EQ(trace.Events("adsdk.banner_show").size(), 2u);
    ASSERT_EQ(trace.Events("adsdk.banner_placement").size(), 1u);
    EXPECT_EQ(trace.Events("adsdk.banner_placement")[0]["placement"], "banner_android");
    EXPECT_EQ(trace.Events("adsdk.banner_create")[0]["position"], "BottomCenter");
    Frames(1);
    EXPECT_TRUE(hex::AdSdk::IsBannerShowing());

    max->HideBanner();
    EXPECT_THAT(heard.Take(), ElementsAre("hidden Later"));
    max->DestroyBanner();
    EXPECT_THAT(heard.Take(), ElementsAre("destroyed Later", "hidden Later"));
    EXPECT_FALSE(banner->m_IsBannerRequested());
    record.PlacementId = "AfterDestroy";
    max->ShowBanner(record);
    EXPECT_EQ(trace.Events("adsdk.banner_create").size(), 2u);
    EXPECT_EQ(trace.Events("adsdk.banner_placement").back()["placement"], "AfterDestroy");
    EXPECT_THAT(heard.Take(), ElementsAre("shown AfterDestroy"));

    // A load failure names the SDK's code and the ad unit.
    banner->SimulateFailedBannerLoad();
    Frames(1);
    EXPECT_THAT(heard.Take(), ElementsAre("failed AfterDestroy 100 : banner-unit-ios"));
}

// A dummy rewarded video opens in the next frame with the sound off, without the SDK; it ends
// only through the simulate operations: success then closed watched 0.05 s later, or fail then
// closed unwatched.
TEST_F(AdapterTest, ADummyRewardedVideoIsOpenedWithoutTheSdkAndEndedOnlyBySimulation) {
    Load();
    Init();
    hex::testing::TraceCapture trace;
    RewardVideoEvents record;
    record.PlacementId = "LevelFailedRevive_ReviveRV";
    heard.Listen(record);

    max->ShowRewardVideo(record, true);
    EXPECT_THAT(heard.lines, IsEmpty());
    Frames(1);
    EXPECT_THAT(heard.lines, ElementsAre("opened LevelFailedRevive_ReviveRV"));
    EXPECT_TRUE(music->mute());
    Seconds(20);
    EXPECT_THAT(heard.Take(), ElementsAre("opened LevelFailedRevive_ReviveRV"));
    EXPECT_THAT(trace.Events("adsdk.show"), IsEmpty());
    EXPECT_FALSE(hex::AdSdk::IsShowingFullScreenAd());

    rewarded->SimulateShownSuccessAndClose();
    Frames(1);
    EXPECT_THAT(heard.lines, ElementsAre("success LevelFailedRevive_ReviveRV"));
    EXPECT_TRUE(rewarded->m_IsRVSuccess());
    EXPECT_TRUE(music->mute()) << "still on screen until the closed answer";
    Seconds(0.1);
    EXPECT_THAT(heard.Take(),
                ElementsAre("success LevelFailedRevive_ReviveRV", "closed LevelFailedRevive_ReviveRV watched"));
    EXPECT_FALSE(music->mute());

    max->ShowRewardVideo(record, true);
    Frames(1);
    rewarded->SimulateFailedRewardVideoLoad();
    Seconds(0.1);
    EXPECT_THAT(heard.Take(), ElementsAre("opened LevelFailedRevive_ReviveRV",
                                          "fail LevelFailedRevive_ReviveRV 100 : rewarded-unit-ios",
                                          "closed LevelFailedRevive_ReviveRV not watched"));
    EXPECT_FALSE(music->mute());
    EXPECT_THAT(trace.Events("adsdk.show"), IsEmpty());
}

// At the SDK's ready answer it hears the stored consent; the consent screen opens when the
// configuration requires consent, the player has not given it and the SDK's dialog state is
// unknown or applies. Accepting on the screen tells the SDK yes.
TEST_F(AdapterTest, TheSdkHearsTheStoredConsentAndTheConsentScreenOpensWhenRequired) {
    const struct {
        bool required;
        bool given;
        ConsentDialogState dialog;
        bool screen;
    } cases[] = {
        {true, false, ConsentDialogState::Unknown, true},       {true, false, ConsentDialogState::Applies, true},
        {true, false, ConsentDialogState::DoesNotApply, false}, {true, true, ConsentDialogState::Unknown, false},
        {false, false, ConsentDialogState::Unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "required " << c.required << ", given " << c.given << ", dialog "
                                        << static_cast<int>(c.dialog));
        hex::AdSdkSettings settings = Prompt();
        settings.consentDialogState = c.dialog;
        Load(settings, /*withScreens=*/true);
        GameConfig::Instance()->Menus.GDPR.IsGDPRRequired = c.required;
        StorageManager::Instance().SetIsGDPRConsentGiven(c.given);
        hex::testing::TraceCapture trace;
        Init();
        EXPECT_EQ(hex::AdSdk::HasUserConsent(), c.given);
        ASSERT_EQ(trace.Events("ad.consent").size(), 1u);
        EXPECT_EQ(trace.Events("ad.consent")[0]["consent"], c.given);
        EXPECT_EQ(screens->IsScreenOpened("Screen_GDPR"), c.screen);

        if (!c.given) {
            StorageManager::Instance().SetIsGDPRConsentGiven(true);
            Screen_GDPR::OnAcceptButtonPressed.Raise();
            EXPECT_TRUE(hex::AdSdk::HasUserConsent());
        }
        Restart();
    }
}

// A repeated ready answer changes nothing: one consent, one screen, one initialised callback.
TEST_F(AdapterTest, TheSdkIsReadyOnce) {
    Load(Prompt(), /*withScreens=*/true);
    GameConfig::Instance()->Menus.GDPR.IsGDPRRequired = true;
    Init();
    hex::AdSdk::InjectCallback(hex::AdSdkCallbackKind::SdkInitialized, "");
    Frames(2);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(screens->opened.size(), 1u);
}

// The adapter under the real ads manager, every answer of the network delivered twice: the
// game's request is paid once and counted once, and the sound comes back.
TEST_F(AdapterTest, UnderTheAdsManagerARewardedVideoPaysOnce) {
    RemoteSettingsManager::Instance();
    hex::AdSdkSettings settings = Prompt();
    settings.duplicateRate = 1;
    hex::AdSdk::Configure(settings);
    hex::GameObject& managerObject = hex::GameObject::Create("AdsManager");
    managerObject.SetActive(false);
    AdsManager& ads = managerObject.AddComponent<AdsManager>();
    hex::GameObject& root = hex::GameObject::Create("MAXMediation", &managerObject.transform());
    hex::GameObject::Create("MAXBanner", &root.transform()).AddComponent<MAXBanner>();
    hex::GameObject::Create("MAXInterstitial", &root.transform()).AddComponent<MAXInterstitial>();
    hex::GameObject::Create("MAXRewardVideo", &root.transform()).AddComponent<MAXRewardVideo>();
    root.AddComponent<MAXMediation>();
    auto clip = std::make_shared<hex::AudioClip>("tone", 100, std::vector<float>(1000, 0.0f));
    hex::AudioSource& sound = hex::GameObject::Create("Music").AddComponent<hex::AudioSource>();
    sound.SetClip(clip);
    sound.SetLoop(true);
    sound.Play();
    managerObject.SetActive(true);
    Seconds(2);
    ASSERT_TRUE(ads.IsInit);
    ASSERT_TRUE(ads.IsRewardVideoLoaded());

    const int watchedBefore = StorageManager::Instance().TotalVideosWatched();
    int paid = 0, refused = 0;
    EXPECT_EQ(ads.ShowRewardVideo([&] { ++paid; }, [&] { ++refused; }, "LevelCompleted_ClaimRV"),
              QuorvGamesSDKSlim::eRewardVideoCallResult::Success);
    Frames(2);
    EXPECT_TRUE(sound.mute());
    hex::AdSdk::CloseFullScreenAd();
    Seconds(0.5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(StorageManager::Instance().TotalVideosWatched(), watchedBefore + 1);
    EXPECT_FALSE(sound.mute());
}

// The SDK's answers come on other threads. Each one waits for the main thread: until a frame
// runs nothing of the adapter has changed, then everything has, once.
class AdapterThreadTest : public AdapterTest {};

TEST_F(AdapterThreadTest, AnswersFromAnotherThreadTouchNothingUntilTheMainThreadRunsThem) {
    Load();
    Init();
    RewardVideoEvents record;
    heard.Listen(record);
    max->ShowRewardVideo(record, true);  // a dummy ad: the stand-in itself stays quiet
    Frames(1);
    heard.Take();

    hex::AdSdkCallbacks& sdk = hex::AdSdk::Callbacks();
    const std::string rewardedUnit = MAXRewardVideo::AdUnitId();
    const std::string interstitialUnit = MAXInterstitial::AdUnitId();
    std::atomic<bool> go{false};
    std::vector<std::thread> networks;
    for (int n = 0; n < 3; ++n) {
        networks.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 50; ++i) {
                sdk.OnRewardedAdReceivedReward.Invoke(rewardedUnit, "");
                sdk.OnInterstitialLoadFailed.Invoke(interstitialUnit, 204);
            }
        });
    }
    go = true;
    for (auto& t : networks) t.join();
    EXPECT_THAT(heard.lines, IsEmpty());
    EXPECT_FALSE(rewarded->m_IsRVSuccess());
    EXPECT_EQ(interstitial->m_RetryAttempt(), 0);

    Frames(1);
    EXPECT_THAT(heard.Take(), ElementsAre("success None"));
    EXPECT_TRUE(rewarded->m_IsRVSuccess());
    EXPECT_EQ(interstitial->m_RetryAttempt(), 150);

    // Frames run while another thread answers: the hide and the rewards race the main thread.
    std::thread network([&] {
        sdk.OnRewardedAdHidden.Invoke(rewardedUnit, "");
        for (int i = 0; i < 100; ++i) sdk.OnRewardedAdReceivedReward.Invoke(rewardedUnit, "");
    });
    for (int i = 0; i < 10; ++i) Frames(1);
    network.join();
    Seconds(0.2);
    EXPECT_THAT(heard.Take(), ElementsAre("closed None watched"));
    EXPECT_FALSE(music->mute());
}

// A whole rewarded video through the stand-in's own worker, every answer delivered twice.
TEST_F(AdapterThreadTest, ARewardedVideoThroughTheSdksWorkerAnswersOnce) {
    hex::AdSdkSettings settings = Prompt();
    settings.duplicateRate = 1;
    Load(settings);
    Init();
    RewardVideoEvents record;
    heard.Listen(record);
    max->ShowRewardVideo(record, false);
    Frames(2);
    hex::AdSdk::CloseFullScreenAd();
    Seconds(0.5);
    EXPECT_THAT(heard.Take(), ElementsAre("opened None", "success None", "closed None watched"));
}

// The two shell adapters, where they differ from MAX: Ostrel is ready at once with everything
// available and a banner that answers on the spot; IronSource is never ready, has nothing and
// answers only its simulate operations.
class AdapterFamilyTest : public hex::testing::GameTest {
protected:
    template <class Root, class Banner, class Interstitial, class Rewarded>
    Root& Build() {
        hex::SceneManager::RegisterScene("FamilyUnderTest", [](hex::Scene&) {
            hex::GameObject& root = hex::GameObject::Create("Mediation");
            hex::GameObject::Create("Banner", &root.transform()).AddComponent<Banner>();
            hex::GameObject::Create("Interstitial", &root.transform()).AddComponent<Interstitial>();
            hex::GameObject::Create("RewardVideo", &root.transform()).AddComponent<Rewarded>();
            root.AddComponent<Root>();
        });
        EXPECT_TRUE(hex::SceneManager::LoadScene("FamilyUnderTest"));
        Frames(1);
        return *hex::GameObject::Find("Mediation")->GetComponent<Root>();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    Heard heard;
};

TEST_F(AdapterFamilyTest, OstrelIsReadyAtOnceAndItsBannerAnswersOnTheSpot) {
    auto& ostrel = Build<OstrelMediation, OstrelBanner, OstrelInterstitial, OstrelRewardVideo>();
    int initialized = 0;
    ostrel.Init([&] { ++initialized; });
    EXPECT_EQ(initialized, 1) << "inside Init";
    EXPECT_TRUE(ostrel.IsInit());
    EXPECT_TRUE(ostrel.IsInterstitialAvailable());
    EXPECT_TRUE(ostrel.IsRewardVideoAvailable());

    BannerEvents banner;
    InterstitialEvents interstitial;
    RewardVideoEvents rewarded;
    heard.Listen(banner);
    heard.Listen(interstitial);
    heard.Listen(rewarded);
    ostrel.ShowBanner(banner);
    ostrel.HideBanner();
    ostrel.DestroyBanner();
    EXPECT_THAT(heard.Take(), ElementsAre("shown None", "destroyed None", "hidden None"));
    ostrel.ShowInterstitial(interstitial, false);
    ostrel.ShowRewardVideo(rewarded, true);
    ostrel.RewardVideo()->SimulateShownSuccessAndClose();
    Frames(10);
    EXPECT_THAT(heard.lines, IsEmpty());
}

TEST_F(AdapterFamilyTest, IronSourceIsNeverReadyAndAnswersOnlyItsSimulateOperations) {
    auto& iron = Build<IronSourceMediation, IronSourceBanner, IronSourceInterstitial, IronSourceRewardVideo>();
    int initialized = 0;
    iron.Init([&] { ++initialized; });
    Frames(10);
    EXPECT_EQ(initialized, 0);
    EXPECT_FALSE(iron.IsInit());
    EXPECT_FALSE(iron.IsInterstitialAvailable());
    EXPECT_FALSE(iron.IsRewardVideoAvailable());

    BannerEvents banner;
    InterstitialEvents interstitial;
    RewardVideoEvents rewarded;
    heard.Listen(banner);
    heard.Listen(interstitial);
    heard.Listen(rewarded);
    iron.ShowBanner(banner);
    iron.HideBanner();
    iron.DestroyBanner();
    iron.ShowInterstitial(interstitial, true);
    iron.ShowRewardVideo(rewarded, true);
    Frames(10);
    EXPECT_THAT(heard.lines, IsEmpty());

    iron.Banner()->SimulateFailedBannerLoad();
    EXPECT_THAT(heard.Take(), ElementsAre("failed None 100 : Dummy Description"));
    iron.Interstitial()->SimulateFailedInterstitialLoad();
    iron.Interstitial()->SimulateShownSuccessAndClose();
    Frames(1);
    EXPECT_THAT(heard.Take(), ElementsAre("shown None", "closed None"));
    iron.RewardVideo()->SimulateShownSuccessAndClose();
    Seconds(0.1);
    iron.RewardVideo()->SimulateFailedRewardVideoLoad();
    Seconds(0.1);
    EXPECT_THAT(heard.Take(), ElementsAre("success None", "closed None watched",
                                          "fail None 100 : Simulated RewardVideo Error", "closed None not watched"));
}

}  // namespace
