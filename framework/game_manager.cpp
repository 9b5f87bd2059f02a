/*
 * Runs the level loop as a small state machine: each step sets the state, updates the counters,
 * tells the analytics and ads hooks, and then raises its static event. GameOver chooses between a
 * revive offer and a final failure by comparing the revives used with the remotely configured
 * maximum. The steps are virtual, so calls made inside the base reach the GameManager overrides,
 * which run the base step first and then open a screen or move the stored level. Storage, hooks
 * and screens may each be absent, and the loop then skips them.
 */
#include "framework/game_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/tween/tweens.h"
#include "framework/ads_level_hooks.h"
#include "framework/analytics_level_hooks.h"
#include "framework/game_config.h"
#include "framework/managers.h"
#include "framework/menu_screens.h"
#include "framework/storage_manager.h"
#include "framework/tween_ids.h"
#include "services/remote_settings_manager.h"

namespace QuorvGamesSDKSlim::GameManagerV1 {
namespace {

// The remote settings' handle of the revive count; a scene without remote settings (tests of
// the loop) reads the same stored key through a handle of its own.
QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase::FirebaseIntValue& MaxContinueAmountValue() {
    if (RemoteSettingsManager* remote = ::Managers::Instance().RemoteSettings.Get()) {
        return remote->FirebaseRemoteConfig().MaxContinueAmount;
    }
    // Built on the first call that finds no remote settings and kept until the program ends, so
    // the reference returned below stays valid.
    static QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfig defaults;
    return defaults.MaxContinueAmount;
}

StorageManager* Storage() { return ::Managers::Instance().Storage.Get(); }
// The ads facade is told of every level step; a scene without one (tests of the loop) has no ads.
IAdsLevelHooks* Ads() { return IAdsLevelHooks::Registered(); }
// Analytics likewise; it is told before the ads of a level's end, after them of a load.
IAnalyticsLevelHooks* Analytics() { return IAnalyticsLevelHooks::Registered(); }

}  // namespace

const char* ToString(eGameState state) {
    switch (state) {
        case eGameState::Idle: return "Idle";
        case eGameState::Playing: return "Playing";
        case eGameState::Paused: return "Paused";
        case eGameState::GamePreOver: return "GamePreOver";
        case eGameState::GameOver: return "GameOver";
        case eGameState::Finished: return "Finished";
        case eGameState::IsReloading: return "IsReloading";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new state is not named here.
    return "?";
}

void GameManagerBase::SetGameState(eGameState state) {
    // Setting the same state again writes no trace line, though callers still go on to raise their
    // events.
    if (hex::Trace::IsOn() && state != m_GameState) {
        hex::Trace::Line("game.state").Field("from", ToString(m_GameState)).Field("to", ToString(state));
    }
    m_GameState = state;
}

int GameManagerBase::MaxContinueAmount() const { return MaxContinueAmountValue().Value(); }

void GameManagerBase::SetMaxContinueAmount(int value) { MaxContinueAmountValue().SetValue(value); }

void GameManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    hex::Application::SetTargetFrameRate(60);
    GameConfig::Instance()->Debug.InitOnGameManagerAwakeEvent();
    if (StorageManager* storage = Storage()) {
        // Both attempt counters start from zero at each awake, so they count from this point and
        // not over the life of the install.
        storage->SetGameOverSessionAttempts(0);
        storage->SetGameWonSessionAttempts(0);
    }
    SetGameState(eGameState::Idle);
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    hex::Time::SetTimeScale(1.0f);
}

void GameManagerBase::OnEnable() {
    // The handler captures this, so the subscription must end before the object does; OnDisable
    // drops it by resetting the handle.
    m_remoteConfigUpdated =
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddScoped([this](bool updated) { OnFirebaseRemotConfigUpdated(updated); });
}
void GameManagerBase::OnDisable() { m_remoteConfigUpdated.Reset(); }

void GameManagerBase::Start() { LevelLoaded(); }

void GameManagerBase::SetDefaultFPS() { hex::Application::SetTargetFrameRate(60); }

void GameManagerBase::KillAllTweensWithExclusionsList() {
    hex::Tweens::KillAllExcept(TweenIDsBase::IdsToExcludeFromGameReset());
}

void GameManagerBase::LevelLoaded() {
    if (IAdsLevelHooks* ads = Ads()) ads->LevelLoaded();
    if (IAnalyticsLevelHooks* analytics = Analytics()) analytics->LevelLoaded();
    OnLevelLoaded.Raise();
}

void GameManagerBase::StartGame() { LevelStarted(); }

void GameManagerBase::LevelStarted() {
    SetGameState(eGameState::Playing);
    CurrContinueAmount = 0;
    if (IAnalyticsLevelHooks* analytics = Analytics()) analytics->LevelStarted();
    OnLevelStarted.Raise();
}

// With a maximum of 1, the first failure compares 0 >= 1 and offers a revive; LevelContinue raises
// the count to 1, and the next failure compares 1 >= 1 and is final. A maximum of 0 makes every
// failure final.
void GameManagerBase::GameOver(bool i_ForceNoContinue) {
    if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue) {
        LevelFailedNoContinue();
    } else {
        LevelFailed();
    }
}

// Neither the services nor the attempt counter hear of this failure, because the player may still
// revive. They are told in LevelFailedNoContinue, once it is final.
void GameManagerBase::LevelFailed() {
    SetGameState(eGameState::GamePreOver);
    OnLevelFailed.Raise();
}

void GameManagerBase::LevelFailedNoContinue() {
    SetGameState(eGameState::GameOver);
    // Counted before the hooks and the event, so whoever reads the counter from there already sees
    // this failure included.
    if (StorageManager* storage = Storage()) storage->SetGameOverSessionAttempts(storage->GameOverSessionAttempts() + 1);
    if (IAnalyticsLevelHooks* analytics = Analytics()) analytics->LevelFailed();
    if (IAdsLevelHooks* ads = Ads()) ads->LevelFailed();
    OnLevelFailedNoContinue.Raise();
    // After the handlers, which save the level's outcome; runs off the main thread.
    hex::Prefs::Sync(hex::SyncPoint::LevelEnd);
}

void GameManagerBase::LevelContinue() {
    SetGameState(eGameState::Playing);
    // Only LevelContinue uses up a revive; offering one in LevelFailed costs nothing. LevelStarted
    // and Reset put the count back to 0.
    CurrContinueAmount += 1;
    if (IAnalyticsLevelHooks* analytics = Analytics()) analytics->LevelContinued();
    OnLevelContinue.Raise();
}

void GameManagerBase::LevelCompleted() {
    SetGameState(eGameState::Finished);
    if (StorageManager* storage = Storage()) storage->SetGameWonSessionAttempts(storage->GameWonSessionAttempts() + 1);
    if (IAnalyticsLevelHooks* analytics = Analytics()) analytics->LevelCompleted();
    if (IAdsLevelHooks* ads = Ads()) ads->LevelCompleted();
    OnLevelCompleted.Raise();
    hex::Prefs::Sync(hex::SyncPoint::LevelEnd);
}

// State, revive count, tweens and time scale are restored before the event, so handlers see an
// idle loop at normal speed, and tweens they start are not killed by this reset. The level load
// comes last, after the handlers have cleaned up.
void GameManagerBase::Reset(GameEvent& resetEvent) {
    SetGameState(eGameState::Idle);
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    hex::Time::SetTimeScale(1.0f);
    resetEvent.Raise();
    LevelLoaded();
}

void GameManagerBase::ResetGame() { Reset(OnGameReset); }

void GameManagerBase::ResetLevel() { Reset(OnLevelReset); }

void GameManagerBase::PauseGame() {
    // Only a playing level becomes Paused, but the event is raised in any state. Pausing in
    // Finished therefore leaves Finished in place, and UnPauseGame does not turn it into Playing.
    if (m_GameState == eGameState::Playing) SetGameState(eGameState::Paused);
    OnGamePause.Raise();
}

void GameManagerBase::UnPauseGame() {
    if (m_GameState == eGameState::Paused) SetGameState(eGameState::Playing);
    OnGameUnPause.Raise();
}

// A level in any other state, Paused included, is reset and started afresh, so the simulate
// entries act on a running level.
void GameManagerBase::EnsurePlaying() {
    if (m_GameState == eGameState::Playing) return;
    ResetGame();
    StartGame();
}

void GameManagerBase::SimulateLevelCompleted() {
    EnsurePlaying();
    LevelCompleted();
}

void GameManagerBase::SimulateLevelFailedWithRevive() {
    EnsurePlaying();
    // With a maximum of 0, GameOver(false) would go straight to the final failure. Raising it to 1
    // and clearing the used count makes the test 0 >= 1, so the revive is offered.
    if (MaxContinueAmount() == 0) SetMaxContinueAmount(1);
    CurrContinueAmount = 0;
    GameOver(false);
}

void GameManagerBase::SimulateLevelFailed() {
    EnsurePlaying();
    GameOver(true);
}

void GameManagerBase::SimulatePrevLevel() {
    if (StorageManager* storage = Storage()) {
        // Never goes below the start level: stepping back from DefaultStartlevel stays there.
        // SimulateNextLevel has no matching upper limit.
        storage->SetCurrentLevel(std::max(storage->CurrentLevel() - 1, storage->DefaultStartlevel));
    }
    ResetGame();
}

void GameManagerBase::SimulateNextLevel() {
    if (StorageManager* storage = Storage()) storage->SetCurrentLevel(storage->CurrentLevel() + 1);
    ResetGame();
}

void GameManagerBase::SimulateResetLevel() {
    EnsurePlaying();
    ResetLevel();
}

void GameManagerBase::SimulateResetGame() { ResetGame(); }

}  // namespace QuorvGamesSDKSlim::GameManagerV1

namespace {
using QuorvGamesSDKSlim::IMenuScreens;

// Screens are opened by name through the registered screen manager. A scene without one
// (tests of the loop, tools) opens nothing and has no screen open; the loop never makes one.
void OpenMenuScreen(const char* name) {
    if (IMenuScreens* screens = IMenuScreens::Registered()) screens->OpenMenuScreen(name);
}
bool IsScreenOpened(const char* name) {
    IMenuScreens* screens = IMenuScreens::Registered();
    return screens && screens->IsScreenOpened(name);
}
}  // namespace

void GameManager::OnAwakeEvent() {
    GameManagerBase::OnAwakeEvent();
    // Replaces the current level with the highest one reached, after the base has set the loop to
    // Idle and before Start announces the level load.
    if (StorageManager* storage = ::Managers::Instance().Storage.Get()) storage->SetCurrentLevel(storage->HighScoreLevel());
}

void GameManager::LevelFailed() {
    GameManagerBase::LevelFailed();
    OpenMenuScreen("Screen_LevelFailedwithRevive");
}

// When the revive screen is open and the setting is off, the player has already seen a failure
// screen, so the game resets at once. Without a screen manager IsScreenOpened is false and
// OpenMenuScreen does nothing, so the loop stays in GameOver until someone resets it.
void GameManager::LevelFailedNoContinue() {
    GameManagerBase::LevelFailedNoContinue();
    if (GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen ||
        !IsScreenOpened("Screen_LevelFailedwithRevive")) {
        OpenMenuScreen("Screen_LevelFailed");
    } else {
        ResetGame();
    }
}

void GameManager::LevelCompleted() {
    GameManagerBase::LevelCompleted();
    OpenMenuScreen("Screen_LevelCompleted");
    // Advanced last, so the hooks, the event handlers and the opening of the screen still see the
    // level just completed as the current one.
    if (StorageManager* storage = ::Managers::Instance().Storage.Get()) storage->SetCurrentLevel(storage->CurrentLevel() + 1);
}
