#pragma once
// What the welcome, settings and consent screens do when they are opened (or shown by a reset)
// while their object is still active: opened again during their closing fade, the closing has
// already reset every button below them (so nothing on a closing screen can be pressed), and
// since the object never went inactive no enabling step would set them up again; the player
// would face a screen whose buttons are dead. Taking the object through inactive first makes
// such an opening like any other: every component below runs its disabling and enabling
// steps, and the buttons are set up afresh. For a screen that is simply closed this does
// nothing.

#include "engine/core/game_object.h"

inline void DeactivateBeforeReopening(hex::GameObject& screen) {
    if (screen.activeSelf()) screen.SetActive(false);
}
