/*
 * Switches the reward panel between its two object groups and runs the rewarded-video request
 * behind the get button. Enabling wires both buttons and starts on the simple group. Declining
 * returns to that group at once, while the get button asks for a video, after which a panel that
 * still exists goes back to it whatever the result. Disabling takes the listeners off again.
 */
#include "economy/shop_reward_controller.h"

#include "ads/reward_video_facade.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

void SetAllActive(const std::vector<hex::Ref<hex::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

void ShopRewardController::ShowSimpleGroup() {
    // Hiding runs before showing, so an object listed in both groups ends up active.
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
    // Without this, each new enable would stack another listener on the button.
    if (m_LoseNewSkinButton) m_LoseNewSkinButton->onClick().RemoveAllListeners();
    if (m_GetNewSkinButton) m_GetNewSkinButton->onClick().RemoveAllListeners();
}

void ShopRewardController::RequestNewSkinVideo() {
    // The panel may be gone when the video closes.
    const hex::Ref<ShopRewardController> self(this);
    auto showSimple = [self] {
        if (ShopRewardController* panel = self.Get()) panel->ShowSimpleGroup();
    };
    // One handler serves both outcomes, watched or failed.
    const eRewardVideoCallResult result = RewardVideoFacade::ShowRewardVideo(showSimple, showSimple, k_Placement);
    // A refused request calls neither handler; it ends as a failed video does.
    if (result != eRewardVideoCallResult::Success) ShowSimpleGroup();
}

}  // namespace QuorvGamesSDKSlim::Shop
