#pragma once
// The menu screens' layouts, built in code: this is where the welcome, settings and consent
// screens are authored.
//
// BuildMenuScreens makes the root "Screens": an overlay canvas drawn over the HUD (sorting
// order 20), scaled from the 1080 x 1920 portrait reference (UIKit::AddPortraitCanvas), with the screen
// registry (MenuScreensRefs) on it. Each screen is a stretched child "Screen_X" carrying its
// component, whose stretched child "Canvas Group" (a CanvasGroup) holds the content. Screens
// are built closed (object inactive, group alpha 0); the screen manager opens them by name.
//
// The children carry the names the screens look up:
//   Screen_Welcome   "Tap To Start Button" (full screen, invisible; the board stays visible
//                    behind it), "TapCue" (a pulsing hand and "TAP TO START" near the bottom,
//                    takes no presses), "SettingsButton" and "VibrationButton" (round, top
//                    right, one place; the screen shows one of them).
//   Screen_Settings  "Scrim", "Panel" with "Heading", three rows "MusicToggle", "SFXToggle",
//                    "VibrationToggle" (ToggleButton2 each: "Icon", "Title", "Switch" with the
//                    ImageToggle's "On" and "Off" pills) and "CloseButton" (top right corner).
//   Screen_GDPR      "Scrim", "Panel" with "Badge", "Title", "TermsOfServiceButton" >
//                    "TermsOfService", "PrivacyPolicyButton" > "PrivacyPolicy",
//                    "AgreeCondition", "AcceptButton" > "Accept".
// Texts are placeholders until a screen opens (the welcome and settings texts are fixed; the
// consent screen takes its five texts from GameConfig.Menus.GDPR when it opens).
//
// Sizes are reference units (3 units = 1 pt): no text below UIKit::Type::Caption, every touch
// target at least UIKit::k_MinTouch, and everything inside the reference rect, so the layout
// fits every 9:16 screen (540 x 960 up to 1080 x 1920). The welcome screen keeps the top left
// (leaderboard) and the top centre (target shape, level label, countdown) clear.
//
// Call them while a scene is being built (or inside a hex::ConstructionScope): each builder
// opens its own scope, so the components wake once their children exist.

#include "engine/core/game_object.h"
#include "ui/menu_screen_base.h"

namespace hex {
class RectTransform;
class Transform;
}  // namespace hex

class Screen_GDPR;
class Screen_Settings;
class Screen_Welcome;

// The "Screens" root with its canvas, scaler and registry, and the three screens under it,
// then the fail and revive screens (ui/fail_screen_layouts.h).
hex::RectTransform& BuildMenuScreens();

// The "Screens" root alone (no screens yet).
hex::RectTransform& BuildScreensCanvas();

// One screen, closed, as the last child of `screens` (the "Screens" root).
Screen_Welcome& BuildScreenWelcome(hex::Transform& screens);
Screen_Settings& BuildScreenSettings(hex::Transform& screens);
Screen_GDPR& BuildScreenGDPR(hex::Transform& screens);

namespace ScreenLayout {

// The pieces every screen's builder starts with: a stretched "Screen_X" under the "Screens"
// root (AddScreenRoot), its stretched "Canvas Group" at alpha 0 where the content goes
// (AddScreenContent), and the screen's place in the registry on the root (RegisterScreen).
hex::GameObject& AddScreenRoot(hex::Transform& screens, const char* name);
hex::RectTransform& AddScreenContent(hex::GameObject& root);
void RegisterScreen(hex::Transform& screens, QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase& screen);

// A screen of class T (named T::k_ScreenName) with its group, registered; `content` is the
// group's rect. `fades`: the screen fades in and out by default.
template <class T>
T& AddScreen(hex::Transform& screens, hex::RectTransform*& content, bool fades) {
    hex::GameObject& root = AddScreenRoot(screens, T::k_ScreenName);
    T& screen = root.AddComponent<T>();
    screen.DefaultAnimateOnOpen = fades;
    screen.DefaultAnimateOnClose = fades;
    content = &AddScreenContent(root);
    RegisterScreen(screens, screen);
    return screen;
}

}  // namespace ScreenLayout
