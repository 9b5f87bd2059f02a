/*
 * Fixes the look and canvas settings the HUD pieces share, and leaves the building to UIKit.
 */
#include "app/round_hud.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/ui_kit.h"

namespace hexdrop {

hex::RectTransform& BuildRoundHud() { return UIKit::AddPortraitCanvas("HUD", 10); }

hex::Text& AddHudText(const char* name, hex::RectTransform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      std::string text, int fontSize) {
    // Only size, colour and outline are set here; other style fields keep UIKit's defaults.
    UIKit::LabelStyle style;
    style.size = fontSize;
    style.color = UIKit::Palette::Paper;
    style.outline = true;
    return UIKit::AddLabel(name, parent, UIKit::Place::At(anchor, position, size), std::move(text), style);
}

}  // namespace hexdrop
