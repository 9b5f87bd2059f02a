#include "ui/interaction_manager.h"

// The rate-us popup is not built yet: the registry and the analytics facade may already call
// these, and nothing should happen until it exists.
void InteractionManager::ShowRateUsPopup() {}

void InteractionManager::CloseRateUsPopup() {}
