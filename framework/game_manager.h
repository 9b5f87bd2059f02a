#pragma once
// GameManagerBase / GameManager: the level loop. It holds the level state, counts revives,
// decides between a failure with a revive offer and a final one, tells the services about
// every level step and raises the static level events. It has no per-frame work: it changes
// state only when called. No operation checks the current state except the two pause
// operations and the simulate entries.

#include "engine/core/static_state.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

class GameManager;

namespace QuorvGamesSDKSlim::GameManagerV1 {

enum class eGameState {
    Idle = 0,
    Playing = 1,
    Paused = 2,
    GamePreOver = 3,
    GameOver = 4,
    Finished = 5,
    IsReloading = 6,
};
const char* ToString(eGameState state);

using GameEvent = hex::StaticEvent<>;
using LevelEvent = hex::StaticEvent<>;

class GameManagerBase : public Singleton<::GameManager> {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::GameManager; }

    eGameState GameState() const { return m_GameState; }
    void SetGameState(eGameState state);
    int CurrContinueAmount = 0;
    // The remotely configured number of revives per level (default 1).
    int MaxContinueAmount() const;
    void SetMaxContinueAmount(int value);

    // The level events. Handlers run in subscription order; subscribe when enabled and
    // unsubscribe when disabled.
    static inline GameEvent OnGameReset{"OnGameReset"};
    static inline GameEvent OnGamePause{"OnGamePause"};
    static inline GameEvent OnGameUnPause{"OnGameUnPause"};
    static inline GameEvent OnLevelReset{"OnLevelReset"};
    static inline LevelEvent OnLevelContinue{"OnLevelContinue"};
    static inline LevelEvent OnLevelStarted{"OnLevelStarted"};
    static inline LevelEvent OnLevelCompleted{"OnLevelCompleted"};
    static inline LevelEvent OnLevelLoaded{"OnLevelLoaded"};
    static inline LevelEvent OnLevelFailed{"OnLevelFailed"};
    static inline LevelEvent OnLevelFailedNoContinue{"OnLevelFailedNoContinue"};

    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated) { (void)i_IsUpdated; }
    // A failure: final when forced or when no revive is left, otherwise a revive is offered.
    virtual void GameOver(bool i_ForceNoContinue);
    virtual void ResetGame();
    virtual void ResetLevel();
    virtual void KillAllTweensWithExclusionsList();
    virtual void PauseGame();
    virtual void UnPauseGame();
    virtual void LevelLoaded();
    virtual void StartGame();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    virtual void LevelContinue();
    virtual void LevelFailed();
    virtual void LevelFailedNoContinue();
    virtual void SimulateLevelCompleted();
    virtual void SimulateLevelFailedWithRevive();
    virtual void SimulateLevelFailed();
    virtual void SimulatePrevLevel();
    virtual void SimulateNextLevel();
    virtual void SimulateResetLevel();
    virtual void SimulateResetGame();

    void SetDefaultFPS();
    void RaiseOnLevelCompleted() { OnLevelCompleted.Raise(); }
    void RaiseOnLevelContinue() { OnLevelContinue.Raise(); }

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void EnsurePlaying();
    // Idle, no revives used, tweens killed but the reserved ones, normal speed; then the
    // reset event and a fresh level load.
    void Reset(GameEvent& resetEvent);
    eGameState m_GameState = eGameState::Idle;
    hex::ScopedSubscription m_remoteConfigUpdated;
};

}  // namespace QuorvGamesSDKSlim::GameManagerV1

class GameManager final : public QuorvGamesSDKSlim::GameManagerV1::GameManagerBase {
public:
    // Opens the revive screen after the base.
    void LevelFailed() override;
    // Opens the fail screen after the base, or resets at once when the revive screen is
    // open and the configuration does not ask for the fail screen after it.
    void LevelFailedNoContinue() override;
    // Opens the completion screen after the base, then advances the level.
    void LevelCompleted() override;

protected:
    void OnAwakeEvent() override;
};
