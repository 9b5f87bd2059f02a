/*
 * Keeps the checkmark's enabled flag in step with the on state by sending clicks and calls through
 * one setter.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace hex {

void Toggle::SetGraphic(Graphic* checkmark) {
    m_graphic = checkmark;
    Show();
}

void Toggle::Show() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    m_isOn = on;
    // Runs before the listeners, so they find the checkmark already matching the new value.
    Show();
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

}  // namespace hex
