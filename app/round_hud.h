#pragma once
// The round game's heads-up display: one overlay canvas "HUD" on the portrait reference
// (1080 x 1920 units kept whole on any screen, UIKit::AddPortraitCanvas), under which the round game's pieces put their
// texts and panels (the countdown, the tutorial's hint, the leaderboard). Drawn above the
// target-shape canvas; its texts take no presses, so a finger drawing over the board is never
// caught by them.

#include <string>

#include <glm/vec2.hpp>

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace hexdrop {

// Creates the canvas in the scene being built and returns its root rect.
hex::RectTransform& BuildRoundHud();

// A bold white label with a dark outline (the UI kit's, ui/ui_kit.h) under `parent`: anchored at `anchor` (both anchors
// and the pivot), offset by `position`, `size` in reference units. It takes no presses.
hex::Text& AddHudText(const char* name, hex::RectTransform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      std::string text, int fontSize);

}  // namespace hexdrop
