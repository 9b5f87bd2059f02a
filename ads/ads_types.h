#pragma once
// Shared ad types that callers outside the ads code use (buttons, result screens, the shop).

namespace QuorvGamesSDKSlim {

// The synchronous answer to a rewarded-video request.
enum class eRewardVideoCallResult {
    Success = 0,
    AdsMediationNotInitialized = 1,
    AdsMediationIsDisabledByRemoteSettings = 2,
    RewardVideoIsDisabledByRemoteSettings = 3,
    RewardVideoIsNotAvailable = 4,
};

// The placements the game requests rewarded videos for.
struct RewardVideoPlacementIDs {
    static constexpr const char* LevelFailedRevive_ReviveRV = "LevelFailedRevive_ReviveRV";
    static constexpr const char* LevelCompleted_ClaimRV = "LevelCompleted_ClaimRV";
};

const char* ToString(eRewardVideoCallResult result);

}  // namespace QuorvGamesSDKSlim
