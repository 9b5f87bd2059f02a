#pragma once
// LeaderboardManager: the leaderboard on the HUD. So far only its refresh signal exists:
// OnCheck is raised during a refresh so that every rival group writes its living count into
// its LeaderboardData. The rows, their refresh and the show and hide animation are not
// built yet.

#include "engine/core/static_state.h"
#include "framework/singleton.h"

class LeaderboardManager final : public QuorvGamesSDKSlim::Singleton<LeaderboardManager> {
public:
    static inline hex::StaticEvent<> OnCheck{"LeaderboardManager.OnCheck"};
};
