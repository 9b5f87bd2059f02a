#pragma once
// RoundTextController: the big countdown number of a round, on the HUD text it sits on.
//
// CountDown(start) shows start, start - 1, ..., 1 and then a blank, one number per second of
// game time: each number shrinks to nothing over half of CountDownAnimationDuration, changes,
// and grows back over CountDownAnimationDuration (the next change comes first when that is
// longer than the rest of its second). A new countdown replaces the running one, and a level
// load stops it and clears the text. Each number shown ticks on the game's effect source.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_state.h"
#include "engine/tween/tween.h"
#include "framework/singleton.h"

namespace hex {
class Text;
}

class RoundTextController final : public QuorvGamesSDKSlim::Singleton<RoundTextController> {
public:
    // The text on the same object; found when the controller wakes.
    hex::Ref<hex::Text> m_Text;
    // Designer-set; none: silent.
    std::shared_ptr<const hex::AudioClip> m_TickSFX;

    void CountDown(int start);

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::Routine AnimateCountDown(int start);
    void Stop();
    void SetText(const std::string& text);

    hex::RoutineHandle m_countdown;
    hex::Tween m_scale;
    hex::ScopedSubscription m_levelLoaded;
};
