// The screen manager and the screen base: registration, opening and closing with their fades,
// the open list, the game reset's resting state, the buttons of a screen, and the game loop's
// screen calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/tween/tweens.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"
#include "ui/screen_fixture.h"

namespace {

using namespace screentest;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In frames at 60 per second these are 15 for the fade-in, 9 for the fade-out and 180 for the
// button block. The waits in the tests are set a few frames to either side of these numbers.
constexpr float kFadeIn = 0.25f;
constexpr float kFadeOut = 0.15f;
constexpr float kBlock = 3.0f;
constexpr int kFramesPerSecond = 60;

// Adding 0.5 rounds to the nearest frame. A bare cast would cut a product that lands just under a
// whole number, such as 8.9999, down to 8.
int FramesFor(float seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5f); }

// The constructor writes the durations into the shared config before a test loads its scene, so
// the screens and the manager see them from their first frame.
class MenuManagerTest : public hex::testing::GameTest {
protected:
    MenuManagerTest() {
        auto& menus = GameConfig::Instance()->Menus;
        menus.ScreenFadeInDuration = kFadeIn;
        menus.ScreenFadeOutDuration = kFadeOut;
        menus.RV_ButtonBlockDuration = kBlock;
    }

    // Loads a scene holding what `build` makes (screens go under `screens`), then the
    // registry on "Screens"; with `withManager`, a MenuManager as the game scene has one.
    void Load(const std::function<void(hex::Transform& screens)>& build, bool withManager = true,
              bool withGame = false) {
        // Captures by value, which copies build into the registered builder. The test's own lambda
        // inside it still refers to that test's locals, so the scene has to be loaded while the
        // test body is running, as the line after the registration does.
        hex::SceneManager::RegisterScene("Menus", [=](hex::Scene&) {
            if (withGame) hex::GameObject::Create("GameManager").AddComponent<GameManager>();
            if (withManager) hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            hex::GameObject& root = ScreensRoot();
            build(root.transform());
            // Comes after build, so the screens already hang below the root when the registry is
            // added.
            AddRegistry(root);
        });
        hex::SceneManager::LoadScene("Menus");
    }

    static MenuManagerBase& Menus() { return MenuManagerBase::Instance(); }
    static bool Opened(const char* name) { return Menus().IsScreenOpened(name); }

    // Presses and releases in separate frames, so one tap costs two frames. The timing tests below
    // have to count them.
    void Tap() {
        hex::Input::InjectPointerDown(k_Middle);
        Frames(1);
        hex::Input::InjectPointerUp(k_Middle);
        Frames(1);
    }
};

// Follows the one opening that no test code asks for: the manager's first frame opens
// Screen_Welcome. The screen is active from the start of its fade but enters OpenedScreens when
// the fade ends.
TEST_F(MenuManagerTest, TheFirstFrameOpensTheWelcomeScreenWhichCountsAsOpenOnlyOnceItsFadeHasEnded) {
    TestScreen* welcome = nullptr;
    TestScreen* other = nullptr;
    Load([&](hex::Transform& screens) {
        other = &AddScreen(screens, "Screen_Other");
        welcome = &AddScreen(screens, "Screen_Welcome");
        welcome->DefaultAnimateOnOpen = true;
        welcome->m_HideOnReset = false;
    });
    hex::testing::TraceCapture trace;
    EXPECT_FALSE(welcome->Active());

    Frames(1);
    EXPECT_TRUE(welcome->Active());
    EXPECT_GT(welcome->Alpha(), 0.0f);
    EXPECT_LT(welcome->Alpha(), 0.5f);
    EXPECT_FALSE(Opened("Screen_Welcome"));
    EXPECT_THAT(Menus().OpenedScreens, IsEmpty());

    // 1 + 11 = 12 of the 15 fade frames have run here, so the screen must not be recorded yet. Six
    // more make 18, safely past the end.
    Frames(FramesFor(kFadeIn) - 4);  // still fading
    EXPECT_FALSE(Opened("Screen_Welcome"));
    Frames(6);
    EXPECT_TRUE(Opened("Screen_Welcome"));
    EXPECT_FLOAT_EQ(welcome->Alpha(), 1.0f);
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome"));
    EXPECT_FALSE(other->Active());

    Frames(30);  // the first-frame step runs once
    EXPECT_EQ(welcome->openEnds, 1);
    const auto opens = trace.Events("screen.open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["name"], "Screen_Welcome");
    EXPECT_EQ(opens[0]["animate"], true);
    ASSERT_EQ(trace.Events("screen.opened").size(), 1u);
    // The opened event must come from a later frame than the open event, which shows that the two
    // mark the start and the end of the fade.
    EXPECT_GT(trace.Events("screen.opened")[0]["frame"], opens[0]["frame"]);
}

// OpenedScreens is a list and not a set: a completed opening adds an entry even when the name is
// already there, and a completed closing takes one away. Code that closes a screen once after
// opening it twice will still find it open.
TEST_F(MenuManagerTest, OpenedScreensHoldsOneEntryPerCompletedOpeningAndLosesOnePerCompletedClosing) {
    TestScreen* a = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen(screens, "Screen_A");
        AddScreen(screens, "Screen_Welcome");
    }, true);
    Frames(1);
    // Started after the frame that opened the welcome screen, so the counts at the end of the test
    // concern Screen_A alone.
    hex::testing::TraceCapture trace;

    // Without a fade the ending still comes from the tween pass: not within the call.
    Menus().OpenMenuScreen("Screen_A");
    EXPECT_TRUE(a->Active());
    // Even without animation the call just activates the screen and leaves it at alpha 0. The
    // alpha and the record follow in the next frame, so a caller must not expect IsScreenOpened to
    // be true straight away.
    EXPECT_FLOAT_EQ(a->Alpha(), 0.0f);
    EXPECT_FALSE(Opened("Screen_A"));
    Frames(1);
    EXPECT_TRUE(Opened("Screen_A"));
    EXPECT_FLOAT_EQ(a->Alpha(), 1.0f);

    // Opening an open screen fades it in again and records it a second time.
    Menus().OpenMenuScreen("Screen_A", true);
    EXPECT_FLOAT_EQ(a->Alpha(), 0.0f);
    EXPECT_TRUE(Opened("Screen_A"));  // still recorded from the first opening
    Frames(FramesFor(kFadeIn) + 2);
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome", "Screen_A", "Screen_A"));

    // A closing screen stays recorded until its fade ends; each closing removes one entry.
    Menus().CloseMenuScreen("Screen_A", true);
    // Six of the nine fade-out frames have run, so the screen is still active and recorded. The
    // five that follow take it past the end.
    Frames(FramesFor(kFadeOut) - 3);
    EXPECT_TRUE(a->Active());
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome", "Screen_A", "Screen_A"));
    Frames(5);
    EXPECT_FALSE(a->Active());
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome", "Screen_A"));
    Menus().CloseMenuScreen("Screen_A");
    Frames(1);
    EXPECT_FALSE(Opened("Screen_A"));

    // Closing a closed screen runs its fade on the inactive object and removes nothing.
    Menus().CloseMenuScreen("Screen_A");
    Frames(1);
    // Three endings: the animated closing, the plain one, and the one on the screen that was
    // already closed. The last changes nothing in the list but still runs its end callback.
    EXPECT_EQ(a->closeEnds, 3);
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome"));

    // A stopped clock does not hold a fade of 0 s.
    hex::Time::SetTimeScale(0);
    Menus().OpenMenuScreen("Screen_A");
    Frames(1);
    EXPECT_TRUE(Opened("Screen_A"));
    hex::Time::SetTimeScale(1);

    const auto closes = trace.Events("screen.close");
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_EQ(closes[0]["animate"], true);
    EXPECT_EQ(closes[1]["animate"], false);
    EXPECT_EQ(trace.Events("screen.closed").size(), 3u);
    // The three openings are the plain one, the repeated one with a fade, and the one under a
    // stopped clock.
    EXPECT_EQ(trace.Events("screen.opened").size(), 3u);
}

// A screen has at most one fade that counts. A newer call drops the running one together with its
// end callback, so openEnds and OpenedScreens reflect the last call.
TEST_F(MenuManagerTest, ANewOpeningOrClosingReplacesTheFadeStillRunning) {
    TestScreen* a = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen(screens, "Screen_A");
        AddScreen(screens, "Screen_Welcome");
    });
    Frames(1);

    // Closed at once while its opening still fades: the opening never ends, the screen rests
    // closed and unrecorded.
    Menus().OpenMenuScreen("Screen_A", true);
    Frames(3);
    Menus().CloseMenuScreen("Screen_A", false);
    // 17 frames are more than the whole 15-frame fade-in, so an opening that had merely been
    // hidden would have ended by now and recorded the screen.
    Frames(FramesFor(kFadeIn) + 2);
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(Opened("Screen_A"));
    EXPECT_EQ(a->openEnds, 0);
    EXPECT_FLOAT_EQ(a->Alpha(), 0.0f);

    // Opened twice in a row: one fade, one entry.
    Menus().OpenMenuScreen("Screen_A", true);
    Frames(3);
    Menus().OpenMenuScreen("Screen_A", true);
    Frames(FramesFor(kFadeIn) + 2);
    // One entry here, unlike the two in the test before: the second call came while the first fade
    // was still running, and an opening that is replaced never gets recorded.
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome", "Screen_A"));
    EXPECT_EQ(a->openEnds, 1);
}

struct ResetCase {
    const char* name;
    bool throughTheGameLoop;  // ResetGame (kills tweens first) or the reset event alone
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }
};

class MenuResetTest : public MenuManagerTest, public ::testing::WithParamInterface<ResetCase> {};

// Puts four screens in four states before the reset: fading out, open, fading in and closed. All
// of them must reach their resting state within the reset itself, by either route.
TEST_P(MenuResetTest, AResetPutsEveryScreenAtRestEvenWhileFadesRun) {
    TestScreen *welcome = nullptr, *open = nullptr, *opening = nullptr, *closed = nullptr;
    Load([&](hex::Transform& screens) {
        welcome = &AddScreen(screens, "Screen_Welcome");
        // Opts this screen out of the hiding, which is why it is the one expected to be visible
        // after the reset.
        welcome->m_HideOnReset = false;
        open = &AddScreen(screens, "Screen_Open");
        opening = &AddScreen(screens, "Screen_Opening");
        closed = &AddScreen(screens, "Screen_Closed");
    }, true, true);
    Frames(2);
    Menus().OpenMenuScreen("Screen_Open");
    Frames(1);
    Menus().CloseMenuScreen("Screen_Welcome", true);  // the level started
    Menus().OpenMenuScreen("Screen_Opening", true);
    Frames(3);
    // Screen_Welcome is still listed although it is closing, and Screen_Opening is not listed yet,
    // because the list changes when a fade ends.
    ASSERT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Welcome", "Screen_Open"));

    if (GetParam().throughTheGameLoop) {
        GameManager::Instance().ResetGame();
    } else {
        GameManagerBase::OnGameReset.Raise();
    }
    // Run twice: straight after the reset, before a frame has passed, and again once the old fades
    // would have ended.
    auto atRest = [&] {
        EXPECT_THAT(Menus().OpenedScreens, IsEmpty());
        for (TestScreen* hidden : {open, opening, closed}) {
            EXPECT_FALSE(hidden->Active()) << hidden->name();
            EXPECT_FLOAT_EQ(hidden->Alpha(), 0.0f) << hidden->name();
        }
        EXPECT_TRUE(welcome->Active());
        EXPECT_FLOAT_EQ(welcome->Alpha(), 1.0f);
        // The screen is shown at full alpha and yet does not count as open, because the reset
        // empties the list without recording the screen it leaves visible.
        EXPECT_FALSE(Opened("Screen_Welcome"));
    };
    atRest();
    // The fades that ran when the reset came never end over the resting state.
    Frames(FramesFor(kFadeIn) + 5);
    atRest();
    EXPECT_EQ(opening->openEnds, 0);
    EXPECT_EQ(welcome->closeEnds, 0);

    // The manager listens only while enabled.
    Menus().OpenMenuScreen("Screen_Open");
    Frames(1);
    Menus().SetEnabled(false);
    // With the manager disabled the event must pass it by, so the screen that was just opened
    // stays open and recorded.
    GameManagerBase::OnGameReset.Raise();
    EXPECT_TRUE(Opened("Screen_Open"));
    EXPECT_TRUE(open->Active());
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuResetTest,
                         ::testing::Values(ResetCase{"ResetGame", true}, ResetCase{"EventAlone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two screens share a lookup name, and one of them is nested in an inactive group. This pins down
// which one the name leads to and shows that depth and an inactive parent do not keep a screen
// out.
TEST_F(MenuManagerTest, RegistrationTakesEveryScreenBelowTheRegistryInHierarchyOrderAndTheFirstOfANameWins) {
    TestScreen *first = nullptr, *second = nullptr, *deep = nullptr;
    Screen_Typed* typed = nullptr;
    Load([&](hex::Transform& screens) {
        hex::GameObject& group = hex::GameObject::CreateWith<hex::RectTransform>("Group", &screens);
        // The object's name and the lookup name differ here on purpose: GetMenuScreen goes by the
        // second, while OpenedScreens stores the first.
        first = &AddScreen<TestScreen>(group.transform(), "Screen_Dup (nested)", "Screen_Dup");
        deep = &AddScreen(group.transform(), "Screen_Deep");
        group.SetActive(false);
        second = &AddScreen<TestScreen>(screens, "Screen_Dup", "Screen_Dup");
        typed = &AddScreen<Screen_Typed>(screens, "Screen_Typed");
    });
    MenuScreensRefs* refs = Menus().m_MenuScreensRefs.Get();
    ASSERT_NE(refs, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, screen] : refs->MenuScreenList) names.push_back(name);
    // The names come out in alphabetical order, not in the hierarchy order Dup, Deep, Typed. The
    // duplicate has a single entry.
    EXPECT_THAT(names, ElementsAre("Screen_Deep", "Screen_Dup", "Screen_Typed"));
    EXPECT_EQ(Menus().GetMenuScreen("Screen_Dup"), first);
    EXPECT_EQ(Menus().GetMenuScreen("Screen_Deep"), deep);
    EXPECT_EQ(Menus().GetMenuScreen<Screen_Typed>(), typed);
    // The root has three direct children, but Group is not a screen, and the two screens inside it
    // are not counted.
    EXPECT_EQ(refs->ScreensList.size(), 2u);  // the direct children only

    // The second of the name is reachable only through the first; it still has its
    // references gathered, as the authoring step would have given it.
    Frames(1);
    Menus().OpenMenuScreen("Screen_Dup");
    Frames(1);
    EXPECT_TRUE(first->Active());
    EXPECT_FALSE(second->Active());
    EXPECT_EQ(first->openEnds, 1);
    EXPECT_NE(second->CanvasGroup(), nullptr);
    // Asked by the lookup name and still true, although the list below holds the object's name.
    // Searching OpenedScreens for a lookup name can therefore miss an open screen.
    EXPECT_TRUE(Opened("Screen_Dup"));
    // The open list holds object names: the nested screen's object is not "Screen_Dup".
    EXPECT_THAT(Menus().OpenedScreens, ElementsAre("Screen_Dup (nested)"));
}

TEST_F(MenuManagerTest, UnknownNamesAreIgnoredAndTraced) {
    TestScreen* a = nullptr;
    Load([&](hex::Transform& screens) { a = &AddScreen(screens, "Screen_A"); });
    // Set up before the first frame, so the manager's failed attempt to open the absent welcome
    // screen is the first event caught.
    hex::testing::TraceCapture trace;
    Frames(1);  // no welcome screen to open
    Menus().OpenMenuScreen("Screen_Nope");
    Menus().CloseMenuScreen("Screen_Nope", true);
    Frames(2);
    EXPECT_FALSE(Opened("Screen_Nope"));
    EXPECT_EQ(Menus().GetMenuScreen("Screen_Nope"), nullptr);
    EXPECT_FALSE(a->Active());
    EXPECT_THAT(Menus().OpenedScreens, IsEmpty());
    const auto unknown = trace.Events("screen.unknown");
    // One event for the welcome attempt, one for the open and one for the close. The two lookups
    // above, IsScreenOpened and GetMenuScreen, leave no event for an unknown name.
    ASSERT_EQ(unknown.size(), 3u);
    EXPECT_EQ(unknown[0]["name"], "Screen_Welcome");
    EXPECT_EQ(unknown[1]["name"], "Screen_Nope");
    EXPECT_EQ(unknown[1]["action"], "open");
    EXPECT_EQ(unknown[2]["action"], "close");
    EXPECT_TRUE(trace.Events("screen.open").empty());
}

// The scene has a manager but no screens root, so the reference to the registry is null. Each call
// here, the first frame and the reset event included, has to cope with that.
TEST_F(MenuManagerTest, WithoutARegistryEveryOperationIsANoOp) {
    hex::SceneManager::RegisterScene("Bare", [](hex::Scene&) {
        hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
    });
    hex::SceneManager::LoadScene("Bare");
    Frames(1);
    Menus().OpenMenuScreen("Screen_Welcome", true);
    Menus().CloseMenuScreen("Screen_Welcome");
    Menus().CloseAll();
    GameManagerBase::OnGameReset.Raise();
    Frames(2);
    EXPECT_FALSE(Opened("Screen_Welcome"));
    EXPECT_EQ(Menus().GetMenuScreen<Screen_Typed>(), nullptr);
    EXPECT_THAT(Menus().OpenedScreens, IsEmpty());
}

TEST_F(MenuManagerTest, CloseAllClosesEveryRegisteredScreen) {
    TestScreen *a = nullptr, *b = nullptr, *c = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen(screens, "Screen_A");
        b = &AddScreen(screens, "Screen_B");
        c = &AddScreen(screens, "Screen_C");
    });
    Frames(1);
    Menus().OpenMenuScreen("Screen_A");
    Menus().OpenMenuScreen("Screen_B");
    Frames(1);
    Menus().CloseAll();
    Frames(1);
    EXPECT_THAT(Menus().OpenedScreens, IsEmpty());
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    // Screen_C was never opened, yet its closing runs to the end. An end callback therefore cannot
    // assume that the screen was open before.
    EXPECT_EQ(c->closeEnds, 1);  // closed ones too
}

// The block starts with the call that closes the screen, not when the fade ends, and the next
// opening restores each button to its authored state, so a button authored off stays off.
TEST_F(MenuManagerTest, PlainButtonsAreBlockedFromTheStartOfAClosingAndComeBackAsAuthoredOnOpening) {
    TestScreen* a = nullptr;
    int clicks = 0, neverClicks = 0;
    hex::Button *live = nullptr, *authoredOff = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen(screens, "Screen_A");
        authoredOff = &AddPlainButton(*a, "Off", &neverClicks, false);
        // Both buttons sit in the same place, and the later sibling is drawn over the earlier one,
        // so the order of these two calls decides which button a tap hits.
        live = &AddPlainButton(*a, "Live", &clicks);  // on top: it takes the presses
        AddScreen(screens, "Screen_Welcome");
    });
    Frames(1);
    Menus().OpenMenuScreen("Screen_A");
    Frames(2);
    Tap();
    EXPECT_EQ(clicks, 1);

    // A press during the fade-out reaches the button and does nothing.
    Menus().CloseMenuScreen("Screen_A", true);
    // No frame has run since the closing began: the button is off before the next press can be
    // handled.
    EXPECT_FALSE(live->interactable());
    hex::Input::InjectPointerDown(k_Middle);
    Frames(1);
    hex::Input::InjectPointerUp(k_Middle);
    Frames(1);
    // The press and release took two of the nine fade-out frames, so the screen is still there,
    // and it is the button that refuses the click.
    EXPECT_TRUE(a->Active());  // still fading out
    EXPECT_EQ(clicks, 1);

    Frames(FramesFor(kFadeOut) + 2);
    Menus().OpenMenuScreen("Screen_A", true);
    EXPECT_TRUE(live->interactable());       // at the start of the fade-in
    EXPECT_FALSE(authoredOff->interactable());
    Frames(FramesFor(kFadeIn) + 2);
    Tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(neverClicks, 0);
}

// Extended buttons lose their wiring when a closing starts, where plain ones are just made
// non-interactable, and they are set up again on the next opening.
TEST_F(MenuManagerTest, TheExtendedButtonsOfAClosingScreenAreUnwiredAtItsStartAndSetUpAgainOnTheNextOpening) {
    ButtonScreen* a = nullptr;
    QuorvGamesSDKSlim::UI::ExtendedButton* button = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen<ButtonScreen>(screens, "Screen_A", "Screen_A");
        button = &AddExtendedButton(*a, "Button");
        AddScreen(screens, "Screen_Welcome");
    });
    Frames(1);
    Menus().OpenMenuScreen("Screen_A");
    Frames(2);
    Tap();
    EXPECT_EQ(a->clicks, 1);

    // Blocked for a rewarded video, then back by itself.
    a->SetButtonsInteractivityOff(true);
    Tap();
    EXPECT_EQ(a->clicks, 1);
    // Together with the two frames of the tap before it, this makes 182 frames, just past the 180
    // of the block.
    Frames(FramesFor(kBlock));
    EXPECT_TRUE(button->interactable());
    Tap();
    EXPECT_EQ(a->clicks, 2);

    Menus().CloseMenuScreen("Screen_A", true);
    EXPECT_FALSE(button->m_IsSetup());
    Tap();  // during the fade-out
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(a->clicks, 2);

    Frames(FramesFor(kFadeOut) + 2);
    Menus().OpenMenuScreen("Screen_A");
    Frames(2);
    Tap();
    // Had the first wiring survived the closing, this one press would have counted twice and given
    // 4.
    EXPECT_EQ(a->clicks, 3);  // one click per press: the old wiring went with the closing
}

TEST_F(MenuManagerTest, BlockedButtonsComeBackAfterTheBlockUnlessTheScreenClosesMeanwhile) {
    TestScreen* a = nullptr;
    int clicks = 0, offClicks = 0;
    hex::Button *live = nullptr, *authoredOff = nullptr;
    Load([&](hex::Transform& screens) {
        a = &AddScreen(screens, "Screen_A");
        authoredOff = &AddPlainButton(*a, "Off", &offClicks, false);
        live = &AddPlainButton(*a, "Live", &clicks);
        AddScreen(screens, "Screen_Welcome");
    });
    Frames(1);
    Menus().OpenMenuScreen("Screen_A");
    Frames(1);

    a->SetButtonsInteractivityOff(true);
    EXPECT_FALSE(live->interactable());
    // 175 frames plus the two of the tap are 177, still inside the 180-frame block. The next five
    // reach 182, and the block has ended.
    Frames(FramesFor(kBlock) - 5);
    Tap();
    EXPECT_EQ(clicks, 0);
    Frames(5);
    EXPECT_TRUE(live->interactable());
    EXPECT_TRUE(authoredOff->interactable());  // "on" means every button
    Tap();
    EXPECT_EQ(clicks, 1);

    // Blocked, then closed and reopened before the block ran out: the closing cancelled the
    // unblock, so the buttons are as authored and the old timer does not fire into a later
    // closing.
    a->SetButtonsInteractivityOff(true);
    Frames(10);
    Menus().CloseMenuScreen("Screen_A");
    Frames(1);
    Menus().OpenMenuScreen("Screen_A");
    Frames(1);
    // Live is on and Off is off, so the opening restored the authored states. The unblock timer,
    // as seen above, would have turned both on.
    EXPECT_TRUE(live->interactable());
    EXPECT_FALSE(authoredOff->interactable());
    Menus().CloseMenuScreen("Screen_A", true);
    // The block began 12 frames before this closing, so its timer would run out during these 180
    // frames. Both buttons staying off shows that it was cancelled.
    Frames(FramesFor(kBlock));
    EXPECT_FALSE(live->interactable());
    EXPECT_FALSE(authoredOff->interactable());
}

// The game loop's result screens ------------------------------------------------------------

struct FailCase {
    const char* name;
    bool reviveScreenOpen;
    bool failScreenAfterRevive;  // Menus.OpenLevelFailedScreenAfterReviveScreen
    bool expectFailScreen;       // else the loop resets at once
    friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
};

class GameLoopScreensTest : public MenuManagerTest, public ::testing::WithParamInterface<FailCase> {
protected:
    void LoadResultScreens() {
        Load([&](hex::Transform& screens) {
            // The screens the game loop asks for by name. One that is absent here would be traced
            // as unknown and would not open.
            for (const char* name : {"Screen_Welcome", "Screen_LevelCompleted", "Screen_LevelFailed",
                                     "Screen_LevelFailedwithRevive"}) {
                AddScreen(screens, name);
            }
        }, true, true);
        Frames(2);
        GameManager::Instance().StartGame();
        // The welcome screen opened in the first frame and is closed by hand, so the tests start
        // with a running level and no open screen.
        Menus().CloseMenuScreen("Screen_Welcome");
        Frames(1);
    }
};

TEST_P(GameLoopScreensTest, AFinalFailureOpensTheFailScreenOrResetsAtOnce) {
    const FailCase& c = GetParam();
    GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen = c.failScreenAfterRevive;
    LoadResultScreens();
    int resets = 0;
    // The subscription handle is declared after resets, so it goes first and the handler cannot
    // write to a counter that is already gone.
    auto counting = GameManagerBase::OnGameReset.AddScoped([&] { ++resets; });
    if (c.reviveScreenOpen) {
        GameManager::Instance().GameOver(false);  // a revive is offered
        Frames(1);
        ASSERT_TRUE(Opened("Screen_LevelFailedwithRevive"));
    }
    GameManager::Instance().GameOver(true);
    Frames(1);
    EXPECT_EQ(Opened("Screen_LevelFailed"), c.expectFailScreen);
    // Exactly one of the two outcomes has to happen. Counting the resets also catches a game that
    // opens the fail screen and resets as well.
    EXPECT_EQ(resets, c.expectFailScreen ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameLoopScreensTest,
                         ::testing::Values(FailCase{"NoReviveScreen", false, false, true},
                                           FailCase{"ReviveScreenOpen", true, false, false},
                                           FailCase{"ReviveScreenOpenAndSettingOn", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterized fixture has no parameter, so neither this test nor
// LoadResultScreens may call GetParam.
TEST_F(GameLoopScreensTest, ACompletedLevelOpensTheCompletionScreen) {
    LoadResultScreens();
    GameManager::Instance().LevelCompleted();
    Frames(1);
    EXPECT_TRUE(Opened("Screen_LevelCompleted"));
    EXPECT_FALSE(Opened("Screen_LevelFailed"));
}

// Sends the game loop through a revivable loss, a final loss and a win with no screen manager in
// the scene. The loop must check for one first and must not create it as a side effect of asking.
TEST_F(MenuManagerTest, TheGameLoopWithoutAScreenManagerOpensNothingAndMakesNone) {
    hex::SceneManager::RegisterScene("Loop", [](hex::Scene&) {
        hex::GameObject::Create("GameManager").AddComponent<GameManager>();
    });
    hex::SceneManager::LoadScene("Loop");
    hex::testing::TraceCapture trace;
    Frames(1);
    GameManager::Instance().StartGame();
    GameManager::Instance().GameOver(false);
    GameManager::Instance().GameOver(true);
    GameManager::Instance().LevelCompleted();
    Frames(1);
    EXPECT_TRUE(MenuManagerBase::IsInstanceNull());
    EXPECT_EQ(hex::FindObjectOfType<MenuManagerBase>(true), nullptr);
    for (const auto& line : trace.Lines()) {
        // rfind with position 0 matches at the start of the string alone, so this fails for an
        // event whose name begins with the screen prefix, the unknown-screen event included.
        EXPECT_NE(line["event"].get<std::string>().rfind("screen.", 0), 0u) << line.dump();
    }
}

}  // namespace
