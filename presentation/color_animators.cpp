/*
 * Both animators follow one pattern: ResetValues writes a start colour, and StartAnimation calls
 * BeginStart before handing a new tween to Own. Targets are looked up at each call, so a missing
 * one means no colour change and no tween.
 */
#include "presentation/color_animators.h"

#include "engine/render/material_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace QuorvGamesSDKSlim::Animation {

// TextBlinker ---------------------------------------------------------------------------------

void TextBlinker::Awake() {
    AnimatorBase::Awake();
    ResetValues();
}

hex::Text* TextBlinker::Target() const {
    if (hex::Text* plain = Text.Get()) return plain;
    return RichText.Get();
}

void TextBlinker::ResetValues() {
    AnimatorBase::ResetValues();
    if (hex::Text* text = Target()) text->SetColor(Initial);
}

void TextBlinker::StartAnimation() {
    BeginStart(false);
    // The tween begins at the colour the text has now, not at Initial: with alpha at 0.4 and the
    // default Final, it fades from 0.4 to 0.
    if (hex::Text* text = Target()) Own(hex::Tweens::Color(*text, Final, Duration), {.loops = true});
}

// SpriteColorChanger --------------------------------------------------------------------------

void SpriteColorChanger::Awake() {
    AnimatorBase::Awake();
    // Fetching needs both to be empty because FetchReferences overwrites both fields, which could
    // replace or clear the one the builder set.
    if (!m_SpriteRenderer && !m_Image) FetchReferences();
}

void SpriteColorChanger::FetchReferences() {
    m_SpriteRenderer = GetComponent<hex::SpriteRenderer>();
    m_Image = GetComponent<hex::Image>();
}

void SpriteColorChanger::ResetValues() {
    AnimatorBase::ResetValues();
    const glm::vec4 start = m_Gradient.Evaluate(0.0f);
    // The sprite is tried first here and in StartAnimation, so both act on the same target.
    if (hex::SpriteRenderer* sprite = m_SpriteRenderer.Get()) {
        sprite->SetColor(start);
    } else if (hex::Image* image = m_Image.Get()) {
        image->SetColor(start);
    }
}

void SpriteColorChanger::StartAnimation() {
    BeginStart(true);
    const TweenOptions options{.relative = true, .loops = true, .updateLoop = true};
    if (hex::SpriteRenderer* sprite = m_SpriteRenderer.Get()) {
        Own(hex::Tweens::GradientColor(*sprite, m_Gradient, Duration), options);
    } else if (hex::Image* image = m_Image.Get()) {
        Own(hex::Tweens::GradientColor(*image, m_Gradient, Duration), options);
    }
}

}  // namespace QuorvGamesSDKSlim::Animation
