#pragma once
// CoinSender: launches a number of pooled coin images (EarnCoinUI) from its icon to a coin
// counter (the HUD's by default), each carrying a share of the amount; the amount reaches the
// stored coins piece by piece as the coins land. This is the coin-mode path; the collectable
// mode sends through CollectableSender.
//
// A send promises the whole amount first (CoinPromise::ToCoinsAmount, so nothing is lost if
// the flight is cut short), then each landing coin pays its CoinCost through the promise. A
// send ends early, paying the rest at once, when the sender is disabled or destroyed, on a
// game or level reset, or when a new send starts on the same sender. Coins of an ended send
// still in the air pay nothing and run nothing, and its completion callback never runs.
//
// Settings: the EarnObject map entry for m_CoinSenderType (Default when the type has none),
// or m_EarnObjectUIAnimData when the type is Override. A CoinsNumber of 0 launches nothing and
// never completes. Delays between launches are game seconds; a zero delay still waits for the
// next frame. Haptics are dropped during HapticsCooldown game seconds after each one played.
//
// Children found when the component wakes: "Coin Text" (label, optional) and "Coin Icon"
// (launch point; the sender's own rectangle when missing). Main thread only.

#include <functional>
#include <string>

#include "economy/big_number.h"
#include "economy/coin_promise.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/game_config.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CoinUpdater;
class EarnCoinUI;

class CoinSender : public hex::Behaviour {
public:
    // Designer settings -----------------------------------------------------------------------
    bool m_IsUseTextFormat = false;         // format the amount into the label's authored "{0}"
    bool m_IsOverrideTarget = false;        // fly to m_CoinsTarget instead of the HUD counter
    hex::Ref<CoinUpdater> m_CoinsTarget;
    eCoinSenderType m_CoinSenderType = eCoinSenderType::Default;
    EarnObjectUIAnimData m_EarnObjectUIAnimData;  // used when the type is Override
    bool m_IsDecreaseSendAmount = false;    // count the label down as coins leave
    // The reason the coins are paid for (traced with the promise).
    std::string m_PayoutReason = "collect";

    // Scene references (found by child name when the component wakes, when not set before).
    hex::Ref<hex::Text> m_CoinText;
    hex::Ref<hex::RectTransform> m_CoinIcon;

    // Sets the amount to send (coins, >= 0) and shows it on the label.
    void SetCoins(int amount);
    // Launches the coins from m_CoinIcon; i_OnComplete (may be empty) runs once, when the whole
    // amount has landed. Settles a send still running first. Needs the object active.
    void SendCoins(std::function<void()> i_OnComplete);
    // Editor test hook: sends without a callback.
    void SendCoinsTest() { SendCoins({}); }

    int CoinsValue() const { return m_CoinsValue; }
    int ReceivedCoinsValue() const { return m_ReceivedCoinsValue; }
    int SentCoinsValue() const { return m_SentCoinsValue; }
    bool IsSending() const { return m_promise.IsActive(); }
    bool IsHapticsCooldown() const { return m_IsHapticsCooldown; }
    // The coin launched last (none before the first launch; it may have landed since).
    EarnCoinUI* EarnCoinUIDummy() const { return m_EarnCoinUIDummy.Get(); }

    // The settings this sender uses now (nullptr: no entry and no Default, a configuration error).
    const EarnObjectUIAnimData* AnimData() const;
    // Where its coins land now (nullptr when there is no target).
    hex::RectTransform* Target() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    hex::Routine SendRoutine(hex::Ref<hex::RectTransform> launch, hex::Ref<hex::RectTransform> target,
                             EarnObjectUIAnimData data, unsigned generation);
    void OnCoinArrived(EarnCoinUI& coin, unsigned generation);
    void PlayHaptic(hex::HapticTypes type);
    void ShowAmount(int value);
    // Pays what the running send still owes and ends it.
    void SettleSend();

    int m_CoinsValue = 0;
    int m_ReceivedCoinsValue = 0;
    int m_SentCoinsValue = 0;
    hex::Ref<EarnCoinUI> m_EarnCoinUIDummy;
    bool m_IsHapticsCooldown = false;
    std::function<void()> m_SendCompleteCallback;
    CapturedTextFormat m_TextFormat;

    CoinPromise m_promise;
    unsigned m_generation = 0;  // counts sends; a coin pays only into the send that launched it
    hex::RoutineHandle m_sendRoutine;
    hex::ScopedSubscription m_onGameReset;
    hex::ScopedSubscription m_onLevelReset;
};

}  // namespace QuorvGamesSDKSlim::Collectable
