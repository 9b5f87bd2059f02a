/*
 * Keeps a label equal to an amount and sends out a staggered burst of pooled icons when the stored
 * amount changes. The base class finds its child references on waking and draws a value on
 * request. The updater listens to the storage event between OnEnable and OnDisable and passes new
 * amounts to the base. A change of its own type redraws the label first, then decides whether a
 * new burst routine takes the place of the running one.
 */
#include "economy/collectable_container.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "economy/collectable_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

// The whole subtree is searched for the first name before the second is tried, so when both exist
// the first wins wherever it sits.
template <class T>
T* FindEither(hex::Transform& root, const char* name, const char* oldName) {
    if (T* found = ExtensionMethods::FindDeepChild<T>(&root, name)) return found;
    return ExtensionMethods::FindDeepChild<T>(&root, oldName);
}

// The cast gives null for a null input and for a plain Transform, so a child of the right name but
// the wrong kind leaves the reference empty.
hex::RectTransform* RectOf(hex::Transform* t) { return dynamic_cast<hex::RectTransform*>(t); }

}  // namespace

// CollectableContainer ---------------------------------------------------------------------

void CollectableContainer::Awake() { SetRefs(); }

void CollectableContainer::SetRefs() {
    hex::Transform& root = transform();
    if (!m_CollectableText) m_CollectableText = FindEither<hex::Text>(root, k_TextName, k_TextNameOld);
    if (!m_CollectableIcon) m_CollectableIcon = RectOf(FindEither<hex::Transform>(root, k_IconName, k_IconNameOld));
    if (!m_MoveTarget) m_MoveTarget = RectOf(FindEither<hex::Transform>(root, k_MoveTargetName, k_MoveTargetNameOld));
    // The scalers are taken from the text and icon objects, so those two references must be
    // resolved before this point.
    if (!m_TextScaler && m_CollectableText) m_TextScaler = m_CollectableText->GetComponent<Animation::Scaler>();
    if (!m_IconScaler && m_CollectableIcon) m_IconScaler = m_CollectableIcon->GetComponent<Animation::Scaler>();
}

void CollectableContainer::SetCollectableValue(int value, bool popAnim) {
    if (hex::Text* text = m_CollectableText.Get()) {
        if (m_IsUseTextFormat) {
            m_TextFormat.Show(*text, AmountText(value, m_IsHideBigNumbers));
        } else {
            text->SetText(std::to_string(value));
        }
    }
    if (popAnim) {
        if (Animation::Scaler* scaler = m_IconScaler.Get()) {
            scaler->StopAnimation();
            scaler->StartAnimation();
        }
    }
}

// CollectableUpdater -----------------------------------------------------------------------

void CollectableUpdater::OnEnable() {
    CollectableContainer::OnEnable();
    // The lambda holds a bare this, so the subscription must not outlast the counter; OnDisable
    // resets it.
    m_AmountChanged = StorageManagerBase::OnCollectableAmountChanged.AddScoped(
        [this](eCollectableType type, int change, int amount) { OnCollectableAmountChanged(type, change, amount); });
    // Changes made while the counter was disabled were not heard, so the label has to be read
    // afresh from the store.
    SetCollectableValue(StorageManager::Instance().GetCollectable(m_CollectableType), false);
}

void CollectableUpdater::OnDisable() {
    m_AmountChanged.Reset();
    CollectableContainer::OnDisable();
}

void CollectableUpdater::OnCollectableAmountChanged(eCollectableType type, int change, int amount) {
    if (type != m_CollectableType) return;
    using ReceiveAnimData = AnimationData::ReceiveAnimData;
    const ReceiveAnimData* configured = AnimationData::Instance()->GetReceiveAnim(m_ReceiverType);
    // The override data is not looked at on this path, so without a configured entry the label is
    // updated but no new burst starts.
    if (!configured) {
        SetCollectableValue(amount, false);
        return;
    }
    SetCollectableValue(amount, configured->IsPunchIconScale);

    // Clamping against zero drops the unwanted direction and keeps the size of the other: under
    // OnIncreaseAmount, 30 stays 30 while -30 becomes 0.
    switch (configured->ShowMode) {
        case ReceiveAnimData::eShowMode::OnIncreaseAmount: change = std::max(change, 0); break;
        case ReceiveAnimData::eShowMode::OnDecreaseAmount: change = std::min(change, 0); break;
        case ReceiveAnimData::eShowMode::Both: break;
        case ReceiveAnimData::eShowMode::None: change = 0; break;
    }
    // This comes before the zero check, so a change that was filtered out also cuts short a burst
    // still in progress.
    if (m_ReceiveRoutine.IsRunning()) StopRoutine(m_ReceiveRoutine);
    m_ReceiveRoutine = {};
    if (change == 0 || !m_MoveTarget || !isActiveAndEnabled()) return;

    const ReceiveAnimData& settings = m_IsOverrideAnimData ? m_OverrideAnimData : *configured;
    m_ReceiveRoutine = StartRoutine(ReceiveRoutine(m_MoveTarget, change > 0 ? settings.IncreaseAnimMode : settings.DecreaseAnimMode,
                                                   std::abs(change)));
}

// The routine runs on over later frames, so it takes its settings by value and its target as a
// Ref: the caller's locals are gone by then and the target may be too.
hex::Routine CollectableUpdater::ReceiveRoutine(hex::Ref<hex::RectTransform> spawnPoint,
                                                AnimationData::ReceiveAnimData::BurstAnimData settings, int amount) {
    const int derived = settings.ItemCost > 0 ? amount / settings.ItemCost : 0;
    // The division rounds down and the clamp corrects both ends: with ItemCost 10 and MaxAmount 8,
    // a change of 4 gives 0 and then 1, 37 gives 3, and 200 gives 20 and then 8. The inner max is
    // needed because std::clamp requires an upper bound no lower than the lower one.
    const int count = std::clamp(derived, 1, std::max(settings.MaxAmount, 1));
    for (int i = 0; i < count; ++i) {
        // Fetched again on each pass, since the target can disappear during the wait.
        hex::RectTransform* spawn = spawnPoint.Get();
        if (!spawn) co_return;
        hex::GameObject* object = PoolManager::Instance().Dequeue(ePoolType::CollectableUI);
        CollectableUI* icon = object ? object->GetComponent<CollectableUI>() : nullptr;
        if (!icon) {
            hex::Log::Error("CollectableUpdater: the CollectableUI pool gave no icon; the receive burst stops");
            co_return;
        }
        object->transform().SetParent(spawn, false);
        icon->Value = 0;
        icon->Initialize(*spawn, m_CollectableType);
        icon->Receive(AnimationData::ReceiveAnimData::eAnimMode::Burst, settings);
        // The casts avoid integer division, which would make the fraction 0 throughout. With 4
        // icons it runs 0, 0.25, 0.5, 0.75. A zero delay skips the wait, so the next icon leaves
        // in the same frame.
        const float delay = settings.DelayBetween * settings.DelayFactor(static_cast<float>(i) / static_cast<float>(count));
        if (delay != 0) co_await hex::Wait(delay);
    }
}

}  // namespace QuorvGamesSDKSlim::Collectable
