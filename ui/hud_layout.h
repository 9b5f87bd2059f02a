#pragma once
// The HUD's own pieces, built on the HUD canvas the scene makes (app/round_hud.h: the root
// "HUD", an overlay canvas on the 1080 x 1920 portrait reference). Call it while the
// scene is being built, after the other HUD pieces, so the manager wakes with its children:
//
//   HUD                 + CanvasGroup (Open / Close fade it whole), + HUDManager
//   ├─ Input            first child, so drawn first and under everything else of the HUD:
//   │                   a full-screen invisible image (alpha 0, a raycast target that does
//   │                   not block world presses) with an ExtendedButton (no scale animation,
//   │                   no haptic); every press on the HUD that nothing above takes lands on
//   │                   it and feeds InputManager, and physics still casts it into the world
//   ├─ Level ID         "LEVEL n": bold white with a dark outline, at the top centre above
//   │                   the target shape and right of the leaderboard (top left), as wide as
//   │                   the shape; it shrinks to fit, not below the caption size, and takes
//   │                   no presses
//   ├─ Joystick         inactive: a translucent disc, bottom-left anchored so HUDManager can
//   │  └─ JoystickHandle  place it in screen pixels / scale factor; neither takes presses
//   └─ ProgressBar      inactive: a pill track near the bottom with a horizontal fill
//
//   Coins HUD           a root overlay canvas of its own (sorting order 30: above the screens
//   │                   at 20, below an ad at 1000), so coins flying from a result screen land
//   │                   visibly on a counter that the screen's dimming does not cover
//   └─ Coins            the coin counter at the top right: a dark pill (takes no presses) with
//      ├─ CoinIcon      the coin, overlapping the pill's left end
//      ├─ CoinMoveTarget  the icon's rect: where flying coins land and bursts start
//      └─ CoinText      the amount, bold white, shrinking to fit
//   The counter's components (which follow the stored coins) come from the economy code; the
//   scene adds them. HUDManager::DefaultCoinsTarget is the move target.
//
// Returns the manager. Reference units throughout.

namespace hex {
class RectTransform;
}

class HUDManager;

namespace hud_layout {
// Where the level label sits: top centre, below the screen's edge (units).
inline constexpr float k_LevelTop = 20.0f;
inline constexpr float k_LevelWidth = 240.0f;   // the target shape's width: x 420 to 660
inline constexpr float k_LevelHeight = 80.0f;   // ends 10 units above the shape (from y -110)
// The coin counter: top right, clear of the level label (which ends at x 660).
inline constexpr float k_CoinsTop = 24.0f;
inline constexpr float k_CoinsRight = 40.0f;
inline constexpr float k_CoinsWidth = 280.0f;
inline constexpr float k_CoinsHeight = 96.0f;
inline constexpr int k_CoinsSortingOrder = 30;
}  // namespace hud_layout

HUDManager& BuildHudManager(hex::RectTransform& hud);
