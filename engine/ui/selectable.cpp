/*
 * Derives one selection state from the pointer flags and interactability, and paints it as a tint
 * on the target graphic. Setters and pointer handlers store their value first and then call
 * EvaluateAndTransition, which works the state out afresh and passes it to DoStateTransition, so
 * no current state is kept that could go stale. OnEnable claims the selectable slot of the
 * RectTransform and OnDisable gives it back.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hex {

RectTransform* Selectable::rect() const { return dynamic_cast<RectTransform*>(&transform()); }

void Selectable::SetInteractable(bool on) {
    if (on == m_interactable) return;
    m_interactable = on;
    EvaluateAndTransition();
}

// Asks the canvas groups directly instead of reading m_groupsAllowInteraction. Without a
// RectTransform only the widget's own flag counts.
bool Selectable::IsInteractable() const {
    if (!m_interactable) return false;
    const RectTransform* r = rect();
    return !r || CanvasGroupState::At(*r).interactable;
}

void Selectable::SetTransition(Transition t) {
    m_transition = t;
    if (t == Transition::None) {
        // DoStateTransition does nothing for None, so the last tint would stay on the graphic
        // without this reset to white.
        if (Graphic* g = m_target.Get()) g->SetTint(glm::vec4(1.0f));
    }
    EvaluateAndTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    EvaluateAndTransition();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Once m_target changes, nothing here reaches the old graphic again, so its tint is reset
    // first.
    if (Graphic* old = m_target.Get(); old && old != graphic) old->SetTint(glm::vec4(1.0f));
    m_target = graphic;
    EvaluateAndTransition();
}

// The order of the tests is the priority. A press that slides off reads Normal while m_pointerDown
// stays true, so sliding back on reads Pressed again.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state) {
    if (m_transition != Transition::ColorTint) return;
    Graphic* graphic = m_target.Get();
    if (!graphic) return;
    glm::vec4 tint = m_colors.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = m_colors.normalColor; break;
        case SelectionState::Highlighted: tint = m_colors.highlightedColor; break;
        case SelectionState::Pressed: tint = m_colors.pressedColor; break;
        case SelectionState::Selected: tint = m_colors.selectedColor; break;
        case SelectionState::Disabled: tint = m_colors.disabledColor; break;
    }
    // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 gives 1.
    graphic->SetTint(tint * m_colors.colorMultiplier);
}

void Selectable::EvaluateAndTransition() {
    // Changes made while inactive are only stored; OnEnable shows them later.
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState());
}

void Selectable::SetGroupsAllowInteraction(bool allow) {
    if (allow == m_groupsAllowInteraction) return;
    m_groupsAllowInteraction = allow;
    EvaluateAndTransition();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    m_pointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    m_pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    // A target set before Awake is kept.
    if (!m_target) m_target = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (RectTransform* r = rect()) {
        // The first selectable enabled on the object holds the slot; m_registered remembers
        // whether it is this one.
        if (!r->m_selectable) r->m_selectable = this;
        m_registered = r->m_selectable == this;
        m_groupsAllowInteraction = CanvasGroupState::At(*r).interactable;
    }
    // isActiveAndEnabled() already reads true in OnEnable.
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    if (RectTransform* r = rect(); r && m_registered && r->m_selectable == this) r->m_selectable = nullptr;
    m_registered = false;
    // Clears the pointer flags so that a widget enabled again does not start out highlighted or
    // pressed.
    m_pointerInside = m_pointerDown = false;
    if (m_transition == Transition::ColorTint) {
        if (Graphic* g = m_target.Get()) g->SetTint(m_colors.normalColor * m_colors.colorMultiplier);
    }
}

}  // namespace hex
