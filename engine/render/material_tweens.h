#pragma once
// Tween shortcuts for render data: material properties and sprite renderer colours.
//
// Materials are not scene objects, so a material tween names an `owner` object instead (the
// renderer that uses the material, usually): destroying it kills the tween, and KillTarget on
// it finds the tween. The material itself must outlive the tween; with no owner nothing
// guards it. A property that does not exist yet is created with the material's current
// (zero) value before the tween starts from it.

#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/gradient.h"
#include "engine/tween/tween.h"

namespace hex {
class Material;
class Object;
class SpriteRenderer;
}  // namespace hex

namespace hex::Tweens {

// "_Color", or a named colour property.
Tween Color(Material& material, const glm::vec4& end, float duration, Object* owner = nullptr);
Tween Color(Material& material, std::string_view property, const glm::vec4& end, float duration,
            Object* owner = nullptr);
// The alpha of "_Color" (or of a named colour property), rgb untouched.
Tween Fade(Material& material, float endAlpha, float duration, Object* owner = nullptr);
Tween Fade(Material& material, std::string_view property, float endAlpha, float duration, Object* owner = nullptr);
Tween Float(Material& material, std::string_view property, float end, float duration, Object* owner = nullptr);
Tween Vector(Material& material, std::string_view property, const glm::vec4& end, float duration,
             Object* owner = nullptr);

// Sprite renderer tint; the renderer is the target.
Tween Color(SpriteRenderer& renderer, const glm::vec4& end, float duration);
Tween Fade(SpriteRenderer& renderer, float endAlpha, float duration);
// Runs the tint through the gradient from t = 0 to 1 over the duration.
Tween GradientColor(SpriteRenderer& renderer, const Gradient& gradient, float duration);

}  // namespace hex::Tweens
