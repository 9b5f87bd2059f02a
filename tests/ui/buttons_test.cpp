// The screens' buttons: the setup / reset protocol, interactivity and the disabled look, press
// feedback (animation and haptic) through real presses, the fade-in and rewarded-video
// variants, the toggles and the fill bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

}  // namespace
