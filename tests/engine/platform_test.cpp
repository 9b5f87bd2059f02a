// Platform services: input timing, the main-thread dispatcher, URL opening and the engine's
// main loop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <unistd.h>

#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs.h"
#include "engine/tween/tweens.h"

namespace hex {
namespace {

// Boots a headless engine on a data folder of its own and moves it forward frame by frame, reading
// the static services (Application, Input, Time, Prefs) after each step. Since nothing advances
// between calls to Step or Run, the tests can name the exact frame in which an event must show.
// The data folder is wiped when the fixture goes, so each test starts with an empty store.
class PlatformTest : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig c;
        c.runtime = RuntimeConfig{.seed = 5, .seeded = true};
        c.headless = true;
        // The process id keeps test processes that run side by side out of each other's folders,
        // and gives the same path on every call.
        c.dataDir = (std::filesystem::temp_directory_path() / ("hexdrop-platform-" + std::to_string(::getpid()))).string();
        return c;
    }
    // Removed after the engine is gone: the store syncs into the folder when the engine quits.
    struct Folder {
        ~Folder() { std::filesystem::remove_all(Config().dataDir); }
    } folder;

    // Members are destroyed in reverse order, so the engine has to stay declared below folder.
    // Swapped, the folder would be deleted while the store still uses it.
    Engine engine{Config()};
};

// A paused application's game time stands still while frames and real time go on; it stays
// paused until every holder (the window, an ad that took the screen) has let go.
TEST_F(PlatformTest, APausedApplicationsGameTimeStandsStillUntilEveryHolderLetsGo) {
    Application& app = Application::Get();
    std::vector<bool> told;
    // The listener has to last until the final resume, so its handle is kept in a named variable.
    const auto listening = app.pauseChanged.AddScoped([&told](bool paused) { told.push_back(paused); });
    engine.Step();
    const double time = Time::timeAsDouble(), unscaled = Time::unscaledTime();
    app.HoldPause("full-screen ad", true);
    app.SetPaused(true);  // the window loses the focus as well
    for (int i = 0; i < 30; ++i) engine.Step();
    // Exact equality is meant: a paused frame adds nothing at all, so there is no rounding to
    // allow for.
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Thirty frames at 60 a second are about 0.5 s, and 0.4 leaves some slack.
    EXPECT_GT(Time::unscaledTime(), unscaled + 0.4);
    app.SetPaused(false);
    engine.Step();
    EXPECT_TRUE(Application::isPaused()) << "the ad still holds it";
    EXPECT_EQ(Time::timeAsDouble(), time);
    app.HoldPause("full-screen ad", false);
    engine.Step();
    EXPECT_FALSE(Application::isPaused());
    EXPECT_GT(Time::timeAsDouble(), time);
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "one pause, one resume";
}

TEST_F(PlatformTest, EveryPressAndReleaseIsVisibleForAFrame) {
    // A tap queued in one go: press in the first frame, release in the next.
    Input::InjectPointerDown({10, 20});
    // Down, up and down are queued before any step. Each frame takes the events only as far as one
    // change of the button, so the three need three frames and each keeps its own position.
    Input::InjectPointerUp({12, 22});
    Input::InjectPointerDown({50, 60});
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(12, 22, 0));
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectPointerMove({55, 60});
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from x = 50 to x = 55 since the last frame.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(PlatformTest, DispatcherRunsPostedWorkInALaterFrameAfterItsDelay) {
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] { ran.push_back("main@" + std::to_string(Time::frameCount())); });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("delayed@" + std::to_string(Time::frameCount())); }, 0.1f);
    // Joining the worker before the first step fixes the queue order. The list needs no lock,
    // because the posted work runs on this thread, inside Step.
    std::thread worker([&] {
        MainThreadDispatcher::Get().Post([&] { ran.push_back("worker on main"); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    // At 60 frames a second a delay of 0.1 s is due in frame 6, so eight steps leave two to spare.
    for (int i = 0; i < 8; ++i) engine.Step();
    EXPECT_THAT(ran, ::testing::ElementsAre("main@1", "worker on main", "delayed@6"));
}

// The scheme must stand at the very start, so a link behind a leading dash fails, and so does a
// scheme with nothing after it.
TEST_F(PlatformTest, OnlyWebAndStoreLinksWithoutSpacesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/page?a=1", true}, {"http://example.org", true},
        {"market://details?id=com.example.game", true}, {"itms-apps://apps.example/id1", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://", false},
        {"https://example.org/a b", false}, {"https://example.org/\n--flag", false}, {"", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableUrl(c.url), c.ok) << c.url;
    EXPECT_TRUE(Application::OpenURL("https://example.org"));  // headless: traced only
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

TEST_F(PlatformTest, RunStopsAtTheFrameLimitOrOnQuitAndTellsBehavioursOnce) {
    struct QuitCounter : Behaviour {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto& counter = GameObject::Create("c").AddComponent<QuitCounter>();
    EXPECT_EQ(engine.Run(RunOptions{.maxFrames = 5, .maxSpeed = true, .stopRequested = {}}), 5);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_EQ(counter.quits, 1);
    // A delay of 0.05 s is three frames at 60 a second. Run returns the frames of this call alone,
    // not the five before it, and the limit of 100 only ends the test should Quit fail.
    counter.Invoke("quit", 0.05f, [] { Application::Quit(); });
    EXPECT_EQ(engine.Run(RunOptions{.maxFrames = 100, .maxSpeed = true, .stopRequested = {}}), 3);
    // The first Run has already told the behaviours, so the second one stays silent.
    EXPECT_EQ(counter.quits, 1);
}

TEST_F(PlatformTest, ApplicationKnowsItsDataFolderAndTheStoreLivesThere) {
    EXPECT_EQ(Application::persistentDataPath(), Config().dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(Config().dataDir));
    EXPECT_TRUE(Prefs::SetInt("answer", 42));
    EXPECT_EQ(Prefs::GetInt("answer"), 42);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Config().dataDir) / "prefs.sqlite3"));
    EXPECT_EQ(Application::productName(), "hexdrop");
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(PlatformTest, TheEngineStartsWithALevelsWorthOfTweenSlots) {
    // The capacity is read before any tween exists, so it shows what the engine reserved at start.
    TweenManager& tweens = engine.runtime().GetService<TweenManager>();
    const std::size_t capacity = tweens.Capacity();
    EXPECT_GE(capacity, TweenManager::k_warmUpTweens);
    float sink = 0;
    // No frame is stepped in this loop, so no tween can finish and hand its slot to the next one.
    for (std::size_t i = 0; i < TweenManager::k_warmUpTweens; ++i) {
        Tweens::To(nullptr, [&] { return sink; }, [&](float v) { sink = v; }, 1.0f, 1.0f);
    }
    EXPECT_EQ(tweens.Capacity(), capacity);  // the first level's tweens did not grow the pool
}

}  // namespace
}  // namespace hex
