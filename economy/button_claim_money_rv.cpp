#include "economy/button_claim_money_rv.h"

namespace QuorvGamesSDKSlim::UI {

void Button_ClaimMoney_RV_1::Set(int i_CoinAmount, std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
                                 std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
                                 std::function<void()> i_OnClaimCompleted) {
    m_MoneyToReceive = i_CoinAmount;
    m_OnRewardVideoCallback.push_back(std::move(i_RewardVideoCallResult));
    m_OnClaimSuccess.push_back(std::move(i_OnClaimSuccess));
    m_OnClaimFailed.push_back(std::move(i_OnClaimFailed));
    m_OnClaimCompleted.push_back(std::move(i_OnClaimCompleted));
}
void Button_ClaimMoney_RV_1::SetCoins(int value) { m_MoneyToReceive = value; }
void Button_ClaimMoney_RV_1::ResetEvents() {
    m_OnRewardVideoCallback.clear();
    m_OnClaimSuccess.clear();
    m_OnClaimFailed.clear();
    m_OnClaimCompleted.clear();
}
int Button_ClaimMoney_RV_1::SectorOfAngle(float) const { return -1; }
void Button_ClaimMoney_RV_1::UpdateMultiplierPick() {}
void Button_ClaimMoney_RV_1::OnRewardVideoCallResult(eRewardVideoCallResult) {}
void Button_ClaimMoney_RV_1::OnClaimSuccess() {}
void Button_ClaimMoney_RV_1::OnClaimFailed() {}
void Button_ClaimMoney_RV_1::OnInteractivityChanged(bool, eButtonInteractivityChangeReason) {}
void Button_ClaimMoney_RV_1::Awake() {}
void Button_ClaimMoney_RV_1::OnEnable() {}
void Button_ClaimMoney_RV_1::Update() {}
void Button_ClaimMoney_RV_1::OnDisable() {}

}  // namespace QuorvGamesSDKSlim::UI
