#include "app/round_hud.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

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

}  // namespace hexdrop
