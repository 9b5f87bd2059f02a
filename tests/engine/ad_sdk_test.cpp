// The ad SDK stand-in: its settings, how it answers loads and shows, the order and thread of
// its callbacks, banners, and that every runtime starts with a fresh SDK. Suites named
// *ThreadTest also run under the thread sanitizer (the `tsan` preset).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/platform/dispatcher.h"
#include "engine/sdk/ad_sdk.h"
#include "support/engine_fixture.h"
#include "support/trace_capture.h"

namespace hex::testing {
namespace {

using Kind = AdSdkCallbackKind;

// Settings ---------------------------------------------------------------------------------

TEST(AdSdkTest, ParsesSettingsAndNamesTheFieldOfEveryBadValue) {
    struct Case {
        const char* json;
        const char* error;  // nullptr: parses
    };
    const Case cases[] = {
        {R"({})", nullptr},
        {R"({"fillRate": 0.25, "loadFailureRate": 0, "displayFailureRate": 1, "loadLatency": 0.5,
             "initDelay": 0, "callbackLatency": 0.1, "rewardAfterHide": 0.03, "interstitialSeconds": 3,
             "rewardedSeconds": 10, "rewardedWatchedToEnd": false, "duplicateRate": 0.5,
             "consentDialogState": "Applies"})",
         nullptr},
        {R"({"fillrate": 0.5})", "ads.json: fillrate: unknown field"},
        {R"({"fillRate": "half"})", "ads.json: fillRate: expected number, got \"half\""},
        {R"({"rewardedWatchedToEnd": 1})", "ads.json: rewardedWatchedToEnd: expected boolean, got 1"},
        {R"({"fillRate": 1.5})", "ads.json: fillRate: expected a number from 0 to 1, got 1.5"},
        {R"({"duplicateRate": -0.1})", "ads.json: duplicateRate: expected a number from 0 to 1, got -0.1"},
        {R"({"loadLatency": -1})", "ads.json: loadLatency: expected a number of seconds >= 0, got -1.0"},
        {R"({"consentDialogState": "Maybe"})", "ads.json: consentDialogState: expected "},
        {R"([0.5])", "ads.json: expected object, got array of 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        const std::optional<AdSdkSettings> settings = ParseAdSdkSettings(nlohmann::json::parse(c.json), "ads.json", &error);
        if (!c.error) {
            EXPECT_TRUE(settings.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(settings.has_value());
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    std::string error;
    const auto full = ParseAdSdkSettings(nlohmann::json::parse(cases[1].json), "ads.json", &error);
    ASSERT_TRUE(full);
    AdSdkSettings expected{.fillRate = 0.25, .loadFailureRate = 0, .displayFailureRate = 1, .loadLatency = 0.5,
                           .initDelay = 0, .callbackLatency = 0.1, .rewardAfterHide = 0.03,
                           .interstitialSeconds = 3, .rewardedSeconds = 10, .rewardedWatchedToEnd = false,
                           .duplicateRate = 0.5,
                           .consentDialogState = AdSdkSettings::ConsentDialogState::Applies};
    EXPECT_EQ(*full, expected);
    EXPECT_EQ(*ParseAdSdkSettings(nlohmann::json::object(), "ads.json", &error), AdSdkSettings{});
}

TEST(AdSdkTest, LoadsSettingsFromAFileAndReportsAMissingOrBrokenOne) {
    const auto folder = std::filesystem::temp_directory_path() / ("hexdrop-adsdk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.json").string(), bad = (folder / "bad.json").string();
    std::ofstream(good) << R"({"fillRate": 0.5} // comments are allowed)";
    std::ofstream(bad) << R"({"fillRate": })";

    std::string error;
    const auto settings = LoadAdSdkSettings(good, &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->fillRate, 0.5);
    EXPECT_FALSE(LoadAdSdkSettings(bad, &error));
    EXPECT_EQ(error.rfind(bad + ": parse error at line 1", 0), 0u) << error;
    EXPECT_FALSE(LoadAdSdkSettings((folder / "missing.json").string(), &error));
    EXPECT_EQ(error, (folder / "missing.json").string() + ": cannot be read");
    EXPECT_FALSE(LoadAdSdkSettings(folder.string(), &error));
    EXPECT_EQ(error, folder.string() + ": is a folder, not a file");
    std::filesystem::remove_all(folder);
}

// Callbacks ----------------------------------------------------------------------------------

// Every callback the SDK delivers, as "<what> <ad unit> [<placement or code>]", with where and
// when it ran. Written by the worker while the main thread waits, read between frames.
struct Heard {
    std::string what;
    std::int64_t frame;
    double realtime;
    std::thread::id thread;
};

class AdSdkThreadTest : public EngineTest {
protected:
    AdSdkThreadTest() {
        runtime.AddService<MainThreadDispatcher>(runtime);
        AdSdkCallbacks& c = AdSdk::Callbacks();
        c.OnSdkInitialized.Add([this](AdSdkConfiguration config) {
            Note("initialized " + std::to_string(static_cast<int>(config.consentDialogState)));
        });
        c.OnInterstitialLoaded.Add([this](std::string unit) { Note("loaded " + unit); });
        c.OnInterstitialLoadFailed.Add([this](std::string unit, int code) { Note("load_failed " + unit + " " + std::to_string(code)); });
        c.OnInterstitialDisplayFailed.Add([this](std::string unit, int code) { Note("display_failed " + unit + " " + std::to_string(code)); });
        c.OnInterstitialDisplayed.Add([this](std::string unit, std::string placement) { Note("displayed " + unit + " " + placement); });
        c.OnInterstitialHidden.Add([this](std::string unit, std::string placement) { Note("hidden " + unit + " " + placement); });
        c.OnRewardedAdLoaded.Add([this](std::string unit) { Note("loaded " + unit); });
        c.OnRewardedAdLoadFailed.Add([this](std::string unit, int code) { Note("load_failed " + unit + " " + std::to_string(code)); });
        c.OnRewardedAdDisplayFailed.Add([this](std::string unit, int code) { Note("display_failed " + unit + " " + std::to_string(code)); });
        c.OnRewardedAdDisplayed.Add([this](std::string unit, std::string placement) { Note("displayed " + unit + " " + placement); });
        c.OnRewardedAdHidden.Add([this](std::string unit, std::string placement) { Note("hidden " + unit + " " + placement); });
        c.OnRewardedAdReceivedReward.Add([this](std::string unit, std::string placement) { Note("reward " + unit + " " + placement); });
        c.OnBannerLoadFailed.Add([this](std::string unit, int code) { Note("banner_failed " + unit + " " + std::to_string(code)); });
    }

    void Note(std::string what) {
        heard.push_back({std::move(what), runtime.time().frameCount, runtime.time().realtime, std::this_thread::get_id()});
    }
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    const Heard* Find(const std::string& what) const {
        for (const Heard& h : heard) {
            if (h.what == what) return &h;
        }
        return nullptr;
    }
    // Runs frames until `done` holds (at most `limit` seconds of frames).
    bool Until(const std::function<bool()>& done, double limit = 30) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) Frames(1);
        return done();
    }
    static AdSdkSettings Quick() {
        return {.loadLatency = 0.1, .initDelay = 0.1, .callbackLatency = 0.05, .rewardAfterHide = 0.02,
                .interstitialSeconds = 1, .rewardedSeconds = 2};
    }

    std::vector<Heard> heard;
};

TEST_F(AdSdkThreadTest, CallbacksRunOnTheWorkerAndWorkTheyPostRunsInThatFramesInputPhase) {
    AdSdk::Configure(Quick());
    std::int64_t postedFrame = -1;
    bool postedInFrame = false;
    std::thread::id postedThread;
    AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) {
        MainThreadDispatcher& dispatcher = runtime.GetService<MainThreadDispatcher>();
        dispatcher.Post([&] {
            postedFrame = runtime.time().frameCount;
            postedInFrame = runtime.InFrame();
            postedThread = std::this_thread::get_id();
        });
    });
    AdSdk::LoadInterstitial("inter");
    EXPECT_FALSE(AdSdk::IsInterstitialReady("inter"));
    EXPECT_EQ(AdSdk::PendingCallbacks(), 1u);
    ASSERT_TRUE(Until([&] { return postedFrame >= 0; }));

    const Heard* loaded = Find("loaded inter");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->thread, std::this_thread::get_id());
    EXPECT_GE(loaded->realtime + 1e-5, 0.1);
    EXPECT_EQ(postedFrame, loaded->frame) << "posted work runs in the frame its callback ran";
    EXPECT_TRUE(postedInFrame);
    EXPECT_EQ(postedThread, std::this_thread::get_id());
    EXPECT_TRUE(AdSdk::IsInterstitialReady("inter"));
    EXPECT_EQ(AdSdk::PendingCallbacks(), 0u);
}

// The same seed gives the same answers on a second runtime (fill, failures and their codes,
// and the trace); another seed gives others.
TEST(AdSdkSeedThreadTest, SeededAnswersRepeatOnAFreshRuntime) {
    auto run = [](std::uint64_t seed) {
        TraceCapture trace;
        std::vector<std::string> answers;
        {
            Runtime runtime(RuntimeConfig{.seed = seed, .seeded = true});
            AdSdk::Configure({.fillRate = 0.5, .loadFailureRate = 0.25, .loadLatency = 0.05});
            AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) { answers.push_back("filled"); });
            AdSdk::Callbacks().OnInterstitialLoadFailed.Add([&](std::string, int code) { answers.push_back(std::to_string(code)); });
            for (int i = 0; i < 40; ++i) {
                AdSdk::LoadInterstitial("inter");
                for (int f = 0; f < 4; ++f) runtime.Tick(kFrame);
                if (AdSdk::IsInterstitialReady("inter")) AdSdk::ShowInterstitial("inter", "p");  // uses it up
                runtime.Tick(kFrame);
                AdSdk::CloseFullScreenAd(true);
            }
        }
        std::vector<std::string> lines;
        for (const auto& line : trace.Stop()) {
            if (line["event"].get<std::string>().rfind("adsdk.", 0) == 0) lines.push_back(line.dump());
        }
        return std::pair(answers, lines);
    };
    const auto first = run(7), second = run(7), other = run(8);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.first, other.first);
    ASSERT_EQ(first.first.size(), 40u);
    auto count = [&](const std::string& what) { return std::count(first.first.begin(), first.first.end(), what); };
    EXPECT_GT(count("filled"), 0);
    EXPECT_GT(count("204"), 0) << "no fill";
    EXPECT_GT(count("1000"), 0) << "network error";
}

TEST_F(AdSdkThreadTest, RewardedAdAnswersDisplayedThenHiddenThenTheRewardJustAfter) {
    AdSdk::Configure(Quick());
    AdSdk::LoadRewardedAd("rv");
    AdSdk::LoadRewardedAd("rv");  // while loading: nothing more
    ASSERT_TRUE(Until([] { return AdSdk::IsRewardedAdReady("rv"); }));
    AdSdk::LoadRewardedAd("rv");  // while loaded: nothing more
    Frames(30);
    AdSdk::ShowRewardedAd("rv", "Revive");
    EXPECT_TRUE(AdSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(AdSdk::IsRewardedAdReady("rv")) << "a shown ad is used up";
    Frames(60);  // 1 s of the 2 s countdown
    AdSdk::CloseFullScreenAd();
    EXPECT_TRUE(AdSdk::IsShowingFullScreenAd()) << "no closing before the countdown is over";
    Seconds(1.1);
    AdSdk::CloseFullScreenAd();
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    ASSERT_TRUE(Until([] { return AdSdk::PendingCallbacks() == 0; }));

    EXPECT_EQ(What(), (std::vector<std::string>{"loaded rv", "displayed rv Revive", "hidden rv Revive", "reward rv Revive"}));
    const Heard* hidden = Find("hidden rv Revive");
    const Heard* reward = Find("reward rv Revive");
    ASSERT_TRUE(hidden && reward);
    EXPECT_GT(reward->realtime, hidden->realtime);
    EXPECT_LT(reward->realtime - hidden->realtime, 0.02 + 2 * kFrame);
}

TEST_F(AdSdkThreadTest, ARewardedAdClosedBeforeItsEndEarnsNothing) {
    for (const bool viewerGivesUp : {true, false}) {
        SCOPED_TRACE(viewerGivesUp ? "the viewer closes it halfway" : "closed early by the game");
        heard.clear();
        AdSdkSettings settings = Quick();
        settings.rewardedWatchedToEnd = !viewerGivesUp;
        AdSdk::Configure(settings);
        AdSdk::LoadRewardedAd("rv");
        ASSERT_TRUE(Until([] { return AdSdk::IsRewardedAdReady("rv"); }));
        AdSdk::ShowRewardedAd("rv", "Claim");
        const double shownAt = runtime.time().realtime;
        if (viewerGivesUp) {
            ASSERT_TRUE(Until([] { return !AdSdk::IsShowingFullScreenAd(); }));
            EXPECT_NEAR(runtime.time().realtime - shownAt, 1.0, 2 * kFrame) << "half of the 2 s countdown";
        } else {
            Frames(10);
            AdSdk::CloseFullScreenAd(true);
            EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
        }
        Seconds(1);
        EXPECT_EQ(What(), (std::vector<std::string>{"loaded rv", "displayed rv Claim", "hidden rv Claim"}));
    }
}

TEST_F(AdSdkThreadTest, AShowWithoutALoadedAdFailsAndAFailedDisplayUsesTheAdUp) {
    AdSdk::Configure(Quick());
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    AdSdk::ShowRewardedAd("rv", "Revive");
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    Seconds(0.1);
    EXPECT_EQ(What(), (std::vector<std::string>{"display_failed inter 2001", "display_failed rv 2001"}));

    heard.clear();
    AdSdkSettings failing = Quick();
    failing.displayFailureRate = 1;
    AdSdk::Configure(failing);
    AdSdk::LoadInterstitial("inter");
    ASSERT_TRUE(Until([] { return AdSdk::IsInterstitialReady("inter"); }));
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(AdSdk::IsInterstitialReady("inter"));
    Seconds(0.1);
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    Seconds(0.1);
    EXPECT_EQ(What(), (std::vector<std::string>{"loaded inter", "display_failed inter 2000", "display_failed inter 2001"}));
}

TEST_F(AdSdkThreadTest, InterstitialClosesOnceItsCountdownIsOverAndAnswersHidden) {
    TraceCapture trace;
    AdSdk::Configure(Quick());
    AdSdk::LoadInterstitial("inter");
    ASSERT_TRUE(Until([] { return AdSdk::IsInterstitialReady("inter"); }));
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    AdSdk::ShowRewardedAd("rv", "Revive");  // nothing loaded there: not ready, whatever shows
    Seconds(1);
    AdSdk::CloseFullScreenAd();
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    Seconds(0.1);
    EXPECT_EQ(What(), (std::vector<std::string>{"loaded inter", "displayed inter LevelEnd", "display_failed rv 2001",
                                                "hidden inter LevelEnd"}));
    std::vector<std::string> events;
    for (const auto& line : trace.Stop()) {
        const std::string event = line["event"];
        if (event.rfind("adsdk.", 0) == 0) events.push_back(event + " " + line.value("kind", "") + " " + line.value("ad_unit", ""));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"adsdk.load interstitial inter", "adsdk.loaded interstitial inter",
                                                 "adsdk.show interstitial inter", "adsdk.show rewarded rv",
                                                 "adsdk.displayed interstitial inter", "adsdk.display_failed rewarded rv",
                                                 "adsdk.close interstitial inter", "adsdk.hidden interstitial inter"}));
}

TEST_F(AdSdkThreadTest, InitialisesOnceWithTheConsentDialogStateAndKeepsTheConsentFlag) {
    AdSdkSettings settings = Quick();
    settings.consentDialogState = AdSdkSettings::ConsentDialogState::Applies;
    AdSdk::Configure(settings);
    AdSdk::SetSdkKey("key");
    AdSdk::InitializeSdk();
    AdSdk::InitializeSdk();
    EXPECT_FALSE(AdSdk::IsInitialized());
    Seconds(0.2);
    EXPECT_TRUE(AdSdk::IsInitialized());
    AdSdk::InitializeSdk();
    Seconds(0.2);
    EXPECT_EQ(What(), (std::vector<std::string>{"initialized 1"}));

    EXPECT_FALSE(AdSdk::HasUserConsent());
    AdSdk::SetHasUserConsent(true);
    EXPECT_TRUE(AdSdk::HasUserConsent());
}

TEST_F(AdSdkThreadTest, DuplicatesDeliverEachCallbackTwiceAtTheSameTime) {
    AdSdkSettings settings = Quick();
    settings.duplicateRate = 1;
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    AdSdk::LoadInterstitial("inter");
    EXPECT_EQ(AdSdk::PendingCallbacks(), 2u);
    Seconds(0.2);
    ASSERT_EQ(What(), (std::vector<std::string>{"load_failed inter 204", "load_failed inter 204"}));
    EXPECT_EQ(heard[0].frame, heard[1].frame);
}

TEST_F(AdSdkThreadTest, InjectedCallbacksArriveAfterTheirDelayAsGiven) {
    AdSdk::Configure(Quick());
    AdSdk::InjectCallback(Kind::RewardedAdReceivedReward, "rv", 0, "Late", 0.5);
    AdSdk::InjectCallback(Kind::InterstitialLoadFailed, "inter", 1000);
    EXPECT_EQ(AdSdk::PendingCallbacks(), 2u);
    Frames(1);
    EXPECT_EQ(What(), (std::vector<std::string>{"load_failed inter 1000"}));
    Seconds(0.5);
    EXPECT_EQ(What(), (std::vector<std::string>{"load_failed inter 1000", "reward rv Late"}));
    EXPECT_FALSE(AdSdk::IsRewardedAdReady("rv")) << "an injected answer changes no state";
}

// A callback that calls the SDK (an adapter reloading after a failure) does so from the
// worker; the call runs on the main thread right after that frame's callbacks.
TEST_F(AdSdkThreadTest, CallsMadeFromACallbackRunOnTheMainThreadAfterTheFramesCallbacks) {
    TraceCapture trace;
    AdSdkSettings settings = Quick();
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    int failures = 0;
    bool readyInCallback = true;
    AdSdk::Callbacks().OnInterstitialLoadFailed.Add([&](std::string unit, int) {
        readyInCallback = AdSdk::IsInterstitialReady(unit);
        if (++failures < 3) AdSdk::LoadInterstitial(unit);
    });
    AdSdk::LoadInterstitial("inter");
    Seconds(1);
    EXPECT_EQ(failures, 3);
    EXPECT_FALSE(readyInCallback);
    std::vector<std::int64_t> loadFrames, failFrames;
    for (const auto& line : trace.Stop()) {
        if (line["event"] == "adsdk.load") loadFrames.push_back(line["frame"]);
        if (line["event"] == "adsdk.load_failed") failFrames.push_back(line["frame"]);
    }
    ASSERT_EQ(loadFrames.size(), 3u);
    ASSERT_EQ(failFrames.size(), 3u);
    EXPECT_EQ(loadFrames[1], failFrames[0]);
    EXPECT_EQ(loadFrames[2], failFrames[1]);
}

TEST_F(AdSdkThreadTest, ACallbackThatThrowsIsLoggedAndTheRestAreStillDelivered) {
    TraceCapture trace;
    AdSdk::Configure(Quick());
    AdSdk::Callbacks().OnInterstitialLoadFailed.Add([](std::string, int) { throw std::runtime_error("handler broke"); });
    AdSdk::InjectCallback(Kind::InterstitialLoadFailed, "inter", 204);
    AdSdk::InjectCallback(Kind::InterstitialLoaded, "inter");
    Frames(1);
    EXPECT_EQ(What(), (std::vector<std::string>{"load_failed inter 204", "loaded inter"}));
    EXPECT_EQ(trace.StopAndTakeErrors(), (std::vector<std::string>{"adsdk: a callback threw: handler broke"}));
}

TEST_F(AdSdkThreadTest, BannerLoadsShowsHidesAndIsMadeAnewAfterDestroy) {
    TraceCapture trace;
    AdSdk::Configure(Quick());
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    AdSdk::SetBannerPlacement("banner", "Bottom");
    AdSdk::ShowBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing()) << "not filled yet";
    Seconds(0.2);
    EXPECT_TRUE(AdSdk::IsBannerShowing());
    AdSdk::HideBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing());
    AdSdk::ShowBanner("banner");
    EXPECT_TRUE(AdSdk::IsBannerShowing());
    AdSdk::DestroyBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing());
    AdSdk::ShowBanner("banner");  // gone: ignored (and said once)
    AdSdk::HideBanner("banner");
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    AdSdk::ShowBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing()) << "a new banner loads again";
    Seconds(0.2);
    EXPECT_TRUE(AdSdk::IsBannerShowing());
    EXPECT_TRUE(heard.empty());
    const auto warnings = trace.StopAndTakeLog("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"banner\""), std::string::npos) << warnings[0];
}

TEST_F(AdSdkThreadTest, BannerLoadFailuresAnswerWithTheirCodeAndADestroyedBannerAnswersNothing) {
    AdSdkSettings settings = Quick();
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    AdSdk::CreateBanner("empty", AdSdkBannerPosition::BottomCenter);
    settings.loadFailureRate = 1;
    AdSdk::Configure(settings);
    AdSdk::CreateBanner("offline", AdSdkBannerPosition::TopCenter);
    AdSdk::CreateBanner("gone", AdSdkBannerPosition::BottomCenter);
    AdSdk::DestroyBanner("gone");
    AdSdk::ShowBanner("empty");
    Seconds(0.2);
    EXPECT_EQ(What(), (std::vector<std::string>{"banner_failed empty 204", "banner_failed offline 1000"}));
    EXPECT_FALSE(AdSdk::IsBannerShowing());
}

// Nothing of one runtime's SDK reaches the next: no state, no pending answer, no subscriber.
TEST(AdSdkLifetimeThreadTest, ASecondRuntimeStartsWithAFreshSdk) {
    int heardByFirst = 0;
    {
        Runtime first(RuntimeConfig{.seed = 1, .seeded = true});
        AdSdk::Configure({.fillRate = 1, .loadLatency = 0.1, .initDelay = 0});
        AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) { ++heardByFirst; });
        AdSdk::InitializeSdk();
        AdSdk::SetHasUserConsent(true);
        AdSdk::LoadInterstitial("inter");
        for (int i = 0; i < 10; ++i) first.Tick(kFrame);
        EXPECT_TRUE(AdSdk::IsInitialized());
        EXPECT_EQ(heardByFirst, 1);
        AdSdk::LoadRewardedAd("rv");  // still pending when the runtime ends
        first.Tick(kFrame);
        EXPECT_EQ(AdSdk::PendingCallbacks(), 1u);
    }
    Runtime second(RuntimeConfig{.seed = 1, .seeded = true});
    EXPECT_FALSE(AdSdk::IsInitialized());
    EXPECT_FALSE(AdSdk::HasUserConsent());
    EXPECT_FALSE(AdSdk::IsInterstitialReady("inter"));
    EXPECT_EQ(AdSdk::PendingCallbacks(), 0u);
    EXPECT_EQ(AdSdk::Settings(), AdSdkSettings{});
    AdSdk::InjectCallback(Kind::InterstitialLoaded, "inter");
    second.Tick(kFrame);
    EXPECT_EQ(heardByFirst, 1) << "the first runtime's subscriber is gone";
}

}  // namespace
}  // namespace hex::testing
