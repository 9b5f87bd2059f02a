#pragma once
// RoundManager: the rounds of a level as one timed routine, the round game's four static
// events, and the level's outcome.
//
// The round routine (ControlRounds, started when a level starts; every wait is game time):
// wait for the drawing tutorial; then each round: the pre-round countdown and the target
// chosen (PreRoundCountDown s), the target cells highlighted (DelayToShowInUI s), OnHighlighted
// and the round's countdown with the target shown (RoundDuration s), the other cells fall and
// OnCellsFall (DelayToRebuild s), they rise again (FlyAnimationDuration s), OnRoundEnded
// (DelayToNextRound s). With the defaults a round lasts 3 + 1 + 5 + 3 + 0.5 + 3 = 15.5 s.
//
// Check() decides the outcome; every death report calls it, so a level ends at the deciding
// death, mid-round too. The first decision stands: a loss fails the level without a revive
// offer, a win raises OnWon, zooms the camera and completes the level CelebrationDuration s
// later. A level load clears the decision and stops the routine and a pending completion.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/routine.h"
#include "engine/core/static_state.h"
#include "engine/tween/tween.h"
#include "framework/singleton.h"

class RoundManager final : public QuorvGamesSDKSlim::Singleton<RoundManager> {
public:
    static inline hex::StaticEvent<> OnHighlighted{"OnHighlighted"};
    static inline hex::StaticEvent<> OnRoundEnded{"OnRoundEnded"};
    static inline hex::StaticEvent<> OnCellsFall{"OnCellsFall"};
    static inline hex::StaticEvent<> OnWon{"OnWon"};

    // Designer-set sounds, played on the game's effect source (none: silent): the cells
    // starting to fall, a won and a lost level.
    std::shared_ptr<const hex::AudioClip> m_FallSFX;
    std::shared_ptr<const hex::AudioClip> m_WinSFX;
    std::shared_ptr<const hex::AudioClip> m_LoseSFX;

    void Check();

    bool IsChecked() const { return m_Checked; }
    // Whether the round routine is running.
    bool IsPlayingRounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool StickmenDead() const;
    bool AIPlayersDead() const;
    hex::Routine ControlRounds();
    void StopRounds();

    bool m_Checked = false;
    hex::RoutineHandle m_rounds;
    hex::Tween m_celebration;
    hex::ScopedSubscription m_levelLoaded;
    hex::ScopedSubscription m_levelStarted;
};
