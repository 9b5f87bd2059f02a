#pragma once
// The HUD counters of collectables.
//
// CollectableContainer shows one amount: a text, an icon that pops, and the move target where
// flying icons land and receive bursts start. CollectableUpdater is the counter of one kind:
// it follows the store while enabled and bursts icons out of itself when the amount changes.
//
// Children, found by name anywhere below the counter when it wakes (references already set are
// kept): "Collectable Text" (else "CoinText"), "Collectable Icon" (else "CoinIcon"),
// "Collectable Move Target" (else "CoinMoveTarget"); the Scalers on the text's and the icon's
// objects. A missing piece is skipped.
//
// Text: the decimal integer; with m_IsUseTextFormat, the label's design-time text (holding
// "{0}", captured on first use) filled with the big-number form (m_IsHideBigNumbers) or the
// integer. See economy/big_number.h.
//
// Counter life (CollectableUpdater), on every change of the store's amount of its kind (the
// store raises it inside the write, so the counter updates in the same frame):
// 1. the text shows the new amount; the icon pops when the receive entry's IsPunchIconScale;
// 2. the change is filtered by the entry's ShowMode (OnIncreaseAmount keeps increases,
//    OnDecreaseAmount decreases, Both keeps all, None none); the running receive burst stops
//    (its icons finish on their own);
// 3. a change left over bursts clamp(|change| / ItemCost, 1, MaxAmount) icons (an ItemCost of
//    0 gives 1) out of the move target, DelayBetween x DelayCurve(i / count) seconds apart,
//    with the entry's IncreaseAnimMode or DecreaseAnimMode (or m_OverrideAnimData's when
//    m_IsOverrideAnimData; ShowMode and the pop always come from the configured entry).
// The receive entry is AnimationData::ReceiveAnim[m_ReceiverType], else its Default.
// When enabled, it shows the stored amount at once, without pop or burst.

#include "economy/big_number.h"
#include "economy/collectable_animation_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/config_types.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex
namespace QuorvGamesSDKSlim::Animation {
class Scaler;
}

namespace QuorvGamesSDKSlim::Collectable {

class CollectableContainer : public hex::Behaviour {
public:
    static constexpr const char* k_TextName = "Collectable Text";
    static constexpr const char* k_TextNameOld = "CoinText";
    static constexpr const char* k_IconName = "Collectable Icon";
    static constexpr const char* k_IconNameOld = "CoinIcon";
    static constexpr const char* k_MoveTargetName = "Collectable Move Target";
    static constexpr const char* k_MoveTargetNameOld = "CoinMoveTarget";

    hex::Ref<hex::Text> m_CollectableText;
    hex::Ref<hex::RectTransform> m_CollectableIcon;
    hex::Ref<hex::RectTransform> m_MoveTarget;
    hex::Ref<Animation::Scaler> m_TextScaler;
    hex::Ref<Animation::Scaler> m_IconScaler;
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;

    // Where flying icons land; nullptr when the counter has no move target.
    hex::RectTransform* MoveTarget() const { return m_MoveTarget.Get(); }
    const std::string& TextFormat() const { return m_TextFormat.Format(); }

    // Fills the references still empty from the children (see above).
    virtual void SetRefs();
    // Shows `value`; pops the icon when `popAnim`.
    virtual void SetCollectableValue(int value, bool popAnim);

protected:
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}

private:
    CapturedTextFormat m_TextFormat;
};

class CollectableUpdater : public CollectableContainer {
public:
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableReceiveAnimType m_ReceiverType = eCollectableReceiveAnimType::Default;
    bool m_IsOverrideAnimData = false;
    AnimationData::ReceiveAnimData m_OverrideAnimData;

    eCollectableType CollectableType() const { return m_CollectableType; }
    bool IsReceiving() const { return m_ReceiveRoutine.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCollectableAmountChanged(eCollectableType type, int change, int amount);
    hex::Routine ReceiveRoutine(hex::Ref<hex::RectTransform> spawnPoint, AnimationData::ReceiveAnimData::BurstAnimData settings,
                                int amount);

    hex::ScopedSubscription m_AmountChanged;
    hex::RoutineHandle m_ReceiveRoutine;
};

}  // namespace QuorvGamesSDKSlim::Collectable
