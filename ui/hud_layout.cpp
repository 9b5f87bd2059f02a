/*
 * Builds the HUD of the running game in code: an invisible full-screen press catcher, the level
 * label, the joystick, the progress bar and, on a canvas of its own, the coin counter.
 * BuildHudManager calls the builders in turn, then adds the HUDManager to the root and hands it
 * the coin target. The joystick, bar and coin pill give up raycasts so that they do not take
 * presses meant for the catcher. The joystick and the progress bar are built inactive and stay
 * hidden until something activates them.
 */
#include "ui/hud_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "ui/extended_button.h"
#include "ui/hud_manager.h"
#include "ui/toggles.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ProgressBar;

// Fully transparent, yet an image with this colour can still be a raycast target, which is what
// makes it usable as a press area.
constexpr glm::vec4 k_Invisible{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 k_JoystickBase{1.0f, 1.0f, 1.0f, 0.28f};
constexpr glm::vec4 k_JoystickHandle{1.0f, 1.0f, 1.0f, 0.8f};
constexpr glm::vec4 k_ProgressTrack{0.11f, 0.14f, 0.23f, 0.45f};
constexpr glm::vec2 k_ProgressSize{600.0f, 44.0f};
constexpr float k_ProgressBottom = 120.0f;  // under the tap-to-play prompt (from y 230)
// Taken off each side of the track: a 600 x 44 track leaves a fill of 584 x 28, so the track shows
// as a border around it.
constexpr float k_ProgressInset = 8.0f;

void BuildInput(hex::RectTransform& hud) {
    hex::Image& catcher = UIKit::AddImage("Input", hud, UIKit::Place::Stretch(), nullptr, k_Invisible);
    catcher.SetRaycastTarget(true);
    // The world under the HUD must still feel the finger (a tap on a rival pushes it).
    catcher.SetBlocksWorldPress(false);
    // First among the siblings means behind them, so a HUD element that does take presses gets
    // them before this full-screen area does.
    catcher.transform().SetAsFirstSibling();
    auto& button = catcher.gameObject().AddComponent<ExtendedButton>();
    // Touches land here all through play, so the usual button feedback, the scaling and the
    // haptics, is switched off.
    button.CanDoScaleAnim = false;
    button.CanDoHaptics = false;
    // No screen sets it up or resets it: the HUD wires its press and release itself.
    button.ResetOnDisable = false;
}

// Vertical offsets grow upwards, so the distance from the top edge is negated. The text starts as
// the bare prefix, without a level number, and best fit lets a longer number shrink to stay inside
// the box.
void BuildLevelLabel(hex::RectTransform& hud) {
    UIKit::LabelStyle style;
    style.size = UIKit::Type::Label;
    style.color = UIKit::Palette::Paper;
    style.bold = true;
    style.outline = true;
    style.bestFit = true;
    const UIKit::Place place = UIKit::Place::At({0.5f, 1.0f}, {0.0f, -hud_layout::k_LevelTop},
                                                {hud_layout::k_LevelWidth, hud_layout::k_LevelHeight});
    UIKit::AddLabel("Level ID", hud, place, HUDManager::k_LevelPrefix, style);
}

void BuildJoystick(hex::RectTransform& hud) {
    // The config has to be available before the HUD is built, since it is read here without a
    // check. The radius sets both sizes: with 100, the base is 200 across and the handle 100, half
    // the base.
    const float radius = GameConfig::Instance()->Input.Joystick.Radius;
    const UIKit::Place base = UIKit::Place::At({0.0f, 0.0f}, {0.0f, 0.0f}, glm::vec2(2.0f * radius));
    hex::Image& joystick = UIKit::AddImage("Joystick", hud, base, UIKit::Circle(), k_JoystickBase);
    // With the pivot in the middle, a position given to the joystick is where its centre goes,
    // measured from the bottom left corner it is anchored to.
    static_cast<hex::RectTransform&>(joystick.transform()).SetPivot({0.5f, 0.5f});
    joystick.SetRaycastTarget(false);
    hex::Image& handle =
        UIKit::AddImage("JoystickHandle", joystick.transform(), UIKit::Place::Centre(glm::vec2(radius)), UIKit::Circle(),
                        k_JoystickHandle);
    handle.SetRaycastTarget(false);
    joystick.gameObject().SetActive(false);
}

void BuildProgressBar(hex::RectTransform& hud) {
    hex::Image& track = UIKit::AddImage("ProgressBar", hud, UIKit::Place::At({0.5f, 0.0f}, {0.0f, k_ProgressBottom}, k_ProgressSize),
                                        UIKit::Pill(), k_ProgressTrack);
    track.SetRaycastTarget(false);
    hex::Image& fill = UIKit::AddImage("Fill", track.transform(), UIKit::Place::Stretch(k_ProgressInset), nullptr,
                                       UIKit::Palette::Accent);
    fill.SetRaycastTarget(false);
    fill.SetType(hex::Image::Type::Filled);
    // The fill rectangle keeps its full size and only the shown share changes, growing from the
    // left: an amount of 0.5 shows the left 292 of its 584 units. It starts empty.
    fill.SetFillMethod(hex::Image::FillMethod::Horizontal);
    fill.SetFillOrigin(hex::Image::Left);
    fill.SetFillAmount(0.0f);
    auto& bar = track.gameObject().AddComponent<ProgressBar>();
    // The bar component sits on the track but draws through the child image, so it needs this
    // pointer. Hiding the track below hides the fill with it.
    bar.ProgressBarImage = &fill;
    track.gameObject().SetActive(false);
}

constexpr glm::vec4 k_CoinsPill{0.07f, 0.10f, 0.20f, 0.55f};
constexpr float k_CoinIcon = 112.0f;

// Returns the target rather than the counter, because the counter hangs under its own canvas and
// not under the HUD root, so the caller has to pass the target on. The separate canvas also gives
// the coins their own sorting order.
hex::RectTransform& BuildCoinCounter() {
    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("Coins HUD", hud_layout::k_CoinsSortingOrder);
    const UIKit::Place place = UIKit::Place::At({1.0f, 1.0f}, {-hud_layout::k_CoinsRight, -hud_layout::k_CoinsTop},
                                                {hud_layout::k_CoinsWidth, hud_layout::k_CoinsHeight});
    hex::Image& pill = UIKit::AddImage("Coins", canvas, place, UIKit::Pill(), k_CoinsPill);
    pill.SetRaycastTarget(false);
    hex::Transform& counter = pill.transform();
    // The coin sits over the pill's left end, a little larger than the pill is tall.
    const UIKit::Place icon = UIKit::Place::At({0.0f, 0.5f}, {-16.0f, 0.0f}, glm::vec2(k_CoinIcon));
    UIKit::AddIcon("CoinIcon", counter, icon, UIKit::Icon::Coin);
    // An empty rectangle with the same placement as the icon, so whatever is aimed at it arrives
    // on the coin. Moving one means moving both, which the shared `icon` value ensures.
    hex::RectTransform& target = UIKit::AddRect("CoinMoveTarget", counter, icon);
    UIKit::LabelStyle style;
    style.size = UIKit::Type::Label;
    style.color = UIKit::Palette::Paper;
    style.outline = true;
    style.bestFit = true;
    // Right alignment keeps the last digit in place while a growing amount extends to the left,
    // towards the coin.
    style.alignment = hex::TextAnchor::MiddleRight;
    // The left inset clears the coin: it is 112 wide and starts 16 outside the pill, so it ends at
    // 96, and 8 more units of gap make 104. The wider inset of 28 on the right keeps the digits
    // off the pill's round end.
    UIKit::AddLabel("CoinText", counter, UIKit::Place::Insets(k_CoinIcon - 16.0f + 8.0f, 6.0f, 28.0f, 6.0f), "0", style);
    return target;
}

}  // namespace

HUDManager& BuildHudManager(hex::RectTransform& hud) {
    hex::GameObject& root = hud.gameObject();
    // A canvas group already on the root is kept, so the caller may add and configure one
    // beforehand.
    if (!root.GetComponent<hex::CanvasGroup>()) root.AddComponent<hex::CanvasGroup>();
    BuildInput(hud);
    BuildLevelLabel(hud);
    BuildJoystick(hud);
    BuildProgressBar(hud);
    hex::RectTransform& coinsTarget = BuildCoinCounter();
    // Last, so that outside a scene build (where wakes wait for the build's end) the manager
    // still wakes with every child in place.
    HUDManager& manager = root.AddComponent<HUDManager>();
    // Assigned after the component is added, so when the manager wakes at once, outside a scene
    // build, its wake runs before this pointer is set.
    manager.m_CoinsTarget = &coinsTarget;
    return manager;
}
