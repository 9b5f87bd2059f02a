/*
 * Runs the rounds as a coroutine that drives the text, shape and cell managers between timed
 * waits, and settles the level's outcome once. Level start launches the loop, and level load
 * clears what the last level left. The outcome test is reached from the top of a round and from
 * outside calls; m_Checked keeps the first result until the next load.
 */
#include "game/round_manager.h"

#include "engine/tween/tweens.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "game/ai_manager.h"
#include "game/camera_follow.h"
#include "game/cells_manager.h"
#include "game/hand_tutorial.h"
#include "game/round_text_controller.h"
#include "game/shape_manager.h"
#include "game/stickmen_generator.h"
#include "presentation/haptic_manager.h"
#include "presentation/sound_manager.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

void Haptic(hex::HapticTypes type) {
    if (Managers::IsInstanceNull()) return;
    if (HapticManager* haptics = Managers::Instance().HapticManager.Get()) haptics->Haptic(type, false, true);
}

void Play(const std::shared_ptr<const hex::AudioClip>& clip) {
    if (clip && !SoundManager::IsInstanceNull()) SoundManager::Instance().PlaySFX(clip, 1.0f);
}

}  // namespace

void RoundManager::OnEnable() {
    m_levelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] {
        StopRounds();
        // A completion still waiting from a won level would otherwise end the newly loaded one.
        m_celebration.Kill();
        m_Checked = false;
    });
    m_levelStarted = GameManagerBase::OnLevelStarted.AddScoped([this] {
        // Ends a loop that may still be running, so two don't drive the managers at once.
        StopAllRoutines();
        m_rounds = StartRoutine(ControlRounds());
    });
}

void RoundManager::OnDisable() {
    m_levelLoaded.Reset();
    m_levelStarted.Reset();
}

bool RoundManager::IsPlayingRounds() const { return m_rounds.IsRunning(); }

bool RoundManager::StickmenDead() const { return StickmenGenerator::Instance().Stickmen.empty(); }

bool RoundManager::AIPlayersDead() const { return AIManager::Instance().AICount() <= 0; }

void RoundManager::StopRounds() {
    if (m_rounds.IsRunning()) StopRoutine(m_rounds);
    m_rounds = {};
}

hex::Routine RoundManager::ControlRounds() {
    const auto& play = GameConfig::Instance()->GamePlay;
    co_await hex::WaitUntil([] { return HandTutorial::Instance().PassedDrawingTutorial; });
    for (;;) {
        // Tested before a round begins, so a level that starts with one side empty is decided here
        // without a death report.
        if (StickmenDead() || AIPlayersDead()) {
            Check();
            co_return;
        }
        // The countdown runs beside this routine and is not awaited; the wait below sets the pace,
        // from the same number of seconds.
        RoundTextController::Instance().CountDown(play.PreRoundCountDown);
        ShapeManager::Instance().SelectShape();
        co_await hex::Wait(static_cast<float>(play.PreRoundCountDown));

        CellsManager::Instance().Highlight();
        co_await hex::Wait(static_cast<float>(play.DelayToShowInUI));

        OnHighlighted.Raise();
        RoundTextController::Instance().CountDown(play.RoundDuration);
        ShapeManager::Instance().ShowShape();
        co_await hex::Wait(static_cast<float>(play.RoundDuration));

        ShapeManager::Instance().HideShape();
        CellsManager::Instance().Fall();
        Play(m_FallSFX);
        OnCellsFall.Raise();
        co_await hex::Wait(static_cast<float>(play.DelayToRebuild));

        CellsManager::Instance().Fly();
        Haptic(hex::HapticTypes::SoftImpact);
        co_await hex::Wait(play.FlyAnimationDuration);

        OnRoundEnded.Raise();
        co_await hex::Wait(static_cast<float>(play.DelayToNextRound));
    }
}

void RoundManager::Check() {
    if (m_Checked) return;
    // Loss is tested first: if the last stickman and the last rival are both gone, the player
    // loses.
    const bool stickmenDead = StickmenDead();
    if (stickmenDead) {
        m_Checked = true;
        Haptic(hex::HapticTypes::Failure);
        Play(m_LoseSFX);
        GameManager::Instance().GameOver(true);
    } else if (AIPlayersDead()) {
        // Set before the event is raised, so a Check made by a listener returns at once.
        m_Checked = true;
        OnWon.Raise();
        Play(m_WinSFX);
        CameraFollow::Instance().IsZooming = true;
        m_celebration = hex::Tweens::DelayedCall(GameConfig::Instance()->GamePlay.CelebrationDuration, [] {
            Haptic(hex::HapticTypes::Success);
            GameManager::Instance().LevelCompleted();
        });
    }
    if (m_Checked) {
        StopRounds();
        // The loop's own hide step is not reached once it is stopped mid-round.
        ShapeManager::Instance().HideShape();
    }
}
