#pragma once
// Selectable: the base of the UI's interactive widgets (Button, Slider, Toggle). It follows
// the pointer (enter, exit, down, up) into a state and shows the state on a target graphic
// with a colour tint laid over the graphic's colour (Graphic::tint, so the graphic's own
// colour stays the game's to set):
//   Disabled    not interactable: its own flag off, or a CanvasGroup above says so
//   Pressed     pressed and the pointer still over it
//   Highlighted the pointer over it (a finger held down that slid onto it)
//   Normal      otherwise
// Tints apply at once (fadeDuration is kept for designers but not animated).
//
// Widgets ignore presses while not interactable; the pointer events themselves still arrive,
// so derived classes can react to them (a disabled button may still want a press sound).

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace hex {

class Graphic;
class RectTransform;

struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;

    Transition transition() const { return m_transition; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    // The graphic the tint goes on; by default the graphic on this object (found on Awake).
    Graphic* targetGraphic() const { return m_target.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    Selectable() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows `state`; the default tints the target graphic.
    virtual void DoStateTransition(SelectionState state);
    // Works out the state and shows it.
    void EvaluateAndTransition();

private:
    friend class UISystem;
    // The UI system's walk reports what the canvas groups above allow.
    void SetGroupsAllowInteraction(bool allow);
    RectTransform* rect() const;

    ColorBlock m_colors;
    Ref<Graphic> m_target;
    Transition m_transition = Transition::ColorTint;
    bool m_interactable = true;
    bool m_groupsAllowInteraction = true;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_registered = false;
};

}  // namespace hex
