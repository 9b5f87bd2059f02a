// The ad SDK stand-in: its settings, how it answers loads and shows, the order and thread of
// its callbacks, banners, and that every runtime starts with a fresh SDK. Suites named
// *ThreadTest also run under the thread sanitizer (the `tsan` preset).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

#include "app/ui_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "render/gl_test_support.h"
#include "support/engine_fixture.h"
#include "support/tap.h"
#include "support/trace_capture.h"

namespace hex::testing {
namespace {

using Kind = AdSdkCallbackKind;

// Settings ---------------------------------------------------------------------------------

TEST(AdSdkTest, ParsesSettingsAndNamesTheFieldOfEveryBadValue) {
    // Each case is one settings text with the start of the message it must give. The message is
    // matched as a prefix, so a case may stop before wording that is free to change.
    struct Case {
        const char* json;
        const char* error;  // nullptr: parses
    };
    // The order matters: the second entry sets all twelve fields and is parsed again by index
    // after the loop, so a new case must not be put before it.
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
        // `rfind(text, 0)` can match only at position 0, which makes it a starts-with test. The
        // bad consent state needs this, because its expected text ends at "expected " and leaves
        // the list of accepted names open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The message has to fit on one log line, even when it quotes the bad value.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    std::string error;
    // Parsing without an error does not prove that the values landed in the right fields, so the
    // full case is parsed once more and compared as a whole.
    const auto full = ParseAdSdkSettings(nlohmann::json::parse(cases[1].json), "ads.json", &error);
    ASSERT_TRUE(full);
    // Designated initialisers must follow the order in which the struct declares its fields, so
    // moving a field there means moving it here too.
    AdSdkSettings expected{.fillRate = 0.25, .loadFailureRate = 0, .displayFailureRate = 1, .loadLatency = 0.5,
                           .initDelay = 0, .callbackLatency = 0.1, .rewardAfterHide = 0.03,
                           .interstitialSeconds = 3, .rewardedSeconds = 10, .rewardedWatchedToEnd = false,
                           .duplicateRate = 0.5,
                           .consentDialogState = AdSdkSettings::ConsentDialogState::Applies};
    EXPECT_EQ(*full, expected);
    // An empty object is valid and changes nothing: each field that the JSON leaves out keeps the
    // default of `AdSdkSettings`.
    EXPECT_EQ(*ParseAdSdkSettings(nlohmann::json::object(), "ads.json", &error), AdSdkSettings{});
}

TEST(AdSdkTest, LoadsSettingsFromAFileAndReportsAMissingOrBrokenOne) {
    // The process id in the name keeps test processes that run at the same time from writing into
    // each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("hexdrop-adsdk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.json").string(), bad = (folder / "bad.json").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything below reads it.
    std::ofstream(good) << R"({"fillRate": 0.5} // comments are allowed)";
    std::ofstream(bad) << R"({"fillRate": })";

    std::string error;
    const auto settings = LoadAdSdkSettings(good, &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->fillRate, 0.5);
    EXPECT_FALSE(LoadAdSdkSettings(bad, &error));
    // Errors begin with the path exactly as it was passed in, so the checks build their expected
    // text from the same string. The parse error also carries the line.
    EXPECT_EQ(error.rfind(bad + ": parse error at line 1", 0), 0u) << error;
    EXPECT_FALSE(LoadAdSdkSettings((folder / "missing.json").string(), &error));
    EXPECT_EQ(error, (folder / "missing.json").string() + ": cannot be read");
    // A folder exists but holds no settings, so it gets its own message and not the one for a
    // missing file.
    EXPECT_FALSE(LoadAdSdkSettings(folder.string(), &error));
    EXPECT_EQ(error, folder.string() + ": is a folder, not a file");
    std::filesystem::remove_all(folder);
}

// Callbacks ----------------------------------------------------------------------------------

// Every callback the SDK delivers, as "<what> <ad unit> [<placement or code>]", with where and
// when it ran. Written by the worker while the main thread waits, read between frames.
struct Heard {
    // `what` is the text the tests compare. The other three values are taken inside the callback,
    // so they tell when and on which thread it was delivered, not when a test looked at it.
    std::string what;
    std::int64_t frame;
    double realtime;
    std::thread::id thread;
};

// Puts a recorder on the SDK's callbacks before the test body starts. Tests make calls on `AdSdk`,
// run frames so that answers fall due, then compare the recorded texts. Handlers that a test adds
// itself come on top of these.
class AdSdkThreadTest : public EngineTest {
protected:
    AdSdkThreadTest() {
        // The dispatcher is what carries work from the worker back to the main thread. A test that
        // posts from a callback looks it up through the runtime, so it has to be registered first.
        runtime.AddService<MainThreadDispatcher>(runtime);
        AdSdkCallbacks& c = AdSdk::Callbacks();
        c.OnSdkInitialized.Add([this](AdSdkConfiguration config) {
            // The state is written as its enum number, so `Applies` reads "initialized 1" in the
            // expected lists.
            Note("initialized " + std::to_string(static_cast<int>(config.consentDialogState)));
        });
        // Interstitial and rewarded answers share the same wording. Only the ad unit tells them
        // apart, which is why the tests keep "inter" for one and "rv" for the other.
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
        // For banners only the failure is recorded, so a banner that fills leaves `heard` empty.
        c.OnBannerLoadFailed.Add([this](std::string unit, int code) { Note("banner_failed " + unit + " " + std::to_string(code)); });
    }

    void Note(std::string what) {
        heard.push_back({std::move(what), runtime.time().frameCount, runtime.time().realtime, std::this_thread::get_id()});
    }
    // Gives the texts alone, in order of arrival. Comparing the whole list checks order, count and
    // the absence of extra callbacks in one step.
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    // Returns the first match or null. The pointer goes into `heard`, so it is good only until the
    // next callback is recorded or the list is cleared.
    const Heard* Find(const std::string& what) const {
        for (const Heard& h : heard) {
            if (h.what == what) return &h;
        }
        return nullptr;
    }
    // Runs frames until `done` holds (at most `limit` seconds of frames).
    bool Until(const std::function<bool()>& done, double limit = 30) {
        // `done` is asked before each frame, so no frame runs when it already holds. At 60 frames
        // a second the default limit of 30 allows 1800 frames. The last call below asks once more,
        // so `done` must be free of side effects.
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) Frames(1);
        return done();
    }
    static AdSdkSettings Quick() {
        // Short times keep the tests to few frames: a load takes 6 frames, a rewarded countdown
        // 120. Fields not named here keep their defaults, and the tests that expect "loaded" rely
        // on those default rates.
        return {.loadLatency = 0.1, .initDelay = 0.1, .callbackLatency = 0.05, .rewardAfterHide = 0.02,
                .interstitialSeconds = 1, .rewardedSeconds = 2};
    }

    std::vector<Heard> heard;
};

TEST_F(AdSdkThreadTest, CallbacksRunOnTheWorkerAndWorkTheyPostRunsInThatFramesInputPhase) {
    AdSdk::Configure(Quick());
    // Frame counts are never negative, so -1 can stand for "the posted work has not run yet" and
    // the wait below can test for it.
    std::int64_t postedFrame = -1;
    bool postedInFrame = false;
    std::thread::id postedThread;
    // This runs on the worker and only posts. The inner lambda runs later on the main thread, and
    // what it notes down there is what the test checks.
    AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) {
        MainThreadDispatcher& dispatcher = runtime.GetService<MainThreadDispatcher>();
        dispatcher.Post([&] {
            postedFrame = runtime.time().frameCount;
            postedInFrame = runtime.InFrame();
            postedThread = std::this_thread::get_id();
        });
    });
    AdSdk::LoadInterstitial("inter");
    // The load has only been queued. Readiness changes when the answer is delivered, while the
    // pending count goes up as soon as the call is made.
    EXPECT_FALSE(AdSdk::IsInterstitialReady("inter"));
    EXPECT_EQ(AdSdk::PendingCallbacks(), 1u);
    ASSERT_TRUE(Until([&] { return postedFrame >= 0; }));

    const Heard* loaded = Find("loaded inter");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->thread, std::this_thread::get_id());
    // The clock is a sum of frame times, so it can end a hair under 0.1. The small allowance keeps
    // rounding from failing the check on the load latency.
    EXPECT_GE(loaded->realtime + 1e-5, 0.1);
    // Equal frame numbers prove an order inside the frame: the worker's callbacks finish before
    // the dispatcher runs its queue. The other way round, the posted work would come one frame
    // later.
    EXPECT_EQ(postedFrame, loaded->frame) << "posted work runs in the frame its callback ran";
    EXPECT_TRUE(postedInFrame);
    // The test's own thread is the one that ticks the runtime, so here it counts as the main
    // thread.
    EXPECT_EQ(postedThread, std::this_thread::get_id());
    EXPECT_TRUE(AdSdk::IsInterstitialReady("inter"));
    EXPECT_EQ(AdSdk::PendingCallbacks(), 0u);
}

// The same seed gives the same answers on a second runtime (fill, failures and their codes,
// and the trace); another seed gives others.
TEST(AdSdkSeedThreadTest, SeededAnswersRepeatOnAFreshRuntime) {
    // Runs the same script on a new runtime and returns the answers together with the SDK's trace
    // lines. The inner block ends the runtime before the trace is stopped and read.
    auto run = [](std::uint64_t seed) {
        TraceCapture trace;
        std::vector<std::string> answers;
        {
            Runtime runtime(RuntimeConfig{.seed = seed, .seeded = true});
            // With these rates a load can fill, come back empty or fail, so one run meets all
            // three outcomes. A latency of 0.05 s is 3 frames, and the 4 ticks after each load are
            // enough for its answer.
            AdSdk::Configure({.fillRate = 0.5, .loadFailureRate = 0.25, .loadLatency = 0.05});
            AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) { answers.push_back("filled"); });
            AdSdk::Callbacks().OnInterstitialLoadFailed.Add([&](std::string, int code) { answers.push_back(std::to_string(code)); });
            for (int i = 0; i < 40; ++i) {
                AdSdk::LoadInterstitial("inter");
                for (int f = 0; f < 4; ++f) runtime.Tick(kFrame);
                // A load for a unit that is already loaded does nothing, so an ad left unused
                // would swallow the next round's load and leave fewer than 40 answers.
                if (AdSdk::IsInterstitialReady("inter")) AdSdk::ShowInterstitial("inter", "p");  // uses it up
                runtime.Tick(kFrame);
                // The forced close does not wait for the countdown, so the next round starts with
                // no ad on screen. It also runs in rounds where nothing was shown, and then has
                // nothing to close.
                AdSdk::CloseFullScreenAd(true);
            }
        }
        std::vector<std::string> lines;
        for (const auto& line : trace.Stop()) {
            // Other engine events are left out of the comparison. The SDK's lines are kept whole,
            // so a difference in any of their fields fails the test, not just one in the event
            // name.
            if (line["event"].get<std::string>().rfind("adsdk.", 0) == 0) lines.push_back(line.dump());
        }
        return std::pair(answers, lines);
    };
    const auto first = run(7), second = run(7), other = run(8);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Without this check, an SDK that ignored its seed and gave a fixed sequence would pass the
    // two comparisons above.
    EXPECT_NE(first.first, other.first);
    ASSERT_EQ(first.first.size(), 40u);
    // The counts show that the repeated list really is a mix. Two lists holding a single kind of
    // answer would be equal without proving anything about the draws.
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
    // Half a second is far longer than the 0.1 s load latency, so an answer to either of the extra
    // loads would have been recorded by now.
    Frames(30);
    AdSdk::ShowRewardedAd("rv", "Revive");
    EXPECT_TRUE(AdSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(AdSdk::IsRewardedAdReady("rv")) << "a shown ad is used up";
    Frames(60);  // 1 s of the 2 s countdown
    // Without the force argument the close is a request that is ignored while the countdown runs.
    AdSdk::CloseFullScreenAd();
    EXPECT_TRUE(AdSdk::IsShowingFullScreenAd()) << "no closing before the countdown is over";
    // Together with the first second this makes 2.1 s, just past the 2 s countdown.
    Seconds(1.1);
    AdSdk::CloseFullScreenAd();
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    // The ad is gone at once, but its hidden and reward answers are still queued, so the test runs
    // on until the queue is empty.
    ASSERT_TRUE(Until([] { return AdSdk::PendingCallbacks() == 0; }));

    EXPECT_EQ(What(), (std::vector<std::string>{"loaded rv", "displayed rv Revive", "hidden rv Revive", "reward rv Revive"}));
    const Heard* hidden = Find("hidden rv Revive");
    const Heard* reward = Find("reward rv Revive");
    ASSERT_TRUE(hidden && reward);
    // The reward is due 0.02 s after the hide, longer than a frame of about 0.0167 s. The frame
    // that delivers the hide therefore cannot reach the reward too, and the two times must differ.
    EXPECT_GT(reward->realtime, hidden->realtime);
    // Answers wait for the next frame after they fall due, so the gap may exceed the setting. The
    // limit here is 0.02 s plus two frames, about 0.053 s.
    EXPECT_LT(reward->realtime - hidden->realtime, 0.02 + 2 * kFrame);
}

TEST_F(AdSdkThreadTest, ARewardedAdClosedBeforeItsEndEarnsNothing) {
    // Both rounds share one runtime. The first round's ad is used up when it is shown, so the load
    // in the second round starts anew, and only the record has to be cleared.
    for (const bool viewerGivesUp : {true, false}) {
        SCOPED_TRACE(viewerGivesUp ? "the viewer closes it halfway" : "closed early by the game");
        heard.clear();
        AdSdkSettings settings = Quick();
        // When this is false the ad closes by itself halfway through its countdown. In the other
        // round it stays true, which shows that a forced early close earns nothing even for a
        // viewer who would have watched to the end.
        settings.rewardedWatchedToEnd = !viewerGivesUp;
        AdSdk::Configure(settings);
        AdSdk::LoadRewardedAd("rv");
        ASSERT_TRUE(Until([] { return AdSdk::IsRewardedAdReady("rv"); }));
        AdSdk::ShowRewardedAd("rv", "Claim");
        // Taken before any frame runs, so the time measured below starts at the show itself.
        const double shownAt = runtime.time().realtime;
        if (viewerGivesUp) {
            ASSERT_TRUE(Until([] { return !AdSdk::IsShowingFullScreenAd(); }));
            EXPECT_NEAR(runtime.time().realtime - shownAt, 1.0, 2 * kFrame) << "half of the 2 s countdown";
        } else {
            // Ten frames are about 0.17 s of the 2 s countdown, well before the end.
            Frames(10);
            AdSdk::CloseFullScreenAd(true);
            EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
        }
        // The hidden answer takes 0.05 s and a reward would follow 0.02 s later. After a full
        // second, its absence from the list means it was never sent.
        Seconds(1);
        EXPECT_EQ(What(), (std::vector<std::string>{"loaded rv", "displayed rv Claim", "hidden rv Claim"}));
    }
}

TEST_F(AdSdkThreadTest, AShowWithoutALoadedAdFailsAndAFailedDisplayUsesTheAdUp) {
    AdSdk::Configure(Quick());
    // Nothing was loaded for either unit. The failure still comes through the callback after its
    // latency, not from the call itself.
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    AdSdk::ShowRewardedAd("rv", "Revive");
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    Seconds(0.1);
    EXPECT_EQ(What(), (std::vector<std::string>{"display_failed inter 2001", "display_failed rv 2001"}));

    heard.clear();
    AdSdkSettings failing = Quick();
    // A rate of 1 makes each display fail, so the outcome does not depend on the seed.
    failing.displayFailureRate = 1;
    AdSdk::Configure(failing);
    AdSdk::LoadInterstitial("inter");
    ASSERT_TRUE(Until([] { return AdSdk::IsInterstitialReady("inter"); }));
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(AdSdk::IsInterstitialReady("inter"));
    Seconds(0.1);
    // The two codes tell the cases apart: 2000 is a loaded ad that could not be displayed, 2001 is
    // a show with no ad ready. Getting 2001 here proves that the failed display consumed the ad.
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
    // This is exactly the countdown set by `Quick`. Reaching the end counts as over, so the plain
    // close below is accepted.
    Seconds(1);
    AdSdk::CloseFullScreenAd();
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
    Seconds(0.1);
    // Both shows were made in the same frame with the same latency, and their answers keep the
    // order of the calls.
    EXPECT_EQ(What(), (std::vector<std::string>{"loaded inter", "displayed inter LevelEnd", "display_failed rv 2001",
                                                "hidden inter LevelEnd"}));
    std::vector<std::string> events;
    for (const auto& line : trace.Stop()) {
        const std::string event = line["event"];
        // `value` with a default gives an empty string for an event without that field, where
        // indexing a missing key would not be valid.
        if (event.rfind("adsdk.", 0) == 0) events.push_back(event + " " + line.value("kind", "") + " " + line.value("ad_unit", ""));
    }
    // Requests are traced when the call is made, answers when they are delivered. That is why both
    // "show" lines come before "displayed".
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
    // The second call comes while the first is still pending, and the third below comes after it
    // was answered. Neither may add another callback, so the list ends with a single entry.
    AdSdk::InitializeSdk();
    EXPECT_FALSE(AdSdk::IsInitialized());
    // Twice the 0.1 s initialisation delay, so the answer is certain to have arrived.
    Seconds(0.2);
    EXPECT_TRUE(AdSdk::IsInitialized());
    AdSdk::InitializeSdk();
    Seconds(0.2);
    EXPECT_EQ(What(), (std::vector<std::string>{"initialized 1"}));

    // The consent dialog state sent at initialisation does not count as consent. The flag stays
    // false until it is set by a call.
    EXPECT_FALSE(AdSdk::HasUserConsent());
    AdSdk::SetHasUserConsent(true);
    EXPECT_TRUE(AdSdk::HasUserConsent());
}

TEST_F(AdSdkThreadTest, DuplicatesDeliverEachCallbackTwiceAtTheSameTime) {
    AdSdkSettings settings = Quick();
    // A duplicate rate of 1 doubles each callback and a fill rate of 0 turns the load into code
    // 204, so the outcome is fixed.
    settings.duplicateRate = 1;
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    AdSdk::LoadInterstitial("inter");
    // The copy is queued together with the original at the time of the load, so two answers are
    // pending before any frame runs.
    EXPECT_EQ(AdSdk::PendingCallbacks(), 2u);
    Seconds(0.2);
    ASSERT_EQ(What(), (std::vector<std::string>{"load_failed inter 204", "load_failed inter 204"}));
    EXPECT_EQ(heard[0].frame, heard[1].frame);
}

TEST_F(AdSdkThreadTest, InjectedCallbacksArriveAfterTheirDelayAsGiven) {
    AdSdk::Configure(Quick());
    // The arguments are the kind, the ad unit, the code, the placement and the delay in seconds.
    // The next call leaves out the last two and is due in the very next frame.
    AdSdk::InjectCallback(Kind::RewardedAdReceivedReward, "rv", 0, "Late", 0.5);
    AdSdk::InjectCallback(Kind::InterstitialLoadFailed, "inter", 1000);
    EXPECT_EQ(AdSdk::PendingCallbacks(), 2u);
    Frames(1);
    // Delivery goes by due time and not by the order of the calls: the reward was injected first
    // but arrives second.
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
    // Nothing fills, so each reload made in the callback fails in turn and keeps the chain going
    // until the counter stops it.
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    int failures = 0;
    // Starts at the value the test does not expect, so the check below passes only if the callback
    // ran and got a false answer.
    bool readyInCallback = true;
    AdSdk::Callbacks().OnInterstitialLoadFailed.Add([&](std::string unit, int) {
        // A query gives its answer at once on the worker, unlike the load below, which is put off
        // until the callbacks are done.
        readyInCallback = AdSdk::IsInterstitialReady(unit);
        // One load comes from the test and two from the callback, so the chain ends at the third
        // failure. At about 0.1 s a round it is over well within the second that follows.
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
    // Each reload is traced in the frame of the failure that caused it, so a deferred call does
    // not slip into the next frame.
    EXPECT_EQ(loadFrames[1], failFrames[0]);
    EXPECT_EQ(loadFrames[2], failFrames[1]);
}

TEST_F(AdSdkThreadTest, ACallbackThatThrowsIsLoggedAndTheRestAreStillDelivered) {
    TraceCapture trace;
    AdSdk::Configure(Quick());
    // This handler sits beside the recorder on the same callback. The recorder's entry for the
    // failure has to appear all the same.
    AdSdk::Callbacks().OnInterstitialLoadFailed.Add([](std::string, int) { throw std::runtime_error("handler broke"); });
    AdSdk::InjectCallback(Kind::InterstitialLoadFailed, "inter", 204);
    // Queued behind the failing callback and due in the same frame. It arrives only if the
    // exception is caught around single deliveries and does not end the whole batch.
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
    // Showing a banner before it fills is remembered: with no further call it appears once the
    // load is answered.
    AdSdk::ShowBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing()) << "not filled yet";
    Seconds(0.2);
    EXPECT_TRUE(AdSdk::IsBannerShowing());
    AdSdk::HideBanner("banner");
    EXPECT_FALSE(AdSdk::IsBannerShowing());
    // Hiding keeps the loaded ad, so showing it again takes effect at once with no frame in
    // between.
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
    // A load failure would have left an entry here, so the banners filled both times.
    EXPECT_TRUE(heard.empty());
    const auto warnings = trace.StopAndTakeLog("warning");
    // Two calls were made on the destroyed banner, a show and a hide, but only one warning was
    // written. The name in it says which banner was meant.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"banner\""), std::string::npos) << warnings[0];
}

TEST_F(AdSdkThreadTest, BannerLoadFailuresAnswerWithTheirCodeAndADestroyedBannerAnswersNothing) {
    AdSdkSettings settings = Quick();
    settings.fillRate = 0;
    AdSdk::Configure(settings);
    AdSdk::CreateBanner("empty", AdSdkBannerPosition::BottomCenter);
    settings.loadFailureRate = 1;
    // The settings change while the first banner's answer is still pending. It answers 204 all the
    // same, so the outcome is settled when the banner is created and not when the answer is
    // delivered.
    AdSdk::Configure(settings);
    AdSdk::CreateBanner("offline", AdSdkBannerPosition::TopCenter);
    AdSdk::CreateBanner("gone", AdSdkBannerPosition::BottomCenter);
    // Destroyed before its answer is due, so that answer is dropped. Otherwise the list below
    // would hold a third entry.
    AdSdk::DestroyBanner("gone");
    AdSdk::ShowBanner("empty");
    Seconds(0.2);
    EXPECT_EQ(What(), (std::vector<std::string>{"banner_failed empty 204", "banner_failed offline 1000"}));
    EXPECT_FALSE(AdSdk::IsBannerShowing());
}

// Nothing of one runtime's SDK reaches the next: no state, no pending answer, no subscriber.
TEST(AdSdkLifetimeThreadTest, ASecondRuntimeStartsWithAFreshSdk) {
    // Declared outside both runtimes because the first one's handler holds a reference to it and
    // the second one's check still reads it.
    int heardByFirst = 0;
    {
        Runtime first(RuntimeConfig{.seed = 1, .seeded = true});
        AdSdk::Configure({.fillRate = 1, .loadLatency = 0.1, .initDelay = 0});
        AdSdk::Callbacks().OnInterstitialLoaded.Add([&](std::string) { ++heardByFirst; });
        AdSdk::InitializeSdk();
        AdSdk::SetHasUserConsent(true);
        AdSdk::LoadInterstitial("inter");
        // Ten frames are about 0.17 s, past the 0.1 s load latency.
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
    // Sends the very callback that the first runtime's handler listened to. Had that subscription
    // survived, the count would go to 2.
    AdSdk::InjectCallback(Kind::InterstitialLoaded, "inter");
    second.Tick(kFrame);
    EXPECT_EQ(heardByFirst, 1) << "the first runtime's subscriber is gone";
}

// The overlay -----------------------------------------------------------------------------

// The SDK with the UI a game has (screen, input, the UI and its event system) and a recorder
// of its callbacks.
class AdSdkOverlayTest : public AdSdkThreadTest {
protected:
    // A reference member must be bound in the initialiser list. The base class is built before it,
    // so the runtime and the recorder already exist. At 540 x 960 the screen is half the reference
    // canvas.
    AdSdkOverlayTest() : screen(runtime.AddService<Screen>(540, 960)) {
        runtime.AddService<Input>(runtime);
        runtime.AddService<UISystem>(runtime);
        // Only borrowed: the runtime owns its services.
        events = &runtime.AddService<EventSystem>(runtime);
    }

    // Loads an ad of that kind and shows it.
    void ShowLoaded(bool rewarded, const std::string& placement) {
        // A failed ASSERT inside this helper leaves the helper only. The test goes on and fails
        // again at its own checks on the overlay.
        if (rewarded) {
            AdSdk::LoadRewardedAd("rv");
            ASSERT_TRUE(Until([] { return AdSdk::IsRewardedAdReady("rv"); }));
            AdSdk::ShowRewardedAd("rv", placement);
        } else {
            AdSdk::LoadInterstitial("inter");
            ASSERT_TRUE(Until([] { return AdSdk::IsInterstitialReady("inter"); }));
            AdSdk::ShowInterstitial("inter", placement);
        }
    }
    static std::string TextAt(std::string_view path) {
        GameObject* go = FindUiElement(path);
        // "(hidden)" keeps a missing or inactive element apart from a visible one with empty text,
        // which the finished interstitial countdown shows. The path must name an object that has a
        // `Text`.
        if (!go || !go->activeInHierarchy()) return "(hidden)";
        return go->GetComponent<Text>()->text();
    }
    static bool Shows(std::string_view path) {
        GameObject* go = FindUiElement(path);
        return go && go->activeInHierarchy();
    }
    ::testing::AssertionResult TapClose(std::string_view panel) {
        // The full-screen ad and the mediation debugger both name their button "Close", so the
        // panel name is all that differs. The tap gets a way to run frames, as a press and its
        // release need them.
        return Tap(std::string("AdSdkOverlay/") + std::string(panel) + "/Close", [this] { Frames(1); });
    }

    Screen& screen;
    EventSystem* events = nullptr;
};

TEST_F(AdSdkOverlayTest, TheAdCountsDownThenItsCloseButtonClosesIt) {
    struct Case {
        bool rewarded;
        const char* kindLine;
        const char* firstCount;
        const char* lastCount;
        std::vector<std::string> answers;
    };
    // `\xC2\xB7` is a middle dot in UTF-8. A hex escape takes as many hex digits as follow it, so
    // the space after it is needed to end it.
    const Case cases[] = {
        {false, "Interstitial \xC2\xB7 LevelEnd", "Closes in 5", "", {"loaded inter", "displayed inter LevelEnd", "hidden inter LevelEnd"}},
        {true, "Rewarded video \xC2\xB7 LevelEnd", "Reward in 15", "Reward earned",
         {"loaded rv", "displayed rv LevelEnd", "hidden rv LevelEnd", "reward rv LevelEnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindLine);
        heard.clear();
        // Only the latency is set, so the ad lengths are the defaults: 5 s for an interstitial and
        // 15 s for a rewarded ad, the numbers in the texts above.
        AdSdk::Configure({.loadLatency = 0.1});
        ShowLoaded(c.rewarded, "LevelEnd");
        // At once, before any frame: the ad covers the screen.
        EXPECT_EQ(TextAt("AdSdkOverlay/FullScreenAd/Title"), "Test Ad");
        EXPECT_EQ(TextAt("AdSdkOverlay/FullScreenAd/Kind"), c.kindLine);
        EXPECT_EQ(TextAt("AdSdkOverlay/FullScreenAd/Countdown"), c.firstCount);
        EXPECT_FALSE(TapClose("FullScreenAd")) << "no Close before the countdown ends";
        const double seconds = c.rewarded ? 15 : 5;
        // Leaves 1.5 s on the clock, and the text must read 2: the countdown rounds up. For the
        // interstitial that is 3.5 s of 5, for the rewarded ad 13.5 s of 15.
        Seconds(seconds - 1.5);
        EXPECT_EQ(TextAt("AdSdkOverlay/FullScreenAd/Countdown"), c.rewarded ? "Reward in 2" : "Closes in 2");
        EXPECT_FALSE(Shows("AdSdkOverlay/FullScreenAd/Close"));
        Seconds(1.5);
        EXPECT_EQ(TextAt("AdSdkOverlay/FullScreenAd/Countdown"), c.lastCount);

        // What a bot sees: one button, labelled Close, reached by a press at its centre.
        const auto seen = hexdrop::SeenButtons();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].label, "Close");
        EXPECT_TRUE(TapClose("FullScreenAd"));
        EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
        EXPECT_FALSE(Shows("AdSdkOverlay/FullScreenAd"));
        Seconds(0.2);
        EXPECT_EQ(What(), c.answers);
    }
}

// While an ad shows, a press anywhere reaches neither the game's UI nor the world.
TEST_F(AdSdkOverlayTest, TheAdCoversTheGameAndTakesItsPresses) {
    GameObject& game = GameObject::CreateWith<RectTransform>("Game");
    // Lower than the overlay's sorting order of 1000, so the game's canvas lies beneath the ad.
    game.AddComponent<Canvas>().SetSortingOrder(500);
    game.AddComponent<CanvasScaler>();
    GameObject& wide = GameObject::CreateWith<RectTransform>("Wide", &game.transform());
    auto& rect = static_cast<RectTransform&>(wide.transform());
    // Anchors at opposite corners and a size delta of zero stretch the button over the whole
    // canvas. A press that got past the ad would hit it wherever it landed.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    wide.AddComponent<hex::Image>();
    int clicks = 0;
    wide.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });

    // With a countdown of 0 the ad can be closed at once. The presses below thus also prove that
    // only the Close button closes it, not a touch on the panel.
    AdSdk::Configure({.loadLatency = 0.1, .interstitialSeconds = 0});
    ShowLoaded(false, "LevelEnd");
    for (const glm::vec2 at : {glm::vec2(270, 480), glm::vec2(5, 5), glm::vec2(535, 955)}) {
        EXPECT_EQ(hexdrop::PressTargetAt(at).hit->name(), "FullScreenAd");
        Input::InjectPointerDown(at);
        Frames(1);
        // The flag is for the current frame only, so it is read between the press and the release.
        EXPECT_TRUE(events->tookPressThisFrame()) << "kept from the world";
        Input::InjectPointerUp(at);
        Frames(1);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(AdSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(Tap("Game/Wide", [this] { Frames(1); }));
    EXPECT_TRUE(TapClose("FullScreenAd"));
    // The same tap that was refused under the ad now succeeds. This shows that the zero clicks
    // above were due to the ad and not to a button that could not be clicked.
    EXPECT_TRUE(Tap("Game/Wide", [this] { Frames(1); }));
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdSdkOverlayTest, TheOverlayStaysAcrossSceneLoads) {
    SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("Level"); });
    AdSdk::Configure({.loadLatency = 0.1, .interstitialSeconds = 1});
    ShowLoaded(false, "LevelEnd");
    SceneManager::LoadScene("Next");
    Frames(2);
    ASSERT_TRUE(Shows("AdSdkOverlay/FullScreenAd"));
    // Addresses are compared because it has to be the very same scene object. An overlay in an
    // ordinary scene would go away with that scene.
    EXPECT_EQ(&FindUiElement("AdSdkOverlay")->scene(), &runtime.scenes().PersistentScene());
    Seconds(1);
    EXPECT_TRUE(TapClose("FullScreenAd"));
}

// Game code that destroys a piece of the overlay (a clean-up of "everything on screen") does
// not leave the SDK pointing at nothing: the overlay is built again.
TEST_F(AdSdkOverlayTest, AnOverlayWithAPieceDestroyedIsBuiltAgain) {
    AdSdk::Configure({.loadLatency = 0.1, .interstitialSeconds = 0});
    ShowLoaded(false, "LevelEnd");
    Destroy(*FindUiElement("AdSdkOverlay/FullScreenAd/Countdown"));
    // Gives the destruction and the rebuild time to happen before the overlay is looked at again.
    Frames(2);
    ASSERT_TRUE(Shows("AdSdkOverlay/FullScreenAd/Countdown"));
    // The rebuilt overlay still belongs to the running ad: its Close button works and ends it.
    EXPECT_TRUE(TapClose("FullScreenAd"));
    EXPECT_FALSE(AdSdk::IsShowingFullScreenAd());
}

TEST_F(AdSdkOverlayTest, AShownBannerIsAStripAcrossTheBottomInItsColourWithItsPlacement) {
    AdSdk::Configure({.loadLatency = 0.1});
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    // Colour and placement are set before the banner has filled and must still be there when the
    // strip appears.
    AdSdk::SetBannerBackgroundColor("banner", {1, 1, 1, 1});
    AdSdk::SetBannerPlacement("banner", "Menu");
    AdSdk::ShowBanner("banner");
    EXPECT_FALSE(Shows("AdSdkOverlay/Banners/Banner banner")) << "not filled yet";
    Seconds(0.2);
    ASSERT_TRUE(Shows("AdSdkOverlay/Banners/Banner banner"));
    GameObject& strip = *FindUiElement("AdSdkOverlay/Banners/Banner banner");
    // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards from the
    // bottom of the screen.
    const auto corners = static_cast<RectTransform&>(strip.transform()).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 0.01);
    EXPECT_NEAR(corners[0].y, 0, 0.01);
    EXPECT_NEAR(corners[2].x, 540, 0.01);
    EXPECT_NEAR(corners[2].y, 75, 0.01) << "150 reference units at half scale";
    EXPECT_EQ(strip.GetComponent<hex::Image>()->color(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(TextAt("AdSdkOverlay/Banners/Banner banner/Title"), "Test banner");
    EXPECT_EQ(TextAt("AdSdkOverlay/Banners/Banner banner/Placement"), "Menu");
    EXPECT_LT(FindUiElement("AdSdkOverlay/Banners/Banner banner/Title")->GetComponent<Text>()->color().r, 0.5f)
        << "dark text on a white banner";

    AdSdk::HideBanner("banner");
    EXPECT_FALSE(Shows("AdSdkOverlay/Banners/Banner banner"));
    AdSdk::ShowBanner("banner");
    EXPECT_TRUE(Shows("AdSdkOverlay/Banners/Banner banner"));
    AdSdk::DestroyBanner("banner");
    Frames(1);
    // Destroying removes the object itself, where hiding only made it inactive. `strip` refers to
    // that object and must not be used from here on.
    EXPECT_EQ(FindUiElement("AdSdkOverlay/Banners/Banner banner"), nullptr);

    AdSdk::CreateBanner("banner", AdSdkBannerPosition::TopCenter);
    AdSdk::ShowBanner("banner");
    Seconds(0.2);
    ASSERT_TRUE(Shows("AdSdkOverlay/Banners/Banner banner"));
    const auto top = static_cast<RectTransform&>(FindUiElement("AdSdkOverlay/Banners/Banner banner")->transform()).GetWorldCorners();
    // The strip keeps its height of 75 pixels and hangs from the top edge: 960 - 75 = 885 for its
    // lower side.
    EXPECT_NEAR(top[2].y, 960, 0.01);
    EXPECT_NEAR(top[0].y, 885, 0.01);
    EXPECT_EQ(TextAt("AdSdkOverlay/Banners/Banner banner/Placement"), "") << "a new banner, no placement yet";
}

TEST_F(AdSdkOverlayTest, TheMediationDebuggerListsTheAdUnitsAndCloses) {
    AdSdk::Configure({.fillRate = 1, .loadLatency = 0.1});
    AdSdk::LoadInterstitial("inter");
    AdSdk::LoadRewardedAd("rv");
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    Seconds(0.2);
    // Asked for after the wait, so it is still loading when the debugger opens. The first three
    // have had twice their latency and are done.
    AdSdk::LoadInterstitial("other");
    AdSdk::ShowMediationDebugger();
    EXPECT_TRUE(AdSdk::IsShowingMediationDebugger());
    // Units are grouped by kind, and the two interstitials show both load states. The banner reads
    // "hidden" because it was never shown, and the SDK is not initialised because loading does not
    // require it.
    EXPECT_EQ(TextAt("AdSdkOverlay/MediationDebugger/Units"),
              "SDK: not initialised\nUser consent: not given\nInterstitial inter: loaded\nInterstitial other: loading\n"
              "Rewarded rv: loaded\nBanner banner: hidden\n");
    EXPECT_TRUE(TapClose("MediationDebugger"));
    EXPECT_FALSE(AdSdk::IsShowingMediationDebugger());
    EXPECT_FALSE(Shows("AdSdkOverlay/MediationDebugger"));
}

// Sizes on the reference canvas (1080 x 1920 units), whatever the screen: every text at least
// 36 units, each Close at least 132 x 132 and wholly on screen, at both phone sizes.
TEST_F(AdSdkOverlayTest, EverythingIsReadableAndTappableAtPhoneSizes) {
    AdSdk::Configure({.loadLatency = 0.1, .interstitialSeconds = 0});
    // The debugger, the banner and the ad are all brought up together, so that one walk over the
    // overlay meets the texts of each.
    AdSdk::ShowMediationDebugger();
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    AdSdk::ShowBanner("banner");
    // A long placement name, so that the text size is checked with a line that is hard to fit.
    ShowLoaded(false, "LevelFailedRevive_ReviveRV");
    Frames(1);
    GameObject& root = *FindUiElement("AdSdkOverlay");
    EXPECT_EQ(root.GetComponent<Canvas>()->sortingOrder(), 1000);
    std::vector<Text*> texts;
    // The second argument includes inactive objects, so texts that are hidden at this moment are
    // measured as well.
    root.GetComponentsInChildren(texts, true);
    // The loop below would pass on an empty list, so a least number of texts is required first.
    ASSERT_GE(texts.size(), 8u);
    for (const Text* text : texts) {
        EXPECT_GE(text->fontSize(), 36) << text->name();
        // White on the dark panels; a banner's texts follow its background instead.
        const bool onBanner = text->transform().parent()->parent()->name() == "Banners";
        if (!onBanner) {
            EXPECT_EQ(text->color(), glm::vec4(1, 1, 1, 1)) << text->name();
        }
    }
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(size.x);
        screen.SetResolution(size.x, size.y);
        // The layout follows a new resolution only when a frame runs. Without it the corners would
        // still be those of the old size.
        Frames(1);
        for (const char* path : {"AdSdkOverlay/FullScreenAd/Close", "AdSdkOverlay/MediationDebugger/Close"}) {
            const auto corners = static_cast<RectTransform&>(FindUiElement(path)->transform()).GetWorldCorners();
            const float scale = static_cast<float>(size.x) / 1080.0f;
            // The limit is in canvas units, so it scales with the screen: 66 pixels at a width of
            // 540, 132 at 1080. The 0.01 allows for float rounding.
            EXPECT_GE(corners[2].x - corners[0].x, 132 * scale - 0.01f) << path;
            EXPECT_GE(corners[2].y - corners[0].y, 132 * scale - 0.01f) << path;
            EXPECT_GE(corners[0].x, 0);
            EXPECT_GE(corners[0].y, 0);
            EXPECT_LE(corners[2].x, static_cast<float>(size.x));
            EXPECT_LE(corners[2].y, static_cast<float>(size.y));
        }
    }
}

// Drawn for real: the ad is a dark screen with white text and a coloured Close button over the
// game, at both phone sizes. HEXDROP_SAVE_PICTURES=<folder> writes the frames there.
class AdSdkRenderTest : public PhoneSizeGLTest {};

TEST_P(AdSdkRenderTest, TheAdIsDrawnOverTheGameDarkWithWhiteTextAndItsCloseButton) {
    GameObject& game = GameObject::CreateWith<RectTransform>("Game");
    game.AddComponent<Canvas>().SetSortingOrder(20);
    game.AddComponent<CanvasScaler>();
    GameObject& sky = GameObject::CreateWith<RectTransform>("Sky", &game.transform());
    // The coloured image fills the screen, so a point not covered by the banner or the ad shows
    // its green.
    static_cast<RectTransform&>(sky.transform()).SetAnchors({0, 0}, {1, 1});
    static_cast<RectTransform&>(sky.transform()).SetSizeDelta({0, 0});
    sky.AddComponent<hex::Image>().SetColor({0.2f, 0.8f, 0.3f, 1});

    // No latency and no countdown, so the banner and the ad are ready after a frame and the Close
    // button is there as soon as the ad shows.
    AdSdk::Configure({.loadLatency = 0, .interstitialSeconds = 0});
    AdSdk::CreateBanner("banner", AdSdkBannerPosition::BottomCenter);
    AdSdk::SetBannerBackgroundColor("banner", {1, 1, 1, 1});
    AdSdk::SetBannerPlacement("banner", "Menu");
    AdSdk::ShowBanner("banner");
    AdSdk::LoadInterstitial("inter");
    auto save = [this](const char* what) {
        if (const char* folder = std::getenv("HEXDROP_SAVE_PICTURES")) {
            // The width in the file name keeps the pictures of the two phone sizes from
            // overwriting each other.
            const auto file = std::filesystem::path(folder) / ("ad_sdk_" + std::string(what) + "_" + std::to_string(Width()) + ".png");
            std::string why;
            EXPECT_TRUE(renderer->SaveScreenshot(file.string(), &why)) << why;
        }
    };
    Frames(2);
    // The picture has to be taken before the ad is shown, since it is the proof of what the ad
    // later covers. Unqualified `Image` is this grabbed picture; the UI component is written
    // `hex::Image`.
    const Image banner = Grab();
    save("banner");
    AdSdk::ShowInterstitial("inter", "LevelEnd");
    Frames(2);
    const Image ad = Grab();
    save("interstitial");
    const float scale = static_cast<float>(Width()) / 1080.0f;
    // Turns canvas units into pixels, dropping any fraction: 40 units are 20 pixels at a width of
    // 540 and 40 at 1080.
    auto px = [scale](float units) { return static_cast<int>(units * scale); };

    // The banner: white at the bottom, the game above it.
    EXPECT_GT(banner.Mean(px(40), px(20), 1).r, 240) << "the strip's white";
    // The game's green is 0.8, about 204 of 255, and its red 0.2, about 51. The limits of 180 and
    // 80 leave room on both sides.
    EXPECT_GT(banner.Mean(Width() / 2, Height() / 2, 2).g, 180) << "the game";
    EXPECT_LT(banner.Mean(Width() / 2, Height() / 2, 2).r, 80);

    // The ad: the dark panel everywhere, the banner and the game under it gone.
    for (const glm::ivec2 at : {glm::ivec2(2, 2), glm::ivec2(px(40), px(20)), glm::ivec2(Width() - 3, Height() - 3)}) {
        // The second point is the one that was white in the banner picture, so a dark value there
        // shows that the ad covers the banner too.
        const glm::vec3 c = ad.Mean(at.x, at.y, 1);
        EXPECT_LT(std::max({c.r, c.g, c.b}), 40) << at.x << "," << at.y;
    }
    // Texts in white: the brightest pixel of the title's box is white.
    float brightest = 0;
    // The title's centre is 420 units above the middle, and the scan covers 250 units to each side
    // and 60 up and down. At 540 x 960 that is x from 145 to 395 and y from 660 to 720.
    const int titleY = Height() / 2 + px(420);
    for (int x = Width() / 2 - px(250); x < Width() / 2 + px(250); ++x) {
        for (int y = titleY - px(60); y < titleY + px(60); ++y) {
            const Color32 c = ad.At(x, y);
            // A pixel counts by its weakest channel, so a bright but coloured one scores low. Only
            // something close to white can bring the maximum above 230.
            brightest = std::max(brightest, std::min({float(c.r), float(c.g), float(c.b)}));
        }
    }
    EXPECT_GT(brightest, 230) << "white text of \"Test Ad\"";
    // The Close button's face, left of its label.
    const glm::vec3 face = ad.Mean(Width() / 2 - px(180), Height() / 2 - px(300), 1);
    EXPECT_GT(face.b, 180);
    EXPECT_LT(face.r, 90);
}

INSTANTIATE_TEST_SUITE_P(Phones, AdSdkRenderTest, ::testing::Values(PhoneSize{540, 960}, PhoneSize{1080, 1920}), PhoneSizeName);

}  // namespace
}  // namespace hex::testing
