#include "economy/shop_reward_controller.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/ui/button.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

void SetAllActive(const std::vector<hex::Ref<hex::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) object->SetActive(active);
    }
}

// There is no ads manager yet: every rewarded video is "not available", which callers
// handle as a failed video.
void ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onFailure,
                     const char* placement) {
    (void)onSuccess;
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("ads.reward_video_requested")
            .Field("placement", placement)
            .Field("result", "RewardVideoIsNotAvailable");
    }
    if (onFailure) onFailure();
}

}  // namespace

void ShopRewardController::ShowSimpleGroup() {
    SetAllActive(m_NewSkinItems, false);
    SetAllActive(m_SimpleItems, true);
}

void ShopRewardController::ShowNewSkinGroup() {
    SetAllActive(m_SimpleItems, false);
    SetAllActive(m_NewSkinItems, true);
}

void ShopRewardController::OnFillCompleted() {
    if (m_Progress >= 1.0f) ShowNewSkinGroup();
}

void ShopRewardController::UpdateGraphics() {
    if (m_SimplePanel && !m_NextItem) m_SimplePanel->SetActive(false);
}

void ShopRewardController::OnEnable() {
    if (m_LoseNewSkinButton) m_LoseNewSkinButton->onClick().AddListener([this] { ShowSimpleGroup(); });
    if (m_GetNewSkinButton) m_GetNewSkinButton->onClick().AddListener([this] { RequestNewSkinVideo(); });
    ShowSimpleGroup();
}

void ShopRewardController::OnDisable() {
    if (m_LoseNewSkinButton) m_LoseNewSkinButton->onClick().RemoveAllListeners();
    if (m_GetNewSkinButton) m_GetNewSkinButton->onClick().RemoveAllListeners();
}

void ShopRewardController::RequestNewSkinVideo() {
    ShowRewardVideo([this] { ShowSimpleGroup(); }, [this] { ShowSimpleGroup(); }, k_Placement);
}

}  // namespace QuorvGamesSDKSlim::Shop
