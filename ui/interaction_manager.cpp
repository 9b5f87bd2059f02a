/*
 * Forwards rate-us requests to a referenced popup, skipping a missing one; the chosen schema is
 * stored here first, so it is kept without a popup too.
 */
#include "ui/interaction_manager.h"

#include "services/rate_us_popup.h"

void InteractionManager::ShowRateUsPopup() {
    if (RateUsPopUp* popup = RateUsPopup.Get()) popup->ShowRateUs();
}

void InteractionManager::CloseRateUsPopup() {
    if (RateUsPopUp* popup = RateUsPopup.Get()) popup->CloseRateUs();
}

void InteractionManager::SetSelectedSchema(std::shared_ptr<RateUsPopupSchema> i_Schema) {
    SelectedSchema = std::move(i_Schema);
    if (RateUsPopUp* popup = RateUsPopup.Get()) popup->SelectedSchema = SelectedSchema;
}
