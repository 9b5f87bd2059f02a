/*
 * Plays a countdown as a coroutine that pairs timed waits with scale tweens on the label's object.
 * A new countdown and a level load both go through Stop, so an old routine or tween cannot work
 * against the new one.
 */
#include "game/round_text_controller.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "presentation/sound_manager.h"

void RoundTextController::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Text = GetComponent<hex::Text>();
}

void RoundTextController::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] {
        Stop();
        SetText("");
    });
}

void RoundTextController::OnDisable() { m_levelLoaded.Reset(); }

void RoundTextController::SetText(const std::string& text) {
    if (hex::Text* label = m_Text.Get()) label->SetText(text);
}

void RoundTextController::Stop() {
    if (m_countdown.IsRunning()) StopRoutine(m_countdown);
    m_countdown = {};
    m_scale.Kill();
}

void RoundTextController::CountDown(int start) {
    SetText("");
    Stop();
    m_countdown = StartRoutine(AnimateCountDown(start));
}

hex::Routine RoundTextController::AnimateCountDown(int start) {
    const float duration = GameConfig::Instance()->HUD.CountDownAnimationDuration;
    for (int n = start; n >= 0; --n) {
        // The growth may still be running here: with a duration of 0.8 s it spans 0.4 to 1.2 s,
        // past the start of the next second.
        m_scale.Kill();
        m_scale = hex::Tweens::Scale(transform(), 0.0f, duration / 2.0f);
        co_await hex::Wait(duration / 2.0f);
        // Zero is a blank, silent step that lets the 1 shrink away.
        SetText(n > 0 ? std::to_string(n) : std::string());
        if (n > 0 && m_TickSFX && !SoundManager::IsInstanceNull()) SoundManager::Instance().PlaySFX(m_TickSFX, 1.0f);
        m_scale.Kill();
        m_scale = hex::Tweens::Scale(transform(), 1.0f, duration);
        // Fills the step up to one second: 0.4 + 0.6 for a duration of 0.8.
        co_await hex::Wait(1.0f - duration / 2.0f);
    }
}
