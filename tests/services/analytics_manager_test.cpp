// The analytics manager in a scene with storage, the game loop and the remote settings, read
// through the records the service stand-ins write: the level numbering, the events of a won and
// of a lost level per service, the launch event, ad outcomes and a call a service refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_events.h"
#include "ads/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/sdk/analytics_sdk.h"
#include "framework/game_manager.h"
#include "framework/game_settings.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "services/analytics_manager.h"
#include "services/rate_us_popup.h"
#include "services/remote_settings_manager.h"
#include "support/game_fixture.h"
#include "ui/interaction_manager.h"

namespace {

using ::testing::ElementsAre;
using Json = nlohmann::json;
using hex::AnalyticsService;
using QuorvGamesSDKSlim::eAnalyticsServices;
using QuorvGamesSDKSlim::Ads::AdsManagerBase;
using QuorvGamesSDKSlim::Ads::BannerEvents;
using QuorvGamesSDKSlim::Ads::IAdNetworkError;
using QuorvGamesSDKSlim::Ads::RewardVideoEvents;
using QuorvGamesSDKSlim::Analytics::AnalyticsManagerBase;
using QuorvGamesSDKSlim::Analytics::kv;

constexpr AnalyticsService k_Services[] = {AnalyticsService::GameAnalytics, AnalyticsService::Facebook,
                                           AnalyticsService::AppsFlyer, AnalyticsService::AppMetrica};

class AnalyticsManagerTest : public hex::testing::GameTest {
protected:
    // The game's settings as the asset has them (GameAnalytics and Facebook, AppsFlyer launch,
    // ad and banner events on), with ids of its own; `configure` changes them before the scene.
    void Load(const std::function<void(GameSettings&)>& configure = {}) {
        auto settings = std::make_unique<GameSettings>();
        settings->General.GooglePlayId = "com.example.hexdrop";
        settings->General.AppStoreId = "1600000001";
        settings->General.AppsFlyerKey = "af-dev-key";
        settings->General.AppMetricaId = "am-api-key";
        settings->General.FacebookAppIds = {"1001"};
        settings->Analytics.AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
        settings->Analytics.SendGameLaunchEventAppsFlyer = true;
        settings->Analytics.SendAdsBannersEvents = true;
        settings->Analytics.SendAdsEventsAppsFlyer = true;
        if (configure) configure(*settings);
        GameSettings::SetInstance(std::move(settings));
        hex::SceneManager::RegisterScene("Analytics", [](hex::Scene&) {
            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage =
                &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.Analytics =
                &hex::GameObject::Create("AnalyticsManager", &registry.transform()).AddComponent<AnalyticsManager>();
            managers.GameManager =
                &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            managers.RemoteSettings = &hex::GameObject::Create("RemoteSettingsManager", &registry.transform())
                                           .AddComponent<RemoteSettingsManager>();
            // The popup without its canvas and buttons: an offer only black-lists its level.
            managers.InteractionManager =
                &hex::GameObject::Create("InteractionManager", &registry.transform()).AddComponent<InteractionManager>();
            managers.InteractionManager->RateUsPopup = &hex::GameObject::Create("RateUsPopUp").AddComponent<RateUsPopUp>();
        });
        hex::SceneManager::LoadScene("Analytics");
        // The first frame: the level load; AppsFlyer starts on the one after.
        Frames(2);
    }

    static AnalyticsManager& Analytics() { return AnalyticsManager::Instance(); }
    static GameManager& Game() { return GameManager::Instance(); }
    static StorageManager& Storage() { return StorageManager::Instance(); }

    // Every line a stand-in wrote in this runtime.
    static std::vector<Json> Lines(AnalyticsService service) {
        std::vector<Json> lines;
        std::ifstream in(hex::AnalyticsSdk::FileOf(service));
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    static std::map<AnalyticsService, std::size_t> LineCounts() {
        std::map<AnalyticsService, std::size_t> counts;
        for (AnalyticsService service : k_Services) counts[service] = Lines(service).size();
        return counts;
    }
    // The GameAnalytics events from line `from` on: "design <id>", "progression <status> <id>".
    static std::vector<std::string> GameAnalyticsEvents(std::size_t from = 0) {
        std::vector<std::string> events;
        const auto lines = Lines(AnalyticsService::GameAnalytics);
        for (std::size_t i = from; i < lines.size(); ++i) {
            const Json& line = lines[i];
            if (line["call"] == "NewDesignEvent") events.push_back("design " + line["eventId"].get<std::string>());
            if (line["call"] == "NewProgressionEvent") {
                events.push_back("progression " + line["status"].get<std::string>() + " " +
                                 line["progression01"].get<std::string>());
            }
        }
        return events;
    }
    // "name {params}" of the AppsFlyer (SendEvent) or AppMetrica (ReportEvent) lines from `from`.
    static std::vector<std::string> NamedEvents(AnalyticsService service, std::size_t from = 0) {
        std::vector<std::string> events;
        const auto lines = Lines(service);
        for (std::size_t i = from; i < lines.size(); ++i) {
            const Json& line = lines[i];
            if (line["call"] == "SendEvent") events.push_back(line["name"].get<std::string>() + " " + line["values"].dump());
            if (line["call"] == "ReportEvent") events.push_back(line["name"].get<std::string>() + " " + line["params"].dump());
        }
        return events;
    }
    static std::vector<Json> Rejected() {
        std::vector<Json> rejected;
        for (AnalyticsService service : k_Services) {
            for (const Json& line : Lines(service)) {
                if (line.value("rejected", false)) rejected.push_back(line);
            }
        }
        return rejected;
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A first launch again: a new runtime on an empty data folder (the records append across
    // runs of one folder).
    void FreshStart() {
        m_engine->runtime().scenes().UnloadAll();
        m_engine.reset();
        std::filesystem::remove_all(m_dataDir);
        Start();
    }
};

TEST(AnalyticsParameters, LevelIdTextAndParameterBuilders) {
    struct Case {
        int level;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "00"}, {5, "05"}, {10, "10"}, {99, "99"}, {123, "123"}}) {
        EXPECT_EQ(AnalyticsManagerBase::LevelIdText(c.level), c.text) << c.level;
    }

    const kv text = AnalyticsManagerBase::MakeKv("Placement", "LevelCompleted_ClaimRV");
    EXPECT_TRUE(text.IsString);
    EXPECT_EQ(text.valueString, "LevelCompleted_ClaimRV") << "a literal is text, not a bool";
    const kv whole = AnalyticsManagerBase::MakeKv("CurrentLevel", 8);
    EXPECT_TRUE(whole.IsLong && !whole.IsString && !whole.IsDouble);
    EXPECT_EQ(whole.valueLong, 8);
    const kv real = AnalyticsManagerBase::MakeKv("Ratio", 0.5f);
    EXPECT_TRUE(real.IsDouble);
    EXPECT_DOUBLE_EQ(real.valueDouble, 0.5);
    EXPECT_EQ(AnalyticsManagerBase::MakeKv("Flag", true).valueString, "True");
    EXPECT_EQ(AnalyticsManagerBase::MakeKv("Flag", false).valueString, "False");

    // A reused parameter carries only its last value.
    kv reused = AnalyticsManagerBase::MakeKv("x", "text");
    reused.SetValueLong(3);
    EXPECT_TRUE(reused.IsLong && !reused.IsString);
    EXPECT_EQ(reused.valueString, "");
    reused.SetValueDouble(1.5);
    EXPECT_TRUE(reused.IsDouble && !reused.IsLong);
    EXPECT_EQ(reused.valueLong, 0);
}

// Stored level 7 counts from zero: both levels are reported as 08 / 8 and 09 / 9, in the loop's
// order, with the services' own start-up before them and nothing refused.
TEST_F(AnalyticsManagerTest, AWonAndALostLevelAsEachServiceRecordsThem) {
    Load();
    Storage().SetCurrentLevel(7);
    EXPECT_EQ(Analytics().CurrentLevel(), 8);
    EXPECT_EQ(Analytics().LevelIdText(), "08");
    const std::size_t gaFrom = Lines(AnalyticsService::GameAnalytics).size();
    const std::size_t amFrom = Lines(AnalyticsService::AppMetrica).size();

    Game().StartGame();
    Game().LevelCompleted();
    EXPECT_EQ(Storage().CurrentLevel(), 8);
    Game().ResetGame();
    Game().StartGame();
    Game().GameOver(true);

    EXPECT_THAT(GameAnalyticsEvents(gaFrom),
                ElementsAre("design LevelStarted:LevelId:08", "progression Start 08", "design LevelCompleted:LevelId:08",
                            "progression Complete 08", "design LevelStarted:LevelId:09", "progression Start 09",
                            "design LevelFailed:LevelId:09", "progression Fail 09"));
    EXPECT_THAT(NamedEvents(AnalyticsService::AppMetrica, amFrom),
                ElementsAre(R"(level_start {"level":8})", R"(level_finish {"level":8,"result":"win"})",
                            R"(level_start {"level":9})", R"(level_finish {"level":9,"result":"lose"})"));
    // Every AppMetrica event is flushed at once.
    const auto appMetrica = Lines(AnalyticsService::AppMetrica);
    for (std::size_t i = amFrom; i < appMetrica.size(); i += 2) {
        EXPECT_EQ(appMetrica[i]["call"], "ReportEvent");
        EXPECT_EQ(appMetrica[i + 1]["call"], "SendEventsBuffer");
    }

    // Start-up: dimensions before Initialize, then the error budget; Facebook activated once its
    // init completed; AppsFlyer with the key kept out of the record.
    const auto ga = Lines(AnalyticsService::GameAnalytics);
    ASSERT_GE(ga.size(), 5u);
    EXPECT_EQ(ga[0]["call"], "ConfigureAvailableCustomDimensions01");
    EXPECT_EQ(ga[3]["call"], "Initialize");
    EXPECT_EQ(ga[4]["call"], "SetMaxErrorReports");
    EXPECT_EQ(ga[4]["count"], 100);
    std::vector<std::string> facebook;
    for (const Json& line : Lines(AnalyticsService::Facebook)) facebook.push_back(line["call"]);
    EXPECT_EQ(facebook.front(), "Init");
    EXPECT_EQ(facebook.back(), "ActivateApp");
    const auto appsFlyer = Lines(AnalyticsService::AppsFlyer);
    const auto init = std::find_if(appsFlyer.begin(), appsFlyer.end(), [](const Json& l) { return l["call"] == "InitSDK"; });
    ASSERT_NE(init, appsFlyer.end());
    EXPECT_EQ(init->dump().find("af-dev-key"), std::string::npos);
    EXPECT_TRUE(Analytics().m_IsAppsFlyerInitialized());
    EXPECT_TRUE(Rejected().empty()) << Json(Rejected()).dump();
}

// The popup is asked at every load and completion with the analytics level number; with the
// settings' LevelComplete mode only the completion of stored level 5 (level 6) offers it.
TEST_F(AnalyticsManagerTest, LoadsAndCompletionsAskTheRateUsPopupWithTheAnalyticsLevel) {
    Load();
    RateUsPopUp& popup = *Managers::Instance().InteractionManager->RateUsPopup;
    Storage().SetCurrentLevel(5);
    Game().ResetGame();
    EXPECT_EQ(popup.RateUsLevelsBlackList(), "") << "a load in LevelComplete mode";
    Game().StartGame();
    Game().LevelCompleted();
    EXPECT_EQ(popup.RateUsLevelsBlackList(), "_6_");
    Game().ResetGame();
    Game().StartGame();
    Game().LevelCompleted();
    EXPECT_EQ(popup.RateUsLevelsBlackList(), "_6_") << "level 7 is not listed";
}

// With the game's selection the launch event comes 2 s after the first frame; with Firebase
// selected (ALL) it waits for a notification nothing raises.
TEST_F(AnalyticsManagerTest, TheLaunchEventComesAfterTwoSecondsUnlessFirebaseIsSelected) {
    struct Case {
        eAnalyticsServices services;
        bool sent;
    };
    for (const Case& c : std::vector<Case>{{eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook, true},
                                           {eAnalyticsServices::ALL, false}}) {
        FreshStart();
        Load([&](GameSettings& s) { s.Analytics.AnalyticsServices = c.services; });
        const auto launched = [] {
            const auto events = GameAnalyticsEvents();
            return std::count(events.begin(), events.end(), "design LogAppLaunchEvent:GameLaunchCount:1");
        };
        Seconds(1.8);
        EXPECT_EQ(launched(), 0);
        EXPECT_THAT(NamedEvents(AnalyticsService::AppsFlyer), ElementsAre());
        Seconds(0.3);
        if (c.sent) {
            EXPECT_EQ(launched(), 1);
            EXPECT_THAT(NamedEvents(AnalyticsService::AppsFlyer), ElementsAre(R"(app_launch {"GameLaunchCount":"1"})"));
        }
        Seconds(10);
        EXPECT_EQ(launched(), c.sent ? 1 : 0) << static_cast<int>(c.services);
        if (!c.sent) {
            EXPECT_THAT(NamedEvents(AnalyticsService::AppsFlyer), ElementsAre());
        }
    }
}

// Only the earned reward and a display failure are logged; the watched video goes to every
// service, the AppsFlyer maps naming "ironSource" whatever adapter is bound.
TEST_F(AnalyticsManagerTest, RewardedVideosLogTheRewardAndTheFailureOnly) {
    Load();
    Storage().SetCurrentLevel(2);
    // What an adapter raises: the per-call record rebuilt from the global one.
    RewardVideoEvents video;
    video.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal(), {}, {}, {}, {}, "LevelCompleted_ClaimRV");
    const auto before = LineCounts();
    video.OnOpened();
    video.OnClosed(false);
    EXPECT_EQ(LineCounts(), before) << "a video closed before its reward";

    video.OnOpened();
    video.OnSuccess();
    video.OnClosed(true);
    EXPECT_THAT(GameAnalyticsEvents(before.at(AnalyticsService::GameAnalytics)),
                ElementsAre("design ad_show:rewardVideo:True", "design ad_show:rewardVideo:LevelCompleted_ClaimRV"));
    EXPECT_THAT(
        NamedEvents(AnalyticsService::AppsFlyer, before.at(AnalyticsService::AppsFlyer)),
        ElementsAre(R"(ad_reward {"Network":"ironSource","Placement":"LevelCompleted_ClaimRV"})",
                    R"(ad_show {"Network":"ironSource","Placement":"LevelCompleted_ClaimRV","Success":"true","Type":"reward"})"));
    EXPECT_THAT(NamedEvents(AnalyticsService::AppMetrica, before.at(AnalyticsService::AppMetrica)),
                ElementsAre(R"(video_ads_watch {"ad_type":"rewarded","level":3,"placement":"LevelCompleted_ClaimRV","result":"watched"})"));

    const auto watched = LineCounts();
    video.OnFailed(IAdNetworkError(404, "timeout"));
    EXPECT_THAT(GameAnalyticsEvents(watched.at(AnalyticsService::GameAnalytics)),
                ElementsAre("design ad_show:rewardVideo:False"));
    EXPECT_THAT(NamedEvents(AnalyticsService::AppsFlyer, watched.at(AnalyticsService::AppsFlyer)),
                ElementsAre(R"(ad_show {"ErrCode":"404","ErrDesc":"timeout","Network":"ironSource","Placement":"LevelCompleted_ClaimRV","Success":"false","Type":"reward"})"));
    EXPECT_THAT(NamedEvents(AnalyticsService::AppMetrica, watched.at(AnalyticsService::AppMetrica)),
                ElementsAre(R"(video_ads_watch {"ad_type":"rewarded","level":3,"placement":"LevelCompleted_ClaimRV","result":"failed"})"));
    EXPECT_TRUE(Rejected().empty());
}

TEST_F(AnalyticsManagerTest, BannersAreLoggedOnlyWithSendAdsBannersEvents) {
    for (const bool send : {false, true}) {
        FreshStart();
        Load([&](GameSettings& s) { s.Analytics.SendAdsBannersEvents = send; });
        BannerEvents banner;
        banner.ResetCallbacks(AdsManagerBase::BannerEventsGlobal(), {}, {}, {}, {}, "None");
        const auto before = LineCounts();
        banner.OnShown();
        banner.OnFailed(IAdNetworkError(3, "no fill"));
        if (!send) {
            EXPECT_EQ(LineCounts(), before);
            continue;
        }
        EXPECT_THAT(GameAnalyticsEvents(before.at(AnalyticsService::GameAnalytics)),
                    ElementsAre("design ad_show:banner:true", "design ad_show:banner:false"));
        EXPECT_THAT(NamedEvents(AnalyticsService::AppsFlyer, before.at(AnalyticsService::AppsFlyer)),
                    ElementsAre(R"(ad_banner {"Network":"ironSource","Placement":"None"})",
                                R"(ad_show {"Network":"ironSource","Placement":"None","Success":"true","Type":"banner"})",
                                R"(ad_show {"ErrCode":"3","ErrDesc":"no fill","Network":"ironSource","Placement":"None","Success":"false","Type":"banner"})"));
        EXPECT_EQ(LineCounts().at(AnalyticsService::AppMetrica), before.at(AnalyticsService::AppMetrica));
    }
}

// A placement with a space breaks GameAnalytics' id rules: the direct design event is written
// as refused, with its reason; the other services take it.
TEST_F(AnalyticsManagerTest, AnIdAServiceRefusesIsWrittenAsRejectedWithItsReason) {
    Load();
    RewardVideoEvents video;
    video.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal(), {}, {}, {}, {}, "Level Completed");
    video.OnSuccess();
    const auto rejected = Rejected();
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0]["call"], "NewDesignEvent");
    EXPECT_EQ(rejected[0]["eventId"], "ad_show:rewardVideo:Level Completed");
    EXPECT_FALSE(rejected[0]["reason"].get<std::string>().empty());
}

}  // namespace
