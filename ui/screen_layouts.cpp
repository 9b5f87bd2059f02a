/*
 * Builds the menu's object trees in code. BuildMenuScreens makes the canvas first, since it
 * carries the list that screens are registered in, then lets one builder per screen add its tree.
 * The builders here get a screen and its content object from AddScreen, fill the content with
 * pictures, labels and buttons, and leave the screen inactive until it is opened or reset. Object
 * names are a contract, because screen classes look their parts up by name. Components that react
 * to presses are only attached and given their references here.
 */
#include "ui/screen_layouts.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/tween_ids.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button.h"
#include "ui/fail_screen_layouts.h"
#include "ui/hud_layout.h"
#include "ui/menu_manager.h"
#include "ui/screen_gdpr.h"
#include "ui/screen_settings.h"
#include "ui/screen_welcome.h"
#include "ui/toggles.h"
#include "ui/ui_kit.h"
#include "ui/welcome_buttons.h"

using QuorvGamesSDKSlim::MenuManagerV1::MenuScreensRefs;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ImageToggle;
using QuorvGamesSDKSlim::UI::ToggleButton2;
using UIKit::Icon;
using UIKit::Place;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;

namespace {

constexpr float k_Margin = 40.0f;         // from the screen's edges
// Three layout units to the point: 52 x 3 = 156.
constexpr float k_CornerButton = 156.0f;  // the welcome screen's round button (52 pt)

// Keeps a link's underline as wide as its text (which the consent screen sets when it opens),
// never wider than the button.
class LinkUnderline final : public hex::Behaviour {
public:
    hex::Ref<hex::Text> m_Text;
    float m_MaxWidth = 0;

protected:
    void LateUpdate() override {
        // The width is worked out again only when the text itself changes; a new m_MaxWidth alone
        // does not trigger it. LateUpdate also catches a text set during the same frame's Update.
        if (!m_Text || m_Text->text() == m_measured) return;
        m_measured = m_Text->text();
        // With a limit of 700, a text 300 wide gets a line of 300 and one 820 wide gets 700.
        const float width = std::min(m_Text->preferredWidth(), m_MaxWidth);
        auto& rect = static_cast<hex::RectTransform&>(transform());
        rect.SetSizeWithCurrentAnchors(hex::RectTransform::Axis::Horizontal, width);
    }

private:
    std::string m_measured;
};

using ScreenLayout::AddScreen;

// A button component on a face made by the kit; the face's body is the button's target.
ExtendedButton& MakeButton(hex::GameObject& face, bool scaleAnim = true) {
    auto& button = face.AddComponent<ExtendedButton>();
    // Callers turn this off for the full-screen tap area, the links and the settings rows; the
    // round buttons and the accept button keep it.
    button.CanDoScaleAnim = scaleAnim;
    return button;
}

UIKit::LabelStyle Style(int size, glm::vec4 color, hex::TextAnchor alignment = hex::TextAnchor::MiddleCenter,
                        bool outline = false) {
    // Fields not set here keep LabelStyle's own defaults; callers that need bestFit or a lighter
    // weight change the returned copy.
    UIKit::LabelStyle style;
    style.size = size;
    style.color = color;
    style.alignment = alignment;
    style.outline = outline;
    return style;
}

// --- Welcome ------------------------------------------------------------------------------

// The hint under the start tap: a hand tapping a ring, and the words, gently pulsing. The
// pulse carries a reserved id, so a game reset's kill leaves it running while the screen shows.
void AddTapCue(hex::Transform& content) {
    // Ring, hand and label are all children of this one rectangle, so the pulse below scales them
    // together and their relative places hold.
    hex::RectTransform& cue = UIKit::AddRect("TapCue", content, Place::At({0.5f, 0.0f}, {0, 190}, {760, 470}));
    UIKit::AddImage("Ring", cue, Place::At({0.5f, 1.0f}, {0, 0}, {150, 150}), UIKit::Ring(),
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.75f))
        .SetRaycastTarget(false);
    // The hand's fingertip (near the top of its picture, left of the middle) on the ring's centre.
    UIKit::AddIcon("Hand", cue, Place::At({0.5f, 1.0f}, {40, -60}, {200, 200}), Icon::Hand).SetRaycastTarget(false);
    UIKit::AddLabel("Label", cue, Place::At({0.5f, 0.0f}, {0, 0}, {760, 130}), "TAP TO START",
                    Style(Type::Title, Palette::Paper, hex::TextAnchor::MiddleCenter, true));

    auto& pulse = cue.gameObject().AddComponent<QuorvGamesSDKSlim::Animation::Scaler>();
    // At the peak the 760 wide cue measures about 813 (760 x 1.07).
    pulse.FinalScale = glm::vec3(1.07f);
    pulse.Duration = 0.7f;
    pulse.Ease = hex::Ease::InOutSine;
    pulse.LoopCount = -1;
    // Each pass runs back the way the last one came, so a swell and its return take 2 x 0.7 = 1.4
    // s and the scale never jumps.
    pulse.LoopType = hex::LoopType::Yoyo;
    // The screen is built inactive and activated when shown, so the pulse starts with the showing.
    pulse.PlayOnEnable = true;
    pulse.UseTweenID = true;
    pulse.TweenID = QuorvGamesSDKSlim::TweenIDsBase::NoKillOnReset;
}

// Under the coin counter, which keeps the top right corner on every screen.
const Place k_CornerPlace = Place::At({1.0f, 1.0f}, {-k_Margin, -(hud_layout::k_CoinsTop + hud_layout::k_CoinsHeight + 28.0f)},
                                      {k_CornerButton, k_CornerButton});

void AddSettingsButton(hex::Transform& content) {
    UIKit::ButtonLook look;
    look.color = Palette::Header;
    look.round = true;
    look.hasIcon = true;
    look.icon = Icon::Gear;
    hex::GameObject& face = UIKit::AddButtonFace("SettingsButton", content, k_CornerPlace, look);
    auto& button = MakeButton(face);
    // The component works on the button made just above, so the button has to be created first.
    face.AddComponent<SettingsButton>().m_SettingsButton = &button;
}

// The vibration switch: a round button showing a green face with the icon when vibration is
// on, a grey face with the icon struck through when it is off.
void AddVibrationButton(hex::Transform& content) {
    // Uses the same k_CornerPlace as the settings button; changing that constant moves both.
    hex::RectTransform& root = UIKit::AddRect("VibrationButton", content, k_CornerPlace);
    // The press area: the whole round button, drawn by the faces below.
    auto& hit = root.gameObject().AddComponent<hex::Image>();
    hit.SetSprite(UIKit::Circle());
    // Alpha 0 hides the image, but it stays a raycast target, which is what makes the root
    // pressable.
    hit.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto& button = MakeButton(root.gameObject());

    auto face = [&](const char* name, const glm::vec4& color) -> hex::GameObject& {
        UIKit::ButtonLook look;
        look.color = color;
        look.round = true;
        look.hasIcon = true;
        look.icon = Icon::Vibration;
        hex::GameObject& go = UIKit::AddButtonFace(name, root, Place::Stretch(), look);
        // Keeps the faces out of hit testing, so the root's image takes the press whichever face
        // is showing. The pointer is used untested: AddButtonFace has to put an Image on the
        // object it returns.
        go.GetComponent<hex::Image>()->SetRaycastTarget(false);
        return go;
    };
    hex::GameObject& on = face("On", Palette::Go);
    hex::GameObject& off = face("Off", Palette::Off);
    // A child of the grey face, so it appears and disappears with it. Turned by -45 degrees, the
    // 150 long bar runs from upper left to lower right and spans about 106 each way, inside the
    // 156 wide button.
    hex::RectTransform& strike = UIKit::AddRect("Strike", off.transform(), Place::Centre({150, 18}));
    strike.SetLocalRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)));
    auto& strikeImage = strike.gameObject().AddComponent<hex::Image>();
    strikeImage.SetSprite(UIKit::Pill());
    strikeImage.SetColor(Palette::Danger);
    strikeImage.SetRaycastTarget(false);

    // Both faces are handed over as whole objects, children included; nothing here picks which of
    // them shows.
    auto& toggle = root.gameObject().AddComponent<ImageToggle>();
    toggle.OnImage = &on;
    toggle.OffImage = &off;
    auto& vibration = root.gameObject().AddComponent<VibrationButton>();
    vibration.m_VibrationButton = &button;
    vibration.m_VibrationImageToggle = &toggle;
}

// --- Settings -----------------------------------------------------------------------------

constexpr glm::vec2 k_SettingsPanel{900, 920};
// Used at the top and at both sides, so the heading is 900 - 2 x 24 = 852 wide.
constexpr float k_HeadingInset = 24;
constexpr float k_HeadingHeight = 170;
constexpr glm::vec2 k_Row{800, 180};
constexpr float k_RowGap = 30;
constexpr glm::vec2 k_Switch{210, 116};

// A pill track with its knob, at one end: the ImageToggle's "On" (green, knob right) or
// "Off" (grey, knob left) picture.
hex::GameObject& AddSwitchState(const char* name, hex::Transform& parent, bool on) {
    hex::Image& track =
        UIKit::AddImage(name, parent, Place::Stretch(), UIKit::Pill(), on ? Palette::Go : Palette::Off);
    track.SetRaycastTarget(false);
    // 116 - 20 = 96, which leaves 10 above and below the knob, the same as the inset from the
    // track's end.
    const float knob = k_Switch.y - 20;
    const glm::vec2 anchor = on ? glm::vec2(1.0f, 0.5f) : glm::vec2(0.0f, 0.5f);
    // The offset is measured from the anchored end, so its sign flips to point inward: -10 from
    // the right end, +10 from the left.
    const float inset = on ? -10.0f : 10.0f;
    // The same circle as the knob, 5 lower, and added before it so that the knob covers all but
    // the lower edge.
    UIKit::AddImage("KnobShadow", track.transform(), Place::At(anchor, {inset, -5}, {knob, knob}), UIKit::Circle(),
                    glm::vec4(0.0f, 0.0f, 0.0f, 0.18f))
        .SetRaycastTarget(false);
    UIKit::AddImage("Knob", track.transform(), Place::At(anchor, {inset, 0}, {knob, knob}), UIKit::Circle(),
                    Palette::Paper)
        .SetRaycastTarget(false);
    // The object is returned rather than the image because ImageToggle is given objects, and the
    // knob has to go with its track.
    return track.gameObject();
}

// One row of the settings panel: the whole row is the toggle's button.
void AddToggleRow(const char* name, hex::Transform& rows, int index, Icon icon, const char* title) {
    // Rows hang from the top of their container at a step of 180 + 30 = 210: index 0 sits at 0,
    // index 1 at -210, index 2 at -420.
    const float y = -static_cast<float>(index) * (k_Row.y + k_RowGap);
    hex::Image& body = UIKit::AddImage(name, rows, Place::At({0.5f, 1.0f}, {0, y}, k_Row), UIKit::RoundedRect(),
                                       Palette::Paper);
    hex::GameObject& row = body.gameObject();
    // The button sits on the row's own body; the badge, icon and switch pictures refuse raycasts
    // so that a press on them still counts for the row.
    auto& button = MakeButton(row, false);

    hex::Image& badge = UIKit::AddImage("IconBack", row.transform(), Place::At({0.0f, 0.5f}, {30, 0}, {120, 120}),
                                        UIKit::Circle(), Palette::Header);
    badge.SetRaycastTarget(false);
    UIKit::AddIcon("Icon", badge.transform(), Place::Centre({76, 76}), icon).SetRaycastTarget(false);
    // The title starts 30 after the badge (30 + 120 + 30 = 180) and ends at 540. The switch begins
    // at 800 - 30 - 210 = 560, so widening the title by more than 20 runs it into the switch.
    hex::Text& label = UIKit::AddLabel("Title", row.transform(), Place::At({0.0f, 0.5f}, {180, 0}, {360, 100}), title,
                                       Style(Type::Label, Palette::Ink, hex::TextAnchor::MiddleLeft));

    // Only a holder without a picture of its own: both states stretch over it, so they occupy
    // exactly the same place.
    hex::RectTransform& sw = UIKit::AddRect("Switch", row.transform(), Place::At({1.0f, 0.5f}, {-30, 0}, k_Switch));
    hex::GameObject& on = AddSwitchState("On", sw, true);
    hex::GameObject& off = AddSwitchState("Off", sw, false);
    auto& image = sw.gameObject().AddComponent<ImageToggle>();
    image.OnImage = &on;
    image.OffImage = &off;

    // Nothing here ties the row to a particular setting; what tells the three rows apart is their
    // object name, title and icon.
    auto& toggle = row.AddComponent<ToggleButton2>();
    toggle.m_Button = &button;
    toggle.m_Title = &label;
    toggle.m_ToggleImage = &image;
}

// A round close button over the panel's top right corner.
void AddCloseButton(hex::Transform& panel) {
    UIKit::ButtonLook look;
    look.color = Palette::Danger;
    look.round = true;
    look.hasIcon = true;
    look.icon = Icon::Close;
    // Pushed 36 out past the corner both ways, so 108 of its 144 units still lie over the panel.
    // The name is the only handle left on this button, as the reference is not kept.
    MakeButton(UIKit::AddButtonFace("CloseButton", panel, Place::At({1.0f, 1.0f}, {36, 36}, {144, 144}), look));
}

// --- Consent ------------------------------------------------------------------------------

constexpr glm::vec2 k_ConsentPanel{920, 1180};
// Also the upper limit for the underline, so a wider link area allows a longer line.
constexpr glm::vec2 k_Link{700, 132};

// A text button that reads as a link: blue, underlined, on an invisible press area.
void AddLinkButton(const char* name, const char* labelName, hex::Transform& panel, float y, const char* text) {
    hex::RectTransform& area = UIKit::AddRect(name, panel, Place::At({0.5f, 1.0f}, {0, y}, k_Link));
    // Invisible, yet it makes the whole 700 x 132 area pressable, not just the letters.
    auto& hit = area.gameObject().AddComponent<hex::Image>();
    hit.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    MakeButton(area.gameObject(), false);
    // labelName must differ from the button's name: Screen_GDPR::SetRefs looks up the label and
    // the button separately.
    hex::Text& label = UIKit::AddLabel(labelName, area, Place::Stretch(), text, Style(Type::Label, Palette::Header));
    // Starts at the full link width; LinkUnderline narrows it to the text once it has measured it.
    hex::Image& line = UIKit::AddImage("Underline", area, Place::At({0.5f, 0.5f}, {0, -36}, {k_Link.x, 6}),
                                       UIKit::RoundedRect(), Palette::Header);
    line.SetRaycastTarget(false);
    auto& underline = line.gameObject().AddComponent<LinkUnderline>();
    underline.m_Text = &label;
    underline.m_MaxWidth = k_Link.x;
}

}  // namespace

hex::RectTransform& BuildScreensCanvas() {
    hex::ConstructionScope scope;
    hex::RectTransform& root = UIKit::AddPortraitCanvas("Screens", 20);
    // RegisterScreen looks for this component on the canvas, so it must be there before a screen
    // is added.
    root.gameObject().AddComponent<MenuScreensRefs>();
    return root;
}

Screen_Welcome& BuildScreenWelcome(hex::Transform& screens) {
    hex::ConstructionScope scope;
    // AddScreen has to set this pointer: it is dereferenced below without a test. The other
    // builders rely on the same.
    hex::RectTransform* content = nullptr;
    Screen_Welcome& screen = AddScreen<Screen_Welcome>(screens, content, false);
    screen.m_HideOnReset = false;  // a game reset shows it: nothing else brings it back
    screen.DefaultAnimateOnOpen = true;
    screen.DefaultAnimateOnClose = false;  // the level starts at once: the first stroke must reach the board

    // Added before the two corner buttons, so that they lie over the full-screen press area and
    // get their own presses.
    hex::RectTransform& tap = UIKit::AddRect("Tap To Start Button", *content, Place::Stretch());
    auto& catcher = tap.gameObject().AddComponent<hex::Image>();
    catcher.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    MakeButton(tap.gameObject(), false);
    AddTapCue(tap);  // part of the button: what a player sees of it
    AddSettingsButton(*content);
    AddVibrationButton(*content);

    // Inactive is the closed state that MenuScreenBase expects: OpenAnim then activates the object
    // without first taking it through inactive.
    screen.gameObject().SetActive(false);
    return screen;
}

Screen_Settings& BuildScreenSettings(hex::Transform& screens) {
    hex::ConstructionScope scope;
    hex::RectTransform* content = nullptr;
    Screen_Settings& screen = AddScreen<Screen_Settings>(screens, content, false);
    screen.DefaultAnimateOnOpen = true;
    screen.DefaultAnimateOnClose = true;

    // Comes before the panel so that it lies behind it.
    UIKit::AddScrim("Scrim", *content);
    hex::Image& panel = UIKit::AddPanel("Panel", *content, Place::Centre(k_SettingsPanel), Palette::Panel);
    hex::Transform& p = panel.transform();
    // A band inset in the panel (its corners follow the panel's, one inset further in).
    hex::Image& heading = UIKit::AddImage(
        "Heading", p, Place::At({0.5f, 1.0f}, {0, -k_HeadingInset}, {k_SettingsPanel.x - 2 * k_HeadingInset, k_HeadingHeight}),
        UIKit::RoundedRect(), Palette::Header);
    // The band is only decoration and must not take presses.
    heading.SetRaycastTarget(false);
    UIKit::AddLabel("HeadingText", heading.transform(), Place::Stretch(), "SETTINGS",
                    Style(Type::Title, Palette::Paper, hex::TextAnchor::MiddleCenter, true));

    // Starts 24 + 170 + 56 = 250 below the panel's top and is 3 x 180 + 2 x 30 = 600 high, ending
    // at 850 of 920. A fourth row needs a new count here and a taller panel.
    hex::RectTransform& rows = UIKit::AddRect(
        "Rows", p, Place::At({0.5f, 1.0f}, {0, -(k_HeadingInset + k_HeadingHeight + 56)}, {k_Row.x, 3 * k_Row.y + 2 * k_RowGap}));
    AddToggleRow("MusicToggle", rows, 0, Icon::Music, "MUSIC");
    AddToggleRow("SFXToggle", rows, 1, Icon::Sound, "SFX");
    AddToggleRow("VibrationToggle", rows, 2, Icon::Vibration, "VIBRATION");
    AddCloseButton(p);

    screen.gameObject().SetActive(false);
    return screen;
}

Screen_GDPR& BuildScreenGDPR(hex::Transform& screens) {
    hex::ConstructionScope scope;
    hex::RectTransform* content = nullptr;
    Screen_GDPR& screen = AddScreen<Screen_GDPR>(screens, content, false);
    screen.DefaultAnimateOnOpen = true;
    screen.DefaultAnimateOnClose = true;

    // Default-made texts fill the labels while building; Screen_GDPR::Open replaces them with the
    // configured ones at each opening.
    const QuorvGamesSDKSlim::TextData defaults;
    UIKit::AddScrim("Scrim", *content);
    hex::Image& panel = UIKit::AddPanel("Panel", *content, Place::Centre(k_ConsentPanel), Palette::Panel);
    hex::Transform& p = panel.transform();

    // Raised 90 above the panel's top edge, so 130 of its 220 units overlap the panel and the
    // title, at 170, starts 40 below it.
    hex::Image& badge = UIKit::AddImage("Badge", p, Place::At({0.5f, 1.0f}, {0, 90}, {220, 220}), UIKit::Circle(),
                                        Palette::Header);
    badge.SetRaycastTarget(false);
    UIKit::AddIcon("Icon", badge.transform(), Place::Centre({120, 120}), Icon::Lock).SetRaycastTarget(false);

    UIKit::LabelStyle title = Style(Type::Title, Palette::Ink);
    // The configured title can be longer than the default one, so it shrinks to stay in its 820 x
    // 230 box.
    title.bestFit = true;
    UIKit::AddLabel("Title", p, Place::At({0.5f, 1.0f}, {0, -170}, {820, 230}), defaults.TitleText, title);

    // The title box ends at 170 + 230 = 400. The links start at 430 and 580, and with a height of
    // 132 they leave 18 between them.
    AddLinkButton("TermsOfServiceButton", "TermsOfService", p, -430, defaults.TermsOfServiceLinkText.c_str());
    AddLinkButton("PrivacyPolicyButton", "PrivacyPolicy", p, -580, defaults.PrivacyPolicyLinkText.c_str());

    // One line, shrinking to fit (not below a caption); a longer text wraps into the space
    // around it.
    UIKit::LabelStyle body = Style(Type::Body, Palette::InkSoft);
    body.bold = false;
    body.bestFit = true;
    // The second link ends at 580 + 132 = 712 and the accept button's top is at 1180 - 70 - 170 =
    // 940. This 70 high line from 770 to 840 therefore has 58 free above and 100 below for wrapped
    // text.
    UIKit::AddLabel("AgreeCondition", p, Place::At({0.5f, 1.0f}, {0, -770}, {840, 70}), defaults.AgreeConditionText,
                    body);

    UIKit::ButtonLook accept;
    accept.color = Palette::Go;
    hex::GameObject& acceptButton =
        UIKit::AddButtonFace("AcceptButton", p, Place::At({0.5f, 0.0f}, {0, 70}, {640, 170}), accept);
    MakeButton(acceptButton);
    // A child of the button, so it moves and scales with it; Open finds it through the name
    // "Accept" to replace the words.
    UIKit::AddLabel("Accept", acceptButton.transform(), Place::Stretch(), defaults.AcceptButtonText,
                    Style(Type::Button, Palette::Paper, hex::TextAnchor::MiddleCenter, true));

    screen.gameObject().SetActive(false);
    return screen;
}

hex::RectTransform& BuildMenuScreens() {
    hex::ConstructionScope scope;
    // Each builder opens a ConstructionScope of its own inside the one held here, so a builder can
    // also be called alone.
    hex::RectTransform& screens = BuildScreensCanvas();
    BuildScreenWelcome(screens);
    BuildScreenSettings(screens);
    BuildScreenGDPR(screens);
    BuildScreenLevelFailed(screens);
    BuildScreenLevelFailedWithRevive(screens);
    return screens;
}

namespace ScreenLayout {

hex::GameObject& AddScreenRoot(hex::Transform& screens, const char* name) {
    return UIKit::AddRect(name, screens, Place::Stretch()).gameObject();
}

hex::RectTransform& AddScreenContent(hex::GameObject& root) {
    // The name must equal k_CanvasGroupName in the screen base. If SetRefs did not find the group,
    // nothing would raise the alpha set below, and an opened screen would stay invisible.
    hex::RectTransform& content = UIKit::AddRect("Canvas Group", root.transform(), Place::Stretch());
    content.gameObject().AddComponent<hex::CanvasGroup>().SetAlpha(0.0f);
    return content;
}

void RegisterScreen(hex::Transform& screens, QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase& screen) {
    // On a canvas without MenuScreensRefs the screen is silently left out of the list. There is no
    // check for duplicates: registering a screen twice lists it twice.
    if (auto* refs = screens.gameObject().GetComponent<MenuScreensRefs>()) refs->ScreensList.emplace_back(&screen);
}

}  // namespace ScreenLayout
