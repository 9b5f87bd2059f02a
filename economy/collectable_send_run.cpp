/*
 * Runs one send from promise to last landing: the amount is promised up front, split over icons,
 * and paid piece by piece as they arrive. Start stores the launch and begins the LaunchIcons
 * routine; each icon reports to OnArrived, which pays its value and calls Complete once the total
 * is reached. CutShort and Complete both settle the promise, so an interrupted send still pays in
 * full, but only Complete runs the callback. Both also move the generation on, which silences
 * icons still in the air.
 */
#include "economy/collectable_send_run.h"

#include <algorithm>
#include <utility>

#include "economy/collectable_ui.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "presentation/haptic_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {
constexpr const char* k_HapticsCooldownKey = "Collectable.HapticsCooldown";
}  // namespace

// Example: amount 103, ItemCost 10 and MaxAmount 8 give min(10, 8) = 8 icons with a share of 12
// and a rest of 7, and 8 * 12 + 7 = 103. An amount below ItemCost, say 5, would give no icon, so
// one icon carries all of it. A specific count may exceed the amount: 3 over 5 icons gives share 0
// and rest 3.
SendSplit SplitSend(int amount, const AnimationData::SendAnimData::BaseAnimData& mode) {
    SendSplit split;
    split.count = mode.IsSpecificAmount ? mode.SendAmount
                                        : std::min(mode.ItemCost > 0 ? amount / mode.ItemCost : 0, mode.MaxAmount);
    if (split.count > 0) {
        split.share = amount / split.count;
        split.rest = amount % split.count;
    } else if (!mode.IsSpecificAmount) {
        split = {1, amount, 0};
    }
    return split;
}

SendRun::SendRun(hex::Behaviour& owner) : m_owner(&owner), m_ownerRef(&owner) {}

SendRun::~SendRun() = default;

void SendRun::Listen() {
    m_gameReset = GameManagerV1::GameManagerBase::OnGameReset.AddScoped([this] { CutShort(); });
    m_levelReset = GameManagerV1::GameManagerBase::OnLevelReset.AddScoped([this] { CutShort(); });
}

void SendRun::StopListening() {
    m_gameReset.Reset();
    m_levelReset.Reset();
}

void SendRun::CutShort() {
    // The generation moves first, so nothing that happens while the rest is paid can be taken for
    // a landing of the current send. The completion is dropped before settling for the same
    // reason.
    ++m_generation;
    if (m_routine.IsRunning()) m_owner->StopRoutine(m_routine);
    m_routine = {};
    m_launch.completion = nullptr;
    m_promise.Settle();
}

void SendRun::PayAtOnce(eCollectableType type, int amount, const std::string& reason,
                        const std::function<void()>& completion) {
    CutShort();
    m_amount = amount;
    // Nothing flies, so the counts of an earlier send are cleared rather than left for the
    // sender's accessors to report.
    m_received = m_sent = 0;
    CoinPromise::ToCollectable(type, amount, reason).Settle();
    if (completion) completion();
}

void SendRun::Start(Launch launch) {
    // Must come before the new launch and promise are stored: it clears the stored completion and
    // settles the stored promise, which would then be the new ones.
    CutShort();
    if (launch.amount < 0) {
        hex::Log::Error("CollectableSender: cannot send a negative amount (", launch.amount, "); sending 0");
        launch.amount = 0;
    }
    m_launch = std::move(launch);
    m_amount = m_launch.amount;
    m_received = 0;
    m_sent = 0;
    m_promise = CoinPromise::ToCollectable(m_launch.type, m_amount, m_launch.reason);

    const SendSplit split = SplitSend(m_amount, m_launch.settings.ModeData());
    if (split.count <= 0) {
        // A specific count of 0 launches nothing, so nothing would ever land: the amount is
        // paid at once rather than lost, and the send never reports completion.
        hex::Log::Error("CollectableSender: the send settings launch no icon (IsSpecificAmount with SendAmount 0); ",
                        m_amount, " paid at once");
        CutShort();
        return;
    }
    if (!m_owner->gameObject().activeInHierarchy()) {
        // Its routine would not run: pay now rather than keep the screen waiting for icons.
        hex::Log::Error("CollectableSender: \"", m_owner->name(), "\" sends while inactive; ", m_amount, " paid at once");
        Complete();
        return;
    }
    m_routine = m_owner->StartRoutine(LaunchIcons(m_generation));
}

hex::Routine SendRun::LaunchIcons(std::uint32_t generation) {
    const AnimationData::SendAnimData& settings = m_launch.settings;
    const auto& mode = settings.ModeData();
    const SendSplit split = SplitSend(m_amount, mode);
    for (int i = 0; i < split.count; ++i) {
        // The send may have been cut or completed during the wait of the previous pass; without
        // this check the old routine would launch icons for a send that is already paid.
        if (generation != m_generation) co_return;
        // Both references are read again on each pass, because either rectangle can be destroyed
        // while the routine waits.
        hex::RectTransform* from = m_launch.from.Get();
        hex::RectTransform* to = m_launch.to.Get();
        hex::GameObject* object = (from && to) ? PoolManager::Instance().Dequeue(ePoolType::CollectableUI) : nullptr;
        CollectableUI* icon = object ? object->GetComponent<CollectableUI>() : nullptr;
        if (!icon) {
            hex::Log::Error(!from || !to ? "CollectableSender: the launch rectangle or the target went away"
                                         : "CollectableSender: the CollectableUI pool gave no icon",
                            "; the rest of the send is paid at once");
            Complete();
            co_return;
        }
        object->transform().SetParent(to, false);
        // The last icon carries the remainder, so the values add up to exactly the promised
        // amount. The value is set before Send because the landing handler reads it.
        icon->Value = split.share + (i == split.count - 1 ? split.rest : 0);
        icon->Initialize(*from, m_launch.type);
        hex::Ref<hex::Behaviour> owner = m_ownerRef;
        // The run belongs to its owner, so the owner reference is tested before `this` is touched:
        // an icon may land after the sender is gone.
        icon->Send(*to, settings.AnimMode, settings, [owner, this, generation](CollectableUI& landed) {
            if (owner) OnArrived(generation, landed.Value);
        });
        m_sent += icon->Value;
        if (m_launch.onLaunched) m_launch.onLaunched(m_sent);
        // The factor is sampled at i / count: four icons use 0, 0.25, 0.5 and 0.75, never 1. A
        // delay of zero launches the next icon without yielding.
        const float delay =
            mode.DelayBetween * mode.DelayFactor(static_cast<float>(i) / static_cast<float>(split.count));
        if (delay != 0) co_await hex::Wait(delay);
    }
}

void SendRun::OnArrived(std::uint32_t generation, int value) {
    if (generation != m_generation || !m_promise.IsActive()) return;
    m_promise.Pay(value);
    m_received += value;
    // Completion depends on the total, not on which icon lands last. A send of 0 completes at its
    // first landing, and the final landing plays the completion haptic instead of the received
    // one.
    if (m_received >= m_amount) {
        Complete();
        return;
    }
    PlayHaptic(AnimationData::Instance()->Haptics.ReceivedHaptics);
}

void SendRun::Complete() {
    ++m_generation;
    // The handle is dropped without stopping the routine, since LaunchIcons itself may be the
    // caller. A routine still waiting elsewhere ends at its generation check or with its loop.
    m_routine = {};
    m_promise.Settle();
    // Taken out of the launch before it runs, so it runs at most once and a send started from
    // inside it cannot have its own completion overwritten here.
    std::function<void()> completion = std::exchange(m_launch.completion, nullptr);
    // The completion may start the next send on this sender; nothing of this one is touched
    // after it but the haptic.
    const hex::HapticTypes haptic = AnimationData::Instance()->Haptics.CompleteHaptics;
    if (completion) completion();
    PlayHaptic(haptic);
}

void SendRun::PlayHaptic(hex::HapticTypes type) {
    const AnimationData::HapticsData& haptics = AnimationData::Instance()->Haptics;
    if (!haptics.IsPlayHapticsOnReceive) return;
    // Haptics inside the cooldown are dropped, not queued. This includes the completion haptic
    // when a landing has just started the cooldown.
    if (m_hapticsCooldown) {
        if (hex::Trace::IsOn()) hex::Trace::Line("haptic.dropped").Field("reason", "cooldown");
        return;
    }
    if (!Managers::IsInstanceNull()) {
        if (HapticManager* manager = Managers::Instance().HapticManager.Get()) manager->Haptic(type, false, true);
    }
    // Without a positive cooldown the flag is never raised, so close landings each play their
    // haptic.
    if (haptics.HapticsCooldown <= 0) return;
    m_hapticsCooldown = true;
    hex::Ref<hex::Behaviour> owner = m_ownerRef;
    m_owner->Invoke(k_HapticsCooldownKey, haptics.HapticsCooldown, [owner, this] {
        if (owner) m_hapticsCooldown = false;
    });
}

}  // namespace QuorvGamesSDKSlim::Collectable
