#pragma once
// InteractionManager: the registry's holder of the rate-us popup (reached as
// Managers::Instance().InteractionManager). Showing and closing forward to the popup and do
// nothing while it is missing. SelectedSchema is the look chosen here; choosing one copies it
// onto the popup.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

class RateUsPopUp;
class RateUsPopupSchema;

class InteractionManager final : public hex::Behaviour {
public:
    hex::Ref<RateUsPopUp> RateUsPopup;
    std::shared_ptr<RateUsPopupSchema> SelectedSchema;

    void ShowRateUsPopup();
    void CloseRateUsPopup();
    // Sets SelectedSchema and the popup's.
    void SetSelectedSchema(std::shared_ptr<RateUsPopupSchema> i_Schema);
};
