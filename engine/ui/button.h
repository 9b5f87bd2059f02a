#pragma once
// Button: a Selectable that raises onClick when it is clicked (pressed and released on it, see
// EventSystem) while active and interactable. Game buttons derive from it to add their own
// press feedback; they override the pointer handlers and call the base ones.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace hex {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    UIEvent<>& onClick() { return m_onClick; }

    void OnPointerClick(const PointerEventData& e) override;

private:
    UIEvent<> m_onClick;
};

}  // namespace hex
