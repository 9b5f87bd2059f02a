// The HUD and the input manager: the full-screen press catcher feeds InputManager and still
// lets the world feel the press; drags are inches of travel (320 dpi when the screen does not
// say); the joystick clamps or drags its base along; the level label follows the level loop;
// Open / Close fade the HUD's alpha only; the HUD's pieces sit clear of the round game's.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/round_hud.h"
#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/extension_methods.h"
#include "framework/game_manager.h"
#include "ui/menu_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/ai_player.h"
#include "support/game_fixture.h"
#include "ui/extended_button.h"
#include "ui/hud_layout.h"
#include "ui/hud_manager.h"
#include "ui/input_manager.h"
#include "ui/toggles.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

// Counts the presses that reach the collider on its own object. The tests read the count to tell
// whether a press on the HUD also got through to the world behind it.
class PressCounter final : public hex::Behaviour {
public:
    int presses = 0;

protected:
    void OnPointerDownOnCollider() override { ++presses; }
};

// Everything InputManager raises, in order.
struct InputLog {
    // The handlers below capture this, so a log must stay where it was built: a copy or a move
    // would leave them writing into the old object.
    std::vector<glm::vec2> downs;
    int ups = 0;
    std::vector<glm::vec2> drags;
    std::vector<glm::vec2> deltas;
    // Declared last, so it is destroyed first, while the vectors its handlers write to still
    // exist.
    std::vector<hex::ScopedSubscription> subs;

    InputLog() {
        subs.push_back(InputManager::OnInputDown.AddScoped([this](glm::vec2 p) { downs.push_back(p); }));
        subs.push_back(InputManager::OnInputUp.AddScoped([this] { ++ups; }));
        subs.push_back(InputManager::OnDrag.AddScoped([this](glm::vec2 d) { drags.push_back(d); }));
        subs.push_back(InputManager::OnDragDelta.AddScoped([this](glm::vec2 d) { deltas.push_back(d); }));
    }
};

// Compares each axis by itself with an absolute tolerance of 1e-4. A NaN on either side fails too,
// since it compares false against the tolerance.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// The registry with storage, the game loop and input; a camera looking straight down at a
// floor that counts presses; the round HUD canvas with the HUD manager's pieces on it.
class HudTest : public hex::testing::GameTest {
protected:
    // Builds the scene each HUD test runs in. The dpi goes in before the scene is made, so the
    // InputManager created there works out its screen data from this value and not from an earlier
    // one.
    void Load(float dpi = 160.0f) {
        runtime().FindService<hex::Screen>()->SetDpi(dpi);
        // The builder runs inside LoadScene and fills hud and world as it goes; until then both
        // are null. It captures this, so the scene must not be loaded again after the test object
        // is gone.
        hex::SceneManager::RegisterScene("Hud", [this](hex::Scene&) {
            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            hex::GameObject::Create("InputManager", &registry.transform()).AddComponent<InputManager>();

            hex::GameObject& eye = hex::GameObject::Create("Main Camera");
            eye.SetTag(std::string(hex::Tags::MainCamera));
            eye.transform().SetPosition({0, 10, 0});
            eye.transform().SetRotation(hex::Quat::Euler(90, 0, 0));
            eye.AddComponent<hex::Camera>();
            hex::GameObject& floor = hex::GameObject::Create("Floor");
            floor.AddComponent<hex::BoxCollider>().SetSize({100, 1, 100});
            world = &floor.AddComponent<PressCounter>();

            hud = &BuildHudManager(hexdrop::BuildRoundHud());
        });
        // A failed ASSERT leaves this function but not the test that called it; the test body then
        // goes on with whatever hud and world hold.
        ASSERT_TRUE(hex::SceneManager::LoadScene("Hud"));
        Frames(2);
    }

    static InputManager& Input() { return InputManager::Instance(); }
    // Hands out a reference into the shared config, so a test can change a setting after Load and
    // the running InputManager works with the new value.
    static QuorvGamesSDKSlim::InputVariablesEditor& InputSettings() { return GameConfig::Instance()->Input; }

    // Pointer events in pixels (origin bottom left). A frame of 0.02 s runs exactly one
    // physics step, before its input phase applies the pointer: a press is taken in the
    // frame after Down, and a move is first sampled by the step of the second frame after it.
    void Down(glm::vec2 p) {
        hex::Input::InjectPointerDown(p);
        Step();
    }
    void Move(glm::vec2 p) {
        hex::Input::InjectPointerMove(p);
        Step(2);
    }
    void Up(glm::vec2 p) {
        hex::Input::InjectPointerUp(p);
        Step();
    }
    // Ticks 0.02 s per frame instead of using the fixture's Frames, which keeps frames and physics
    // steps one to one. The exact event counts in the drag tests depend on that.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime().Tick(0.02f);
    }

    HUDManager* hud = nullptr;
    PressCounter* world = nullptr;
};

// Follows one press at the centre of the 540 x 960 screen through both receivers: the catcher
// button, which feeds InputManager, and the floor's collider under it.
TEST_F(HudTest, APressOnTheCatcherFeedsInputAndStillReachesTheWorld) {
    Load();
    InputLog log;
    ASSERT_TRUE(hud->m_InputButton);
    EXPECT_EQ(hud->transform().GetChild(0), &hud->m_InputButton->transform()) << "drawn first, under the rest";

    Down({270, 480});
    EXPECT_TRUE(hex::EventSystem::Find()->IsPointerOverGameObject());
    EXPECT_EQ(hex::EventSystem::Find()->pressedObject(), &hud->m_InputButton->gameObject());
    EXPECT_EQ(world->presses, 1) << "the catcher does not hide the press from the colliders";
    ASSERT_EQ(log.downs.size(), 1u);
    ExpectNear(log.downs[0], {270, 480}, "OnInputDown carries the pointer");
    EXPECT_TRUE(Input().IsInputDown());

    // Held still over several physics steps: no drag of either kind.
    Step(5);
    EXPECT_TRUE(log.drags.empty());
    EXPECT_TRUE(log.deltas.empty());
    ExpectNear(Input().Drag(), {0, 0}, "no travel");

    Up({270, 480});
    EXPECT_EQ(log.ups, 1);
    EXPECT_FALSE(Input().IsInputDown());
    // The release adds neither a second world press nor a second OnInputDown, so one tap counts
    // once on both sides.
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(log.downs.size(), 1u);
}

// One drag to measure. The expected value is travel / finalDpi x sensitivity on each axis: 80 px
// at 160 dpi is 0.5 inch, and a sensitivity of 2 makes it 1.0.
struct DragCase {
    const char* name;
    float dpi;
    glm::vec2 sensitivity;
    glm::vec2 travel;    // pixels
    // The dpi that the travel is divided by: the reported one when it is positive, 320 when it is
    // 0 or negative.
    float finalDpi;
    glm::vec2 expected;  // inches x sensitivity
};
// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by its name
// and not as a dump of bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class HudDragTest : public HudTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HudDragTest, DragsAreInchesOfTravelTimesTheSensitivity) {
    const DragCase& c = GetParam();
    Load(c.dpi);
    InputSettings().DragSensitivity = c.sensitivity;
    const ScreenData& screen = Input().m_ScreenDataRef();
    EXPECT_EQ(screen.m_OriginalDPI, c.dpi);
    EXPECT_EQ(screen.FinalDPI, c.finalDpi);
    // At 320 dpi the 540 x 960 screen is 1.6875 x 3 inches, which is 4.28625 x 7.62 cm.
    ExpectNear(screen.m_ScreenSizeInch, glm::vec2(540, 960) / c.finalDpi, "screen size in inches");
    ExpectNear(screen.m_ScreenSizeCm, glm::vec2(540, 960) / c.finalDpi * 2.54f, "and in centimetres");

    InputLog log;
    const glm::vec2 from{200, 300};
    Down(from);
    Move(from + c.travel);
    // Move runs two frames, but the physics step of the first comes before the new position is
    // applied. The second step alone sees the travel, hence one delta.
    ASSERT_EQ(log.deltas.size(), 1u);
    ExpectNear(log.deltas[0], c.expected, "the step that saw the move");
    ExpectNear(Input().Drag(), c.expected, "Drag");
    ExpectNear(Input().DeltaDrag(), c.expected, "DeltaDrag");

    // Held where it is: the drag stays, the per-step drag is zero again and not raised.
    Step(3);
    EXPECT_EQ(log.deltas.size(), 1u);
    // One drag from the second frame of Move and three from Step(3). OnDrag repeats while the
    // finger is held away from its start, whereas OnDragDelta is raised just for the step in which
    // it moved.
    ASSERT_EQ(log.drags.size(), 4u) << "one drag per physics step since the move";
    ExpectNear(log.drags.back(), c.expected, "OnDrag");
    ExpectNear(Input().DeltaDrag(), {0, 0}, "DeltaDrag when still");

    Up(from + c.travel);
    ExpectNear(Input().Drag(), {0, 0}, "a release zeroes the drag");
    Step(3);
    // The frame in Up runs its physics step before the release is applied, so that step still
    // raises the fifth drag. The three frames after it add nothing.
    EXPECT_EQ(log.drags.size(), 5u) << "the step before the release took effect, and none after";
}

// The first two cases fall back to 320 dpi: 160 / 320 = 0.5 and 64 / 320 = 0.2. The third has a
// different sensitivity on each axis and a downward pull, -160 / 160 x 0.5 = -0.5, so swapped axes
// or a lost sign would show.
INSTANTIATE_TEST_SUITE_P(Cases, HudDragTest,
                         ::testing::Values(DragCase{"ZeroDpiMeasuresAgainst320", 0, {1, 1}, {160, 0}, 320, {0.5f, 0}},
                                           DragCase{"NegativeDpiIsUnknownToo", -1, {1, 1}, {0, 64}, 320, {0, 0.2f}},
                                           DragCase{"ReportedDpiAndSensitivityPerAxis", 160, {2, 0.5f}, {80, -160}, 160,
                                                    {1.0f, -0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct JoystickCase {
    const char* name;
    bool isStatic;
    // A static base stays at the press, (100, 400). A moving one is pulled along until it is one
    // radius behind the finger: 400 - 100 gives x = 300.
    glm::vec2 base;  // after pulling 3 x Radius to the right of the press at (100, 400)
};
void PrintTo(const JoystickCase& c, std::ostream* os) { *os << c.name; }

class HudJoystickTest : public HudTest, public ::testing::WithParamInterface<JoystickCase> {};

// Pulls 300 px with a radius of 100. Unclamped, the direction would have length 3; it is held at
// 1, and the handle, measured from the base, stops at 100.
TEST_P(HudJoystickTest, PullingThreeRadiiAwayKeepsTheHandleOnTheRim) {
    const JoystickCase& c = GetParam();
    Load();
    auto& settings = InputSettings();
    settings.IsUseJoystick = true;
    settings.Joystick.IsStatic = c.isStatic;
    settings.Joystick.IsShowVisuals = true;
    settings.Joystick.Radius = 100;
    hex::GameObject& joystick = hud->m_Joystick->gameObject();
    EXPECT_FALSE(joystick.activeSelf()) << "hidden until pressed";

    Down({100, 400});
    EXPECT_TRUE(joystick.activeSelf());
    ExpectNear(Input().JoystickPosition(), {100, 400}, "the base starts under the finger");
    Move({400, 400});
    ExpectNear(Input().JoystickDirection(), {1, 0}, "direction");
    ExpectNear(Input().JoystickHandlePosition(), {100, 0}, "handle on the rim");
    ExpectNear(Input().JoystickPosition(), c.base, "base");

    // Drawn at the frame rate: the base in canvas units (0.5 px per unit on 540 x 960).
    const auto& rect = static_cast<const hex::RectTransform&>(joystick.transform());
    // The base is converted from pixels to canvas units, so (300, 400) is drawn at (600, 800). The
    // size and the handle offset come straight from Radius and are not divided by the scale
    // factor.
    ExpectNear(rect.sizeDelta(), {200, 200}, "2 x Radius");
    ExpectNear(rect.anchoredPosition(), c.base / 0.5f, "base / scale factor");
    ExpectNear(static_cast<const hex::RectTransform&>(hud->m_JoystickHandle->transform()).anchoredPosition(), {100, 0},
               "handle");

    Up({400, 400});
    EXPECT_FALSE(joystick.activeSelf());
    // Without IsResetDirection the next press resumes the old direction: the base sits behind.
    Down({300, 200});
    // The kept direction is (1, 0), so the base is placed at the press minus direction x Radius:
    // 300 - 100 = 200. The finger then already rests on the rim.
    ExpectNear(Input().JoystickPosition(), {200, 200}, "resumed base");
    ExpectNear(Input().JoystickHandlePosition(), {100, 0}, "resumed handle");
    Up({300, 200});

    // Raised by hand, without going through the GameManager, so the zeroing is shown to hang on
    // this event alone.
    GameManagerBase::OnLevelStarted.Raise();
    ExpectNear(Input().JoystickDirection(), {0, 0}, "a level start zeroes the direction");
    ExpectNear(Input().JoystickPosition(), {0, 0}, "the base");
    ExpectNear(Input().JoystickHandlePosition(), {0, 0}, "and the handle");
}

INSTANTIATE_TEST_SUITE_P(Cases, HudJoystickTest,
                         ::testing::Values(JoystickCase{"Static", true, {100, 400}},
                                           JoystickCase{"MovingBaseFollowsTheFinger", false, {300, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With IsResetDirection on, a new press keeps the old heading but drops nearly all of its
// strength, unlike the joystick test above, where the full deflection is resumed.
TEST_F(HudTest, AResetDirectionPressStartsNearTheCentreOnTheOldHeading) {
    Load();
    auto& settings = InputSettings();
    settings.IsUseJoystick = true;
    settings.Joystick.IsResetDirection = true;
    settings.Joystick.Radius = 100;
    InputLog log;

    Down({100, 400});
    ExpectNear(Input().JoystickDirection(), {0, 0}, "no previous direction: from the centre");
    Move({100, 450});
    // 50 px of travel over a radius of 100 is 0.5, inside the rim, so nothing is clamped.
    ExpectNear(Input().JoystickDirection(), {0, 0.5f}, "half way up");
    Up({100, 450});

    Down({300, 300});
    const glm::vec2 direction = Input().JoystickDirection();
    EXPECT_GT(direction.y, 0.0f) << "keeps its heading";
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    // Just an upper bound is checked together with y > 0: the start may be tiny but must not be
    // zero, or the heading would be lost.
    EXPECT_LE(glm::length(direction), 0.05f) << "but starts again from about the centre";
    EXPECT_EQ(log.downs.size(), 2u) << "the early return still raises the press";
    settings.Joystick.IsResetDirection = false;
}

// With a radius of 0, dividing the travel by the radius would give infinity or NaN. Direction and
// handle must be zero instead, and the base, with no radius to trail by, ends up exactly under the
// finger at (300, 400).
TEST_F(HudTest, AJoystickWithoutRadiusStaysCentredInsteadOfGoingNaN) {
    Load();
    InputSettings().IsUseJoystick = true;
    InputSettings().Joystick.Radius = 0;
    Down({100, 400});
    Move({300, 400});
    ExpectNear(Input().JoystickDirection(), {0, 0}, "direction");
    ExpectNear(Input().JoystickHandlePosition(), {0, 0}, "handle");
    ExpectNear(Input().JoystickPosition(), {300, 400}, "base under the finger");
    Up({300, 400});
}

// Drives the GameManager through a win, a revivable loss and a final loss, and watches the label
// after each call. No frame runs in between, so the label has to change within the call itself.
TEST_F(HudTest, TheLevelLabelFollowsTheLevelLoop) {
    Load();
    GameManager& game = GameManager::Instance();
    hex::Text& label = *hud->m_LevelText;
    // Read from storage, so the checks below are relative and hold whatever level the storage
    // starts with.
    const int level = StorageManager::Instance().CurrentLevel();
    EXPECT_EQ(label.text(), "LEVEL " + std::to_string(level));
    EXPECT_TRUE(label.gameObject().activeInHierarchy());

    game.StartGame();
    game.LevelCompleted();
    EXPECT_FALSE(label.gameObject().activeInHierarchy()) << "hidden when the level is completed";
    game.ResetGame();
    EXPECT_TRUE(label.gameObject().activeInHierarchy());
    EXPECT_EQ(label.text(), "LEVEL " + std::to_string(level + 1)) << "the reset after a completion shows the next level";

    // A failure with a revive on offer, then the final one, both hide it; a level reset shows it.
    game.StartGame();
    game.GameOver(false);
    EXPECT_FALSE(label.gameObject().activeInHierarchy());
    game.ResetLevel();
    EXPECT_TRUE(label.gameObject().activeInHierarchy());
    game.StartGame();
    game.GameOver(true);
    EXPECT_FALSE(label.gameObject().activeInHierarchy());
    game.ResetGame();
    // Still level + 1: the one completion moved the level on, and the two failures after it did
    // not.
    EXPECT_EQ(label.text(), "LEVEL " + std::to_string(level + 1)) << "a lost level is played again";
}

// Checks the HUD's fades at 0.02 s per frame, with different durations in and out so that one
// mistaken for the other would show.
TEST_F(HudTest, CloseAndOpenFadeTheAlphaOnlyAndStopARunningFade) {
    Load();
    hex::CanvasGroup& group = *hud->m_CanvasGroup;
    EXPECT_EQ(&group.gameObject(), &hud->gameObject()) << "the group on the HUD root fades every piece";
    auto& menus = GameConfig::Instance()->Menus;
    menus.ScreenFadeInDuration = 0.2f;
    menus.ScreenFadeOutDuration = 0.4f;

    hud->Close(true);
    Step(5);
    // Five frames are 0.1 s of the 0.4 s fade-out, so the alpha has to be part of the way. The
    // next twenty bring the total to 0.5 s, past the end.
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_LT(group.alpha(), 1.0f);
    Step(20);
    EXPECT_EQ(group.alpha(), 0.0f);
    // Closing leaves interactable and blocksRaycasts on. The press catcher belongs to this group,
    // so turning either off would cut the player's input along with the picture.
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
    InputLog log;
    Down({270, 480});
    Up({270, 480});
    EXPECT_EQ(log.downs.size(), 1u) << "an invisible HUD still takes presses";

    hud->Open(true);
    // 15 frames are 0.3 s, longer than the 0.2 s fade-in, and the alpha must land on exactly 1.
    Step(15);
    EXPECT_EQ(group.alpha(), 1.0f);

    // A fade stopped by a newer call does not come back.
    hud->Close(true);
    Step(2);
    hud->Open(false);
    EXPECT_EQ(group.alpha(), 1.0f);
    // 30 frames are 0.6 s. Had the 0.4 s fade-out survived the Open call, it would have brought
    // the alpha to 0 by now.
    Step(30);
    EXPECT_EQ(group.alpha(), 1.0f);
    hud->Close(false);
    // Checked without a frame in between: a call without animation sets the alpha at once.
    EXPECT_EQ(group.alpha(), 0.0f);
}

TEST_F(HudTest, ProgressBarIsHiddenUntilOpenedAndFillsAsTold) {
    Load();
    ASSERT_TRUE(hud->m_ProgressBar);
    QuorvGamesSDKSlim::UI::ProgressBar& bar = *hud->m_ProgressBar;
    EXPECT_FALSE(bar.gameObject().activeSelf());
    hud->OpenProgressBar();
    EXPECT_TRUE(bar.gameObject().activeSelf());
    hud->SetProgressBarProgress(0.25f);
    EXPECT_FLOAT_EQ(bar.ProgressBarImage->fillAmount(), 0.25f);
    hud->CloseProgressBar();
    EXPECT_FALSE(bar.gameObject().activeSelf());
}

// A HUD switched off in the middle of a press must end that press itself. Otherwise the input
// manager would go on believing that a finger is down, since the later release no longer reaches
// it.
TEST_F(HudTest, ADisabledHudEndsThePressItWasFeeding) {
    Load();
    InputLog log;
    Down({270, 480});
    ASSERT_TRUE(Input().IsInputDown());
    hud->SetEnabled(false);
    // No frame has run since SetEnabled, so the release is raised inside that call.
    EXPECT_FALSE(Input().IsInputDown());
    EXPECT_EQ(log.ups, 1);
    Up({270, 480});
    EXPECT_EQ(log.ups, 1) << "the button's release no longer reaches the input manager";
    hud->SetEnabled(true);
}

// The whole game scene with its HUD, at the headless 540 x 960.
class HudInGameTest : public hex::testing::GameTest {
protected:
    void Load() {
        hex::SceneManager::RegisterScene("GameWithHud", [](hex::Scene& scene) { hexdrop::BuildGameScene(scene); });
        ASSERT_TRUE(hex::SceneManager::LoadScene("GameWithHud"));
        Frames(3);
    }
    // The rect of an object found by name anywhere in the scene, active or not, in pixels.
    static hex::Rect ScreenRect(const char* name) {
        hex::GameObject* go = nullptr;
        // Goes through the roots in order and stops at the first match, so a name used twice
        // yields the object under the earlier root.
        for (hex::GameObject* root : hex::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (hex::Transform* t = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild(&root->transform(), name)) {
                go = &t->gameObject();
                break;
            }
        }
        EXPECT_NE(go, nullptr) << name;
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // above and an empty rect goes back instead of a null dereference.
        if (!go) return {};
        // The cast is unchecked: the named object must be a UI object with a RectTransform.
        // Corners 0 and 2 are opposite ones, bottom left and top right, which is enough for an
        // unrotated rect.
        const auto corners = static_cast<const hex::RectTransform&>(go->transform()).GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static bool Overlap(const hex::Rect& a, const hex::Rect& b) {
        // The comparisons are strict, so two rects that just share an edge do not overlap.
        return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
    }
};

TEST_F(HudInGameTest, TheLevelLabelSitsClearOfTheRoundGamesPieces) {
    Load();
    hex::GameObject* shape = hex::GameObject::Find("ShapeHolder");
    ASSERT_NE(shape, nullptr);
    shape->transform().SetLocalScale(glm::vec3(1.0f));  // as large as it shows
    Frames(1);
    const hex::Rect label = ScreenRect("Level ID");
    // 85 % of 960 is 816, so the whole label has to lie in the top 144 pixels.
    EXPECT_GE(label.min().y, 960.0f * 0.85f) << "at the top";
    EXPECT_LE(label.max().y, 960.0f);
    for (const char* other : {"Leaderboard", "ShapeHolder", "CountDownText", "TutorialText"}) {
        EXPECT_FALSE(Overlap(label, ScreenRect(other))) << other;
    }
    const hex::Rect input = ScreenRect("Input");
    EXPECT_EQ(input, (hex::Rect{0, 0, 540, 960})) << "the catcher covers the screen";

    // A three-digit level still fits at the smallest caption size.
    hex::Text& text = *HUDManager::Instance().m_LevelText;
    ASSERT_FALSE(text.raycastTarget());
    text.SetText("LEVEL 100");
    text.SetFontSize(36);
    EXPECT_LE(text.preferredWidth(), hud_layout::k_LevelWidth);
}

// Runs a tap through the full game scene: the catcher takes it as the pressed object, and the
// rival behind it is still pushed.
TEST_F(HudInGameTest, ATapOnARivalThroughTheHudPushesIt) {
    Load();
    Frames(30);
    MenuManager::Instance().CloseMenuScreen("Screen_Welcome");  // the HUD is on top; the level still waits
    Frames(90);  // the groups settle: a walking rival is not pushed
    hex::Camera* camera = hex::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The rival nearest the camera, so no other stickman stands in front of it.
    AIPlayer* nearest = nullptr;
    float best = 1e9f;
    for (const auto& group : AIManager::Instance().Groups) {
        for (const auto& bot : group->Bots) {
            const float d = glm::distance(bot->transform().position(), camera->transform().position());
            // The comma keeps both assignments under the one if, so best and nearest change
            // together.
            if (d < best) best = d, nearest = bot.Get();
        }
    }
    ASSERT_NE(nearest, nullptr);
    // Aims half a unit above the rival's origin, so the ray meets its body and not the ground at
    // its base.
    const glm::vec3 screen = camera->WorldToScreenPoint(nearest->transform().position() + glm::vec3(0, 0.5f, 0));
    hex::Input::InjectPointerDown({screen.x, screen.y});
    Frames(1);
    EXPECT_EQ(hex::EventSystem::Find()->pressedObject(), &HUDManager::Instance().m_InputButton->gameObject());
    EXPECT_TRUE(InputManager::Instance().IsInputDown());
    // A push shows in two ways: the nav agent is disabled, so it no longer steers the rival, and
    // the body stops being kinematic, so physics can move it.
    EXPECT_FALSE(nearest->GetComponent<hex::NavMeshAgent>()->enabled()) << "pushed: off its agent";
    EXPECT_FALSE(nearest->GetComponent<hex::Rigidbody>()->isKinematic());
    hex::Input::InjectPointerUp({screen.x, screen.y});
    Frames(1);
}

}  // namespace
