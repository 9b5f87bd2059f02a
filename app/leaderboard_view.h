#pragma once
// The leaderboard on the round game's HUD: a compact panel at the top left corner (clear of
// the target shape at the top centre and of the countdown in the upper middle) with one row
// per group, the player's plus AIGroupCount, best first. Each row is a colour dot tinted with
// the group's colour and the text "<name> - <count>" (36 units on the 1080-wide reference, so
// about 18 pixels on a 540 x 960 screen; a name too long for the row shrinks its row's text,
// down to 20 units).
//
// The panel's object "Leaderboard" carries the LeaderboardManager and its Animator: while the
// bool "Animate" is false the rows sit off the left edge of the screen; setting it slides them
// in (0.35 s, easing out), clearing it slides them out again (0.3 s, easing in). The rows take
// no presses, so a finger drawing over them still draws on the board.

namespace hex {
class RectTransform;
}

namespace hexdrop {

// Builds the panel under `hud` (the HUD canvas's root rect) in the scene being built, and hands
// the rows and the player's entry ("You", white like the rings under the player's stickmen) to
// its LeaderboardManager.
void BuildLeaderboard(hex::RectTransform& hud);

}  // namespace hexdrop
