#pragma once
// StorageManagerBase / StorageManager: the player's lasting values. Every property reads
// and writes its own entry of the persisted key-value store at once (nothing is cached here;
// the store answers reads from memory and commits every write before it returns); booleans
// are stored as 1 or 0 and read as true exactly when the entry is 1. A write the store could
// not make is reported by the store and leaves the old value; the coin and collectable events
// are raised only for amounts that were stored. Beside them it keeps the level loop's per-run
// counters in memory.

#include <string_view>

#include "engine/core/static_state.h"
#include "engine/platform/key_value_store.h"
#include "framework/config_types.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

class StorageManager;

namespace QuorvGamesSDKSlim {

class StorageManagerBase : public Singleton<StorageManager> {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::StorageManager; }

    // Persisted ----------------------------------------------------------------------------
    int GameLaunchCount() const;
    void SetGameLaunchCount(int v);
    bool IsGDPRConsentGiven() const;
    void SetIsGDPRConsentGiven(bool v);
    int CurrentLevelAttempts() const;
    int TotalAttempts() const;
    int TotalGameWins() const;
    int HighScore() const;
    int HighScoreLevel() const;
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool v);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool v);
    bool IsVibrationOn() const;
    void SetIsVibrationOn(bool v);
    int TotalVideosWatched() const;
    void SetTotalVideosWatched(int v);
    int TotalInterstitialsWatched() const;
    void SetTotalInterstitialsWatched(int v);

    // Coins: the collectable Coin when the HUD configuration uses collectables, otherwise the
    // plain "CoinsAmount" entry (whose setter raises OnCoinsAmountChanged itself).
    int CoinsAmount() const;
    void SetCoinsAmount(int v);

    // Collectables, stored under their type's name with the configured initial value as
    // default. No bounds: callers check before subtracting.
    int GetCollectable(Collectable::eCollectableType type) const;
    virtual void SetCollectable(Collectable::eCollectableType type, int amount);
    void AddCollectable(Collectable::eCollectableType type, int add) { SetCollectable(type, GetCollectable(type) + add); }
    void SubtractCollectable(Collectable::eCollectableType type, int sub) {
        SetCollectable(type, GetCollectable(type) - sub);
    }

    // Coins in the air. A flight promises its whole amount before its first icon leaves and
    // pays each icon's share as it lands; what is promised and not yet paid is "owed" and kept
    // in the store per destination ("Owed.Coin" for the collectable, "Owed.CoinsAmount" for the
    // legacy value), so a process killed mid-flight pays it at its next start (PayAllOwed, at
    // wake). A payment adds to the amount and takes off the owed value in one store commit: a
    // kill between the two can neither lose nor double coins. Payments raise the same events as
    // SetCollectable / SetCoinsAmount. The coins destination follows the coin mode, as
    // CoinsAmount does. Trace: "coins.earned" {amount, reason, destination} per promise,
    // "coins.recovered" {amount, destination} per owed amount paid at wake.
    int OwedCollectable(Collectable::eCollectableType type) const;
    void PromiseCollectable(Collectable::eCollectableType type, int amount, std::string_view reason);
    void PayOwedCollectable(Collectable::eCollectableType type, int add);
    int OwedCoins() const;
    void PromiseCoins(int amount, std::string_view reason);
    void PayOwedCoins(int add);
    // Pays everything owed at once (what flights that cannot land any more still owe), each
    // destination by its own key whatever the mode; traced as "coins.recovered".
    void PayAllOwed();

    // Spends coins in one store commit with the caller's own writes (`with`): when the stored
    // coins cover `amount` (>= 0), the reduced amount is added to the batch and the whole batch
    // is committed; the coin events follow the commit, and the trace line "coins.spent"
    // {amount, reason}. False, with nothing written (the batch's writes are left uncommitted),
    // when the coins do not cover it or the commit fails. The destination follows the coin
    // mode, as CoinsAmount does.
    bool SpendCoins(int amount, std::string_view reason, hex::KeyValueStore::Batch& with);

    // Deletes every entry of the store (debug tools).
    void ClearPlayerPrefs();

    // In memory ----------------------------------------------------------------------------
    int DefaultStartlevel = 1;
    virtual int CurrentLevel() const { return m_CurrentLevel; }
    // A change of value zeroes CurrentLevelAttempts; exceeding HighScoreLevel raises it.
    virtual void SetCurrentLevel(int v);
    int CurrentScore() const { return m_CurrentScore; }
    void SetCurrentScore(int v);
    int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
    // Raising it counts a final failure: CurrentLevelAttempts and TotalAttempts + 1.
    void SetGameOverSessionAttempts(int v);
    int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
    // Raising it counts a win: TotalGameWins + 1.
    void SetGameWonSessionAttempts(int v);
    bool IsFirstAttempt() const { return m_IsFirstAttempt; }

    // Seconds left before an interstitial may show; counted down once per second of game time.
    int InterstitialCoolDownCounter = 0;

    static inline hex::StaticEvent<int> OnCoinsAmountChanged{"OnCoinsAmountChanged"};
    // The player's consent choice was stored (the consent screen's Accept stores true).
    static inline hex::StaticEvent<bool> OnGDPRConsentStored{"OnGDPRConsentStored"};
    static inline hex::StaticEvent<Collectable::eCollectableType, int, int> OnCollectableAmountChanged{
        "OnCollectableAmountChanged"};

protected:
    void OnAwakeEvent() override;
    void Update() override;

    void SetCurrentLevelAttempts(int v);
    void SetHighScoreLevel(int v);

private:
    // The legacy "CoinsAmount" and its owed value in one commit, then the coin event.
    void PayOwedLegacyCoins(int add);
    void SetTotalAttempts(int v);
    void SetTotalGameWins(int v);
    void SetHighScore(int v);

    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_GameOverSessionAttempts = 0;
    int m_GameWonSessionAttempts = 0;
    bool m_IsFirstAttempt = true;
    float m_CoolDownTimer = 0;
};

}  // namespace QuorvGamesSDKSlim

class StorageManager final : public QuorvGamesSDKSlim::StorageManagerBase {
public:
    // After the base: a coin collectable also reports the coin amount.
    void SetCollectable(QuorvGamesSDKSlim::Collectable::eCollectableType type, int amount) override;
};
