#pragma once
// The rewarded-video calls that buttons and panels make on the ads facade. Until the ads
// manager exists no video is ever loaded: IsRewardVideoLoaded is false, ShowRewardVideo answers
// RewardVideoIsNotAvailable at once (traced as `ads.reward_video_requested {placement,
// result}`) and calls neither handler, and OnRewardVideoAvailabilityChange is never raised.
// The ads manager takes these calls over behind the same names.

#include <functional>
#include <string>

#include "ads/ads_types.h"
#include "engine/core/static_state.h"

namespace QuorvGamesSDKSlim::RewardVideoFacade {

bool IsRewardVideoLoaded();

// Requests a video for `i_PlacementID`. When the video closes, exactly one of the handlers
// runs: success when it was watched to its reward, fail otherwise (an empty one is skipped).
eRewardVideoCallResult ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                       std::function<void()> i_CloseWithFailCallback,
                                       const std::string& i_PlacementID);

// Raised with the new availability whenever it changes.
hex::StaticEvent<bool>& OnRewardVideoAvailabilityChange();

}  // namespace QuorvGamesSDKSlim::RewardVideoFacade
