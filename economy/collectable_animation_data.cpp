#include "economy/collectable_animation_data.h"

#include "engine/platform/assets.h"

namespace QuorvGamesSDKSlim::Collectable {

const AnimationData::SendAnimData* AnimationData::GetSendAnim(eCollectableSendAnimType) const { return nullptr; }
const AnimationData::ReceiveAnimData* AnimationData::GetReceiveAnim(eCollectableReceiveAnimType) const {
    return nullptr;
}
const AnimationData::EarnMessageAnimData* AnimationData::GetEarnMessageAnim(eCollectableEarnMessageAnimType) const {
    return nullptr;
}
std::unique_ptr<AnimationData> AnimationData::Load() { return std::make_unique<AnimationData>(); }
std::unique_ptr<AnimationData> AnimationData::FromJson(const nlohmann::json&, const std::string&) {
    return std::make_unique<AnimationData>();
}

}  // namespace QuorvGamesSDKSlim::Collectable
