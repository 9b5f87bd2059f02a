#include "app/round_hud.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/ui_kit.h"

namespace hexdrop {

hex::RectTransform& BuildRoundHud() {
    hex::GameObject& canvasObject = hex::GameObject::CreateWith<hex::RectTransform>("HUD");
    auto& canvas = canvasObject.AddComponent<hex::Canvas>();
    canvas.SetSortingOrder(10);
    auto& scaler = canvasObject.AddComponent<hex::CanvasScaler>();
    scaler.SetUiScaleMode(hex::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080.0f, 1920.0f});
    scaler.SetMatchWidthOrHeight(0.0f);
    return static_cast<hex::RectTransform&>(canvasObject.transform());
}

hex::Text& AddHudText(const char* name, hex::RectTransform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      std::string text, int fontSize) {
    UIKit::LabelStyle style;
    style.size = fontSize;
    style.color = UIKit::Palette::Paper;
    style.outline = true;
    return UIKit::AddLabel(name, parent, UIKit::Place::At(anchor, position, size), std::move(text), style);
}

}  // namespace hexdrop
