/*
 * Raises onClick for a click unless the button is inactive or not interactable.
 */
#include "engine/ui/button.h"

namespace hex {

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Invoke();
}

}  // namespace hex
