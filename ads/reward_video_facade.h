#pragma once
// The rewarded-video calls that buttons and panels make. With an ads manager in the scene they
// are the manager's (AdsManagerBase): its gates, its result codes, its availability poll. Without
// one no video is ever loaded: IsRewardVideoLoaded is false, ShowRewardVideo answers
// RewardVideoIsNotAvailable at once (traced as `ads.reward_video_requested {placement,
// result}`; the manager traces its own `ad.*` lines instead) and calls neither handler, and
// the availability event is raised only by the test seam below.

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

// Raised with the new availability whenever it changes: the manager's
// AdsManagerBase::OnRewardVideoAvailabilityChange, with or without a manager.
hex::StaticEvent<bool>& OnRewardVideoAvailabilityChange();

// TEST SEAM, not for game code: a stand-in video that tests drive, so the buttons and panels
// that request videos can be exercised without driving a real video. Once a test has loaded or
// unloaded it (SetLoaded), the calls above answer from it even when the scene has an ads
// manager. Its state belongs to the running runtime, so every runtime starts with no video loaded and
// no request pending. While a video is loaded, ShowRewardVideo answers Success and keeps the
// request until Finish; a second request while one is pending answers
// RewardVideoIsNotAvailable (one video plays at a time). Main thread only.
class TestHook {
public:
    // Loads or unloads the stand-in video; raises OnRewardVideoAvailabilityChange when the
    // availability changes (as the ads manager's poll does), not when it stays the same.
    static void SetLoaded(bool loaded);
    static bool HasPendingRequest();
    // The placement of the pending request ("" without one).
    static std::string PendingPlacement();
    // Closes the pending video: watched runs its success handler, otherwise its fail handler.
    // Does nothing without a pending request. The video stays loaded (SetLoaded changes that).
    static void Finish(bool watched);
};

}  // namespace QuorvGamesSDKSlim::RewardVideoFacade
