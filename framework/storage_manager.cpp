/*
 * Keeps the player's lasting values in hex::Prefs under fixed keys and raises events when coins,
 * collectables or consent change. Coins live either in the Coin collectable or in the plain
 * CoinsAmount entry, and the HUD configuration decides which at the time of the call. Earned coins
 * take two steps: a promise raises an owed entry, then payments move shares of it into the
 * balance. Waking counts the launch and pays what an earlier run still owed. Level, score and
 * session counters stay in memory and update their lasting counterparts as they grow.
 */
#include "framework/storage_manager.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/prefs.h"
#include "framework/game_config.h"

namespace QuorvGamesSDKSlim {
namespace {

// These strings are the entry names in the store. Changing one makes a value saved under the old
// name unreachable, and its getter then returns the fallback.
constexpr std::string_view k_GameLaunchCount = "GameLaunchCount";
constexpr std::string_view k_IsGDPRConsentGiven = "IsGDPRConsentGiven";
constexpr std::string_view k_CurrentLevelAttempts = "CurrentLevelAttempts";
constexpr std::string_view k_TotalAttempts = "TotalAttempts";
constexpr std::string_view k_TotalGameWins = "TotalGameWins";
constexpr std::string_view k_HighScore = "HighScore";
constexpr std::string_view k_HighScoreLevel = "HighScoreLevel";
constexpr std::string_view k_CoinsAmount = "CoinsAmount";
constexpr std::string_view k_IsSFXMuted = "IsSFXMuted";
constexpr std::string_view k_IsMusicMuted = "IsMusicMuted";
constexpr std::string_view k_IsVibrationOn = "IsVibrationOn";
constexpr std::string_view k_TotalVideosWatched = "TotalVideosWatched";
constexpr std::string_view k_TotalInterstitialsWatched = "TotalInterstitialsWatched";
constexpr std::string_view k_OwedPrefix = "Owed.";

// A write that fails is reported by the store itself (on stderr even with logging off) and
// leaves the old value readable; the setters below raise their events only for stored values.
int GetInt(std::string_view key, int fallback) { return hex::Prefs::GetInt(key, fallback); }
// Returns whether the value was stored, which the setters with events use to decide whether to
// raise them.
bool SetInt(std::string_view key, int v) { return hex::Prefs::SetInt(key, v); }
bool GetBool(std::string_view key, bool fallback) { return hex::Prefs::GetInt(key, fallback ? 1 : 0) == 1; }
void SetBool(std::string_view key, bool v) { hex::Prefs::SetInt(key, v ? 1 : 0); }

// The coin mode. It is read from the configuration on every call, so nothing here has to be
// refreshed when it changes.
bool UsesCollectables() { return GameConfig::Instance()->HUD.IsUseCollectables; }

std::string OwedKey(std::string_view destination) { return std::string(k_OwedPrefix).append(destination); }

}  // namespace

// The base wakes first. The count goes from 0 to 1 on the very first launch, so GameLaunchCount
// includes the current run.
void StorageManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    SetGameLaunchCount(GameLaunchCount() + 1);
    // A process that was killed with coins in the air owes them to the player.
    PayAllOwed();
}

int StorageManagerBase::GameLaunchCount() const { return GetInt(k_GameLaunchCount, 0); }
void StorageManagerBase::SetGameLaunchCount(int v) { SetInt(k_GameLaunchCount, v); }
bool StorageManagerBase::IsGDPRConsentGiven() const { return GetBool(k_IsGDPRConsentGiven, false); }
// Calls the store directly because SetBool drops the result, and the event must follow only a
// successful write.
void StorageManagerBase::SetIsGDPRConsentGiven(bool v) {
    if (hex::Prefs::SetInt(k_IsGDPRConsentGiven, v ? 1 : 0)) OnGDPRConsentStored.Raise(v);
}
int StorageManagerBase::CurrentLevelAttempts() const { return GetInt(k_CurrentLevelAttempts, 0); }
void StorageManagerBase::SetCurrentLevelAttempts(int v) { SetInt(k_CurrentLevelAttempts, v); }
int StorageManagerBase::TotalAttempts() const { return GetInt(k_TotalAttempts, 0); }
void StorageManagerBase::SetTotalAttempts(int v) { SetInt(k_TotalAttempts, v); }
int StorageManagerBase::TotalGameWins() const { return GetInt(k_TotalGameWins, 0); }
void StorageManagerBase::SetTotalGameWins(int v) { SetInt(k_TotalGameWins, v); }
int StorageManagerBase::HighScore() const { return GetInt(k_HighScore, 0); }
void StorageManagerBase::SetHighScore(int v) { SetInt(k_HighScore, v); }
// Without an entry this gives DefaultStartlevel, so with the default of 1, reaching level 1 writes
// nothing and reaching level 2 stores 2.
int StorageManagerBase::HighScoreLevel() const { return GetInt(k_HighScoreLevel, DefaultStartlevel); }
void StorageManagerBase::SetHighScoreLevel(int v) { SetInt(k_HighScoreLevel, v); }
bool StorageManagerBase::IsSFXMuted() const { return GetBool(k_IsSFXMuted, false); }
void StorageManagerBase::SetIsSFXMuted(bool v) { SetBool(k_IsSFXMuted, v); }
bool StorageManagerBase::IsMusicMuted() const { return GetBool(k_IsMusicMuted, false); }
void StorageManagerBase::SetIsMusicMuted(bool v) { SetBool(k_IsMusicMuted, v); }
bool StorageManagerBase::IsVibrationOn() const { return GetBool(k_IsVibrationOn, true); }
void StorageManagerBase::SetIsVibrationOn(bool v) { SetBool(k_IsVibrationOn, v); }
int StorageManagerBase::TotalVideosWatched() const { return GetInt(k_TotalVideosWatched, 0); }
void StorageManagerBase::SetTotalVideosWatched(int v) { SetInt(k_TotalVideosWatched, v); }
int StorageManagerBase::TotalInterstitialsWatched() const { return GetInt(k_TotalInterstitialsWatched, 0); }
void StorageManagerBase::SetTotalInterstitialsWatched(int v) { SetInt(k_TotalInterstitialsWatched, v); }

int StorageManagerBase::CoinsAmount() const {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return GetCollectable(Collectable::eCollectableType::Coin);
    return GetInt(k_CoinsAmount, 0);
}

void StorageManagerBase::SetCoinsAmount(int v) {
    if (GameConfig::Instance()->HUD.IsUseCollectables) {
        // No event is raised here: this virtual call reaches StorageManager's override, which
        // reports the coin amount itself. Raising it here too would notify listeners twice.
        SetCollectable(Collectable::eCollectableType::Coin, v);
        return;
    }
    if (SetInt(k_CoinsAmount, v)) OnCoinsAmountChanged.Raise(v);
}

int StorageManagerBase::GetCollectable(Collectable::eCollectableType type) const {
    // The configured initial value is only a fallback for reading and is not written, so changing
    // it in the configuration also changes what a player without an entry sees.
    const int initial = GameConfig::Instance()->HUD.GetCollectableData(type).InitialValue;
    return GetInt(Collectable::ToString(type), initial);
}

void StorageManagerBase::SetCollectable(Collectable::eCollectableType type, int amount) {
    // The old amount has to be read before the write, since the event carries the difference:
    // going from 10 to 15 raises (type, 5, 15).
    const int old = GetCollectable(type);
    if (SetInt(Collectable::ToString(type), amount)) OnCollectableAmountChanged.Raise(type, amount - old, amount);
}

int StorageManagerBase::OwedCollectable(Collectable::eCollectableType type) const {
    return GetInt(OwedKey(Collectable::ToString(type)), 0);
}

// Promises add up: with 20 already owed, promising 30 leaves 50 owed. The balance does not move
// and no amount event is raised until a payment.
void StorageManagerBase::PromiseCollectable(Collectable::eCollectableType type, int amount, std::string_view reason) {
    const std::string_view destination = Collectable::ToString(type);
    SetInt(OwedKey(destination), OwedCollectable(type) + amount);
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("coins.earned").Field("amount", amount).Field("reason", reason).Field("destination", destination);
    }
}

// Moves a share from owed to balance. With a balance of 100, 30 owed and a share of 10, the batch
// stores 110 and 20. The share is not checked against the owed value, so callers must pass no more
// than was promised.
void StorageManagerBase::PayOwedCollectable(Collectable::eCollectableType type, int add) {
    const int old = GetCollectable(type);
    const int amount = old + add;
    hex::Prefs::Batch payment;
    payment.SetInt(Collectable::ToString(type), amount).SetInt(OwedKey(Collectable::ToString(type)), OwedCollectable(type) - add);
    // After a failed commit both entries keep their old values, so the share is still owed and no
    // event may announce it.
    if (!payment.Commit()) return;
    OnCollectableAmountChanged.Raise(type, add, amount);
    // The payment bypasses SetCollectable, whose override would normally report coins, so the coin
    // event has to be raised here.
    if (type == Collectable::eCollectableType::Coin) OnCoinsAmountChanged.Raise(amount);
}

int StorageManagerBase::OwedCoins() const {
    if (UsesCollectables()) return OwedCollectable(Collectable::eCollectableType::Coin);
    return GetInt(OwedKey(k_CoinsAmount), 0);
}

void StorageManagerBase::PromiseCoins(int amount, std::string_view reason) {
    if (UsesCollectables()) {
        PromiseCollectable(Collectable::eCollectableType::Coin, amount, reason);
        return;
    }
    // In this branch the mode is the plain one, so OwedCoins reads the same key that is written.
    SetInt(OwedKey(k_CoinsAmount), OwedCoins() + amount);
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("coins.earned").Field("amount", amount).Field("reason", reason).Field("destination", k_CoinsAmount);
    }
}

void StorageManagerBase::PayOwedCoins(int add) {
    if (UsesCollectables()) {
        PayOwedCollectable(Collectable::eCollectableType::Coin, add);
        return;
    }
    PayOwedLegacyCoins(add);
}

// Reads both entries by key instead of through CoinsAmount and OwedCoins. Those follow the coin
// mode, while PayAllOwed calls this in either mode and must reach the plain entries.
void StorageManagerBase::PayOwedLegacyCoins(int add) {
    const int amount = GetInt(k_CoinsAmount, 0) + add;
    hex::Prefs::Batch payment;
    payment.SetInt(k_CoinsAmount, amount).SetInt(OwedKey(k_CoinsAmount), GetInt(OwedKey(k_CoinsAmount), 0) - add);
    if (payment.Commit()) OnCoinsAmountChanged.Raise(amount);
}

void StorageManagerBase::PayAllOwed() {
    // Each destination by its own key, whatever the mode: a mode changed between two runs
    // still pays what the earlier one owed where it was meant to go.
    const auto recovered = [](int amount, std::string_view destination) {
        if (hex::Trace::IsOn()) hex::Trace::Line("coins.recovered").Field("amount", amount).Field("destination", destination);
    };
    if (const int owed = OwedCollectable(Collectable::eCollectableType::Coin); owed != 0) {
        PayOwedCollectable(Collectable::eCollectableType::Coin, owed);
        recovered(owed, Collectable::ToString(Collectable::eCollectableType::Coin));
    }
    if (const int owed = GetInt(OwedKey(k_CoinsAmount), 0); owed != 0) {
        PayOwedLegacyCoins(owed);
        recovered(owed, k_CoinsAmount);
    }
}

// The balance check comes before the batch is touched, so a refusal adds no coin write to it. An
// amount of 0 passes and still commits the caller's writes; a negative one is refused because it
// would add coins.
bool StorageManagerBase::SpendCoins(int amount, std::string_view reason, hex::KeyValueStore::Batch& with) {
    const int old = CoinsAmount();
    if (amount < 0 || old < amount) return false;
    const int left = old - amount;
    const bool collectables = UsesCollectables();
    with.SetInt(collectables ? Collectable::ToString(Collectable::eCollectableType::Coin) : k_CoinsAmount, left);
    if (!with.Commit()) return false;
    if (hex::Trace::IsOn()) hex::Trace::Line("coins.spent").Field("amount", amount).Field("reason", reason);
    // The events are raised directly, as going through SetCollectable would write the amount a
    // second time. Spending 20 of 50 leaves 30 and raises a change of -20.
    if (collectables) OnCollectableAmountChanged.Raise(Collectable::eCollectableType::Coin, left - old, left);
    OnCoinsAmountChanged.Raise(left);
    return true;
}

void StorageManagerBase::ClearPlayerPrefs() { hex::Prefs::DeleteAll(); }

// The comparison has to come before the assignment. Setting the same level again keeps the attempt
// count, and going back to a lower level leaves HighScoreLevel alone.
void StorageManagerBase::SetCurrentLevel(int v) {
    if (v != m_CurrentLevel) SetCurrentLevelAttempts(0);
    m_CurrentLevel = v;
    if (HighScoreLevel() < v) SetHighScoreLevel(v);
}

void StorageManagerBase::SetCurrentScore(int v) {
    m_CurrentScore = v;
    if (HighScore() < v) SetHighScore(v);
}

// A rise counts as one failure whatever its size, so going from 1 to 4 adds 1 to each lasting
// counter. An equal or lower value, such as a reset to 0, is just stored.
void StorageManagerBase::SetGameOverSessionAttempts(int v) {
    if (v > m_GameOverSessionAttempts) {
        // Both counters or neither, even if the process dies between them.
        hex::Prefs::Batch attempts;
        attempts.SetInt(k_CurrentLevelAttempts, CurrentLevelAttempts() + 1).SetInt(k_TotalAttempts, TotalAttempts() + 1);
        attempts.Commit();
        m_IsFirstAttempt = false;
    }
    m_GameOverSessionAttempts = v;
}

// Follows the same rule for wins: one rise, one win. Either outcome ends the first attempt, and no
// setter here turns that flag back on.
void StorageManagerBase::SetGameWonSessionAttempts(int v) {
    if (v > m_GameWonSessionAttempts) {
        m_IsFirstAttempt = false;
        SetTotalGameWins(TotalGameWins() + 1);
    }
    m_GameWonSessionAttempts = v;
}

// The timer stands still while the counter is 0 or less. With frames of 0.3 s it reaches 1.2 on
// the fourth frame, takes one off the counter and starts again from 0.
void StorageManagerBase::Update() {
    if (InterstitialCoolDownCounter <= 0) return;
    m_CoolDownTimer += hex::Time::deltaTime();
    // The excess over each second is dropped, so a countdown of n takes a little over n s.
    if (m_CoolDownTimer > 1.0f) {
        m_CoolDownTimer = 0;
        --InterstitialCoolDownCounter;
    }
}

}  // namespace QuorvGamesSDKSlim

// The base returns no result, so the value read back shows whether the write worked. If 10 is
// stored and writing 15 fails, 10 comes back and the coin event stays silent.
void StorageManager::SetCollectable(QuorvGamesSDKSlim::Collectable::eCollectableType type, int amount) {
    StorageManagerBase::SetCollectable(type, amount);
    // Reads back from the store's memory: equal exactly when the amount is what is stored.
    if (type == QuorvGamesSDKSlim::Collectable::eCollectableType::Coin && GetCollectable(type) == amount) {
        OnCoinsAmountChanged.Raise(amount);
    }
}
