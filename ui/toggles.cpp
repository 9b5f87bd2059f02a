/*
 * Keeps on/off switches and their pictures in step with a stored state and reports changes through
 * a callback. A press goes through Apply, which updates the picture, stores the state and then
 * calls OnToggle; enabling and Set use the same path. ToggleButton also slides its knob between
 * two markers and manages its own click subscription, while ToggleButton2 leaves the press to an
 * ExtendedButton. The progress bar is separate and only drives an image's fill.
 */
#include "ui/toggles.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/extended_button.h"

namespace QuorvGamesSDKSlim::UI {
namespace {

constexpr float k_KnobMoveDuration = 0.25f;

}  // namespace

// ImageToggle ---------------------------------------------------------------------------------

void ImageToggle::Set(bool s) {
    m_state = s;
    if (hex::GameObject* off = OffImage.Get()) off->SetActive(!s);
    if (hex::GameObject* on = OnImage.Get()) on->SetActive(s);
}

void ImageToggle::Toggle() { Set(!m_state); }

// ToggleButton2 -------------------------------------------------------------------------------

void ToggleButton2::OnEnable() {
    if (ExtendedButton* button = m_Button.Get()) {
        // The handler holds a Ref and checks it at each press instead of relying on a raw pointer
        // to this component.
        const hex::Ref<ToggleButton2> self(this);
        button->Setup([self] {
            if (ToggleButton2* toggle = self.Get()) toggle->Apply(!toggle->m_on);
        });
    }
    // Runs at each enabling, so a callback already set is called again with the unchanged state
    // and must tolerate repeats.
    Apply(m_on);
}

void ToggleButton2::Set(const std::string& title, bool state, std::function<void(bool)> callback) {
    if (hex::Text* text = m_Title.Get()) text->SetText(title);
    // Applied before the new callback is stored, so that callback does not hear its own initial
    // state; one left from an earlier Set does.
    Apply(state);
    OnToggle = std::move(callback);
}

void ToggleButton2::Apply(bool state) {
    if (ImageToggle* image = m_ToggleImage.Get()) image->Set(state);
    m_on = state;
    // Called last, when the picture and m_on already hold the new state.
    if (OnToggle) OnToggle(state);
}

// ToggleButton --------------------------------------------------------------------------------

void ToggleButton::OnEnable() {
    // The subscription check keeps a second enabling from adding a second listener, which would
    // flip the state twice per press.
    if (hex::Button* button = m_Button.Get(); button && m_click == hex::kNoSubscription) {
        const hex::Ref<ToggleButton> self(this);
        m_click = button->onClick().AddListener([self] {
            if (ToggleButton* toggle = self.Get()) toggle->Apply(!toggle->m_on, true);
        });
    }
    Apply(m_on, false);
}

void ToggleButton::OnDisable() {
    if (hex::Button* button = m_Button.Get(); button && m_click != hex::kNoSubscription) {
        button->onClick().RemoveListener(m_click);
    }
    // Cleared even when the button is gone, so the next enabling can subscribe afresh.
    m_click = hex::kNoSubscription;
}

void ToggleButton::Set(const std::string& title, bool state, std::function<void(bool)> callback) {
    if (hex::Text* text = m_Title.Get()) text->SetText(title);
    // As in ToggleButton2, the state goes in before the new callback; the knob jumps to its place
    // instead of sliding.
    Apply(state, false);
    OnToggle = std::move(callback);
}

void ToggleButton::Apply(bool state, bool animate) {
    ImageToggle* image = m_ToggleImage.Get();
    if (image) {
        hex::Transform& knob = image->transform();
        // Ends a slide still running from an earlier press, which would otherwise keep pulling the
        // knob towards the old marker. The knob is the ImageToggle's own transform.
        hex::Tweens::KillTarget(knob);
        // Without a marker for this state the knob stays put, but the images, the state and the
        // callback still follow.
        if (const hex::Transform* marker = (state ? m_OnPosition : m_OffPosition).Get()) {
            if (animate) {
                hex::Tweens::LocalMove(knob, marker->localPosition(), k_KnobMoveDuration).SetEase(hex::Ease::OutCirc);
            } else {
                knob.SetLocalPosition(marker->localPosition());
            }
        }
        image->Set(state);
    }
    m_on = state;
    if (OnToggle) OnToggle(state);
}

// ProgressBar ---------------------------------------------------------------------------------

void ProgressBar::Open() { gameObject().SetActive(true); }

void ProgressBar::Close() { gameObject().SetActive(false); }

void ProgressBar::SetProgress(float p) {
    // Inverted, a progress of 0.25 fills 0.75 of the image, so the bar empties as p grows. p is
    // passed on without clamping here.
    if (hex::Image* image = ProgressBarImage.Get()) image->SetFillAmount(InvertProgress ? 1.0f - p : p);
}

}  // namespace QuorvGamesSDKSlim::UI
