#pragma once
// The rate-us popup's layout, built in code.
//
// BuildRateUsPopup makes the root "RateUs": an overlay canvas of its own (sorting order 40:
// above the screens at 20 and the coin counter at 30, below the ad overlay), scaled from the
// 1080 x 1920 portrait reference (UIKit::AddPortraitCanvas), carrying the RateUsPopUp. Its
// stretched child "Root" is the popup's CanvasRoot, built hidden:
//   "Scrim", "Panel" > "Heading" > "Title" ("ENJOYING HEXDROP?"), "Message", "Stars" >
//   "Star1".."Star5" (siblings in star order; each a button over an invisible 150-unit touch
//   area, with "Shadow" and "Star", the star image that shows StarOn or StarOff), "YesButton"
//   > "Label" ("YES"), "NoButton" > "Label" ("NO"), "LaterButton" > "Label" ("LATER").
// Yes is drawn faded while it is not interactable (until a star is chosen).
//
// The look (RateUsPopupSchema "Default"): StarOn is the UI kit's Star icon; StarOff is a pale
// star of the same outline drawn here; every star button also carries the Star icon as its
// shadow, so each reads as a star whatever it shows.
//
// Sizes are reference units: texts at least UIKit::Type::Caption, touch targets at least
// UIKit::k_MinTouch, everything inside the reference rect.
//
// Call it while a scene is being built (or inside a hex::ConstructionScope).

#include <memory>

namespace hex {
class Sprite;
}  // namespace hex

class RateUsPopUp;
class RateUsPopupSchema;

RateUsPopUp& BuildRateUsPopup();

namespace RateUsLayout {

// The pale star of this runtime (made on first use).
const std::shared_ptr<hex::Sprite>& StarOffSprite();
// A schema with the layout's look.
std::shared_ptr<RateUsPopupSchema> DefaultSchema();

}  // namespace RateUsLayout
