/*
 * Splits an amount of coins over a run of pooled images and pays each share when its image lands.
 * SendCoins settles whatever ran before, promises the full amount, resolves settings, target and
 * launch point, then starts SendRoutine, which launches the images one by one; each landing comes
 * back through OnCoinArrived. m_promise holds what is still owed and tells whether a send is
 * running, while m_generation ties the routine and the landings to their own send. SettleSend is
 * the shared way out for disabling, destruction, resets, restarts and failed starts.
 */
#include "economy/coin_sender.h"

#include <utility>

#include "economy/coin_container.h"
#include "economy/earn_object_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "presentation/haptic_manager.h"
#include "ui/hud_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {
constexpr const char* k_CoinTextName = "Coin Text";
constexpr const char* k_CoinIconName = "Coin Icon";
constexpr const char* k_HapticsCooldownKey = "CoinSender.HapticsCooldown";

const EarnObjectData& EarnObject() { return GameConfig::Instance()->HUD.EarnObject; }
}  // namespace

// Set-up ----------------------------------------------------------------------------------------

void CoinSender::Awake() {
    hex::Transform* self = &transform();
    if (!m_CoinText) m_CoinText = ExtensionMethods::FindDeepChild<hex::Text>(self, k_CoinTextName);
    if (!m_CoinIcon) m_CoinIcon = ExtensionMethods::FindDeepChild<hex::RectTransform>(self, k_CoinIconName);
    // The cast gives null when this object has no rectangle of its own; SendCoins then reports "no
    // launch rectangle" and pays at once.
    if (!m_CoinIcon) m_CoinIcon = dynamic_cast<hex::RectTransform*>(self);
}

void CoinSender::OnEnable() {
    using GameManagerV1::GameManagerBase;
    m_onGameReset = GameManagerBase::OnGameReset.AddScoped([this] { SettleSend(); });
    m_onLevelReset = GameManagerBase::OnLevelReset.AddScoped([this] { SettleSend(); });
}

void CoinSender::OnDisable() {
    m_onGameReset.Reset();
    m_onLevelReset.Reset();
    SettleSend();
}

// Cannot pay twice after OnDisable: SettleSend returns early once the promise is empty.
void CoinSender::OnDestroy() { SettleSend(); }

// Override skips the map; otherwise the type's own entry wins over Default. The pointer leads into
// this object or the configuration, so SendCoins copies the data into the routine instead of
// keeping the pointer across frames.
const EarnObjectUIAnimData* CoinSender::AnimData() const {
    if (m_CoinSenderType == eCoinSenderType::Override) return &m_EarnObjectUIAnimData;
    const EarnObjectData& earn = EarnObject();
    if (const EarnObjectUIAnimData* own = earn.EarnObjectUIAnimData.Find(m_CoinSenderType)) return own;
    return earn.DefaultEarnObjectUIAnimData();
}

hex::RectTransform* CoinSender::Target() const {
    // An override whose target reference is empty falls through to the HUD counter.
    if (m_IsOverrideTarget) {
        if (CoinUpdater* target = m_CoinsTarget.Get()) return target->CoinMoveTarget();
    }
    // Asking must not create a HUD manager where the scene has none.
    HUDManager* hud = HUDManager::IsInstanceNull() ? hex::FindObjectOfType<HUDManager>() : &HUDManager::Instance();
    return hud ? hud->DefaultCoinsTarget() : nullptr;
}

// Amount and label ------------------------------------------------------------------------------

void CoinSender::SetCoins(int amount) {
    m_CoinsValue = amount;
    ShowAmount(amount);
}

void CoinSender::ShowAmount(int value) {
    hex::Text* label = m_CoinText.Get();
    if (!label) return;
    if (m_IsUseTextFormat) {
        m_TextFormat.Show(*label, std::to_string(value));
    } else {
        label->SetText(std::to_string(value));
    }
}

// Sending ---------------------------------------------------------------------------------------

void CoinSender::SendCoins(std::function<void()> i_OnComplete) {
    // The old routine has to stop and the old callback has to go before the fields below take the
    // new send's values.
    SettleSend();
    // Needed although SettleSend also counts up: after a send that completed normally the promise
    // is empty, and SettleSend returns before its own increment. A jump of two does no harm, as
    // generations are only compared for equality.
    ++m_generation;
    m_ReceivedCoinsValue = 0;
    m_SentCoinsValue = 0;
    // The whole amount is owed from now on, so whatever cuts the flight short loses nothing.
    m_promise = CoinPromise::ToCoinsAmount(m_CoinsValue, m_PayoutReason);
    m_SendCompleteCallback = std::move(i_OnComplete);

    const EarnObjectUIAnimData* data = AnimData();
    hex::RectTransform* target = Target();
    hex::RectTransform* launch = m_CoinIcon.Get();
    if (!data || !target || !launch || !isActiveAndEnabled()) {
        // Nothing can fly: the coins are paid at once and the send does not complete.
        hex::Log::Error("CoinSender '", name(), "': ",
                        !data     ? "no coin flight settings (HUD.EarnObject.EarnObjectUIAnimData lacks Default)"
                        : !target ? "no coin target (HUD counter or m_CoinsTarget)"
                        : !launch ? "no launch rectangle"
                                  : "not active",
                        "; ", m_CoinsValue, " coins paid at once");
        SettleSend();
        return;
    }
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("coins.send")
            .Field("sender", name())
            .Field("amount", m_CoinsValue)
            .Field("reason", m_PayoutReason);
    }
    m_sendRoutine = StartRoutine(SendRoutine(launch, target, *data, m_generation));
}

hex::Routine CoinSender::SendRoutine(hex::Ref<hex::RectTransform> launch, hex::Ref<hex::RectTransform> target,
                                     EarnObjectUIAnimData data, unsigned generation) {
    const bool burst = data.SpawnMode == eEarnObjectSpawnMode::Burst;
    // Both modes are viewed through their common base for count and delays. The reference points
    // into data, which the coroutine frame owns, so it stays valid across the waits.
    const EarnObjectAnimData& mode = burst ? static_cast<const EarnObjectAnimData&>(data.BurstMode)
                                           : static_cast<const EarnObjectAnimData&>(data.LinearMode);
    const int count = mode.CoinsNumber;
    if (count <= 0) co_return;  // nothing launches; the promise waits for the send to end
    const int total = m_CoinsValue;
    // Integer division leaves a remainder for the last image: 10 coins over 3 images give 3, 3 and
    // 4. With 2 coins over 3 the shares are 0, 0 and 2, so the first two landings pay nothing and
    // the send stays open.
    const int coinCost = total / count;
    const int rest = total % count;

    for (int i = 0; i < count; ++i) {
        // Checked again after each wait, since the send may have been replaced or a rectangle
        // destroyed meanwhile. Leaving here keeps an active promise open, and SettleSend later
        // pays the shares that were not launched.
        if (generation != m_generation || !launch || !target) co_return;
        hex::GameObject* object = PoolManager::IsInstanceNull() ? nullptr : PoolManager::Instance().Dequeue(ePoolType::CoinUI);
        EarnCoinUI* coin = object ? object->GetComponent<EarnCoinUI>() : nullptr;
        if (!coin) {
            hex::Log::Error("CoinSender '", name(), "': the pool CoinUI gave no coin image; the rest lands with the send's end");
            co_return;
        }
        coin->transform().SetParent(target.Get(), false);
        const int cost = coinCost + (i == count - 1 ? rest : 0);
        coin->SetCoinCost(cost);
        m_EarnCoinUIDummy = coin;
        // The image can outlive this sender, so the callback holds a Ref rather than a raw
        // pointer. The generation is captured by value, which lets OnCoinArrived recognise a
        // landing from an earlier send.
        auto arrived = [self = hex::Ref<CoinSender>(this), generation](EarnObjectUI& landed) {
            if (CoinSender* sender = self.Get()) sender->OnCoinArrived(static_cast<EarnCoinUI&>(landed), generation);
        };
        if (burst) {
            coin->Animate(*launch, *target, data.BurstMode, std::move(arrived));
        } else {
            coin->Animate(*launch, *target, data.LinearMode, std::move(arrived));
        }
        m_SentCoinsValue += cost;
        if (m_IsDecreaseSendAmount) ShowAmount(total - m_SentCoinsValue);

        // The curve is sampled from 0 to just below 1: with 4 images at 0, 0.25, 0.5 and 0.75.
        // Without the cast the integer division would give 0 each time.
        const float delay = mode.DelayBetweenCoins * mode.DelayBetweenCoinsCurve.Evaluate(static_cast<float>(i) / count);
        if (delay > 0) {
            co_await hex::Wait(delay);
        } else {
            co_await hex::NextFrame();
        }
    }
}

void CoinSender::OnCoinArrived(EarnCoinUI& coin, unsigned generation) {
    // A coin of a send that has ended (settled, completed or replaced) moves nothing.
    if (generation != m_generation || !m_promise.IsActive()) return;
    const int cost = coin.CoinCost();
    m_promise.Pay(cost);
    m_ReceivedCoinsValue += cost;
    if (m_promise.Remaining() == 0) {
        // The landing that completes the amount: the send is over before its callback runs,
        // so a callback that starts the next send finds this one finished.
        m_promise.Settle();
        // Emptied before the call, so a SendCoins made inside the callback can store its own
        // callback without losing it here.
        std::function<void()> complete = std::exchange(m_SendCompleteCallback, nullptr);
        if (complete) complete();
        PlayHaptic(EarnObject().EarningCompleteHaptics);
    } else {
        PlayHaptic(EarnObject().ReceivedHaptics);
    }
}

void CoinSender::PlayHaptic(hex::HapticTypes type) {
    const EarnObjectData& earn = EarnObject();
    if (!earn.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    // The cooldown starts even when no haptic manager is found. Requests made meanwhile are not
    // queued, so a completion right after an ordinary landing may play nothing.
    m_IsHapticsCooldown = true;
    // IsInstanceNull first: asking for the registry must not create one.
    if (!Managers::IsInstanceNull()) {
        if (::HapticManager* haptics = Managers::Instance().HapticManager.Get()) haptics->Haptic(type, false, true);
    }
    Invoke(k_HapticsCooldownKey, earn.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

void CoinSender::SettleSend() {
    // Done ahead of the promise check, because the routine still waits once after its last launch
    // and the whole amount may have landed by then.
    if (m_sendRoutine != hex::RoutineHandle{}) {
        StopRoutine(m_sendRoutine);
        m_sendRoutine = {};
    }
    m_SendCompleteCallback = nullptr;
    if (!m_promise.IsActive()) return;
    // Counted up before paying, so whatever the payment sets off already finds this send's
    // landings stale.
    ++m_generation;
    m_promise.Settle();
}

}  // namespace QuorvGamesSDKSlim::Collectable
