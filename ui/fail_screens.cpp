/*
 * Drives the two screens of a lost level: one restarts the level on a tap, the other offers a
 * timed revive. SetRefs finds the children that OnEnable then wires, so it has to run first; a
 * child that was not found is skipped. On the revive screen each enabling opens a numbered offer
 * and starts a tween that counts m_currReviveDuration down, redrawing the circle and the seconds
 * as it goes. The tween's end, the No thanks button and the video callbacks all check m_offerOpen,
 * directly or through Offering, so only the first of them to finish the offer takes effect.
 */
#include "ui/fail_screens.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button.h"
#include "ui/extended_button_fade_anim.h"
#include "ui/extended_button_rv.h"

using QuorvGamesSDKSlim::eRewardVideoCallResult;
using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::RewardVideoPlacementIDs;
using QuorvGamesSDKSlim::TweenData;
using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;

namespace {

// The shortest decimal form that reads back as the value: 10 shows as "10", 7.5 as "7.5".
std::string Decimal(float value) {
    // to_chars writes no terminator, so the string is cut from the range between buffer and end.
    // The shortest form of a float fits well within 32 characters; an error would give an empty
    // string.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string FailScreenLevelTitle() { return "LEVEL " + std::to_string(StorageManager::Instance().CurrentLevel()); }

// --- Screen_LevelFailed -----------------------------------------------------------------------

void Screen_LevelFailed::SetRefs() {
    MenuScreenBase::SetRefs();
    hex::Transform* root = &transform();
    // The label is nested below the content (inside "Panel" here, inside "LevelBadge" on the
    // revive screen), hence a search through all depths by name. Renaming the object in the layout
    // breaks the link.
    m_LevelNumber = ExtensionMethods::FindDeepChild<hex::Text>(root, "Level ID");
    m_TapToRestart = ExtensionMethods::FindDeepChild<ExtendedButton>(root, "Tap To Restart");
}

void Screen_LevelFailed::OnEnable() {
    MenuScreenBase::OnEnable();
    if (m_TapToRestart) m_TapToRestart->Setup([this] { OnTapToRestart(); });
    if (m_LevelNumber) m_LevelNumber->SetText(FailScreenLevelTitle());
}

void Screen_LevelFailed::OnTapToRestart() {
    GameManager::Instance().ResetGame();
    Close();
}

// --- Screen_LevelFailedwithRevive -------------------------------------------------------------

bool Screen_LevelFailedwithRevive::IsCountdownRunning() const { return m_CircleTween.IsPlaying(); }

void Screen_LevelFailedwithRevive::SetRefs() {
    MenuScreenBase::SetRefs();
    hex::Transform* root = &transform();
    m_LevelNumber = ExtensionMethods::FindDeepChild<hex::Text>(root, "Level ID");
    m_RVCircle = ExtensionMethods::FindDeepChild<hex::Image>(root, "RV Circle");
    m_ReviveTime = ExtensionMethods::FindDeepChild<hex::Text>(root, "Revive Time");
    // The same object as the line above, looked up for its other component: "Revive Time" carries
    // both the text and the Scaler that pops it.
    m_ReviveTimeScaler = ExtensionMethods::FindDeepChild<Scaler>(root, "Revive Time");
    m_ReviveButton = ExtensionMethods::FindDeepChild<ExtendedButton_RV>(root, "Revive Button");
    m_NoThanks = ExtensionMethods::FindDeepChild<ExtendedButton_FadeAnim>(root, "No Thanks Button");
}

void Screen_LevelFailedwithRevive::OnEnable() {
    MenuScreenBase::OnEnable();
    // The number tells offers apart when the screen is reopened. A callback made by enabling 1
    // that arrives during enabling 2 finds m_offerOpen true again, but 1 differs from 2, so
    // Offering turns it away.
    const unsigned offer = ++m_offer;
    m_offerOpen = true;

    // The video's outcome may come after this screen is gone (the request outlives it in the
    // ads code), so the handlers hold a handle, not the screen, and answer only this offer.
    const hex::Ref<Screen_LevelFailedwithRevive> self(this);
    if (m_ReviveButton) {
        m_ReviveButton->Setup(
            [self, offer](eRewardVideoCallResult result) {
                if (auto* screen = self.Get(); screen && screen->Offering(offer)) screen->RewardVideoButtonCallback(result);
            },
            [self, offer] {
                if (auto* screen = self.Get(); screen && screen->Offering(offer)) screen->ReviveSuccess();
            },
            [self, offer] {
                if (auto* screen = self.Get(); screen && screen->Offering(offer)) screen->ReviveFailed();
            },
            RewardVideoPlacementIDs::LevelFailedRevive_ReviveRV);
    }
    if (m_NoThanks) m_NoThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });

    const float total = m_MenuVars().TimeToAllowRevive;
    m_currReviveDuration = total;
    if (m_RVCircle) m_RVCircle->SetFillAmount(1);
    // A whole total matches what ShowSecondsLeft writes next: with 10 the label starts as "10",
    // and 9.98 rounded up is "10" again, so nothing pops until the time left has fallen to 9.
    if (m_ReviveTime) m_ReviveTime->SetText(Decimal(total));

    m_CircleTween.Kill();
    // The tween moves the field itself from total to 0 over total seconds. With linear easing its
    // value at each moment is therefore the seconds left, which the drawing code uses directly.
    m_CircleTween = hex::Tweens::To(
                        this, [this] { return m_currReviveDuration; }, [this](float v) { m_currReviveDuration = v; },
                        0.0f, total)
                        .SetEase(hex::Ease::Linear)
                        .OnUpdate([this] { ShowSecondsLeft(); })
                        .OnComplete([this] { GameOver(); });

    if (m_LevelNumber) m_LevelNumber->SetText(FailScreenLevelTitle());
}

void Screen_LevelFailedwithRevive::OnDisable() {
    // Closed before anything else, so a video callback or a GameOver call that still arrives finds
    // no open offer and does nothing.
    m_offerOpen = false;
    m_CircleTween.Kill();
    MenuScreenBase::OnDisable();
}

void Screen_LevelFailedwithRevive::ShowSecondsLeft() {
    const float total = m_MenuVars().TimeToAllowRevive;
    // The share of time left: 2.5 of 10 seconds gives a fill of 0.25. A total of zero shows an
    // empty circle instead of dividing by zero.
    if (m_RVCircle) m_RVCircle->SetFillAmount(total > 0 ? m_currReviveDuration / total : 0.0f);
    if (!m_ReviveTime) return;
    // Rounding up keeps the label at "1" through the last fraction of a second (0.3 shows as 1),
    // so "0" appears only when the time is really over.
    const std::string seconds = std::to_string(static_cast<long>(std::ceil(m_currReviveDuration)));
    // This runs on every tween update, so the label's own text serves as the memory of what was
    // last shown. Without this test the pop would restart on each update instead of once per
    // second.
    if (seconds == m_ReviveTime->text()) return;
    if (m_ReviveTimeScaler) m_ReviveTimeScaler->StartAnimation();
    m_ReviveTime->SetText(seconds);
}

void Screen_LevelFailedwithRevive::RewardVideoButtonCallback(eRewardVideoCallResult result) {
    // Only a video that starts holds the offer; a refused request leaves the countdown running.
    if (result != eRewardVideoCallResult::Success) return;
    // Blocking the buttons and pausing the tween belong together: neither No thanks nor the
    // countdown may end the level while the video plays. ReviveFailed undoes both.
    SetButtonsInteractivityOff(true);
    m_CircleTween.Pause();
}

void Screen_LevelFailedwithRevive::ReviveSuccess() {
    // The flag falls before LevelContinue is called, so nothing triggered by that call can also
    // end the level through GameOver.
    m_offerOpen = false;
    m_CircleTween.Kill();
    GameManager::Instance().LevelContinue();
    Close();
}

void Screen_LevelFailedwithRevive::ReviveFailed() {
    // Resumes from the seconds left at the pause, not from the full time. The offer stays open
    // under the same number, so the revive button's handlers remain valid for another try.
    m_CircleTween.Play();
    SetButtonsInteractivityOn();
}

void Screen_LevelFailedwithRevive::OnNoThanksButtonClick() { GameOver(); }

// Reached from the tween's completion and from No thanks. The flag lets the first caller through
// and makes a second one return, so the final failure is reported once per offer.
void Screen_LevelFailedwithRevive::GameOver() {
    if (!m_offerOpen) return;
    m_offerOpen = false;
    ResetButtonsState();
    // The game loop asks whether this screen is open to choose between the fail screen and an
    // immediate restart, so the screen closes only after the call.
    GameManager::Instance().GameOver(true);
    // After No thanks there is still time on the tween, so it is stopped here. Had it completed
    // during the call above, the cleared flag would have turned it away.
    m_CircleTween.Kill();
    Close();
}
