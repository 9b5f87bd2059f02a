#pragma once
// IAdsLevelHooks: the ads facade's level hooks, which the game loop calls directly (the ads
// manager does not listen to the loop's events). The ads manager implements them and registers
// itself when it wakes; a scene without one (tests of the loop) has no ads to tell.

#include "framework/registered_interface.h"

namespace QuorvGamesSDKSlim {

class IAdsLevelHooks : public RegisteredInterface<IAdsLevelHooks> {
public:
    // A level was loaded (at start and at every reset), completed, failed for good.
    virtual void LevelLoaded() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;

protected:
    IAdsLevelHooks() = default;
    IAdsLevelHooks(const IAdsLevelHooks&) = default;
    IAdsLevelHooks& operator=(const IAdsLevelHooks&) = default;
    ~IAdsLevelHooks() = default;
};

}  // namespace QuorvGamesSDKSlim
