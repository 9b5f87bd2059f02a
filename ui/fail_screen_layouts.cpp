#include "ui/fail_screen_layouts.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween_ids.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button.h"
#include "ui/extended_button_fade_anim.h"
#include "ui/extended_button_rv.h"
#include "ui/fail_screens.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

using FailScreenLayout::k_BannerClearance;
using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;
using UIKit::Icon;
using UIKit::Place;
using UIKit::Style;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;

namespace {

// The seconds of the countdown: bigger than anything else on the screen.
constexpr int k_SecondsSize = 210;
constexpr float k_Countdown = 540;  // the ring's outer diameter
constexpr float k_Disc = 390;       // the disc under the seconds


// A gentle endless pulse on `rect` under a reserved id, so a game reset's kill leaves it
// running while its screen shows.
void AddPulse(hex::RectTransform& rect, float scale, float seconds) {
    auto& pulse = rect.gameObject().AddComponent<Scaler>();
    pulse.FinalScale = glm::vec3(scale);
    pulse.Duration = seconds;
    pulse.Ease = hex::Ease::InOutSine;
    pulse.LoopCount = -1;
    pulse.LoopType = hex::LoopType::Yoyo;
    pulse.PlayOnEnable = true;
    pulse.UseTweenID = true;
    pulse.TweenID = QuorvGamesSDKSlim::TweenIDsBase::NoKillOnReset;
}

// --- Level failed ---------------------------------------------------------------------------

constexpr glm::vec2 k_FailPanel{860, 600};
constexpr float k_FailPanelY = 230;  // above the middle, clear of the cue below

// The card: a red badge with a cross over its top edge, the level, "FAILED" and a line of
// encouragement. It takes no presses: a tap on it restarts like a tap anywhere else.
void AddFailCard(hex::Transform& content) {
    hex::Image& panel =
        UIKit::AddPanel("Panel", content, Place::Centre(k_FailPanel, {0, k_FailPanelY}), Palette::Panel);
    panel.SetRaycastTarget(false);
    hex::Transform& p = panel.transform();

    hex::Image& badge = UIKit::AddImage("Badge", p, Place::At({0.5f, 1.0f}, {0, 120}, {240, 240}), UIKit::Circle(),
                                        Palette::Danger);
    badge.SetRaycastTarget(false);
    UIKit::AddIcon("Icon", badge.transform(), Place::Centre({120, 120}), Icon::Close);

    UIKit::AddLabel("Level ID", p, Place::At({0.5f, 1.0f}, {0, -160}, {780, 110}), "LEVEL 1",
                    Style(Type::Title, Palette::InkSoft, false, true));
    UIKit::AddLabel("Heading", p, Place::At({0.5f, 1.0f}, {0, -270}, {780, 170}), "FAILED",
                    Style(Type::Display, Palette::Danger, false, true));
    UIKit::LabelStyle hint = Style(Type::Body, Palette::InkSoft, false, true);
    hint.bold = false;
    UIKit::AddLabel("Hint", p, Place::At({0.5f, 0.0f}, {0, 50}, {780, 80}), "Don't give up, try again!", hint);
}

// The hint of the restart tap, as on the welcome screen: a hand tapping a ring over the words.
void AddRestartCue(hex::Transform& button) {
    hex::RectTransform& cue = UIKit::AddRect("TapCue", button, Place::At({0.5f, 0.0f}, {0, 110}, {760, 420}));
    UIKit::AddImage("Ring", cue, Place::At({0.5f, 1.0f}, {0, 0}, {150, 150}), UIKit::Ring(),
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.75f))
        .SetRaycastTarget(false);
    // The hand's fingertip (near the top of its picture, left of the middle) on the ring's centre.
    UIKit::AddIcon("Hand", cue, Place::At({0.5f, 1.0f}, {40, -60}, {200, 200}), Icon::Hand);
    UIKit::AddLabel("Label", cue, Place::At({0.5f, 0.0f}, {0, 0}, {760, 130}), "TAP TO RESTART",
                    Style(Type::Title, Palette::Paper, true, true));
    AddPulse(cue, 1.07f, 0.7f);
}

// --- Revive ---------------------------------------------------------------------------------

// The countdown: a faint track, the gold ring that empties as the time runs out (filled from
// the top, clockwise), and the seconds on a blue disc, popping when they change.
void AddCountdown(hex::Transform& content) {
    hex::RectTransform& countdown =
        UIKit::AddRect("Countdown", content, Place::Centre({k_Countdown, k_Countdown}, {0, 70}));
    UIKit::AddImage("RV Circle Track", countdown, Place::Stretch(), UIKit::Ring(), glm::vec4(1.0f, 1.0f, 1.0f, 0.22f))
        .SetRaycastTarget(false);
    hex::Image& circle = UIKit::AddImage("RV Circle", countdown, Place::Stretch(), UIKit::Ring(), Palette::Accent);
    circle.SetRaycastTarget(false);
    circle.SetType(hex::Image::Type::Filled);
    circle.SetFillMethod(hex::Image::FillMethod::Radial360);
    circle.SetFillOrigin(hex::Image::Radial360Top);
    circle.SetFillClockwise(true);
    circle.SetFillAmount(1);

    UIKit::AddImage("RV Disc Shadow", countdown, Place::Centre({k_Disc, k_Disc}, {0, -10}), UIKit::Circle(),
                    UIKit::Shade(Palette::Header, 0.35f))
        .SetRaycastTarget(false);
    UIKit::AddImage("RV Disc", countdown, Place::Centre({k_Disc, k_Disc}), UIKit::Circle(), Palette::Header)
        .SetRaycastTarget(false);
    hex::Text& seconds = UIKit::AddLabel("Revive Time", countdown, Place::Centre({k_Disc, 280}), "10",
                                         Style(k_SecondsSize, Palette::Paper, true));
    auto& pop = seconds.gameObject().AddComponent<Scaler>();
    pop.FinalScale = glm::vec3(1.25f);
    pop.Duration = 0.12f;
    pop.Ease = hex::Ease::OutQuad;
    pop.LoopCount = 2;
    pop.LoopType = hex::LoopType::Yoyo;
}

void AddReviveButton(hex::Transform& content) {
    UIKit::ButtonLook look;
    look.color = Palette::Go;
    look.label = "REVIVE";
    look.hasIcon = true;
    look.icon = Icon::Play;
    look.labelSize = 84;
    hex::GameObject& face = UIKit::AddButtonFace("Revive Button", content, Place::Centre({700, 210}, {0, -375}), look);
    face.AddComponent<ExtendedButton_RV>();
}

// A quiet text button: the decline should not compete with the revive.
void AddNoThanksButton(hex::Transform& content) {
    hex::RectTransform& area = UIKit::AddRect("No Thanks Button", content, Place::Centre({560, 150}, {0, -605}));
    auto& hit = area.gameObject().AddComponent<hex::Image>();
    hit.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    area.gameObject().AddComponent<hex::CanvasGroup>().SetAlpha(0.0f);  // shown by its fade
    area.gameObject().AddComponent<ExtendedButton_FadeAnim>();
    UIKit::AddLabel("Label", area, Place::Stretch(), "No thanks",
                    Style(Type::Label, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), true));
}

}  // namespace

Screen_LevelFailed& BuildScreenLevelFailed(hex::Transform& screens) {
    hex::ConstructionScope scope;
    hex::RectTransform* content = nullptr;
    Screen_LevelFailed& screen = ScreenLayout::AddScreen<Screen_LevelFailed>(screens, content, true);

    UIKit::AddScrim("Scrim", *content);
    AddFailCard(*content);
    // The whole screen restarts, but for the banner strip at the bottom.
    hex::RectTransform& tap = UIKit::AddRect("Tap To Restart", *content, Place::Insets(0, k_BannerClearance, 0, 0));
    auto& catcher = tap.gameObject().AddComponent<hex::Image>();
    catcher.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    tap.gameObject().AddComponent<ExtendedButton>().CanDoScaleAnim = false;
    AddRestartCue(tap);

    screen.gameObject().SetActive(false);
    return screen;
}

Screen_LevelFailedwithRevive& BuildScreenLevelFailedWithRevive(hex::Transform& screens) {
    hex::ConstructionScope scope;
    hex::RectTransform* content = nullptr;
    Screen_LevelFailedwithRevive& screen = ScreenLayout::AddScreen<Screen_LevelFailedwithRevive>(screens, content, true);

    UIKit::AddScrim("Scrim", *content);
    // The heading sits below the leaderboard's corner; the level under it, on a dark pill.
    UIKit::AddLabel("Heading", *content, Place::At({0.5f, 1.0f}, {0, -300}, {1000, 170}), "CONTINUE?",
                    Style(Type::Display, Palette::Paper, true, true));
    hex::Image& badge = UIKit::AddImage("LevelBadge", *content, Place::At({0.5f, 1.0f}, {0, -470}, {440, 100}),
                                        UIKit::Pill(), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));
    badge.SetRaycastTarget(false);
    UIKit::AddLabel("Level ID", badge.transform(), Place::Insets(30, 8, 30, 8), "LEVEL 1",
                    Style(Type::Label, Palette::Paper, false, true));
    AddCountdown(*content);
    AddReviveButton(*content);
    AddNoThanksButton(*content);

    screen.gameObject().SetActive(false);
    return screen;
}
