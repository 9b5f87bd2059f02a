#pragma once
// Tween shortcuts for the UI. The target of each tween is the component it animates, so
// destroying its object kills the tween and KillTarget(component) finds it. Positions and
// sizes are canvas units; alphas and fill amounts 0..1.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gradient.h"
#include "engine/tween/tween.h"

namespace hex {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace hex

namespace hex::Tweens {

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
Tween AnchorPos3D(RectTransform& rect, const glm::vec3& end, float duration);
Tween SizeDelta(RectTransform& rect, const glm::vec2& end, float duration);

Tween FillAmount(Image& image, float end, float duration);
// Graphic::color (not the selectable tint); Fade changes only its alpha.
Tween Color(Graphic& graphic, const glm::vec4& end, float duration);
Tween Fade(Graphic& graphic, float endAlpha, float duration);
// Runs Graphic::color through the gradient from t = 0 to 1 over the duration (the gradient is
// copied into the tween).
Tween GradientColor(Graphic& graphic, const Gradient& gradient, float duration);
Tween Fade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace hex::Tweens
