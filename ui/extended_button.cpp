/*
 * Runs a button that callers bind with Setup and release with ResetState, and that recolours its
 * child graphics, animates and vibrates on presses, and reports changes of interactivity. The
 * first setup, from Awake or Setup, gathers the graphics with their original colours and gives the
 * modules their data. Each later change of interactivity multiplies those stored colours by the
 * state's tint. Objects carrying a module are recoloured by the module, which keeps originals of
 * its own. Pointer events go to the base button first, then to the press feedback, then to the
 * callbacks.
 */
#include "ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/managers.h"

namespace QuorvGamesSDKSlim::UI {
namespace {

// White as a tint changes nothing when multiplied in. It also fills the outline colour slot of
// texts without an outline.
constexpr glm::vec4 k_White{1, 1, 1, 1};

// Just the disabled state has a tint here; any other state gives back the original colours.
glm::vec4 TintFor(eButtonState state, const hex::ColorBlock& colors) {
    return state == eButtonState::Disabled ? colors.disabledColor : k_White;
}

}  // namespace

// Setup protocol ------------------------------------------------------------------------------

void ExtendedButton::Setup(std::function<void()> i_OnClick, PointerEventCallback i_OnDownEvent,
                           PointerEventCallback i_OnUpEvent, PointerEventCallback i_OnBeginDragEvent,
                           PointerEventCallback i_OnDragEvent, PointerEventCallback i_OnEndDragEvent,
                           InteractivityChangedCallback i_OnInteractivityChanged) {
    // A button that is already set up keeps its callbacks, and the new ones are dropped. Call
    // ResetState first to bind it again.
    if (m_isSetup) return;
    // Comes before SetInteractable, because it runs the first setup if Awake has not done so yet,
    // and the graphics should be gathered before they are tinted.
    Set_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent), std::move(i_OnBeginDragEvent),
              std::move(i_OnDragEvent), std::move(i_OnEndDragEvent), std::move(i_OnInteractivityChanged));
    // The handler passed in is subscribed by now, so it hears this change if the button was not
    // interactable before, as after a ResetState.
    SetInteractable(true);
}

void ExtendedButton::ResetState() {
    m_isSetup = false;
    // Clears the whole click list, including listeners added to onClick() outside Setup. Handlers
    // from SubscribeInteractivityChanged, and onDown and onUp, stay in place.
    onClick().RemoveAllListeners();
    OnDownEvent = {};
    OnUpEvent = {};
    OnBeginDragEvent = {};
    OnDragEvent = {};
    OnEndDragEvent = {};
    // Removed before the change below, so the caller that set the button up does not hear of it.
    DropSetupInteractivityHandler();
    // The Reset reason leaves the colours as they are, so a released button does not turn to its
    // disabled look. Remaining subscribers still hear of the change.
    SetInteractable(false, eButtonInteractivityChangeReason::Reset);
}

void ExtendedButton::Set_IsSetup(bool v) {
    m_isSetup = v;
    if (v) firstTimeSetup();
}

void ExtendedButton::SetEvents(std::function<void()> i_OnClick, PointerEventCallback i_OnDownEvent,
                               PointerEventCallback i_OnUpEvent, PointerEventCallback i_OnBeginDragEvent,
                               PointerEventCallback i_OnDragEvent, PointerEventCallback i_OnEndDragEvent,
                               InteractivityChangedCallback i_OnInteractivityChanged) {
    // The click callback is added to the listeners already present, while the pointer callbacks
    // below replace the earlier ones, and an empty one clears its slot.
    if (i_OnClick) onClick().AddListener(std::move(i_OnClick));
    OnDownEvent = std::move(i_OnDownEvent);
    OnUpEvent = std::move(i_OnUpEvent);
    OnBeginDragEvent = std::move(i_OnBeginDragEvent);
    OnDragEvent = std::move(i_OnDragEvent);
    OnEndDragEvent = std::move(i_OnEndDragEvent);
    // The previous handler goes first, so at most one handler from a setup is subscribed at a
    // time.
    DropSetupInteractivityHandler();
    if (i_OnInteractivityChanged) m_setupInteractivityHandler = OnInteractivityChanged.Add(std::move(i_OnInteractivityChanged));
}

void ExtendedButton::DropSetupInteractivityHandler() {
    if (m_setupInteractivityHandler == hex::kNoSubscription) return;
    OnInteractivityChanged.Remove(m_setupInteractivityHandler);
    // Clearing the token makes a second call do nothing.
    m_setupInteractivityHandler = hex::kNoSubscription;
}

void ExtendedButton::firstTimeSetup() {
    if (m_OneTimeSetup) return;
    // Must come first: the image that gets the material and the modules visited below are found
    // here.
    GatherReferences();
    // The scale that OnEnable goes back to.
    m_OriginalScale = transform().localScale();
    if (MaterialOverride) {
        // A private copy, so disabling one button does not desaturate every button sharing it.
        MaterialOverride = std::make_shared<hex::Material>(*MaterialOverride);
        if (hex::Image* image = m_OriginalImage.Get()) image->SetMaterial(MaterialOverride);
    }
    // Runs after the material was copied, so the modules receive this button's private copy and
    // follow its desaturation.
    for (const auto& module : m_Modules) {
        if (ExtendedButtonModuleBehaviour* m = module.Get()) UpdateModuleData(*m);
    }
    m_OneTimeSetup = true;
}

// Interactivity and look ----------------------------------------------------------------------

void ExtendedButton::SetInteractable(bool v) { SetInteractable(v, eButtonInteractivityChangeReason::Manual); }

void ExtendedButton::SetInteractable(bool v, eButtonInteractivityChangeReason reason) {
    // Read before the base class changes it, otherwise a change could not be told from a repeated
    // value.
    const bool old = interactable();
    hex::Selectable::SetInteractable(v);
    // The look is applied again even when the value is unchanged, while the event below is raised
    // on a real change only.
    if (reason != eButtonInteractivityChangeReason::Reset) SetAssetsState(v ? eButtonState::Normal : eButtonState::Disabled);
    if (old != v) OnInteractivityChanged.Raise(v, reason);
}

void ExtendedButton::SetGraphicsVisibility(bool v) {
    // Changes the alpha alone, and does nothing without a CanvasGroup. Interactivity is not
    // touched.
    if (hex::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(v ? 1.0f : 0.0f);
}

void ExtendedButton::SetAssetsState(eButtonState state) {
    // The look may be set before the first setup has run, and the lists would still be empty then.
    if (!m_gathered) GatherReferences();
    for (const auto& module : m_Modules) {
        ExtendedButtonModuleBehaviour* m = module.Get();
        if (m && m->m_Type == eExtendedButtonModuleType::ColorMultiply) m->SetState(state);
    }
    const glm::vec4 tint = TintFor(state, colors());
    if (MaterialOverride) {
        MaterialOverride->SetFloat(k_MaterialID_Desaturated, state == eButtonState::Disabled ? 1.0f : 0.0f);
    }
    for (std::size_t i = 0; i < m_Images.size(); ++i) {
        // Multiplies the stored original and not the current colour, so repeated calls do not add
        // up. With an original of 0.8 and a tint of 0.5, disabling twice gives 0.4 both times and
        // not 0.2.
        if (hex::Image* image = m_Images[i].Get()) image->SetColor(m_ImagesOriginalColors[i] * tint);
    }
    for (std::size_t i = 0; i < m_Texts.size(); ++i) {
        if (hex::Text* text = m_Texts[i].Get()) text->SetColor(m_TextsOriginalColors[i] * tint);
        // The outline lists run parallel to the texts, with an empty entry where a text has no
        // outline.
        if (hex::Outline* outline = m_TextsOutlines[i].Get()) {
            outline->SetEffectColor(m_TextsOutlineOriginalColors[i] * tint);
        }
    }
}

void ExtendedButton::UpdateModuleData(ExtendedButtonModuleBehaviour& module) {
    // The override wins; without it the button's own image lends its material. If there is
    // neither, the module gets null and leaves its image's material alone.
    std::shared_ptr<hex::Material> material = MaterialOverride;
    if (!material) {
        if (const hex::Image* image = m_OriginalImage.Get()) material = image->material();
    }
    module.SetData(material, colors());
}

hex::SubscriptionToken ExtendedButton::SubscribeInteractivityChanged(InteractivityChangedCallback handler) {
    // The caller keeps the token and has to unsubscribe with it, since ResetState removes just the
    // handler given through Setup.
    return OnInteractivityChanged.Add(std::move(handler));
}

void ExtendedButton::UnsubscribeInteractivityChanged(hex::SubscriptionToken token) { OnInteractivityChanged.Remove(token); }

// Gathering -----------------------------------------------------------------------------------

void ExtendedButton::GatherReferences() {
    // The lists are emptied together, so gathering again neither doubles entries nor breaks the
    // pairing by index.
    m_Modules.clear();
    m_Images.clear();
    m_ImagesOriginalColors.clear();
    m_Texts.clear();
    m_TextsOriginalColors.clear();
    m_TextsOutlines.clear();
    m_TextsOutlineOriginalColors.clear();
    // Set before the walk, which compares each image with it to leave the button's own image out.
    m_OriginalImage = GetComponent<hex::Image>();
    m_CanvasGroup = GetComponent<hex::CanvasGroup>();
    GatherBelow(transform());
    m_gathered = true;
}

// The button's object and its descendants, inactive ones included, but not the subtree of a
// button nested inside (it tints its own graphics). A graphic carrying a module is the
// module's to recolour, so the button leaves it out.
void ExtendedButton::GatherBelow(hex::Transform& node) {
    hex::GameObject& object = node.gameObject();
    // The starting node carries an ExtendedButton too, so it is exempt; without that the walk
    // would end at once.
    if (&node != &transform() && object.GetComponent<ExtendedButton>()) return;
    ExtendedButtonModuleBehaviour* module = object.GetComponent<ExtendedButtonModuleBehaviour>();
    if (module) m_Modules.emplace_back(module);
    if (!module) {
        hex::Image* image = object.GetComponent<hex::Image>();
        if (image && image != m_OriginalImage.Get()) {
            m_Images.emplace_back(image);
            m_ImagesOriginalColors.push_back(image->color());
        }
        if (hex::Text* text = object.GetComponent<hex::Text>()) {
            m_Texts.emplace_back(text);
            m_TextsOriginalColors.push_back(text->color());
            hex::Outline* outline = object.GetComponent<hex::Outline>();
            // Added even when null, to keep this list in step with m_Texts.
            m_TextsOutlines.emplace_back(outline);
            m_TextsOutlineOriginalColors.push_back(outline ? outline->effectColor() : k_White);
        }
    }
    // Children of a module's object are still visited: the module takes over its own object, not
    // what lies below it.
    for (hex::Transform* child : node.children()) GatherBelow(*child);
}

// Lifecycle -----------------------------------------------------------------------------------

void ExtendedButton::Awake() {
    hex::Button::Awake();
    firstTimeSetup();
}

void ExtendedButton::OnEnable() {
    hex::Button::OnEnable();
    // Undoes a press animation that the disabling interrupted (on a separate scaler too).
    const bool interrupted = m_pressAnimated || m_pressTween.IsActive();
    m_pressTween.Kill();
    m_pressAnimated = false;
    // A separate scaler is reset only after an interrupted press, so a scale it was given for
    // other reasons survives. The button's own transform goes back to its original scale on each
    // enable.
    if (hex::Transform* scaler = m_ScalerTransform.Get(); interrupted && scaler && scaler != &transform()) {
        scaler->SetLocalScale(glm::vec3(1));
    }
    transform().SetLocalScale(m_OriginalScale);
}

void ExtendedButton::OnDisable() {
    hex::Button::OnDisable();
    // During shutdown there may be no current runtime, and the reset, which raises events, is then
    // left out.
    if (hex::Runtime::TryCurrent() != nullptr && m_isSetup && ResetOnDisable) ResetState();
}

// Pointer -------------------------------------------------------------------------------------

void ExtendedButton::OnPointerDown(const hex::PointerEventData& e) {
    hex::Button::OnPointerDown(e);
    // The feedback checks interactivity for itself. The callbacks after it are called either way.
    PressFeedback(true);
    if (OnDownEvent) OnDownEvent(e);
    if (onDown) onDown();
}

void ExtendedButton::OnPointerUp(const hex::PointerEventData& e) {
    hex::Button::OnPointerUp(e);
    PressFeedback(false);
    if (OnUpEvent) OnUpEvent(e);
    if (onUp) onUp();
}

void ExtendedButton::OnBeginDrag(const hex::PointerEventData& e) {
    if (OnBeginDragEvent) OnBeginDragEvent(e);
}

void ExtendedButton::OnDrag(const hex::PointerEventData& e) {
    if (OnDragEvent) OnDragEvent(e);
}

void ExtendedButton::OnEndDrag(const hex::PointerEventData& e) {
    if (OnEndDragEvent) OnEndDragEvent(e);
}

hex::Transform& ExtendedButton::AnimatedTransform() {
    if (hex::Transform* scaler = m_ScalerTransform.Get()) return *scaler;
    return transform();
}

void ExtendedButton::PressFeedback(bool down) {
    // A release finishes the animation its press started even when the button stopped being
    // interactable in between (the screen blocked its buttons while it was held); otherwise
    // a scale-in-out would leave the button enlarged.
    const bool releaseOfAnimatedPress = !down && m_pressAnimated;
    // A press on a disabled button gives neither animation nor haptics.
    if (!IsInteractable() && !releaseOfAnimatedPress) return;
    const MenuVariablesEditor& menus = GameConfig::Instance()->Menus;

    if (CanDoScaleAnim && menus.ExtendedButtonCanDoScaleAnim) {
        hex::Transform& target = AnimatedTransform();
        // Ends whatever still animates this transform, so quick presses do not leave two tweens
        // writing the same scale.
        hex::Tweens::KillTarget(target);
        const bool punch = menus.ExtendedButtonScaleAnimType == eButtonScaleAnim::Punch;
        glm::vec3 scale = CustomScale;
        if (ScaleSizeType != eButtonScaleSizeType::CustomScale) {
            // A punch takes the amount to swing by, a scale tween the size to reach. A setting of
            // 0.1 becomes 0.1 for the first and 1.1 for the second. A custom scale is passed on
            // unchanged, so its meaning depends on the animation type.
            scale = glm::vec3(punch ? menus.ExtendedButtonPunchScale : 1.0f + menus.ExtendedButtonPunchScale);
        }
        const float duration = menus.ExtendedButtonPunchScaleDuration;
        if (punch) {
            if (down) {
                m_pressTween = hex::Tweens::PunchScale(target, scale, duration, menus.ExtendedButtonPunchScaleVibrato,
                                                       menus.ExtendedButtonPunchScaleElasticity);
            } else {
                // The punch may have been stopped halfway by the kill above, so the release puts
                // the scale straight back to 1.
                target.SetLocalScale(glm::vec3(1));
            }
        } else {
            m_pressTween = hex::Tweens::Scale(target, down ? scale : glm::vec3(1), duration)
                               .SetEase(down ? menus.ExtendedButtonPunchScaleEaseIn : menus.ExtendedButtonPunchScaleEaseOut);
        }
        // Remembers that a press was animated, for the release and for OnEnable. A release clears
        // it.
        m_pressAnimated = down;
    } else if (!down) {
        // Scaling was switched off, so there is no animation to finish, but the flag must not
        // outlive the press.
        m_pressAnimated = false;
    }

    if (down && CanDoHaptics && menus.ExtendedButtonCanDoHaptics) {
        // IsInstanceNull first: asking for the registry must not create one.
        if (!Managers::IsInstanceNull()) {
            if (::HapticManager* haptics = Managers::Instance().HapticManager.Get()) haptics->Haptic(HapticType);
        }
    }
}

// Modules -------------------------------------------------------------------------------------

void ExtendedButtonModuleBehaviour::Awake() { Gather(); }

void ExtendedButtonModuleBehaviour::Gather() {
    // Called from Awake, SetData and SetState, since the button can reach a module before the
    // module's own Awake. Reading once keeps a tinted colour from being taken for the original
    // later.
    if (m_gathered) return;
    m_Image = GetComponent<hex::Image>();
    if (const hex::Image* image = m_Image.Get()) m_ImageOriginalColor = image->color();
    m_Text = GetComponent<hex::Text>();
    if (const hex::Text* text = m_Text.Get()) {
        m_TextOriginalColor = text->color();
        m_TextOutline = GetComponent<hex::Outline>();
        if (const hex::Outline* outline = m_TextOutline.Get()) m_TextOutlineOriginalColor = outline->effectColor();
    }
    m_gathered = true;
}

void ExtendedButtonModuleBehaviour::SetData(const std::shared_ptr<hex::Material>& material, const hex::ColorBlock& colors) {
    Gather();
    // Shares the material and does not copy it, so a later change of the button's desaturation
    // shows on this image too.
    if (hex::Image* image = m_Image.Get(); image && m_CopyImageMaterialFromParent && material) image->SetMaterial(material);
    // Without this flag the module keeps tinting from its own colour states.
    if (m_CopyColorStatesFromParent) m_ColorStates = colors;
}

void ExtendedButtonModuleBehaviour::SetState(eButtonState state) {
    // ColorSet and SpriteSwap have no behaviour.
    if (m_Type != eExtendedButtonModuleType::ColorMultiply) return;
    Gather();
    const glm::vec4 tint = TintFor(state, m_ColorStates);
    // Starts from the stored original each time, so going back to the normal state restores the
    // exact colour.
    if (hex::Image* image = m_Image.Get()) image->SetColor(m_ImageOriginalColor * tint);
    if (hex::Text* text = m_Text.Get()) text->SetColor(m_TextOriginalColor * tint);
    if (hex::Outline* outline = m_TextOutline.Get()) outline->SetEffectColor(m_TextOutlineOriginalColor * tint);
}

}  // namespace QuorvGamesSDKSlim::UI
