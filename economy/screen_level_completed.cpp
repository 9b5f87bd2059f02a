/*
 * Runs one opening of the level-completed screen, from enabling to the game reset that follows its
 * close. OnEnable numbers the opening, clears its state and wires the buttons with handlers tied
 * to that number. OnScreenOpenEnd then picks the skin to fill and animates its progress, or turns
 * to the cash variant. A button press or a video outcome starts a payout, whose completion leads
 * through a short delay to the close; declining the skin closes without one. The flags m_open,
 * m_closing, m_videoRequested and m_payoutStarted decide which late calls still count, so they
 * must be reset before the handlers are handed out.
 */
#include "economy/screen_level_completed.h"

#include <cmath>
#include <utility>

#include "economy/button_claim_money_rv.h"
#include "economy/collectable_sender.h"
#include "economy/reward_pictures.h"
#include "economy/shop_manager.h"
#include "economy/ui_confetti.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button_fade_anim.h"
#include "ui/extended_button_rv.h"

using QuorvGamesSDKSlim::eRewardVideoCallResult;
using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::RewardVideoPlacementIDs;
using QuorvGamesSDKSlim::TweenData;
using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::Collectable::CollectableSender;
using QuorvGamesSDKSlim::Shop::ItemData;
using QuorvGamesSDKSlim::Shop::ShopManager;
using QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1;
using QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;

namespace {

// OnEnable gives each of these two reasons to the sender that pays it: the first to the plain
// reward's, the second to the skin video's.
constexpr const char* k_ReasonNoThanks = "level_complete";
constexpr const char* k_ReasonSkin = "level_complete_skin";
// A float product a hair below a whole percent still shows that percent (0.7f x 100 is
// 69.99999); anything a real share below it does not.
constexpr double k_PercentTolerance = 1e-4;

// An empty handle is skipped, so a layout that lacks a part still opens.
void SetShown(const hex::Ref<hex::GameObject>& go, bool shown) {
    if (hex::GameObject* object = go.Get()) object->SetActive(shown);
}

// For a component handle the whole object that carries it is switched, not the component alone.
template <class T>
void SetShown(const hex::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

void Emit(const hex::Ref<UIConfetti>& emitter, bool play) {
    UIConfetti* e = emitter.Get();
    if (!e) return;
    if (play) {
        e->Play();
    } else {
        e->Stop();
    }
}

}  // namespace

// --- Settings and pure parts -------------------------------------------------------------------

float LevelCompletedScreenBase::m_FillDuration() { return m_MenuVars().LevelCompleteFillDuration; }

// Measures how far i_Level has come from the previous skin's level to the current one's. With no
// previous skin, a skin required at level 5 and level 1 completed, the span is 5 and the result 1
// - 4/5 = 0.2. Nothing is clamped: the result stays within 0 to 1 only while the level lies
// between the two required levels.
float LevelCompletedScreenBase::FillProgression(int i_Level, const ItemData& i_Current, const ItemData* i_Previous) {
    const int previous = i_Previous ? i_Previous->RequiredLevel : 0;
    // The conversion to double comes before the subtraction, so neither this difference nor the
    // division below is done in integers.
    const double span = static_cast<double>(i_Current.RequiredLevel) - previous;
    // No span (no previous skin and a skin required at level 0): that level is reached.
    if (span <= 0) return 1.0f;
    // With levels 3 and 6 as the bounds and level 4 completed this gives 1 - 2/3, a third; at
    // level 6 it gives exactly 1, which is what m_IsSkinFilled tests for.
    return static_cast<float>(1.0 - (static_cast<double>(i_Current.RequiredLevel) - i_Level) / span);
}

// Rounds down, so an unfinished fill does not read as 100%: 0.9999 gives 99.99 and shows "99%",
// while 0.7f gives 69.99999, is lifted over 70 by the tolerance and shows "70%".
std::string LevelCompletedScreenBase::PercentText(float i_Value) {
    const double percent = std::floor(static_cast<double>(i_Value) * 100.0 + k_PercentTolerance);
    // The cast to a whole number keeps std::to_string from printing decimals.
    return std::to_string(static_cast<long>(percent)) + "%";
}

// --- References ----------------------------------------------------------------------------------

void LevelCompletedScreenBase::SetRefs() {
    MenuScreenBase::SetRefs();
    hex::Transform* root = &transform();
    auto find = [root](const char* name) { return ExtensionMethods::FindDeepChild<hex::GameObject>(root, name); };
    m_LevelNumber = ExtensionMethods::FindDeepChild<hex::Text>(root, "Title Level");
    m_ClaimRV = ExtensionMethods::FindDeepChild<Button_ClaimMoney_RV_1>(root, "Claim RV Button");
    // Both are cleared first, so a repeated set-up that finds no claim block keeps no handle from
    // an earlier one.
    m_ClaimRVExtendedButton = nullptr;
    m_ClaimButtonParent = nullptr;
    if (Button_ClaimMoney_RV_1* claim = m_ClaimRV.Get()) {
        const auto buttons = claim->GetComponentsInChildren<ExtendedButton_RV>(true);
        if (!buttons.empty()) m_ClaimRVExtendedButton = buttons.front();
        m_ClaimButtonParent = &claim->gameObject();
    }
    // One object serves three handles here: the button that fades in, the sender that pays its
    // coins, and the object that ShowParts shows or hides.
    m_NoThanks = ExtensionMethods::FindDeepChild<ExtendedButton_FadeAnim>(root, "No Thanks Button");
    m_CoinSender = ExtensionMethods::FindDeepChild<CollectableSender>(root, "No Thanks Button");
    m_NoThanksParent = find("No Thanks Button");
    m_RewardSkinSilhouette = ExtensionMethods::FindDeepChild<hex::Image>(root, "Reward Skin Silhouette");
    m_RewardSkinFill = ExtensionMethods::FindDeepChild<hex::Image>(root, "Reward Skin Fill");
    m_RewardSkinSilhouetteComplete = ExtensionMethods::FindDeepChild<hex::Image>(root, "Reward Skin Silhouette Complete");
    m_RewardSkinFillComplete = ExtensionMethods::FindDeepChild<hex::Image>(root, "Reward Skin Fill Complete");
    // The same child as m_RewardSkinSilhouetteComplete, looked up a second time for its Scaler.
    m_FillSkinScaler = ExtensionMethods::FindDeepChild<Scaler>(root, "Reward Skin Silhouette Complete");
    m_RewardCoinSender = ExtensionMethods::FindDeepChild<CollectableSender>(root, "Reward Coins");
    m_TitleLevel = find("Title Level");
    m_TitleComplete = find("Title Complete");
    m_TitleNewSkin = find("Title New Skin");
    m_CashRoot = find("Cash Root");
    m_SkinFillProgressRoot = find("Skin Fill Progress Root");
    m_SkinFillCompleteRoot = find("Skin Fill Complete Root");
    m_GetSkinButton = ExtensionMethods::FindDeepChild<ExtendedButton_RV>(root, "Get Skin Button");
    m_LoseSkinButton = ExtensionMethods::FindDeepChild<ExtendedButton_FadeAnim>(root, "Lose Skin Button");
    m_FillProgressionText = ExtensionMethods::FindDeepChild<hex::Text>(root, "Fill Progression Text");
    m_UnlockSkinParticles = ExtensionMethods::FindDeepChild<UIConfetti>(root, "Unlock Skin Particles");
    m_UnlockSkinParticlesIdle = ExtensionMethods::FindDeepChild<UIConfetti>(root, "Unlock Skin Particles Idle");

    // The variants show and hide these buttons while the screen is open, after they were set
    // up; the screen resets them itself (at its close and when it is disabled), so hiding one
    // must not unwire it.
    for (QuorvGamesSDKSlim::UI::ExtendedButton* button :
         {static_cast<QuorvGamesSDKSlim::UI::ExtendedButton*>(m_NoThanks.Get()),
          static_cast<QuorvGamesSDKSlim::UI::ExtendedButton*>(m_GetSkinButton.Get()),
          static_cast<QuorvGamesSDKSlim::UI::ExtendedButton*>(m_LoseSkinButton.Get())}) {
        if (button) button->ResetOnDisable = false;
    }
}

// --- Opening ---------------------------------------------------------------------------------------

template <class... Args>
std::function<void(Args...)> LevelCompletedScreenBase::ForOpening(void (LevelCompletedScreenBase::*i_Call)(Args...)) {
    // The outcome of a video or a flight may come after this screen is gone or open again:
    // the handler holds a handle and the opening's number, not the screen.
    const hex::Ref<LevelCompletedScreenBase> self(this);
    // The number is copied when the handler is made, so ForOpening has to be called after OnEnable
    // has raised m_opening. A handler made in opening 3 finds m_opening at 4 once the screen has
    // been enabled again, and does nothing.
    const unsigned opening = m_opening;
    return [self, opening, i_Call](Args... args) {
        if (LevelCompletedScreenBase* screen = self.Get(); screen && screen->Offering(opening)) {
            (screen->*i_Call)(args...);
        }
    };
}

void LevelCompletedScreenBase::OnEnable() {
    MenuScreenBase::OnEnable();
    // Raised before any handler is made below, which also cuts off the handlers of earlier
    // openings. The first opening gets number 1, so the initial 0 in m_resetFor matches none.
    ++m_opening;
    m_open = true;
    m_closing = false;
    m_videoRequested = false;
    m_payoutStarted = false;
    // A tween or a delay left from the last opening would write its fill into this one or close
    // it.
    m_fillTween.Kill();
    m_closeDelay.Kill();
    m_fillProgression = 0;
    m_currentItem.reset();
    m_previousItem.reset();

    // The skin video shares its start and failure handlers with the claim block; only the success
    // handlers differ.
    if (ExtendedButton_RV* getSkin = m_GetSkinButton.Get()) {
        getSkin->Setup(ForOpening(&LevelCompletedScreenBase::onRVButtonCallback),
                       ForOpening(&LevelCompletedScreenBase::getSkinSuccessCallback),
                       ForOpening(&LevelCompletedScreenBase::onRVClaimFailed),
                       RewardVideoPlacementIDs::LevelCompleted_ClaimRV);
    }
    if (ExtendedButton_FadeAnim* lose = m_LoseSkinButton.Get()) {
        lose->Setup(m_NoThanksTween(), ForOpening(&LevelCompletedScreenBase::loseSkinPressed));
    }
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get()) {
        noThanks->Setup(m_NoThanksTween(), ForOpening(&LevelCompletedScreenBase::OnNoThanksButtonClick));
    }
    if (Button_ClaimMoney_RV_1* claim = m_ClaimRV.Get()) {
        claim->Set(m_MoneyToReceive, ForOpening(&LevelCompletedScreenBase::onRVButtonCallback),
                   ForOpening(&LevelCompletedScreenBase::onRVClaimSuccess),
                   ForOpening(&LevelCompletedScreenBase::onRVClaimFailed),
                   ForOpening(&LevelCompletedScreenBase::onClaimFinished));
    }

    m_MoneyToReceive = k_BaseReward;
    // Amount and reason are loaded into the senders now; a press later only has to call Send with
    // a completion handler.
    if (CollectableSender* sender = m_CoinSender.Get()) {
        sender->m_PayoutReason = k_ReasonNoThanks;
        sender->Set(m_MoneyToReceive);
    }
    if (CollectableSender* sender = m_RewardCoinSender.Get()) {
        sender->m_PayoutReason = k_ReasonSkin;
        sender->Set(m_MoneyToReceive * 2);
    }
    if (hex::Text* title = m_LevelNumber.Get()) {
        title->SetText("LEVEL " + std::to_string(StorageManager::Instance().CurrentLevel()));
    }
    PlayConfetti();
    // The progress variant stands in, at zero, until OnScreenOpenEnd knows whether there is a skin
    // to fill.
    ShowProgressVariant();
}

// Clearing m_open makes Offering false, so handlers still held by a video or a coin flight do
// nothing from here on. The next OnEnable sets it again.
void LevelCompletedScreenBase::OnDisable() {
    m_open = false;
    m_fillTween.Kill();
    m_closeDelay.Kill();
    // Disabled without a close (a game reset puts the screens to rest): its buttons must not
    // stay wired to an opening that is over, or the next opening's set-up would find them set.
    ResetButtonsState();
    MenuScreenBase::OnDisable();
}

void LevelCompletedScreenBase::OnScreenOpenEnd() {
    MenuScreenBase::OnScreenOpenEnd();
    // The screen may have been disabled or asked to close while it was still opening; no fill may
    // start then.
    if (!m_open || m_closing) return;

    const int level = StorageManager::Instance().CurrentLevel() - 1;
    const ShopManager& shop = ShopManager::Instance();
    const ItemData* current = shop.GetCurrentItemToFill();
    const ItemData* previous = shop.GetPreviousItemToFill();
    // No skin lies ahead, so there is nothing to fill: m_fillProgression stays 0 and the coins are
    // the only offer.
    if (!current) {
        if (hex::Trace::IsOn()) hex::Trace::Line("level_complete.fill").Field("level", level).Field("item", "none");
        ShowCashVariant();
        return;
    }
    // Kept as copies, because the skin is unlocked only after a video, and it must be the one
    // shown here whatever the shop would name by then.
    m_currentItem = *current;
    if (previous) m_previousItem = *previous;

    const std::shared_ptr<hex::Sprite>& sprite = RewardPictures::Of(*current);
    // All four images get the same sprite, so the fill lies exactly over its silhouette and the
    // figure does not change when the complete variant replaces the progress one.
    for (const hex::Ref<hex::Image>& image :
         {m_RewardSkinSilhouette, m_RewardSkinFill, m_RewardSkinSilhouetteComplete, m_RewardSkinFillComplete}) {
        if (hex::Image* i = image.Get()) i->SetSprite(sprite);
    }

    m_fillProgression = FillProgression(level, *current, previous);
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("level_complete.fill")
            .Field("level", level)
            .Field("item", *current)
            .Field("progress", m_fillProgression);
    }
    ShowFill(0);
    // Runs from 0 to the share reached, so a third ends at "33%" and the screen stays in the
    // progress variant. The callbacks use this directly, which is why OnDisable has to kill the
    // tween.
    m_fillTween = hex::Tweens::To(
                      this, [] { return 0.0f; }, [this](float v) { ShowFill(v); }, m_fillProgression, m_FillDuration())
                      .OnComplete([this] {
                          // Checked again at the end of the animation, since a close may have been
                          // asked for while it ran.
                          if (m_IsSkinFilled() && m_open && !m_closing) ShowCompleteVariant();
                      });
    // The player has to decide about the skin: the plain reward and the claim are no longer
    // offered, even should the fill outlast the No thanks button's fade-in.
    if (m_IsSkinFilled()) {
        if (ExtendedButton_RV* claim = m_ClaimRVExtendedButton.Get()) claim->SetInteractable(false);
        if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get()) {
            // The pending fade-in is killed before the button is switched off, so it cannot bring
            // the button back afterwards.
            hex::Tweens::Kill(noThanks->FadeDelayTweenID());
            noThanks->SetInteractable(false);
        }
    }
}

// Marks the opening as closing before the base class starts its work, so a press, an outcome or a
// finished flight that comes during the close animation is dropped by Offering. The pending
// delayed close is no longer needed and is killed.
void LevelCompletedScreenBase::Close(bool i_Animate) {
    m_closing = true;
    m_closeDelay.Kill();
    MenuScreenBase::Close(i_Animate);
}

void LevelCompletedScreenBase::OnScreenCloseEnd() {
    // Read before the base call, so the reset is booked to the opening that has just closed even
    // if m_opening changes during that call.
    const unsigned opening = m_opening;
    MenuScreenBase::OnScreenCloseEnd();
    // Once per opening: the close that ends it loads the next level.
    if (m_resetFor == opening) return;
    m_resetFor = opening;
    GameManager::Instance().ResetGame();
}

// --- Variants ----------------------------------------------------------------------------------------

void LevelCompletedScreenBase::ShowParts(bool i_LevelTitles, bool i_Progress, bool i_Complete, bool i_Cash) {
    // i_Complete decides more than its own root: it swaps the claim and No thanks buttons for the
    // two skin buttons and plays or stops the unlock emitters. A variant without it therefore also
    // ends an idle emitter left playing by an earlier opening.
    SetShown(m_TitleLevel, i_LevelTitles);
    SetShown(m_TitleComplete, i_LevelTitles);
    SetShown(m_TitleNewSkin, i_Complete);
    SetShown(m_SkinFillProgressRoot, i_Progress);
    SetShown(m_SkinFillCompleteRoot, i_Complete);
    SetShown(m_CashRoot, i_Cash);
    SetShown(m_GetSkinButton, i_Complete);
    SetShown(m_LoseSkinButton, i_Complete);
    SetShown(m_ClaimButtonParent, !i_Complete);
    SetShown(m_NoThanksParent, !i_Complete);
    Emit(m_UnlockSkinParticles, i_Complete);
    Emit(m_UnlockSkinParticlesIdle, i_Complete);
}

void LevelCompletedScreenBase::ShowProgressVariant() {
    m_variant = eLevelCompletedVariant::Progress;
    ShowParts(true, true, false, false);
    // Both are put back to zero here, or the last opening's share would show until the new fill
    // starts.
    if (hex::Image* fill = m_RewardSkinFill.Get()) fill->SetFillAmount(0);
    if (hex::Text* text = m_FillProgressionText.Get()) text->SetText(PercentText(0));
}

void LevelCompletedScreenBase::ShowCashVariant() {
    m_variant = eLevelCompletedVariant::Cash;
    ShowParts(true, false, false, true);
}

// Reached only when a full fill has finished animating. The pop starts after ShowParts, once the
// complete root has been switched on.
void LevelCompletedScreenBase::ShowCompleteVariant() {
    m_variant = eLevelCompletedVariant::Complete;
    ShowParts(false, false, true, false);
    if (Scaler* scaler = m_FillSkinScaler.Get()) scaler->StartAnimation();
}

// Picture and text are set from the same value, so they agree on each step of the tween.
void LevelCompletedScreenBase::ShowFill(float i_Value) {
    if (hex::Image* fill = m_RewardSkinFill.Get()) fill->SetFillAmount(i_Value);
    if (hex::Text* text = m_FillProgressionText.Get()) text->SetText(PercentText(i_Value));
}

void LevelCompletedScreenBase::PlayConfetti() {
    for (const hex::Ref<UIConfetti>& confetti : m_Confetti) Emit(confetti, true);
}

// --- Handlers ----------------------------------------------------------------------------------------

void LevelCompletedScreenBase::onRVButtonCallback(eRewardVideoCallResult i_Result) {
    // Only a video that starts holds the screen; a refused request leaves it as it was.
    if (i_Result != eRewardVideoCallResult::Success) return;
    // Set before any outcome can count: the success and failure handlers of the claim ignore a
    // call while this is false.
    m_videoRequested = true;
    SetButtonsInteractivityOff(true);
}

// The claim block passes on the outcome of whichever video its button asked for, so an outcome
// that arrives in an opening which asked for none (the video was asked for by an opening that
// is over) is not this opening's, and neither is the completion of what it pays.
void LevelCompletedScreenBase::onRVClaimSuccess() {
    if (!m_videoRequested) return;
    // Lets onClaimFinished accept the completion that follows. No sender is started here, since
    // the claim block pays with its own.
    m_payoutStarted = true;
    ResetButtonsState();
    PlayConfetti();
}

void LevelCompletedScreenBase::onRVClaimFailed() {
    if (!m_videoRequested) return;
    // m_videoRequested stays set, so the outcome of another try in the same opening is still
    // taken.
    SetButtonsInteractivityOn();
}

void LevelCompletedScreenBase::OnNoThanksButtonClick() {
    // Set before Send: if the completion came straight from that call, onClaimFinished would
    // otherwise drop it and the screen would stay open.
    m_payoutStarted = true;
    ResetButtonsState();
    if (CollectableSender* sender = m_CoinSender.Get()) {
        sender->Send(ForOpening(&LevelCompletedScreenBase::onClaimFinished));
    } else {
        // Without a sender no completion would ever come, so the close is started by hand.
        onClaimFinished();
    }
}

void LevelCompletedScreenBase::getSkinSuccessCallback() {
    m_payoutStarted = true;
    if (CollectableSender* sender = m_RewardCoinSender.Get()) {
        sender->Send(ForOpening(&LevelCompletedScreenBase::onClaimFinished));
    }
    ResetButtonsState();
    PlayConfetti();
    // The item stored at the open's end is unlocked while its coins are on their way; the unlock
    // does not wait for the flight.
    if (m_currentItem) ShopManager::Instance().UnlockItem(*m_currentItem);
    // The counterpart of the Send above for a layout without that sender, placed last so the close
    // delay starts after the unlock.
    if (!m_RewardCoinSender) onClaimFinished();
}

// Nothing is paid, so there is no flight to wait for and no delay before the close.
void LevelCompletedScreenBase::loseSkinPressed() { CloseOnce(); }

void LevelCompletedScreenBase::onClaimFinished() {
    // Ignores a completion with no payout of this opening behind it, one that comes during the
    // close, and a second one while the delay already runs, which would otherwise start the wait
    // again.
    if (!m_payoutStarted || m_closing || m_closeDelay.IsActive()) return;
    const hex::Ref<LevelCompletedScreenBase> self(this);
    const unsigned opening = m_opening;
    // The delayed call checks the opening once more, since the screen may be gone or reopened when
    // it fires. It runs in real time, so a paused or slowed game still closes the screen.
    m_closeDelay = hex::Tweens::DelayedCall(
        k_CloseDelay,
        [self, opening] {
            if (LevelCompletedScreenBase* screen = self.Get(); screen && screen->Offering(opening)) screen->CloseOnce();
        },
        /*ignoreTimeScale=*/true);
}

void LevelCompletedScreenBase::CloseOnce() {
    // A second request while a close is under way must not start another one.
    if (m_closing) return;
    Close();
}
