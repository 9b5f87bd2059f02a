/*
 * Drives a claim block whose reward is a base amount times a multiplier read from a swinging
 * needle. While the button permits it, each frame turns the needle's angle into a sector and the
 * sector into a multiplier, and a change sends the new product to the sender of the current mode.
 * On a claim, the video result comes first and stores the angle; success then restores that angle,
 * recomputes the amount and sends it, while failure resumes or resets the needle. Outcomes are
 * passed on to subscriber lists that grow with Set and are emptied by ResetEvents.
 */
#include "economy/button_claim_money_rv.h"

#include <cmath>
#include <utility>

#include "economy/coin_sender.h"
#include "economy/collectable_sender.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/trace.h"
#include "engine/ui/rect_transform.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button_rv.h"

namespace QuorvGamesSDKSlim::UI {

namespace {
constexpr const char* k_RewardArrowName = "Reward Arrow";
constexpr const char* k_CoinGroupName = "Coin Group Reward";
constexpr const char* k_PayoutReason = "level_complete_claim";
constexpr int k_BaseMultiplier = 2;  // sector i pays x(i + 2)

// Runs every callback of a list copied first: a callback may subscribe or reset the list.
template <class... Args>
void RunAll(std::vector<std::function<void(Args...)>> callbacks, Args... args) {
    for (const auto& callback : callbacks) callback(args...);
}
}  // namespace

// Set-up ----------------------------------------------------------------------------------------

void Button_ClaimMoney_RV_1::Awake() { FindReferences(); }

// Runs on waking and again on each enable; only empty references are looked up, so ones assigned
// beforehand are kept. The order matters: both senders are read from the claim button and the
// rotator from the arrow, so those two must be found first.
void Button_ClaimMoney_RV_1::FindReferences() {
    hex::Transform* self = &transform();
    if (!m_ClaimRV) m_ClaimRV = GetComponentInChildren<ExtendedButton_RV>(true);
    if (ExtendedButton_RV* claim = m_ClaimRV.Get()) {
        if (!m_MultipliedCoinSender) m_MultipliedCoinSender = claim->GetComponent<Collectable::CollectableSender>();
        if (!m_MultipliedCoinSenderLegacy) m_MultipliedCoinSenderLegacy = claim->GetComponent<Collectable::CoinSender>();
    }
    if (!m_RewardArrowTransform) {
        m_RewardArrowTransform = ExtensionMethods::FindDeepChild<hex::RectTransform>(self, k_RewardArrowName);
    }
    if (!m_RewardArrowRotator && m_RewardArrowTransform) {
        m_RewardArrowRotator = m_RewardArrowTransform->GetComponent<Animation::Rotator>();
    }
    if (!m_CoinGroupScaler) m_CoinGroupScaler = ExtensionMethods::FindDeepChild<Animation::Scaler>(self, k_CoinGroupName);
    // Both senders get the reason whatever the mode, because the mode is only read when an amount
    // is set or sent.
    if (Collectable::CollectableSender* sender = m_MultipliedCoinSender.Get()) sender->m_PayoutReason = k_PayoutReason;
    if (Collectable::CoinSender* sender = m_MultipliedCoinSenderLegacy.Get()) sender->m_PayoutReason = k_PayoutReason;
}

void Button_ClaimMoney_RV_1::OnEnable() {
    FindReferences();
    const MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
    m_MultiplierAngles = menus.ClaimMultiplierAngles;
    // The pick is reset by plain assignment, without SetPick; the UpdatePayableAmount call at the
    // end of this method brings the sender up to date.
    m_LastMultiplierPick = 0;
    m_MoneyMultiplier = k_BaseMultiplier;

    if (Animation::Rotator* needle = m_RewardArrowRotator.Get()) {
        // One swing from +swing to -swing, then back (yoyo), for ever; the start is what a
        // reset brings back.
        const float swing = menus.ClaimNeedleSwingAngle;
        // The old animation is stopped before the needle is placed, so that it can't move it
        // again, and SetInitialValues must follow the placement to record +swing as the start. The
        // final rotation is an offset from that start: with a swing of 80 the needle starts at 80,
        // turns by -160 and ends at -80.
        needle->StopAnimation();
        needle->IsLocal = true;
        needle->transform().SetLocalRotation(hex::Quat::Euler(0, 0, swing));
        needle->SetInitialValues();
        needle->FinalLocalRotation = {0, 0, -2 * swing};
        needle->Duration = menus.RV_NeedleRotationDuration;
        needle->Ease = menus.RV_NeedleRotationEase;
        needle->LoopCount = -1;
        needle->LoopType = hex::LoopType::Yoyo;
    }

    if (ExtendedButton_RV* claim = m_ClaimRV.Get()) {
        // A video's outcome may come after this enabling is over (the request outlives the
        // screen in the ads code): it belongs to the enabling that asked for it, and one that
        // comes once the block is disabled or enabled again pays nothing and tells no one.
        const hex::Ref<Button_ClaimMoney_RV_1> self(this);
        // Each handler keeps the count of its own enabling. If a video was requested in enabling 3
        // and the block has since been enabled again, m_enabling is 4 and the outcome is dropped.
        // The reference is tested first because the block itself may be gone by then.
        const unsigned enabling = ++m_enabling;
        const auto current = [self, enabling] { return self && self->isActiveAndEnabled() && self->m_enabling == enabling; };
        claim->Setup(
            [self, current](eRewardVideoCallResult result) {
                if (current()) self->OnRewardVideoCallResult(result);
            },
            [self, current] {
                if (current()) self->OnClaimSuccess();
            },
            [self, current] {
                if (current()) self->OnClaimFailed();
            },
            RewardVideoPlacementIDs::LevelCompleted_ClaimRV,
            [self](bool interactable, eButtonInteractivityChangeReason reason) {
                if (self) self->OnInteractivityChanged(interactable, reason);
            });
        // A button that is already usable starts the needle here; otherwise the needle waits for
        // OnInteractivityChanged.
        if (claim->interactable()) StartNeedle();
    }
    UpdatePayableAmount();
}

void Button_ClaimMoney_RV_1::OnDisable() {
    if (m_ResetEventsOnDisable) ResetEvents();
}

// Subscribers -------------------------------------------------------------------------------------

void Button_ClaimMoney_RV_1::Set(int i_CoinAmount, std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
                                 std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
                                 std::function<void()> i_OnClaimCompleted) {
    SetCoins(i_CoinAmount);
    // Empty callbacks are left out because RunAll calls its entries unchecked, and calling an
    // empty std::function throws. Passing the same callback in two Set calls makes it run twice
    // per outcome.
    if (i_RewardVideoCallResult) m_OnRewardVideoCallback.push_back(std::move(i_RewardVideoCallResult));
    if (i_OnClaimSuccess) m_OnClaimSuccess.push_back(std::move(i_OnClaimSuccess));
    if (i_OnClaimFailed) m_OnClaimFailed.push_back(std::move(i_OnClaimFailed));
    if (i_OnClaimCompleted) m_OnClaimCompleted.push_back(std::move(i_OnClaimCompleted));
}

void Button_ClaimMoney_RV_1::SetCoins(int value) {
    m_MoneyToReceive = value;
    UpdatePayableAmount();
}

void Button_ClaimMoney_RV_1::ResetEvents() {
    m_OnRewardVideoCallback.clear();
    m_OnClaimSuccess.clear();
    m_OnClaimFailed.clear();
    m_OnClaimCompleted.clear();
}

// The multiplier ----------------------------------------------------------------------------------

bool Button_ClaimMoney_RV_1::IsCollectablesMode() const { return GameConfig::Instance()->HUD.IsUseCollectables; }

// Has to follow every change of the base reward or the multiplier, since the sender is given the
// finished product and not its factors.
void Button_ClaimMoney_RV_1::UpdatePayableAmount() {
    if (IsCollectablesMode()) {
        if (Collectable::CollectableSender* sender = m_MultipliedCoinSender.Get()) sender->Set(PayableAmount());
    } else {
        if (Collectable::CoinSender* sender = m_MultipliedCoinSenderLegacy.Get()) sender->SetCoins(PayableAmount());
    }
}

// fmod keeps the sign, so the angle is first lifted into 0 to 360 and then folded: 285 becomes
// -75. With the default borders, 30 lies between 45 and 15 and gives sector 1 (x3), while 200
// becomes -160 and gives -1. An angle exactly on a shared border belongs to the lower sector
// number, as 45 matches sector 0 first. Fewer than two borders always give -1.
int Button_ClaimMoney_RV_1::SectorOfAngle(float degrees) const {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    for (std::size_t i = 0; i + 1 < m_MultiplierAngles.size(); ++i) {
        if (m_MultiplierAngles[i + 1] <= a && a <= m_MultiplierAngles[i]) return static_cast<int>(i);
    }
    return -1;
}

void Button_ClaimMoney_RV_1::UpdateMultiplierPick() {
    const hex::RectTransform* needle = m_RewardArrowTransform.Get();
    if (!needle) return;
    const int sector = SectorOfAngle(needle->localEulerAngles().z);
    // An unchanged sector returns early, so the coin group pops once per change and not on every
    // frame.
    if (sector < 0 || sector == m_LastMultiplierPick) return;
    SetPick(sector);
    if (Animation::Scaler* pop = m_CoinGroupScaler.Get()) {
        pop->StopAnimation();
        pop->StartAnimation();
    }
}

// Sets the pick and its multiplier together so that they can't disagree; sector 3 gives x5. It
// doesn't pop the coin group, which lets a failed claim return to x2 quietly.
void Button_ClaimMoney_RV_1::SetPick(int sector) {
    m_LastMultiplierPick = sector;
    m_MoneyMultiplier = sector + k_BaseMultiplier;
    UpdatePayableAmount();
}

void Button_ClaimMoney_RV_1::Update() {
    const ExtendedButton_RV* claim = m_ClaimRV.Get();
    // With DisableVisualOnClick off, the needle is still read while the button is not
    // interactable.
    if (claim && (claim->interactable() || !claim->DisableVisualOnClick)) UpdateMultiplierPick();
}

// The needle --------------------------------------------------------------------------------------

void Button_ClaimMoney_RV_1::StartNeedle() {
    if (Animation::Rotator* needle = m_RewardArrowRotator.Get()) needle->RestartAnimation();
}

void Button_ClaimMoney_RV_1::PauseNeedle() {
    if (Animation::Rotator* needle = m_RewardArrowRotator.Get()) needle->PauseAnimation();
}

void Button_ClaimMoney_RV_1::ResetNeedle() {
    if (Animation::Rotator* needle = m_RewardArrowRotator.Get()) needle->ResetValues();
}

// The claim button's outcomes -----------------------------------------------------------------------

void Button_ClaimMoney_RV_1::OnRewardVideoCallResult(eRewardVideoCallResult i_Result) {
    // The needle is paused before its angle is stored. OnClaimSuccess relies on this value, so a
    // successful result must be handled before it; until one has been, the stored rotation is the
    // identity, which reads as 0 degrees.
    if (i_Result == eRewardVideoCallResult::Success) {
        PauseNeedle();
        if (const hex::RectTransform* needle = m_RewardArrowTransform.Get()) m_LastPickedAngle = needle->localRotation();
    }
    RunAll<eRewardVideoCallResult>(m_OnRewardVideoCallback, i_Result);
}

void Button_ClaimMoney_RV_1::OnClaimSuccess() {
    // The reward is the multiplier under the needle when the player tapped, whatever the
    // needle did while the video played.
    PauseNeedle();
    // The pick is read from the needle's transform, so the stored rotation has to be put back
    // before UpdateMultiplierPick.
    if (hex::RectTransform* needle = m_RewardArrowTransform.Get()) needle->SetLocalRotation(m_LastPickedAngle);
    UpdateMultiplierPick();
    // Needed even after the pick, which returns without touching the sender when the sector is the
    // same as before.
    UpdatePayableAmount();
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("claim.success").Field("multiplier", m_MoneyMultiplier).Field("amount", PayableAmount());
    }

    // The list is copied into the closure, so a ResetEvents call before the sender finishes, for
    // example on disable, doesn't silence these subscribers. They are called by the sender,
    // whereas the success subscribers are called here, once the send has been requested.
    auto completed = [callbacks = m_OnClaimCompleted] { RunAll<>(callbacks); };
    if (IsCollectablesMode()) {
        if (Collectable::CollectableSender* sender = m_MultipliedCoinSender.Get()) sender->Send(std::move(completed));
    } else {
        if (Collectable::CoinSender* sender = m_MultipliedCoinSenderLegacy.Get()) sender->SendCoins(std::move(completed));
    }
    RunAll<>(m_OnClaimSuccess);
}

void Button_ClaimMoney_RV_1::OnClaimFailed() {
    const ExtendedButton_RV* claim = m_ClaimRV.Get();
    // A button that can be tapped again lets the needle go on from where it paused. Otherwise
    // Update may no longer read the needle, so the pick is set to sector 0 by hand along with the
    // needle's return to its start.
    if (claim && claim->interactable()) {
        if (Animation::Rotator* needle = m_RewardArrowRotator.Get()) needle->ContinueAnimation();
    } else {
        SetPick(0);
        ResetNeedle();
    }
    RunAll<>(m_OnClaimFailed);
}

void Button_ClaimMoney_RV_1::OnInteractivityChanged(bool i_Interactable, eButtonInteractivityChangeReason) {
    // Becoming usable restarts the swing instead of continuing a paused one.
    if (i_Interactable) {
        StartNeedle();
    } else {
        PauseNeedle();
    }
}

}  // namespace QuorvGamesSDKSlim::UI
