// The screens' buttons: the setup / reset protocol, interactivity and the disabled look, press
// feedback (animation and haptic) through real presses, the fade-in and rewarded-video
// variants, the toggles and the fill bar.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ads/reward_video_facade.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/render/material.h"
#include "engine/sdk/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "presentation/haptic_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"
#include "ui/extended_button.h"
#include "ui/extended_button_fade_anim.h"
#include "ui/extended_button_rv.h"
#include "ui/toggles.h"

namespace {

using namespace QuorvGamesSDKSlim;
using namespace QuorvGamesSDKSlim::UI;
using Reason = eButtonInteractivityChangeReason;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

constexpr glm::vec4 k_IconColor{0.2f, 0.6f, 1.0f, 1.0f};
constexpr glm::vec4 k_LabelColor{1.0f, 0.9f, 0.5f, 1.0f};
constexpr glm::vec4 k_OutlineColor{0.1f, 0.1f, 0.3f, 1.0f};
constexpr glm::vec4 k_DisabledColor{0.5f, 0.5f, 0.5f, 0.8f};

struct Change {
    bool interactable;
    Reason reason;
    bool operator==(const Change&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Change& c) {
    return out << "{" << c.interactable << ", " << static_cast<int>(c.reason) << "}";
}

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
}

void ExpectScale(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

// An overlay canvas on the 1080 x 1920 reference (half scale on the headless 540 x 960
// screen) and, by default, the registry with storage and the haptic manager. Buttons are a
// 400 x 200 image at the canvas centre with an "Icon" image and a "Label" text with an
// outline below it.
class ButtonsTest : public hex::testing::GameTest {
protected:
    ButtonsTest() {
        GameConfig::SetInstance(std::make_unique<GameConfig>());
        Menus().ExtendedButtonCanDoScaleAnim = true;
        Menus().ExtendedButtonCanDoHaptics = true;
        hex::GameObject& canvasObject = hex::GameObject::CreateWith<hex::RectTransform>("Canvas");
        canvasObject.AddComponent<hex::Canvas>();
        canvasObject.AddComponent<hex::CanvasScaler>();
        canvas = &canvasObject.transform();
    }

    static MenuVariablesEditor& Menus() { return GameConfig::Instance()->Menus; }

    void AddRegistry() {
        hex::GameObject& registry = hex::GameObject::Create("Managers");
        Managers& managers = registry.AddComponent<Managers>();
        managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
        StorageManager::Instance().SetIsVibrationOn(true);
        managers.HapticManager =
            &hex::GameObject::Create("HapticManager", &registry.transform()).AddComponent<HapticManager>();
        hex::Haptics::Clear();
    }

    // The button's object, built inactive so that the whole tree exists when it wakes (as a
    // screen's prefab does), then activated.
    template <class B = ExtendedButton>
    B& MakeButton(const char* name = "Button", bool withCanvasGroup = false) {
        hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name, canvas);
        go.SetActive(false);
        auto& rect = static_cast<hex::RectTransform&>(go.transform());
        rect.SetSizeDelta({400, 200});
        go.AddComponent<hex::Image>();
        if (withCanvasGroup) go.AddComponent<hex::CanvasGroup>();

        hex::GameObject& icon = hex::GameObject::CreateWith<hex::RectTransform>("Icon", &go.transform());
        icon.AddComponent<hex::Image>().SetColor(k_IconColor);
        hex::GameObject& label = hex::GameObject::CreateWith<hex::RectTransform>("Label", &go.transform());
        label.AddComponent<hex::Text>().SetColor(k_LabelColor);
        label.AddComponent<hex::Outline>().SetEffectColor(k_OutlineColor);

        B& button = go.AddComponent<B>();
        hex::ColorBlock colors = button.colors();
        colors.disabledColor = k_DisabledColor;
        button.SetColors(colors);
        button.HapticType = HapticTypes::LightImpact;
        go.SetActive(true);
        return button;
    }

    static hex::Image& Icon(hex::Behaviour& b) {
        return *b.transform().GetChild(0)->gameObject().GetComponent<hex::Image>();
    }
    static hex::Text& Label(hex::Behaviour& b) {
        return *b.transform().GetChild(1)->gameObject().GetComponent<hex::Text>();
    }
    static hex::Outline& LabelOutline(hex::Behaviour& b) {
        return *b.transform().GetChild(1)->gameObject().GetComponent<hex::Outline>();
    }
    static bool LooksDisabled(hex::Behaviour& b) { return Icon(b).color() != k_IconColor; }

    // Real presses at the canvas centre (screen pixels, origin bottom left).
    static constexpr glm::vec2 k_Centre{270, 480};
    void Down(glm::vec2 at = k_Centre) {
        hex::Input::InjectPointerDown(at);
        Frames(1);
    }
    void Up(glm::vec2 at = k_Centre) {
        hex::Input::InjectPointerUp(at);
        Frames(1);
    }
    void Tap() {
        Down();
        Up();
    }
    void RunSeconds(double seconds) {
        const double end = hex::Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
        while (hex::Time::realtimeSinceStartupAsDouble() < end) Frames(1);
    }

    static std::vector<hex::HapticRequest> Haptics() { return hex::Haptics::Requests(); }

    hex::Transform* canvas = nullptr;
};

// Setup protocol --------------------------------------------------------------------------------

// A second Setup before a reset changes nothing: one click listener, the first handlers. After
// a reset the next Setup wires only its own handlers.
TEST_F(ButtonsTest, SetupWiresOnceAndAfterAResetOnlyTheNewHandlers) {
    ExtendedButton& button = MakeButton();
    std::vector<std::string> calls;
    auto handlers = [&calls](const std::string& tag) {
        return std::make_tuple([&calls, tag] { calls.push_back(tag + " click"); },
                               [&calls, tag](const hex::PointerEventData&) { calls.push_back(tag + " down"); },
                               [&calls, tag](const hex::PointerEventData&) { calls.push_back(tag + " up"); },
                               [&calls, tag](bool v, Reason) { calls.push_back(tag + (v ? " on" : " off")); });
    };
    auto setup = [&button](auto h) {
        auto [click, down, up, changed] = std::move(h);
        button.Setup(click, down, up, {}, {}, {}, changed);
    };

    button.SetInteractable(false);
    setup(handlers("first"));
    setup(handlers("second"));
    EXPECT_TRUE(button.m_IsSetup());
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(button.onClick().listenerCount(), 1u);
    Tap();
    // Setup stores the handlers before it makes the button interactable, so the first
    // setup's handler hears that change.
    EXPECT_EQ(calls, (std::vector<std::string>{"first on", "first down", "first up", "first click"}));

    calls.clear();
    button.ResetState();
    EXPECT_FALSE(button.m_IsSetup());
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
    Tap();
    EXPECT_TRUE(calls.empty()) << "a reset button calls nothing (and the reset's own change reached nobody)";

    setup(handlers("third"));
    Tap();
    button.SetInteractable(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"third on", "third down", "third up", "third click", "third off"}));
}

// Interactivity and look ------------------------------------------------------------------------

// The look follows every SetInteractable except a Reset; the handlers hear only real changes.
TEST_F(ButtonsTest, SetInteractableChangesTheLookUnlessResetAndCallsHandlersOnlyOnARealChange) {
    struct Step {
        const char* what;
        bool value;
        Reason reason;
        bool expectDisabledLook;
        std::vector<Change> expectHeard;
    };
    const Step steps[] = {
        {"already interactable: true again", true, Reason::Manual, false, {}},
        {"off by hand", false, Reason::Manual, true, {{false, Reason::Manual}}},
        {"off again", false, Reason::RV_Availability, true, {}},
        {"on by availability", true, Reason::RV_Availability, false, {{true, Reason::RV_Availability}}},
        {"off by a reset: the look stays", false, Reason::Reset, false, {{false, Reason::Reset}}},
        {"on by a reset: the look stays", true, Reason::Reset, false, {{true, Reason::Reset}}},
    };
    ExtendedButton& button = MakeButton();
    std::vector<Change> heard;
    button.SubscribeInteractivityChanged([&heard](bool v, Reason r) { heard.push_back({v, r}); });
    button.SetAssetsState(eButtonState::Normal);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        heard.clear();
        // A colour changed by someone else shows whether the look was applied again.
        Icon(button).SetColor({0, 0, 0, 1});
        button.SetInteractable(step.value, step.reason);
        EXPECT_EQ(button.interactable(), step.value);
        EXPECT_EQ(heard, step.expectHeard);
        if (step.reason == Reason::Reset) {
            ExpectColor(Icon(button).color(), {0, 0, 0, 1}, "icon untouched");
        } else {
            ExpectColor(Icon(button).color(), step.expectDisabledLook ? k_IconColor * k_DisabledColor : k_IconColor,
                        "icon");
        }
    }
}

// Disabled: every graphic below the button takes its authored colour times the disabled
// colour (a text's outline too), the button's own image is left to the button's tint, and
// the override material is a private copy whose "_Desaturate" follows. Authored colours are
// recorded once, so going back and forth does not darken anything further.
TEST_F(ButtonsTest, TheDisabledLookTintsEveryGraphicButTheOwnImageFromTheAuthoredColours) {
    auto shared = std::make_shared<hex::Material>("Desaturating");
    shared->SetFloat(ExtendedButton::k_MaterialID_Desaturated, 0);
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>("Button", canvas);
    go.SetActive(false);
    hex::Image& own = go.AddComponent<hex::Image>();
    own.SetColor({0.9f, 0.3f, 0.3f, 1});
    hex::GameObject& icon = hex::GameObject::CreateWith<hex::RectTransform>("Icon", &go.transform());
    icon.AddComponent<hex::Image>().SetColor(k_IconColor);
    hex::GameObject& label = hex::GameObject::CreateWith<hex::RectTransform>("Label", &icon.transform());
    label.AddComponent<hex::Text>().SetColor(k_LabelColor);
    label.AddComponent<hex::Outline>().SetEffectColor(k_OutlineColor);
    ExtendedButton& button = go.AddComponent<ExtendedButton>();
    button.MaterialOverride = shared;
    hex::ColorBlock colors = button.colors();
    colors.disabledColor = k_DisabledColor;
    button.SetColors(colors);
    go.SetActive(true);

    ASSERT_NE(button.MaterialOverride, shared);
    EXPECT_EQ(own.material(), button.MaterialOverride);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        button.SetInteractable(false);
        ExpectColor(icon.GetComponent<hex::Image>()->color(), k_IconColor * k_DisabledColor, "icon");
        ExpectColor(label.GetComponent<hex::Text>()->color(), k_LabelColor * k_DisabledColor, "label");
        ExpectColor(label.GetComponent<hex::Outline>()->effectColor(), k_OutlineColor * k_DisabledColor, "outline");
        ExpectColor(own.color(), {0.9f, 0.3f, 0.3f, 1}, "own image colour");
        ExpectColor(own.tint(), k_DisabledColor, "own image tint (the button's transition)");
        EXPECT_EQ(button.MaterialOverride->GetFloat(ExtendedButton::k_MaterialID_Desaturated), 1);
        EXPECT_EQ(shared->GetFloat(ExtendedButton::k_MaterialID_Desaturated), 0) << "the shared material is untouched";

        button.SetInteractable(true);
        ExpectColor(icon.GetComponent<hex::Image>()->color(), k_IconColor, "icon");
        ExpectColor(label.GetComponent<hex::Text>()->color(), k_LabelColor, "label");
        ExpectColor(label.GetComponent<hex::Outline>()->effectColor(), k_OutlineColor, "outline");
        EXPECT_EQ(button.MaterialOverride->GetFloat(ExtendedButton::k_MaterialID_Desaturated), 0);
    }
}

// A ColorMultiply module recolours its own graphic with its colour block (the button's, copied
// by default, or its own) and takes the button's material; the button leaves that graphic
// alone. The other module types change nothing.
TEST_F(ButtonsTest, ModulesRecolourTheirGraphicOnlyWhenTheyMultiply) {
    const glm::vec4 moduleDisabled{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        eExtendedButtonModuleType type;
        bool copyColors;
        glm::vec4 expectedDisabled;
    };
    const Case cases[] = {
        {eExtendedButtonModuleType::ColorMultiply, true, k_IconColor * k_DisabledColor},
        {eExtendedButtonModuleType::ColorMultiply, false, k_IconColor * moduleDisabled},
        {eExtendedButtonModuleType::ColorSet, true, k_IconColor},
        {eExtendedButtonModuleType::SpriteSwap, true, k_IconColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>("Button", canvas);
        go.SetActive(false);
        go.AddComponent<hex::Image>().SetMaterial(std::make_shared<hex::Material>("Own"));
        hex::GameObject& icon = hex::GameObject::CreateWith<hex::RectTransform>("Icon", &go.transform());
        icon.AddComponent<hex::Image>().SetColor(k_IconColor);
        auto& module = icon.AddComponent<ExtendedButtonModuleBehaviour>();
        module.m_Type = c.type;
        module.m_CopyColorStatesFromParent = c.copyColors;
        module.m_ColorStates.disabledColor = moduleDisabled;
        ExtendedButton& button = go.AddComponent<ExtendedButton>();
        hex::ColorBlock colors = button.colors();
        colors.disabledColor = k_DisabledColor;
        button.SetColors(colors);
        go.SetActive(true);

        EXPECT_EQ(icon.GetComponent<hex::Image>()->material(), go.GetComponent<hex::Image>()->material());
        button.SetInteractable(false);
        ExpectColor(icon.GetComponent<hex::Image>()->color(), c.expectedDisabled, "disabled");
        button.SetInteractable(true);
        ExpectColor(icon.GetComponent<hex::Image>()->color(), k_IconColor, "normal");
        hex::Destroy(go);
    }
}

TEST_F(ButtonsTest, GraphicsVisibilitySetsTheCanvasGroupAlpha) {
    ExtendedButton& button = MakeButton("Button", /*withCanvasGroup=*/true);
    auto& group = *button.GetComponent<hex::CanvasGroup>();
    button.SetGraphicsVisibility(false);
    EXPECT_EQ(group.alpha(), 0);
    button.SetGraphicsVisibility(true);
    EXPECT_EQ(group.alpha(), 1);
}

// Press feedback --------------------------------------------------------------------------------

// Only an interactable button animates and plays its haptic, and only when both its own
// switch and the configuration's are on. Presses are real: injected pointer events routed by
// the event system.
TEST_F(ButtonsTest, PressFeedbackNeedsAnInteractableButtonAndBothSwitches) {
    struct Case {
        const char* what;
        bool interactable;
        bool buttonScale, configScale, buttonHaptics, configHaptics;
        bool expectAnimation, expectHaptic;
    };
    const Case cases[] = {
        {"all on", true, true, true, true, true, true, true},
        {"not interactable", false, true, true, true, true, false, false},
        {"button's scale switch off", true, false, true, true, true, false, true},
        {"configuration's scale switch off", true, true, false, true, true, false, true},
        {"button's haptics off", true, true, true, false, true, true, false},
        {"configuration's haptics off", true, true, true, true, false, true, false},
    };
    AddRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtendedButton& button = MakeButton();
        button.Setup();
        button.SetInteractable(c.interactable);
        button.CanDoScaleAnim = c.buttonScale;
        button.CanDoHaptics = c.buttonHaptics;
        Menus().ExtendedButtonCanDoScaleAnim = c.configScale;
        Menus().ExtendedButtonCanDoHaptics = c.configHaptics;
        hex::Haptics::Clear();

        Down();
        Frames(3);
        EXPECT_EQ(button.transform().localScale() != glm::vec3(1), c.expectAnimation);
        EXPECT_EQ(hex::Tweens::IsTweening(button.transform()), c.expectAnimation);
        const std::vector<hex::HapticRequest> expected =
            c.expectHaptic ? std::vector<hex::HapticRequest>{{.kind = hex::HapticRequest::Kind::Pattern,
                                                              .type = hex::HapticTypes::LightImpact,
                                                              .defaultToRegularVibrate = false,
                                                              .allowVibrationOnLegacyDevices = true,
                                                              .controllerIndex = -1}}
                           : std::vector<hex::HapticRequest>{};
        EXPECT_EQ(Haptics(), expected);
        Up();
        EXPECT_EQ(Haptics(), expected) << "the release plays nothing";
        hex::Destroy(button.gameObject());
        Frames(1);
    }
}

// Punch: the press punches the scale; the release snaps it to (1, 1, 1) at once, mid-punch.
// Scale in-out: the press grows it to 1 + punch scale (OutBack), the release brings it back.
TEST_F(ButtonsTest, PunchSnapsBackOnReleaseAndScaleInOutTweensBothWays) {
    Menus().ExtendedButtonPunchScale = 0.2f;
    Menus().ExtendedButtonPunchScaleDuration = 0.25f;
    ExtendedButton& button = MakeButton();
    button.Setup();

    Menus().ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    Down();
    Frames(2);
    EXPECT_GT(glm::length(button.transform().localScale() - glm::vec3(1)), 0.01f) << "mid-punch";
    Up();
    ExpectScale(button.transform().localScale(), glm::vec3(1));
    EXPECT_FALSE(hex::Tweens::IsTweening(button.transform()));

    Menus().ExtendedButtonScaleAnimType = eButtonScaleAnim::ScaleInOut;
    Down();
    RunSeconds(0.3);
    ExpectScale(button.transform().localScale(), glm::vec3(1.2f));
    Up();
    Frames(1);
    EXPECT_GT(button.transform().localScale().x, 1.0f) << "the release tweens, it does not snap";
    RunSeconds(0.3);
    ExpectScale(button.transform().localScale(), glm::vec3(1));

    // A custom scale is the target as given, and a scaler transform is animated instead.
    hex::GameObject& scaler = hex::GameObject::CreateWith<hex::RectTransform>("Scaler", &button.transform());
    button.m_ScalerTransform = &scaler.transform();
    button.ScaleSizeType = eButtonScaleSizeType::CustomScale;
    button.CustomScale = {1.5f, 0.5f, 1};
    Down();
    RunSeconds(0.3);
    ExpectScale(scaler.transform().localScale(), {1.5f, 0.5f, 1});
    ExpectScale(button.transform().localScale(), glm::vec3(1));
    Up();
}

// A button that stops being interactable while held still finishes its press animation on
// release, instead of staying enlarged.
TEST_F(ButtonsTest, AReleaseAfterTheButtonWasBlockedStillUndoesThePressAnimation) {
    Menus().ExtendedButtonScaleAnimType = eButtonScaleAnim::ScaleInOut;
    ExtendedButton& button = MakeButton();
    button.Setup();
    Down();
    RunSeconds(0.3);
    button.SetInteractable(false);
    Up();
    RunSeconds(0.3);
    ExpectScale(button.transform().localScale(), glm::vec3(1));
    Down();
    Frames(3);
    ExpectScale(button.transform().localScale(), glm::vec3(1));
    Up();
}

// Without the registry (or without its haptic manager) a press plays nothing, and asking
// never creates a registry.
TEST_F(ButtonsTest, NoHapticWithoutTheRegistryOrItsHapticManager) {
    ExtendedButton& button = MakeButton();
    button.Setup();
    Tap();
    EXPECT_TRUE(Haptics().empty());
    EXPECT_TRUE(Managers::IsInstanceNull());

    AddRegistry();
    Managers::Instance().HapticManager = nullptr;
    Tap();
    EXPECT_TRUE(Haptics().empty());
}

// Pointer and drag events reach their handlers (and the no-argument ones) in order.
TEST_F(ButtonsTest, PointerAndDragEventsReachTheirHandlers) {
    ExtendedButton& button = MakeButton();
    std::vector<std::string> calls;
    auto note = [&calls](const char* what) { return [&calls, what](const hex::PointerEventData&) { calls.push_back(what); }; };
    button.Setup([&calls] { calls.push_back("click"); }, note("down"), note("up"), note("begin drag"), note("drag"),
                 note("end drag"));
    button.onDown = [&calls] { calls.push_back("onDown"); };
    button.onUp = [&calls] { calls.push_back("onUp"); };
    Down();
    hex::Input::InjectPointerMove(k_Centre + glm::vec2(40, 0));
    Frames(1);
    Up(k_Centre + glm::vec2(40, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "onDown", "begin drag", "drag", "up", "onUp", "click",
                                               "end drag"}));
}

// Lifecycle -------------------------------------------------------------------------------------

// Disabling a set-up button resets it (unless ResetOnDisable is off); enabling restores the
// scale it had when it was created, undoing a press animation cut short.
TEST_F(ButtonsTest, DisablingResetsASetUpButtonAndEnablingRestoresItsScale) {
    ExtendedButton& button = MakeButton();
    std::vector<Change> heard;
    button.Setup([] {}, {}, {}, {}, {}, {}, [&heard](bool v, Reason r) { heard.push_back({v, r}); });
    Down();
    Frames(2);
    ASSERT_NE(button.transform().localScale(), glm::vec3(1));
    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.m_IsSetup());
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
    EXPECT_TRUE(heard.empty());
    Up();
    button.gameObject().SetActive(true);
    Frames(20);
    ExpectScale(button.transform().localScale(), button.OriginalScale());

    button.ResetOnDisable = false;
    button.Setup([] {});
    button.gameObject().SetActive(false);
    EXPECT_TRUE(button.m_IsSetup());
    EXPECT_EQ(button.onClick().listenerCount(), 1u);
}

// Fade-in button --------------------------------------------------------------------------------

// Delay 2: invisible and not pressable until 2 s after setup, whatever the time scale; then
// pressable at once while its alpha starts rising, reaching 1 after the duration.
TEST_F(ButtonsTest, AFadeInButtonBecomesPressableWhenItsDelayEndsAsItsAlphaStartsRising) {
    auto& button = MakeButton<ExtendedButton_FadeAnim>();
    auto* group = button.GetComponent<hex::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the fade button brings its own canvas group";
    std::vector<Change> heard;
    int clicks = 0;
    hex::Time::SetTimeScale(0.25f);
    button.Setup(TweenData{.Delay = 2, .Duration = 1, .Ease = hex::Ease::Linear}, [&clicks] { ++clicks; }, {}, {}, {},
                 {}, {}, [&heard](bool v, Reason r) { heard.push_back({v, r}); });
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(LooksDisabled(button)) << "setup hides it without the disabled look";

    RunSeconds(1.95);
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(group->alpha(), 0);
    Tap();
    EXPECT_EQ(clicks, 0);
    RunSeconds(0.1);
    EXPECT_TRUE(button.interactable());
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 0.2f);
    EXPECT_EQ(heard, (std::vector<Change>{{true, Reason::Manual}}));
    Tap();
    EXPECT_EQ(clicks, 1);
    RunSeconds(1);
    EXPECT_EQ(group->alpha(), 1);
}

// Resetting during the delay completes it (the button becomes interactable) and the fade
// (alpha 1), then makes it non-interactable, all in the one call.
TEST_F(ButtonsTest, ResettingAFadeInButtonDuringItsDelayMakesItInteractableThenNotInTheSameCall) {
    auto& button = MakeButton<ExtendedButton_FadeAnim>();
    std::vector<Change> heard;
    button.SubscribeInteractivityChanged([&heard](bool v, Reason r) { heard.push_back({v, r}); });
    button.Setup(TweenData{.Delay = 2, .Duration = 1, .Ease = hex::Ease::InOutQuad}, [] {});
    RunSeconds(1);
    button.ResetState();
    EXPECT_EQ(heard, (std::vector<Change>{{true, Reason::Manual}, {false, Reason::Reset}}));
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(button.m_IsSetup());
    EXPECT_EQ(button.GetComponent<hex::CanvasGroup>()->alpha(), 1);
    EXPECT_FALSE(hex::Tweens::IsTweening(button.FadeDelayTweenID()));
    EXPECT_FALSE(hex::Tweens::IsTweening(button.FadeAnimTweenID()));
    RunSeconds(2);
    EXPECT_FALSE(button.interactable()) << "nothing left to switch it on later";
}

// The ids come from the object's instance id; a second Setup leaves the running delay alone.
TEST_F(ButtonsTest, FadeIdsComeFromTheInstanceIdAndASecondSetupChangesNothing) {
    auto& a = MakeButton<ExtendedButton_FadeAnim>("A");
    auto& b = MakeButton<ExtendedButton_FadeAnim>("B");
    const std::string id = std::to_string(a.gameObject().GetInstanceID());
    EXPECT_EQ(a.FadeDelayID(), id);
    EXPECT_EQ(a.FadeAnimID(), id + id);
    const int ids[] = {a.FadeDelayTweenID(), a.FadeAnimTweenID(), b.FadeDelayTweenID(), b.FadeAnimTweenID()};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        for (std::size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]);
        EXPECT_GE(ids[i], 1 << 30);
    }

    a.Setup(TweenData{.Delay = 1, .Duration = 0.5f});
    RunSeconds(0.6);
    a.Setup(TweenData{.Delay = 5, .Duration = 0.5f});
    RunSeconds(0.5);
    EXPECT_TRUE(a.interactable()) << "the first delay still ran out after 1 s";
}

// Rewarded-video button -------------------------------------------------------------------------

class RewardVideoButtonTest : public ButtonsTest {
protected:
    ExtendedButton_RV& MakeRV(bool withFade = false) {
        auto& button = MakeButton<ExtendedButton_RV>("RV");
        auto result = [this](eRewardVideoCallResult r) { results.push_back(r); };
        auto success = [this] { outcomes.push_back("watched"); };
        auto fail = [this] { outcomes.push_back("failed"); };
        auto changed = [this](bool v, Reason r) { heard.push_back({v, r}); };
        if (withFade) {
            button.Setup(TweenData{.Delay = 1, .Duration = 0.5f}, result, success, fail,
                         RewardVideoPlacementIDs::LevelFailedRevive_ReviveRV, changed);
        } else {
            button.Setup(result, success, fail, RewardVideoPlacementIDs::LevelFailedRevive_ReviveRV, changed);
        }
        return button;
    }

    std::vector<eRewardVideoCallResult> results;
    std::vector<std::string> outcomes;
    std::vector<Change> heard;
};

// No video at setup: disabled. The next availability event enables it; a click requests the
// video and blocks the button; after a watched video it stays disabled even when another
// video loads.
TEST_F(RewardVideoButtonTest, DisabledWithoutAVideoEnabledByAvailabilityAndDisabledForGoodAfterAWatchedVideo) {
    hex::testing::TraceCapture trace;
    ExtendedButton_RV& button = MakeRV();
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(LooksDisabled(button));
    EXPECT_TRUE(button.m_IsAutoInteractivityEventSetup());
    Tap();
    EXPECT_TRUE(results.empty());

    Video::TestHook::SetLoaded(true);
    EXPECT_TRUE(button.interactable());
    EXPECT_FALSE(LooksDisabled(button));
    EXPECT_EQ(heard, (std::vector<Change>{{true, Reason::RV_Availability}}));

    Tap();
    EXPECT_EQ(results, (std::vector<eRewardVideoCallResult>{eRewardVideoCallResult::Success}));
    EXPECT_TRUE(button.m_IsShowingAd());
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(LooksDisabled(button));
    EXPECT_EQ(Video::TestHook::PendingPlacement(), "LevelFailedRevive_ReviveRV");
    const auto requests = trace.Events("ads.reward_video_requested");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["placement"], "LevelFailedRevive_ReviveRV");
    EXPECT_EQ(requests[0]["result"], "Success");

    Video::TestHook::Finish(/*watched=*/true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"watched"}));
    EXPECT_FALSE(button.m_IsShowingAd());
    EXPECT_FALSE(button.m_IsAutoInteractivityEventSetup());
    Video::TestHook::SetLoaded(false);
    Video::TestHook::SetLoaded(true);
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(heard, (std::vector<Change>{{true, Reason::RV_Availability}, {false, Reason::Manual}}));
}

// DisableButtonAfterAdShown off: after a watched video the button keeps following
// availability, so the next video enables it again.
TEST_F(RewardVideoButtonTest, WithoutDisableButtonAfterAdShownTheNextVideoEnablesItAgain) {
    Video::TestHook::SetLoaded(true);
    ExtendedButton_RV& button = MakeRV();
    button.DisableButtonAfterAdShown = false;
    Tap();
    Video::TestHook::Finish(/*watched=*/true);
    EXPECT_FALSE(button.interactable()) << "still off from its click";
    Video::TestHook::SetLoaded(false);
    Video::TestHook::SetLoaded(true);
    EXPECT_TRUE(button.interactable());
}

// A failed video returns the button to availability; a refused request (no video) is reported
// and leaves the button off until a later availability event.
TEST_F(RewardVideoButtonTest, AFailedVideoReturnsToAvailabilityAndARefusedRequestIsReported) {
    Video::TestHook::SetLoaded(true);
    ExtendedButton_RV& button = MakeRV();
    ASSERT_TRUE(button.interactable());
    Tap();
    Video::TestHook::Finish(/*watched=*/false);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(button.interactable());
    EXPECT_TRUE(button.m_IsAutoInteractivityEventSetup());

    // A stale availability event (the video went away since): the click is refused.
    Video::TestHook::SetLoaded(false);
    Video::OnRewardVideoAvailabilityChange().Raise(true);
    ASSERT_TRUE(button.interactable());
    Tap();
    EXPECT_EQ(results.back(), eRewardVideoCallResult::RewardVideoIsNotAvailable);
    EXPECT_FALSE(button.m_IsShowingAd());
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(Video::TestHook::HasPendingRequest());
    Video::TestHook::SetLoaded(true);
    EXPECT_TRUE(button.interactable());
}

// The screen base blocks and unblocks every button with SetInteractable: false stops following
// availability, true follows it again (interactable only with a video). Following is
// idempotent: one handler on the event however often it is asked.
TEST_F(RewardVideoButtonTest, SetInteractableStopsOrResumesFollowingAvailabilityOnce) {
    const std::size_t handlersBefore = Video::OnRewardVideoAvailabilityChange().HandlerCount();
    ExtendedButton_RV& button = MakeRV();
    button.SetInteractable(true);
    button.SetInteractable(true, Reason::Manual);
    EXPECT_EQ(Video::OnRewardVideoAvailabilityChange().HandlerCount(), handlersBefore + 1);
    EXPECT_FALSE(button.interactable()) << "no video";

    button.SetInteractable(false);
    button.SetInteractable(false);
    EXPECT_EQ(Video::OnRewardVideoAvailabilityChange().HandlerCount(), handlersBefore);
    Video::TestHook::SetLoaded(true);
    EXPECT_FALSE(button.interactable()) << "blocked: not following";

    button.SetInteractable(true);
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(heard.back(), (Change{true, Reason::RV_Availability}));

    button.ResetState();
    EXPECT_FALSE(button.m_IsAutoInteractivityEventSetup());
    EXPECT_EQ(Video::OnRewardVideoAvailabilityChange().HandlerCount(), handlersBefore);
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
}

// With a fade the button follows availability only once the delay has passed.
TEST_F(RewardVideoButtonTest, WithAFadeItFollowsAvailabilityFromTheEndOfTheDelay) {
    Video::TestHook::SetLoaded(true);
    ExtendedButton_RV& button = MakeRV(/*withFade=*/true);
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(button.m_IsAutoInteractivityEventSetup());
    RunSeconds(0.9);
    EXPECT_FALSE(button.interactable());
    RunSeconds(0.2);
    EXPECT_TRUE(button.interactable());
    EXPECT_TRUE(button.m_IsAutoInteractivityEventSetup());
    Video::TestHook::SetLoaded(false);
    EXPECT_FALSE(button.interactable());
}

// DisableVisualOnClick off: the click blocks the button but keeps its normal look (also while
// the video shows); availability changes still show the disabled look.
TEST_F(RewardVideoButtonTest, WithoutDisableVisualOnClickItsOwnClickKeepsTheNormalLook) {
    Video::TestHook::SetLoaded(true);
    ExtendedButton_RV& button = MakeRV();
    button.DisableVisualOnClick = false;
    Tap();
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(LooksDisabled(button));
    Video::TestHook::Finish(/*watched=*/true);
    EXPECT_FALSE(LooksDisabled(button));

    ExtendedButton_RV& other = MakeRV();
    other.DisableVisualOnClick = false;
    Video::TestHook::SetLoaded(false);
    EXPECT_TRUE(LooksDisabled(other));
}

// An outcome arriving after the screen closed still reaches the caller, but no longer changes
// the button (a reset button stays off).
TEST_F(RewardVideoButtonTest, AnOutcomeAfterAResetReachesTheCallerButLeavesTheButtonAlone) {
    Video::TestHook::SetLoaded(true);
    ExtendedButton_RV& button = MakeRV();
    Tap();
    button.ResetState();
    Video::TestHook::Finish(/*watched=*/false);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(button.m_IsAutoInteractivityEventSetup());

    // Destroyed before the outcome: the caller still hears it.
    ExtendedButton_RV& again = MakeRV();
    Tap();
    hex::Destroy(again.gameObject());
    Frames(1);
    Video::TestHook::Finish(/*watched=*/true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "watched"}));
}

// The facade's stand-in: one video at a time, the event only on a change, and a fresh runtime
// starts without a video.
TEST_F(ButtonsTest, TheStandInVideoAnswersOneRequestAtATimeAndRaisesOnlyOnChange) {
    std::vector<bool> raised;
    auto subscription = Video::OnRewardVideoAvailabilityChange().AddScoped([&raised](bool v) { raised.push_back(v); });
    EXPECT_FALSE(Video::IsRewardVideoLoaded());
    EXPECT_EQ(Video::ShowRewardVideo({}, {}, "None"), eRewardVideoCallResult::RewardVideoIsNotAvailable);
    Video::TestHook::SetLoaded(true);
    Video::TestHook::SetLoaded(true);
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    int watched = 0;
    EXPECT_EQ(Video::ShowRewardVideo([&watched] { ++watched; }, {}, "First"), eRewardVideoCallResult::Success);
    EXPECT_EQ(Video::ShowRewardVideo({}, {}, "Second"), eRewardVideoCallResult::RewardVideoIsNotAvailable);
    EXPECT_EQ(Video::TestHook::PendingPlacement(), "First");
    Video::TestHook::Finish(true);
    Video::TestHook::Finish(true);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(Video::TestHook::HasPendingRequest());

    Restart();
    EXPECT_FALSE(Video::IsRewardVideoLoaded());
}

// Toggles and the fill bar ----------------------------------------------------------------------

struct ToggleParts {
    hex::GameObject* root;
    ImageToggle* image;
    hex::GameObject* on;
    hex::GameObject* off;
    hex::Text* title;
};

class TogglesTest : public ButtonsTest {
protected:
    // A toggle's tree: "Title", the knob with its "On" and "Off" images, and the markers.
    ToggleParts MakeParts(const char* name) {
        hex::GameObject& root = hex::GameObject::CreateWith<hex::RectTransform>(name, canvas);
        root.SetActive(false);
        root.AddComponent<hex::Image>();
        static_cast<hex::RectTransform&>(root.transform()).SetSizeDelta({400, 200});
        hex::Text& title = hex::GameObject::CreateWith<hex::RectTransform>("Title", &root.transform()).AddComponent<hex::Text>();
        hex::GameObject& knob = hex::GameObject::CreateWith<hex::RectTransform>("Knob", &root.transform());
        hex::GameObject& on = hex::GameObject::CreateWith<hex::RectTransform>("On", &knob.transform());
        hex::GameObject& off = hex::GameObject::CreateWith<hex::RectTransform>("Off", &knob.transform());
        on.AddComponent<hex::Image>().SetRaycastTarget(false);
        off.AddComponent<hex::Image>().SetRaycastTarget(false);
        ImageToggle& image = knob.AddComponent<ImageToggle>();
        image.OnImage = &on;
        image.OffImage = &off;
        return {&root, &image, &on, &off, &title};
    }
};

TEST_F(TogglesTest, ImageToggleShowsExactlyOneImage) {
    ToggleParts parts = MakeParts("Toggle");
    parts.root->SetActive(true);
    parts.image->Set(true);
    EXPECT_TRUE(parts.on->activeSelf());
    EXPECT_FALSE(parts.off->activeSelf());
    parts.image->Toggle();
    EXPECT_FALSE(parts.image->m_State());
    EXPECT_FALSE(parts.on->activeSelf());
    EXPECT_TRUE(parts.off->activeSelf());
}

// Set shows the title and applies the state to the handler held until then; the new handler
// hears only the clicks after it, each flipping the state.
TEST_F(TogglesTest, ToggleButton2FlipsOnClicksAndItsNewHandlerMissesTheInitialState) {
    ToggleParts parts = MakeParts("Music");
    auto& button = parts.root->AddComponent<ExtendedButton>();
    auto& toggle = parts.root->AddComponent<ToggleButton2>();
    toggle.m_Button = &button;
    toggle.m_Title = parts.title;
    toggle.m_ToggleImage = parts.image;
    std::vector<std::string> calls;
    toggle.OnToggle = [&calls](bool v) { calls.push_back(std::string("old ") + (v ? "on" : "off")); };
    parts.root->SetActive(true);
    EXPECT_TRUE(button.m_IsSetup());

    toggle.Set("Music", true, [&calls](bool v) { calls.push_back(std::string("new ") + (v ? "on" : "off")); });
    EXPECT_EQ(parts.title->text(), "Music");
    EXPECT_TRUE(toggle.m_isOn());
    EXPECT_TRUE(parts.on->activeSelf());
    Tap();
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"old off", "old on", "new off", "new on"}));
    EXPECT_TRUE(parts.on->activeSelf());
}

// The knob slides to the marker of the new state over 0.25 s on a click, and jumps there when
// the state is set or the toggle enabled; a disabled toggle no longer listens to its button.
TEST_F(TogglesTest, ToggleButtonSlidesItsKnobOnClicksAndJumpsOnSet) {
    ToggleParts parts = MakeParts("Sound");
    auto& button = parts.root->AddComponent<hex::Button>();
    hex::GameObject& offMarker = hex::GameObject::CreateWith<hex::RectTransform>("offPosition", &parts.root->transform());
    hex::GameObject& onMarker = hex::GameObject::CreateWith<hex::RectTransform>("onPosition", &parts.root->transform());
    offMarker.transform().SetLocalPosition({-100, 0, 0});
    onMarker.transform().SetLocalPosition({100, 0, 0});
    auto& toggle = parts.root->AddComponent<ToggleButton>();
    toggle.m_Button = &button;
    toggle.m_Title = parts.title;
    toggle.m_ToggleImage = parts.image;
    toggle.m_OffPosition = &offMarker.transform();
    toggle.m_OnPosition = &onMarker.transform();
    parts.root->SetActive(true);
    hex::Transform& knob = parts.image->transform();
    EXPECT_EQ(knob.localPosition(), glm::vec3(-100, 0, 0)) << "enabled off, without animation";

    std::vector<bool> heard;
    toggle.Set("Sound", true, [&heard](bool v) { heard.push_back(v); });
    EXPECT_EQ(knob.localPosition(), glm::vec3(100, 0, 0));
    EXPECT_TRUE(heard.empty());

    Tap();
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(parts.on->activeSelf());
    EXPECT_GT(knob.localPosition().x, -100.0f) << "still sliding";
    RunSeconds(0.25);
    EXPECT_NEAR(knob.localPosition().x, -100.0f, 1e-3f);

    parts.root->SetActive(false);
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
    parts.root->SetActive(true);
    EXPECT_EQ(button.onClick().listenerCount(), 1u);
}

TEST_F(TogglesTest, ProgressBarFillsOrInvertsAndOpensAndCloses) {
    hex::GameObject& bar = hex::GameObject::CreateWith<hex::RectTransform>("ProgressBar", canvas);
    hex::Image& fill = hex::GameObject::CreateWith<hex::RectTransform>("Fill", &bar.transform()).AddComponent<hex::Image>();
    fill.SetType(hex::Image::Type::Filled);
    auto& progress = bar.AddComponent<ProgressBar>();
    progress.ProgressBarImage = &fill;
    progress.SetProgress(0.3f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.3f);
    progress.InvertProgress = true;
    progress.SetProgress(0.3f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.7f);
    progress.Close();
    EXPECT_FALSE(bar.activeSelf());
    progress.Open();
    EXPECT_TRUE(bar.activeSelf());
}

}  // namespace
