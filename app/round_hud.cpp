#include "app/round_hud.h"

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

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
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name, &parent);
    auto& rect = static_cast<hex::RectTransform&>(go.transform());
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto& label = go.AddComponent<hex::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetFontStyle(hex::FontStyle::Bold);
    label.SetAlignment(hex::TextAnchor::MiddleCenter);
    label.SetColor(hex::Colors::white);
    label.SetRaycastTarget(false);
    auto& outline = go.AddComponent<hex::Outline>();
    outline.SetEffectColor(glm::vec4(0.08f, 0.18f, 0.32f, 0.7f));
    outline.SetEffectDistance({4.0f, -4.0f});
    return label;
}

}  // namespace hexdrop
