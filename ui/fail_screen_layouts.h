#pragma once
// The layouts of the fail and revive screens, built in code with the UI kit, in the
// conventions of ui/screen_layouts.h: each is a stretched "Screen_X" under the "Screens" root
// carrying its component, with a stretched "Canvas Group" (alpha 0) holding the content, built
// closed (object inactive). BuildMenuScreens adds both.
//
//   Screen_LevelFailed            "Scrim" (dims the game and keeps presses from it), "Panel"
//                                 (takes no presses) with "Badge", "Level ID" ("LEVEL n"),
//                                 "Heading" ("FAILED") and "Hint"; "Tap To Restart" (the whole
//                                 screen above the banner strip, invisible) with its "TapCue"
//                                 (a hand tapping a ring over "TAP TO RESTART", pulsing).
//   Screen_LevelFailedwithRevive  "Scrim", "Heading" ("CONTINUE?"), "LevelBadge" > "Level ID",
//                                 "Countdown" with "RV Circle Track", "RV Circle" (a gold ring
//                                 filled radially from the top, clockwise), "RV Disc" and
//                                 "Revive Time" (the big seconds, with its pop Scaler);
//                                 "Revive Button" (green, a play icon and "REVIVE"), "No Thanks
//                                 Button" ("No thanks" on an invisible press area, its own
//                                 canvas group at alpha 0 until it fades in).
//
// Sizes are reference units of the 1080 x 1920 canvas: no text below UIKit::Type::Caption,
// every touch target at least UIKit::k_MinTouch, and no button in the bottom
// FailScreenLayout::k_BannerClearance units, which a banner ad may cover. Both screens fade
// in and out.
//
// Call them while a scene is being built (or inside a hex::ConstructionScope): each builder
// opens its own scope.

namespace hex {
class Transform;
}

class Screen_LevelFailed;
class Screen_LevelFailedwithRevive;

namespace FailScreenLayout {
// The bottom band (units) kept free of buttons: a 150-unit banner and a margin.
inline constexpr float k_BannerClearance = 170.0f;
}  // namespace FailScreenLayout

// One screen, closed, as the last child of `screens` (the "Screens" root).
Screen_LevelFailed& BuildScreenLevelFailed(hex::Transform& screens);
Screen_LevelFailedwithRevive& BuildScreenLevelFailedWithRevive(hex::Transform& screens);
