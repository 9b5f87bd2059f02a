#pragma once
// IAnalyticsLevelHooks: the analytics manager's level hooks, which the game loop calls directly
// (analytics does not listen to the loop's events, so its lines come in the loop's own order).
// The analytics manager implements them and registers itself when it wakes; a scene without
// one (tests of the loop) has nothing to tell.

#include "framework/registered_interface.h"

namespace QuorvGamesSDKSlim {

class IAnalyticsLevelHooks : public RegisteredInterface<IAnalyticsLevelHooks> {
public:
    // A level was loaded (at start and at every reset), started, completed (before the loop
    // advances the stored level), failed for good, continued after a revive (the loop has
    // already counted it in CurrContinueAmount).
    virtual void LevelLoaded() = 0;
    virtual void LevelStarted() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    virtual void LevelContinued() = 0;

protected:
    IAnalyticsLevelHooks() = default;
    IAnalyticsLevelHooks(const IAnalyticsLevelHooks&) = default;
    IAnalyticsLevelHooks& operator=(const IAnalyticsLevelHooks&) = default;
    ~IAnalyticsLevelHooks() = default;
};

}  // namespace QuorvGamesSDKSlim
