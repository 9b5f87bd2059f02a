#include "ads/reward_video_facade.h"

#include <optional>
#include <utility>

#include "ads/ads_manager.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"

namespace QuorvGamesSDKSlim::RewardVideoFacade {
namespace {

struct PendingRequest {
    std::function<void()> onSuccess;
    std::function<void()> onFail;
    std::string placement;
};

// The stand-in video of one runtime; dies with it.
class StandInVideo final : public hex::Service {
public:
    bool loaded = false;
    std::optional<PendingRequest> pending;
};

StandInVideo* FindVideo() {
    hex::Runtime* runtime = hex::Runtime::TryCurrent();
    return runtime ? runtime->FindService<StandInVideo>() : nullptr;
}

StandInVideo& Video() {
    hex::Runtime& runtime = hex::Runtime::Current();
    if (auto* video = runtime.FindService<StandInVideo>()) return *video;
    return runtime.AddService<StandInVideo>();
}

// The scene's ads manager: the registered one, else one found (its Awake may not have run
// yet, its object may be inactive); nullptr without a running runtime or a manager.
AdsManager* FindManager() {
    if (!hex::Runtime::TryCurrent()) return nullptr;
    if (!AdsManager::IsInstanceNull()) return &AdsManager::Instance();
    return hex::FindObjectOfType<AdsManager>(/*includeInactive=*/true);
}

}  // namespace

// A test that drives the stand-in video gets it, in a scene with a manager too.
bool IsRewardVideoLoaded() {
    if (const StandInVideo* video = FindVideo()) return video->loaded;
    const AdsManager* manager = FindManager();
    return manager && manager->IsRewardVideoLoaded();
}

eRewardVideoCallResult ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                       std::function<void()> i_CloseWithFailCallback,
                                       const std::string& i_PlacementID) {
    AdsManager* manager = FindVideo() ? nullptr : FindManager();
    if (manager) {
        return manager->ShowRewardVideo(std::move(i_CloseWithSuccessCallback), std::move(i_CloseWithFailCallback),
                                        i_PlacementID);
    }
    StandInVideo* video = FindVideo();
    const bool canShow = video && video->loaded && !video->pending;
    const eRewardVideoCallResult result =
        canShow ? eRewardVideoCallResult::Success : eRewardVideoCallResult::RewardVideoIsNotAvailable;
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ads.reward_video_requested").Field("placement", i_PlacementID).Field("result", ToString(result));
    }
    if (canShow) {
        video->pending = PendingRequest{std::move(i_CloseWithSuccessCallback), std::move(i_CloseWithFailCallback),
                                        i_PlacementID};
    }
    return result;
}

hex::StaticEvent<bool>& OnRewardVideoAvailabilityChange() {
    return Ads::AdsManagerBase::OnRewardVideoAvailabilityChange;
}

void TestHook::SetLoaded(bool loaded) {
    StandInVideo& video = Video();
    if (video.loaded == loaded) return;
    video.loaded = loaded;
    OnRewardVideoAvailabilityChange().Raise(loaded);
}

bool TestHook::HasPendingRequest() {
    const StandInVideo* video = FindVideo();
    return video && video->pending;
}

std::string TestHook::PendingPlacement() {
    const StandInVideo* video = FindVideo();
    return video && video->pending ? video->pending->placement : std::string();
}

void TestHook::Finish(bool watched) {
    StandInVideo* video = FindVideo();
    if (!video || !video->pending) return;
    // Taken out first: a handler may request the next video.
    PendingRequest request = std::move(*video->pending);
    video->pending.reset();
    const std::function<void()>& handler = watched ? request.onSuccess : request.onFail;
    if (handler) handler();
}

}  // namespace QuorvGamesSDKSlim::RewardVideoFacade
