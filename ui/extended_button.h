#pragma once
// ExtendedButton: the button every screen uses. A UI button with
// - a one-shot setup / reset protocol: a screen calls Setup with its handlers each time it
//   opens (a second Setup before a ResetState changes nothing), and ResetState unwires it when
//   the screen closes or the button's object is disabled (ResetOnDisable);
// - press feedback while interactable: a scale punch or a scale in-out on the scaler transform
//   (GameConfig.Menus.ExtendedButton* and the button's own switches) and a haptic on press;
// - a disabled look: every graphic of the button tinted by its disabled colour (authored
//   colours are recorded once, at the first setup), ColorMultiply modules recoloured;
// - pointer down/up and drag begin/drag/end events, and an interactivity-changed callback
//   that runs only when the interactivity really changes.
//
// ExtendedButtonModuleBehaviour recolours one child graphic with the button's state.
//
// The graphics, modules and authored colours are gathered from the button's object and its
// descendants (inactive ones included) once, when the component wakes, not per frame. A
// graphic carrying a module is left to the module, and a button nested inside tints its own
// subtree. The button's own image is tinted by the Selectable transition (its disabled
// colour), so the disabled look leaves its colour alone.
//
// The press animation's rest scale is (1, 1, 1): buttons are sized by their rect, not scaled.
// A release always finishes the animation its press started, even if the button stopped
// being interactable while held. The haptic goes through Managers::Instance().HapticManager,
// skipped when there is no registry (never created by asking) or no haptic manager.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/event_handlers.h"
#include "presentation/haptic_manager.h"

namespace hex {
class CanvasGroup;
class Image;
class Material;
class Outline;
class Text;
class Transform;
}  // namespace hex

namespace QuorvGamesSDKSlim::UI {

enum class eButtonState { Normal = 0, Disabled = 1 };
enum class eButtonInteractivityChangeReason { Manual = 0, Reset = 1, RV_Availability = 2 };
enum class eButtonScaleSizeType { Default = 0, CustomScale = 1 };
enum class eExtendedButtonModuleType { ColorMultiply = 0, ColorSet = 1, SpriteSwap = 2 };

using InteractivityChangedCallback = std::function<void(bool, eButtonInteractivityChangeReason)>;
using PointerEventCallback = std::function<void(const hex::PointerEventData&)>;

class ExtendedButtonModuleBehaviour;

class ExtendedButton : public hex::Button,
                       public hex::IBeginDragHandler,
                       public hex::IDragHandler,
                       public hex::IEndDragHandler {
public:
    // The float property of MaterialOverride that shows the disabled look (1) or not (0).
    static constexpr const char* k_MaterialID_Desaturated = "_Desaturate";

    // Designer settings ----------------------------------------------------------------------
    bool CanDoScaleAnim = true;
    eButtonScaleSizeType ScaleSizeType = eButtonScaleSizeType::Default;
    glm::vec3 CustomScale{1, 1, 1};
    bool CanDoHaptics = true;
    HapticTypes HapticType = HapticTypes::Selection;
    bool ResetOnDisable = true;
    std::shared_ptr<hex::Material> MaterialOverride;  // copied per button at the first setup

    // Scene references (the scaler defaults to the button's own transform).
    hex::Ref<hex::Transform> m_ScalerTransform;

    // Handlers (empty until Setup; ResetState empties them again).
    std::function<void()> onDown;
    std::function<void()> onUp;

    // Wires the button once: adds i_OnClick as a click listener (when given), replaces the
    // pointer and interactivity handlers with the given ones, then SetInteractable(true).
    // Does nothing while the button is already set up.
    virtual void Setup(std::function<void()> i_OnClick = {}, PointerEventCallback i_OnDownEvent = {},
                       PointerEventCallback i_OnUpEvent = {}, PointerEventCallback i_OnBeginDragEvent = {},
                       PointerEventCallback i_OnDragEvent = {}, PointerEventCallback i_OnEndDragEvent = {},
                       InteractivityChangedCallback i_OnInteractivityChanged = {});
    // Unwires: not set up, no click listeners, empty handlers, SetInteractable(false, Reset).
    virtual void ResetState();

    // Sets the interactivity and (unless the reason is Reset) the look; calls the
    // interactivity handlers when the interactivity changed.
    virtual void SetInteractable(bool v);  // reason Manual
    virtual void SetInteractable(bool v, eButtonInteractivityChangeReason reason);
    // The button's canvas-group alpha to 1 or 0.
    virtual void SetGraphicsVisibility(bool v);
    virtual void SetAssetsState(eButtonState state);

    // Hands the module the button's material and colours.
    void UpdateModuleData(ExtendedButtonModuleBehaviour& module);
    // Adds / removes an interactivity handler (besides the one Setup gives).
    hex::SubscriptionToken SubscribeInteractivityChanged(InteractivityChangedCallback handler);
    void UnsubscribeInteractivityChanged(hex::SubscriptionToken token);

    bool m_IsSetup() const { return m_isSetup; }
    void Set_IsSetup(bool v);  // true also runs the first-time setup
    const glm::vec3& OriginalScale() const { return m_OriginalScale; }

    void OnPointerDown(const hex::PointerEventData& e) override;
    void OnPointerUp(const hex::PointerEventData& e) override;
    void OnBeginDrag(const hex::PointerEventData& e) override;
    void OnDrag(const hex::PointerEventData& e) override;
    void OnEndDrag(const hex::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void firstTimeSetup();
    void SetEvents(std::function<void()> i_OnClick, PointerEventCallback i_OnDownEvent, PointerEventCallback i_OnUpEvent,
                   PointerEventCallback i_OnBeginDragEvent, PointerEventCallback i_OnDragEvent,
                   PointerEventCallback i_OnEndDragEvent, InteractivityChangedCallback i_OnInteractivityChanged);
    // The press animation and haptic; `down` false is the release.
    void PressFeedback(bool down);
    // Removes the interactivity handler the last Setup gave, if any.
    void DropSetupInteractivityHandler();

    bool m_OneTimeSetup = false;
    bool m_isSetup = false;
    glm::vec3 m_OriginalScale{1, 1, 1};

    PointerEventCallback OnDownEvent;
    PointerEventCallback OnUpEvent;
    PointerEventCallback OnBeginDragEvent;
    PointerEventCallback OnDragEvent;
    PointerEventCallback OnEndDragEvent;
    hex::Event<bool, eButtonInteractivityChangeReason> OnInteractivityChanged;
    hex::SubscriptionToken m_setupInteractivityHandler = 0;

    hex::Ref<hex::CanvasGroup> m_CanvasGroup;  // on the button's own object, or none

private:
    void GatherReferences();
    void GatherBelow(hex::Transform& node);
    hex::Transform& AnimatedTransform();

    std::vector<hex::Ref<ExtendedButtonModuleBehaviour>> m_Modules;
    hex::Ref<hex::Image> m_OriginalImage;
    std::vector<hex::Ref<hex::Image>> m_Images;
    std::vector<glm::vec4> m_ImagesOriginalColors;
    std::vector<hex::Ref<hex::Text>> m_Texts;
    std::vector<glm::vec4> m_TextsOriginalColors;
    std::vector<hex::Ref<hex::Outline>> m_TextsOutlines;
    std::vector<glm::vec4> m_TextsOutlineOriginalColors;
    bool m_gathered = false;
    // The tween of the press animation, and whether the last press started one (its release
    // then runs even if the button stopped being interactable in between).
    hex::Tween m_pressTween;
    bool m_pressAnimated = false;
};

class ExtendedButtonModuleBehaviour final : public hex::Behaviour {
public:
    eExtendedButtonModuleType m_Type = eExtendedButtonModuleType::ColorMultiply;
    bool m_CopyImageMaterialFromParent = true;
    bool m_CopyColorStatesFromParent = true;
    hex::ColorBlock m_ColorStates;

    // The button's material and colour block (see ExtendedButton::UpdateModuleData).
    void SetData(const std::shared_ptr<hex::Material>& material, const hex::ColorBlock& colors);
    // ColorMultiply: the module's graphic gets its authored colour x (disabled colour or white).
    void SetState(eButtonState state);

protected:
    void Awake() override;

private:
    void Gather();
    hex::Ref<hex::Image> m_Image;
    glm::vec4 m_ImageOriginalColor{1};
    hex::Ref<hex::Text> m_Text;
    glm::vec4 m_TextOriginalColor{1};
    hex::Ref<hex::Outline> m_TextOutline;
    glm::vec4 m_TextOutlineOriginalColor{1};
    bool m_gathered = false;
};

}  // namespace QuorvGamesSDKSlim::UI
