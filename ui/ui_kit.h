#pragma once
// The UI kit: everything the screens are drawn with, made in code (no image files).
//
// - One palette (UIKit::Palette) and one font family (the UI's DejaVu Sans, normal and bold)
//   with a type scale (UIKit::Type). Sizes are reference units of the 1080 x 1920 portrait
//   canvas (AddPortraitCanvas: kept whole on any screen, filling a 9:16 one); a phone is about
//   360 pt wide, so k_UnitsPerPoint = 3. Nothing is set below Type::Caption (12 pt) and every
//   touch target is at least k_MinTouch (44 pt).
// - Sprites drawn once per runtime (a runtime service) as anti-aliased signed-distance shapes:
//   white shapes meant to be tinted (rounded rectangles as 9-slice sprites, circles, rings,
//   icons), and a few that carry their own colours (the coin, the star, the hand).
// - Builders that put an element under a parent with a Place (anchors, pivot, position, size).
//   Images take presses (a panel keeps them from the game behind); icons, labels, shadows and
//   lips never do. Sizes are judged where they are known when a builder runs: an axis with
//   equal anchors, or a stretched one whose rects above are placed up to an enabled canvas; a
//   layout built before its canvas is enabled (a scene build) leaves its stretched axes to the
//   layout (not raised, corners at the kit's size).
//
// Main thread only. The sprites live as long as the runtime that made them.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text_layout.h"

namespace hex {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace hex

namespace UIKit {

// Colours, straight alpha.
namespace Palette {
inline constexpr glm::vec4 Ink{0.11f, 0.14f, 0.23f, 1.0f};          // dark text and outlines
inline constexpr glm::vec4 InkSoft{0.36f, 0.40f, 0.52f, 1.0f};      // secondary dark text
inline constexpr glm::vec4 Paper{1.0f, 1.0f, 1.0f, 1.0f};           // light text
inline constexpr glm::vec4 Panel{0.97f, 0.97f, 1.0f, 1.0f};         // popup bodies
inline constexpr glm::vec4 PanelLine{0.84f, 0.87f, 0.95f, 1.0f};    // rules and frames on panels
inline constexpr glm::vec4 Header{0.27f, 0.52f, 0.98f, 1.0f};       // panel headers, blue buttons
inline constexpr glm::vec4 Go{0.25f, 0.78f, 0.36f, 1.0f};           // primary (green) buttons, "on"
inline constexpr glm::vec4 Accent{1.0f, 0.77f, 0.18f, 1.0f};        // gold: coins, stars, highlights
inline constexpr glm::vec4 Danger{0.93f, 0.30f, 0.33f, 1.0f};       // red: close, fail
inline constexpr glm::vec4 Off{0.66f, 0.70f, 0.78f, 1.0f};          // switches that are off
inline constexpr glm::vec4 Scrim{0.03f, 0.06f, 0.14f, 0.62f};       // dims the game behind popups
inline constexpr glm::vec4 TextOutline{0.06f, 0.14f, 0.28f, 0.75f}; // outline of light text over the game
}  // namespace Palette

// Font sizes, reference units.
namespace Type {
inline constexpr int Caption = 36;
inline constexpr int Body = 44;
inline constexpr int Label = 54;
inline constexpr int Button = 64;
inline constexpr int Title = 88;
inline constexpr int Display = 128;
}  // namespace Type

inline constexpr float k_UnitsPerPoint = 3.0f;
inline constexpr float k_MinTouch = 44.0f * k_UnitsPerPoint;  // 132 units
inline constexpr int k_MinFontSize = Type::Caption;
inline constexpr float k_Corner = 36.0f;  // corner radius of panels and buttons, units

enum class Icon {
    Coin,
    Star,
    ArrowLeft,
    ArrowRight,
    Hand,
    Gear,
    Vibration,
    Lock,
    Play,
    Close,
    Check,
    Music,
    Sound,
};

// Tintable white shapes.
const std::shared_ptr<hex::Sprite>& RoundedRect();   // 9-slice, corner k_Corner
const std::shared_ptr<hex::Sprite>& RoundedFrame();  // 9-slice outline of the same shape
const std::shared_ptr<hex::Sprite>& Pill();          // 9-slice, fully rounded ends
const std::shared_ptr<hex::Sprite>& Circle();
const std::shared_ptr<hex::Sprite>& Ring();
// Icons: white except Coin, Star and Hand, which are drawn in their own colours.
const std::shared_ptr<hex::Sprite>& IconSprite(Icon icon);

// Where an element sits in its parent: anchors, pivot, anchored position and size (units).
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Fills the parent, inset by `inset` on every side.
    static Place Stretch(float inset = 0);
    // Fills the parent, inset by each side's amount (negative reaches past the edge).
    static Place Insets(float left, float bottom, float right, float top);
    // A fixed size at one anchor point (also the pivot), offset by `position`.
    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Centred in the parent.
    static Place Centre(glm::vec2 size, glm::vec2 position = {0, 0});
};

// A root overlay canvas for the portrait UI, in the scene being built: the 1080 x 1920 reference
// scaled to the screen so that the whole reference area stays visible (at phone sizes, 9:16,
// it fills the screen exactly; a window of another shape gets the full layout, smaller, with
// room to spare instead of pieces overlapping). Canvases draw by ascending `sortingOrder`.
inline constexpr glm::vec2 k_ReferenceResolution{1080.0f, 1920.0f};
hex::RectTransform& AddPortraitCanvas(const char* name, int sortingOrder);

// A bare rect (no graphic).
hex::RectTransform& AddRect(const char* name, hex::Transform& parent, const Place& place);
// An image of the sprite (9-slice sprites are drawn sliced, the kit's with round corners for
// the rect: a pill's ends half its smaller side), tinted `color`. No sprite: a plain colour.
hex::Image& AddImage(const char* name, hex::Transform& parent, const Place& place,
                     std::shared_ptr<hex::Sprite> sprite, const glm::vec4& color);
// A rounded panel with a soft shadow under it; the returned image is the panel's body, on the
// object `name` (the shadow is its first child "Shadow", so it draws before anything added
// later; it is hollow where the body lies, as a child draws over its parent).
hex::Image& AddPanel(const char* name, hex::Transform& parent, const Place& place, const glm::vec4& color);
// A full-screen dim behind a popup; it takes presses, so the game behind cannot be touched.
hex::Image& AddScrim(const char* name, hex::Transform& parent);
hex::Image& AddIcon(const char* name, hex::Transform& parent, const Place& place, Icon icon,
                    const glm::vec4& color = Palette::Paper);

struct LabelStyle {
    int size = Type::Body;
    glm::vec4 color = Palette::Ink;
    hex::TextAnchor alignment = hex::TextAnchor::MiddleCenter;
    bool bold = true;
    bool outline = false;  // a dark outline, for light text over the game
    bool bestFit = false;  // shrink (not below k_MinFontSize) to fit the rect
};
// The style most labels take: bold, centred, of `size` and `color`.
LabelStyle Style(int size, glm::vec4 color, bool outline = false, bool bestFit = false);
// A text that takes no presses.
hex::Text& AddLabel(const char* name, hex::Transform& parent, const Place& place, std::string text,
                    const LabelStyle& style = {});

// A button's face on the object `name`: a rounded body of `color` (the object's own image,
// the raycast target) over a darker lip (first child "Lip", below the body's rect), an optional
// icon (child "Icon") and label (child "Label", bold white, best fit down to k_MinFontSize,
// outlined in a dark shade of `color`, which the icon shares). Give it a button component
// afterwards. A size below k_MinTouch in either direction is raised to it.
struct ButtonLook {
    glm::vec4 color = Palette::Go;
    std::string label;
    bool hasIcon = false;
    Icon icon = Icon::Play;
    int labelSize = Type::Button;
    bool round = false;  // a circle instead of a rounded rectangle (icon buttons)
};
hex::GameObject& AddButtonFace(const char* name, hex::Transform& parent, const Place& place, const ButtonLook& look);

// A darker shade of a colour (for lips and pressed looks).
glm::vec4 Shade(const glm::vec4& color, float amount = 0.22f);

}  // namespace UIKit
