#pragma once
// The round game's heads-up display: one overlay canvas "HUD" on the portrait reference
// (1080 x 1920 units, matched on width), under which the round game's pieces put their
// texts and panels (the countdown, the tutorial's hint, the leaderboard). Drawn above the
// target-shape canvas; it takes no presses of its own, so a finger drawing over the board is
// never caught by it.

namespace hex {
class RectTransform;
}

namespace hexdrop {

// Creates the canvas in the scene being built and returns its root rect.
hex::RectTransform& BuildRoundHud();

}  // namespace hexdrop
