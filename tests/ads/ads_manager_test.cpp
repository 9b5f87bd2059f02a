// The ads manager over a fake adapter: start-up, the gates and result codes of a rewarded
// video, the global records, the bookkeeping, the interstitial pacing, the availability poll,
// dummy ads and the reward-video calls of buttons and panels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/adapters/max_mediation.h"
#include "ads/ads_manager.h"
#include "ads/main_thread_dispatcher_component.h"
#include "ads/reward_video_facade.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/dispatcher.h"
#include "framework/game_settings.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "services/analytics_manager.h"
#include "services/remote_settings_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_mediation.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"

namespace {

using QuorvGamesSDKSlim::eRewardVideoCallResult;
using QuorvGamesSDKSlim::Ads::AdsManagerBase;
using QuorvGamesSDKSlim::Ads::IAdNetworkError;
using QuorvGamesSDKSlim::Ads::MAXMediation;
using QuorvGamesSDKSlim::Ads::MainThreadDispatcherComponent;
using QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase;
namespace Facade = QuorvGamesSDKSlim::RewardVideoFacade;

class AdsManagerTest : public hex::testing::GameTest {
protected:
    AdsManagerTest() {
        // The remote settings wake first: their first start on a device drops stored remote
        // values, so the values a test sets come after this.
        Remote();
        Storage().SetCurrentLevel(1);
    }

    static FirebaseRemoteConfigBase& Remote() { return RemoteSettingsManager::Instance().FirebaseRemoteConfig(); }
    static StorageManager& Storage() { return StorageManager::Instance(); }

    // The manager on its own object, bound to the fake; `configure` runs before it wakes.
    AdsManager& Make(const std::function<void(AdsManager&)>& configure = {}) {
        hex::GameObject& go = hex::GameObject::Create("AdsManager");
        go.SetActive(false);
        AdsManager& ads = go.AddComponent<AdsManager>();
        ads.m_IMediationNetwork = &fake;
        if (configure) configure(ads);
        go.SetActive(true);
        return ads;
    }
    // Woken, the time-out passed (it runs on the next frame) and the SDK ready.
    AdsManager& MakeInitialised(const std::function<void(AdsManager&)>& configure = {}) {
        AdsManager& ads = Make(configure);
        Frames(1);
        fake.ReportInitialized();
        return ads;
    }

    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // A level end as the game loop reports it, then the next level's load.
    void EndLevel(AdsManager& ads, bool completed) {
        StorageManager& storage = Storage();
        if (completed) {
            storage.SetGameWonSessionAttempts(storage.GameWonSessionAttempts() + 1);
            ads.LevelCompleted();
            storage.SetCurrentLevel(storage.CurrentLevel() + 1);
        } else {
            storage.SetGameOverSessionAttempts(storage.GameOverSessionAttempts() + 1);
            ads.LevelFailed();
        }
        ads.LevelLoaded();
    }
    int Interstitials() const { return fake.Count("ShowInterstitial"); }

    // Interstitials on, every `every`-th completed level, ads loaded, no cool-downs.
    void CountedInterstitials(int completeEvery, int failedEvery = 0) {
        Remote().IsInterstitialEnabled.SetValue(true);
        Remote().InterstitialLevelCompleteCounter.SetValue(completeEvery);
        Remote().InterstitialLevelFailedCounter.SetValue(failedEvery);
        fake.interstitialAvailable = true;
    }

    hex::testing::FakeMediation fake;
};

// Start-up and initialisation -------------------------------------------------------------------

TEST_F(AdsManagerTest, RewardVideoRequestsAreRefusedByTheFirstGateThatIsClosed) {
    hex::testing::TraceCapture trace;
    AdsManager& ads = Make();
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "ClaimRV"), eRewardVideoCallResult::AdsMediationNotInitialized);
    Frames(1);
    ASSERT_EQ(fake.calls, (std::vector<std::string>{"Init"}));
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "ClaimRV"), eRewardVideoCallResult::AdsMediationNotInitialized);
    fake.ReportInitialized();
    EXPECT_TRUE(ads.IsInit);

    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "LevelCompleted_ClaimRV"), eRewardVideoCallResult::RewardVideoIsNotAvailable);
    fake.rewardVideoAvailable = true;
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "LevelCompleted_ClaimRV"), eRewardVideoCallResult::Success);
    EXPECT_EQ(fake.lastRewardVideo->PlacementId, "LevelCompleted_ClaimRV");

    Remote().IsRewardVideosEnabled.SetValue(false);
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "x"), eRewardVideoCallResult::RewardVideoIsDisabledByRemoteSettings);
    Remote().IsAdsEnabled.SetValue(false);
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "x"), eRewardVideoCallResult::AdsMediationIsDisabledByRemoteSettings);
    EXPECT_EQ(fake.Count("ShowRewardVideo"), 1);

    std::vector<std::string> reasons;
    for (const auto& line : trace.Events("ad.refused")) reasons.push_back(line["reason"]);
    EXPECT_EQ(reasons, (std::vector<std::string>{"AdsMediationNotInitialized", "AdsMediationNotInitialized",
                                                 "RewardVideoIsNotAvailable", "RewardVideoIsDisabledByRemoteSettings",
                                                 "AdsMediationIsDisabledByRemoteSettings"}));
    EXPECT_EQ(trace.StopAndTakeErrors(),
              (std::vector<std::string>{"AdsManager : ShowRewardVideo() RewardVideo is disabled by RemoteSettings",
                                        "AdsManager : ShowRewardVideo() Ads Mediation is disabled by RemoteSettings"}));
}

// The time-out finds the master switch off: nothing starts, whatever the switch says later.
// A remote update arriving after that is a second start-up chance and initialises with the
// switch on.
TEST_F(AdsManagerTest, WithTheMasterSwitchOffAtStartTheMediationDoesNotStart) {
    Remote().IsAdsEnabled.SetValue(false);
    AdsManager& ads = Make();
    Frames(5);
    Remote().IsAdsEnabled.SetValue(true);
    Frames(300);
    EXPECT_EQ(fake.Count("Init"), 0);
    EXPECT_FALSE(ads.m_WasInitMediationCalled());
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "x"), eRewardVideoCallResult::AdsMediationNotInitialized);

    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    EXPECT_EQ(fake.Count("Init"), 1);
}

// The remote update cancels the time-out; neither initialises twice. The banner and the first
// interstitial load come BannerDelayStart after the SDK is ready, each only where enabled.
TEST_F(AdsManagerTest, TheRemoteUpdateOrTheTimeOutInitialisesOnceAndTheDelayedStartFollowsTheSwitches) {
    Remote().IsBannerEnabled.SetValue(true);
    Remote().IsInterstitialEnabled.SetValue(true);
    AdsManager& ads = Make([](AdsManager& a) { a.RemoteConfigTimeoutSeconds = 5; });
    Seconds(1);
    EXPECT_TRUE(fake.calls.empty());
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    Seconds(6);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init"}));

    fake.ReportInitialized();
    Seconds(0.9);
    EXPECT_EQ(fake.calls.size(), 1u);
    Seconds(0.2);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init", "ShowBanner", "LoadInterstitial"}));
    EXPECT_EQ(fake.lastBanner->PlacementId, "None");
    (void)ads;
}

// With every remote value at its default nothing but rewarded videos ever shows.
TEST_F(AdsManagerTest, TheDefaultsShowNoBannerAndNoInterstitialButRewardedVideos) {
    AdsManager& ads = MakeInitialised();
    fake.interstitialAvailable = true;
    fake.rewardVideoAvailable = true;
    Seconds(2);
    for (int level = 0; level < 6; ++level) EndLevel(ads, level % 2 == 0);
    ads.ShowInterstitial();
    ads.ShowBanner();
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "LevelCompleted_ClaimRV"), eRewardVideoCallResult::Success);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init", "ShowRewardVideo"}));
}

TEST_F(AdsManagerTest, TheSessionStartInterstitialShowsAtTheFirstReadyAdOnly) {
    Remote().IsInterstitialEnabled.SetValue(true);
    Remote().InterstitalSessionStartEnabled.SetValue(true);
    MakeInitialised();
    fake.interstitialAvailable = true;
    fake.RaiseInterstitialReady();
    fake.RaiseInterstitialReady();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(fake.InterstitialReadyListeners(), 0u);
}

TEST_F(AdsManagerTest, BindsTheMAXAdapterAmongItsInactiveChildrenAndCarriesADispatcher) {
    hex::GameObject& go = hex::GameObject::Create("AdsManager");
    go.SetActive(false);
    hex::GameObject& child = hex::GameObject::Create("MAXMediation", &go.transform());
    child.SetActive(false);
    MAXMediation& max = child.AddComponent<MAXMediation>();
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.AdsAlwaysAvailableInEditor = true;
    go.SetActive(true);
    EXPECT_EQ(ads.m_IMediationNetwork, static_cast<QuorvGamesSDKSlim::Ads::IMediationNetwork*>(&max));
    EXPECT_NE(go.GetComponent<MainThreadDispatcherComponent>(), nullptr);
    EXPECT_FALSE(ads.AdsAlwaysAvailableInEditor) << "no development editor here";
}

TEST_F(AdsManagerTest, PausesAreForwardedToTheAdapter) {
    MakeInitialised();
    runtime().BroadcastApplicationPause(true);
    runtime().BroadcastApplicationPause(false);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init", "Pause", "Resume"}));
}

// The records -----------------------------------------------------------------------------------

// Global listeners hear every request, with or without callbacks, before the caller; "None"
// reports the previous request's placement.
TEST_F(AdsManagerTest, GlobalListenersHearEveryRequestFirstAndNoneKeepsThePlacement) {
    std::vector<std::string> heard;
    AdsManagerBase::RewardVideoEventsGlobal().CloseEvent.Add(
        [&heard](const std::string& placement, bool watched) {
            heard.push_back("global " + placement + (watched ? " watched" : ""));
        });
    AdsManager& ads = MakeInitialised();
    fake.rewardVideoAvailable = true;

    ASSERT_EQ(ads.ShowRewardVideo([&heard] { heard.push_back("caller watched"); }, {}, "LevelCompleted_ClaimRV"),
              eRewardVideoCallResult::Success);
    fake.FinishRewardVideo(true);
    ASSERT_EQ(ads.ShowRewardVideo({}, {}, "None"), eRewardVideoCallResult::Success);
    fake.FinishRewardVideo(false);
    ads.ShowRewardVideo_Debug();
    fake.FinishRewardVideo(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"global LevelCompleted_ClaimRV watched", "caller watched",
                                               "global LevelCompleted_ClaimRV", "global Debug watched"}));
}

// Closed early: nothing counted, the fail action. Watched to the reward: one more video, the
// interstitial wait restarted from the rewarded-video cool-down, no interstitial after this
// level, the success action.
TEST_F(AdsManagerTest, AnEarlyCloseChangesNothingAndAWatchedVideoIsCounted) {
    Remote().RewardVideoCoolDown.SetValue(12);
    hex::testing::TraceCapture trace;
    AdsManager& ads = MakeInitialised();
    fake.rewardVideoAvailable = true;
    for (const bool watched : {false, true}) {
        std::vector<std::string> actions;
        ASSERT_EQ(ads.ShowRewardVideo([&actions] { actions.push_back("success"); },
                                      [&actions] { actions.push_back("fail"); }, "LevelFailedRevive_ReviveRV"),
                  eRewardVideoCallResult::Success);
        fake.FinishRewardVideo(watched);
        EXPECT_EQ(actions, (std::vector<std::string>{watched ? "success" : "fail"}));
        EXPECT_EQ(Storage().TotalVideosWatched(), watched ? 1 : 0);
        EXPECT_EQ(Storage().InterstitialCoolDownCounter, watched ? 12 : 0);
        EXPECT_EQ(ads.m_IsRewardVideoShownOnThisLevel(), watched);
    }
    EXPECT_EQ(trace.Events("ad.requested").size(), 2u);
    EXPECT_EQ(trace.Events("ad.rewarded").size(), 1u);
    const auto closed = trace.Events("ad.closed");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1]["kind"], "rewarded");
    EXPECT_EQ(closed[1]["placement"], "LevelFailedRevive_ReviveRV");
    EXPECT_EQ(closed[0]["rewarded"], false);
    EXPECT_EQ(closed[1]["rewarded"], true);
}

TEST_F(AdsManagerTest, GlobalRecordsStartEmptyInEveryRuntimeAndADestroyedManagerLeavesThem) {
    AdsManagerBase::RewardVideoEventsGlobal().CloseEvent.Add([](const std::string&, bool) {});
    AdsManager& ads = Make();
    EXPECT_GT(AdsManagerBase::RewardVideoEventsGlobal().CloseEvent.size(), 1u);
    hex::Destroy(ads.gameObject());
    Frames(1);
    EXPECT_EQ(AdsManagerBase::RewardVideoEventsGlobal().CloseEvent.size(), 1u) << "only the test's own listener";
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal().ShownEvent.size(), 0u);
    EXPECT_EQ(AdsManagerBase::BannerEventsGlobal().ShownEvent.size(), 0u);

    Restart();
    EXPECT_TRUE(AdsManagerBase::RewardVideoEventsGlobal().CloseEvent.empty());
}

// Interstitial pacing ---------------------------------------------------------------------------

TEST_F(AdsManagerTest, EveryThirdCompletedLevelShowsAnInterstitialAndFailuresDoNotCount) {
    CountedInterstitials(3);
    AdsManager& ads = MakeInitialised();
    ads.LevelLoaded();  // the session's first load
    std::vector<int> shownAfter;
    int completed = 0;
    for (int end = 0; end < 16; ++end) {
        const bool isCompleted = end % 3 != 1;  // C F C C F C C F ...
        const int before = Interstitials();
        EndLevel(ads, isCompleted);
        completed += isCompleted ? 1 : 0;
        if (Interstitials() > before) shownAfter.push_back(completed);
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(Storage().TotalInterstitialsWatched(), 3);
}

// Interstitials after every level end of both kinds from level 5 on: a completed level is
// judged by its own number, a failed one by the number of the level retried. The number is the
// analytics manager's (the stored level + 1, with settings that count the stored level from
// zero) when the scene has one, the stored level otherwise.
TEST_F(AdsManagerTest, TheMinimumLevelSeesTheCompletedLevelOrTheOneRetried) {
    struct Case {
        int level;
        bool completed;
        bool analytics;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{4, true, false, false},
                                           {5, true, false, true},
                                           {4, false, false, false},
                                           {5, false, false, true},
                                           {3, true, true, false},
                                           {4, true, true, true},
                                           {3, false, true, false},
                                           {4, false, true, true}}) {
        Restart();
        GameSettings::Instance()->Analytics.IsCurrentLevelZeroBased = true;
        if (c.analytics) hex::GameObject::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
        CountedInterstitials(1, 1);
        Remote().InterstitialMinLevel.SetValue(5);
        Storage().SetCurrentLevel(c.level);
        fake = hex::testing::FakeMediation{};
        fake.interstitialAvailable = true;
        AdsManager& ads = MakeInitialised();
        EndLevel(ads, c.completed);
        EXPECT_EQ(Interstitials(), c.shown ? 1 : 0)
            << "stored level " << c.level << (c.completed ? " completed" : " failed")
            << (c.analytics ? " with analytics" : "");
        EXPECT_EQ(Storage().CurrentLevel(), c.level + (c.completed ? 1 : 0));
    }
}

// Time-based: nothing in the first 30 s, then one per level load at most every 30 s; a watched
// video restarts the wait from the rewarded-video cool-down and skips the next load.
TEST_F(AdsManagerTest, TimeBasedInterstitialsWaitForTheCoolDown) {
    Remote().IsInterstitialEnabled.SetValue(true);
    Remote().InterstitialCoolDown.SetValue(30);
    Remote().RewardVideoCoolDown.SetValue(10);
    fake.interstitialAvailable = true;
    fake.rewardVideoAvailable = true;
    AdsManager& ads = MakeInitialised();
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 30);
    Seconds(29);
    EndLevel(ads, true);
    EXPECT_EQ(Interstitials(), 0);
    Seconds(2);
    EndLevel(ads, true);
    EXPECT_EQ(Interstitials(), 1);
    EndLevel(ads, false);
    EXPECT_EQ(Interstitials(), 1) << "the wait starts again at the display";
    Seconds(31);
    EndLevel(ads, false);
    EXPECT_EQ(Interstitials(), 2);

    Seconds(31);
    ASSERT_EQ(ads.ShowRewardVideo({}, {}, "LevelCompleted_ClaimRV"), eRewardVideoCallResult::Success);
    fake.FinishRewardVideo(true);
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 10);
    Seconds(11);
    EndLevel(ads, true);
    EXPECT_EQ(Interstitials(), 2) << "not after a level with a watched video";
    EndLevel(ads, true);
    EXPECT_EQ(Interstitials(), 3);
}

// An interstitial owed while no ad is loaded shows at the next level end that finds one, and
// that end counts towards nothing: with every end counted, they come at ends 2 and 4.
TEST_F(AdsManagerTest, AnOwedInterstitialShowsAtTheNextEndWithAnAdAndThatEndDoesNotCount) {
    hex::testing::TraceCapture trace;
    CountedInterstitials(1);
    fake.interstitialAvailable = false;
    AdsManager& ads = MakeInitialised();
    EndLevel(ads, true);
    EXPECT_TRUE(ads.Interstitials().IsInterstitialPendingToShow());
    EXPECT_EQ(fake.Count("LoadInterstitial"), 0) << "pacing does not request an ad it cannot show";
    fake.interstitialAvailable = true;
    std::vector<int> shownAt;
    for (int end = 2; end <= 5; ++end) {
        const int before = Interstitials();
        EndLevel(ads, true);
        if (Interstitials() > before) shownAt.push_back(end);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 5}));
    const auto pending = trace.Events("ad.interstitial_pending");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["reason"], "not_loaded");

}

// Counted pacing meets a running cool-down only when the remote values changed during the
// session (a cool-down set at start, then switched off): the interstitial owed then waits for
// the cool-down, and the next counted end does not count the pending one's trigger.
TEST_F(AdsManagerTest, AnInterstitialOwedDuringTheCoolDownWaitsForIt) {
    hex::testing::TraceCapture trace;
    CountedInterstitials(1, 1);
    Remote().InterstitialCoolDown.SetValue(3);
    AdsManager& ads = MakeInitialised();
    Remote().InterstitialCoolDown.SetValue(0);
    EndLevel(ads, true);
    EXPECT_TRUE(ads.Interstitials().IsInterstitialPendingToShow());
    EXPECT_EQ(ads.Interstitials().InterstitialLevelCompleteCounter(), 1) << "reloaded: the owed one counts no more";
    Seconds(1);
    EndLevel(ads, false);
    EXPECT_EQ(Interstitials(), 0);
    Seconds(3);
    EndLevel(ads, false);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(ads.Interstitials().IsInterstitialPendingToShow());
    const auto pending = trace.Events("ad.interstitial_pending");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["reason"], "cool_down");
    EXPECT_EQ(pending[0]["type"], "LevelCompleted");
}

// The poll ------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, TheAvailabilityPollReportsOnlyChangesEveryTwoSeconds) {
    std::vector<bool> raised;
    auto listening =
        AdsManagerBase::OnRewardVideoAvailabilityChange.AddScoped([&raised](bool v) { raised.push_back(v); });
    fake.rewardVideoAvailable = true;
    Make();
    Seconds(5);
    EXPECT_TRUE(raised.empty()) << "no poll before initialisation";
    fake.rewardVideoAvailable = false;
    fake.ReportInitialized();
    Seconds(5);
    EXPECT_TRUE(raised.empty()) << "nothing before the first change";

    auto framesUntilRaised = [&] {
        const std::size_t before = raised.size();
        int frames = 0;
        while (raised.size() == before && frames < 400) {
            Frames(1);
            ++frames;
        }
        return frames;
    };
    fake.rewardVideoAvailable = true;
    EXPECT_LE(framesUntilRaised(), 121);
    fake.rewardVideoAvailable = false;
    const int frames = framesUntilRaised();
    EXPECT_GE(frames, 119);
    EXPECT_LE(frames, 121);
    Seconds(6);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

// Dummy ads and the facade ----------------------------------------------------------------------

// Dummy ads play without a loaded ad, in a development build only; they still wait for the
// mediation to be ready.
TEST_F(AdsManagerTest, DummyAdsPlayWithoutALoadedAdInADevelopmentBuildOnly) {
    GameConfig::Instance()->AdsMediation.m_UseDummyAdsOnDevice = true;
    Remote().IsInterstitialEnabled.SetValue(true);
    const bool dummy = hex::Application::isDebugBuild();
    AdsManager& ads = Make();
    EXPECT_EQ(ads.IsRewardVideoLoaded(), dummy);
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "x"), eRewardVideoCallResult::AdsMediationNotInitialized);
    Frames(1);
    fake.ReportInitialized();
    EXPECT_EQ(ads.ShowRewardVideo({}, {}, "x"),
              dummy ? eRewardVideoCallResult::Success : eRewardVideoCallResult::RewardVideoIsNotAvailable);
    ads.ShowInterstitial();
    if (dummy) {
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init", "ShowRewardVideo(dummy)", "ShowInterstitial(dummy)"}));
    } else {
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init", "LoadInterstitial"}));
    }
}

TEST_F(AdsManagerTest, TheRewardVideoCallsOfButtonsGoToTheManagerWhenThereIsOne) {
    hex::testing::TraceCapture trace;
    EXPECT_EQ(&Facade::OnRewardVideoAvailabilityChange(), &AdsManagerBase::OnRewardVideoAvailabilityChange);
    AdsManager& ads = Make();
    EXPECT_FALSE(Facade::IsRewardVideoLoaded()) << "the manager answers: not initialised yet";
    EXPECT_EQ(Facade::ShowRewardVideo({}, {}, "x"), eRewardVideoCallResult::AdsMediationNotInitialized);
    Frames(1);
    fake.ReportInitialized();
    fake.rewardVideoAvailable = true;
    EXPECT_TRUE(Facade::IsRewardVideoLoaded());
    int watched = 0;
    EXPECT_EQ(Facade::ShowRewardVideo([&watched] { ++watched; }, {}, "LevelCompleted_ClaimRV"),
              eRewardVideoCallResult::Success);
    fake.FinishRewardVideo(true);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(Facade::TestHook::HasPendingRequest());
    EXPECT_TRUE(trace.Events("ads.reward_video_requested").empty());
    EXPECT_EQ(trace.Events("ad.requested").size(), 1u);

    hex::Destroy(ads.gameObject());
    Frames(1);
    EXPECT_FALSE(Facade::IsRewardVideoLoaded()) << "no manager, no video";
    Facade::TestHook::SetLoaded(true);
    EXPECT_TRUE(Facade::IsRewardVideoLoaded()) << "the stand-in a test drives";
}

// The dispatcher component ----------------------------------------------------------------------

class DispatcherComponentTest : public hex::testing::EngineTest {};

TEST_F(DispatcherComponentTest, InstallsTheRuntimesDispatcherWhenMissingAndRunsWorkInALaterFrame) {
    ASSERT_EQ(runtime.FindService<hex::MainThreadDispatcher>(), nullptr);
    hex::GameObject::Create("AdsManager").AddComponent<MainThreadDispatcherComponent>();
    ASSERT_NE(runtime.FindService<hex::MainThreadDispatcher>(), nullptr);
    int ran = 0;
    MainThreadDispatcherComponent::Enqueue([&ran] { ++ran; });
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
