#pragma once
// InteractionManager: the registry's holder of the rate-us popup (reached as
// Managers::Instance().InteractionManager). The popup arrives with the services; until then
// showing and closing it do nothing.

#include "engine/core/component.h"

class InteractionManager final : public hex::Behaviour {
public:
    void ShowRateUsPopup();
    void CloseRateUsPopup();
};
