#pragma once
// The members of AnimatorBase that tween a colour: TextBlinker (a UI text's colour between two
// colours) and SpriteColorChanger (a sprite's or UI image's colour along a gradient). Colours
// are RGBA in 0..1.
//
// | member             | starts from the start colour | relative | loops | update loop |
// | TextBlinker        | no                           | no       | yes   | no          |
// | SpriteColorChanger | yes                          | yes      | yes   | yes         |

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/render/gradient.h"
#include "presentation/animator_base.h"

namespace hex {
class Image;
class SpriteRenderer;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Animation {

// Tweens the colour of Text, or of RichText when there is no Text, from wherever it is to
// Final; ResetValues sets Initial on that same text. The engine has one text class (rich text
// is a setting of it), so both are hex::Text; a blinker with both animates only Text.
class TextBlinker : public AnimatorBase {
public:
    glm::vec4 Initial{1.0f};
    glm::vec4 Final{1.0f, 1.0f, 1.0f, 0.0f};
    hex::Ref<hex::Text> Text;
    hex::Ref<hex::Text> RichText;

    void ResetValues() override;
    void StartAnimation() override;

protected:
    // Also applies Initial.
    void Awake() override;

private:
    hex::Text* Target() const;
};

// Runs the colour of m_SpriteRenderer, or of m_Image when there is no sprite renderer,
// through m_Gradient over Duration; ResetValues sets the gradient's colour at 0. Set the
// references when building the object (FetchReferences takes them from the object itself);
// a changer created with neither fetches them when it wakes.
class SpriteColorChanger : public AnimatorBase {
public:
    hex::Ref<hex::SpriteRenderer> m_SpriteRenderer;
    hex::Ref<hex::Image> m_Image;
    hex::Gradient m_Gradient;

    // The sprite renderer and the image on this object (either may be absent).
    void FetchReferences();
    void ResetValues() override;
    void StartAnimation() override;

protected:
    void Awake() override;
};

}  // namespace QuorvGamesSDKSlim::Animation
