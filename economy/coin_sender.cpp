#include "economy/coin_sender.h"

namespace QuorvGamesSDKSlim::Collectable {

void CoinSender::SetCoins(int amount) { m_CoinsValue = amount; }
void CoinSender::SendCoins(std::function<void()> i_OnComplete) { m_SendCompleteCallback = std::move(i_OnComplete); }
const EarnObjectUIAnimData* CoinSender::AnimData() const { return nullptr; }
hex::RectTransform* CoinSender::Target() const { return nullptr; }
void CoinSender::Awake() {}
void CoinSender::OnEnable() {}
void CoinSender::OnDisable() {}
void CoinSender::OnDestroy() {}

}  // namespace QuorvGamesSDKSlim::Collectable
