#pragma once
// What a finger would press: the UI element under a screen point, found the way the event
// system routes a press (the topmost raycast-target graphic, then its nearest Selectable
// ancestor), and the buttons a person sees on the screen. The bots read the screen with it
// and tests tap named buttons with it; neither calls game code.
//
// Screen points are pixels, origin bottom left (the pointer's space). Everything here reads
// the UI as it stands now (the layout is settled first) and changes nothing.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace hex {
class GameObject;
class Selectable;
class Texture;
}  // namespace hex

namespace hexdrop {

struct PressTarget {
    hex::Selectable* selectable = nullptr;  // the Selectable the press reaches, or nullptr
    hex::GameObject* hit = nullptr;         // the topmost raycast-target graphic's object, or nullptr
    bool interactable = false;              // it would react: interactable, and canvas groups allow it
};
// What a press at `screen` reaches now.
PressTarget PressTargetAt(glm::vec2 screen);

// A button as a person sees it: where to tap, what it says, the pictures it shows.
struct SeenButton {
    glm::vec2 centre{0.0f};                     // a point of the button that a tap reaches (pixels)
    std::string label;                          // its visible text (texts below it, joined by spaces)
    std::vector<const hex::Texture*> pictures;  // the pictures of the visible images below it
    hex::Ref<hex::Selectable> button;           // for tests; the bots only tap the centre
};

// The buttons that show and would react to a tap: active, some graphic of theirs (their own
// or one below them) drawn with alpha above zero, interactable, and reached by a press at the
// centre of what shows of them (so a button under a popup is not seen). Screen order: top to
// bottom, then left to right. The first form looks at every Selectable of the scene (a walk of
// every component: milliseconds), the second only at the given ones.
std::vector<SeenButton> SeenButtons();
std::vector<SeenButton> SeenButtons(const std::vector<hex::Ref<hex::Selectable>>& candidates);

// Where a tap on `selectable` lands: the centre of its own graphic when that shows, else the
// centre of the first graphic below it that shows; nothing when nothing of it shows.
std::optional<glm::vec2> TapPointOf(const hex::Selectable& selectable);

}  // namespace hexdrop
