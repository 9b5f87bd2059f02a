#pragma once
// Toggle: an on/off Selectable. A click flips isOn; the checkmark graphic is enabled exactly
// while it is on; onValueChanged is raised with the new state (not by SetIsOnWithoutNotify).

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace hex {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* checkmark);

    UIEvent<bool>& onValueChanged() { return m_onValueChanged; }

    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    void Show();

    Ref<Graphic> m_graphic;
    UIEvent<bool> m_onValueChanged;
    bool m_isOn = true;
};

}  // namespace hex
