#pragma once
// The player's line object "PlayerLine": the line every group draws with (AddLine), made
// wider for the player and drawn as a white stroke with a dark translucent edge, so it shows
// on the pale tiles and between the stickmen walking along it; and the
// PlayerDrawingController that feeds it from the pointer.

namespace hexdrop {

inline constexpr float kPlayerLineWidth = 0.34f;  // [m] across, edges included

// Creates "PlayerLine" in the scene being built.
void BuildPlayerLine();

}  // namespace hexdrop
